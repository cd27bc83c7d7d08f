// The writers that replace a file keep the old one when the disk is full.
#include "environment.h"
#include "noaccess.h"
#include "platform/ansiwriter.h"
#include "platform/settings_ini.h"
#include "smalldisk.h"
#include "writelimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

using namespace testing_support;

namespace {

// Same as the registry test's reader, but it returns raw bytes, so content is compared byte for
// byte.
QByteArray conteudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// Hidden files are listed too, so a leftover temporary file that starts with a dot would still
// fail the checks on the folder.
QStringList arquivosDe(const QString& pasta) {
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Writes a page of 200 table rows, each of which fits the writer's buffer, with no file of this
// process growing past `limite` bytes meanwhile: "" when it was saved, else why not.
QString gravarPagina(const QString& caminho, rlim_t limite = RLIM_INFINITY) {
    WriteLimit limitado(limite);
    platform::AnsiWriter out(caminho, platform::AnsiWriter::Html);
    for (int i = 0; i < 200; ++i)
        out.writeLine(QStringLiteral("<tr><td>linha %1</td></tr>").arg(i));
    // commit alone decides the result: success gives an empty string, failure gives the writer's
    // errorString.
    return out.commit() ? QString() : out.errorString();
}

} // namespace

class WritersTest : public QObject {
    Q_OBJECT
private slots:
    void savedPageOnAFullDisk();
    void settingsOnAFullDisk();
    void failedSaveSaysWhyInPortuguese_data();
    void failedSaveSaysWhyInPortuguese();
};

// A small page is committed first without a limit. Then the 200-row page must fail under a
// 4096-byte limit: each row is at least 25 characters, so it needs more than 5000 bytes. The old
// bytes must survive unchanged.
void WritersTest::savedPageOnAFullDisk() {
    TestEnvironment env;
    const QString pagina = env.scratch(u"lista.html"_s);
    {
        platform::AnsiWriter antigo(pagina, platform::AnsiWriter::Html);
        antigo.writeLine(QStringLiteral("<p>lista antiga</p>"));
        QVERIFY(antigo.commit());
    }
    const QByteArray antes = conteudo(pagina);
    // The disk fills when the buffer is written out.
    QVERIFY(!gravarPagina(pagina, 4096).isEmpty());
    QCOMPARE(conteudo(pagina), antes);
    // scratch("") is the scratch folder itself, which must hold only the page, with no temporary
    // file left.
    QCOMPARE(arquivosDe(env.scratch(u""_s)), QStringList{u"lista.html"_s});
}

// An 8192-character value cannot fit under the 4096-byte limit. After the limit's scope ends, the
// file keeps its earlier bytes, get still returns "antes", and the folder holds only the INI file.
void WritersTest::settingsOnAFullDisk() {
    TestEnvironment env;
    platform::IniSettingsStore store;
    store.set(QStringLiteral("Tovaq"), QStringLiteral("Configurações"),
              QStringLiteral("BackupData"), QStringLiteral("antes"));
    const QString arquivo = platform::IniSettingsStore::fileFor(QStringLiteral("Tovaq"));
    const QByteArray antes = conteudo(arquivo);
    QVERIFY(antes.contains("antes"));
    {
        WriteLimit limite(4096);
        store.set(QStringLiteral("Tovaq"), QStringLiteral("Configurações"),
                  QStringLiteral("BackupData"), QString(8192, QLatin1Char('x')));
    }
    QCOMPARE(conteudo(arquivo), antes);
    QCOMPARE(store.get(QStringLiteral("Tovaq"), QStringLiteral("Configurações"),
                       QStringLiteral("BackupData")),
             QStringLiteral("antes"));
    QCOMPARE(arquivosDe(QFileInfo(arquivo).path()), QStringList{QFileInfo(arquivo).fileName()});
}

// caso is a path under the scratch folder, except "limite", which writes lista.html under a
// 4096-byte limit; motivo is the exact errorString expected.
void WritersTest::failedSaveSaysWhyInPortuguese_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("pasta que não existe")
        << u"nao/lista.html"_s << u"o arquivo ou a pasta não existe"_s;
    QTest::newRow("um arquivo no caminho")
        << u"notas.txt/lista.html"_s << u"uma parte do caminho não é uma pasta"_s;
    QTest::newRow("o nome é de uma pasta") << u"pasta"_s << u"o caminho é uma pasta"_s;
    QTest::newRow("pasta sem gravação") << u"trancada/lista.html"_s << u"sem permissão de acesso"_s;
    QTest::newRow("arquivo grande demais")
        << u"limite"_s << u"o arquivo ficou maior do que o disco ou o sistema permite"_s;
    QTest::newRow("disco só de leitura, arquivo novo")
        << u"leitura/nova.html"_s << u"o disco só pode ser lido"_s;
    QTest::newRow("disco só de leitura, sobre um arquivo")
        << u"leitura/antiga.html"_s << u"o disco só pode ser lido"_s;
}

// Where the system refuses a saved page, the writer says why in Portuguese: the windows show it
// after "Ocorreu o seguinte erro: ".
void WritersTest::failedSaveSaysWhyInPortuguese() {
    QFETCH(QString, caso);
    QFETCH(QString, motivo);
    TestEnvironment env;
    // Sets up the obstacles: notas.txt is a plain file used as a folder in a path, "pasta" is a
    // folder used as a file name, and "trancada" loses write permission for its rows.
    QFile notas(env.scratch(u"notas.txt"_s));
    QVERIFY(notas.open(QIODevice::WriteOnly));
    notas.close();
    QVERIFY(QDir().mkpath(env.scratch(u"pasta"_s)));
    QVERIFY(QDir().mkpath(env.scratch(u"trancada"_s)));
    std::optional<NoAccess> trancada;
    if (caso.startsWith(u"trancada"_s)) {
        trancada.emplace(env.scratch(u"trancada"_s),
                         QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // The row is skipped when the permission change did not take effect.
        if (!trancada->applied())
            QSKIP("não foi possível tirar a permissão de gravação");
    }
    std::optional<SmallDisk> disco;
    if (caso.startsWith(u"leitura/"_s)) {
        QVERIFY(QDir().mkpath(env.scratch(u"leitura"_s)));
        // A 64 KiB disk is mounted on "leitura". antiga.html is created before the disk becomes
        // read-only, so one row replaces an existing file and the other creates a new one.
        disco.emplace(env.scratch(u"leitura"_s), 64 * 1024);
        if (!disco->mounted())
            QSKIP("não foi possível montar um disco só para o teste");
        QFile antiga(env.scratch(u"leitura/antiga.html"_s));
        QVERIFY(antiga.open(QIODevice::WriteOnly));
        antiga.close();
        if (!disco->readOnly())
            QSKIP("não foi possível deixar o disco só de leitura");
    }
    // Only the "limite" row gets a size limit; every other row writes to its obstacle path with no
    // limit.
    const bool limitado = caso == u"limite"_s;
    QCOMPARE(gravarPagina(env.scratch(limitado ? u"lista.html"_s : caso),
                          limitado ? 4096 : RLIM_INFINITY),
             motivo);
}

PANDORIM_CORE_TEST_MAIN(WritersTest)
#include "test_writers.moc"
