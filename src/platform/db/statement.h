#pragma once
// Inside the data layer only: one use of a cached prepared statement. Prepares (or takes
// from the connection's cache) and binds on construction, resets and clears the bindings on
// destruction, so the statement is ready for its next use and holds no lock.

#include "platform/db/connection.h"

#include <sqlcipher/sqlite3.h>

namespace db {

class StatementUse {
public:
    StatementUse(Connection& connection, const QString& sql, const QVariantList& params)
        : connection_(connection) {
        stmt_ = connection.prepare(sql);
        if (stmt_ && !connection.bind(stmt_, params)) {
            release();
            stmt_ = nullptr;
        }
    }
    ~StatementUse() { release(); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    // SQLITE_ROW, SQLITE_DONE or an error code (lastError() of the connection set).
    int step() {
        const int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            connection_.failSql();
        return rc;
    }

private:
    void release() {
        if (stmt_) {
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
    }
    Connection& connection_;
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace db
