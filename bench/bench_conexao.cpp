// abrirConexao on the shipped (encrypted) data file against a bare SQLite open of an
// unencrypted copy running the same check query. Target: within 3 x.

#include "bench_support.h"
#include "platform/db/keycache.h"
#include "shell/conexao.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

using bench::Folder;
using bench::MemorySettings;
using bench::SilentMessages;

struct Fixture {
    QTemporaryDir dir;
    MemorySettings settings;
    Folder folder;
    SilentMessages messages;
    QString plainFile;

    Fixture() {
        folder.folder = dir.path();
        const QString shipped = bench::copyShippedDataFile(dir.path());
        plainFile = dir.path() + QStringLiteral("/claro.db");
        exportPlain(shipped, plainFile);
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

void BM_abrirConexao(benchmark::State& state) {
    abrirConexao(); // the key of this file is derived once
    for (auto _ : state) {
        abrirConexao();
        benchmark::DoNotOptimize(conexao.get());
    }
    if (!conexao || !conexao->isOpen())
        state.SkipWithError("abrirConexao falhou");
    fecharConexao();
}
BENCHMARK(BM_abrirConexao)->Unit(benchmark::kMicrosecond);

// The bare baseline: SQLite's open of the unencrypted copy and the same check query.
void BM_PlainSqliteOpen(benchmark::State& state) {
    const QByteArray path = fixture->plainFile.toUtf8();
    for (auto _ : state) {
        sqlite3* h = nullptr;
        int rc = sqlite3_open_v2(path.constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_close_v2(h);
        if (rc != SQLITE_OK) {
            state.SkipWithError("abertura simples falhou");
            break;
        }
    }
}
BENCHMARK(BM_PlainSqliteOpen)->Unit(benchmark::kMicrosecond);

// For comparison: what every open would cost without the derived-key cache.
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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture = nullptr;
    return 0;
}
