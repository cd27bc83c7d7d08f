#pragma once
// The data file's connection: SQLCipher (an encrypted SQLite) through its C API.
//
// A Connection is held by std::shared_ptr. Every Recordset opened on it holds the same
// pointer, so replacing a global connection never breaks a recordset opened earlier: the
// old connection closes when its last holder lets go (or when close() is called).
// A connection that is closed, or whose open failed, answers every call with a clean
// failure and a description in lastError(), never a crash.
//
// Opening (open()):
//   - the path must be non-empty and name an existing regular file (a symbolic link to one
//     is fine); a missing file is never created and a folder is refused;
//   - sqlite3_open_v2 with SQLITE_OPEN_READWRITE only (no create, no URI names);
//   - the key text goes to sqlite3_key, never into an SQL text. An empty key text opens an
//     unencrypted file. The page key is derived once per file and key text and reused
//     (see keycache.h), so an open costs a few milliseconds;
//   - the cipher page size and the form of the key are found first on a read-only, immutable
//     look at the file (files.h), which takes no lock and never plays a journal back: 4096
//     (every file made now) is tried first, then 1024 (version 1) and the other sizes. Only
//     then is the file opened for real, so a hot journal beside it is rolled back with the
//     file's own page size. cipherPageSize() tells which size opened it;
//   - a check query runs inside the open, so a wrong key or a file that is not a database
//     fails at once;
//   - the file's layout version (PRAGMA user_version) is read: a file of a version newer than
//     any this code knows (kNewestKnownVersion) is refused with a message that says so; an
//     older one opens, and db::upgradeIfNeeded (upgrade.h) converts it;
//   - journal_mode=DELETE (the file may lie on a network share and is copied by the backup
//     program) and a busy timeout of busyTimeoutMs();
//   - like() and the collation PTBR are registered (functions.h).
//
// Statements: every SQL text is prepared (and kept prepared for reuse) and takes its values
// through "?" placeholders, bound in order from a QVariantList. The number of values must
// equal the number of placeholders. No text typed or stored by a user ever becomes part of
// an SQL text; table and column names come from the code.
//
// Values in: an invalid QVariant (QVariant()) is NULL; bool and the integer types are
// INTEGER; double and float are REAL; QByteArray is a BLOB; QDate is the text "yyyy/MM/dd";
// QString (a null QString too) and anything else is TEXT through QVariant::toString().
// Values out (Recordset, scalar()): INTEGER is qlonglong, REAL double, TEXT QString, BLOB
// QByteArray, NULL an invalid QVariant.
//
// Column names: SQLite compares names in SQL without regard to case for ASCII letters
// only, so write accented names as the schema spells them: "código", not "CÓDIGO". (A
// Recordset's field lookup by name ignores case over all of Unicode.)

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

struct FileKey;

// How long the engine waits for another program's lock before it gives up with "in use": a
// connection, a copy's lock on the file it replaces, a reader of its own. kBusyTimeoutMs unless
// set otherwise; a connection takes the time set when it opens, the others read it when they
// wait. Tests whose rows hold a file for the whole action shorten it: the outcome is the same.
inline constexpr int kBusyTimeoutMs = 5000;
int busyTimeoutMs();
void setBusyTimeoutMs(int ms);
// The layout version of the data file this code reads and writes (PRAGMA user_version).
// Version 1 (user_version 0): 1 KB cipher pages, no key column in compromisso, anotacoes,
// senhas and lucrodesp. Version 2: 4 KB cipher pages, a "código" key in every record table.
// Version 3: the index arquivos_nomearq of the catalogue's file names.
// The version rises only for a change that an older copy of the program cannot read: copies of
// several versions may share one data file on the network.
inline constexpr int kSchemaVersion = 3;
// Version 4 was written by earlier builds of this program: version 3 with 24 month indexes on
// compromisso and agenda, which every copy of version 3 reads and writes correctly but refuses
// by its number. Such a file is read as it is and brought back to version 3 where it can be
// written (upgrade.h). The next change that needs a new version takes 5.
inline constexpr int kMonthIndexesVersion = 4;
inline constexpr int kNewestKnownVersion = kMonthIndexesVersion;
// Whether this code reads and writes a file of layout `version` as it stands.
constexpr bool usableAsItIs(int version) {
    return version == kSchemaVersion || version == kMonthIndexesVersion;
}

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // How the connection is used: by any thread (SQLite serializes every call), or by one
    // thread at a time (no lock around each call; sqlite3_interrupt still comes from anywhere).
    enum class Threads { Any, OneAtATime };
    // Opens the file (closing this connection first if it was open). False, with the reason
    // in lastError(), on any failure; the connection then stays closed.
    bool open(const QString& path, const QString& keyText, Threads threads = Threads::Any);
    bool isOpen() const { return handle_ != nullptr; }
    // Closes the file; a rolled-back open transaction leaves nothing behind. Idempotent.
    void close();
    // The absolute path of the open file ("" when closed).
    QString path() const { return path_; }
    // The cipher page size the open file was read with; 0 when closed or not encrypted.
    int cipherPageSize() const { return cipherPageSize_; }
    // The open file's layout version (PRAGMA user_version, read at open); 0 when closed.
    int schemaVersion() const { return schemaVersion_; }
    // Whether the last open() was refused because the file is of a newer version.
    bool refusedAsNewer() const { return refusedAsNewer_; }

    // Runs one statement (INSERT, UPDATE, DELETE, ...) to its end. Rows it returns are
    // skipped. True on success; changes() then tells how many rows it touched.
    bool execute(const QString& sql, const QVariantList& params = {});
    // The first column of the first row; an invalid QVariant when there is no row, when the
    // value is NULL or on failure (*ok tells the failure apart).
    QVariant scalar(const QString& sql, const QVariantList& params = {}, bool* ok = nullptr);

    // Transactions (BEGIN IMMEDIATE / COMMIT / ROLLBACK). Prefer db::Transaction below.
    bool begin();
    bool commit();
    bool rollback();
    bool inTransaction() const;

    // Whether the connection is open with no transaction and no statement part-way through
    // its rows: it holds no lock on the file and may be handed to the next action as it is.
    bool isIdle() const;
    // Open, but only for reading: the file (or the share it lies on) cannot be written, and
    // SQLite opened it read-only rather than fail.
    bool isReadOnly() const;
    // Whether `path` names the very file this connection opened (same device and inode), so
    // that a file renamed into its place since (a restored backup, a converted file) is
    // told apart. False when closed or when the path cannot be read.
    bool isOnFile(const QString& path) const;

    qint64 lastInsertRowId() const;
    int changes() const; // rows touched by the last INSERT, UPDATE or DELETE

    // The reason of the last failure, "" after a success, in Portuguese: the layer's own checks,
    // or the engine's failure as failure.h describes it (a file that may only be read, in use
    // by another program...).
    QString lastError() const { return error_; }

    sqlite3* handle() const { return handle_; }

private:
    friend class Recordset;
    friend class RepeatedStatement;
    friend class StatementUse;
    friend class Transaction;

    bool fail(const QString& message);
    bool failSql(const QString& context = QString());
    int tryOpen(const QByteArray& file, int flags, const FileKey& key, QString* message,
                int* version);
    // A prepared statement for the text, from the cache or prepared now; nullptr on failure
    // (lastError() set). The caller resets it after use (StatementUse does).
    sqlite3_stmt* prepare(const QString& sql);
    bool bind(sqlite3_stmt* stmt, const QVariantList& params);
    void finalizeAll();

    sqlite3* handle_ = nullptr;
    QString path_;
    QString error_;
    int cipherPageSize_ = 0;
    int schemaVersion_ = 0;
    bool refusedAsNewer_ = false;
    quint64 fileDevice_ = 0;
    quint64 fileInode_ = 0;
    QHash<QString, sqlite3_stmt*> statements_;
    // Grows whenever the cached statements are finalized (a full cache, a close).
    quint64 statementsEpoch_ = 0;
};

// A transaction for the length of a scope: rolled back on leaving the scope unless
// commit() succeeded. Writes of several rows run in one, so a failure stores nothing.
//
//     db::Transaction tx(*conexao);
//     if (!tx.isActive()) ... conexao->lastError()
//     ... writes; on a failure just return ...
//     if (!tx.commit()) ... conexao->lastError()
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool isActive() const { return active_; }
    bool commit();
    void rollback();

private:
    Connection& connection_;
    bool active_ = false;
};

// A value as SQLite keeps it: NULL (invalid), qlonglong, double, QByteArray or QString
// (a QDate as "yyyy/MM/dd").
QVariant storageValue(const QVariant& value);
// Binds one value to a placeholder (1-based), by the rules above; an SQLite code.
int bindValue(sqlite3_stmt* stmt, int index, const QVariant& value);
// Reads one column of the current row, by the rules above.
QVariant columnValue(sqlite3_stmt* stmt, int index);

} // namespace db
