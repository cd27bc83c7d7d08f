#pragma once
// A stand-in for running outside programs: records each run and answers from a script,
// without starting anything. Installs itself for its own life.
//
//     testing_support::FakeProcessRunner runner;
//     runner.onRun = [](const QString&, const QStringList& args) { writeFile(args[1]); };
//     runner.result.exitCode = 0;

#include "platform/process.h"

#include <QList>

#include <functional>

namespace testing_support {

struct ProcessRun {
    QString program;
    QStringList arguments;
    int pollMs = 0;
};

class FakeProcessRunner : public platform::ProcessRunner {
public:
    FakeProcessRunner();
    ~FakeProcessRunner() override;
    FakeProcessRunner(const FakeProcessRunner&) = delete;
    FakeProcessRunner& operator=(const FakeProcessRunner&) = delete;

    platform::ProcessResult run(const QString& program, const QStringList& arguments,
                                int pollMs) override;

    QList<ProcessRun> runs;
    // What each run answers: by default a program that started and ended with code 0.
    platform::ProcessResult result = succeeded();
    // Runs while the "program" runs (after it is recorded), e.g. to write its output.
    std::function<void(const QString& program, const QStringList& arguments)> onRun;

    static platform::ProcessResult succeeded();
};

} // namespace testing_support
