/*
 * Tests idtag, a reader of the 128-byte block at the end of an audio file: a "TAG" marker,
 * fixed-width title, artist, album, year and comment fields, and one genre byte. The Tag helper
 * builds such blocks from byte fields so each row can put a block after arbitrary audio bytes. The
 * tests then call setFilename and read the accessors, covering text decoding, padding, genre
 * names, which paths are read, and what is kept or cleared when a read is skipped or fails.
 */
#include "environment.h"
#include "media/idtag.h"
#include "noaccess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A field of the tag: the text's bytes, filled up to its length with `pad`.
QByteArray campo(const QByteArray& texto, int tamanho, char pad) {
    // Text longer than the field is cut first, so the pad count is never negative; "Luiz" in a
    // 30-byte field gets 26 pad bytes.
    QByteArray b = texto.left(tamanho);
    b.append(QByteArray(tamanho - b.size(), pad));
    return b;
}

// Field widths 3+30+30+30+4+30+1 add up to the 128-byte block; pad applies to all text fields at
// once, so a row tests either blank or NUL padding.
struct Tag {
    QByteArray marcador = "TAG";
    QByteArray titulo, artista, album, ano, comentario;
    int genero = 0;
    char pad = ' ';
    QByteArray bloco() const {
        QByteArray b = marcador;
        b += campo(titulo, 30, pad);
        b += campo(artista, 30, pad);
        b += campo(album, 30, pad);
        b += campo(ano, 4, pad);
        b += campo(comentario, 30, pad);
        // The genre takes one byte; char(255) still writes the byte 0xFF that the 255 row needs.
        b += char(genero);
        return b;
    }
};

bool escrever(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Expected value for a NUL-padded field: the text followed by NUL characters up to the field
// width, since NUL padding is expected back untrimmed.
QString comNul(const char* texto, int tamanho) {
    QString s = QString::fromLatin1(texto);
    return s + QString(tamanho - s.size(), QChar(0));
}

} // namespace

class IdtagTest : public QObject {
    Q_OBJECT
private slots:
    void readsTheLastBlock_data();
    void readsTheLastBlock();
    void genreNumbers_data();
    void genreNumbers();
    void pathsThatAreNotRead();
    void unreadableFileEmptiesTheFields();

private:
    // One temporary folder shared by every test; rows reuse names such as genero.MP3, overwriting
    // the file each time.
    QTemporaryDir dir;
};

void IdtagTest::readsTheLastBlock_data() {
    QTest::addColumn<QByteArray>("antes"); // audio bytes before the tag
    QTest::addColumn<QByteArray>("bloco");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("artista");
    QTest::addColumn<QString>("album");
    QTest::addColumn<QString>("ano");
    QTest::addColumn<QString>("comentario");
    QTest::addColumn<QString>("genero");

    // The title starts with two blanks and is blank padded, and the reader trims both ends to "Asa
    // Branca".
    Tag t;
    t.titulo = "  Asa Branca";
    t.artista = "Luiz";
    t.album = "Bai\xe3o"; // Windows-1252
    t.ano = "1947";
    t.comentario = "gravado ao vivo";
    t.genero = 17;
    QTest::newRow("blank padded, trimmed") << QByteArray(5000, '\x55') << t.bloco() << "Asa Branca"
                                           << "Luiz"
                                           << "Baião"
                                           << "1947"
                                           << "gravado ao vivo"
                                           << "Rock";

    // The field bytes are Windows-1252: 0xE7 is "ç", 0x80 the euro sign.
    Tag w = t;
    w.titulo = "Can\xe7\xe3o \x80";
    // An empty album is all padding and reads back as an empty string.
    w.album = QByteArray();
    QTest::newRow("code page") << QByteArray(300, '\0') << w.bloco() << "Canção €"
                               << "Luiz"
                               << ""
                               << "1947"
                               << "gravado ao vivo"
                               << "Rock";

    // With NUL padding nothing is trimmed: the 5-byte album is followed by 25 NULs, and "82" by 2
    // NULs in the 4-byte year.
    Tag n = t;
    n.pad = '\0';
    n.titulo = "Xote";
    n.ano = "82";
    QTest::newRow("NUL padding stays")
        << QByteArray(200, 'a') << n.bloco() << comNul("Xote", 30) << comNul("Luiz", 30)
        << u"Baião"_s + QString(25, QChar(0)) << comNul("82", 4) << comNul("gravado ao vivo", 30)
        << "Rock";

    // A track number kept in the comment's last two bytes is part of the comment.
    Tag f = t;
    // 28 blank-padded bytes plus NUL and 7 keep the comment at 30 bytes, and all 30 come back
    // because the trailing 0x07 leaves nothing to trim.
    f.comentario = campo("faixa", 28, ' ') + QByteArray("\0\x07", 2);
    QTest::newRow("track in comment")
        << QByteArray() << f.bloco() << "Asa Branca"
        << "Luiz"
        << "Baião"
        << "1947" << u"faixa"_s + QString(23, u' ') + QChar(0) + QChar(7) << u"Rock"_s;

    // Exactly one block: the file is the tag.
    QTest::newRow("128 bytes") << QByteArray() << t.bloco() << "Asa Branca"
                               << "Luiz"
                               << "Baião"
                               << "1947"
                               << "gravado ao vivo"
                               << "Rock";

    // The marker is compared by case, so "tag" counts as no tag: the title becomes "notieneid3"
    // and every other field is empty.
    Tag minusculo = t;
    minusculo.marcador = "tag";
    QTest::newRow("lower-case marker") << QByteArray(1000, 'x') << minusculo.bloco() << "notieneid3"
                                       << ""
                                       << ""
                                       << ""
                                       << ""
                                       << "";
    // The last 128 bytes are all 'y', so there is no marker and the result is the same.
    QTest::newRow("no tag") << QByteArray(4000, 'x') << QByteArray(128, 'y') << "notieneid3"
                            << ""
                            << ""
                            << ""
                            << ""
                            << "";
    // Shorter than a block: not opened, no tag, whatever the bytes say.
    QTest::newRow("127 bytes") << QByteArray() << t.bloco().left(127) << "notieneid3"
                               << ""
                               << ""
                               << ""
                               << ""
                               << "";
    QTest::newRow("empty file") << QByteArray() << QByteArray() << "notieneid3"
                                << ""
                                << ""
                                << ""
                                << ""
                                << "";
    // The tag is the last block: one further byte moves it out of place.
    QTest::newRow("tag not at the end") << QByteArray(10, 'x') << t.bloco() + 'z' << "notieneid3"
                                        << ""
                                        << ""
                                        << ""
                                        << ""
                                        << "";
}

void IdtagTest::readsTheLastBlock() {
    QFETCH(QByteArray, antes);
    QFETCH(QByteArray, bloco);
    QFETCH(QString, titulo);
    QFETCH(QString, artista);
    QFETCH(QString, album);
    QFETCH(QString, ano);
    QFETCH(QString, comentario);
    QFETCH(QString, genero);

    // Fields left by an earlier file must all be replaced.
    const QString anterior = dir.filePath(u"anterior.mp3"_s);
    // A first read sets every field to "velho" and the genre to "Jazz", so each expected value
    // below, empty strings included, proves the second read overwrote it.
    Tag velho;
    velho.titulo = velho.artista = velho.album = velho.comentario = "velho";
    velho.ano = "1900";
    velho.genero = 8;
    QVERIFY(escrever(anterior, velho.bloco()));

    const QString caminho = dir.filePath(u"faixa.mp3"_s);
    QVERIFY(escrever(caminho, antes + bloco));
    idtag tag;
    QVERIFY(tag.setFilename(anterior));
    QCOMPARE(tag.Genre(), u"Jazz"_s);
    QVERIFY(tag.setFilename(caminho));
    QCOMPARE(tag.Filename(), caminho);
    QCOMPARE(tag.Title(), titulo);
    QCOMPARE(tag.Artist(), artista);
    QCOMPARE(tag.Album(), album);
    QCOMPARE(tag.Year(), ano);
    QCOMPARE(tag.Comment(), comentario);
    QCOMPARE(tag.Genre(), genero);
}

// Rows at both ends of the 148-name table and past it: 147 is the last name, while 148 and 255
// give an empty genre.
void IdtagTest::genreNumbers_data() {
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("genero");
    QTest::newRow("0") << 0 << "Blues";
    QTest::newRow("79") << 79 << "Hard Rock";
    QTest::newRow("80") << 80 << "Folk";
    QTest::newRow("117") << 117 << "power Ballad";
    QTest::newRow("147") << 147 << "Synth Pop";
    QTest::newRow("148") << 148 << "";
    QTest::newRow("255") << 255 << "";
}

void IdtagTest::genreNumbers() {
    QFETCH(int, numero);
    QFETCH(QString, genero);
    QCOMPARE(idtag::generos().size(), 148);
    Tag t;
    t.titulo = "x";
    t.genero = numero;
    const QString caminho = dir.filePath(u"genero.MP3"_s);
    // 700 filler bytes come first, so the genre must be read from the final 128 bytes rather than
    // from the start of the file.
    QVERIFY(escrever(caminho, QByteArray(700, '\x11') + t.bloco()));
    idtag tag;
    tag.setFilename(caminho);
    QCOMPARE(tag.Title(), u"x"_s);
    QCOMPARE(tag.Genre(), genero);
}

void IdtagTest::pathsThatAreNotRead() {
    Tag t;
    t.titulo = "Carinhoso";
    t.genero = 13;
    const QByteArray bytes = QByteArray(256, '\0') + t.bloco();

    // Not an MP3 name, or no file: only the name changes, on a new object everything else is
    // empty.
    const QString wav = dir.filePath(u"som.wav"_s);
    QVERIFY(escrever(wav, bytes));
    // A new object per path shows that a skipped read leaves every field empty; an empty path is
    // included.
    for (const QString& caminho : {wav, dir.filePath(u"sumiu.mp3"_s), QString()}) {
        idtag novo;
        novo.setFilename(caminho);
        QCOMPARE(novo.Filename(), caminho);
        QCOMPARE(novo.Title(), QString());
        QCOMPARE(novo.Genre(), QString());
    }
    // A folder whose name holds ".mp3" is no file.
    QVERIFY(QDir(dir.path()).mkpath(u"pasta.mp3"_s));
    // mkpath makes pasta.mp3 a directory, which setFilename must not read despite the .mp3 in its
    // name.
    idtag pastaTag;
    pastaTag.setFilename(dir.filePath(u"pasta.mp3"_s));
    QCOMPARE(pastaTag.Title(), QString());

    // After a good read the fields stay as they were.
    const QString mp2 = dir.filePath(u"antiga.mp2"_s);
    QVERIFY(escrever(mp2, bytes));
    idtag tag;
    tag.setFilename(mp2);
    QCOMPARE(tag.Title(), u"Carinhoso"_s);
    // A skipped read updates only Filename, so the .mp2 read's title and genre 13, read as "Pop",
    // survive the switch to the wav.
    tag.setFilename(wav);
    QCOMPARE(tag.Filename(), wav);
    QCOMPARE(tag.Title(), u"Carinhoso"_s);
    QCOMPARE(tag.Genre(), u"Pop"_s);

    // ".mp3" anywhere in the path will do, hidden files included.
    QVERIFY(QDir(dir.path()).mkpath(u"discos.mp3"_s));
    // The file name has no mp3 extension, so the successful read shows ".mp3" in a folder part of
    // the path is enough; x.Mp1 shows that a mixed-case .mp1 is read as well.
    const QString dentro = dir.filePath(u"discos.mp3/.oculto.wav"_s);
    QVERIFY(escrever(dentro, bytes));
    idtag aceita;
    aceita.setFilename(dentro);
    QCOMPARE(aceita.Title(), u"Carinhoso"_s);
    const QString mp1 = dir.filePath(u"x.Mp1"_s);
    QVERIFY(escrever(mp1, bytes));
    aceita.setFilename(mp1);
    QCOMPARE(aceita.Genre(), u"Pop"_s);
}

// Unlike a skipped path, an unreadable .mp3 makes setFilename return false and empties every field
// the earlier good read had set.
void IdtagTest::unreadableFileEmptiesTheFields() {
    Tag t;
    t.titulo = t.artista = t.album = t.comentario = "boa";
    t.ano = "2001";
    t.genero = 1;
    const QString boa = dir.filePath(u"boa.mp3"_s);
    QVERIFY(escrever(boa, t.bloco()));
    const QString fechada = dir.filePath(u"fechada.mp3"_s);
    QVERIFY(escrever(fechada, QByteArray(500, 'x') + t.bloco()));
    const testing_support::NoAccess semLeitura(fechada, QFileDevice::WriteOwner);
    // The test goes on only when applied() confirms the permission change, so the failed read
    // below is due to the file being unreadable.
    QVERIFY(semLeitura.applied());

    idtag tag;
    QVERIFY(tag.setFilename(boa));
    QVERIFY(!tag.setFilename(fechada));
    QCOMPARE(tag.Filename(), fechada);
    for (const QString& v :
         {tag.Title(), tag.Artist(), tag.Album(), tag.Year(), tag.Comment(), tag.Genre()})
        QCOMPARE(v, QString());
}

PANDORIM_TEST_MAIN(IdtagTest)
#include "test_idtag.moc"
