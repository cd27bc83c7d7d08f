// A backup of a 100 MB data file (the engine's checked copy: backup API, integrity_check,
// fsync, rename) against a plain `cp` of the same file, timed in turns in the same run so
// both see the same disk and page cache. Target: within 2 x. Measured for the two cipher
// page sizes a data file may have (1 KB, 4 KB): the engine's cost is per page.

#include "bench_support.h"
#include "platform/datakey.h"
#include "platform/db/copy.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

namespace {

QString pasta;
std::map<int, QString> origens; // by cipher page size
std::map<int, std::vector<double>> temposCp;
std::map<int, std::vector<double>> temposBackup;

void executar(sqlite3* h, const QByteArray& sql) {
    if (sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        bench::die(sql.constData(), QString::fromUtf8(sqlite3_errmsg(h)));
}

// Fills the data file (4 KB pages) with notes until it holds about `megas` MB, in one
// transaction, and exports the same data into a file of 1 KB pages beside it.
void encher(const QString& arquivo, const QString& arquivo1k, int megas) {
    sqlite3* h = nullptr;
    const QByteArray key = platform::kDefaultDataKey.toUtf8();
    if (sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &h,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        sqlite3_key(h, key.constData(), int(key.size())) != SQLITE_OK)
        bench::die("abrir o arquivo");
    executar(h, "PRAGMA cipher_page_size = 4096");
    executar(h, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                    QByteArray::number(megas * 680) +
                    ") INSERT INTO anotacoes (titulo, anotacoes) SELECT 'nota ' || i, "
                    "hex(randomblob(700)) FROM n");
    executar(h, "ATTACH '" + QFile::encodeName(arquivo1k) + "' AS p1 KEY '" + key + "'");
    executar(h, "PRAGMA p1.cipher_page_size = 1024");
    executar(h, "SELECT sqlcipher_export('p1')");
    executar(h, "DETACH p1");
    sqlite3_close_v2(h);
}

double ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One turn: cp, then the backup, each onto a new target.
void BM_CpEntaoBackup(benchmark::State& state) {
    const int pagina = int(state.range(0));
    const QString origem = origens[pagina];
    const QString destino = pasta + QStringLiteral("/copia.mdb");
    auto& cp = temposCp[pagina];
    auto& backup = temposBackup[pagina];
    for (auto _ : state) {
        QFile::remove(destino);
        auto t0 = std::chrono::steady_clock::now();
        if (QProcess::execute(QStringLiteral("cp"), {origem, destino}) != 0)
            bench::die("cp");
        cp.push_back(ms(std::chrono::steady_clock::now() - t0));

        QFile::remove(destino);
        t0 = std::chrono::steady_clock::now();
        const db::CopyResult r = db::backupDatabase(origem, destino, platform::kDefaultDataKey);
        if (r.status != db::CopyStatus::Copied)
            bench::die("backup", r.error);
        backup.push_back(ms(std::chrono::steady_clock::now() - t0));
    }
    state.counters["cp_ms"] = mediana(cp);
    state.counters["backup_ms"] = mediana(backup);
}
BENCHMARK(BM_CpEntaoBackup)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    pasta = dir.path();
    origens[4096] = bench::copyShippedDataFile(pasta);
    origens[1024] = pasta + QStringLiteral("/dados1k.mdb");
    encher(origens[4096], origens[1024], 100);
    for (const auto& [pagina, arquivo] : origens)
        std::printf("arquivo de dados de páginas de %d bytes: %.1f MB\n", pagina,
                    double(QFile(arquivo).size()) / (1024.0 * 1024.0));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [pagina, tempos] : temposBackup) {
        const double cp = mediana(temposCp[pagina]);
        const double backup = mediana(tempos);
        if (cp > 0)
            std::printf("backup de 100 MB, páginas de %d bytes: base (cp) %.1f ms, backup %.1f "
                        "ms, razão %.2f (alvo <= 2)\n",
                        pagina, cp, backup, backup / cp);
    }
    return 0;
}
