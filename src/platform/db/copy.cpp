#include "platform/db/copy.h"

#include "platform/db/connection.h"
#include "platform/db/copyfiles.h"
#include "platform/db/failure.h"
#include "platform/db/files.h"
#include "platform/db/keycache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>

#include <openssl/crypto.h>
#include <sqlcipher/sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace db {
namespace {

constexpr const char* kTablesQuery =
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('agenda', "
    "'compromisso', 'anotacoes', 'senhas', 'livros', 'cadcd', 'lucrodesp', 'arquivos')";
constexpr int kTableCount = 8;

class Handle {
public:
    Handle() = default;
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    void close() {
        if (h)
            sqlite3_close_v2(h);
        h = nullptr;
    }
    sqlite3* h = nullptr;
};

bool isSpaceError(sqlite3* h, int rc) {
    if ((rc & 0xff) == SQLITE_FULL)
        return true;
    const int e = systemErrorBehind(h, rc);
    return e == ENOSPC || e == EFBIG || e == EDQUOT;
}

CopyResult failure(const QString& error, bool diskFull = false) {
    CopyResult r;
    r.status = CopyStatus::Failed;
    // A full disk is said plainly: the path is in the message that shows it.
    r.error = diskFull ? describeFailure(SQLITE_FULL) : error;
    r.diskFull = diskFull;
    return r;
}

CopyResult invalid(const QString& error) {
    CopyResult r;
    r.status = CopyStatus::SourceInvalid;
    r.error = error;
    return r;
}

CopyResult copied() {
    CopyResult r;
    r.status = CopyStatus::Copied;
    return r;
}

// One text value of the first row, or "" when there is none.
QString firstText(sqlite3* h, const char* sql, int* rc = nullptr) {
    sqlite3_stmt* st = nullptr;
    int code = sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    QString value;
    if (code == SQLITE_OK) {
        code = sqlite3_step(st);
        if (code == SQLITE_ROW) {
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            code = SQLITE_OK;
        } else if (code == SQLITE_DONE) {
            code = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    if (rc)
        *rc = code;
    return value;
}

qint64 firstNumber(sqlite3* h, const char* sql, int* rc) {
    bool ok = false;
    const qint64 n = firstText(h, sql, rc).toLongLong(&ok);
    return ok ? n : -1;
}

// Waits out another program's commit by trying again every millisecond. SQLite's own busy
// timeout sleeps ever longer between tries and can miss every short gap between the commits
// of a busy writer until it gives up; a copy only needs one gap to take its read lock.
int retryEveryMillisecond(void*, int tries) {
    if (tries >= busyTimeoutMs())
        return 0;
    sqlite3_sleep(1);
    return 1;
}

// Opens the file with the key and page size a look found, checking first (before any page is
// read) that it is still the file looked at.
int tryOpen(const QByteArray& uri, int flags, const FileKey& key, Handle& out) {
    out.close();
    int rc = openAsLookedAt(uri, flags, key, &out.h);
    if (rc == SQLITE_OK) {
        sqlite3_busy_handler(out.h, retryEveryMillisecond, nullptr);
        rc = sqlite3_exec(out.h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    return rc;
}

// Whether the engine's code `rc`, met on a file whose first page read with the key, tells of
// damage: a page that fails the cipher's check (the engine stops with its generic error, as no
// statement of ours is wrong), or one the engine calls corrupt or no database.
bool isDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_ERROR || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Why a data file did not open: it is not there, it is no data file (empty, another key or
// format, damaged), or something else stood in the way (in use by another program, no
// permission, a disk error): only the first two may be replaced by a restore.
enum class OpenFault { None, Missing, NotData, Other };

// Opens a data file with its key, for reading and writing. The cipher page size is found
// first on a look that never plays a journal back (files.h), so a hot journal is only ever
// rolled back with the file's own page size.
bool openKeyed(const QString& path, const QString& keyText, Handle& out, int* pageSize,
               bool* usedRaw, QString* error, OpenFault* fault = nullptr) {
    OpenFault ignored = OpenFault::None;
    OpenFault& why = fault ? *fault : ignored;
    why = OpenFault::Other;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        why = OpenFault::Missing;
        *error = QStringLiteral("o arquivo não existe: %1").arg(path);
        return false;
    }
    if (!info.isFile()) {
        *error = QStringLiteral("o caminho não é um arquivo: %1").arg(path);
        return false;
    }
    if (info.size() == 0) {
        why = OpenFault::NotData;
        *error = QStringLiteral("o arquivo está vazio: %1").arg(path);
        return false;
    }
    const QString absolute = followLinks(path);
    const QByteArray uri = QUrl::fromLocalFile(absolute).toEncoded();
    for (int round = 0; round < 3; ++round) {
        const FileKey key = findFileKey(absolute, keyText);
        if (!key.ok()) {
            if (key.code == SQLITE_NOTADB || key.message.isEmpty()) {
                why = OpenFault::NotData;
                *error = QStringLiteral("o arquivo não é um banco de dados do software ou foi "
                                        "gravado com outra chave: %1")
                             .arg(path);
            } else {
                *error =
                    QStringLiteral("não foi possível ler o arquivo %1: %2").arg(path, key.message);
            }
            return false;
        }
        const int rc = tryOpen(uri, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, key, out);
        if (rc == kFileReplaced)
            continue;
        if (rc != SQLITE_OK) {
            if (isDamageCode(rc)) {
                why = OpenFault::NotData;
                *error = QStringLiteral("o arquivo está danificado: %1").arg(path);
            } else {
                *error = QStringLiteral("não foi possível abrir %1: %2")
                             .arg(path, describeFailure(out.h));
            }
            out.close();
            return false;
        }
        why = OpenFault::None;
        *pageSize = key.pageSize;
        *usedRaw = key.raw;
        return true;
    }
    out.close();
    *error = QStringLiteral("o arquivo %1 foi trocado por outro durante a abertura").arg(path);
    return false;
}

// integrity_check "ok" (unless `integrity` is false) and the data file's tables, on an open
// connection. `fault`, on false: NotData for a damaged file or one without the tables, Other
// when the check itself could not run (the file in use by another program, a disk error).
bool checkOpen(sqlite3* h, QString* error, bool integrity = true, OpenFault* fault = nullptr) {
    OpenFault ignored = OpenFault::None;
    OpenFault& why = fault ? *fault : ignored;
    why = OpenFault::Other;
    int rc = SQLITE_OK;
    const QString result =
        integrity ? firstText(h, "PRAGMA integrity_check", &rc) : QStringLiteral("ok");
    if (rc == SQLITE_OK && result == QLatin1String("ok")) {
        const qint64 tables = firstNumber(h, kTablesQuery, &rc);
        if (rc == SQLITE_OK && tables == kTableCount) {
            why = OpenFault::None;
            return true;
        }
        if (rc == SQLITE_OK) {
            why = OpenFault::NotData;
            *error = QStringLiteral("o arquivo não tem as tabelas do banco de dados do software");
            return false;
        }
    }
    if (rc != SQLITE_OK && !isDamageCode(rc)) {
        *error = describeFailure(h);
        return false;
    }
    why = OpenFault::NotData;
    *error = rc != SQLITE_OK ? QStringLiteral("o arquivo está danificado")
                             : QStringLiteral("o arquivo está danificado (%1)").arg(result);
    return false;
}

bool sameFile(const QString& a, const QString& b) {
    const QFileInfo x(a);
    const QFileInfo y(b);
    return x.exists() && y.exists() && x.canonicalFilePath() == y.canonicalFilePath();
}

// "<file><suffix>.antes-da-restauracao", with "-2", "-3", ... when that is taken.
QString asideName(const QString& file, const QString& suffix) {
    const QString base = file + suffix + QStringLiteral(".antes-da-restauracao");
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

// Whether a read under the transaction held on `h` is refused as damage. A page that fails the
// cipher's check leaves the pager of its file refusing every read until that transaction ends,
// even where the copy that read it went on to its end (the last page is read last).
bool pagerRefusesReads(sqlite3* h, int* rc) {
    *rc = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    return *rc != SQLITE_OK;
}

// The name of the scratch database on its own connection.
constexpr const char* kScratch = "scratch";

// A private temporary database with the page size `pageSize`, encrypted under a random key of its
// own, on a connection of its own: what a copy made only to read every page of a file writes to.
// It is a file, not memory, which would have to hold as much as the file read: the engine's
// temporary databases live in memory unless told otherwise, so the connection asks for files
// before the scratch database is attached. The engine makes that file in its folder of temporary
// files (SQLITE_TMPDIR, TMPDIR, /var/tmp, /tmp) and removes its name at once, so that nothing is
// left even by a program killed part way; it writes only what its cache of a few pages cannot
// hold, and writes nothing to a journal.
int openScratch(Handle& scratch, int pageSize) {
    int rc = sqlite3_open_v2(":memory:", &scratch.h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(scratch.h, "PRAGMA temp_store = FILE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray attach = QByteArray("ATTACH '' AS ") + kScratch;
        rc = sqlite3_exec(scratch.h, attach.constData(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        // x'<hex>', built in place and wiped once the engine has it.
        static constexpr char kHex[] = "0123456789abcdef";
        QByteArray bytes(kKeySize, '\0');
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                              kKeySize / int(sizeof(quint32)));
        QByteArray key(2 * kKeySize + 3, '\'');
        key[0] = 'x';
        for (int i = 0; i < kKeySize; ++i) {
            key[2 + 2 * i] = kHex[(uchar(bytes[i]) >> 4) & 0xf];
            key[3 + 2 * i] = kHex[uchar(bytes[i]) & 0xf];
        }
        rc = sqlite3_key_v2(scratch.h, kScratch, key.constData(), int(key.size()));
        OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
        OPENSSL_cleanse(key.data(), size_t(key.size()));
    }
    const QByteArray pragmas[] = {"cipher_page_size = " + QByteArray::number(pageSize),
                                  "journal_mode = OFF", "cache_size = -1024"};
    for (const QByteArray& pragma : pragmas) {
        if (rc != SQLITE_OK)
            break;
        const QByteArray sql = QByteArray("PRAGMA ") + kScratch + '.' + pragma;
        rc = sqlite3_exec(scratch.h, sql.constData(), nullptr, nullptr, nullptr);
    }
    return rc;
}

// A full disk under the scratch database, told with the folder where the engine makes its
// temporary files, which may not be the disk of the file read; "" for any other failure.
QString scratchFull(sqlite3* scratch, int rc) {
    if (!isSpaceError(scratch, rc))
        return QString();
    char* name = nullptr;
    QString folder;
    if (sqlite3_file_control(scratch, kScratch, SQLITE_FCNTL_TEMPFILENAME, &name) == SQLITE_OK &&
        name)
        folder = QFileInfo(QFile::decodeName(name)).absolutePath();
    sqlite3_free(name);
    if (folder.isEmpty())
        return describeFailure(SQLITE_FULL);
    return QStringLiteral("Não há espaço livre no disco da pasta de arquivos temporários %1. "
                          "Libere espaço e tente de novo.")
        .arg(folder);
}

// Whether every page of the file open on `h` reads through the cipher, its free pages too, which
// no statement and not even integrity_check reads: the backup API copies them all into a scratch
// database, under one read transaction (the caller's, or one of its own). On false, *why tells
// why, and `damaged` whether a page fails the cipher's check (or is corrupt); otherwise the file
// could not be read to its end (in use by another program, a disk error, no room for the scratch
// database).
bool everyPageReads(sqlite3* h, int pageSize, bool* damaged, QString* why) {
    *damaged = false;
    const bool ownTransaction = sqlite3_get_autocommit(h) != 0;
    int rc = ownTransaction ? sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) : SQLITE_OK;
    if (ownTransaction && rc == SQLITE_OK)
        pagerRefusesReads(h, &rc);
    Handle scratch;
    if (rc == SQLITE_OK && openScratch(scratch, pageSize) == SQLITE_OK) {
        if (sqlite3_backup* b = sqlite3_backup_init(scratch.h, kScratch, h, "main")) {
            const int step = sqlite3_backup_step(b, -1);
            const int finish = sqlite3_backup_finish(b);
            // The scratch database is new, and reads back only pages it wrote itself, under its
            // own key: a page that fails is the file's. A write it refused is its own failure.
            rc = step != SQLITE_DONE ? step : finish;
            if (rc == SQLITE_OK)
                pagerRefusesReads(h, &rc);
            else
                *why = scratchFull(scratch.h, rc);
        } else {
            *why = describeFailure(scratch.h);
        }
    } else if (rc == SQLITE_OK) {
        *why = describeFailure(scratch.h);
    }
    if (ownTransaction)
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && why->isEmpty())
        return true;
    *damaged = isDamageCode(rc);
    if (why->isEmpty())
        *why = describeFailure(rc);
    return false;
}

// A source opened, checked and held in a read transaction: nobody can commit a change to it
// until release().
struct Source {
    QString path;
    Handle db;
    int pageSize = 0;
    bool usedRaw = false;
    qint64 pages = 0;
    void release() {
        if (db.h)
            sqlite3_exec(db.h, "COMMIT", nullptr, nullptr, nullptr);
    }
};

// Opens `path` as the source of a copy and holds its read lock. `integrity`: run the full
// check on the source too (a backup to restore); a backup of the data file checks only its
// copy, which an engine copy of a damaged file fails as well.
bool openSource(const QString& path, const QString& keyText, Source& src, QString* error,
                bool integrity, OpenFault* fault) {
    src.path = path;
    if (!openKeyed(path, keyText, src.db, &src.pageSize, &src.usedRaw, error, fault))
        return false;
    if (fault)
        *fault = OpenFault::Other;
    int rc = sqlite3_exec(src.db.h, "BEGIN", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        *error = QStringLiteral("não foi possível ler %1: %2").arg(path, describeFailure(src.db.h));
        return false;
    }
    // The first read takes the shared lock, waiting out a writer that is committing.
    if (!checkOpen(src.db.h, error, integrity, fault))
        return false;
    // A backup to restore is read to its end, every page, before anything is touched: a page
    // that fails the cipher's check is met, where a copy could not stop, in a free page too.
    bool damaged = false;
    QString why;
    if (integrity && !everyPageReads(src.db.h, src.pageSize, &damaged, &why)) {
        if (fault)
            *fault = damaged ? OpenFault::NotData : OpenFault::Other;
        *error = damaged ? QStringLiteral("o arquivo está danificado: %1").arg(path)
                         : QStringLiteral("não foi possível ler %1: %2").arg(path, why);
        return false;
    }
    if (fault)
        *fault = OpenFault::Other;
    src.pages = firstNumber(src.db.h, "PRAGMA page_count", &rc);
    if (rc != SQLITE_OK || src.pages <= 0) {
        *error = QStringLiteral("não foi possível ler %1: %2").arg(path, describeFailure(src.db.h));
        return false;
    }
    if (fault)
        *fault = OpenFault::None;
    return true;
}

// What a copy through the backup API came to.
struct CopyRun {
    bool ok = false;
    QString error;              // why not, in Portuguese
    bool diskFull = false;      // a write refused for lack of space
    bool pageFailed = false;    // a page stopped it: one that fails the cipher's check, or corrupt
    bool sourceDamaged = false; // that page is the source's
};

// Copies every page of the source into `dest` in one step, inside the source's read
// transaction. The engine reads each page of the source and, where `dest` holds one already,
// the page it writes over: a page of either that fails the cipher's check stops the copy with the
// same generic code (the source's last page leaves its pager refusing reads instead). The source,
// still held, is then read again to its end to tell whose page it was.
CopyRun runBackup(sqlite3* dest, const Source& src) {
    CopyRun run;
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", src.db.h, "main");
    if (!b) {
        run.diskFull = isSpaceError(dest, sqlite3_errcode(dest));
        run.error = describeFailure(dest);
        return run;
    }
    const int step = sqlite3_backup_step(b, -1);
    const int finish = sqlite3_backup_finish(b);
    int rc = step != SQLITE_DONE ? step : finish;
    if (rc == SQLITE_OK && !pagerRefusesReads(src.db.h, &rc)) {
        run.ok = true;
        return run;
    }
    run.diskFull = isSpaceError(dest, rc);
    // The failure is told on the target's connection, or on no connection at all.
    run.error = sqlite3_errcode(dest) != SQLITE_OK ? describeFailure(dest) : describeFailure(rc);
    run.pageFailed = isDamageCode(rc);
    if (!run.pageFailed)
        return run;
    QString why;
    bool damaged = false;
    if (everyPageReads(src.db.h, src.pageSize, &damaged, &why)) {
        run.error = QStringLiteral("uma página não pôde ser lida durante a cópia, mas foi lida "
                                   "inteira logo depois. Tente de novo.");
    } else if (damaged) {
        run.sourceDamaged = true;
        run.error = QStringLiteral("o arquivo está danificado: %1").arg(src.path);
    } else {
        run.error = QStringLiteral("não foi possível ler %1: %2").arg(src.path, why);
    }
    return run;
}

// Opens a finished copy again with the key and checks it against the source. A data file
// restored in place may already hold later writes of another program: its page count is not
// compared (`samePages` false).
bool verifyCopy(const QString& path, const QString& keyText, const Source& src, QString* error,
                bool samePages = true) {
    Handle h;
    int pageSize = 0;
    bool raw = false;
    if (!openKeyed(path, keyText, h, &pageSize, &raw, error))
        return false;
    if (!checkOpen(h.h, error))
        return false;
    int rc = SQLITE_OK;
    const qint64 pages = firstNumber(h.h, "PRAGMA page_count", &rc);
    if (pageSize != src.pageSize || (samePages && pages != src.pages)) {
        *error = QStringLiteral("a cópia não corresponde ao original (%1 de %2 páginas)")
                     .arg(pages)
                     .arg(src.pages);
        return false;
    }
    return true;
}

// Builds a checked copy of the source in a new temporary file beside `target` (locked while
// `temp` lives). False on failure, with the reason in *result and nothing left behind.
bool prepareBeside(const QString& target, const QString& keyText, const Source& src,
                   TempBeside& temp, CopyResult* result) {
    QString notMade;
    bool noSpace = false;
    if (!temp.create(target, &notMade, &noSpace)) {
        *result = failure(notMade, noSpace);
        return false;
    }
    const QString path = temp.path();
    auto discard = [&](const CopyResult& r) {
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
        *result = r;
        return false;
    };

    Handle dest;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &dest.h, SQLITE_OPEN_READWRITE,
                             nullptr);
    // The copy's key: the ready raw key with a salt of its own where the source took one
    // (no second key derivation), otherwise the key text. Built in place and wiped once the
    // engine has it: no copy of the key is left in freed memory.
    QByteArray key;
    if (rc == SQLITE_OK && src.usedRaw) {
        QByteArray salt(kSaltSize, '\0');
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                              kSaltSize / int(sizeof(quint32)));
        const QByteArray raw = rawKeyFor(salt, keyText); // x'<hex>'
        if (raw.size() == 2 * kKeySize + 3) {
            key.reserve(raw.size() + 2 * kSaltSize);
            key.append(raw.constData(), raw.size() - 1).append(salt.toHex()).append('\'');
        }
    }
    if (key.isEmpty())
        key = keyText.toUtf8();
    if (rc == SQLITE_OK)
        rc = sqlite3_key(dest.h, key.constData(), int(key.size()));
    OPENSSL_cleanse(key.data(), size_t(key.size()));
    if (rc == SQLITE_OK) {
        const QByteArray pragma = "PRAGMA cipher_page_size = " + QByteArray::number(src.pageSize);
        rc = sqlite3_exec(dest.h, pragma.constData(), nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK)
        return discard(failure(describeFailure(dest.h), isSpaceError(dest.h, rc)));
    const CopyRun run = runBackup(dest.h, src);
    dest.close();
    QString why;
    if (run.ok && verifyCopy(path, keyText, src, &why))
        return true;
    // A copy that failed on its own target is a failed copy; one that failed on a damaged
    // source (still locked, so it is checked now as it was copied) says so.
    if (run.sourceDamaged)
        return discard(invalid(run.error));
    if (!run.diskFull && !checkOpen(src.db.h, &why))
        return discard(invalid(why));
    return discard(failure(run.ok ? why : run.error, run.diskFull));
}

// Moves a journal or write-ahead log left beside `target` aside (either would be played into
// whatever file bears the name next), then renames `temp` over `target`. Where `lock` holds the
// old file, the name must still name that file: another one renamed into its place is not the
// copy's to replace, and counts as a file in use.
CopyResult putInPlace(const QString& temp, const QString& target, const WriteLock& lock) {
    if (lock.held() && !lock.stillNamed()) {
        QFile::remove(temp);
        return failure(QStringLiteral("não foi possível gravar %1: %2")
                           .arg(target, describeFailure(SQLITE_BUSY)));
    }
    const QFileInfo old(target);
    takePermissionsOf(temp, target);
    std::vector<std::pair<QString, QString>> moved; // from, to
    auto moveBack = [&] {
        for (const auto& [from, to] : moved)
            std::rename(QFile::encodeName(to).constData(), QFile::encodeName(from).constData());
        QFile::remove(temp);
    };
    for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-wal")}) {
        const QString log = target + suffix;
        if (!QFileInfo::exists(log))
            continue;
        const QString aside = asideName(target, suffix);
        if (std::rename(QFile::encodeName(log).constData(), QFile::encodeName(aside).constData()) !=
            0) {
            moveBack();
            return failure(QStringLiteral("não foi possível mover o diário antigo %1").arg(log));
        }
        moved.emplace_back(log, aside);
    }
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) !=
        0) {
        const int e = errno;
        moveBack();
        return failure(
            QStringLiteral("não foi possível gravar %1: %2").arg(target, describeSystemError(e)));
    }
    syncFolder(old.absolutePath());
    return copied();
}

// Whether the data file at `path` is damaged: it is no data file, a page of it (a free one too)
// fails the cipher's check, or the engine's check finds it broken. A file in use by another
// program, or that cannot be read, is not: *unread then says why it could not be told.
bool fileIsDamaged(const QString& path, const QString& keyText, QString* unread) {
    Handle h;
    int pageSize = 0;
    bool raw = false;
    QString why;
    OpenFault fault = OpenFault::None;
    if (!openKeyed(path, keyText, h, &pageSize, &raw, &why, &fault)) {
        if (fault == OpenFault::NotData)
            return true;
        *unread = why;
        return false;
    }
    bool damaged = false;
    if (!everyPageReads(h.h, pageSize, &damaged, &why)) {
        if (damaged)
            return true;
        *unread = QStringLiteral("não foi possível ler %1: %2").arg(path, why);
        return false;
    }
    if (checkOpen(h.h, &why, true, &fault))
        return false;
    if (fault == OpenFault::NotData)
        return true;
    *unread = why;
    return false;
}

} // namespace

QString asideJournalName(const QString& file) {
    return asideName(file, QStringLiteral("-journal"));
}

bool checkDatabase(const QString& path, const QString& keyText, QString* error) {
    QString why;
    Handle h;
    int pageSize = 0;
    bool raw = false;
    const bool ok = openKeyed(path, keyText, h, &pageSize, &raw, &why) && checkOpen(h.h, &why);
    if (error)
        *error = why;
    return ok;
}

CopyResult backupDatabase(const QString& source, const QString& chosen, const QString& keyText) {
    if (chosen.isEmpty())
        return failure(QStringLiteral("nenhum arquivo de destino"));
    const QString target = followLinks(chosen);
    if (sameFile(source, target)) {
        CopyResult r;
        r.status = CopyStatus::SameFile;
        return r;
    }
    if (!QFileInfo(source).isFile())
        return failure(QStringLiteral("o arquivo não existe: %1").arg(source));
    Source src;
    QString error;
    OpenFault fault = OpenFault::None;
    // A source in use by another program, or that cannot be read, is no invalid one.
    if (!openSource(source, keyText, src, &error, false, &fault))
        return fault == OpenFault::Other ? failure(error) : invalid(error);
    if (QFileInfo(target).isDir())
        return failure(QStringLiteral("o destino é uma pasta: %1").arg(target));
    removeLeftovers(target);
    TempBeside temp;
    CopyResult result;
    const bool ready = prepareBeside(target, keyText, src, temp, &result);
    src.release();
    if (!ready)
        return result;
    // An old backup that another program is changing is that program's until it is done: the
    // copy takes its place only under its write lock. One that this user may only read has no
    // write lock to take, and is replaced as any other file.
    WriteLock lock;
    QString why;
    if (QFileInfo::exists(target) && lock.take(target, &why) == WriteLock::Result::Failed) {
        QFile::remove(temp.path());
        return failure(why);
    }
    return putInPlace(temp.path(), target, lock);
}

CopyResult restoreDatabase(const QString& backup, const QString& chosen, const QString& keyText) {
    if (chosen.isEmpty())
        return failure(QStringLiteral("nenhum banco de dados"));
    const QString dataFile = followLinks(chosen);
    if (sameFile(backup, dataFile)) {
        CopyResult r;
        r.status = CopyStatus::SameFile;
        return r;
    }
    if (!QFileInfo(backup).isFile())
        return failure(QStringLiteral("o arquivo não existe: %1").arg(backup));
    Source src;
    QString error;
    OpenFault sourceFault = OpenFault::None;
    if (!openSource(backup, keyText, src, &error, true, &sourceFault))
        return sourceFault == OpenFault::Other ? failure(error) : invalid(error);
    int rc = SQLITE_OK;
    const qint64 version = firstNumber(src.db.h, "PRAGMA user_version", &rc);
    if (rc != SQLITE_OK)
        return invalid(
            QStringLiteral("não foi possível ler %1: %2").arg(backup, describeFailure(src.db.h)));
    if (version > kNewestKnownVersion) {
        CopyResult r = invalid(QStringLiteral("o arquivo foi gravado por uma versão mais nova do "
                                              "programa (formato %1): %2")
                                   .arg(version)
                                   .arg(backup));
        r.newerFormat = true;
        return r;
    }
    if (!QFileInfo(QFileInfo(dataFile).absolutePath()).isDir())
        return failure(QStringLiteral("a pasta do banco de dados não existe: %1").arg(dataFile));
    removeLeftovers(dataFile);

    // A data file that opens with the key and has the backup's page size takes the backup
    // in place, under the engine's write lock: a failure part way rolls back.
    Handle data;
    int pageSize = 0;
    bool raw = false;
    QString why;
    OpenFault fault = OpenFault::None;
    const bool opened = openKeyed(dataFile, keyText, data, &pageSize, &raw, &why, &fault);
    // A data file that another program is writing, or that cannot be read, is not damaged: it
    // is left as it is, and so is what that program is about to commit.
    if (!opened && fault == OpenFault::Other)
        return failure(why);
    if (opened && pageSize == src.pageSize) {
        const CopyRun run = runBackup(data.h, src);
        data.close();
        if (run.ok) {
            if (!verifyCopy(dataFile, keyText, src, &why, false))
                return failure(why);
            return copied();
        }
        // The backup was read whole before the copy and is held since; should a page of it fail
        // all the same (read again to learn whose page stopped the copy), it is no backup to
        // restore.
        if (run.sourceDamaged)
            return invalid(run.error);
        // A page of the data file that fails the check stops the engine's copy, which reads
        // each old page before it writes it, a free one too: a damaged file is what a restore is
        // for, and is replaced beside it as below, once the file read again to the end shows
        // the damage. Any other failure (in use by another program, a full disk, a file that
        // may only be read, a disk error) leaves it as it is.
        if (!run.pageFailed)
            return failure(run.error, run.diskFull);
        QString unread;
        if (!fileIsDamaged(dataFile, keyText, &unread))
            return failure(unread.isEmpty() ? run.error : unread);
    }
    data.close();
    // Otherwise (missing, damaged, no data file, another page size) the backup is prepared and
    // checked beside it and then takes its place, under the old file's write lock: a program
    // part way through a change to it makes the restore fail, not lose that change in a file
    // about to be replaced.
    WriteLock lock;
    if (QFileInfo::exists(dataFile) && lock.take(dataFile, &why) != WriteLock::Result::Held)
        return failure(why);
    TempBeside temp;
    CopyResult result;
    const bool ready = prepareBeside(dataFile, keyText, src, temp, &result);
    src.release();
    if (!ready)
        return result;
    return putInPlace(temp.path(), dataFile, lock);
}

} // namespace db
