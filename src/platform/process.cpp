#include "platform/process.h"

#include <QProcess>

namespace platform {

namespace {

class QProcessRunner : public ProcessRunner {
public:
    ProcessResult run(const QString& program, const QStringList& arguments, int pollMs) override {
        ProcessResult r;
        QProcess p;
        p.setProgram(program);
        p.setArguments(arguments);
        p.setStandardInputFile(QProcess::nullDevice());
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QIODevice::ReadOnly);
        if (!p.waitForStarted(-1)) {
            r.error = p.errorString();
            return r;
        }
        r.started = true;
        // waitForFinished blocks without running the event loop; each round is one check.
        while (p.state() != QProcess::NotRunning)
            p.waitForFinished(pollMs > 0 ? pollMs : 500);
        r.crashed = p.exitStatus() == QProcess::CrashExit;
        r.exitCode = r.crashed ? -1 : p.exitCode();
        return r;
    }
};

ProcessRunner* installed = nullptr;

} // namespace

ProcessRunner& processRunner() {
    if (installed)
        return *installed;
    static QProcessRunner real;
    return real;
}

void install(ProcessRunner* runner) {
    installed = runner;
}

} // namespace platform
