/*
 * Makes the temporary file a copy is written into, sweeps the leftovers of killed copies beside a
 * target, and holds the engine's write lock on a file about to be replaced. TempBeside::create
 * gets a new, locked file of the marker's form from createOwnLockedBeside and keeps its descriptor
 * open until destruction. removeLeftovers deletes unlocked files of that form with their journals,
 * then orphaned journals. WriteLock::take opens the file through the engine, climbs its lock
 * ladder with retries while busy, and checks the name still names the locked file; release undoes
 * both.
 */
#include "platform/db/copyfiles.h"

#include "platform/db/connection.h"
#include "platform/db/failure.h"
#include "platform/db/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlcipher/sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace db {
namespace {

constexpr char kTempMarker[] = "copia-"; // after the program's own mark (ownNameBeside)

// Passed to createOwnLockedBeside on each create; null until onCopyTempCreated sets it.
void (*g_tempCreated)(const QString&) = nullptr;

std::mutex g_hookLock;
// Runs on at most one wait: take swaps it for an empty function under g_hookLock before calling
// it.
std::function<void()> g_whileTheLockWaits;

} // namespace

TempBeside::~TempBeside() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool TempBeside::create(const QString& target, QString* why, bool* diskFull) {
    const QString folder = QFileInfo(target).absolutePath();
    // ENOSPC and EDQUOT both count as a full disk, so a quota refusal is reported like a full one.
    auto fail = [&](const QString& text, int e) {
        *why = text.arg(folder, describeSystemError(e));
        *diskFull = e == ENOSPC || e == EDQUOT;
        return false;
    };
    QString name;
    bool lockFailed = false;
    const int fd = createOwnLockedBeside(target, QLatin1String(kTempMarker), 0600, &name,
                                         &lockFailed, g_tempCreated);
    // lockFailed separates a file that was made but could not be locked from one that could not be
    // made, each with its own message.
    if (fd < 0 && lockFailed)
        return fail(QStringLiteral("não foi possível travar o arquivo temporário da cópia em "
                                   "%1: %2"),
                    errno);
    if (fd < 0)
        return fail(QStringLiteral("não foi possível criar um arquivo em %1: %2"), errno);
    fd_ = fd;
    path_ = name;
    return true;
}

void removeLeftovers(const QString& target) {
    const QFileInfo info(target);
    const QDir folder(info.absolutePath());
    removeOwnLeftovers(target, QLatin1String(kTempMarker),
                       [](const QByteArray& file) { ::unlink((file + "-journal").constData()); });
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    // A journal whose file is gone (a copy killed between removing the two).
    for (const QString& name : names) {
        // chopped(8) drops "-journal" (eight characters), giving the temp file's own name; the
        // journal goes only if that file no longer exists.
        if (isOwnName(name, info.fileName(), QLatin1String(kTempMarker),
                      QStringLiteral("-journal")) &&
            !QFileInfo::exists(folder.filePath(name.chopped(8))))
            QFile::remove(folder.filePath(name));
    }
}

WriteLock::Result WriteLock::take(const QString& path, QString* why) {
    release();
    name_ = QFile::encodeName(path);
    int rc = sqlite3_open_v2(name_.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_file* f = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &f);
    // A file object without methods was never opened, so it is treated as SQLITE_CANTOPEN.
    if (rc == SQLITE_OK && (!f || !f->pMethods))
        rc = SQLITE_CANTOPEN;
    if (rc != SQLITE_OK) {
        *why = QStringLiteral("não foi possível abrir %1: %2").arg(path, describeFailure(db_));
        release();
        return Result::Failed;
    }
    // A file the engine could only open for reading yields ReadOnly rather than Failed, so callers
    // can tell the two apart.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        *why = QStringLiteral("não foi possível gravar %1: %2")
                   .arg(path, describeFailure(SQLITE_READONLY));
        release();
        return Result::ReadOnly;
    }
    // Each failed try sleeps 1 ms, so busyTimeoutMs() bounds the wait: a timeout of 5000 allows
    // about 5000 retries.
    for (int tries = 0;; ++tries) {
        // The engine's locks must be climbed in order: SHARED first, then EXCLUSIVE.
        rc = f->pMethods->xLock(f, SQLITE_LOCK_SHARED);
        if (rc == SQLITE_OK)
            rc = f->pMethods->xLock(f, SQLITE_LOCK_EXCLUSIVE);
        if (rc == SQLITE_OK) {
            file_ = f;
            break;
        }
        // Dropping back to no lock between tries leaves the other program free to finish.
        f->pMethods->xUnlock(f, SQLITE_LOCK_NONE);
        // Masking with 0xff keeps the primary code, so extended busy codes also retry.
        if ((rc & 0xff) != SQLITE_BUSY || tries >= busyTimeoutMs())
            break;
        std::function<void()> hook;
        {
            const std::lock_guard<std::mutex> g(g_hookLock);
            hook = std::exchange(g_whileTheLockWaits, {});
        }
        if (hook)
            hook();
        sqlite3_sleep(1);
    }
    // Another file renamed into the name while the lock was waited for is not the file locked:
    // it may be another program's, part way through a change of its own.
    if (rc == SQLITE_OK && !stillNamed())
        rc = SQLITE_BUSY;
    if (rc != SQLITE_OK) {
        *why = QStringLiteral("não foi possível abrir %1: %2").arg(path, describeFailure(rc));
        release();
        return Result::Failed;
    }
    return Result::Held;
}

// Can be called when nothing is held; take calls it first to drop any earlier lock.
void WriteLock::release() {
    if (file_)
        file_->pMethods->xUnlock(file_, SQLITE_LOCK_NONE);
    file_ = nullptr;
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool WriteLock::stillNamed() const {
    // The engine compares the file it holds with the one the name gives now.
    int moved = 1;
    struct stat named {};
    return file_ &&
           sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
           moved == 0 && ::lstat(name_.constData(), &named) == 0 && !S_ISLNK(named.st_mode);
}

void onCopyTempCreated(void (*hook)(const QString& path)) {
    g_tempCreated = hook;
}

void runOnceWhileTheLockWaits(std::function<void()> hook) {
    const std::lock_guard<std::mutex> g(g_hookLock);
    g_whileTheLockWaits = std::move(hook);
}

} // namespace db
