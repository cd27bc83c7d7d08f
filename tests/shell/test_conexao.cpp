#include "comum/conexao.h"
#include "environment.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cstdio>

#include <sqlcipher/sqlite3.h>

using namespace Qt::StringLiterals;

using namespace testing_support;

namespace {

const QString kFatalText = QStringLiteral(
    "Ocorreu um erro fatal ao tentar abrir o banco de dados, o software irá tentar utilizar o "
    "banco de dados local! (reinicie o software, se continuar a ter problemas entre em contato "
    "conosco pelo e-mail suporte@quintavo.example)");

QString storedRedeLocal(TestEnvironment& env) {
    return env.settings.get(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s, u"<ausente>"_s);
}

bool hasAgenda(const std::shared_ptr<db::Connection>& c) {
    return c && c->isOpen() &&
           c->scalar(u"SELECT count(*) FROM sqlite_master WHERE name = 'agenda'"_s).toInt() == 1;
}

} // namespace

class ConexaoTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void redeLocal_data();
    void redeLocal();
    void networkFileIsOpened();
    void keyWithQuotesIsNeverSql();
    void recordsetOutlivesTheNextConnection();
    void keptOrReplaced_data();
    void keptOrReplaced();
    void keptConnectionSeesOtherWriters();
    void conferirConexao__data();
    void conferirConexao_();
    void fecharConexao_();
    void testarBanco_();
};

void ConexaoTest::cleanup() {
    fecharConexao();
}

void ConexaoTest::redeLocal_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("opens");
    QTest::newRow("absent") << "absent" << true;
    QTest::newRow("SemRede") << "SemRede" << true;
    QTest::newRow("missing file") << "missing" << false;
    QTest::newRow("empty text") << "empty" << false;
    QTest::newRow("semrede in other case is a path") << "semrede" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("wrong key") << "wrongkey" << false;
    QTest::newRow("not a database") << "text" << false;
}

// Every failure: a new closed connection, exactly one "Erro Fatal", RedeLocal reads
// "SemRede", nothing created; the next call opens the program folder's file.
void ConexaoTest::redeLocal() {
    QFETCH(QString, kind);
    QFETCH(bool, opens);
    TestEnvironment env;
    const QString missing = env.scratch(u"rede/dados.mdb"_s);
    if (kind == u"SemRede"_s)
        env.settings.set(u"Quintavor"_s, u"configurações"_s, u"RedeLocal"_s, u"SemRede"_s);
    else if (kind == u"missing"_s)
        env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s, missing);
    else if (kind == u"empty"_s)
        env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s, u""_s);
    else if (kind == u"semrede"_s)
        env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s, u"semrede"_s);
    else if (kind == u"folder"_s)
        env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s, env.programFolder());
    else if (kind == u"wrongkey"_s)
        env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"ChaveBanco"_s, u"outra chave"_s);
    else if (kind == u"text"_s) {
        QFile f(env.scratch(u"texto.mdb"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("nada de banco de dados aqui, apenas um texto comprido o bastante\n");
        f.close();
        env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s,
                         env.scratch(u"texto.mdb"_s));
    }
    const QStringList scratchBefore = QDir(env.scratch(u""_s)).entryList(QDir::NoDotAndDotDot);
    const QStringList folderBefore = QDir(env.programFolder()).entryList(QDir::NoDotAndDotDot);

    const auto previous = std::make_shared<db::Connection>();
    conexao = previous;
    abrirConexao();
    QVERIFY(conexao);
    QVERIFY(conexao != previous); // a new object either way
    QCOMPARE(conexao->isOpen(), opens);
    QCOMPARE(QDir(env.scratch(u""_s)).entryList(QDir::NoDotAndDotDot), scratchBefore);
    QCOMPARE(QDir(env.programFolder()).entryList(QDir::NoDotAndDotDot), folderBefore);
    QVERIFY(!QFile::exists(missing));
    if (opens) {
        QVERIFY(env.messages.shown.isEmpty());
        QCOMPARE(conexao->path(), QFileInfo(env.dataFile()).absoluteFilePath());
        QVERIFY(hasAgenda(conexao));
        // Nothing is written on success.
        QCOMPARE(storedRedeLocal(env), kind == u"absent"_s ? u"<ausente>"_s : u"SemRede"_s);
        return;
    }
    QCOMPARE(env.messages.shown.size(), 1);
    const ShownMessage& m = env.messages.shown.first();
    QCOMPARE(m.title, u"Erro Fatal"_s);
    QCOMPARE(m.text, kFatalText);
    QVERIFY(m.icon == platform::MsgIcon::Critical);
    QVERIFY(m.buttons == platform::MsgButtons::Ok);
    QCOMPARE(storedRedeLocal(env), u"SemRede"_s);
    QVERIFY(!conexao->execute(u"SELECT 1"_s)); // the caller's query fails its own way

    // The next call uses the local file.
    env.messages.clear();
    if (kind == u"wrongkey"_s) {
        // The key is still wrong: every call says so again.
        abrirConexao();
        QCOMPARE(env.messages.count(u"Erro Fatal"_s), 1);
        QVERIFY(!conexao->isOpen());
        return;
    }
    abrirConexao();
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(hasAgenda(conexao));
}

void ConexaoTest::networkFileIsOpened() {
    TestEnvironment env;
    const QString rede = env.scratch(u"servidor dados/dados.mdb"_s);
    QDir().mkpath(env.scratch(u"servidor dados"_s));
    QVERIFY(TestEnvironment::copyFreshDataFile(rede));
    env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s, rede);
    abrirConexao();
    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(conexao->path(), rede);
    QCOMPARE(arquivoBanco(), rede);
    QVERIFY(conexao->execute(u"INSERT INTO senhas (descricao) VALUES ('rede')"_s));
    // The local file was not touched.
    env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s, u"SemRede"_s);
    abrirConexao();
    QCOMPARE(conexao->scalar(u"SELECT count(*) FROM senhas"_s).toInt(), 0);
}

// The key goes to SQLCipher as a key, never into an SQL text: quotes and semicolons in it
// are just characters of the key.
void ConexaoTest::keyWithQuotesIsNeverSql() {
    TestEnvironment env;
    const QString path = env.scratch(u"outro.mdb"_s);
    const QByteArray key = "a'b\"; PRAGMA key='x";
    sqlite3* h = nullptr;
    QCOMPARE(sqlite3_open_v2(path.toUtf8().constData(), &h,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
             SQLITE_OK);
    QCOMPARE(sqlite3_key(h, key.constData(), int(key.size())), SQLITE_OK);
    QCOMPARE(sqlite3_exec(h,
                          ("PRAGMA cipher_page_size = 4096; CREATE TABLE agenda(x); "
                           "PRAGMA user_version = " +
                           QByteArray::number(db::kSchemaVersion))
                              .constData(),
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close_v2(h);

    env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s, path);
    env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"ChaveBanco"_s, QString::fromUtf8(key));
    abrirConexao();
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(hasAgenda(conexao));
    QVERIFY(testarBanco(path));
    QVERIFY(!testarBanco(env.dataFile())); // that one has the default key
}

// A list filled from a recordset of the first connection keeps its recordset usable after
// the second call replaced conexao.
void ConexaoTest::recordsetOutlivesTheNextConnection() {
    TestEnvironment env;
    abrirConexao();
    QVERIFY(conexao->execute(u"INSERT INTO agenda (nome) VALUES ('Ana'), ('Bia')"_s));
    rsAgenda = std::make_shared<db::Recordset>();
    QVERIFY(rsAgenda->open(conexao, u"select * from agenda order by nome"_s, {},
                           db::Access::Updatable));
    const auto first = conexao;
    // A brand-new connection replaces it here; the recordset keeps the first one.
    conexao = std::make_shared<db::Connection>();
    abrirConexao();
    QVERIFY(conexao != first);
    QVERIFY(first->isOpen());
    QCOMPARE(rsAgenda->text(u"nome"_s), u"Ana"_s);
    QVERIFY(rsAgenda->moveNext());
    QCOMPARE(rsAgenda->text(u"nome"_s), u"Bia"_s);
    QVERIFY(rsAgenda->setValue(u"nome"_s, u"Beatriz"_s));
    QVERIFY(rsAgenda->update());
    QCOMPARE(conexao->scalar(u"SELECT nome FROM agenda WHERE código = 2"_s).toString(),
             u"Beatriz"_s);
}

// The next action gets the connection open now while it is idle on the very file and key the
// settings name; anything else gets a newly opened connection on what the settings name now.
void ConexaoTest::keptOrReplaced_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<int>("contacts"); // rows of agenda seen after the call; -1: not open
    QTest::newRow("nothing changed") << "none" << true << 1;
    QTest::newRow("another data file chosen") << "network" << false << 0;
    QTest::newRow("a restored file renamed into place") << "renamed" << false << 0;
    QTest::newRow("the key setting changed") << "key" << false << -1;
    QTest::newRow("a transaction left open") << "transaction" << false << 1;
    QTest::newRow("closed by the last action") << "closed" << false << 1;
}

void ConexaoTest::keptOrReplaced() {
    QFETCH(QString, change);
    QFETCH(bool, kept);
    QFETCH(int, contacts);
    TestEnvironment env;
    abrirConexao();
    QVERIFY(conexao->execute(u"INSERT INTO agenda (nome) VALUES ('Ana')"_s));
    const auto first = conexao;
    if (change == u"network"_s) {
        const QString rede = env.scratch(u"rede.mdb"_s);
        QVERIFY(TestEnvironment::copyFreshDataFile(rede));
        env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s, rede);
    } else if (change == u"renamed"_s) {
        const QString novo = env.scratch(u"restaurado.mdb"_s);
        QVERIFY(TestEnvironment::copyFreshDataFile(novo));
        QVERIFY(std::rename(novo.toUtf8().constData(), env.dataFile().toUtf8().constData()) == 0);
    } else if (change == u"key"_s) {
        env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"ChaveBanco"_s, u"outra chave"_s);
    } else if (change == u"transaction"_s) {
        QVERIFY(conexao->begin());
    } else if (change == u"closed"_s) {
        conexao->close();
    }
    abrirConexao();
    QCOMPARE(conexao == first, kept);
    if (contacts < 0) {
        QVERIFY(!conexao->isOpen());
        QCOMPARE(env.messages.count(u"Erro Fatal"_s), 1);
        return;
    }
    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(conexao->scalar(u"SELECT count(*) FROM agenda"_s).toInt(), contacts);
    // And the call after that keeps this one.
    const auto second = conexao;
    abrirConexao();
    QCOMPARE(conexao, second);
}

// Rows another copy of the program writes between two actions are seen by the kept
// connection, and a row it removed is gone.
void ConexaoTest::keptConnectionSeesOtherWriters() {
    TestEnvironment env;
    abrirConexao();
    QVERIFY(conexao->execute(u"INSERT INTO agenda (nome) VALUES ('Ana'), ('Bia')"_s));
    QCOMPARE(conexao->scalar(u"SELECT group_concat(nome) FROM agenda"_s).toString(), u"Ana,Bia"_s);
    db::Connection outra;
    QVERIFY(outra.open(env.dataFile(), chaveBanco()));
    QVERIFY(outra.execute(u"INSERT INTO agenda (nome) VALUES ('Caio')"_s));
    QVERIFY(outra.execute(u"DELETE FROM agenda WHERE nome = 'Ana'"_s));
    const auto first = conexao;
    abrirConexao();
    QCOMPARE(conexao, first);
    QCOMPARE(conexao->scalar(u"SELECT group_concat(nome) FROM agenda ORDER BY nome"_s).toString(),
             u"Bia,Caio"_s);
}

// An action that uses the connection as it finds it follows a file put in place of the one
// the kept connection is on, and leaves every other connection as it is.
void ConexaoTest::conferirConexao__data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("reopened");
    QTest::addColumn<int>("contacts"); // rows of agenda seen after the call; -1: not open
    QTest::newRow("nothing changed") << "none" << false << 1;
    QTest::newRow("a restored file renamed into place") << "renamed" << true << 0;
    QTest::newRow("another data file chosen") << "network" << true << 0;
    QTest::newRow("closed by the last action") << "closed" << false << -1;
    QTest::newRow("not the kept connection") << "other" << false << 1;
    QTest::newRow("a file in place that does not open") << "broken" << false << -1;
}

void ConexaoTest::conferirConexao_() {
    QFETCH(QString, change);
    QFETCH(bool, reopened);
    QFETCH(int, contacts);
    TestEnvironment env;
    abrirConexao();
    QVERIFY(conexao->execute(u"INSERT INTO agenda (nome) VALUES ('Ana')"_s));
    auto first = conexao;
    const QString novo = env.scratch(u"restaurado.mdb"_s);
    if (change == u"renamed"_s || change == u"broken"_s) {
        if (change == u"renamed"_s) {
            QVERIFY(TestEnvironment::copyFreshDataFile(novo));
        } else {
            QFile f(novo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        QVERIFY(std::rename(novo.toUtf8().constData(), env.dataFile().toUtf8().constData()) == 0);
    } else if (change == u"network"_s) {
        QVERIFY(TestEnvironment::copyFreshDataFile(novo));
        env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s, novo);
    } else if (change == u"closed"_s) {
        conexao->close();
    } else if (change == u"other"_s) {
        // A connection of its own that some code put there, on a file since replaced.
        first = std::make_shared<db::Connection>();
        QVERIFY(first->open(env.dataFile(), chaveBanco()));
        conexao = first;
        QVERIFY(TestEnvironment::copyFreshDataFile(novo));
        QVERIFY(std::rename(novo.toUtf8().constData(), env.dataFile().toUtf8().constData()) == 0);
    }
    QCOMPARE(conferirConexao(), reopened);
    QCOMPARE(conexao == first, !reopened && change != u"broken"_s);
    QCOMPARE(env.messages.count(u"Erro Fatal"_s), change == u"broken"_s ? 1 : 0);
    if (contacts < 0) {
        QVERIFY(!conexao->isOpen());
        return;
    }
    QCOMPARE(conexao->scalar(u"SELECT count(*) FROM agenda"_s).toInt(), contacts);
    // The connection it opened is the kept one: the next action gets it as it is.
    const auto now = conexao;
    QVERIFY(!conferirConexao());
    abrirConexao();
    QCOMPARE(conexao == now, change != u"other"_s);
}

void ConexaoTest::fecharConexao_() {
    TestEnvironment env;
    // Nothing created at all (only the tools panel was used).
    fecharConexao();
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(!conexao);

    abrirConexao();
    const std::weak_ptr<db::Connection> weak = conexao;
    rsSenhas = std::make_shared<db::Recordset>();
    QVERIFY(rsSenhas->openTable(conexao, u"senhas"_s));
    rsLivros = std::make_shared<db::Recordset>(); // created, never opened
    rsCadcd = std::make_shared<db::Recordset>();
    QVERIFY(rsCadcd->open(conexao, u"SELECT * FROM cadcd"_s));
    rsCadcd->close(); // already closed
    fecharConexao();
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(!conexao);
    for (const auto* rs :
         {&rsAgenda, &rsCompromisso, &rsAnotacoes, &rsCadcd, &rsSenhas, &rsLivros, &rsLucrodesp})
        QVERIFY(!*rs);
    QVERIFY(weak.expired()); // closed and released
}

void ConexaoTest::testarBanco_() {
    TestEnvironment env;
    env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s, u"SemRede"_s);
    const auto settingsBefore = env.settings.values;
    abrirConexao();
    const auto current = conexao;
    QVERIFY(testarBanco(env.dataFile()));
    QVERIFY(!testarBanco(env.scratch(u"naoexiste.mdb"_s)));
    QVERIFY(!testarBanco(u""_s));
    QVERIFY(!testarBanco(env.programFolder()));
    QVERIFY(!testarBanco(env.programFolder() + u"/fundo.gif"_s));
    QVERIFY(!QFile::exists(env.scratch(u"naoexiste.mdb"_s)));
    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(env.settings.values, settingsBefore);
    QCOMPARE(conexao, current);
    QVERIFY(conexao->isOpen());
}

PANDORIM_TEST_MAIN(ConexaoTest)
#include "test_conexao.moc"
