/*
 * Tests the database layer with Qt Test. It covers opening encrypted files and failing cleanly,
 * the shipped schema, key derivation and its cache, the LIKE function and PTBR collation,
 * recordsets that read and write rows, transactions, repeated statements, and how open deals with
 * WAL files and hot journals. Each test makes its own TestEnvironment, which supplies the shipped
 * data file and scratch paths, and most tests open a Connection on that file through openShipped.
 * Recordsets share ownership of their connection through shared_ptr. Some tests build or alter
 * files through the bare SQLite C API and then check what Connection::open makes of them. The key
 * cache is reached only through free functions, so tests that need a first derivation call
 * clearKeyCache before they start.
 */
#include "datafiles.h"
#include "environment.h"
#include "platform/db/connection.h"
#include "platform/db/files.h"
#include "platform/db/functions.h"
#include "platform/db/keycache.h"
#include "platform/db/recordset.h"
#include "platform/db/repeated.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QTest>

#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <cstdio>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

using namespace testing_support;

namespace {

// The key text every test passes to open. The wrong-key cases use a text that differs from this
// one only in its last character.
const QString kKey = QStringLiteral("tbkrm8hz2qv7!&*+6");

// Opens the environment's data file with kKey. On failure it only logs lastError and still returns
// the unopened connection, so callers check isOpen, or fail at their first query.
std::shared_ptr<db::Connection> openShipped(const TestEnvironment& env) {
    auto c = std::make_shared<db::Connection>();
    if (!c->open(env.dataFile(), kKey))
        qWarning() << c->lastError();
    return c;
}

// Runs a query and collects the first column of every row as text. Recordset::open takes a
// shared_ptr, so the caller's connection is wrapped with a do-nothing deleter: the recordset can
// hold it without deleting it, and c outlives rs because rs is local. A failed open returns a
// single entry, "ERRO: " plus the error, so a QCOMPARE against the expected rows fails and shows
// the message.
QStringList column(db::Connection& c, const QString& sql, const QVariantList& params = {}) {
    db::Recordset rs;
    auto owner = std::shared_ptr<db::Connection>(&c, [](db::Connection*) {});
    QStringList out;
    if (!rs.open(owner, sql, params)) {
        out << QStringLiteral("ERRO: ") + rs.lastError();
        return out;
    }
    for (; !rs.eof(); rs.moveNext())
        out << rs.value(0).toString();
    return out;
}

// Makes an SQLite file with SQLite itself (create allowed), encrypted with `key` when given.
bool makeFile(const QString& path, const QByteArray& key, const char* sql) {
    // Each step runs only if the one before it succeeded, and the handle is closed whatever
    // happened. An empty key skips sqlite3_key, which leaves the file unencrypted; the "plain"
    // case of openFailures relies on this.
    sqlite3* h = nullptr;
    bool ok = sqlite3_open_v2(path.toUtf8().constData(), &h,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (ok && !key.isEmpty())
        ok = sqlite3_key(h, key.constData(), int(key.size())) == SQLITE_OK;
    if (ok)
        ok = sqlite3_exec(h, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(h);
    return ok;
}

} // namespace

// A QObject whose private slots QTest runs as test functions. Each slot ending in _data supplies
// the rows for the slot of the same name without that suffix.
class DbTest : public QObject {
    Q_OBJECT
private slots:
    void openFailures_data();
    void openFailures();
    void shippedSchema();
    void keyDerivation_data();
    void keyDerivation();
    void derivedKeyIsSqlcipherKey();
    void like_data();
    void like();
    void likeIsTheOperatorAndSeesKeysAsText();
    void ptbrOrder();
    void readingRows();
    void addNewIsOneInsert();
    void editChangesOnlyTheCurrentRow();
    void failedAssignmentWritesNothing();
    void sharedOwnershipAndClosedConnection();
    void transactionsAndStatements();
    void repeatedStatementRowsAndAClosedConnection();
    void openReadsVersionAndJournal_data();
    void openReadsVersionAndJournal();
    void hotJournalIsPlayedBackWithTheFilesPageSize_data();
    void hotJournalIsPlayedBackWithTheFilesPageSize();
    void lookIsCreditedToTheFileLookedAt();
    void preparationEndsWithTheLook();
};

// Each row names one kind of bad input. openFailures turns the kind into a path and a key.
void DbTest::openFailures_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("empty path") << "empty";
    QTest::newRow("missing file") << "missing";
    QTest::newRow("folder") << "folder";
    QTest::newRow("named pipe") << "pipe";
    QTest::newRow("wrong key") << "wrongkey";
    QTest::newRow("text file") << "text";
    QTest::newRow("empty file") << "zero";
    QTest::newRow("plain SQLite file with a key") << "plain";
    QTest::newRow("encrypted file without key") << "nokey";
}

// Builds the bad input and snapshots the file's bytes when the path is a regular file. It then
// checks that open fails, leaves an error, creates nothing and changes nothing, and that the
// failed connection and a recordset on it refuse further work.
void DbTest::openFailures() {
    QFETCH(QString, kind);
    TestEnvironment env;
    QString path;
    QString key = kKey;
    if (kind == u"missing"_s) {
        // The folder is made but the file is not, so the check below can prove that open does not
        // create it.
        path = env.scratch(u"nada/dados.mdb"_s);
        QDir().mkpath(env.scratch(u"nada"_s));
    } else if (kind == u"folder"_s) {
        path = env.scratch(u"pasta"_s);
        QDir().mkpath(path);
    } else if (kind == u"pipe"_s) {
        path = env.scratch(u"fila"_s);
        // A plain open for reading blocks on a FIFO until a writer appears. This test has no
        // writer, so it would hang if open read the pipe that way.
        QCOMPARE(::mkfifo(path.toUtf8().constData(), 0600), 0); // must not block the open
    } else if (kind == u"wrongkey"_s) {
        path = env.dataFile();
        // Only the last character differs from kKey.
        key = u"tbkrm8hz2qv7!&*+7"_s;
    } else if (kind == u"text"_s || kind == u"zero"_s) {
        path = env.scratch(u"texto.mdb"_s);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // For "zero" nothing is written, which leaves a file of length zero.
        if (kind == u"text"_s)
            f.write("isto nao e um banco de dados, so um texto qualquer\n");
    } else if (kind == u"plain"_s) {
        path = env.scratch(u"plain.db"_s);
        // An unencrypted SQLite file, which open must reject when a key is given.
        QVERIFY(makeFile(path, QByteArray(), "CREATE TABLE t(a)"));
    } else if (kind == u"nokey"_s) {
        path = env.dataFile();
        // An empty key against the encrypted shipped file.
        key.clear();
    }
    // Only regular files are read. For missing, folder and pipe the snapshot stays empty, and the
    // empty file also reads as empty, so the comparison after open is skipped in those cases.
    const QByteArray before = QFile::exists(path) && QFileInfo(path).isFile()
                                  ? [&] {
                                        QFile f(path);
                                        f.open(QIODevice::ReadOnly);
                                        return f.readAll();
                                    }()
                                  : QByteArray();

    auto c = std::make_shared<db::Connection>();
    QVERIFY(!c->open(path, key));
    QVERIFY(!c->isOpen());
    QVERIFY(!c->lastError().isEmpty());
    if (kind == u"missing"_s)
        QVERIFY(!QFile::exists(path)); // never created
    if (!before.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before); // left as it was
    }
    // A failed connection answers cleanly.
    QVERIFY(!c->execute(u"SELECT 1"_s));
    // Work on a connection that is not open reports an error containing "fechada".
    QVERIFY(c->lastError().contains(u"fechada"_s));
    db::Recordset rs;
    // A recordset on a connection that never opened gives eof and an invalid value instead of
    // crashing.
    QVERIFY(!rs.open(c, u"SELECT 1"_s));
    QVERIFY(rs.eof());
    QVERIFY(!rs.value(u"x"_s).isValid());
}

// Checks the shipped file's journal mode, page size and version. It then checks every table's
// columns in order, the key rule, AUTOINCREMENT, the single index and the table count.
void DbTest::shippedSchema() {
    TestEnvironment env;
    auto c = openShipped(env);
    QVERIFY(c->isOpen());
    QCOMPARE(c->scalar(u"PRAGMA journal_mode"_s).toString(), u"delete"_s);
    QCOMPARE(c->cipherPageSize(), 4096);
    QCOMPARE(c->schemaVersion(), db::kSchemaVersion);

    // Expected columns per table, in declared order. QMap iterates in key order, which does not
    // matter here because each table is checked on its own.
    const QMap<QString, QStringList> tables = {
        {u"agenda"_s,
         {u"código"_s, u"nome"_s, u"tipo"_s, u"cpf"_s, u"nascimento"_s, u"grupo"_s, u"pais"_s,
          u"estado"_s, u"cidade"_s, u"bairro"_s, u"endereco"_s, u"tel"_s, u"tel2"_s, u"cel"_s,
          u"email"_s, u"site"_s, u"local"_s, u"adicionais"_s}},
        {u"compromisso"_s,
         {u"código"_s, u"Data"_s, u"hora"_s, u"titulo"_s, u"local"_s, u"descricao"_s}},
        {u"anotacoes"_s, {u"código"_s, u"titulo"_s, u"anotacoes"_s}},
        {u"senhas"_s, {u"código"_s, u"descricao"_s, u"senha"_s, u"adicionais"_s}},
        {u"livros"_s,
         {u"código"_s, u"Data"_s, u"isbn"_s, u"titulo"_s, u"autor"_s, u"editora"_s, u"genero"_s,
          u"idioma"_s, u"ano"_s, u"paginas"_s, u"comentarios"_s}},
        {u"cadcd"_s,
         {u"código"_s, u"Data"_s, u"titulo"_s, u"artista"_s, u"tipo"_s, u"conteudo"_s, u"genero"_s,
          u"direcao"_s, u"classificacao"_s, u"idioma"_s, u"ano"_s, u"duracao"_s, u"dist"_s,
          u"comentario"_s}},
        {u"lucrodesp"_s,
         {u"código"_s, u"Data"_s, u"tipo"_s, u"descricao"_s, u"cliforn"_s, u"valor"_s, u"estatus"_s,
          u"Vencimento"_s, u"informacoes"_s}},
        {u"arquivos"_s,
         {u"nomearq"_s, u"titulocd"_s, u"LocalArq"_s, u"tamanho"_s, u"criacao"_s, u"tipomidia"_s,
          u"tipodados"_s, u"comentarios"_s}},
    };
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        db::Recordset rs;
        // (The table names are this test's own constants.)
        QVERIFY2(rs.open(c, u"PRAGMA table_info("_s + it.key() + u")"_s),
                 qPrintable(rs.lastError()));
        QStringList names;
        // In every row of table_info, pk is 1 exactly when the column is código. That column is
        // INTEGER and every other column is TEXT.
        for (; !rs.eof(); rs.moveNext()) {
            names << rs.text(u"name"_s);
            const bool key = rs.value(u"pk"_s).toInt() == 1;
            QCOMPARE(key, rs.text(u"name"_s) == u"código"_s);
            QCOMPARE(rs.text(u"type"_s), QString(key ? u"INTEGER"_s : u"TEXT"_s));
        }
        QCOMPARE(names, it.value());
        // The LIKE gives 1 or 0. A table has AUTOINCREMENT exactly when it has a código column, so
        // arquivos, which has none, must not have it.
        const bool autoinc =
            c->scalar(u"SELECT sql LIKE '%AUTOINCREMENT%' FROM sqlite_master WHERE name = ?"_s,
                      {it.key()})
                .toInt();
        QCOMPARE(autoinc, it.value().contains(u"código"_s));
    }
    // index_info lists a single column, titulocd, for arquivos_titulocd.
    db::Recordset index;
    QVERIFY(index.open(c, u"PRAGMA index_info(arquivos_titulocd)"_s));
    QCOMPARE(index.recordCount(), 1);
    QCOMPARE(index.text(u"name"_s), u"titulocd"_s);
    QCOMPARE(c->scalar(u"SELECT tbl_name FROM sqlite_master WHERE name = 'arquivos_titulocd'"_s)
                 .toString(),
             u"arquivos"_s);
    // SQLite creates sqlite_sequence for tables declared with AUTOINCREMENT, which is why the
    // count is one more than the map's eight entries.
    QCOMPARE(c->scalar(u"SELECT count(*) FROM sqlite_master WHERE type = 'table'"_s).toInt(),
             9); // the eight and sqlite_sequence
}

// PBKDF2-HMAC-SHA1 against vectors computed elsewhere: RFC 6070's, and salts of 51 to 56
// bytes, where the salt and the block number after the pad block stop leaving room in one
// SHA-1 block for its padding.
void DbTest::keyDerivation_data() {
    // Each row gives the text, salt, rounds, output length and the expected key in lowercase hex.
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("RFC 6070, 1 iteration")
        << QByteArray("password") << QByteArray("salt") << 1 << 20
        << QByteArray("0c60c80f961f0e71f3a9b524af6012062fe037a6");
    QTest::newRow("RFC 6070, 2 iterations")
        << QByteArray("password") << QByteArray("salt") << 2 << 20
        << QByteArray("ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957");
    QTest::newRow("RFC 6070, 4096 iterations")
        << QByteArray("password") << QByteArray("salt") << 4096 << 20
        << QByteArray("4b007901b765489abead49d926f721d065a429c1");
    QTest::newRow("RFC 6070, two blocks")
        << QByteArray("passwordPASSWORDpassword")
        << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096 << 25
        << QByteArray("3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038");
    QTest::newRow("RFC 6070, zero bytes inside")
        << QByteArray("pass\0word", 9) << QByteArray("sa\0lt", 5) << 4096 << 16
        << QByteArray("56fa6aa75548099dcc37d7f03425e0c3");
    // An empty key text must still derive a key.
    QTest::newRow("empty key text") << QByteArray() << QByteArray("salt") << 2 << 20
                                    << QByteArray("133a4ce837b4d2521ee2bf03e11c71ca794e0797");
    // A key text of a whole pad block is used as it is; one byte more is hashed first.
    const QByteArray longText("chave longa do banco de dados, maior que um bloco do SHA-1: 65 by");
    // The first 64 bytes of longText. A length of 41 needs three 20-byte SHA-1 outputs (20 + 20 +
    // 1), hence "three blocks".
    QTest::newRow("64-byte key text, three blocks")
        << longText.left(64) << QByteArray("salt") << 2 << 41
        << QByteArray("5f27812c88b83715a7cca66eb3369da2a8914c072034e8cfa891129bbcc616d1c1366f19"
                      "cae71fd9b4");
    // The whole longText, one byte longer than the 64-byte row.
    QTest::newRow("65-byte key text, three blocks")
        << longText << QByteArray("salt") << 2 << 41
        << QByteArray("58ba4e33e2f38ef731f812201fedf085628acc41442fb06c7536e27d4968cf9274c13799"
                      "0dc389d602");
    // The phrase is 31 bytes, so the salt is 62 bytes, and left(size) for sizes 51 to 56 always
    // takes a real prefix of it.
    const QByteArray longSalt = QByteArray("sal do arquivo de dados, longo ").repeated(2);
    const char* const longSaltKeys[] = {
        "81d44a5723e4d7e90e97902bc44725541b438eef1c677f38eccff2626e9b2ac7",
        "81e19a99843bda8e313d0aca8ae32486c51c12f8764b1446d249223338749e79",
        "874e29a4d406f58b93ed77e7ae024910f361334a6e575e6f2ddd2e52a0a85d5f",
        "a47012e9e25b7f8dc0dc29a121e2aa043dd85f54f54655268229614c0c85166a",
        "892a3af955e6ac012eef4010a94bdfb4c9c6cc1839c123d7afb138a5b30372b3",
        "a23d53054f3c31ea664d124b2c048d240bbf31aceace3bc91ade39d0acdba1e6"};
    // Row size picks entry size - 51, so 51 takes the first hex and 56 takes the sixth. Three
    // rounds and 32 bytes means two SHA-1 outputs (20 + 12).
    for (int size = 51; size <= 56; ++size)
        QTest::addRow("salt of %d bytes", size)
            << QByteArray("tbkrm8hz2qv7!&*+6") << longSalt.left(size) << 3 << 32
            << QByteArray(longSaltKeys[size - 51]);
    // The data file's own case: the default key text, a 16-byte salt, SQLCipher's rounds.
    QByteArray fileSalt(db::kSaltSize, '\0');
    // The salt bytes are 0, 1, 2, … up to kSaltSize - 1.
    for (int i = 0; i < db::kSaltSize; ++i)
        fileSalt[i] = char(i);
    // The expected hex is fixed, so changing kSaltSize, kKdfIterations or kKeySize breaks this
    // row.
    QTest::newRow("data file key")
        << kKey.toUtf8() << fileSalt << db::kKdfIterations << db::kKeySize
        << QByteArray("85cecd0298dc038817167a1244ab358c447e8b98a2f9c24d0f6dee3df1505457");
    // Zero rounds, like zero length in the next row, must give an empty result, whose hex is also
    // empty.
    QTest::newRow("no iterations")
        << QByteArray("password") << QByteArray("salt") << 0 << 20 << QByteArray();
    QTest::newRow("no length") << QByteArray("password") << QByteArray("salt") << 1 << 0
                               << QByteArray();
}

void DbTest::keyDerivation() {
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(int, length);
    QFETCH(QByteArray, expected);
    // Comparing in hex makes a failure print readable values.
    QCOMPARE(db::pbkdf2Sha1(password, salt, iterations, length).toHex(), expected);
}

// The page key derived here is the one SQLCipher derives from the key text: a bare
// SQLCipher handle opens the shipped file with it, and one wrong character does not.
void DbTest::derivedKeyIsSqlcipherKey() {
    TestEnvironment env;
    QFile f(env.dataFile());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The salt is the first kSaltSize bytes of the data file.
    const QByteArray salt = f.read(db::kSaltSize);
    f.close();
    // Opens a bare SQLCipher handle with the given key. Success is judged only by a read of
    // sqlite_master, since that is the first step that needs the pages decrypted.
    auto opens = [&](const QByteArray& key) {
        sqlite3* h = nullptr;
        sqlite3_open_v2(env.dataFile().toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_key(h, key.constData(), int(key.size()));
        // The page size must match the shipped file's, which shippedSchema checks to be 4096.
        sqlite3_exec(h, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
        const int rc =
            sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_close_v2(h);
        return rc == SQLITE_OK;
    };
    // Clearing the cache makes the next rawKeyFor derive the key instead of returning a stored
    // one.
    db::clearKeyCache();
    const QByteArray raw = db::rawKeyFor(salt, kKey);
    // 67 characters: 64 is the hex of a 32-byte key, with two characters before it and one after.
    QCOMPARE(raw.size(), 2 + 64 + 1);
    QVERIFY(opens(raw));
    QVERIFY(!opens(db::rawKeyFor(salt, u"tbkrm8hz2qv7!&*+7"_s)));
    QVERIFY(opens(kKey.toUtf8()));            // the key text itself, as the sqlcipher shell uses it
    // A second call with the same salt and text must return the same bytes.
    QCOMPARE(db::rawKeyFor(salt, kKey), raw); // cached

    // When the raw key does not fit (another SQLCipher), the key text still opens the file.
    db::markRawKeyUnusable(salt, kKey);
    QVERIFY(db::rawKeyFor(salt, kKey).isEmpty());
    QVERIFY(openShipped(env)->isOpen());
    db::clearKeyCache();
    QVERIFY(openShipped(env)->isOpen());
}

// An empty escape makes like() call the two-argument function instead of the operator with ESCAPE.
void DbTest::like_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escape"); // "" = none
    QTest::addColumn<bool>("match");
    QTest::newRow("prefix, other case") << "ana%"
                                        << "Ana Maria"
                                        << "" << true;
    QTest::newRow("prefix, capitals") << "ana%"
                                      << "ANALIA"
                                      << "" << true;
    QTest::newRow("prefix is not infix") << "ana%"
                                         << "Mariana"
                                         << "" << false;
    QTest::newRow("accented capitals") << "álv%"
                                       << "ÁLVARO"
                                       << "" << true;
    QTest::newRow("accents are not folded") << "alv%"
                                            << "Álvaro"
                                            << "" << false;
    QTest::newRow("cedilla inside") << "%ç%"
                                    << "AÇÚCAR"
                                    << "" << true;
    QTest::newRow("greek") << "σοφ_α"
                           << "ΣΟΦΙΑ"
                           << "" << true;
    QTest::newRow("equality without wildcards") << "Título"
                                                << "TÍTULO"
                                                << "" << true;
    QTest::newRow("equality needs whole text") << "Título"
                                               << "Título "
                                               << "" << false;
    QTest::newRow("underscore is one character") << "_na"
                                                 << "Ana"
                                                 << "" << true;
    QTest::newRow("underscore is one accented character") << "J_o"
                                                          << "João"
                                                          << "" << false;
    QTest::newRow("underscore, two") << "J__o"
                                     << "JOÃO"
                                     << "" << true;
    QTest::newRow("percent matches nothing too") << "%%a%"
                                                 << "a"
                                                 << "" << true;
    QTest::newRow("backtracking") << "%a%b%c"
                                  << "xaxbxbxcxc"
                                  << "" << true;
    QTest::newRow("backtracking fails") << "%a%b%c"
                                        << "xcxbxa"
                                        << "" << false;
    QTest::newRow("empty pattern, empty text") << ""
                                               << ""
                                               << "" << true;
    QTest::newRow("literal percent") << "100\\%%"
                                     << "100% certo"
                                     << "\\" << true;
    QTest::newRow("literal percent needed") << "100\\%%"
                                            << "1000"
                                            << "\\" << false;
    QTest::newRow("literal underscore") << "a\\_b"
                                        << "A_B"
                                        << "\\" << true;
    QTest::newRow("literal underscore needed") << "a\\_b"
                                               << "axb"
                                               << "\\" << false;
    QTest::newRow("escaped escape") << "a!!b"
                                    << "a!b"
                                    << "!" << true;
    QTest::newRow("unescaped percent still wild") << "a!%b%"
                                                  << "a%bcd"
                                                  << "!" << true;
    QTest::newRow("lone escape at the end") << "abc!"
                                            << "abc"
                                            << "!" << false;
    QTest::newRow("apostrophe is data") << "d'água"
                                        << "D'ÁGUA"
                                        << "" << true;
    // Shapes with a quick path of their own: they must agree with the full rule.
    QTest::newRow("only percent, empty text") << "%"
                                              << ""
                                              << "" << true;
    QTest::newRow("only percents") << "%%%"
                                   << "qualquer coisa"
                                   << "" << true;
    QTest::newRow("infix, other case") << "%ARQ%"
                                       << "meu arquivo.mp3"
                                       << "" << true;
    QTest::newRow("infix at the very end") << "%mp3%"
                                           << "FAIXA.MP3"
                                           << "" << true;
    QTest::newRow("infix absent") << "%xyz%"
                                  << "arquivo"
                                  << "" << false;
    QTest::newRow("infix longer than the text") << "%abcdef%"
                                                << "abc"
                                                << "" << false;
    QTest::newRow("infix beside accents") << "%cao%"
                                          << "AÇÃO e cao"
                                          << "" << true;
    QTest::newRow("infix does not fold accents") << "%cao%"
                                                 << "AÇÃO"
                                                 << "" << false;
    QTest::newRow("infix through a sign that folds to ascii") << "%k%"
                                                              << "5 \u212A"
                                                              << "" << true;
    QTest::newRow("infix with an escaped percent") << "%50!%%"
                                                   << "desconto de 50% já"
                                                   << "!" << true;
    QTest::newRow("infix with an escaped percent needed") << "%50!%%"
                                                          << "500 reais"
                                                          << "!" << false;
}

// Without an escape the test calls like(pattern, text), which takes its arguments in the reverse
// order of the operator form text LIKE pattern ESCAPE e. Either way the query must run (ok) and
// give 1 or 0.
void DbTest::like() {
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(QString, escape);
    QFETCH(bool, match);
    TestEnvironment env;
    auto c = openShipped(env);
    bool ok = false;
    const QVariant r = escape.isEmpty()
                           ? c->scalar(u"SELECT like(?, ?)"_s, {pattern, text}, &ok)
                           : c->scalar(u"SELECT ? LIKE ? ESCAPE ?"_s, {text, pattern, escape}, &ok);
    QVERIFY2(ok, qPrintable(c->lastError()));
    QCOMPARE(r.toInt(), match ? 1 : 0);
}

// The shipped table starts empty, so the four names get código 1 to 4 in insertion order. That
// makes Mariana number 3 for the lookup by código below.
void DbTest::likeIsTheOperatorAndSeesKeysAsText() {
    TestEnvironment env;
    auto c = openShipped(env);
    for (const QString& nome : {u"Ana Maria"_s, u"ANALIA"_s, u"Mariana"_s, u"Ñandú"_s})
        QVERIFY(c->execute(u"INSERT INTO agenda (nome) VALUES (?)"_s, {nome}));
    QCOMPARE(
        column(*c, u"SELECT nome FROM agenda WHERE nome LIKE ? ORDER BY código"_s, {u"ana%"_s}),
        (QStringList{u"Ana Maria"_s, u"ANALIA"_s}));
    // "ñ%" finding "Ñandú" shows that case folding reaches letters beyond ASCII.
    QCOMPARE(column(*c, u"SELECT nome FROM agenda WHERE nome LIKE ?"_s, {u"ñ%"_s}),
             QStringList{u"Ñandú"_s});
    // The key of a row found by its código given as text, as the openers and removers do.
    QCOMPARE(column(*c, u"SELECT nome FROM agenda WHERE código LIKE ?"_s, {u"3"_s}),
             QStringList{u"Mariana"_s});
    // Exact matching of a typed key whatever it holds.
    for (const QString& titulo :
         {u"50% off"_s, u"50x off"_s, u"a_b"_s, u"aXb"_s, u"c:\\x"_s, u"C:\\X"_s})
        QVERIFY(c->execute(u"INSERT INTO senhas (descricao) VALUES (?)"_s, {titulo}));
    // likeLiteral escapes the wildcards and the escape character, so a typed text matches only
    // itself, ignoring case. "50% OFF" finds "50% off" but not "50x off", and "c:\\x" finds both
    // of its case variants.
    const QString sql = u"SELECT descricao FROM senhas WHERE descricao LIKE ? ESCAPE '\\' "
                        "ORDER BY rowid"_s;
    QCOMPARE(column(*c, sql, {db::likeLiteral(u"50% OFF"_s)}), QStringList{u"50% off"_s});
    QCOMPARE(column(*c, sql, {db::likeLiteral(u"A_B"_s)}), QStringList{u"a_b"_s});
    QCOMPARE(column(*c, sql, {db::likeLiteral(u"c:\\x"_s)}), (QStringList{u"c:\\x"_s, u"C:\\X"_s}));
    // The escape character can be passed to likeLiteral as its second argument, and it must agree
    // with the query's ESCAPE.
    QCOMPARE(column(*c, u"SELECT descricao FROM senhas WHERE descricao LIKE ? ESCAPE '!'"_s,
                    {db::likeLiteral(u"a_b"_s, u'!')}),
             QStringList{u"a_b"_s});
    // NULL in, NULL out; a two-character escape is an error.
    bool ok = false;
    // A NULL argument gives a NULL result (an invalid QVariant) with ok still true. The
    // two-character escape below instead makes scalar fail with ok false and an error naming
    // ESCAPE.
    QVERIFY(!c->scalar(u"SELECT like(NULL, 'a')"_s, {}, &ok).isValid());
    QVERIFY(ok);
    QVERIFY(!c->scalar(u"SELECT 'a' LIKE 'a' ESCAPE 'xy'"_s, {}, &ok).isValid());
    QVERIFY(!ok);
    QVERIFY(c->lastError().contains(u"ESCAPE"_s));
}

// Inserts six names and checks that PTBR collation orders them ignoring case and accents: "bruna"
// comes before "Bruno" because a sorts before o.
void DbTest::ptbrOrder() {
    TestEnvironment env;
    auto c = openShipped(env);
    for (const QString& nome : {u"zé"_s, u"Bruno"_s, u"Álvaro"_s, u"ana"_s, u"Éder"_s, u"bruna"_s})
        QVERIFY(c->execute(u"INSERT INTO agenda (nome) VALUES (?)"_s, {nome}));
    QCOMPARE(column(*c, u"SELECT nome FROM agenda ORDER BY nome COLLATE PTBR"_s),
             (QStringList{u"Álvaro"_s, u"ana"_s, u"bruna"_s, u"Bruno"_s, u"Éder"_s, u"zé"_s}));
    // Without it, byte order puts capitals and accented letters apart.
    QCOMPARE(column(*c, u"SELECT nome FROM agenda ORDER BY nome"_s).first(), u"Bruno"_s);
    // Equality under PTBR ignores case but not accents: "BRUNO" equals "bruno", but "Bruno" does
    // not equal "Brunó".
    QCOMPARE(c->scalar(u"SELECT 'BRUNO' = 'bruno' COLLATE PTBR"_s).toInt(), 1);
    QCOMPARE(c->scalar(u"SELECT 'Bruno' = 'Brunó' COLLATE PTBR"_s).toInt(), 0);

    // Every pair compares as the Brazilian collator compares it (plain ASCII texts take a
    // shortcut inside; mixed ones must agree with it too).
    QCollator collator{QLocale(QLocale::Portuguese, QLocale::Brazil)};
    // The reference collator uses the same locale and is case-insensitive, matching what PTBR is
    // expected to do.
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const QStringList texts = {u"Ana"_s,     u"ana"_s,    u"Ana Maria"_s, u"Anabela"_s, u"ANA2"_s,
                               u"Ana 2"_s,   u"Álvaro"_s, u"alvaro"_s,    u"Alvaro"_s,  u"Bruno"_s,
                               u"bruno"_s,   u"Brunó"_s,  u"zé"_s,        u"Ze"_s,      u"10"_s,
                               u"9"_s,       u"1 a"_s,    u"x-y"_s,       u"x y"_s,     u"xy"_s,
                               u"O'Brien"_s, u"Obrien"_s, u"çá"_s,        u"ca"_s,      u"d"_s,
                               u""_s,        u"Ângela"_s, u"Angela"_s,    u"a\tb"_s,    u"ab"_s};
    for (const QString& a : texts) {
        for (const QString& b : texts) {
            // collator.compare can return any negative or positive number, so qBound maps it to
            // -1, 0 or 1. That is the range the CASE expression returns for equal, less and
            // greater. Thirty texts give 900 ordered pairs, each bound twice in one query.
            const int expected = qBound(-1, collator.compare(a, b), 1);
            const int got = c->scalar(u"SELECT CASE WHEN ? = ? COLLATE PTBR THEN 0 "
                                      "WHEN ? < ? COLLATE PTBR THEN -1 ELSE 1 END"_s,
                                      {a, b, a, b})
                                .toInt();
            QVERIFY2(got == expected, qPrintable(a + u" x "_s + b));
        }
    }
}

// Zélia is inserted first (código 1) and Ana second (código 2). Both end in "a", and PTBR order
// puts Ana first, so the current row has código 2.
void DbTest::readingRows() {
    TestEnvironment env;
    auto c = openShipped(env);
    QVERIFY(
        c->execute(u"INSERT INTO agenda (nome, email) VALUES (?, ?)"_s, {u"Zélia"_s, QVariant()}));
    QVERIFY(
        c->execute(u"INSERT INTO agenda (nome, email) VALUES (?, ?)"_s, {u"Ana"_s, u"a@b.br"_s}));

    db::Recordset rs;
    QVERIFY(rs.open(c, u"SELECT * FROM agenda WHERE nome LIKE ? ORDER BY nome COLLATE PTBR"_s,
                    {u"%a"_s}));
    QCOMPARE(rs.recordCount(), 2);
    QVERIFY(!rs.eof());
    // Field names are looked up ignoring case and accents, so "CÓDIGO", "Nome" and "NOME" all
    // resolve.
    QCOMPARE(rs.value(u"CÓDIGO"_s).toLongLong(), 2LL); // any case, accents included
    QCOMPARE(rs.text(u"Nome"_s), u"Ana"_s);
    QVERIFY(!rs.isNull(u"email"_s));
    QVERIFY(rs.moveNext());
    QCOMPARE(rs.text(u"NOME"_s), u"Zélia"_s);
    QVERIFY(rs.isNull(u"email"_s));
    // A NULL field reads as an empty QString through text(), while isNull reports it. cpf was
    // never set, so it is NULL too.
    QCOMPARE(rs.text(u"email"_s), QString());
    QVERIFY(rs.isNull(u"cpf"_s));
    // Moving past the last row returns true and lands on eof. A further move returns false, and
    // reading then gives an invalid value with an error set, until moveFirst goes back to the
    // first row.
    QVERIFY(rs.moveNext());
    QVERIFY(rs.eof());
    QVERIFY(!rs.moveNext());
    QVERIFY(!rs.value(u"nome"_s).isValid());
    QVERIFY(!rs.lastError().isEmpty());
    QVERIFY(rs.moveFirst());
    QCOMPARE(rs.text(u"nome"_s), u"Ana"_s);
    QVERIFY(!rs.value(u"naoexiste"_s).isValid());
    QVERIFY(rs.lastError().contains(u"naoexiste"_s));
    QVERIFY(!rs.hasField(u"naoexiste"_s));
    QVERIFY(rs.hasField(u"Código"_s));

    // An empty result, and a bad query failing the open: named in Portuguese by the engine's
    // code, the engine's text after it.
    QVERIFY(rs.open(c, u"SELECT * FROM senhas"_s));
    QVERIFY(rs.eof());
    QCOMPARE(rs.recordCount(), 0);
    QVERIFY(!rs.open(c, u"SELECT * FROM naoexiste"_s));
    // Code 1 is SQLite's generic error. The recordset is left closed after the failed open.
    QVERIFY2(rs.lastError().startsWith(
                 u"O banco de dados não concluiu a operação (código 1). Para o suporte: "_s),
             qPrintable(rs.lastError()));
    QVERIFY(rs.lastError().contains(u"naoexiste"_s));
    QVERIFY(!rs.isOpen());
}

// addNew starts a buffer, setValue fills it and update writes it as one INSERT, after which that
// row is current. The date is stored as yyyy/MM/dd text and the number as text, matching the TEXT
// columns.
void DbTest::addNewIsOneInsert() {
    TestEnvironment env;
    auto c = openShipped(env);
    db::Recordset rs;
    QVERIFY(rs.openTable(c, u"agenda"_s));
    QVERIFY(rs.addNew());
    QVERIFY(rs.setValue(u"NOME"_s, u"José"_s));
    QVERIFY(rs.setValue(u"nascimento"_s, QDate(1980, 2, 29)));
    QVERIFY(rs.setValue(u"tel"_s, 5));
    QCOMPARE(rs.text(u"nome"_s), u"José"_s); // the buffer reads as assigned
    QVERIFY2(rs.update(), qPrintable(rs.lastError()));
    QCOMPARE(c->changes(), 1);
    // The new row is current, numbered by the database, and reads as it was stored.
    QCOMPARE(rs.value(u"código"_s).toLongLong(), 1LL);
    QCOMPARE(rs.value(u"nascimento"_s), QVariant(u"1980/02/29"_s));
    QCOMPARE(rs.value(u"tel"_s), QVariant(u"5"_s));
    QVERIFY(rs.isNull(u"email"_s));

    QVERIFY(rs.addNew());
    QVERIFY(rs.setValue(u"nome"_s, u"Maria"_s));
    QVERIFY(rs.update());
    QCOMPARE(rs.value(u"código"_s).toLongLong(), 2LL);
    QCOMPARE(rs.recordCount(), 2);
    QVERIFY(rs.moveFirst());
    QCOMPARE(rs.text(u"nome"_s), u"José"_s);
    QCOMPARE(rs.text(u"nascimento"_s), u"1980/02/29"_s);

    // Numbers are never reused.
    QVERIFY(c->execute(u"DELETE FROM agenda WHERE código = 2"_s));
    QVERIFY(rs.addNew());
    QVERIFY(rs.setValue(u"nome"_s, u"Pedro"_s));
    QVERIFY(rs.update());
    QCOMPARE(rs.value(u"código"_s).toLongLong(), 3LL);
    QCOMPARE(c->scalar(u"SELECT nome FROM agenda WHERE código = 3"_s).toString(), u"Pedro"_s);

    // A table without a key gets rowids, and moving on from a pending row writes it.
    db::Recordset notes;
    // update is never called here. The second addNew and then moveFirst each write the row pending
    // before them, which is why two rows exist.
    QVERIFY(notes.openTable(c, u"anotacoes"_s));
    QVERIFY(notes.addNew());
    QVERIFY(notes.setValue(u"titulo"_s, u"a"_s));
    QVERIFY(notes.addNew());
    QVERIFY(notes.setValue(u"titulo"_s, u"b"_s));
    QVERIFY(notes.moveFirst());
    QCOMPARE(notes.recordCount(), 2);
    QCOMPARE(notes.text(u"titulo"_s), u"a"_s);
    QVERIFY(notes.rowId() > 0);
}

// Two appointments differ only in hora. The updatable open with "REUNIÃO" matches both, since case
// folding covers "Ã". update must change only the first, current row.
void DbTest::editChangesOnlyTheCurrentRow() {
    TestEnvironment env;
    auto c = openShipped(env);
    for (const QString& hora : {u"10:00 "_s, u"11:00 "_s})
        QVERIFY(c->execute(u"INSERT INTO compromisso (Data, hora, titulo) VALUES (?, ?, ?)"_s,
                           {u"2026/12/14"_s, hora, u"Reunião"_s}));
    db::Recordset rs;
    QVERIFY(rs.open(c, u"select * from compromisso where titulo like ?"_s, {u"REUNIÃO"_s},
                    db::Access::Updatable));
    QCOMPARE(rs.recordCount(), 2);
    QVERIFY(rs.setValue(u"hora"_s, u"09:30 "_s));
    QVERIFY(rs.setValue(u"local"_s, u"Sala d'água "_s));
    QVERIFY2(rs.update(), qPrintable(rs.lastError()));
    QCOMPARE(c->changes(), 1);
    QCOMPARE(rs.text(u"hora"_s), u"09:30 "_s);
    // The second row keeps 11:00 and a NULL local, shown as "-". The trailing spaces and the
    // apostrophe are stored exactly as given.
    QCOMPARE(
        column(*c, u"SELECT hora || '|' || ifnull(local, '-') FROM compromisso ORDER BY rowid"_s),
        (QStringList{u"09:30 |Sala d'água "_s, u"11:00 |-"_s}));

    // Edit by código on a keyed table.
    QVERIFY(c->execute(u"INSERT INTO cadcd (titulo) VALUES ('x'), ('y')"_s));
    // A lowercase query with where(código like ?) and no space is still accepted as updatable. Row
    // 2 of cadcd is "y".
    QVERIFY(
        rs.open(c, u"select * from cadcd where(código like ?)"_s, {u"2"_s}, db::Access::Updatable));
    QVERIFY(rs.setValue(u"titulo"_s, u"Y2"_s));
    QVERIFY(rs.update());
    QCOMPARE(column(*c, u"SELECT titulo FROM cadcd ORDER BY código"_s),
             (QStringList{u"x"_s, u"Y2"_s}));

    // A row removed meanwhile is a failure, not a silent success.
    QVERIFY(c->execute(u"DELETE FROM cadcd WHERE código = 2"_s));
    // The row was deleted behind the recordset, so setValue still buffers but update must fail.
    QVERIFY(rs.setValue(u"titulo"_s, u"Z"_s));
    QVERIFY(!rs.update());
    QVERIFY(!rs.lastError().isEmpty());

    // What cannot be written.
    QVERIFY(!rs.open(c, u"SELECT DISTINCT titulo FROM cadcd"_s, {}, db::Access::Updatable));
    QVERIFY(rs.lastError().contains(u"DISTINCT"_s));
    QVERIFY(rs.open(c, u"SELECT titulo, upper(titulo) AS grande FROM cadcd"_s, {},
                    db::Access::Updatable));
    QVERIFY(!rs.setValue(u"grande"_s, u"X"_s));
    QVERIFY(!rs.update());
}

// One failed assignment, to the misspelled "senhaa", spoils the whole pending row. The later
// successful setValue does not rescue it: update refuses, names the bad field, and the table stays
// empty.
void DbTest::failedAssignmentWritesNothing() {
    TestEnvironment env;
    auto c = openShipped(env);
    db::Recordset rs;
    QVERIFY(rs.openTable(c, u"senhas"_s));
    QVERIFY(rs.addNew());
    QVERIFY(rs.setValue(u"descricao"_s, u"Banco"_s));
    QVERIFY(!rs.setValue(u"senhaa"_s, u"123"_s));
    QVERIFY(rs.setValue(u"senha"_s, u"123 "_s));
    QVERIFY(!rs.update());
    QVERIFY(rs.lastError().contains(u"senhaa"_s));
    QCOMPARE(c->scalar(u"SELECT count(*) FROM senhas"_s).toInt(), 0);

    // Read-only recordsets refuse writes; reading stays fine.
    QVERIFY(c->execute(u"INSERT INTO senhas (descricao) VALUES ('a')"_s));
    // Without Access::Updatable the recordset is read-only. Every write fails with "somente
    // leitura", while reading goes on working.
    QVERIFY(rs.open(c, u"SELECT * FROM senhas"_s));
    QVERIFY(!rs.addNew());
    QVERIFY(!rs.setValue(u"senha"_s, u"x"_s));
    QVERIFY(!rs.update());
    QVERIFY(rs.lastError().contains(u"somente leitura"_s));
    QCOMPARE(rs.text(u"descricao"_s), u"a"_s);
    QVERIFY(rs.isNull(u"senha"_s));

    // Empty recordset: no current row to change.
    QVERIFY(rs.open(c, u"SELECT * FROM senhas WHERE descricao = 'z'"_s, {}, db::Access::Updatable));
    QVERIFY(!rs.setValue(u"senha"_s, u"x"_s));
    QVERIFY(!rs.update());
}

// The weak_ptr watches the first connection. openTable takes shared ownership, so once c is
// replaced the recordset is its only owner and weak stays alive. Reads and the write still go
// through that first connection, and the write shows through the new one because both open the
// same file.
void DbTest::sharedOwnershipAndClosedConnection() {
    TestEnvironment env;
    auto c = openShipped(env);
    QVERIFY(c->execute(u"INSERT INTO livros (titulo) VALUES ('Dom Casmurro')"_s));
    std::weak_ptr<db::Connection> weak = c;
    auto rs = std::make_shared<db::Recordset>();
    QVERIFY(rs->openTable(c, u"livros"_s)); // rows not read yet
    c = openShipped(env);                   // the global is replaced
    QVERIFY(!weak.expired());
    QCOMPARE(rs->text(u"titulo"_s), u"Dom Casmurro"_s);
    QVERIFY(rs->setValue(u"titulo"_s, u"Memórias"_s));
    QVERIFY(rs->update());
    QCOMPARE(c->scalar(u"SELECT titulo FROM livros"_s).toString(), u"Memórias"_s);
    // Closing the recordset drops the last owner, which destroys the first connection.
    rs->close();
    QVERIFY(weak.expired()); // the last holder let go

    // A connection closed under a recordset: what was read stays readable, writes fail.
    QVERIFY(rs->open(c, u"SELECT * FROM livros"_s, {}, db::Access::Updatable));
    // The connection is closed under an updatable recordset. The buffered row still reads and
    // setValue still buffers, but update fails with "fechada". openTable, begin and changes on the
    // closed connection fail or report 0.
    c->close();
    QCOMPARE(rs->text(u"titulo"_s), u"Memórias"_s);
    QVERIFY(rs->setValue(u"titulo"_s, u"x"_s));
    QVERIFY(!rs->update());
    QVERIFY(rs->lastError().contains(u"fechada"_s));
    QVERIFY(!rs->openTable(c, u"livros"_s));
    QVERIFY(!c->begin());
    QCOMPARE(c->changes(), 0);
}

void DbTest::transactionsAndStatements() {
    TestEnvironment env;
    auto c = openShipped(env);
    {
        // Transaction is a scope guard. Leaving the block without commit rolls back, and that
        // undoes the two inserts that succeeded before the failing one.
        db::Transaction tx(*c);
        QVERIFY(tx.isActive());
        QVERIFY(c->execute(u"INSERT INTO arquivos (titulocd) VALUES (?)"_s, {u"disco 1"_s}));
        QVERIFY(c->execute(u"INSERT INTO arquivos (titulocd) VALUES (?)"_s, {u"disco 1"_s}));
        QVERIFY(!c->execute(u"INSERT INTO arquivos (naoexiste) VALUES (?)"_s, {u"x"_s}));
    } // left without commit: rolled back
    QCOMPARE(c->scalar(u"SELECT count(*) FROM arquivos"_s).toInt(), 0);
    QVERIFY(!c->inTransaction());
    {
        db::Transaction tx(*c);
        QVERIFY(c->execute(u"INSERT INTO arquivos (titulocd) VALUES (?)"_s, {u"disco 2"_s}));
        QVERIFY(tx.commit());
    }
    QCOMPARE(c->scalar(u"SELECT count(*) FROM arquivos"_s).toInt(), 1);
    // The rolled-back rows leave no trace, so the committed row gets rowid 1.
    QCOMPARE(c->lastInsertRowId(), 1LL);

    // Text is data, never SQL; the count of values must fit; one statement per text.
    const QString evil = u"x'); DELETE FROM arquivos; --"_s;
    // The text is bound as a parameter, so it is stored literally and the DELETE inside it never
    // runs.
    QVERIFY(c->execute(u"INSERT INTO arquivos (titulocd) VALUES (?)"_s, {evil}));
    QCOMPARE(c->scalar(u"SELECT count(*) FROM arquivos WHERE titulocd = ?"_s, {evil}).toInt(), 1);
    // A missing value or an extra value is refused. So is a second statement, though a trailing
    // comment is allowed. The count stays at 2.
    QVERIFY(!c->execute(u"DELETE FROM arquivos WHERE titulocd = ?"_s));
    QVERIFY(!c->execute(u"DELETE FROM arquivos WHERE titulocd = ?"_s, {u"a"_s, u"b"_s}));
    QVERIFY(!c->execute(u"SELECT 1; DELETE FROM arquivos"_s));
    QVERIFY(c->execute(u"SELECT 1; -- só um comentário"_s));
    QCOMPARE(c->scalar(u"SELECT count(*) FROM arquivos"_s).toInt(), 2);
    // LIKE ignores case, so "DISCO 2" removes exactly the one "disco 2" row.
    QVERIFY(c->execute(u"DELETE FROM arquivos WHERE titulocd LIKE ?"_s, {u"DISCO 2"_s}));
    QCOMPARE(c->changes(), 1);
}

void DbTest::repeatedStatementRowsAndAClosedConnection() {
    TestEnvironment env;
    auto c = openShipped(env);
    const QString sql = QStringLiteral("INSERT INTO arquivos (titulocd, nomearq) VALUES (?, ?)");
    {
        // The title bound once stays for every row; an empty text is stored as empty, not NULL.
        db::RepeatedStatement ins(*c, sql);
        QVERIFY(ins.ok());
        QVERIFY(ins.bindText(1, QByteArrayView("disco")));
        for (const char* nome : {"a.mp3", "ção.txt", ""}) {
            const std::string bytes(nome);
            QVERIFY(ins.bindText(2, bytes, db::RepeatedStatement::Keep));
            QVERIFY(ins.run());
        }
        // The statement has two parameters, so index 9 fails and leaves an error on the
        // connection.
        QVERIFY(!ins.bindText(9, QByteArrayView("x")));
        QVERIFY(!c->lastError().isEmpty());
    }
    // IS NOT NULL would drop the third row if it had been stored as NULL, so seeing "disco|"
    // proves the empty text was kept.
    QCOMPARE(column(*c, QStringLiteral("SELECT titulocd || '|' || nomearq FROM arquivos "
                                       "WHERE nomearq IS NOT NULL ORDER BY rowid")),
             QStringList({QStringLiteral("disco|a.mp3"), QStringLiteral("disco|ção.txt"),
                          QStringLiteral("disco|")}));

    // A connection closed (or opened again) under the statement: a clean failure, no crash.
    db::RepeatedStatement ins(*c, sql);
    QVERIFY(ins.bindText(1, QByteArrayView("outro")));
    c->close();
    QVERIFY(!ins.run());
    QVERIFY(c->open(env.dataFile(), kKey));
    QVERIFY(!ins.ok());
    QVERIFY(!ins.bindText(2, QByteArrayView("x")));
    QVERIFY(!ins.run());
    QVERIFY(!c->lastError().isEmpty());
    QCOMPARE(
        c->scalar(QStringLiteral("SELECT count(*) FROM arquivos WHERE titulocd = 'outro'")).toInt(),
        0);
}

// "wal" changes the shipped file, whose pages are 4096 bytes. "old" builds a new file whose
// user_version is 1, and open must find 1024-byte pages in it.
void DbTest::openReadsVersionAndJournal_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<int>("version");
    QTest::newRow("left in WAL mode by another client") << "wal" << 4096 << db::kSchemaVersion;
    QTest::newRow("1 KB pages of an old file") << "old" << 1024 << 1;
}

// The open reads the format version and checks the key in one read transaction; a file
// another client left in WAL mode is brought back to a rollback journal, rows kept.
void DbTest::openReadsVersionAndJournal() {
    QFETCH(QString, kind);
    QFETCH(int, pageSize);
    QFETCH(int, version);
    TestEnvironment env;
    QString path = env.dataFile();
    // Switches the file to WAL through a bare handle and writes a table there, so the open below
    // has a WAL-mode file to bring back to a rollback journal.
    if (kind == u"wal"_s) {
        sqlite3* h = nullptr;
        const QByteArray key = kKey.toUtf8();
        QCOMPARE(sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_key(h, key.constData(), int(key.size())), SQLITE_OK);
        const int rc = sqlite3_exec(h,
                                    "PRAGMA cipher_page_size = 4096; PRAGMA journal_mode = WAL; "
                                    "CREATE TABLE extra(a); INSERT INTO extra VALUES (7)",
                                    nullptr, nullptr, nullptr);
        sqlite3_close_v2(h);
        QCOMPARE(rc, SQLITE_OK);
    } else {
        path = env.scratch(u"antigo.mdb"_s);
        // makeFile sets no page size and sets the version to 1 through user_version.
        QVERIFY(makeFile(path, kKey.toUtf8(),
                         "PRAGMA user_version = 1; CREATE TABLE extra(a); "
                         "INSERT INTO extra VALUES (7)"));
    }
    db::Connection c;
    QVERIFY2(c.open(path, kKey), qPrintable(c.lastError()));
    QCOMPARE(c.schemaVersion(), version);
    QCOMPARE(c.cipherPageSize(), pageSize);
    // After open the connection must be idle, in delete mode, with no -wal file left and the row
    // written earlier still readable.
    QVERIFY(c.isIdle());
    QCOMPARE(c.scalar(u"PRAGMA journal_mode"_s).toString(), u"delete"_s);
    QCOMPARE(c.scalar(u"SELECT a FROM extra"_s).toInt(), 7);
    QVERIFY(!QFile::exists(path + u"-wal"_s));
}

void DbTest::hotJournalIsPlayedBackWithTheFilesPageSize_data() {
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<int>("version");
    // The version that each page size is stamped with before the crash is simulated.
    QTest::newRow("version 1, 1 KB pages") << 1024 << 0;
    QTest::newRow("4 KB pages") << 4096 << db::kSchemaVersion;
}

// A program killed in the middle of a large write leaves pages of its transaction in the file
// and its journal beside it. The open rolls that journal back with the file's own page size:
// exactly the committed rows, a sound file, and no journal left.
void DbTest::hotJournalIsPlayedBackWithTheFilesPageSize() {
    QFETCH(int, pageSize);
    QFETCH(int, version);
    TestEnvironment env;
    const QString path = env.scratch(u"quente.mdb"_s);
    // Builds a file with the given page size and commits 40 notes to it.
    QVERIFY(makeDataFile(path, pageSize, kKey));
    QVERIFY(insertNotes(path, 40, kKey));
    {
        db::Connection c;
        QVERIFY2(c.open(path, kKey), qPrintable(c.lastError()));
        QVERIFY(c.execute(u"PRAGMA user_version = "_s + QString::number(version)));
    }
    // Leaves an interrupted transaction of 300 rows with its journal beside the file. The
    // non-empty journal confirms there is something to roll back.
    QVERIFY(leaveHotJournal(path, 300, kKey));
    QVERIFY(QFileInfo(path + u"-journal"_s).size() > 0);

    db::Connection c;
    // Open must roll the journal back with the right page size. Exactly the 40 committed rows
    // remain, the version is intact and the journal is gone.
    QVERIFY2(c.open(path, kKey), qPrintable(c.lastError()));
    QCOMPARE(c.cipherPageSize(), pageSize);
    QCOMPARE(c.schemaVersion(), version);
    QVERIFY(!QFile::exists(path + u"-journal"_s));
    QCOMPARE(c.scalar(u"SELECT count(*) FROM anotacoes"_s).toInt(), 40);
    QCOMPARE(c.scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
}

// A file renamed into the place of another between the reading of its salt and the look at it
// (a restored backup): what the look learns goes with the file it looked at, and the first
// file, wherever it lies, still opens with its own page size.
void DbTest::lookIsCreditedToTheFileLookedAt() {
    // antigo has 1024-byte pages and restaurado has 4096, each with its own salt, and path starts
    // as a copy of antigo. The hook moves restaurado onto path just before findFileKey looks at
    // the file.
    TestEnvironment env;
    const QString path = env.scratch(u"dados.mdb"_s);
    const QString antigo = env.scratch(u"antigo.mdb"_s);
    const QString restaurado = env.scratch(u"restaurado.mdb"_s);
    QVERIFY(makeDataFile(antigo, 1024, kKey));
    QVERIFY(makeDataFile(restaurado, 4096, kKey));
    QVERIFY(QFile::copy(antigo, path));
    const QByteArray saltRestaurado = db::readSalt(restaurado);
    QVERIFY(db::readSalt(antigo) != saltRestaurado);
    db::clearKeyCache();
    db::runOnceBeforeTheLook([&] {
        QCOMPARE(::rename(QFile::encodeName(restaurado).constData(),
                          QFile::encodeName(path).constData()),
                 0);
    });
    // The key found must carry restaurado's salt and 4096, the values of the file actually looked
    // at, not antigo's salt it read first.
    const db::FileKey key = db::findFileKey(path, kKey);
    QVERIFY(!QFile::exists(restaurado));
    db::Connection c;
    // antigo must still open at 1024, which shows that 4096 was not recorded under antigo's salt.
    QVERIFY2(c.open(antigo, kKey), qPrintable(c.lastError()));
    QCOMPARE(c.cipherPageSize(), 1024);
    QCOMPARE(key.pageSize, 4096);
    QCOMPARE(key.salt, saltRestaurado);
    db::Connection d;
    // path now holds restaurado, so it opens at 4096.
    QVERIFY2(d.open(path, kKey), qPrintable(d.lastError()));
    QCOMPARE(d.cipherPageSize(), 4096);
}

// The start-up's preparation of the data file ends with the look that learns its page size:
// whoever waits for it (the start panel's reading, the first connection) finds the size known
// and needs no look of its own.
void DbTest::preparationEndsWithTheLook() {
    TestEnvironment env;
    const QString path = env.scratch(u"dados.mdb"_s);
    QVERIFY(makeDataFile(path, 1024, kKey));
    const QByteArray salt = db::readSalt(path);
    db::clearKeyCache();
    // -1 means the hook never ran. The hook may run on a thread other than the test's, hence the
    // atomic.
    std::atomic<int> prontoNaOlhada{-1};
    db::runOnceBeforeTheLook(
        [&] { prontoNaOlhada = db::pendingDerivation(path, kKey).isFinished() ? 1 : 0; });
    db::prepareInBackground(path, kKey);
    db::pendingDerivation(path, kKey).waitForFinished();
    QCOMPARE(prontoNaOlhada.load(), 0);
    // Once the derivation is waited for, the page size of 1024 is already known for this salt and
    // key.
    QCOMPARE(db::knownPageSize(salt, kKey), 1024);
    // Lets the background work end before the environment goes away.
    db::finishBackgroundWork();
}

PANDORIM_CORE_TEST_MAIN(DbTest)
#include "test_db.moc"
