#pragma once
// The page key of an encrypted data file, derived once per file and key text.
//
// SQLCipher 3 turns a key text into the page key with PBKDF2-HMAC-SHA1 (64000 rounds,
// 32 bytes) salted with the first 16 bytes of the file. That costs tens of milliseconds,
// and the connection routine opens the file before nearly every action. So the derivation
// is done here, once for each (salt, key text), and the connection hands SQLCipher the
// ready key in its raw form x'<64 hex digits>', which skips the derivation. A file replaced
// by another one (a restored backup) has another salt and gets its own key. The cache keeps
// no key text: an entry is found by a digest of the salt and the key text.
//
// At start-up the derivation can run on a worker thread while the main window is built
// (deriveInBackground); an open that needs that key meanwhile waits for it, and
// pendingDerivation tells who would rather not wait when it ends.

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <functional>

namespace db {

inline constexpr int kSaltSize = 16;
inline constexpr int kKdfIterations = 64000;
inline constexpr int kKeySize = 32;

// PBKDF2 with HMAC-SHA1 (RFC 8018), by the crypto library; exposed for the tests. "" when
// `iterations` or `length` is below 1, or the library fails.
QByteArray pbkdf2Sha1(const QByteArray& password, const QByteArray& salt, int iterations,
                      int length);

// The raw key text "x'<hex>'" for a file whose first bytes are `salt`, from the cache or
// derived now (waiting for a derivation of the same key under way). Empty when `salt` is not
// kSaltSize bytes long.
QByteArray rawKeyFor(const QByteArray& salt, const QString& keyText);

// Marks the pair as one whose raw key did not open the file while the key text itself did
// (an SQLCipher built with other defaults): rawKeyFor then gives "" for it and the
// connection passes the key text. Also used by the tests.
void markRawKeyUnusable(const QByteArray& salt, const QString& keyText);

// The cipher page size a look at the file found for that salt and key text (files.h); 0 when
// none is known. A file keeps its salt and its page size for life.
int knownPageSize(const QByteArray& salt, const QString& keyText);
void rememberPageSize(const QByteArray& salt, const QString& keyText, int pageSize);
// Forgets the page sizes found and keeps the keys (benchmarks: the first open of a file).
void forgetPageSizes();

// Starts deriving the key of the data file at `path` on a worker thread, unless the key is
// known or under way, or the file cannot be read (its open then fails or derives as usual).
// `then` runs on that worker once the key is ready; it also gets a worker of its own when the
// key is known but no page size is known for the file (files.h: prepareInBackground).
void deriveInBackground(const QString& path, const QString& keyText,
                        std::function<void()> then = {});
// Waits for the work deriveInBackground started (benchmarks: the state the first action meets).
void finishBackgroundWork();

// The derivation under way for that file and key text, with the work deriveInBackground started
// to follow it (the look that learns the file's page size: whoever opens the file after it
// needs no look of its own); a finished future when there is none (the key is known, or
// nothing was started: an open derives it itself).
QFuture<void> pendingDerivation(const QString& path, const QString& keyText);

// The first kSaltSize bytes of a regular file; "" when it cannot be read.
QByteArray readSalt(const QString& path);

// Forgets every derived key (tests and benchmarks); waits for derivations under way.
void clearKeyCache();

} // namespace db
