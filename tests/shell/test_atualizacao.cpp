// A data file of version 1 (1 KB cipher pages, no key in four tables), as every copy of the
// program made it before version 2, is converted once when the connection routine meets it:
// every row and value kept, the old file kept beside it, and nothing touched when the
// conversion fails at any step. A version-2 file gains the index of file names in place.

#include "comum/conexao.h"
#include "datafiles.h"
#include "environment.h"
#include "media/catalogo.h"
#include "noaccess.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/upgrade.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <sqlcipher/sqlite3.h>

#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace testing_support;

namespace {

// The layout of version 1, as the build made it.
const char kEsquemaVersao1[] = R"sql(
CREATE TABLE agenda (
    "código"   INTEGER PRIMARY KEY AUTOINCREMENT,
    nome       TEXT,
    tipo       TEXT,
    cpf        TEXT,
    nascimento TEXT,
    grupo      TEXT,
    pais       TEXT,
    estado     TEXT,
    cidade     TEXT,
    bairro     TEXT,
    endereco   TEXT,
    tel        TEXT,
    tel2       TEXT,
    cel        TEXT,
    email      TEXT,
    site       TEXT,
    "local"    TEXT,
    adicionais TEXT
);
CREATE TABLE compromisso (
    Data      TEXT,
    hora      TEXT,
    titulo    TEXT,
    "local"   TEXT,
    descricao TEXT
);
CREATE TABLE anotacoes (
    titulo    TEXT,
    anotacoes TEXT
);
CREATE TABLE senhas (
    descricao  TEXT,
    senha      TEXT,
    adicionais TEXT
);
CREATE TABLE livros (
    "código"    INTEGER PRIMARY KEY AUTOINCREMENT,
    Data        TEXT,
    isbn        TEXT,
    titulo      TEXT,
    autor       TEXT,
    editora     TEXT,
    genero      TEXT,
    idioma      TEXT,
    ano         TEXT,
    paginas     TEXT,
    comentarios TEXT
);
CREATE TABLE cadcd (
    "código"      INTEGER PRIMARY KEY AUTOINCREMENT,
    Data          TEXT,
    titulo        TEXT,
    artista       TEXT,
    tipo          TEXT,
    conteudo      TEXT,
    genero        TEXT,
    direcao       TEXT,
    classificacao TEXT,
    idioma        TEXT,
    ano           TEXT,
    duracao       TEXT,
    dist          TEXT,
    comentario    TEXT
);
CREATE TABLE lucrodesp (
    Data        TEXT,
    tipo        TEXT,
    descricao   TEXT,
    cliforn     TEXT,
    valor       TEXT,
    estatus     TEXT,
    Vencimento  TEXT,
    informacoes TEXT
);
CREATE TABLE arquivos (
    nomearq     TEXT,
    titulocd    TEXT,
    LocalArq    TEXT,
    tamanho     TEXT,
    criacao     TEXT,
    tipomidia   TEXT,
    tipodados   TEXT,
    comentarios TEXT
);
CREATE INDEX arquivos_titulocd ON arquivos (titulocd);
)sql";

// Rows of every kind: accents, NULLs, money, dates, blanks kept, and gaps in the rowids (a
// removed row in the middle and at the end).
const char kLinhas[] = R"sql(
INSERT INTO agenda (nome, tipo, nascimento, cidade, email) VALUES
  ('João Ação', 'CPF', '1980/02/29', 'São Paulo ', NULL),
  ('Removido', NULL, NULL, NULL, NULL),
  ('Márcia', 'CNPJ', '', NULL, 'm@exemplo.com.br');
DELETE FROM agenda WHERE nome = 'Removido';
INSERT INTO agenda (nome) VALUES ('Último');
DELETE FROM agenda WHERE nome = 'Último';
INSERT INTO compromisso VALUES ('2024/05/01', '10:00 ', 'Médico ', NULL, 'Levar exames ');
INSERT INTO compromisso VALUES ('2024/05/02', NULL, 'Dentista', 'Clínica ', NULL);
INSERT INTO compromisso VALUES (NULL, NULL, 'Sem data', NULL, NULL);
DELETE FROM compromisso WHERE titulo = 'Dentista';
INSERT INTO anotacoes VALUES ('Receita de pão', 'Farinha
água e sal ');
INSERT INTO anotacoes VALUES (NULL, NULL);
INSERT INTO senhas VALUES ('Banco', 's3nh@ ', NULL);
INSERT INTO senhas VALUES ('Wi-Fi', NULL, 'Roteador da sala ');
INSERT INTO livros (Data, titulo, autor, paginas) VALUES ('2023/12/31', 'Memórias Póstumas', 'Machado ', '368');
INSERT INTO cadcd (Data, titulo, tipo, duracao) VALUES ('2022/01/15', 'Clube da Esquina', 'CD', '1:03:00');
INSERT INTO lucrodesp VALUES ('2024/05/01', 'DESPESA', 'Aluguel', 'Imobiliária ', '1.234,50', 'Pendente', '2024/05/10', NULL);
INSERT INTO lucrodesp VALUES ('2024/05/03', 'RECEITA', 'Aluguel', NULL, '200,00', 'Concluído', '2024/05/03', 'extra ');
INSERT INTO arquivos VALUES ('a.mp3', 'Disco 1', '/música/', '1.024', '2020/01/01', 'CD', 'Áudio', NULL);
)sql";

const QStringList kTabelas = {u"agenda"_s, u"compromisso"_s, u"anotacoes"_s, u"senhas"_s,
                              u"livros"_s, u"cadcd"_s,       u"lucrodesp"_s, u"arquivos"_s};

// Writes a version-1 file at `caminho` with the program's key.
bool escreverVersao1(const QString& caminho) {
    QFile::remove(caminho);
    sqlite3* h = nullptr;
    bool ok = sqlite3_open_v2(caminho.toUtf8().constData(), &h,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    const QByteArray chave = chaveBanco().toUtf8();
    ok = ok && sqlite3_key(h, chave.constData(), int(chave.size())) == SQLITE_OK;
    ok = ok &&
         sqlite3_exec(h, "PRAGMA cipher_page_size = 1024", nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_exec(h, kEsquemaVersao1, nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_exec(h, kLinhas, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        qWarning("versão 1: %s", sqlite3_errmsg(h));
    sqlite3_close(h);
    return ok;
}

// Makes a version-1 file at `caminho`: a copy of one written once, whose key the program's key
// cache then finds by its salt (each new salt costs a full key derivation).
bool criarVersao1(const QString& caminho) {
    static QTemporaryDir pasta;
    static const QString modelo = pasta.filePath(u"versao1.mdb"_s);
    static const bool escrito = pasta.isValid() && escreverVersao1(modelo);
    QFile::remove(caminho);
    return escrito && QFile::copy(modelo, caminho);
}

// Makes a version-2 file at `caminho`: the layout of now without the index of file names, with
// a catalogue row.
bool criarVersao2(const QString& caminho) {
    QFile::remove(caminho);
    if (!TestEnvironment::copyFreshDataFile(caminho))
        return false;
    db::Connection c;
    return c.open(caminho, chaveBanco()) && c.execute(u"DROP INDEX arquivos_nomearq"_s) &&
           c.execute(u"PRAGMA user_version = 2"_s) &&
           c.execute(u"INSERT INTO arquivos (nomearq, titulocd, comentarios, tipodados) VALUES "
                     "('Canção.wav', 'A', '', 'Som')"_s);
}

// The one message shown is the connection routine's "Erro Fatal", and its text holds `motivo`.
void esperarErroFatal(const TestEnvironment& env, const QString& motivo) {
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].title, u"Erro Fatal"_s);
    QVERIFY2(env.messages.shown[0].text.contains(motivo), qPrintable(env.messages.shown[0].text));
}

QByteArray bytes(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every row of a table, rowid first, in rowid order.
QList<QVariantList> linhas(const std::shared_ptr<db::Connection>& c, const QString& tabela) {
    QList<QVariantList> l;
    db::Recordset rs;
    if (!rs.open(c, u"SELECT rowid, * FROM "_s + tabela + u" ORDER BY rowid"_s))
        qWarning("%s", qPrintable(rs.lastError()));
    for (; !rs.eof(); rs.moveNext()) {
        QVariantList v;
        for (int i = 0; i < rs.fieldCount(); ++i)
            v << rs.value(i);
        l << v;
    }
    return l;
}

QVariantList sequencias(const std::shared_ptr<db::Connection>& c) {
    QVariantList v;
    db::Recordset rs;
    rs.open(c, u"SELECT name, seq FROM sqlite_sequence WHERE name IN ('agenda','livros','cadcd') "
               "ORDER BY name"_s);
    for (; !rs.eof(); rs.moveNext())
        v << rs.value(0) << rs.value(1);
    return v;
}

QStringList esquema(const std::shared_ptr<db::Connection>& c) {
    QStringList l;
    db::Recordset rs;
    rs.open(c, u"SELECT type || ' ' || name || ' ' || IFNULL(sql, '') FROM sqlite_master "
               "ORDER BY name"_s);
    for (; !rs.eof(); rs.moveNext())
        l << rs.value(0).toString();
    return l;
}

// A group other than the process's own that it may give its files (any, for root); -1 when
// there is none.
gid_t outroGrupo() {
    if (::geteuid() == 0)
        return ::getegid() + 1;
    gid_t grupos[64];
    const int n = ::getgroups(64, grupos);
    for (int i = 0; i < n; ++i) {
        if (grupos[i] != ::getegid())
            return grupos[i];
    }
    return gid_t(-1);
}

std::shared_ptr<db::Connection> abrir(const QString& caminho) {
    auto c = std::make_shared<db::Connection>();
    if (!c->open(caminho, chaveBanco()))
        qWarning("%s", qPrintable(c->lastError()));
    return c;
}

} // namespace

class AtualizacaoTest : public QObject {
    Q_OBJECT
private slots:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() {
        db::resetUpgradeFault();
        fecharConexao();
        env.reset();
    }

    void version1IsConvertedOnceKeepingEveryValue();
    void failureLeavesTheOldFileUntouched_data();
    void failureLeavesTheOldFileUntouched();
    void olderFileAfterTheConversionIsNotUsed();
    void version2GainsTheNameIndexInPlace();
    void version1GoesThroughEveryStep();
    void version4ComesBackToVersion3();
    void version4HeldByAnotherProgramIsUsedAsItIs_data();
    void version4HeldByAnotherProgramIsUsedAsItIs();
    void twoCopiesAtOnceConvertOnce();
    void conversionKeepsTheFileWhereItLives_data();
    void conversionKeepsTheFileWhereItLives();
    void newerVersionIsRefused();

private:
    QStringList arquivosDaPasta() const {
        return QDir(env->programFolder()).entryList(QDir::Files, QDir::Name);
    }
    // The kept connection was opened without a word on a file converted in place: at the
    // current version, alone in its folder, with the layout of a file made now, whole.
    void esperarComoArquivoNovo() {
        QCOMPARE(env->messages.shown.size(), 0);
        QCOMPARE(conexao->schemaVersion(), db::kSchemaVersion);
        QCOMPARE(arquivosDaPasta(), QStringList({u"dados.mdb"_s, u"fundo.gif"_s}));
        const QString novo = env->scratch(u"novo.mdb"_s);
        QVERIFY(TestEnvironment::copyFreshDataFile(novo));
        QCOMPARE(esquema(conexao), esquema(abrir(novo)));
        QCOMPARE(conexao->scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
    }
    std::unique_ptr<TestEnvironment> env;
};

void AtualizacaoTest::version1IsConvertedOnceKeepingEveryValue() {
    const QString arquivo = env->dataFile();
    QVERIFY(criarVersao1(arquivo));
    const QByteArray original = bytes(arquivo);
    QMap<QString, QList<QVariantList>> antes;
    QVariantList seqAntes;
    {
        auto velho = abrir(arquivo);
        QVERIFY(velho->isOpen());
        QCOMPARE(velho->cipherPageSize(), 1024);
        QCOMPARE(velho->schemaVersion(), 0);
        for (const QString& t : kTabelas)
            antes[t] = linhas(velho, t);
        seqAntes = sequencias(velho);
    }
    QCOMPARE(antes[u"agenda"_s].size(), 2);
    QCOMPARE(antes[u"compromisso"_s].size(), 2);
    // Files of the user's with names like a conversion's work file stay as they are.
    const QStringList parecidos = {u"dados.mdb.versao2.tmp"_s, u".dados.mdb.versao2.tmp"_s,
                                   u"dados.mdb.versao2.tmp-journal"_s, u"dados.mdb.atualizando"_s};
    for (const QString& nome : parecidos) {
        QFile f(env->programFolder() + u"/"_s + nome);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("do usuário: " + nome.toUtf8()) > 0);
    }

    abrirConexao();
    for (const QString& nome : parecidos)
        QCOMPARE(bytes(env->programFolder() + u"/"_s + nome), "do usuário: " + nome.toUtf8());
    for (const QString& nome : parecidos)
        QVERIFY(QFile::remove(env->programFolder() + u"/"_s + nome));
    QCOMPARE(env->messages.shown.size(), 0);
    QVERIFY(conexao->isOpen());
    QCOMPARE(conexao->schemaVersion(), db::kSchemaVersion);
    QCOMPARE(conexao->cipherPageSize(), 4096);
    // The old file lies beside it, byte for byte as it was; no work file is left.
    const QString guardado = env->programFolder() + u"/dados.versao1.mdb"_s;
    QCOMPARE(bytes(guardado), original);
    QCOMPARE(arquivosDaPasta(),
             QStringList({u"dados.mdb"_s, u"dados.versao1.mdb"_s, u"fundo.gif"_s}));

    // Every row keeps its values, its order and its rowid, now its código.
    for (const QString& t : kTabelas) {
        const QList<QVariantList> depois = linhas(conexao, t);
        QCOMPARE(depois.size(), antes[t].size());
        for (int i = 0; i < depois.size(); ++i) {
            QVariantList esperado = antes[t][i];
            // The new key column comes first, holding the old rowid.
            const bool chaveNova = t == u"compromisso"_s || t == u"anotacoes"_s ||
                                   t == u"senhas"_s || t == u"lucrodesp"_s;
            if (chaveNova)
                esperado.insert(1, esperado[0]);
            QCOMPARE(depois[i], esperado);
        }
    }
    // The layout is exactly that of a file made now, and numbers already given stay given.
    const QString novo = env->scratch(u"novo.mdb"_s);
    QVERIFY(TestEnvironment::copyFreshDataFile(novo));
    QCOMPARE(esquema(conexao), esquema(abrir(novo)));
    QCOMPARE(sequencias(conexao), seqAntes);
    QVERIFY(conexao->execute(u"INSERT INTO agenda (nome) VALUES ('Novo')"_s));
    QVERIFY(conexao->lastInsertRowId() > seqAntes.value(1).toLongLong());
    QVERIFY(conexao->execute(u"INSERT INTO compromisso (titulo) VALUES ('Novo')"_s));
    QCOMPARE(conexao->lastInsertRowId(), antes[u"compromisso"_s].last().first().toLongLong() + 1);

    // Once: the next open finds version 2 and changes nothing.
    const QByteArray convertido = bytes(arquivo);
    fecharConexao();
    abrirConexao();
    QVERIFY(conexao->isOpen());
    fecharConexao();
    QCOMPARE(bytes(arquivo), convertido);
    QCOMPARE(arquivosDaPasta().size(), 3);
}

void AtualizacaoTest::failureLeavesTheOldFileUntouched_data() {
    QTest::addColumn<int>("versao");
    QTest::addColumn<int>("passo"); // -1: no fault; "Trabalhar em rede" names a file in a folder
                                    // this user may not write
    QTest::addColumn<QString>("motivo");
    QTest::newRow("1: depois da cópia")
        << 1 << int(db::UpgradeStep::Copied) << "falha simulada depois da cópia";
    QTest::newRow("1: depois da verificação")
        << 1 << int(db::UpgradeStep::Checked) << "falha simulada depois da verificação";
    QTest::newRow("1: depois de guardar o antigo")
        << 1 << int(db::UpgradeStep::OldKept)
        << "falha simulada depois de guardar o arquivo antigo";
    QTest::newRow("2: depois do índice")
        << 2 << int(db::UpgradeStep::Indexed) << "falha simulada depois do índice";
    QTest::newRow("1: em rede, numa pasta sem permissão de gravação")
        << 1 << -1
        << "precisa ser convertido para o formato novo, uma única vez. A conversão grava ao lado "
           "dele, na pasta %1, onde você não tem permissão para gravar. Copie o arquivo para uma "
           "pasta onde você possa gravar e abra-o por lá uma vez, ou peça permissão de gravação "
           "nessa pasta.";
}

// A conversion that fails leaves the file as it was and takes the connection routine's own
// failure path, with the reason added for the user to read.
void AtualizacaoTest::failureLeavesTheOldFileUntouched() {
    QFETCH(int, versao);
    QFETCH(int, passo);
    QFETCH(QString, motivo);
    const bool rede = passo < 0;
    const QString pasta = rede ? env->scratch(u"rede"_s) : env->programFolder();
    const QString arquivo = pasta + u"/dados.mdb"_s;
    QVERIFY(QDir().mkpath(pasta));
    QVERIFY(versao == 1 ? criarVersao1(arquivo) : criarVersao2(arquivo));
    const QByteArray original = bytes(arquivo);
    const QStringList pastaAntes = QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden);
    if (rede)
        env->settings.set(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s, arquivo);
    else
        db::failUpgradeAfter(db::UpgradeStep(passo));
    {
        std::optional<NoAccess> semGravar;
        if (rede) {
            semGravar.emplace(pasta, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            QVERIFY(semGravar->applied());
        }
        abrirConexao();
    }
    // The connection routine's own failure: one "Erro Fatal", the local file chosen; the text
    // says why.
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].title, u"Erro Fatal"_s);
    const QString texto = env->messages.shown[0].text;
    QVERIFY2(texto.startsWith(u"Ocorreu um erro fatal ao tentar abrir o banco de dados, o "
                              "software irá tentar utilizar o banco de dados local!"_s),
             qPrintable(texto));
    QVERIFY2(texto.contains(u"\n\n"_s) && texto.endsWith(rede ? motivo.arg(pasta) : motivo),
             qPrintable(texto));
    QCOMPARE(env->settings.get(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s, u""_s),
             u"SemRede"_s);
    QVERIFY(!conexao->isOpen());
    QCOMPARE(bytes(arquivo), original);
    QCOMPARE(QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden), pastaAntes);

    // Once the fault is gone, the next open converts it.
    db::resetUpgradeFault();
    env->messages.clear();
    if (rede)
        env->settings.set(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s, arquivo);
    abrirConexao();
    QCOMPARE(env->messages.shown.size(), 0);
    QVERIFY(conexao->isOnFile(arquivo));
    QCOMPARE(conexao->schemaVersion(), db::kSchemaVersion);
    if (versao == 1)
        QCOMPARE(bytes(pasta + u"/dados.versao1.mdb"_s), original);
    else
        QCOMPARE(arquivosDaPasta(), QStringList({u"dados.mdb"_s, u"fundo.gif"_s}));
}

// The connection never goes on with a file below the current version: when another program
// puts an old file in the place of the one just converted, the routine fails its own way and
// says why.
void AtualizacaoTest::olderFileAfterTheConversionIsNotUsed() {
    const QString arquivo = env->dataFile();
    QVERIFY(criarVersao1(arquivo));
    const QString velho = env->scratch(u"velho.mdb"_s);
    QVERIFY(QFile::copy(arquivo, velho));
    db::runOnceAfterUpgrade([&] {
        QCOMPARE(
            ::rename(QFile::encodeName(velho).constData(), QFile::encodeName(arquivo).constData()),
            0);
    });
    abrirConexao();
    esperarErroFatal(*env, u"continua num formato antigo"_s);
    QVERIFY(!conexao->isOpen());
    QVERIFY(!QFile::exists(velho));
}

// A version-2 file gains the index of file names in place: the same layout as a file made now,
// every row kept, rows written before and after it found by name.
void AtualizacaoTest::version2GainsTheNameIndexInPlace() {
    const QString arquivo = env->dataFile();
    QVERIFY(criarVersao2(arquivo));
    QList<QVariantList> antes;
    {
        auto velho = abrir(arquivo);
        QCOMPARE(velho->schemaVersion(), 2);
        antes = linhas(velho, u"arquivos"_s);
    }
    abrirConexao();
    esperarComoArquivoNovo();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(linhas(conexao, u"arquivos"_s), antes);
    QVERIFY(conexao->execute(u"INSERT INTO arquivos (nomearq, titulocd, comentarios, tipodados) "
                             "VALUES ('Depois.TXT', 'B', '', 'Texto')"_s));
    const auto b = media::catalogo::busca(u""_s, u""_s, u"ção"_s, u""_s);
    db::Recordset rs;
    QVERIFY(rs.open(conexao, b.sql, b.parametros));
    QCOMPARE(rs.value(0).toString(), u"Canção.wav"_s);
    QVERIFY(b.sql.contains(u"nomearq LIKE"_s));
    const auto d = media::catalogo::busca(u""_s, u""_s, u"depois.t"_s, u""_s);
    QVERIFY(rs.open(conexao, d.sql, d.parametros));
    QCOMPARE(rs.value(0).toString(), u"Depois.TXT"_s);
}

// A version-1 file is taken through every step in order: when the last one fails, the file is
// left rebuilt at version 2 (every row, the old file kept beside it), and the next open takes
// it on from there to the current version.
void AtualizacaoTest::version1GoesThroughEveryStep() {
    const QString arquivo = env->dataFile();
    QVERIFY(criarVersao1(arquivo));
    const QByteArray original = bytes(arquivo);
    db::failUpgradeAfter(db::UpgradeStep::Indexed);
    abrirConexao();
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].title, u"Erro Fatal"_s);
    {
        auto meio = abrir(arquivo);
        QCOMPARE(meio->schemaVersion(), 2);
        QCOMPARE(meio->cipherPageSize(), 4096);
        QCOMPARE(linhas(meio, u"lucrodesp"_s).size(), 2);
        QCOMPARE(meio->scalar(u"SELECT count(*) FROM sqlite_master WHERE name = "
                              "'arquivos_nomearq'"_s)
                     .toInt(),
                 0);
    }
    QCOMPARE(bytes(env->programFolder() + u"/dados.versao1.mdb"_s), original);

    db::resetUpgradeFault();
    env->messages.clear();
    abrirConexao();
    QCOMPARE(env->messages.shown.size(), 0);
    QCOMPARE(conexao->schemaVersion(), db::kSchemaVersion);
    const QString novo = env->scratch(u"novo.mdb"_s);
    QVERIFY(TestEnvironment::copyFreshDataFile(novo));
    QCOMPARE(esquema(conexao), esquema(abrir(novo)));
    QCOMPARE(linhas(conexao, u"lucrodesp"_s).size(), 2);
    QCOMPARE(arquivosDaPasta(),
             QStringList({u"dados.mdb"_s, u"dados.versao1.mdb"_s, u"fundo.gif"_s}));
}

// A file an earlier build marked 4 (version 3 and its month indexes) comes back in place to
// what every copy of version 3 opens: user_version 3, the layout of a file made now and
// nothing else, every row kept. Cut short, it stays whole at version 4 and is used as it is;
// the next start brings it back.
void AtualizacaoTest::version4ComesBackToVersion3() {
    const QString arquivo = env->dataFile();
    {
        db::Connection c;
        QVERIFY(c.open(arquivo, chaveBanco()));
        QVERIFY(c.execute(u"INSERT INTO compromisso (Data, hora, titulo) VALUES "
                          "('2026/12/20', '10:00', 'depois'), ('14/12/2026', '08:00', 'digitada'), "
                          "(NULL, '', 'sem data')"_s));
        QVERIFY(c.execute(u"INSERT INTO agenda (nome, nascimento) VALUES ('Ana', '1990/12/05'), "
                          "('Bia', '1985/05/12')"_s));
    }
    QVERIFY(markWithMonthIndexes(arquivo, chaveBanco()));
    const QString indicesDosMeses =
        u"SELECT count(*) FROM sqlite_master WHERE name LIKE '%\\_mes__' ESCAPE '\\'"_s;
    QList<QVariantList> compromissos, contatos;
    {
        auto velho = abrir(arquivo);
        QCOMPARE(velho->schemaVersion(), 4);
        QCOMPARE(velho->scalar(indicesDosMeses).toInt(), 24);
        compromissos = linhas(velho, u"compromisso"_s);
        contatos = linhas(velho, u"agenda"_s);
    }

    db::failUpgradeAfter(db::UpgradeStep::Indexed);
    abrirConexao();
    QVERIFY(env->messages.shown.isEmpty());
    QCOMPARE(conexao->schemaVersion(), 4);
    QCOMPARE(conexao->scalar(indicesDosMeses).toInt(), 24);
    QCOMPARE(linhas(conexao, u"compromisso"_s), compromissos);
    fecharConexao();
    db::resetUpgradeFault();

    abrirConexao();
    esperarComoArquivoNovo();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(abrir(arquivo)->scalar(u"PRAGMA user_version"_s).toInt(), 3);
    QCOMPARE(linhas(conexao, u"compromisso"_s), compromissos);
    QCOMPARE(linhas(conexao, u"agenda"_s), contatos);
}

void AtualizacaoTest::version4HeldByAnotherProgramIsUsedAsItIs_data() {
    QTest::addColumn<QString>("trava"); // what the other program holds
    QTest::newRow("outro programa lendo") << u"leitura"_s;
    QTest::newRow("outro programa com a trava de gravação") << u"gravação"_s;
    QTest::newRow("outra cópia do programa mudando o arquivo") << u"passo"_s;
}

// Another program holds the file marked 4, in a read or with its write lock, or another copy of
// this one is changing it: the start does not wait for it to bring the file back to 3, which is
// left for a later start, and uses the file as it is, at 4 with every row. The other program lets
// go a while after that step began (or as soon as the start is over): a start that waited for it
// would find the file free by then and bring it back to 3.
void AtualizacaoTest::version4HeldByAnotherProgramIsUsedAsItIs() {
    QFETCH(QString, trava);
    const QString arquivo = env->dataFile();
    {
        db::Connection c;
        QVERIFY(c.open(arquivo, chaveBanco()));
        QVERIFY(c.execute(u"INSERT INTO compromisso (Data, hora, titulo) VALUES "
                          "('2026/12/20', '10:00', 'depois'), (NULL, '', 'sem data')"_s));
        QVERIFY(c.execute(u"INSERT INTO agenda (nome, nascimento) VALUES ('Ana', '1990/12/05')"_s));
    }
    QVERIFY(markWithMonthIndexes(arquivo, chaveBanco()));
    const QString indicesDosMeses =
        u"SELECT count(*) FROM sqlite_master WHERE name LIKE '%\\_mes__' ESCAPE '\\'"_s;
    auto outro = abrir(arquivo);
    const QList<QVariantList> compromissos = linhas(outro, u"compromisso"_s);
    const QList<QVariantList> contatos = linhas(outro, u"agenda"_s);
    QCOMPARE(compromissos.size(), 2);
    const QByteArray travaDoPasso = QFile::encodeName(arquivo + u".atualizando"_s);
    int outraCopia = -1;
    if (trava == u"gravação"_s) {
        QVERIFY(outro->begin());
    } else if (trava == u"leitura"_s) {
        QVERIFY(outro->execute(u"BEGIN"_s));
        QCOMPARE(outro->scalar(u"SELECT count(*) FROM agenda"_s).toInt(), 1);
    } else {
        outraCopia = ::open(travaDoPasso.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        QVERIFY(outraCopia >= 0);
        QCOMPARE(::flock(outraCopia, LOCK_EX), 0);
    }

    std::mutex m;
    std::condition_variable fimDoInicio;
    bool acabou = false;
    std::thread soltar([&] {
        std::unique_lock<std::mutex> l(m);
        while (!acabou && ::access(travaDoPasso.constData(), F_OK) != 0)
            fimDoInicio.wait_for(l, std::chrono::milliseconds(1));
        fimDoInicio.wait_for(l, std::chrono::seconds(3), [&] { return acabou; });
        if (outraCopia >= 0)
            ::close(outraCopia);
        else
            outro->rollback();
    });
    abrirConexao();
    {
        const std::lock_guard<std::mutex> g(m);
        acabou = true;
    }
    fimDoInicio.notify_all();
    soltar.join();

    QVERIFY2(env->messages.shown.isEmpty(), qPrintable(env->messages.shown.value(0).text));
    QVERIFY(conexao && conexao->isOpen());
    QCOMPARE(conexao->schemaVersion(), 4);
    QCOMPARE(conexao->scalar(indicesDosMeses).toInt(), 24);
    QCOMPARE(linhas(conexao, u"compromisso"_s), compromissos);
    QCOMPARE(linhas(conexao, u"agenda"_s), contatos);

    // Once the other program lets go, the next start brings it back.
    fecharConexao();
    abrirConexao();
    QCOMPARE(conexao->schemaVersion(), db::kSchemaVersion);
    QCOMPARE(linhas(conexao, u"compromisso"_s), compromissos);
}

// Two copies of the program meet the same version-1 file at the same moment: one converts it,
// the other waits and then opens the result; the old file is kept once.
void AtualizacaoTest::twoCopiesAtOnceConvertOnce() {
    const QString arquivo = env->dataFile();
    QVERIFY(criarVersao1(arquivo));
    const QByteArray original = bytes(arquivo);
    int largada[2];
    QVERIFY(::pipe(largada) == 0);
    const pid_t filho = ::fork();
    QVERIFY(filho >= 0);
    if (filho == 0) {
        char c;
        ::close(largada[1]);
        const bool ok =
            ::read(largada[0], &c, 1) == 1 && db::upgradeIfNeeded(arquivo, chaveBanco());
        ::_exit(ok ? 0 : 1);
    }
    ::close(largada[0]);
    QVERIFY(::write(largada[1], "x", 1) == 1); // both start now
    ::close(largada[1]);
    QString erro;
    const bool meu = db::upgradeIfNeeded(arquivo, chaveBanco(), &erro);
    int estado = 0;
    QCOMPARE(::waitpid(filho, &estado, 0), filho);
    QVERIFY2(meu, qPrintable(erro));
    QVERIFY(WIFEXITED(estado));
    QCOMPARE(WEXITSTATUS(estado), 0);
    QCOMPARE(arquivosDaPasta(),
             QStringList({u"dados.mdb"_s, u"dados.versao1.mdb"_s, u"fundo.gif"_s}));
    QCOMPARE(bytes(env->programFolder() + u"/dados.versao1.mdb"_s), original);
    auto c = abrir(arquivo);
    QCOMPARE(c->schemaVersion(), db::kSchemaVersion);
    QCOMPARE(linhas(c, u"lucrodesp"_s).size(), 2);
}

void AtualizacaoTest::conversionKeepsTheFileWhereItLives_data() {
    QTest::addColumn<QString>("ligacao"); // "", "arquivo" or "relativa atrás de pasta"
    QTest::addColumn<int>("modo");
    QTest::addColumn<bool>("diario");
    QTest::newRow("ligação para um arquivo 0600") << "arquivo" << 0600 << false;
    QTest::newRow("arquivo 0640") << "" << 0640 << false;
    QTest::newRow("ligação, diário quente ao lado do arquivo") << "arquivo" << 0644 << true;
    QTest::newRow("ligação relativa ../ atrás de uma ligação de pasta, em rede")
        << "relativa atrás de pasta" << 0640 << false;
}

// The data file may be a link to a file elsewhere (another disk, a share): that file is the one
// converted, in its own folder, with its permissions and group, and the link stays a link. A
// journal left beside it by a program killed mid write is rolled back first. A relative link
// reached through a folder link names the file the system opens, not the one its text seems
// to name from the folder as written: a data file lying there stays as it was.
void AtualizacaoTest::conversionKeepsTheFileWhereItLives() {
    QFETCH(QString, ligacao);
    QFETCH(int, modo);
    QFETCH(bool, diario);
    const bool relativa = ligacao == u"relativa atrás de pasta"_s;
    // "atalho" -> "disco/programa", "disco/programa/dados.mdb" -> "../dados/dados.mdb": the
    // real file is disco/dados/dados.mdb; read as text, the path would land on dados/dados.mdb.
    const QString arquivo = relativa ? env->scratch(u"atalho/dados.mdb"_s) : env->dataFile();
    const QString real = relativa            ? env->scratch(u"disco/dados/dados.mdb"_s)
                         : ligacao.isEmpty() ? arquivo
                                             : env->scratch(u"outro disco/dados.mdb"_s);
    const QString vizinho = env->scratch(u"dados/dados.mdb"_s);
    QVERIFY(QDir().mkpath(QFileInfo(real).absolutePath()));
    QVERIFY(criarVersao1(real));
    QMap<QString, qsizetype> antes;
    {
        auto velho = abrir(real);
        for (const QString& t : kTabelas)
            antes[t] = linhas(velho, t).size();
    }
    if (diario)
        QVERIFY(leaveHotJournal(real, 300, chaveBanco()));
    const QByteArray nome = QFile::encodeName(real);
    QCOMPARE(::chmod(nome.constData(), mode_t(modo)), 0);
    if (const gid_t grupo = outroGrupo(); grupo != gid_t(-1))
        QCOMPARE(::chown(nome.constData(), uid_t(-1), grupo), 0);
    struct stat original {};
    QCOMPARE(::stat(nome.constData(), &original), 0);
    if (ligacao == u"arquivo"_s) {
        QVERIFY(QFile::remove(arquivo));
        QVERIFY(QFile::link(real, arquivo));
    }
    QByteArray vizinhoAntes;
    if (relativa) {
        QVERIFY(QDir().mkpath(env->scratch(u"disco/programa"_s)));
        QCOMPARE(
            ::symlink("disco/programa", QFile::encodeName(env->scratch(u"atalho"_s)).constData()),
            0);
        QCOMPARE(
            ::symlink("../dados/dados.mdb",
                      QFile::encodeName(env->scratch(u"disco/programa/dados.mdb"_s)).constData()),
            0);
        QVERIFY(QDir().mkpath(QFileInfo(vizinho).absolutePath()));
        QVERIFY(criarVersao1(vizinho));
        vizinhoAntes = bytes(vizinho);
        env->settings.set(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s, arquivo);
    }

    abrirConexao();
    QCOMPARE(env->messages.shown.size(), 0);
    QVERIFY(conexao->isOpen());
    QCOMPARE(conexao->schemaVersion(), db::kSchemaVersion);
    QCOMPARE(conexao->cipherPageSize(), 4096);
    QVERIFY(conexao->isOnFile(real));
    QCOMPARE(QFileInfo(arquivo).isSymLink(), !ligacao.isEmpty());
    struct stat convertido {};
    QCOMPARE(::stat(nome.constData(), &convertido), 0);
    QVERIFY(convertido.st_ino != original.st_ino);
    QCOMPARE(convertido.st_mode & 07777, original.st_mode & 07777);
    QCOMPARE(convertido.st_gid, original.st_gid);
    for (const QString& t : kTabelas)
        QCOMPARE(linhas(conexao, t).size(), antes[t]);
    // The old file is kept beside the converted one; nothing else is left in either folder.
    const QDir pastaReal = QFileInfo(real).absoluteDir();
    QCOMPARE(pastaReal.entryList(QDir::Files, QDir::Name),
             QStringList({u"dados.mdb"_s, u"dados.versao1.mdb"_s}) +
                 (ligacao.isEmpty() ? QStringList({u"fundo.gif"_s}) : QStringList()));
    if (!ligacao.isEmpty())
        QCOMPARE(arquivosDaPasta(), QStringList({u"dados.mdb"_s, u"fundo.gif"_s}));
    if (relativa) {
        QVERIFY(QFileInfo(env->scratch(u"atalho"_s)).isSymLink());
        QCOMPARE(bytes(vizinho), vizinhoAntes);
        QCOMPARE(QDir(QFileInfo(vizinho).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({u"dados.mdb"_s}));
        QCOMPARE(QDir(env->scratch(u"disco/programa"_s))
                     .entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList({u"dados.mdb"_s}));
    }
}

void AtualizacaoTest::newerVersionIsRefused() {
    const QString arquivo = env->dataFile();
    {
        auto c = abrir(arquivo);
        QCOMPARE(c->schemaVersion(), db::kSchemaVersion); // the shipped file
        QCOMPARE(c->cipherPageSize(), 4096);
        QVERIFY(
            c->execute(u"PRAGMA user_version = "_s + QString::number(db::kNewestKnownVersion + 1)));
    }
    const QByteArray antes = bytes(arquivo);
    abrirConexao();
    esperarErroFatal(*env, u"versão mais nova do programa"_s);
    QVERIFY(!conexao->isOpen());
    QCOMPARE(bytes(arquivo), antes);
    QCOMPARE(arquivosDaPasta(), QStringList({u"dados.mdb"_s, u"fundo.gif"_s}));
}

PANDORIM_TEST_MAIN(AtualizacaoTest)
#include "test_atualizacao.moc"
