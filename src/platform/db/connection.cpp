/*
 * Wraps one SQLCipher/SQLite handle. open checks the path with stat and learns the key form with
 * findFileKey. tryOpen then opens the file, reads the format version and sets DELETE journal mode,
 * and open records the file's identity and refuses newer formats. prepare caches statements by
 * their SQL text. execute and scalar step them through StatementUse, and bind and columnValue
 * convert between QVariant and SQLite values. Failures leave their text in error_. Transaction
 * begins on construction and rolls back on destruction unless commit succeeded.
 */
#include "platform/db/connection.h"

#include "platform/db/failure.h"
#include "platform/db/files.h"
#include "platform/db/functions.h"
#include "platform/db/statement.h"

#include <QDate>
#include <QFile>

#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace db {
namespace {

// When full, the whole cache is finalized at once; no single entry is evicted.
constexpr int kMaxCachedStatements = 64;

// Atomic so any thread may change it. Each handle reads it once in tryOpen, so a change applies
// only to connections opened afterwards.
std::atomic<int> g_busyTimeoutMs{kBusyTimeoutMs};

} // namespace

int busyTimeoutMs() {
    return g_busyTimeoutMs.load();
}

void setBusyTimeoutMs(int ms) {
    g_busyTimeoutMs.store(ms);
}

Connection::~Connection() {
    close();
}

// Returns false so callers can write return fail(...).
bool Connection::fail(const QString& message) {
    error_ = message;
    return false;
}

// With a context the message reads "context: SQLite text"; a closed connection gets its own text.
bool Connection::failSql(const QString& context) {
    const QString msg = handle_ ? describeFailure(handle_)
                                : QStringLiteral("A conexão com o banco de dados está fechada.");
    error_ = context.isEmpty() ? msg : context + QStringLiteral(": ") + msg;
    return false;
}

// Opens the file with the key and page size a look found (or, for an unencrypted file, with
// no key) and runs the check query, reading the format version into *version; the SQLite code
// of the first failure (SQLITE_OK on success, handle_ then set). kFileReplaced when the file
// opened is no longer the one looked at.
int Connection::tryOpen(const QByteArray& file, int flags, const FileKey& key, QString* message,
                        int* version) {
    // Every failure path closes h. failWith maps SQLITE_OK to SQLITE_ERROR, so a failed step that
    // returned OK or DONE is never reported as success.
    sqlite3* h = nullptr;
    int rc = openAsLookedAt(file, flags, key, &h);
    auto failWith = [&](int code) {
        *message = describeFailure(h);
        sqlite3_close_v2(h);
        return code == SQLITE_OK ? SQLITE_ERROR : code;
    };
    // A replaced file is closed without a message; open looks at it again.
    if (rc == kFileReplaced) {
        sqlite3_close_v2(h);
        return kFileReplaced;
    }
    if (rc != SQLITE_OK)
        return failWith(rc);
    // Set before the read transaction, so a writer holding the file delays the checks instead of
    // failing them at once.
    sqlite3_busy_timeout(h, busyTimeoutMs());
    rc = registerFunctions(h);
    if (rc != SQLITE_OK)
        return failWith(rc);
    // The format version and the check query are read under one shared lock, the schema
    // loaded inside it too: each read transaction of its own would lock the file and look
    // for its journal again. A hot journal is rolled back here. A wrong key fails here with
    // SQLITE_NOTADB.
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(h, "PRAGMA user_version", -1, &st, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        *version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    st = nullptr;
    if (rc != SQLITE_ROW)
        return failWith(rc == SQLITE_DONE ? SQLITE_ERROR : rc);
    // Counting sqlite_master forces the schema to load inside the open shared lock. COMMIT then
    // ends that read transaction.
    rc = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master; COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return failWith(rc);
    rc = sqlite3_prepare_v2(h, "PRAGMA journal_mode=DELETE", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        const bool isDelete =
            rc == SQLITE_ROW &&
            QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "delete";
        // A row with "delete" becomes OK, a row with another mode becomes SQLITE_ERROR, and a
        // failed step keeps its own code (for instance SQLITE_BUSY).
        rc = (rc == SQLITE_ROW && isDelete) ? SQLITE_OK : (rc == SQLITE_ROW ? SQLITE_ERROR : rc);
    }
    if (rc != SQLITE_OK) {
        if (st && rc == SQLITE_ERROR)
            *message = QStringLiteral("não foi possível usar o modo de diário DELETE");
        else
            *message = describeFailure(h);
        sqlite3_finalize(st);
        sqlite3_close_v2(h);
        return rc;
    }
    sqlite3_finalize(st);
    // handle_ is set only after every check has passed, so a failed open leaves the connection
    // closed.
    handle_ = h;
    return SQLITE_OK;
}

bool Connection::open(const QString& path, const QString& keyText, Threads threads) {
    // Closing first means any failure below leaves no handle from an earlier open.
    close();
    error_.clear();
    refusedAsNewer_ = false;
    if (path.isEmpty())
        return fail(QStringLiteral("O caminho do banco de dados está vazio."));
    // The file the system opens for this path: a ".." after a link to a folder leads out of the
    // link's target, not back to the folder the text names.
    const QString absolute = followLinks(path);
    const QByteArray file = QFile::encodeName(absolute);

    // One look at the file: it exists, it is a regular file (not a folder, not a pipe that
    // would block) and not empty.
    struct stat st {};
    // A missing file or a missing folder on the way is reported as not existing; other stat errors
    // add the system's text.
    if (::stat(file.constData(), &st) != 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR)
            return fail(QStringLiteral("O arquivo do banco de dados não existe: %1").arg(path));
        return fail(QStringLiteral("Não foi possível ler o arquivo do banco de dados: %1 (%2)")
                        .arg(path, describeSystemError(e)));
    }
    if (!S_ISREG(st.st_mode))
        return fail(QStringLiteral("O caminho do banco de dados não é um arquivo: %1").arg(path));
    // SQLite would open an empty file as a new, empty database, so it is refused here.
    if (st.st_size <= 0)
        return fail(QStringLiteral("O arquivo está vazio e não é um banco de dados: %1").arg(path));

    // The page size and the form of the key are learnt on a look that never plays a journal
    // back; the real open then rolls a hot journal back with the file's own page size. A file
    // renamed into place between the two is looked at again.
    QString message;
    int version = 0;
    int rc = SQLITE_OK;
    FileKey key;
    // Up to three looks. The key form is learnt again on each round because a replacing file may
    // differ. An empty keyText keeps the default FileKey. After three replacements rc is still
    // kFileReplaced.
    for (int round = 0; round < 3; ++round) {
        if (!keyText.isEmpty()) {
            key = findFileKey(absolute, keyText);
            if (!key.ok()) {
                rc = key.code;
                message = key.message;
                break;
            }
        }
        rc = tryOpen(file,
                     SQLITE_OPEN_READWRITE |
                         (threads == Threads::OneAtATime ? SQLITE_OPEN_NOMUTEX : 0),
                     key, &message, &version);
        if (rc != kFileReplaced)
            break;
    }
    if (rc != SQLITE_OK) {
        // A wrong key and a file that kept being replaced both get the not-a-database wording.
        if (rc == SQLITE_NOTADB || rc == kFileReplaced)
            return fail(QStringLiteral("O arquivo não é um banco de dados ou a chave do banco "
                                       "está errada: %1")
                            .arg(path));
        return fail(
            QStringLiteral("Não foi possível abrir o banco de dados %1: %2").arg(path, message));
    }
    // Device and inode come from the stat taken before the open; isOnFile compares against them
    // later.
    cipherPageSize_ = key.pageSize;
    path_ = absolute;
    fileDevice_ = quint64(st.st_dev);
    fileInode_ = quint64(st.st_ino);
    schemaVersion_ = version;
    // The version is copied before close(), because close() zeroes schemaVersion_.
    if (schemaVersion_ > kNewestKnownVersion) {
        const int version = schemaVersion_;
        close();
        refusedAsNewer_ = true;
        return fail(QStringLiteral("O arquivo de dados %1 foi gravado por uma versão mais nova "
                                   "do programa (formato %2; esta versão conhece até o formato "
                                   "%3). Atualize o programa para abri-lo.")
                        .arg(path)
                        .arg(version)
                        .arg(kNewestKnownVersion));
    }
    return true;
}

// Every cached statement is finalized, so pointers returned earlier by prepare become invalid. The
// epoch counter advances on each clear.
void Connection::finalizeAll() {
    for (sqlite3_stmt* st : std::as_const(statements_))
        sqlite3_finalize(st);
    statements_.clear();
    ++statementsEpoch_;
}

// Does nothing when already closed; error_ is kept so the last failure can still be read.
void Connection::close() {
    if (!handle_)
        return;
    finalizeAll();
    sqlite3_close_v2(handle_); // an open transaction is rolled back
    handle_ = nullptr;
    path_.clear();
    cipherPageSize_ = 0;
    schemaVersion_ = 0;
    fileDevice_ = 0;
    fileInode_ = 0;
}

// Statements are looked up by the exact SQL text. The returned statement stays owned by the cache
// and must not be finalized by the caller.
sqlite3_stmt* Connection::prepare(const QString& sql) {
    if (!handle_) {
        fail(QStringLiteral("A conexão com o banco de dados está fechada."));
        return nullptr;
    }
    auto it = statements_.constFind(sql);
    if (it != statements_.constEnd())
        return *it;
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    // The length includes the terminating zero, which SQLite allows and which lets it avoid
    // copying the text.
    if (sqlite3_prepare_v2(handle_, text.constData(), int(text.size()) + 1, &st, &tail) !=
        SQLITE_OK) {
        failSql();
        return nullptr;
    }
    // Text holding only blanks or comments prepares to a null statement.
    if (!st) {
        fail(QStringLiteral("O texto SQL não tem comando."));
        return nullptr;
    }
    // For example "SELECT 1; -- note" passes, but "SELECT 1; SELECT 2" is refused.
    if (tail && *tail) {
        // Only blanks and comments may follow the one statement.
        sqlite3_stmt* rest = nullptr;
        const int rc = sqlite3_prepare_v2(handle_, tail, -1, &rest, nullptr);
        sqlite3_finalize(rest);
        if (rc != SQLITE_OK || rest) {
            sqlite3_finalize(st);
            fail(QStringLiteral("O texto SQL tem mais de um comando."));
            return nullptr;
        }
    }
    // At 64 entries the cache is emptied before the new statement is added, so it then holds just
    // that one.
    if (statements_.size() >= kMaxCachedStatements)
        finalizeAll();
    statements_.insert(sql, st);
    return st;
}

// Every integer kind becomes qlonglong and both floating kinds become double. Byte arrays stay
// blobs, dates become text of the form yyyy/MM/dd, and everything else becomes its string. For
// example, a bool true is stored as 1.
QVariant storageValue(const QVariant& v) {
    if (!v.isValid())
        return QVariant();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QVariant(qlonglong(v.toLongLong()));
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QVariant(qlonglong(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(v.toDouble());
    case QMetaType::QByteArray:
        return v;
    case QMetaType::QDate:
        return QVariant(v.toDate().toString(QStringLiteral("yyyy/MM/dd")));
    default:
        return QVariant(v.toString());
    }
}

// index is 1-based. SQLITE_TRANSIENT makes SQLite copy the bytes, which the local arrays need
// because they die at return.
int bindValue(sqlite3_stmt* stmt, int index, const QVariant& value) {
    const QVariant v = storageValue(value);
    switch (v.metaType().id()) {
    case QMetaType::UnknownType:
        return sqlite3_bind_null(stmt, index);
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, index, v.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, index, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob64(stmt, index, b.constData(), sqlite3_uint64(b.size()),
                                   SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        return sqlite3_bind_text64(stmt, index, t.constData(), sqlite3_uint64(t.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

// SQL NULL becomes an invalid QVariant. Text and blobs are read with their byte length, so
// embedded zero bytes are kept.
QVariant columnValue(sqlite3_stmt* stmt, int index) {
    switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, index));
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(stmt, index)));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, index));
        return QVariant(QByteArray(p, sqlite3_column_bytes(stmt, index)));
    }
    default:
        return QVariant();
    }
}

// The parameter count must match exactly; a count mismatch is reported before any value is bound.
bool Connection::bind(sqlite3_stmt* stmt, const QVariantList& params) {
    const int wanted = sqlite3_bind_parameter_count(stmt);
    if (wanted != params.size())
        return fail(QStringLiteral("O comando espera %1 valor(es) e recebeu %2.")
                        .arg(wanted)
                        .arg(params.size()));
    for (int i = 0; i < wanted; ++i) {
        if (bindValue(stmt, i + 1, params[i]) != SQLITE_OK)
            return failSql();
    }
    return true;
}

// Rows are stepped through and thrown away. The result is true only when the statement reaches
// SQLITE_DONE.
bool Connection::execute(const QString& sql, const QVariantList& params) {
    error_.clear();
    StatementUse use(*this, sql, params);
    if (!use.ok())
        return false;
    int rc;
    while ((rc = use.step()) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE;
}

// Only the first column of the first row is read. A statement that gives no row sets *ok to true
// and returns an invalid QVariant, which tells "no row" apart from a failure.
QVariant Connection::scalar(const QString& sql, const QVariantList& params, bool* ok) {
    error_.clear();
    if (ok)
        *ok = false;
    StatementUse use(*this, sql, params);
    if (!use.ok())
        return QVariant();
    const int rc = use.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return QVariant();
    if (ok)
        *ok = true;
    return rc == SQLITE_ROW && sqlite3_column_count(use.get()) > 0 ? columnValue(use.get(), 0)
                                                                   : QVariant();
}

// IMMEDIATE takes the write lock at the start, so a busy database fails here (after the busy
// timeout) rather than on the first write.
bool Connection::begin() {
    return execute(QStringLiteral("BEGIN IMMEDIATE"));
}

bool Connection::commit() {
    return execute(QStringLiteral("COMMIT"));
}

bool Connection::rollback() {
    return execute(QStringLiteral("ROLLBACK"));
}

// SQLite leaves autocommit mode while a transaction is open.
bool Connection::inTransaction() const {
    return handle_ && sqlite3_get_autocommit(handle_) == 0;
}

bool Connection::isReadOnly() const {
    return handle_ && sqlite3_db_readonly(handle_, "main") == 1;
}

// False when closed, inside a transaction, or while any statement on the handle is part-way
// through its steps.
bool Connection::isIdle() const {
    if (!handle_ || sqlite3_get_autocommit(handle_) == 0)
        return false;
    for (sqlite3_stmt* st = sqlite3_next_stmt(handle_, nullptr); st;
         st = sqlite3_next_stmt(handle_, st)) {
        if (sqlite3_stmt_busy(st))
            return false;
    }
    return true;
}

// The path is resolved as open resolves it. Another name for the same file matches, while a file
// that replaced the opened one does not.
bool Connection::isOnFile(const QString& path) const {
    if (!handle_ || path.isEmpty())
        return false;
    struct stat st {};
    const QByteArray file = QFile::encodeName(followLinks(path));
    return ::stat(file.constData(), &st) == 0 && quint64(st.st_dev) == fileDevice_ &&
           quint64(st.st_ino) == fileInode_;
}

qint64 Connection::lastInsertRowId() const {
    return handle_ ? sqlite3_last_insert_rowid(handle_) : 0;
}

int Connection::changes() const {
    return handle_ ? sqlite3_changes(handle_) : 0;
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
    // The transaction is active only if BEGIN IMMEDIATE succeeded; commit on an inactive one
    // returns false.
    active_ = connection_.begin();
}

Transaction::~Transaction() {
    rollback();
}

bool Transaction::commit() {
    if (!active_)
        return false;
    // A failed COMMIT rolls back so the transaction does not stay open.
    if (!connection_.commit()) {
        rollback();
        return false;
    }
    active_ = false;
    return true;
}

void Transaction::rollback() {
    if (!active_)
        return;
    active_ = false;
    // ROLLBACK is issued only while a transaction is still open, since one run outside a
    // transaction would fail. The earlier error message is saved first.
    if (connection_.inTransaction()) {
        const QString keep = connection_.lastError();
        connection_.rollback();
        if (!keep.isEmpty())
            connection_.error_ = keep; // the failure that led here, not the rollback's
    }
}

} // namespace db
