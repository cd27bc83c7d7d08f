#include "platform/db/copyfiles.h"

#include "platform/db/connection.h"
#include "platform/db/failure.h"
#include "platform/db/files.h"

#include <QDateTime>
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
// A copy creates its file empty and locks it at once: an empty, unlocked file younger than this
// may be one between the two steps.
constexpr qint64 kNewTempSeconds = 60;
// How long a copy waits for the lock on the file it has just made. Only a sweep takes it
// meanwhile, and lets go after a few calls.
constexpr int kTempLockWaitMs = 5000;

void (*g_tempCreated)(const QString&) = nullptr;

// Locks the first byte, waiting while another holder (a sweep looking at the file) has it.
// False with errno set when the lock cannot be had.
bool waitForLock(int fd) {
    for (int waited = 0;; ++waited) {
        if (lockFirstByte(fd))
            return true;
        const int e = errno;
        if ((e != EAGAIN && e != EACCES && e != EINTR) || waited >= kTempLockWaitMs) {
            errno = e;
            return false;
        }
        ::usleep(1000);
    }
}

// Whether `name` is the name of a copy's temporary file for the target named `targetName`
// (with "-journal" after it: that file's journal): the marker and exactly the random part.
bool isTempName(const QString& name, const QString& targetName, bool journal) {
    const QString prefix = ownNameBeside(targetName, QLatin1String(kTempMarker));
    const QString suffix = journal ? QStringLiteral("-journal") : QString();
    if (name.size() != prefix.size() + kOwnRandomLetters + suffix.size() ||
        !name.startsWith(prefix) || !name.endsWith(suffix))
        return false;
    for (int i = prefix.size(); i < prefix.size() + kOwnRandomLetters; ++i) {
        const char16_t c = name[i].unicode();
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

std::mutex g_hookLock;
std::function<void()> g_whileTheLockWaits;

} // namespace

TempBeside::~TempBeside() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool TempBeside::create(const QString& target, QString* why, bool* diskFull) {
    const QString folder = QFileInfo(target).absolutePath();
    auto fail = [&](const QString& text, int e) {
        *why = text.arg(folder, describeSystemError(e));
        *diskFull = e == ENOSPC || e == EDQUOT;
        return false;
    };
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name;
        const int fd = createOwnBeside(target, QLatin1String(kTempMarker), 0600, &name);
        if (fd < 0)
            return fail(QStringLiteral("não foi possível criar um arquivo em %1: %2"), errno);
        const QByteArray file = QFile::encodeName(name);
        if (g_tempCreated)
            g_tempCreated(name);
        if (!waitForLock(fd)) {
            const int e = errno;
            if (stillNames(fd, file))
                ::unlink(file.constData());
            ::close(fd);
            return fail(QStringLiteral("não foi possível travar o arquivo temporário da "
                                       "cópia em %1: %2"),
                        e);
        }
        // A sweep that looked at the file meanwhile leaves an empty one alone unless its
        // time says it is old (a share's clock may be off): then the name may be gone, and
        // the copy starts again on a new one.
        if (!stillNames(fd, file)) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        path_ = name;
        return true;
    }
    return fail(QStringLiteral("não foi possível criar um arquivo em %1: %2"), EEXIST);
}

void removeLeftovers(const QString& target) {
    const QFileInfo info(target);
    const QDir folder(info.absolutePath());
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const QString& name : names) {
        if (!isTempName(name, info.fileName(), false))
            continue;
        const QByteArray file = QFile::encodeName(folder.filePath(name));
        const int fd = ::open(file.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && lockFirstByte(fd) &&
            (held.st_size > 0 || now - held.st_mtime > kNewTempSeconds) &&
            ::lstat(file.constData(), &named) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino) {
            ::unlink(file.constData());
            ::unlink((file + "-journal").constData());
        }
        ::close(fd);
    }
    // A journal whose file is gone (a copy killed between removing the two).
    for (const QString& name : names) {
        if (isTempName(name, info.fileName(), true) &&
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
    if (rc == SQLITE_OK && (!f || !f->pMethods))
        rc = SQLITE_CANTOPEN;
    if (rc != SQLITE_OK) {
        *why = QStringLiteral("não foi possível abrir %1: %2").arg(path, describeFailure(db_));
        release();
        return Result::Failed;
    }
    if (sqlite3_db_readonly(db_, "main") == 1) {
        *why = QStringLiteral("não foi possível gravar %1: %2")
                   .arg(path, describeFailure(SQLITE_READONLY));
        release();
        return Result::ReadOnly;
    }
    for (int tries = 0;; ++tries) {
        rc = f->pMethods->xLock(f, SQLITE_LOCK_SHARED);
        if (rc == SQLITE_OK)
            rc = f->pMethods->xLock(f, SQLITE_LOCK_EXCLUSIVE);
        if (rc == SQLITE_OK) {
            file_ = f;
            break;
        }
        f->pMethods->xUnlock(f, SQLITE_LOCK_NONE);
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

bool lockFirstByte(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

void onCopyTempCreated(void (*hook)(const QString& path)) {
    g_tempCreated = hook;
}

void runOnceWhileTheLockWaits(std::function<void()> hook) {
    const std::lock_guard<std::mutex> g(g_hookLock);
    g_whileTheLockWaits = std::move(hook);
}

} // namespace db
