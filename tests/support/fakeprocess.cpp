/*
 * Stands in for running outside programs. The constructor installs the fake as the process runner
 * and the destructor removes it. Each run is recorded, then onRun is called only when the scripted
 * result says the program started, and that result is returned.
 */
#include "fakeprocess.h"

namespace testing_support {

FakeProcessRunner::FakeProcessRunner() {
    platform::install(this);
}

FakeProcessRunner::~FakeProcessRunner() {
    // The cast picks the ProcessRunner overload of install, so a null pointer removes this runner.
    platform::install(static_cast<platform::ProcessRunner*>(nullptr));
}

platform::ProcessResult FakeProcessRunner::succeeded() {
    platform::ProcessResult r;
    r.started = true;
    r.exitCode = 0;
    return r;
}

platform::ProcessResult FakeProcessRunner::run(const QString& program, const QStringList& arguments,
                                               int pollMs) {
    runs << ProcessRun{program, arguments, pollMs};
    if (result.started && onRun)
        onRun(program, arguments);
    return result;
}

} // namespace testing_support
