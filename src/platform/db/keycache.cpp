#include "platform/db/keycache.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QPromise>

// SHA1_Transform is the block function that PBKDF2 below needs; OpenSSL 3 keeps it, marked
// deprecated in favour of the EVP interface, which costs several times more per iteration.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace db {
namespace {

struct CacheEntry {
    QByteArray rawKey;   // "" = the raw key does not fit this file: pass the key text
    QFuture<void> ready; // finished once rawKey is set
    int pageSize = 0;    // the cipher page size the file was found to have; 0 = not known
};

struct Cache {
    std::mutex lock;
    QHash<QByteArray, CacheEntry> entries;
    std::vector<std::thread> workers;

    // Workers still running at exit finish first: they write into this cache.
    ~Cache() { joinWorkers(); }

    void joinWorkers() {
        std::vector<std::thread> running;
        {
            const std::lock_guard<std::mutex> g(lock);
            running.swap(workers);
        }
        for (std::thread& t : running)
            t.join();
    }
};

Cache& cache() {
    static Cache c;
    return c;
}

constexpr int kMaxEntries = 32;

// A digest of the pair, so the cache holds no key text.
QByteArray cacheKey(const QByteArray& salt, const QByteArray& keyText) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(salt);
    h.addData(QByteArrayView("\0", 1));
    h.addData(keyText);
    return h.result();
}

QByteArray rawKey(const QByteArray& keyText, const QByteArray& salt) {
    return "x'" + pbkdf2Sha1(keyText, salt, kKdfIterations, kKeySize).toHex() + "'";
}

QFuture<void> finished() {
    QPromise<void> p;
    p.start();
    p.finish();
    return p.future();
}

// Called with the lock held.
void makeRoom(Cache& c) {
    if (c.entries.size() < kMaxEntries)
        return;
    // Entries still being derived stay: their workers and waiters expect them.
    for (auto it = c.entries.begin(); it != c.entries.end();)
        it = it->ready.isFinished() ? c.entries.erase(it) : std::next(it);
}

} // namespace

namespace {

void putBigEndian(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

// The digest held in a SHA-1 state after whole blocks.
void digestOf(const SHA_CTX& state, unsigned char* out) {
    putBigEndian(out, state.h0);
    putBigEndian(out + 4, state.h1);
    putBigEndian(out + 8, state.h2);
    putBigEndian(out + 12, state.h3);
    putBigEndian(out + 16, state.h4);
}

} // namespace

namespace {

constexpr int kShaBlock = SHA_CBLOCK;         // 64
constexpr int kShaDigest = SHA_DIGEST_LENGTH; // 20

// HMAC-SHA1 with a key, as the SHA-1 states after its inner and outer pad blocks.
struct HmacPads {
    SHA_CTX inner, outer;
    ~HmacPads() { OPENSSL_cleanse(this, sizeof *this); }
};

// Block `index` of PBKDF2 (its 20 bytes, into `out`). Every iteration of HMAC-SHA1 over a
// 20-byte value is two SHA-1 blocks: each runs the block function on a saved pad state, with
// the message's padding written once. The generic interface would copy, set up and wipe two
// contexts per iteration, for the same result.
void pbkdf2Block(const HmacPads& pads, const QByteArray& salt, int iterations, uint32_t index,
                 unsigned char* out) {
    // One block holding a 20-byte message after a pad block: the message, 0x80, zeros and
    // the length in bits (64 + 20 bytes = 672 bits).
    unsigned char block[kShaBlock] = {};
    block[kShaDigest] = 0x80;
    putBigEndian(block + kShaBlock - 4, (kShaBlock + kShaDigest) * 8);
    unsigned char u[kShaDigest], counter[4];
    putBigEndian(counter, index);
    SHA_CTX c = pads.inner;
    SHA1_Update(&c, salt.constData(), size_t(salt.size()));
    SHA1_Update(&c, counter, sizeof counter);
    SHA1_Final(u, &c);
    c = pads.outer;
    SHA1_Update(&c, u, kShaDigest);
    SHA1_Final(u, &c);
    std::memcpy(out, u, kShaDigest);
    for (int i = 1; i < iterations; ++i) {
        std::memcpy(block, u, kShaDigest);
        c = pads.inner;
        SHA1_Transform(&c, block);
        digestOf(c, block);
        c = pads.outer;
        SHA1_Transform(&c, block);
        digestOf(c, u);
        for (int k = 0; k < kShaDigest; ++k)
            out[k] ^= u[k];
    }
    OPENSSL_cleanse(&c, sizeof c);
    OPENSSL_cleanse(block, sizeof block);
    OPENSSL_cleanse(u, sizeof u);
}

} // namespace

// The key derivation is most of the start-up's wait for the data file. A 32-byte key is two
// PBKDF2 blocks that depend on nothing but the password and salt: with many iterations, the
// blocks after the first are derived on threads of their own meanwhile.
QByteArray pbkdf2Sha1(const QByteArray& password, const QByteArray& salt, int iterations,
                      int length) {
    if (iterations < 1 || length < 1)
        return QByteArray();
    unsigned char key[kShaBlock] = {};
    if (password.size() > kShaBlock)
        SHA1(reinterpret_cast<const unsigned char*>(password.constData()), size_t(password.size()),
             key);
    else
        std::memcpy(key, password.constData(), size_t(password.size()));
    HmacPads pads;
    unsigned char pad[kShaBlock];
    for (int i = 0; i < kShaBlock; ++i)
        pad[i] = key[i] ^ 0x36;
    SHA1_Init(&pads.inner);
    SHA1_Update(&pads.inner, pad, kShaBlock);
    for (int i = 0; i < kShaBlock; ++i)
        pad[i] = key[i] ^ 0x5c;
    SHA1_Init(&pads.outer);
    SHA1_Update(&pads.outer, pad, kShaBlock);
    OPENSSL_cleanse(key, sizeof key);
    OPENSSL_cleanse(pad, sizeof pad);

    const int blocks = (length + kShaDigest - 1) / kShaDigest;
    std::vector<unsigned char> sums(size_t(blocks) * kShaDigest);
    constexpr int kIterationsWorthAThread = 4096;
    std::vector<std::thread> others;
    for (int b = 1; b < blocks && iterations >= kIterationsWorthAThread; ++b) {
        try {
            others.emplace_back(pbkdf2Block, std::cref(pads), std::cref(salt), iterations,
                                uint32_t(b + 1), sums.data() + size_t(b) * kShaDigest);
        } catch (const std::system_error&) {
            break; // no thread to be had: this one derives the rest
        }
    }
    pbkdf2Block(pads, salt, iterations, 1, sums.data());
    for (int b = 1 + int(others.size()); b < blocks; ++b)
        pbkdf2Block(pads, salt, iterations, uint32_t(b + 1), sums.data() + size_t(b) * kShaDigest);
    for (std::thread& t : others)
        t.join();
    QByteArray out(reinterpret_cast<const char*>(sums.data()), length);
    OPENSSL_cleanse(sums.data(), sums.size());
    return out;
}

QByteArray readSalt(const QString& path) {
    const QByteArray file = QFileInfo(path).absoluteFilePath().toUtf8();
    const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return QByteArray();
    struct stat st {};
    QByteArray salt(kSaltSize, '\0');
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                    ::pread(fd, salt.data(), size_t(kSaltSize), 0) == kSaltSize;
    ::close(fd);
    return ok ? salt : QByteArray();
}

QByteArray rawKeyFor(const QByteArray& salt, const QString& keyText) {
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
    if (wait.isValid()) {
        wait.waitForFinished();
        const std::lock_guard<std::mutex> g(c.lock);
        auto it = c.entries.constFind(id);
        if (it != c.entries.constEnd())
            return it->rawKey;
    }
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
    if (it != c.entries.end() && (!then || it->pageSize != 0 || !it->ready.isFinished()))
        return;
    std::optional<QPromise<void>> promise;
    if (it == c.entries.end()) {
        makeRoom(c);
        promise.emplace();
        promise->start();
        c.entries.insert(id, CacheEntry{QByteArray(), promise->future()});
    }
    c.workers.emplace_back(
        [id, text, salt, then = std::move(then), promise = std::move(promise)]() mutable {
            if (promise) {
                const QByteArray raw = rawKey(text, salt);
                {
                    Cache& c = cache();
                    const std::lock_guard<std::mutex> g(c.lock);
                    auto it = c.entries.find(id);
                    if (it != c.entries.end())
                        it->rawKey = raw;
                }
                promise->finish();
            }
            if (then)
                then();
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
    return it == c.entries.constEnd() ? finished() : it->ready;
}

void clearKeyCache() {
    Cache& c = cache();
    c.joinWorkers();
    const std::lock_guard<std::mutex> g(c.lock);
    c.entries.clear();
}

} // namespace db
