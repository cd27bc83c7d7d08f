#pragma once
// The page key of an encrypted data file, derived once per file and key text.
//
// SQLCipher 3 turns a key text into the page key with PBKDF2-HMAC-SHA1 (64000 rounds,
// 32 bytes) salted with the first 16 bytes of the file. That costs tens of milliseconds,
// and the connection routine opens the file before nearly every action. So the derivation
// is done here, once for each (salt, key text), and the connection hands SQLCipher the
// ready key in its raw form x'<64 hex digits>', which skips the derivation. The cache is
// keyed by a digest of the salt and the key text, so no key text is kept as a map key; a
// file replaced by another one (a restored backup) has another salt and gets its own key.

#include <QByteArray>
#include <QString>

namespace db {

inline constexpr int kSaltSize = 16;
inline constexpr int kKdfIterations = 64000;
inline constexpr int kKeySize = 32;

// PBKDF2 with HMAC-SHA1 (RFC 8018); exposed for the tests.
QByteArray pbkdf2Sha1(const QByteArray& password, const QByteArray& salt, int iterations,
                      int length);

// The raw key text "x'<hex>'" for a file whose first bytes are `salt`, from the cache or
// derived now. Empty when `salt` is not kSaltSize bytes long.
QByteArray rawKeyFor(const QByteArray& salt, const QString& keyText);

// Marks the pair as one whose raw key did not open the file while the key text itself did
// (an SQLCipher built with other defaults): rawKeyFor then gives "" for it and the
// connection passes the key text. Also used by the tests.
void markRawKeyUnusable(const QByteArray& salt, const QString& keyText);

// Forgets every derived key (tests and benchmarks).
void clearKeyCache();

} // namespace db
