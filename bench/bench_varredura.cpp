// A full scan of 10,000 contacts on a fresh connection, as every list load and search does:
// the encrypted data file (4 KB cipher pages) against an unencrypted copy with 4 KB pages.
// Every page is read and decrypted again on each new connection. Target: within 2 x.

#include "bench_support.h"
#include "comum/conexao.h"
#include "platform/db/connection.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <cstdio>

namespace {

// Each pass of the scan must return exactly this many rows, or the run is marked as an error.
constexpr int kContatos = 10000;

// Both data files live in the temporary directory and go away with it when the fixture is
// destroyed at the end of main.
struct Fixture {
    QTemporaryDir dir;
    QString cifrado;
    QString claro;

    // The order matters: the export copies the seeded rows, so both files hold the same 10,000
    // contacts.
    Fixture() {
        cifrado = bench::copyShippedDataFile(dir.path());
        claro = dir.path() + QStringLiteral("/claro.db");
        semear();
        exportarClaro();
    }

    void semear() {
        db::Connection c;
        if (!c.open(cifrado, conexao_config::kChavePadrao))
            bench::die("abrir", c.lastError());
        // The ratio compares 4 KB cipher pages with 4 KB plain pages, so any other page size would
        // make the comparison uneven.
        if (c.cipherPageSize() != 4096)
            bench::die("o arquivo não tem páginas de 4 KB");
        // All inserts share one transaction, committed after the loop.
        db::Transaction tx(c);
        for (int i = 0; i < kContatos; ++i) {
            // For i = 5 the row gets cpf "10000000005 " and nascimento "1945/06/15", since 40 + 5
            // % 60 = 45, 1 + 5 % 9 = 6 and 5 % 10 = 5.
            if (!c.execute(
                    QStringLiteral("INSERT INTO agenda (nome, tipo, cpf, nascimento, grupo, "
                                   "pais, estado, cidade, bairro, endereco, tel, email, "
                                   "adicionais) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                   "?)"),
                    {QStringLiteral("Contato Conceição %1").arg(i), QStringLiteral("f"),
                     QStringLiteral("%1 ").arg(10000000000LL + i),
                     QStringLiteral("19%1/0%2/1%3").arg(40 + i % 60).arg(1 + i % 9).arg(i % 10),
                     QStringLiteral("Amigos "), QStringLiteral("Brasil "), QStringLiteral("SP "),
                     QStringLiteral("São Paulo "), QStringLiteral("Centro "),
                     QStringLiteral("Rua das Flores, %1 ").arg(i),
                     QStringLiteral("(11) 5555-%1 ").arg(i),
                     QStringLiteral("contato%1@exemplo.com.br ").arg(i),
                     QStringLiteral("Conhecido de longa data. ")}))
                bench::die("inserir", c.lastError());
        }
        if (!tx.commit())
            bench::die("commit", c.lastError());
    }

    // The same rows in an unencrypted file with 4 KB pages, through sqlcipher_export.
    void exportarClaro() {
        // An empty file is an empty database: the connection opens files, it never makes one.
        QFile vazio(claro);
        // Opening for writing creates the file, or empties it if it exists.
        if (!vazio.open(QIODevice::WriteOnly))
            bench::die("criar a cópia sem cifra");
        vazio.close();
        db::Connection c;
        // KEY '' attaches the copy without a cipher, and the page size is set before
        // sqlcipher_export writes any page into it.
        if (!c.open(cifrado, conexao_config::kChavePadrao) ||
            !c.execute(QStringLiteral("ATTACH DATABASE ? AS claro KEY ''"), {claro}) ||
            !c.execute(QStringLiteral("PRAGMA claro.page_size = 4096")) ||
            !c.execute(QStringLiteral("SELECT sqlcipher_export('claro')")) ||
            !c.execute(QStringLiteral("DETACH DATABASE claro")))
            bench::die("exportar", c.lastError());
        // The copy is reopened without a key to prove it has 4 KB pages and every row, and any
        // mismatch stops the program.
        db::Connection p;
        if (!p.open(claro, QString()) ||
            p.scalar(QStringLiteral("PRAGMA page_size")).toInt() != 4096 ||
            p.scalar(QStringLiteral("SELECT count(*) FROM agenda")).toInt() != kContatos)
            bench::die("cópia sem cifra", p.lastError());
    }
};

// main sets this before any benchmark runs and clears it afterwards.
Fixture* fixture = nullptr;

// Reads every column of every contact; the connection is opened outside the timing.
void varrer(benchmark::State& state, const QString& arquivo, const QString& chave) {
    const QByteArray sql = "SELECT * FROM agenda";
    qint64 bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        db::Connection c;
        if (!c.open(arquivo, chave)) {
            state.SkipWithError("abrir falhou");
            break;
        }
        state.ResumeTiming();
        // Only the prepare, the steps and the column reads are timed, so every page is read and
        // decrypted afresh on this new connection.
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(c.handle(), sql.constData(), -1, &st, nullptr);
        int linhas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Asking each column's byte count makes every value be produced, and the running total
            // keeps the reads from being optimized away.
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                bytes += sqlite3_column_bytes(st, i);
            ++linhas;
        }
        sqlite3_finalize(st);
        // Closing and checking the row count stay out of the timing.
        state.PauseTiming();
        c.close();
        // A short scan marks the run as failed instead of reporting a faster time.
        if (linhas != kContatos)
            state.SkipWithError("varredura incompleta");
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(bytes);
}

void BM_VarreduraCifrada(benchmark::State& state) {
    varrer(state, fixture->cifrado, conexao_config::kChavePadrao);
}
BENCHMARK(BM_VarreduraCifrada)->Unit(benchmark::kMillisecond);

void BM_VarreduraSemCifra(benchmark::State& state) {
    varrer(state, fixture->claro, QString());
}
BENCHMARK(BM_VarreduraSemCifra)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The fixture is built once, before the benchmark flags are read, and both benchmarks scan its
    // files.
    Fixture f;
    fixture = &f;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::Relator relator;
    benchmark::RunSpecifiedBenchmarks(&relator);
    // The ratio is printed only when razao returns one, for example 30 ms over 20 ms prints 1.50
    // x.
    if (const auto r = relator.razao("BM_VarreduraCifrada", "BM_VarreduraSemCifra"))
        std::printf("varredura cifrada (4 KB) / sem cifra (4 KB): %.2f x (meta: até 2 x)\n", *r);
    benchmark::Shutdown();
    // The pointer is cleared before f is destroyed at the return.
    fixture = nullptr;
    return 0;
}
