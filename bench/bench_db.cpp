// The data layer's own costs on 10,000 contacts: like() in a search, ORDER BY ... COLLATE
// PTBR, and reading all rows into a recordset, each against SQLite's built-in counterpart
// (GLOB, BINARY order, a bare prepared statement) on the same connection, and the writing of
// 10,000 rows through a recordset against a bare INSERT.

#include "platform/db/connection.h"
#include "platform/db/recordset.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Key the fixture passes to open() for the copied data file.
const QString kKey = QStringLiteral("tbkrm8hz2qv7!&*+6");
constexpr int kRows = 10000;

// Owns a fresh copy of the shipped data file in a temporary folder and the shared connection that
// every benchmark below uses through the global fixture pointer.
struct Fixture {
    QTemporaryDir dir;
    std::shared_ptr<db::Connection> c = std::make_shared<db::Connection>();

    Fixture() {
        const QString file = dir.path() + QStringLiteral("/dados.mdb");
        // Failing to copy or to open ends the run, since no benchmark could work on a missing
        // table.
        if (!QFile::copy(QStringLiteral(PANDORIM_FRESH_DB), file) || !c->open(file, kKey))
            die();
        const char* first[] = {"Ana",    "Álvaro", "Bruno", "Célia", "Davi",  "Érica",  "Fábio",
                               "Gisele", "Hélio",  "Íris",  "João",  "Lúcia", "Márcio", "Nélson"};
        const char* last[] = {"Silva", "Souza", "Conceição", "Araújo", "Gonçalves", "Lima"};
        // One transaction holds all 10,000 inserts, so the rows reach the file in a single commit.
        db::Transaction tx(*c);
        for (int i = 0; i < kRows; ++i) {
            // Names cycle through the two arrays. For example, i = 20 gives first[6] and last[(20
            // / 14) % 6] = last[1], so "Fábio Souza 20". "Silva" comes only when (i / 14) % 6 is
            // 0, as with i = 0 to 13 and 84 to 97.
            const QString nome = QString::fromUtf8(first[i % 14]) + QLatin1Char(' ') +
                                 QString::fromUtf8(last[(i / 14) % 6]) + QLatin1Char(' ') +
                                 QString::number(i);
            if (!c->execute(QStringLiteral("INSERT INTO agenda (nome, email, cidade, tel) VALUES "
                                           "(?, ?, ?, ?)"),
                            {nome, nome + QStringLiteral("@exemplo.com.br "),
                             QStringLiteral("São Paulo "), QStringLiteral("(11) 5555-0000 ")}))
                die();
        }
        if (!tx.commit())
            die();
    }
    // Reports the connection's last error before aborting, so a failed setup stops the program
    // before any timing starts.
    [[noreturn]] void die() {
        std::fprintf(stderr, "preparação falhou: %s\n", qPrintable(c->lastError()));
        std::abort();
    }
};

Fixture* fixture = nullptr;

// Steps the query to its end and returns the number of rows. The whole query therefore runs, sort
// included, even though no column is read.
int count(const char* sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(fixture->c->handle(), sql, -1, &st, nullptr);
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        ++n;
    sqlite3_finalize(st);
    return n;
}

void BM_LikeUnicode(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(count("SELECT código FROM agenda WHERE nome LIKE '%silva 1%' "
                                       "OR email LIKE '%silva 1%'"));
}
BENCHMARK(BM_LikeUnicode)->Unit(benchmark::kMillisecond);

void BM_GlobBuiltIn(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(count("SELECT código FROM agenda WHERE nome GLOB '*Silva 1*' "
                                       "OR email GLOB '*Silva 1*'"));
}
BENCHMARK(BM_GlobBuiltIn)->Unit(benchmark::kMillisecond);

void BM_OrderByPtbr(benchmark::State& state) {
    // count() visits all 10,000 rows, so each iteration pays for the full sort under the custom
    // collation.
    for (auto _ : state)
        benchmark::DoNotOptimize(count("SELECT código FROM agenda ORDER BY nome COLLATE PTBR"));
}
BENCHMARK(BM_OrderByPtbr)->Unit(benchmark::kMillisecond);

void BM_OrderByBinary(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(count("SELECT código FROM agenda ORDER BY nome"));
}
BENCHMARK(BM_OrderByBinary)->Unit(benchmark::kMillisecond);

void BM_RecordsetReadAll(benchmark::State& state) {
    for (auto _ : state) {
        db::Recordset rs;
        // Only the "nome" text is read per row. Summing the lengths into DoNotOptimize keeps those
        // reads from being optimized away.
        rs.open(fixture->c, QStringLiteral("SELECT * FROM agenda"));
        qsizetype n = 0;
        for (; !rs.eof(); rs.moveNext())
            n += rs.text(QStringLiteral("nome")).size();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_RecordsetReadAll)->Unit(benchmark::kMillisecond);

void BM_BareStatementReadAll(benchmark::State& state) {
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(fixture->c->handle(), "SELECT * FROM agenda", -1, &st, nullptr);
        qsizetype n = 0;
        const int columns = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i) {
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                // Every column is turned into a QString, but only the length at column index 1 is
                // summed.
                const QString s = QString::fromUtf8(p, sqlite3_column_bytes(st, i));
                if (i == 1)
                    n += s.size();
            }
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_BareStatementReadAll)->Unit(benchmark::kMillisecond);

// Writing 10,000 catalog rows in one transaction: Recordset addNew/update against a bare
// prepared INSERT. Each run leaves the table empty again.
void BM_RecordsetInsert(benchmark::State& state) {
    for (auto _ : state) {
        // Each iteration ends by rolling back, so every run inserts into the same table state. The
        // rollback is inside the timed loop.
        db::Transaction tx(*fixture->c);
        db::Recordset rs;
        rs.openTable(fixture->c, QStringLiteral("arquivos"));
        for (int i = 0; i < kRows; ++i) {
            rs.addNew();
            rs.setValue(QStringLiteral("nomearq"), QStringLiteral("faixa %1.mp3").arg(i));
            rs.setValue(QStringLiteral("titulocd"), QStringLiteral("Disco de teste"));
            rs.setValue(QStringLiteral("LocalArq"), QStringLiteral("/media/cd/faixa.mp3"));
            rs.setValue(QStringLiteral("tamanho"), QStringLiteral("4,50 MB"));
            // On a failed update the benchmark is skipped, and the iteration stops before reaching
            // the rollback.
            if (!rs.update()) {
                state.SkipWithError("update falhou");
                return;
            }
        }
        tx.rollback();
    }
}
BENCHMARK(BM_RecordsetInsert)->Unit(benchmark::kMillisecond);

void BM_BareInsert(benchmark::State& state) {
    sqlite3* h = fixture->c->handle();
    for (auto _ : state) {
        // Uses the same one-transaction-per-iteration shape as the recordset version, so both
        // sides pay one BEGIN and one ROLLBACK.
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h,
                           "INSERT INTO arquivos (nomearq, titulocd, LocalArq, tamanho) "
                           "VALUES (?, ?, ?, ?)",
                           -1, &st, nullptr);
        for (int i = 0; i < kRows; ++i) {
            const QByteArray values[] = {
                QStringLiteral("faixa %1.mp3").arg(i).toUtf8(), QByteArrayLiteral("Disco de teste"),
                QByteArrayLiteral("/media/cd/faixa.mp3"), QByteArrayLiteral("4,50 MB")};
            for (int k = 0; k < 4; ++k)
                sqlite3_bind_text(st, k + 1, values[k].constData(), int(values[k].size()),
                                  SQLITE_TRANSIENT);
            sqlite3_step(st);
            // Reset lets the same prepared statement run again. All four parameters are rebound on
            // every row anyway.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}
BENCHMARK(BM_BareInsert)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The fixture is built and the global pointer set before the benchmarks run, because each of
    // them reads fixture->c.
    Fixture f;
    fixture = &f;
    benchmark::Initialize(&argc, argv);
    // Unknown command-line flags end the program with status 1 before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture = nullptr;
    return 0;
}
