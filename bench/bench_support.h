#pragma once
// What the benchmarks share: quiet stand-ins of the desktop services, the shipped data file
// copied into a temporary program folder, and the side-by-side measure of a path against its
// baseline.

#include "platform/datakey.h"
#include "platform/services.h"

#include <QFile>
#include <QHash>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

[[noreturn]] inline void die(const char* what, const QString& why = QString()) {
    std::fprintf(stderr, "preparação falhou: %s %s\n", what, qPrintable(why));
    std::abort();
}

// Settings in memory: the benchmarks measure the work, not the reading of an INI file.
class MemorySettings : public platform::SettingsStore {
public:
    QString get(const QString& app, const QString& section, const QString& key,
                const QString& defaultValue) override {
        return values.value(id(app, section, key), defaultValue);
    }
    void set(const QString& app, const QString& section, const QString& key,
             const QString& value) override {
        values.insert(id(app, section, key), value);
    }

private:
    static QString id(const QString& a, const QString& s, const QString& k) {
        return (a + QLatin1Char('\n') + s + QLatin1Char('\n') + k).toLower();
    }
    QHash<QString, QString> values;
};

class Folder : public platform::ProgramFolder {
public:
    QString path() override { return folder; }
    QString folder;
};

class Display : public platform::DisplayInfo {
public:
    QSize primaryScreenSize() override { return QSize(1280, 1024); }
};

// A message during a benchmark means the set-up is wrong: stop at once.
class SilentMessages : public platform::MessageBox {
public:
    platform::MsgAnswer show(platform::MsgIcon, const QString& title, const QString& text,
                             platform::MsgButtons, QWidget*) override {
        std::fprintf(stderr, "mensagem inesperada: %s: %s\n", qPrintable(title), qPrintable(text));
        std::abort();
    }
};

// Copies the built data file into `folder`; returns its path.
inline QString copyShippedDataFile(const QString& folder) {
    const QString file = folder + QStringLiteral("/dados.mdb");
    if (!QFile::copy(QStringLiteral(PANDORIM_FRESH_DB), file))
        die("cópia de dados.mdb");
    return file;
}

// One line of /proc/self/status in bytes ("VmRSS" resident, "VmHWM" its peak); -1 when absent.
inline qint64 memoria(const char* campo) {
    std::ifstream f("/proc/self/status");
    std::string linha;
    const std::string chave = std::string(campo) + ":";
    while (std::getline(f, linha)) {
        if (linha.rfind(chave, 0) == 0)
            return std::stoll(linha.substr(chave.size())) * 1024;
    }
    return -1;
}

// The peak (VmHWM) starts again from the resident memory of now.
inline void zerarPico() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

inline void executarSql(sqlite3* h, const QByteArray& sql) {
    if (sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        die(sql.constData(), QString::fromUtf8(sqlite3_errmsg(h)));
}

// Adds `notas` notes of about 1.4 KB each to the data file `arquivo` (made with the default key
// and pages of `pagina` bytes), in one transaction; `depois` runs on the same connection.
inline void encherComNotas(const QString& arquivo, int pagina, qint64 notas,
                           const std::function<void(sqlite3*)>& depois = {}) {
    sqlite3* h = nullptr;
    const QByteArray key = platform::kDefaultDataKey.toUtf8();
    if (sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &h,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        sqlite3_key(h, key.constData(), int(key.size())) != SQLITE_OK)
        die("abrir o arquivo");
    executarSql(h, "PRAGMA cipher_page_size = " + QByteArray::number(pagina));
    executarSql(h, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                       QByteArray::number(notas) +
                       ") INSERT INTO anotacoes (titulo, anotacoes) SELECT 'nota ' || i, "
                       "hex(randomblob(700)) FROM n");
    if (depois)
        depois(h);
    sqlite3_close_v2(h);
}

// The stand-ins of a benchmark that drives the real windows: a temporary program folder
// holding a copy of the shipped data file, settings in memory, a fixed display and the
// given message box. Declared first in a fixture, it is installed before the windows are
// made and taken away after they are gone.
template <class Messages = SilentMessages> struct ProgramServices {
    QTemporaryDir dir;
    MemorySettings settings;
    Folder folder;
    Display display;
    Messages messages;
    QString dataFile;

    ProgramServices() {
        folder.folder = dir.path();
        dataFile = copyShippedDataFile(dir.path());
        platform::install(&settings);
        platform::install(&folder);
        platform::install(&display);
        platform::install(&messages);
    }
    ~ProgramServices() {
        platform::install(static_cast<platform::SettingsStore*>(nullptr));
        platform::install(static_cast<platform::ProgramFolder*>(nullptr));
        platform::install(static_cast<platform::DisplayInfo*>(nullptr));
        platform::install(static_cast<platform::MessageBox*>(nullptr));
    }
    ProgramServices(const ProgramServices&) = delete;
    ProgramServices& operator=(const ProgramServices&) = delete;
};

// ---------------------------------------------------------------------------------------------
// Side-by-side measures. A path and its baseline run in the same process, one after the other in
// every round (the order swapped from round to round), and each side's figure is the median of
// its rounds: a busy machine slows both sides alike and a stray slow round does not count.
//
//     bench::comparar({.caminho = "abrirConexao", .base = "open simples + 1 consulta",
//                      .meta = 2.5, .rodadas = 31, .lote = 50,
//                      .medido = [] { abrirConexao(); return conexao->isOpen(); },
//                      .referencia = [] { ...; return true; }});
//     ...
//     return bench::executar(argc, argv);   // runs, prints the table, 1 when anything failed
//
// Each side returns whether it did its work; a false stops the comparison as a failure.

struct Comparacao {
    std::string caminho;              // what is measured, as the table names it
    std::string base;                 // the baseline's honest minimal work
    double meta = 0;                  // the most the ratio may be
    int rodadas = 15;                 // interleaved rounds
    int lote = 1;                     // calls timed together in each round and side
    std::function<bool()> preparar;   // untimed, before every timed call of either side
    std::function<bool()> medido;     // the path
    std::function<bool()> referencia; // the baseline
};

struct Linha {
    std::string caminho, base, erro;
    double meta = 0, tempoBase = 0, tempoMedido = 0; // seconds per call (medians)
    double razaoDosPares = 0; // when set, the median of per-round ratios stands for the ratio
    double razao() const {
        if (razaoDosPares > 0)
            return razaoDosPares;
        return tempoBase > 0 ? tempoMedido / tempoBase : 0;
    }
    bool dentro() const { return erro.empty() && razao() <= meta; }
};

inline std::vector<Linha>& placar() {
    static std::vector<Linha> linhas;
    return linhas;
}

inline bool& houveFalha() {
    static bool falha = false;
    return falha;
}

inline double mediana(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Runs the rounds of `c`; the row of the table that it gives.
inline Linha medir(const Comparacao& c) {
    Linha l{c.caminho, c.base, {}, c.meta};
    std::vector<double> base, medido;
    auto uma = [&](const std::function<bool()>& lado, std::vector<double>& tempos) {
        double total = 0;
        for (int i = 0; i < c.lote; ++i) {
            if (c.preparar && !c.preparar())
                return false;
            const auto t0 = std::chrono::steady_clock::now();
            const bool ok = lado();
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (!ok)
                return false;
        }
        tempos.push_back(total / c.lote);
        return true;
    };
    // One untimed call of each side first: caches, pages and lazily built state are warm for
    // both.
    for (int r = -1; r < c.rodadas; ++r) {
        const bool baseAntes = r % 2 == 0;
        std::vector<double> descarte;
        auto& tb = r < 0 ? descarte : base;
        auto& tm = r < 0 ? descarte : medido;
        const bool ok = baseAntes ? uma(c.referencia, tb) && uma(c.medido, tm)
                                  : uma(c.medido, tm) && uma(c.referencia, tb);
        if (!ok) {
            l.erro = "um dos lados falhou na rodada " + std::to_string(r + 1);
            return l;
        }
    }
    l.tempoBase = mediana(base);
    l.tempoMedido = mediana(medido);
    return l;
}

// A measured row into the table and the Google Benchmark report: its time is the path's
// median; the baseline's median and the ratio are its counters.
inline void relatar(benchmark::State& state, const Linha& l) {
    for (auto _ : state) {
        placar().push_back(l);
        if (!l.erro.empty()) {
            state.SkipWithError(l.erro.c_str());
            break;
        }
        state.SetIterationTime(l.tempoMedido);
        state.counters["base_ms"] = l.tempoBase * 1e3;
        state.counters["razao"] = l.razao();
        state.counters["meta"] = l.meta;
    }
}

inline void registrar(const std::string& nome, std::function<void(benchmark::State&)> corpo) {
    benchmark::RegisterBenchmark(nome.c_str(), std::move(corpo))
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// Registers `c` as a Google Benchmark named after its path, measured when it runs.
inline void comparar(Comparacao c) {
    const std::string nome = c.caminho;
    registrar(nome, [c = std::move(c)](benchmark::State& state) { relatar(state, medir(c)); });
}

// Registers a row measured by the benchmark's own rounds, listed and tabled like the others.
inline void registrarLinha(Linha l) {
    const std::string nome = l.caminho;
    registrar(nome, [l = std::move(l)](benchmark::State& state) { relatar(state, l); });
}

inline std::string duracao(double s) {
    char buf[32];
    if (s >= 1)
        std::snprintf(buf, sizeof buf, "%.2f s", s);
    else if (s >= 1e-3)
        std::snprintf(buf, sizeof buf, "%.2f ms", s * 1e3);
    else
        std::snprintf(buf, sizeof buf, "%.1f us", s * 1e6);
    return buf;
}

// Prints the table of the comparisons that ran: per path its baseline, both medians, the
// ratio and the target.
inline void imprimirPlacar() {
    if (placar().empty())
        return;
    // The machine's load while the table was measured.
    QFile carga(QStringLiteral("/proc/loadavg"));
    if (carga.open(QIODevice::ReadOnly))
        std::printf("\ncarga média (1, 5, 15 min): %s",
                    carga.readLine().split(' ').mid(0, 3).join(' ').append('\n').constData());
    std::printf("\n%-44s %-52s %10s %10s %7s %6s\n", "caminho", "base (mesma execução)", "base",
                "medido", "razão", "meta");
    for (const Linha& l : placar()) {
        if (!l.erro.empty()) {
            std::printf("%-44s %-52s FALHOU: %s\n", l.caminho.c_str(), l.base.c_str(),
                        l.erro.c_str());
            continue;
        }
        std::printf("%-44s %-52s %10s %10s %6.2fx %5.1fx %s\n", l.caminho.c_str(), l.base.c_str(),
                    duracao(l.tempoBase).c_str(), duracao(l.tempoMedido).c_str(), l.razao(), l.meta,
                    l.dentro() ? "ok" : "ACIMA DA META");
    }
    std::fflush(stdout);
}

// Keeps every run's time (so that two plain benchmarks can still be compared) and notes a
// benchmark that failed.
class Relator : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred)
                houveFalha() = true;
            // With repetitions, the median stands for the benchmark.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median")
                continue;
            tempos[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The time of `medido` over the time of `base`; none when either did not run (or the
    // base took no time).
    std::optional<double> razao(const std::string& medido, const std::string& base) const {
        const auto m = tempos.find(medido);
        const auto b = tempos.find(base);
        if (m == tempos.end() || b == tempos.end() || b->second <= 0)
            return std::nullopt;
        return m->second / b->second;
    }

    std::map<std::string, double> tempos;
};

// Runs the benchmarks named on the command line (all by default) and prints the table. The
// exit status is 1 when a benchmark failed, and also when a ratio is above its target while
// PANDORIM_BENCH_ESTRITO=1 is set.
inline int executar(int argc, char** argv, Relator* relator = nullptr,
                    const std::function<void(const Relator&)>& depois = {}) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Relator proprio;
    Relator& r = relator ? *relator : proprio;
    benchmark::RunSpecifiedBenchmarks(&r);
    if (depois)
        depois(r);
    imprimirPlacar();
    benchmark::Shutdown();
    bool falha = houveFalha();
    const bool estrito = qEnvironmentVariable("PANDORIM_BENCH_ESTRITO") == QLatin1String("1");
    for (const Linha& l : placar())
        if (!l.erro.empty() || (estrito && !l.dentro()))
            falha = true;
    return falha ? 1 : 0;
}

} // namespace bench
