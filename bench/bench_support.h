#pragma once
// What the benchmarks share: quiet stand-ins of the desktop services and the shipped data
// file copied into a temporary program folder.

#include "platform/services.h"

#include <QFile>
#include <QHash>
#include <QSize>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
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

// Keeps every run's time so that a ratio of two benchmarks can be printed at the end.
class Relator : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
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

} // namespace bench
