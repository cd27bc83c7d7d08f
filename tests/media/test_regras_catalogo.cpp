// The rules the catalog's lists derive from a file name, and which mounts the drive selector
// leaves out.

#include "environment.h"
#include "media/iconetipoarquivo.h"
#include "media/varredura.h"
#include "platform/kit/recordlist.h"
#include "platform/money.h"
#include "platform/volumes.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

using media::FormaIcone;

class RegrasCatalogoTest : public QObject {
    Q_OBJECT
private slots:
    void iconRule_data();
    void iconRule();
    void everyIconHasAPicture();
    void mediaType_data();
    void mediaType();
    void sizeText_data();
    void sizeText();
    void pseudoMounts_data();
    void pseudoMounts();
    void systemRoot();
    void pathJoin();
};

// Each row gives the icon number expected under the three FormaIcone forms. Letter case doesn't
// matter and only the end of the name counts: "MP3" alone gets 1, and backup.tar.gz gets 10 like
// a.zip. "gz" alone, README, arquivo.exe and the empty name get 3. The forms differ only for MIDI
// endings: theme.mid drops to 3 in both reduced forms, theme.MIDI only in SemMidEMidi. x.bın, with
// a dotless i, is expected to match like bin, and café.ßin is not.
void RegrasCatalogoTest::iconRule_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("completa");
    QTest::addColumn<int>("semMid");
    QTest::addColumn<int>("semMidEMidi");
    const struct {
        const char* nome;
        int a, b, c;
    } casos[] = {
        {"SONG.MP3", 1, 1, 1},    {"song.mp3", 1, 1, 1},
        {"x.Mp3", 1, 1, 1},       {"a.wav", 1, 1, 1},
        {"a.wma", 1, 1, 1},       {"theme.mid", 1, 3, 3},
        {"theme.MIDI", 1, 1, 3},  {"clip.avi", 2, 2, 2},
        {"clip.mpg", 2, 2, 2},    {"clip.asf", 2, 2, 2},
        {"clip.mpeg", 3, 3, 3},   {"foto.bmp", 4, 4, 4},
        {"foto.gif", 4, 4, 4},    {"foto.jpg", 4, 4, 4},
        {"foto.jpeg", 3, 3, 3},   {"a.txt", 5, 5, 5},
        {"a.log", 5, 5, 5},       {"a.bin", 5, 5, 5},
        {"a.ini", 6, 6, 6},       {"a.sys", 6, 6, 6},
        {"a.dat", 6, 6, 6},       {"a.inf", 6, 6, 6},
        {"a.bat", 7, 7, 7},       {"a.reg", 8, 8, 8},
        {"a.key", 8, 8, 8},       {"page.html", 9, 9, 9},
        {"page.htm", 9, 9, 9},    {"a.zip", 10, 10, 10},
        {"a.tar", 10, 10, 10},    {"a.rar", 10, 10, 10},
        {"a.cab", 10, 10, 10},    {"backup.tar.gz", 10, 10, 10},
        {"a.pdf", 11, 11, 11},    {"a.doc", 12, 12, 12},
        {"a.rtf", 12, 12, 12},    {"a.dll", 13, 13, 13},
        {"a.ocx", 13, 13, 13},    {"x", 3, 3, 3},
        {"gz", 3, 3, 3},          {"", 3, 3, 3},
        {"README", 3, 3, 3},      {"MP3", 1, 1, 1},
        {"arquivo.exe", 3, 3, 3}, {"café.ßin", 3, 3, 3},
        {"x.bın", 5, 5, 5},
    };
    for (const auto& c : casos)
        QTest::newRow(c.nome) << QString::fromUtf8(c.nome) << c.a << c.b << c.c;
}

// tipoMidia ends in the last three characters upper-cased, so the rule applied to its text sees
// the same ending as the name. Names shorter than three characters give a shorter type text, and
// for those the expected result is 3.
void RegrasCatalogoTest::iconRule() {
    QFETCH(QString, nome);
    QFETCH(int, completa);
    QFETCH(int, semMid);
    QFETCH(int, semMidEMidi);
    QCOMPARE(media::iconeTipoArquivo(nome, FormaIcone::Completa), completa);
    QCOMPARE(media::iconeTipoArquivo(nome, FormaIcone::SemMid), semMid);
    QCOMPARE(media::iconeTipoArquivo(nome, FormaIcone::SemMidEMidi), semMidEMidi);
    // The disc contents apply the rule to the stored media type: the same ending.
    QCOMPARE(media::iconeTipoArquivo(media::tipoMidia(nome), FormaIcone::SemMidEMidi),
             nome.size() >= 3 ? semMidEMidi : 3);
}

// Each icon from 1 to kIcones must load as a non-null 16×16 picture and round-trip through
// setRowIcon and iconeDaLinha. It must also be the very picture the model gives as the row
// decoration, compared by cacheKey. Outside that range 0 and 14 give null icons, and row 1, which
// was never added, reads back as 0.
void RegrasCatalogoTest::everyIconHasAPicture() {
    kit::RecordList lista;
    lista.setColumns({{u"Nome"_s, 1500}});
    lista.setIconSource(&media::iconeArquivo);
    lista.addRow(u"a"_s);
    for (int n = 1; n <= media::kIcones; ++n) {
        const QIcon i = media::iconeArquivo(n);
        QVERIFY(!i.isNull());
        QCOMPARE(i.availableSizes().value(0), QSize(16, 16));
        lista.setRowIcon(0, n);
        QCOMPARE(media::iconeDaLinha(&lista, 0), n);
        // The row shows that picture.
        const QIcon mostrado = lista.model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>();
        QCOMPARE(mostrado.cacheKey(), i.cacheKey());
    }
    QVERIFY(media::iconeArquivo(0).isNull());
    QVERIFY(media::iconeArquivo(14).isNull());
    QCOMPARE(media::iconeDaLinha(&lista, 1), 0);
}

// tipoMidia is "Arquivo " plus the last three characters upper-cased, with the dot included when
// it falls among them: x.gz gives ".GZ", README gives "DME", and a two-character name keeps both.
// Accented letters are upper-cased too.
void RegrasCatalogoTest::mediaType_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("tipo");
    QTest::newRow("mp3") << "musica.mp3"
                         << "Arquivo MP3";
    QTest::newRow("gz") << "x.gz"
                        << "Arquivo .GZ";
    QTest::newRow("no extension") << "README"
                                  << "Arquivo DME";
    QTest::newRow("short") << "ab"
                           << "Arquivo AB";
    QTest::newRow("accents") << "canção.ção"
                             << "Arquivo ÇÃO";
}

void RegrasCatalogoTest::mediaType() {
    QFETCH(QString, nome);
    QFETCH(QString, tipo);
    QCOMPARE(media::tipoMidia(nome), tipo);
}

// The text uses comma decimals and dots between thousands, and exactly half a hundredth rounds up.
// The 5 GB row needs qint64, since it doesn't fit in 32 bits.
void RegrasCatalogoTest::sizeText_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("texto");
    QTest::newRow("zero") << qint64(0) << "0,00 MB";
    QTest::newRow("one MB") << qint64(1048576) << "1,00 MB";
    QTest::newRow("one and a half") << qint64(1572864) << "1,50 MB";
    QTest::newRow("half a cent rounds up") << qint64(5243) << "0,01 MB";
    QTest::newRow("under half a cent") << qint64(5242) << "0,00 MB";
    QTest::newRow("thousands grouped") << qint64(1234) * 1048576 + 524288 << "1.234,50 MB";
    QTest::newRow("beyond 2 GB") << qint64(5) * 1024 * 1048576 << "5.120,00 MB";
    QTest::newRow("millions") << qint64(1234567) * 1048576 << "1.234.567,00 MB";
    QTest::newRow("just under a thousand") << qint64(999) * 1048576 + 1042000 << "999,99 MB";
}

void RegrasCatalogoTest::sizeText() {
    QFETCH(qint64, bytes);
    QFETCH(QString, texto);
    QCOMPARE(media::tamanhoTexto(bytes), texto);
    // The same text as the stored form of money, for the megabytes rounded to cents.
    const qint64 mega = 1048576;
    // Rounds half up to hundredths of a megabyte. For 5243 bytes, 524300 + 524288 = 1048588, which
    // divided by 1048576 gives 1, shown as "0,01". For 5242 bytes the sum is 1048488, below
    // 1048576, so the result is 0.
    const qint64 centavos = (bytes * 100 + mega / 2) / mega;
    // formatPlain is given centavos*100 and must yield the same grouping and decimals; for example
    // 1234.5 MB gives "1.234,50".
    QCOMPARE(media::tamanhoTexto(bytes), money::formatPlain(centavos * 100) + u" MB"_s);
}

// A mount is left out for its type (proc, sysfs, tmpfs, cgroup2, squashfs, devpts), or for lying
// under /run/user even on ext4. The root, /home, an overlay root and removable media under /media
// or /run/media stay in.
void RegrasCatalogoTest::pseudoMounts_data() {
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("raiz");
    QTest::addColumn<bool>("pseudo");
    QTest::newRow("root") << "ext4"
                          << "/" << false;
    QTest::newRow("overlay root") << "overlay"
                                  << "/" << false;
    QTest::newRow("home") << "ext4"
                          << "/home" << false;
    QTest::newRow("dvd") << "iso9660"
                         << "/media/ana/FOTOS" << false;
    QTest::newRow("removable under run") << "vfat"
                                         << "/run/media/ana/PENDRIVE" << false;
    QTest::newRow("proc") << "proc"
                          << "/proc" << true;
    QTest::newRow("sysfs") << "sysfs"
                           << "/sys" << true;
    QTest::newRow("tmpfs") << "tmpfs"
                           << "/tmp" << true;
    QTest::newRow("cgroup") << "cgroup2"
                            << "/sys/fs/cgroup" << true;
    QTest::newRow("run") << "ext4"
                         << "/run/user/1000/doc" << true;
    QTest::newRow("snap") << "squashfs"
                          << "/snap/core/1" << true;
    QTest::newRow("dev") << "devpts"
                         << "/dev/pts" << true;
}

void RegrasCatalogoTest::pseudoMounts() {
    QFETCH(QString, tipo);
    QFETCH(QString, raiz);
    QFETCH(bool, pseudo);
    QCOMPARE(platform::isPseudoMount(tipo, raiz), pseudo);
}

// "//" and "/tmp/.." must count as the root just as "/" does, so doubled slashes and ".." are seen
// through. The empty path is not the root.
void RegrasCatalogoTest::systemRoot() {
    QVERIFY(platform::isSystemRoot(u"/"_s));
    QVERIFY(platform::isSystemRoot(u"//"_s));
    QVERIFY(platform::isSystemRoot(u"/tmp/.."_s));
    QVERIFY(!platform::isSystemRoot(QDir::tempPath()));
    QVERIFY(!platform::isSystemRoot(u""_s));
    // The real provider never offers a pseudo file system, and marks "/" as the system.
    for (const platform::Volume& v : platform::volumes().volumes()) {
        QVERIFY(!v.rootPath.startsWith(u"/proc"_s) && !v.rootPath.startsWith(u"/sys"_s));
        QCOMPARE(v.system, v.rootPath == u"/"_s);
    }
}

// caminho puts exactly one slash between folder and name, so the root gives "/a.txt" and not
// "//a.txt". legivel is false for the empty path and a missing one, and true for the temp folder.
void RegrasCatalogoTest::pathJoin() {
    QCOMPARE(media::varredura::caminho(u"/media/disco"_s, u"a.txt"_s), u"/media/disco/a.txt"_s);
    QCOMPARE(media::varredura::caminho(u"/"_s, u"a.txt"_s), u"/a.txt"_s);
    QVERIFY(!media::varredura::legivel(u""_s));
    QVERIFY(!media::varredura::legivel(u"/nao/existe/mesmo"_s));
    QVERIFY(media::varredura::legivel(QDir::tempPath()));
}

PANDORIM_TEST_MAIN(RegrasCatalogoTest)
#include "test_regras_catalogo.moc"
