#include "platform/db/files.h"

#include "platform/db/failure.h"
#include "platform/db/keycache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>

#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace db {
namespace {

constexpr int kLookAttempts = 5;
constexpr int kLookPauseMs = 20;
// The key text is tried with the page sizes of the program's own formats only: each try
// derives the key anew.
constexpr int kKeyTextPageSizes[] = {4096, 1024};

constexpr int kMaxLinks = 40; // the system's own limit before it answers ELOOP

// A file of this program's own beside a target is made empty and locked at once: an empty,
// unlocked one younger than this may be one between the two steps.
constexpr qint64 kNewOwnFileSeconds = 60;
// How long the maker of such a file waits for its lock. Only a sweep takes it meanwhile, and
// lets go after a few calls.
constexpr int kOwnLockWaitMs = 5000;

// Locks the first byte, waiting while another holder (a sweep looking at the file) has it.
// False with errno set when the lock cannot be had.
bool waitForLock(int fd) {
    for (int waited = 0;; ++waited) {
        if (lockFirstByte(fd))
            return true;
        const int e = errno;
        if ((e != EAGAIN && e != EACCES && e != EINTR) || waited >= kOwnLockWaitMs) {
            errno = e;
            return false;
        }
        ::usleep(1000);
    }
}

std::mutex g_hookLock;
// Set once a raw key derived here has opened a file: this SQLCipher derives keys as we do, so a
// file the raw key does not open is not opened by its key text either (each try of which derives
// the key again). A file met while another program commits to it is tried again, not read as
// needing the key text.
std::atomic<bool> g_rawKeyOpens{false};
std::function<void()> g_beforeTheLook;

// One look on a read-only, immutable connection: the format version, which reads the first page
// alone (its HMAC fails unless key and page size are both right) and loads no schema.
// SQLITE_OK when it read; kFileReplaced when the file it opened does not begin with `salt`
// (another file was renamed into place since the salt was read), before anything is read.
int look(const QByteArray& uri, const QByteArray& salt, const QByteArray& key, int pageSize,
         QString* message) {
    FileKey asked;
    asked.salt = salt;
    asked.key = key;
    asked.pageSize = pageSize;
    sqlite3* h = nullptr;
    int rc = openAsLookedAt(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, asked, &h);
    if (rc == kFileReplaced) {
        sqlite3_close_v2(h);
        return rc;
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(h, "PRAGMA user_version", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_NOTADB)
        *message = describeFailure(h);
    sqlite3_close_v2(h);
    return rc;
}

// Whether a rollback journal or a write-ahead log lies beside the file.
bool logBeside(const QString& absolutePath) {
    for (const char* suffix : {"-journal", "-wal"}) {
        if (::access((QFile::encodeName(absolutePath) + suffix).constData(), F_OK) == 0)
            return true;
    }
    return false;
}

// realpath(3): the path the system opens, every link and ".." resolved; "" when some part of
// it is missing (or a link on the way names nothing).
QString realPath(const QByteArray& path) {
    char* real = ::realpath(path.constData(), nullptr);
    if (!real)
        return QString();
    const QString resolved = QFile::decodeName(real);
    std::free(real);
    return resolved;
}

} // namespace

QString followLinks(const QString& path) {
    if (path.isEmpty())
        return path;
    // Kept as written: "." and ".." mean something only once the links before them are followed.
    QByteArray name = QFile::encodeName(path);
    if (!name.startsWith('/'))
        name = QFile::encodeName(QDir::currentPath()) + '/' + name;
    for (int links = 0; links <= kMaxLinks; ++links) {
        // The file is there: the system itself says which it is.
        if (const QString real = realPath(name); !real.isEmpty())
            return real;
        // It is not (yet): its folder is resolved by the system, and a link standing in its
        // place is read and followed from that real folder.
        const qsizetype slash = name.lastIndexOf('/');
        const QByteArray last = name.mid(slash + 1);
        if (last.isEmpty() || last == "." || last == "..")
            return path;
        const QString folder = realPath(slash == 0 ? QByteArray("/") : name.left(slash));
        if (folder.isEmpty())
            return path;
        const QByteArray realFolder = QFile::encodeName(folder);
        const QByteArray inFolder = (realFolder == "/" ? QByteArray() : realFolder) + '/' + last;
        struct stat st {};
        if (::lstat(inFolder.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return QFile::decodeName(inFolder);
        QByteArray target(PATH_MAX, '\0');
        const ssize_t size = ::readlink(inFolder.constData(), target.data(), size_t(target.size()));
        if (size <= 0 || size >= target.size())
            return path;
        target.truncate(size);
        name = target.startsWith('/') ? target : realFolder + '/' + target;
    }
    return path;
}

QString ownNameBeside(const QString& fileName, const QString& what) {
    return QLatin1Char('.') + fileName + QStringLiteral(".pandorim-") + what;
}

int createOwnBeside(const QString& target, const QString& what, int mode, QString* path) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const QFileInfo info(target);
    const QString prefix =
        info.absolutePath() + QLatin1Char('/') + ownNameBeside(info.fileName(), what);
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = prefix;
        for (int i = 0; i < kOwnRandomLetters; ++i)
            name += QLatin1Char(
                kLetters[QRandomGenerator::system()->bounded(int(sizeof kLetters) - 1)]);
        const int fd = ::open(QFile::encodeName(name).constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) {
            *path = name;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

bool stillNames(int fd, const QByteArray& name) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::lstat(name.constData(), &named) == 0 &&
           named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

bool lockFirstByte(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

int createOwnLockedBeside(const QString& target, const QString& what, int mode, QString* path,
                          bool* lockFailed, const std::function<void(const QString&)>& created) {
    if (lockFailed)
        *lockFailed = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name;
        const int fd = createOwnBeside(target, what, mode, &name);
        if (fd < 0)
            return -1;
        const QByteArray file = QFile::encodeName(name);
        if (created)
            created(name);
        if (!waitForLock(fd)) {
            const int e = errno;
            if (stillNames(fd, file))
                ::unlink(file.constData());
            ::close(fd);
            if (lockFailed)
                *lockFailed = true;
            errno = e;
            return -1;
        }
        // A sweep that looked at the file meanwhile leaves an empty one alone unless its time
        // says it is old (a share's clock may be off): then the name may be gone, and it starts
        // again on a new one.
        if (!stillNames(fd, file)) {
            ::close(fd);
            continue;
        }
        *path = name;
        return fd;
    }
    errno = EEXIST;
    return -1;
}

bool isOwnName(const QString& name, const QString& targetName, const QString& what,
               const QString& suffix) {
    const QString prefix = ownNameBeside(targetName, what);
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

void removeOwnLeftovers(const QString& target, const QString& what,
                        const std::function<void(const QByteArray&)>& removed) {
    const QFileInfo info(target);
    const QDir folder(info.absolutePath());
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const QString& name : names) {
        if (!isOwnName(name, info.fileName(), what))
            continue;
        const QByteArray file = QFile::encodeName(folder.filePath(name));
        const int fd = ::open(file.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat held {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && lockFirstByte(fd) &&
            (held.st_size > 0 || now - held.st_mtime > kNewOwnFileSeconds) &&
            stillNames(fd, file) && ::unlink(file.constData()) == 0 && removed)
            removed(file);
        ::close(fd);
    }
}

void takePermissionsOf(const QString& newFile, const QString& oldFile) {
    struct stat old {};
    if (::stat(QFile::encodeName(oldFile).constData(), &old) != 0)
        return;
    const QByteArray file = QFile::encodeName(newFile);
    // Owner and group first (a change of either clears the set-id bits). Only the superuser may
    // give a file away, and a user only to a group of their own: otherwise the file keeps them.
    if (::chown(file.constData(), old.st_uid, old.st_gid) != 0 &&
        ::chown(file.constData(), uid_t(-1), old.st_gid) != 0) {
    }
    ::chmod(file.constData(), old.st_mode & 07777);
}

bool syncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

namespace {

// findFileKey's work on one reading of the salt; kFileReplaced in FileKey::code when the file
// looked at is no longer the one whose salt was read.
FileKey lookAt(const QString& absolutePath, const QString& keyText) {
    FileKey found;
    const QByteArray file = QFile::encodeName(absolutePath);
    const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        found.code = SQLITE_CANTOPEN;
        found.message = describeSystemError(errno);
        return found;
    }
    QByteArray salt(kSaltSize, '\0');
    const bool whole = ::pread(fd, salt.data(), size_t(kSaltSize), 0) == kSaltSize;
    ::close(fd);
    found.code = SQLITE_NOTADB;
    if (!whole)
        return found;
    found.salt = salt;
    std::function<void()> hook;
    {
        const std::lock_guard<std::mutex> g(g_hookLock);
        hook = std::exchange(g_beforeTheLook, {});
    }
    if (hook)
        hook();

    const QByteArray raw = rawKeyFor(salt, keyText);
    const QByteArray text = keyText.toUtf8();
    // A file keeps its salt and its page size for life: one looked at before opens with the size
    // found then. With a journal (or a log) beside it, it is looked at again all the same.
    if (const int known = knownPageSize(salt, keyText); known != 0 && !logBeside(absolutePath)) {
        found.code = SQLITE_OK;
        found.pageSize = known;
        found.raw = !raw.isEmpty();
        found.key = found.raw ? raw : text;
        return found;
    }
    const QByteArray uri = QUrl::fromLocalFile(absolutePath).toEncoded() + "?immutable=1";
    bool replaced = false;
    auto tryKey = [&](const QByteArray& key, int size) {
        QString message;
        const int rc = look(uri, salt, key, size, &message);
        if (rc == kFileReplaced) {
            // Nothing learnt on another file is kept under this file's salt.
            replaced = true;
            found = FileKey();
            found.code = kFileReplaced;
        } else if (rc == SQLITE_OK) {
            found.code = SQLITE_OK;
            found.message.clear();
            found.pageSize = size;
            found.key = key;
            found.raw = key == raw;
            if (found.raw)
                g_rawKeyOpens = true;
        } else if ((rc & 0xff) != SQLITE_NOTADB) {
            // Not a question of the key: the reason to give if nothing reads the file.
            found.code = rc;
            found.message = message;
        }
        return rc == SQLITE_OK;
    };
    for (int attempt = 0; attempt < kLookAttempts && !found.ok(); ++attempt) {
        if (attempt > 0)
            sqlite3_sleep(kLookPauseMs);
        if (!raw.isEmpty()) {
            for (int size : kCipherPageSizes) {
                if (tryKey(raw, size)) {
                    rememberPageSize(salt, keyText, size);
                    return found;
                }
                if (replaced)
                    return found;
            }
        }
        // An SQLCipher that derives keys its own way: the key text itself opens the file. Each
        // try derives the key again, so it is repeated only where it is the one form left.
        if (raw.isEmpty() || (attempt == 0 && !g_rawKeyOpens)) {
            for (int size : kKeyTextPageSizes) {
                if (tryKey(text, size)) {
                    if (!raw.isEmpty())
                        markRawKeyUnusable(salt, keyText);
                    rememberPageSize(salt, keyText, size);
                    return found;
                }
                if (replaced)
                    return found;
            }
        }
    }
    return found;
}

} // namespace

FileKey findFileKey(const QString& absolutePath, const QString& keyText) {
    // A file renamed into place while it was looked at is looked at again, salt and all.
    FileKey found;
    for (int round = 0; round < kLookAttempts; ++round) {
        found = lookAt(absolutePath, keyText);
        if (found.code != kFileReplaced)
            break;
    }
    return found;
}

void runOnceBeforeTheLook(std::function<void()> hook) {
    const std::lock_guard<std::mutex> g(g_hookLock);
    g_beforeTheLook = std::move(hook);
}

void prepareInBackground(const QString& path, const QString& keyText) {
    const QString absolute = followLinks(path);
    deriveInBackground(path, keyText, [absolute, keyText] { findFileKey(absolute, keyText); });
}

int openAsLookedAt(const QByteArray& file, int flags, const FileKey& key, sqlite3** out) {
    int rc = sqlite3_open_v2(file.constData(), out, flags, nullptr);
    if (rc != SQLITE_OK || key.key.isEmpty())
        return rc;
    // Nothing is read before this: a file renamed into the place of the one looked at (a
    // restored backup, a converted file) may have another page size.
    if (openFileSalt(*out) != key.salt)
        return kFileReplaced;
    rc = sqlite3_key(*out, key.key.constData(), int(key.key.size()));
    if (rc != SQLITE_OK)
        return rc;
    const QByteArray pragma = "PRAGMA cipher_page_size = " + QByteArray::number(key.pageSize);
    return sqlite3_exec(*out, pragma.constData(), nullptr, nullptr, nullptr);
}

QByteArray openFileSalt(sqlite3* h) {
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f ||
        !f->pMethods)
        return QByteArray();
    QByteArray salt(kSaltSize, '\0');
    return f->pMethods->xRead(f, salt.data(), kSaltSize, 0) == SQLITE_OK ? salt : QByteArray();
}

} // namespace db
