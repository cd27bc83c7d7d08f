#include "platform/db/keycache.h"

#include <QCryptographicHash>
#include <QHash>

#include <cstring>

namespace db {
namespace {

struct CacheEntry {
    QByteArray rawKey; // "" = the raw key does not fit this file: pass the key text
};

QHash<QByteArray, CacheEntry>& cache() {
    static QHash<QByteArray, CacheEntry> entries;
    return entries;
}

// A digest of the pair, so the cache holds no key text.
QByteArray cacheKey(const QByteArray& salt, const QString& keyText) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(salt);
    h.addData(QByteArrayView("\0", 1));
    h.addData(keyText.toUtf8());
    return h.result();
}

constexpr int kMaxEntries = 32;

} // namespace

QByteArray pbkdf2Sha1(const QByteArray& password, const QByteArray& salt, int iterations,
                      int length) {
    // HMAC-SHA1 by hand on two reused hash objects: no allocation inside the loop, which
    // runs 64000 times per output block.
    constexpr int kBlock = 64;
    constexpr int kDigest = 20;
    QByteArray out;
    if (iterations < 1 || length < 1)
        return out;
    QByteArray key = password;
    if (key.size() > kBlock)
        key = QCryptographicHash::hash(key, QCryptographicHash::Sha1);
    key.resize(kBlock, '\0');
    QByteArray ipad(kBlock, '\0'), opad(kBlock, '\0');
    for (int i = 0; i < kBlock; ++i) {
        ipad[i] = char(key[i] ^ 0x36);
        opad[i] = char(key[i] ^ 0x5c);
    }
    QCryptographicHash inner(QCryptographicHash::Sha1), outer(QCryptographicHash::Sha1);
    char u[kDigest];
    char t[kDigest];
    auto hmac = [&](QByteArrayView message) {
        inner.reset();
        inner.addData(ipad);
        inner.addData(message);
        outer.reset();
        outer.addData(opad);
        outer.addData(inner.resultView());
        std::memcpy(u, outer.resultView().data(), kDigest);
    };
    for (quint32 block = 1; out.size() < length; ++block) {
        QByteArray first = salt;
        first.append(char(block >> 24)).append(char(block >> 16));
        first.append(char(block >> 8)).append(char(block));
        hmac(first);
        std::memcpy(t, u, kDigest);
        for (int i = 1; i < iterations; ++i) {
            hmac(QByteArrayView(u, kDigest));
            for (int j = 0; j < kDigest; ++j)
                t[j] = char(t[j] ^ u[j]);
        }
        out.append(t, kDigest);
    }
    out.truncate(length);
    return out;
}

QByteArray rawKeyFor(const QByteArray& salt, const QString& keyText) {
    if (salt.size() != kSaltSize)
        return QByteArray();
    const QByteArray id = cacheKey(salt, keyText);
    auto it = cache().constFind(id);
    if (it != cache().constEnd())
        return it->rawKey;
    const QByteArray key = pbkdf2Sha1(keyText.toUtf8(), salt, kKdfIterations, kKeySize);
    const QByteArray raw = "x'" + key.toHex() + "'";
    if (cache().size() >= kMaxEntries)
        cache().clear();
    cache().insert(id, CacheEntry{raw});
    return raw;
}

void markRawKeyUnusable(const QByteArray& salt, const QString& keyText) {
    if (salt.size() != kSaltSize)
        return;
    if (cache().size() >= kMaxEntries)
        cache().clear();
    cache().insert(cacheKey(salt, keyText), CacheEntry{QByteArray()});
}

void clearKeyCache() {
    cache().clear();
}

} // namespace db
