/*
 * Wraps a statement taken from the connection's cache for many runs: the constructor clears old
 * bindings, bindText() and run() first check that the connection is open and its statement epoch
 * unchanged, and the destructor resets and unbinds the statement so the cache gets it back clean.
 */
#include "platform/db/repeated.h"

#include <sqlcipher/sqlite3.h>

namespace db {

RepeatedStatement::RepeatedStatement(Connection& connection, const QString& sql)
    : connection_(connection) {
    stmt_ = connection.prepare(sql);
    // If the connection later drops its statements the epoch moves on and ok() turns false.
    epoch_ = connection.statementsEpoch_;
    if (stmt_)
        sqlite3_clear_bindings(stmt_);
}

RepeatedStatement::~RepeatedStatement() {
    if (ok()) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

bool RepeatedStatement::ok() const {
    return stmt_ && connection_.isOpen() && connection_.statementsEpoch_ == epoch_;
}

bool RepeatedStatement::valid() {
    if (ok())
        return true;
    // Forgetting the handle keeps later calls off a statement that may be gone.
    stmt_ = nullptr;
    return connection_.fail(
        QStringLiteral("A conexão com o banco de dados foi fechada durante a gravação."));
}

bool RepeatedStatement::bindText(int index, QByteArrayView utf8, Bytes bytes) {
    if (!valid())
        return false;
    // A null view would bind NULL: an empty text stays an empty text.
    const char* dados = utf8.data() ? utf8.data() : "";
    if (sqlite3_bind_text64(stmt_, index, dados, sqlite3_uint64(utf8.size()),
                            bytes == Keep ? SQLITE_STATIC : SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK)
        return connection_.failSql();
    return true;
}

bool RepeatedStatement::run() {
    if (!valid())
        return false;
    const int rc = sqlite3_step(stmt_);
    // A statement that yields a row counts as run; only its first step is taken.
    const bool done = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!done)
        connection_.failSql();
    // Reset so the next run starts over; SQLite's reset keeps the bindings.
    sqlite3_reset(stmt_);
    return done;
}

} // namespace db
