#pragma once
// Running an outside program to its end: started with an argument list (never a shell command
// line), without a window, and waited for on the calling thread. The wait checks every
// `pollMs` milliseconds whether the program has ended and handles no window events meanwhile,
// so the whole program waits with it. The program ends with the thread that waits for it: if
// this program ends meanwhile, killed or crashed, the system kills it (SIGKILL). That signal
// reaches the process started and nothing it starts in turn: a script hands its work on with
// exec.
//
//     const platform::ProcessResult r = platform::processRunner().run(program, {wav, mp3});
//     if (!r.succeeded()) ...

#include <QString>
#include <QStringList>

namespace platform {

struct ProcessResult {
    bool started = false; // false: the program could not be started at all
    bool crashed = false; // ended by a signal instead of on its own
    int exitCode = -1;    // its exit code when it ended on its own
    QString error;        // why it did not start, in the system's words
    bool succeeded() const { return started && !crashed && exitCode == 0; }
};

class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // Starts the program and returns once it has ended. Its standard input is empty and its
    // standard output is discarded; its error output goes to the program's own.
    virtual ProcessResult run(const QString& program, const QStringList& arguments,
                              int pollMs = 500) = 0;
};

ProcessRunner& processRunner();
// Replace the runner (tests); nullptr restores the real one. The caller keeps ownership.
void install(ProcessRunner* runner);

} // namespace platform
