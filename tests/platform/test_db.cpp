#include "environment.h"
#include "platform/db/connection.h"
#include "platform/db/functions.h"
#include "platform/db/keycache.h"
#include "platform/db/recordset.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QTest>

#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>

using namespace testing_support;

namespace {

const QString kKey = QStringLiteral("tbkrm8hz2qv7!&*+6");

std::shared_ptr<db::Connection> openShipped(const TestEnvironment& env) {
    auto c = std::make_shared<db::Connection>();
    if (!c->open(env.dataFile(), kKey))
        qWarning() << c->lastError();
    return c;
}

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

class DbTest : public QObject {
    Q_OBJECT
private slots:
    void openFailures_data();
    void openFailures();
    void shippedSchema();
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
};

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

void DbTest::openFailures() {
    QFETCH(QString, kind);
    TestEnvironment env;
    QString path;
    QString key = kKey;
    if (kind == "missing") {
        path = env.scratch("nada/dados.mdb");
        QDir().mkpath(env.scratch("nada"));
    } else if (kind == "folder") {
        path = env.scratch("pasta");
        QDir().mkpath(path);
    } else if (kind == "pipe") {
        path = env.scratch("fila");
        QCOMPARE(::mkfifo(path.toUtf8().constData(), 0600), 0); // must not block the open
    } else if (kind == "wrongkey") {
        path = env.dataFile();
        key = "tbkrm8hz2qv7!&*+7";
    } else if (kind == "text" || kind == "zero") {
        path = env.scratch("texto.mdb");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (kind == "text")
            f.write("isto nao e um banco de dados, so um texto qualquer\n");
    } else if (kind == "plain") {
        path = env.scratch("plain.db");
        QVERIFY(makeFile(path, QByteArray(), "CREATE TABLE t(a)"));
    } else if (kind == "nokey") {
        path = env.dataFile();
        key.clear();
    }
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
    if (kind == "missing")
        QVERIFY(!QFile::exists(path)); // never created
    if (!before.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before); // left as it was
    }
    // A failed connection answers cleanly.
    QVERIFY(!c->execute("SELECT 1"));
    QVERIFY(c->lastError().contains("fechada"));
    db::Recordset rs;
    QVERIFY(!rs.open(c, "SELECT 1"));
    QVERIFY(rs.eof());
    QVERIFY(!rs.value("x").isValid());
}

void DbTest::shippedSchema() {
    TestEnvironment env;
    auto c = openShipped(env);
    QVERIFY(c->isOpen());
    QCOMPARE(c->scalar("PRAGMA journal_mode").toString(), QString("delete"));
    QCOMPARE(c->cipherPageSize(), 4096);
    QCOMPARE(c->schemaVersion(), db::kSchemaVersion);

    const QMap<QString, QStringList> tables = {
        {"agenda",
         {"código", "nome", "tipo", "cpf", "nascimento", "grupo", "pais", "estado", "cidade",
          "bairro", "endereco", "tel", "tel2", "cel", "email", "site", "local", "adicionais"}},
        {"compromisso", {"código", "Data", "hora", "titulo", "local", "descricao"}},
        {"anotacoes", {"código", "titulo", "anotacoes"}},
        {"senhas", {"código", "descricao", "senha", "adicionais"}},
        {"livros",
         {"código", "Data", "isbn", "titulo", "autor", "editora", "genero", "idioma", "ano",
          "paginas", "comentarios"}},
        {"cadcd",
         {"código", "Data", "titulo", "artista", "tipo", "conteudo", "genero", "direcao",
          "classificacao", "idioma", "ano", "duracao", "dist", "comentario"}},
        {"lucrodesp",
         {"código", "Data", "tipo", "descricao", "cliforn", "valor", "estatus", "Vencimento",
          "informacoes"}},
        {"arquivos",
         {"nomearq", "titulocd", "LocalArq", "tamanho", "criacao", "tipomidia", "tipodados",
          "comentarios"}},
    };
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        db::Recordset rs;
        // (The table names are this test's own constants.)
        QVERIFY2(rs.open(c, "PRAGMA table_info(" + it.key() + ")"), qPrintable(rs.lastError()));
        QStringList names;
        for (; !rs.eof(); rs.moveNext()) {
            names << rs.text("name");
            const bool key = rs.value("pk").toInt() == 1;
            QCOMPARE(key, rs.text("name") == "código");
            QCOMPARE(rs.text("type"), QString(key ? "INTEGER" : "TEXT"));
        }
        QCOMPARE(names, it.value());
        const bool autoinc =
            c->scalar("SELECT sql LIKE '%AUTOINCREMENT%' FROM sqlite_master WHERE name = ?",
                      {it.key()})
                .toInt();
        QCOMPARE(autoinc, it.value().contains("código"));
    }
    db::Recordset index;
    QVERIFY(index.open(c, "PRAGMA index_info(arquivos_titulocd)"));
    QCOMPARE(index.recordCount(), 1);
    QCOMPARE(index.text("name"), QString("titulocd"));
    QCOMPARE(
        c->scalar("SELECT tbl_name FROM sqlite_master WHERE name = 'arquivos_titulocd'").toString(),
        QString("arquivos"));
    QCOMPARE(c->scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table'").toInt(),
             9); // the eight and sqlite_sequence
}

// The page key derived here is the one SQLCipher derives from the key text: a bare
// SQLCipher handle opens the shipped file with it, and one wrong character does not.
void DbTest::derivedKeyIsSqlcipherKey() {
    // RFC 6070 test vectors of PBKDF2-HMAC-SHA1.
    QCOMPARE(db::pbkdf2Sha1("password", "salt", 1, 20).toHex(),
             QByteArray("0c60c80f961f0e71f3a9b524af6012062fe037a6"));
    QCOMPARE(db::pbkdf2Sha1("password", "salt", 4096, 20).toHex(),
             QByteArray("4b007901b765489abead49d926f721d065a429c1"));
    QCOMPARE(
        db::pbkdf2Sha1("passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25)
            .toHex(),
        QByteArray("3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"));

    TestEnvironment env;
    QFile f(env.dataFile());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray salt = f.read(db::kSaltSize);
    f.close();
    auto opens = [&](const QByteArray& key) {
        sqlite3* h = nullptr;
        sqlite3_open_v2(env.dataFile().toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_key(h, key.constData(), int(key.size()));
        sqlite3_exec(h, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
        const int rc =
            sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_close_v2(h);
        return rc == SQLITE_OK;
    };
    db::clearKeyCache();
    const QByteArray raw = db::rawKeyFor(salt, kKey);
    QCOMPARE(raw.size(), 2 + 64 + 1);
    QVERIFY(opens(raw));
    QVERIFY(!opens(db::rawKeyFor(salt, "tbkrm8hz2qv7!&*+7")));
    QVERIFY(opens(kKey.toUtf8()));            // the key text itself, as the sqlcipher shell uses it
    QCOMPARE(db::rawKeyFor(salt, kKey), raw); // cached

    // When the raw key does not fit (another SQLCipher), the key text still opens the file.
    db::markRawKeyUnusable(salt, kKey);
    QVERIFY(db::rawKeyFor(salt, kKey).isEmpty());
    QVERIFY(openShipped(env)->isOpen());
    db::clearKeyCache();
    QVERIFY(openShipped(env)->isOpen());
}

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

void DbTest::like() {
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(QString, escape);
    QFETCH(bool, match);
    TestEnvironment env;
    auto c = openShipped(env);
    bool ok = false;
    const QVariant r = escape.isEmpty()
                           ? c->scalar("SELECT like(?, ?)", {pattern, text}, &ok)
                           : c->scalar("SELECT ? LIKE ? ESCAPE ?", {text, pattern, escape}, &ok);
    QVERIFY2(ok, qPrintable(c->lastError()));
    QCOMPARE(r.toInt(), match ? 1 : 0);
}

void DbTest::likeIsTheOperatorAndSeesKeysAsText() {
    TestEnvironment env;
    auto c = openShipped(env);
    for (const char* nome : {"Ana Maria", "ANALIA", "Mariana", "Ñandú"})
        QVERIFY(c->execute("INSERT INTO agenda (nome) VALUES (?)", {QString(nome)}));
    QCOMPARE(column(*c, "SELECT nome FROM agenda WHERE nome LIKE ? ORDER BY código", {"ana%"}),
             (QStringList{"Ana Maria", "ANALIA"}));
    QCOMPARE(column(*c, "SELECT nome FROM agenda WHERE nome LIKE ?", {"ñ%"}), QStringList{"Ñandú"});
    // The key of a row found by its código given as text, as the openers and removers do.
    QCOMPARE(column(*c, "SELECT nome FROM agenda WHERE código LIKE ?", {"3"}),
             QStringList{"Mariana"});
    // Exact matching of a typed key whatever it holds.
    for (const char* titulo : {"50% off", "50x off", "a_b", "aXb", "c:\\x", "C:\\X"})
        QVERIFY(c->execute("INSERT INTO senhas (descricao) VALUES (?)", {QString(titulo)}));
    const QString sql = "SELECT descricao FROM senhas WHERE descricao LIKE ? ESCAPE '\\' "
                        "ORDER BY rowid";
    QCOMPARE(column(*c, sql, {db::likeLiteral("50% OFF")}), QStringList{"50% off"});
    QCOMPARE(column(*c, sql, {db::likeLiteral("A_B")}), QStringList{"a_b"});
    QCOMPARE(column(*c, sql, {db::likeLiteral("c:\\x")}), (QStringList{"c:\\x", "C:\\X"}));
    QCOMPARE(column(*c, "SELECT descricao FROM senhas WHERE descricao LIKE ? ESCAPE '!'",
                    {db::likeLiteral("a_b", '!')}),
             QStringList{"a_b"});
    // NULL in, NULL out; a two-character escape is an error.
    bool ok = false;
    QVERIFY(!c->scalar("SELECT like(NULL, 'a')", {}, &ok).isValid());
    QVERIFY(ok);
    QVERIFY(!c->scalar("SELECT 'a' LIKE 'a' ESCAPE 'xy'", {}, &ok).isValid());
    QVERIFY(!ok);
    QVERIFY(c->lastError().contains("ESCAPE"));
}

void DbTest::ptbrOrder() {
    TestEnvironment env;
    auto c = openShipped(env);
    for (const char* nome : {"zé", "Bruno", "Álvaro", "ana", "Éder", "bruna"})
        QVERIFY(c->execute("INSERT INTO agenda (nome) VALUES (?)", {QString(nome)}));
    QCOMPARE(column(*c, "SELECT nome FROM agenda ORDER BY nome COLLATE PTBR"),
             (QStringList{"Álvaro", "ana", "bruna", "Bruno", "Éder", "zé"}));
    // Without it, byte order puts capitals and accented letters apart.
    QCOMPARE(column(*c, "SELECT nome FROM agenda ORDER BY nome").first(), QString("Bruno"));
    QCOMPARE(c->scalar("SELECT 'BRUNO' = 'bruno' COLLATE PTBR").toInt(), 1);
    QCOMPARE(c->scalar("SELECT 'Bruno' = 'Brunó' COLLATE PTBR").toInt(), 0);

    // Every pair compares as the Brazilian collator compares it (plain ASCII texts take a
    // shortcut inside; mixed ones must agree with it too).
    QCollator collator{QLocale(QLocale::Portuguese, QLocale::Brazil)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const QStringList texts = {"Ana",    "ana",    "Ana Maria", "Anabela", "ANA2",  "Ana 2",
                               "Álvaro", "alvaro", "Alvaro",    "Bruno",   "bruno", "Brunó",
                               "zé",     "Ze",     "10",        "9",       "1 a",   "x-y",
                               "x y",    "xy",     "O'Brien",   "Obrien",  "çá",    "ca",
                               "d",      "",       "Ângela",    "Angela",  "a\tb",  "ab"};
    for (const QString& a : texts) {
        for (const QString& b : texts) {
            const int expected = qBound(-1, collator.compare(a, b), 1);
            const int got = c->scalar("SELECT CASE WHEN ? = ? COLLATE PTBR THEN 0 "
                                      "WHEN ? < ? COLLATE PTBR THEN -1 ELSE 1 END",
                                      {a, b, a, b})
                                .toInt();
            QVERIFY2(got == expected, qPrintable(a + " x " + b));
        }
    }
}

void DbTest::readingRows() {
    TestEnvironment env;
    auto c = openShipped(env);
    QVERIFY(c->execute("INSERT INTO agenda (nome, email) VALUES (?, ?)", {"Zélia", QVariant()}));
    QVERIFY(c->execute("INSERT INTO agenda (nome, email) VALUES (?, ?)", {"Ana", "a@b.br"}));

    db::Recordset rs;
    QVERIFY(
        rs.open(c, "SELECT * FROM agenda WHERE nome LIKE ? ORDER BY nome COLLATE PTBR", {"%a"}));
    QCOMPARE(rs.recordCount(), 2);
    QVERIFY(!rs.eof());
    QCOMPARE(rs.value("CÓDIGO").toLongLong(), 2LL); // any case, accents included
    QCOMPARE(rs.text("Nome"), QString("Ana"));
    QVERIFY(!rs.isNull("email"));
    QVERIFY(rs.moveNext());
    QCOMPARE(rs.text("NOME"), QString("Zélia"));
    QVERIFY(rs.isNull("email"));
    QCOMPARE(rs.text("email"), QString());
    QVERIFY(rs.isNull("cpf"));
    QVERIFY(rs.moveNext());
    QVERIFY(rs.eof());
    QVERIFY(!rs.moveNext());
    QVERIFY(!rs.value("nome").isValid());
    QVERIFY(!rs.lastError().isEmpty());
    QVERIFY(rs.moveFirst());
    QCOMPARE(rs.text("nome"), QString("Ana"));
    QVERIFY(!rs.value("naoexiste").isValid());
    QVERIFY(rs.lastError().contains("naoexiste"));
    QVERIFY(!rs.hasField("naoexiste"));
    QVERIFY(rs.hasField("Código"));

    // An empty result, and a bad query failing the open with SQLite's text.
    QVERIFY(rs.open(c, "SELECT * FROM senhas"));
    QVERIFY(rs.eof());
    QCOMPARE(rs.recordCount(), 0);
    QVERIFY(!rs.open(c, "SELECT * FROM naoexiste"));
    QVERIFY(rs.lastError().contains("naoexiste"));
    QVERIFY(!rs.isOpen());
}

void DbTest::addNewIsOneInsert() {
    TestEnvironment env;
    auto c = openShipped(env);
    db::Recordset rs;
    QVERIFY(rs.openTable(c, "agenda"));
    QVERIFY(rs.addNew());
    QVERIFY(rs.setValue("NOME", "José"));
    QVERIFY(rs.setValue("nascimento", QDate(1980, 2, 29)));
    QVERIFY(rs.setValue("tel", 5));
    QCOMPARE(rs.text("nome"), QString("José")); // the buffer reads as assigned
    QVERIFY2(rs.update(), qPrintable(rs.lastError()));
    QCOMPARE(c->changes(), 1);
    // The new row is current, numbered by the database, and reads as it was stored.
    QCOMPARE(rs.value("código").toLongLong(), 1LL);
    QCOMPARE(rs.value("nascimento"), QVariant(QString("1980/02/29")));
    QCOMPARE(rs.value("tel"), QVariant(QString("5")));
    QVERIFY(rs.isNull("email"));

    QVERIFY(rs.addNew());
    QVERIFY(rs.setValue("nome", "Maria"));
    QVERIFY(rs.update());
    QCOMPARE(rs.value("código").toLongLong(), 2LL);
    QCOMPARE(rs.recordCount(), 2);
    QVERIFY(rs.moveFirst());
    QCOMPARE(rs.text("nome"), QString("José"));
    QCOMPARE(rs.text("nascimento"), QString("1980/02/29"));

    // Numbers are never reused.
    QVERIFY(c->execute("DELETE FROM agenda WHERE código = 2"));
    QVERIFY(rs.addNew());
    QVERIFY(rs.setValue("nome", "Pedro"));
    QVERIFY(rs.update());
    QCOMPARE(rs.value("código").toLongLong(), 3LL);
    QCOMPARE(c->scalar("SELECT nome FROM agenda WHERE código = 3").toString(), QString("Pedro"));

    // A table without a key gets rowids, and moving on from a pending row writes it.
    db::Recordset notes;
    QVERIFY(notes.openTable(c, "anotacoes"));
    QVERIFY(notes.addNew());
    QVERIFY(notes.setValue("titulo", "a"));
    QVERIFY(notes.addNew());
    QVERIFY(notes.setValue("titulo", "b"));
    QVERIFY(notes.moveFirst());
    QCOMPARE(notes.recordCount(), 2);
    QCOMPARE(notes.text("titulo"), QString("a"));
    QVERIFY(notes.rowId() > 0);
}

void DbTest::editChangesOnlyTheCurrentRow() {
    TestEnvironment env;
    auto c = openShipped(env);
    for (const char* hora : {"10:00 ", "11:00 "})
        QVERIFY(c->execute("INSERT INTO compromisso (Data, hora, titulo) VALUES (?, ?, ?)",
                           {"2026/12/14", QString(hora), "Reunião"}));
    db::Recordset rs;
    QVERIFY(rs.open(c, "select * from compromisso where titulo like ?", {"REUNIÃO"},
                    db::Access::Updatable));
    QCOMPARE(rs.recordCount(), 2);
    QVERIFY(rs.setValue("hora", "09:30 "));
    QVERIFY(rs.setValue("local", "Sala d'água "));
    QVERIFY2(rs.update(), qPrintable(rs.lastError()));
    QCOMPARE(c->changes(), 1);
    QCOMPARE(rs.text("hora"), QString("09:30 "));
    QCOMPARE(column(*c, "SELECT hora || '|' || ifnull(local, '-') FROM compromisso ORDER BY rowid"),
             (QStringList{"09:30 |Sala d'água ", "11:00 |-"}));

    // Edit by código on a keyed table.
    QVERIFY(c->execute("INSERT INTO cadcd (titulo) VALUES ('x'), ('y')"));
    QVERIFY(rs.open(c, "select * from cadcd where(código like ?)", {"2"}, db::Access::Updatable));
    QVERIFY(rs.setValue("titulo", "Y2"));
    QVERIFY(rs.update());
    QCOMPARE(column(*c, "SELECT titulo FROM cadcd ORDER BY código"), (QStringList{"x", "Y2"}));

    // A row removed meanwhile is a failure, not a silent success.
    QVERIFY(c->execute("DELETE FROM cadcd WHERE código = 2"));
    QVERIFY(rs.setValue("titulo", "Z"));
    QVERIFY(!rs.update());
    QVERIFY(!rs.lastError().isEmpty());

    // What cannot be written.
    QVERIFY(!rs.open(c, "SELECT DISTINCT titulo FROM cadcd", {}, db::Access::Updatable));
    QVERIFY(rs.lastError().contains("DISTINCT"));
    QVERIFY(
        rs.open(c, "SELECT titulo, upper(titulo) AS grande FROM cadcd", {}, db::Access::Updatable));
    QVERIFY(!rs.setValue("grande", "X"));
    QVERIFY(!rs.update());
}

void DbTest::failedAssignmentWritesNothing() {
    TestEnvironment env;
    auto c = openShipped(env);
    db::Recordset rs;
    QVERIFY(rs.openTable(c, "senhas"));
    QVERIFY(rs.addNew());
    QVERIFY(rs.setValue("descricao", "Banco"));
    QVERIFY(!rs.setValue("senhaa", "123"));
    QVERIFY(rs.setValue("senha", "123 "));
    QVERIFY(!rs.update());
    QVERIFY(rs.lastError().contains("senhaa"));
    QCOMPARE(c->scalar("SELECT count(*) FROM senhas").toInt(), 0);

    // Read-only recordsets refuse writes; reading stays fine.
    QVERIFY(c->execute("INSERT INTO senhas (descricao) VALUES ('a')"));
    QVERIFY(rs.open(c, "SELECT * FROM senhas"));
    QVERIFY(!rs.addNew());
    QVERIFY(!rs.setValue("senha", "x"));
    QVERIFY(!rs.update());
    QVERIFY(rs.lastError().contains("somente leitura"));
    QCOMPARE(rs.text("descricao"), QString("a"));
    QVERIFY(rs.isNull("senha"));

    // Empty recordset: no current row to change.
    QVERIFY(rs.open(c, "SELECT * FROM senhas WHERE descricao = 'z'", {}, db::Access::Updatable));
    QVERIFY(!rs.setValue("senha", "x"));
    QVERIFY(!rs.update());
}

void DbTest::sharedOwnershipAndClosedConnection() {
    TestEnvironment env;
    auto c = openShipped(env);
    QVERIFY(c->execute("INSERT INTO livros (titulo) VALUES ('Dom Casmurro')"));
    std::weak_ptr<db::Connection> weak = c;
    auto rs = std::make_shared<db::Recordset>();
    QVERIFY(rs->openTable(c, "livros")); // rows not read yet
    c = openShipped(env);                // the global is replaced
    QVERIFY(!weak.expired());
    QCOMPARE(rs->text("titulo"), QString("Dom Casmurro"));
    QVERIFY(rs->setValue("titulo", "Memórias"));
    QVERIFY(rs->update());
    QCOMPARE(c->scalar("SELECT titulo FROM livros").toString(), QString("Memórias"));
    rs->close();
    QVERIFY(weak.expired()); // the last holder let go

    // A connection closed under a recordset: what was read stays readable, writes fail.
    QVERIFY(rs->open(c, "SELECT * FROM livros", {}, db::Access::Updatable));
    c->close();
    QCOMPARE(rs->text("titulo"), QString("Memórias"));
    QVERIFY(rs->setValue("titulo", "x"));
    QVERIFY(!rs->update());
    QVERIFY(rs->lastError().contains("fechada"));
    QVERIFY(!rs->openTable(c, "livros"));
    QVERIFY(!c->begin());
    QCOMPARE(c->changes(), 0);
}

void DbTest::transactionsAndStatements() {
    TestEnvironment env;
    auto c = openShipped(env);
    {
        db::Transaction tx(*c);
        QVERIFY(tx.isActive());
        QVERIFY(c->execute("INSERT INTO arquivos (titulocd) VALUES (?)", {"disco 1"}));
        QVERIFY(c->execute("INSERT INTO arquivos (titulocd) VALUES (?)", {"disco 1"}));
        QVERIFY(!c->execute("INSERT INTO arquivos (naoexiste) VALUES (?)", {"x"}));
    } // left without commit: rolled back
    QCOMPARE(c->scalar("SELECT count(*) FROM arquivos").toInt(), 0);
    QVERIFY(!c->inTransaction());
    {
        db::Transaction tx(*c);
        QVERIFY(c->execute("INSERT INTO arquivos (titulocd) VALUES (?)", {"disco 2"}));
        QVERIFY(tx.commit());
    }
    QCOMPARE(c->scalar("SELECT count(*) FROM arquivos").toInt(), 1);
    QCOMPARE(c->lastInsertRowId(), 1LL);

    // Text is data, never SQL; the count of values must fit; one statement per text.
    const QString evil = "x'); DELETE FROM arquivos; --";
    QVERIFY(c->execute("INSERT INTO arquivos (titulocd) VALUES (?)", {evil}));
    QCOMPARE(c->scalar("SELECT count(*) FROM arquivos WHERE titulocd = ?", {evil}).toInt(), 1);
    QVERIFY(!c->execute("DELETE FROM arquivos WHERE titulocd = ?"));
    QVERIFY(!c->execute("DELETE FROM arquivos WHERE titulocd = ?", {"a", "b"}));
    QVERIFY(!c->execute("SELECT 1; DELETE FROM arquivos"));
    QVERIFY(c->execute("SELECT 1; -- só um comentário"));
    QCOMPARE(c->scalar("SELECT count(*) FROM arquivos").toInt(), 2);
    QVERIFY(c->execute("DELETE FROM arquivos WHERE titulocd LIKE ?", {"DISCO 2"}));
    QCOMPARE(c->changes(), 1);
}

PANDORIM_CORE_TEST_MAIN(DbTest)
#include "test_db.moc"
