/*
 * Keeps derived SQLCipher raw keys in one process-wide cache guarded by a single mutex, found by a
 * SHA-256 digest of the salt and key text. rawKeyFor derives a key on demand, or waits for one
 * that deriveInBackground has started. deriveInBackground records a pending entry under the lock
 * and hands the work to a std::thread kept in the cache; that thread stores the key and then
 * finishes the entry's future. Page sizes are set and read only on finished entries. joinWorkers
 * has to run before entries are cleared or the cache is destroyed, because workers write back into
 * it.
 */
#include "platform/db/keycache.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QPromise>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace db {
namespace {

struct CacheEntry {
    QByteArray rawKey;   // "" = the raw key does not fit this file: pass the key text
    QFuture<void> ready; // finished once rawKey is set
    // The work started with the key (deriveInBackground's `then`), finished once it is over;
    // none when nothing was started.
    std::optional<QFuture<void>> prepared{};
    int pageSize = 0; // the cipher page size the file was found to have; 0 = not known
};

struct Cache {
    std::mutex lock;
    QHash<QByteArray, CacheEntry> entries;
    // Every thread deriveInBackground starts stays here until joinWorkers takes and joins it.
    std::vector<std::thread> workers;

    // Workers still running at exit finish first: they write into this cache.
    ~Cache() { joinWorkers(); }

    void joinWorkers() {
        std::vector<std::thread> running;
        {
            const std::lock_guard<std::mutex> g(lock);
            // The threads are swapped out under the lock and joined outside it, because each
            // worker takes this lock to store its key, so joining while holding it would deadlock.
            running.swap(workers);
        }
        for (std::thread& t : running)
            t.join();
    }
};

// A function-local static, built on first use and destroyed at exit, when its destructor joins the
// remaining workers.
Cache& cache() {
    static Cache c;
    return c;
}

// This is not a hard cap: makeRoom runs only when an entry is added, and it keeps pending entries.
constexpr int kMaxEntries = 32;

// A digest of the pair, so the cache holds no key text.
QByteArray cacheKey(const QByteArray& salt, const QByteArray& keyText) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(salt);
    // A zero byte separates the salt from the key text in the digest input.
    h.addData(QByteArrayView("\0", 1));
    h.addData(keyText);
    return h.result();
}

void wipe(QByteArray& bytes) {
    OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
}

// "" when the derivation fails: the connection then passes the key text, and SQLCipher
// derives the key itself.
QByteArray rawKey(const QByteArray& keyText, const QByteArray& salt) {
    QByteArray key = pbkdf2Sha1(keyText, salt, kKdfIterations, kKeySize);
    if (key.isEmpty())
        return QByteArray();
    QByteArray hex = key.toHex();
    wipe(key);
    // Built in place: no intermediate copy of the key is left behind in freed memory.
    QByteArray raw;
    // 32 key bytes give 64 hex digits, and the x' prefix and closing quote add 3, making 67 bytes,
    // so the reserve keeps the appends from reallocating.
    raw.reserve(hex.size() + 3);
    raw.append("x'").append(hex).append('\'');
    wipe(hex);
    return raw;
}

// An already finished future, so waiters return at once and makeRoom may drop the entry.
QFuture<void> finished() {
    QPromise<void> p;
    p.start();
    p.finish();
    return p.future();
}

// Called with the lock held.
void makeRoom(Cache& c) {
    // Below 32 entries nothing is dropped; at 32, every finished entry goes at once, leaving only
    // the pending ones.
    if (c.entries.size() < kMaxEntries)
        return;
    // Entries still being derived stay: their workers and waiters expect them.
    for (auto it = c.entries.begin(); it != c.entries.end();)
        it = it->ready.isFinished() ? c.entries.erase(it) : std::next(it);
}

} // namespace

QByteArray pbkdf2Sha1(const QByteArray& password, const QByteArray& salt, int iterations,
                      int length) {
    if (iterations < 1 || length < 1)
        return QByteArray();
    QByteArray out(length, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha1(), length,
                          reinterpret_cast<unsigned char*>(out.data())) != 1) {
        // The buffer is wiped before it is dropped, so no partly written key stays in freed
        // memory.
        wipe(out);
        return QByteArray();
    }
    return out;
}

QByteArray readSalt(const QString& path) {
    // As written: the system resolves the path itself, a ".." after a link to a folder included.
    const QByteArray file = QFile::encodeName(path);
    // O_NONBLOCK keeps open from waiting on a FIFO or device, which fstat then rejects as not
    // regular; O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return QByteArray();
    struct stat st {};
    QByteArray salt(kSaltSize, '\0');
    // A file shorter than 16 bytes makes pread return fewer bytes, and the read fails.
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                    ::pread(fd, salt.data(), size_t(kSaltSize), 0) == kSaltSize;
    ::close(fd);
    return ok ? salt : QByteArray();
}

QByteArray rawKeyFor(const QByteArray& salt, const QString& keyText) {
    // This is checked before any hashing, so the empty salt readSalt gives on failure yields ""
    // without touching the cache.
    if (salt.size() != kSaltSize)
        return QByteArray();
    Cache& c = cache();
    const QByteArray text = keyText.toUtf8();
    const QByteArray id = cacheKey(salt, text);
    QFuture<void> wait;
    {
        const std::lock_guard<std::mutex> g(c.lock);
        auto it = c.entries.constFind(id);
        if (it != c.entries.constEnd()) {
            if (it->ready.isFinished())
                return it->rawKey;
            wait = it->ready;
        }
    }
    // The wait happens outside the lock, because the worker needs the lock to store rawKey; if the
    // entry was dropped in the meantime, the key is derived again below.
    if (wait.isValid()) {
        wait.waitForFinished();
        const std::lock_guard<std::mutex> g(c.lock);
        auto it = c.entries.constFind(id);
        if (it != c.entries.constEnd())
            return it->rawKey;
    }
    // The key is derived without the lock, so two callers that miss at once both derive it; insert
    // then replaces any entry with that id, page size and prepared work included, by a finished
    // one.
    const QByteArray raw = rawKey(text, salt);
    const std::lock_guard<std::mutex> g(c.lock);
    makeRoom(c);
    c.entries.insert(id, CacheEntry{raw, finished()});
    return raw;
}

void markRawKeyUnusable(const QByteArray& salt, const QString& keyText) {
    if (salt.size() != kSaltSize)
        return;
    Cache& c = cache();
    const QByteArray id = cacheKey(salt, keyText.toUtf8());
    const std::lock_guard<std::mutex> g(c.lock);
    makeRoom(c);
    // This replaces any existing entry, dropping its page size as well.
    c.entries.insert(id, CacheEntry{QByteArray(), finished()});
}

int knownPageSize(const QByteArray& salt, const QString& keyText) {
    Cache& c = cache();
    const QByteArray id = cacheKey(salt, keyText.toUtf8());
    const std::lock_guard<std::mutex> g(c.lock);
    auto it = c.entries.constFind(id);
    return it != c.entries.constEnd() && it->ready.isFinished() ? it->pageSize : 0;
}

void rememberPageSize(const QByteArray& salt, const QString& keyText, int pageSize) {
    Cache& c = cache();
    const QByteArray id = cacheKey(salt, keyText.toUtf8());
    const std::lock_guard<std::mutex> g(c.lock);
    auto it = c.entries.find(id);
    // Without a finished entry the size is not kept, so a pair that was never derived gets no page
    // size.
    if (it != c.entries.end() && it->ready.isFinished())
        it->pageSize = pageSize;
}

void forgetPageSizes() {
    Cache& c = cache();
    const std::lock_guard<std::mutex> g(c.lock);
    for (CacheEntry& e : c.entries)
        e.pageSize = 0;
}

void deriveInBackground(const QString& path, const QString& keyText, std::function<void()> then) {
    const QByteArray salt = readSalt(path);
    if (salt.isEmpty() || keyText.isEmpty())
        return;
    Cache& c = cache();
    const QByteArray text = keyText.toUtf8();
    const QByteArray id = cacheKey(salt, text);
    const std::lock_guard<std::mutex> g(c.lock);
    auto it = c.entries.find(id);
    // The call ends here when an entry exists and there is nothing more to do: no follow-up work
    // was asked for, the page size is known, or a derivation is still pending. So it goes on for a
    // new pair, or for a finished key with `then` and no page size.
    if (it != c.entries.end() && (!then || it->pageSize != 0 || !it->ready.isFinished()))
        return;
    std::optional<QPromise<void>> promise;
    // Only a new entry gets a promise; a worker without one skips the derivation and runs only
    // `then`.
    if (it == c.entries.end()) {
        makeRoom(c);
        promise.emplace();
        promise->start();
        it = c.entries.insert(id, CacheEntry{QByteArray(), promise->future()});
    }
    std::optional<QPromise<void>> preparing;
    if (then) {
        preparing.emplace();
        preparing->start();
        it->prepared = preparing->future();
    }
    // The thread starts while the lock is still held, so the worker's own locking waits until this
    // call returns.
    c.workers.emplace_back([id, text, salt, then = std::move(then), promise = std::move(promise),
                            preparing = std::move(preparing)]() mutable {
        if (promise) {
            const QByteArray raw = rawKey(text, salt);
            {
                Cache& c = cache();
                const std::lock_guard<std::mutex> g(c.lock);
                auto it = c.entries.find(id);
                if (it != c.entries.end())
                    it->rawKey = raw;
            }
            // rawKey is stored before the promise finishes, because rawKeyFor reads rawKey as soon
            // as the future is done.
            promise->finish();
        }
        if (then) {
            then();
            preparing->finish();
        }
    });
}

void finishBackgroundWork() {
    cache().joinWorkers();
}

QFuture<void> pendingDerivation(const QString& path, const QString& keyText) {
    const QByteArray salt = readSalt(path);
    if (salt.isEmpty() || keyText.isEmpty())
        return finished();
    Cache& c = cache();
    const QByteArray id = cacheKey(salt, keyText.toUtf8());
    const std::lock_guard<std::mutex> g(c.lock);
    auto it = c.entries.constFind(id);
    if (it == c.entries.constEnd())
        return finished();
    // The follow-up work is preferred because it finishes after the key, so a single wait covers
    // both.
    return it->prepared ? *it->prepared : it->ready;
}

void clearKeyCache() {
    Cache& c = cache();
    // Workers are joined first, so no worker is left to write into an entry after the clear.
    c.joinWorkers();
    const std::lock_guard<std::mutex> g(c.lock);
    c.entries.clear();
}

} // namespace db
