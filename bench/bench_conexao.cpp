// abrirConexao on the shipped (encrypted) data file, with the settings read from their real
// INI file, against a bare SQLite open of an unencrypted copy running the same check query
// (and its close). Target: within 2.5 x, for the new connection of the program's first action
// (the file's page size learnt first), for the new one after a save closed the connection,
// and for the reuse of the kept one.

#include "bench_support.h"
#include "comum/conexao.h"
#include "platform/db/files.h"
#include "platform/db/keycache.h"
#include "platform/settings_ini.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

using bench::Folder;
using bench::SilentMessages;

struct Fixture {
    QTemporaryDir dir;
    QTemporaryDir config;
    platform::IniSettingsStore settings;
    Folder folder;
    SilentMessages messages;
    QString plainFile;
    QByteArray plainPath;
    QByteArray shippedPath;
    QByteArray rawKey;

    Fixture() {
        folder.folder = dir.path();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        // A settings file as a user has one (the key and the data file at their defaults).
        settings.set(platform::kAppMain, conexao_config::kSecao, QStringLiteral("TelaInicio"),
                     QStringLiteral("Tela Inicial"));
        settings.set(platform::kAppMain, conexao_config::kSecao, QStringLiteral("BackupAoSair"),
                     QStringLiteral("nao"));
        // A settings file just written is read afresh every time until it is a second old;
        // a user's file is older than that.
        QThread::sleep(1);
        const QString shipped = bench::copyShippedDataFile(dir.path());
        plainFile = dir.path() + QStringLiteral("/claro.db");
        exportPlain(shipped, plainFile);
        plainPath = plainFile.toUtf8();
        shippedPath = shipped.toUtf8();
        rawKey = db::rawKeyFor(db::readSalt(shipped), conexao_config::kChavePadrao);
        platform::install(&settings);
        platform::install(&folder);
        platform::install(&messages);
    }
    ~Fixture() {
        platform::install(static_cast<platform::SettingsStore*>(nullptr));
        platform::install(static_cast<platform::ProgramFolder*>(nullptr));
        platform::install(static_cast<platform::MessageBox*>(nullptr));
    }

    // An unencrypted copy of the same database, through sqlcipher_export.
    static void exportPlain(const QString& from, const QString& to) {
        sqlite3* h = nullptr;
        const QByteArray key = conexao_config::kChavePadrao.toUtf8();
        // (CREATE, so that the ATTACH below may make the new file.)
        if (sqlite3_open_v2(from.toUtf8().constData(), &h,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
            sqlite3_key(h, key.constData(), int(key.size())) != SQLITE_OK ||
            sqlite3_exec(h, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr) !=
                SQLITE_OK)
            bench::die("abrir o arquivo cifrado");
        sqlite3_stmt* st = nullptr;
        const QByteArray path = to.toUtf8();
        if (sqlite3_prepare_v2(h, "ATTACH DATABASE ? AS claro KEY ''", -1, &st, nullptr) !=
                SQLITE_OK ||
            sqlite3_bind_text(st, 1, path.constData(), -1, SQLITE_TRANSIENT) != SQLITE_OK ||
            sqlite3_step(st) != SQLITE_DONE)
            bench::die("ATTACH");
        sqlite3_finalize(st);
        if (sqlite3_exec(h, "SELECT sqlcipher_export('claro'); DETACH DATABASE claro", nullptr,
                         nullptr, nullptr) != SQLITE_OK)
            bench::die("sqlcipher_export");
        sqlite3_close_v2(h);
    }
};

Fixture* fixture = nullptr;

// The action after another one: the idle connection on the same file is kept.
bool abrir() {
    abrirConexao();
    return conexao && conexao->isOpen() &&
           conexao->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")).isValid();
}

// An action after a save or removal closed the connection: a new connection is opened, on a
// file whose page size is known from the first open.
bool abrirNova() {
    if (conexao)
        conexao->close();
    return abrir();
}

// The first action of the program: a new connection on a file not opened before. The start-up
// derives the key and learns the file's page size on a worker thread while the window is built.
bool comoNaPartida() {
    db::forgetPageSizes();
    db::prepareInBackground(arquivoBanco(), chaveBanco());
    db::finishBackgroundWork();
    return true;
}

// The bare baseline: SQLite's open of the unencrypted copy, the same check query, the close.
bool abrirSimples() {
    const QByteArray& path = fixture->plainPath;
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(path.constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close_v2(h);
    return rc == SQLITE_OK;
}

// For reference: SQLCipher's own cost, an open of the encrypted file with the ready raw key,
// the same check query and the close; nothing of ours.
bool abrirCifradoPronto() {
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(fixture->shippedPath.constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_key(h, fixture->rawKey.constData(), int(fixture->rawKey.size()));
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(h, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close_v2(h);
    return rc == SQLITE_OK;
}

void registrar() {
    bench::comparar({.caminho = "piso do SQLCipher (referência)",
                     .base = "open de SQLite sem cifra + 1 consulta",
                     .meta = 2.5,
                     .rodadas = 41,
                     .lote = 40,
                     .preparar = {},
                     .medido = abrirCifradoPronto,
                     .referencia = abrirSimples});
    bench::comparar({.caminho = "abrirConexao, conexão nova da 1ª ação",
                     .base = "open de SQLite sem cifra + 1 consulta",
                     .meta = 2.5,
                     .rodadas = 41,
                     .lote = 40,
                     .preparar = comoNaPartida,
                     .medido = abrirNova,
                     .referencia = abrirSimples});
    bench::comparar({.caminho = "abrirConexao, conexão nova após gravar",
                     .base = "open de SQLite sem cifra + 1 consulta",
                     .meta = 2.5,
                     .rodadas = 41,
                     .lote = 40,
                     .preparar = {},
                     .medido = abrirNova,
                     .referencia = abrirSimples});
    bench::comparar({.caminho = "abrirConexao, reuso da conexão mantida",
                     .base = "open de SQLite sem cifra + 1 consulta",
                     .meta = 2.5,
                     .rodadas = 41,
                     .lote = 40,
                     .preparar = {},
                     .medido = abrir,
                     .referencia = abrirSimples});
}

// For information: what every open would cost without the derived-key cache.
void BM_abrirConexaoWithoutKeyCache(benchmark::State& state) {
    for (auto _ : state) {
        db::clearKeyCache();
        abrirConexao();
        benchmark::DoNotOptimize(conexao.get());
    }
    fecharConexao();
}
BENCHMARK(BM_abrirConexaoWithoutKeyCache)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Fixture f;
    fixture = &f;
    registrar();
    const int rc = bench::executar(argc, argv);
    fecharConexao();
    fixture = nullptr;
    return rc;
}
