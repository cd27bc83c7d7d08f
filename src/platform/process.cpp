#include "platform/process.h"

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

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
        // The program ends with the thread that waits for it, however that ends (killed too):
        // nobody else would wait for it, and it would go on writing files nobody takes. The
        // system sends it SIGKILL then; one started just as this program ended sees it for
        // itself. (Only async-signal-safe calls: this runs in the new process before the exec.)
        const pid_t waiter = ::getpid();
        p.setChildProcessModifier([waiter] {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != waiter)
                ::_exit(127);
        });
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
