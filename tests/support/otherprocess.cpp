/*
 * Lets a test run this same program again as a child process with extra environment variables,
 * find processes by a file named in their arguments, and kill and reap a child. Children are
 * started with posix_spawn and located by reading /proc.
 */
#include "otherprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testing_support {

pid_t runThisProgramAgain(const QMap<QByteArray, QByteArray>& extra) {
    // `added` owns the bytes of the new entries, and `environment` points into them, so it must
    // stay alive until posix_spawn returns. All its entries are pushed before any pointer is
    // taken.
    std::vector<QByteArray> added;
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        added.push_back(it.key() + '=' + it.value());
    std::vector<char*> environment;
    for (QByteArray& entry : added)
        environment.push_back(entry.data());
    // An inherited entry is dropped when its name, the text before its first '=', is a key of
    // extra. With extra {A: 1} and an inherited "A=0", only "A=1" reaches the child.
    for (char** e = environ; *e; ++e) {
        const QByteArray entry(*e);
        if (!extra.contains(entry.left(entry.indexOf('='))))
            environment.push_back(*e);
    }
    environment.push_back(nullptr);
    QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
    char* arguments[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes to /dev/null; its standard error is inherited.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t id = -1;
    const int rc =
        ::posix_spawn(&id, program.constData(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    // Any spawn error gives -1 instead of an id.
    return rc == 0 ? id : -1;
}

QList<pid_t> processesNaming(const QString& fileName) {
    QList<pid_t> found;
    const QStringList ids =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& id : ids) {
        bool number = false;
        const pid_t pid = id.toInt(&number);
        QFile f(QStringLiteral("/proc/") + id + QStringLiteral("/cmdline"));
        // Non-numeric /proc entries are not processes. A process whose cmdline cannot be opened,
        // such as one that just ended, is skipped.
        if (!number || !f.open(QIODevice::ReadOnly))
            continue;
        // cmdline separates arguments with NUL bytes; the empty piece after the last NUL names no
        // file.
        const QList<QByteArray> arguments = f.readAll().split('\0');
        for (const QByteArray& a : arguments) {
            // Only the last path component is compared, so an argument "/x/y/dados.mdb" matches
            // "dados.mdb". Each pid is listed once.
            if (QFileInfo(QFile::decodeName(a)).fileName() == fileName) {
                found << pid;
                break;
            }
        }
    }
    return found;
}

// waitpid reaps the killed child, so once this returns no zombie of it is left behind.
void killAndReap(pid_t id) {
    ::kill(id, SIGKILL);
    ::waitpid(id, nullptr, 0);
}

} // namespace testing_support
