/*
 * Wraps one prepared SQLite statement over a shared connection. open prepares and binds it, next
 * steps through the rows, and the accessors read the current row. The query keeps the connection
 * alive while its statement exists, and it finalizes the statement as soon as the rows run out or
 * close runs. Failures set an error text and a failed flag instead of throwing.
 */
#include "platform/db/query.h"

#include "platform/db/connection.h"
#include "platform/db/failure.h"

#include <sqlcipher/sqlite3.h>

namespace db {

Query::~Query() {
    close();
}

// Returns false so that callers can end with return fail(...).
bool Query::fail(const QString& message) {
    error_ = message;
    failed_ = true;
    return false;
}

bool Query::open(std::shared_ptr<Connection> connection, const QString& select,
                 const QVariantList& params) {
    // Any earlier statement and connection are released first, so one query object can be
    // reopened.
    close();
    failed_ = false;
    error_.clear();
    if (!connection || !connection->isOpen())
        return fail(QStringLiteral("A conexão com o banco de dados está fechada."));
    connection_ = std::move(connection);
    const QByteArray text = select.toUtf8();
    sqlite3* h = connection_->handle();
    const char* tail = nullptr;
    // The byte count includes the terminating zero that the QByteArray keeps.
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()) + 1, &stmt_, &tail) != SQLITE_OK) {
        stmt_ = nullptr;
        return fail(describeFailure(h));
    }
    // Preparing succeeds with no statement when the text holds only whitespace or comments.
    if (!stmt_)
        return fail(QStringLiteral("O texto SQL não tem comando."));
    // Whatever follows the first statement is prepared as well: an error or a second statement
    // rejects the text, while a tail of only whitespace or comments passes.
    if (tail && *tail) {
        sqlite3_stmt* rest = nullptr;
        const int rc = sqlite3_prepare_v2(h, tail, -1, &rest, nullptr);
        sqlite3_finalize(rest);
        if (rc != SQLITE_OK || rest) {
            close();
            return fail(QStringLiteral("O texto SQL tem mais de um comando."));
        }
    }
    const int wanted = sqlite3_bind_parameter_count(stmt_);
    // Every placeholder needs a value and no extra values are accepted, so two placeholders with
    // three values fail here.
    if (wanted != params.size()) {
        close();
        return fail(QStringLiteral("O comando espera %1 valor(es) e recebeu %2.")
                        .arg(wanted)
                        .arg(params.size()));
    }
    for (int i = 0; i < wanted; ++i) {
        if (bindValue(stmt_, i + 1, params[i]) != SQLITE_OK) {
            // The message is read before close, because close drops the connection reference and,
            // with it, possibly the handle.
            const QString message = describeFailure(h);
            close();
            return fail(message);
        }
    }
    columns_ = sqlite3_column_count(stmt_);
    return true;
}

bool Query::next() {
    onRow_ = false;
    // A row already fetched by readAhead is handed out without stepping again.
    if (ahead_) {
        ahead_ = false;
        onRow_ = true;
        return true;
    }
    if (!stmt_)
        return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        onRow_ = true;
        return true;
    }
    // An error ends the rows just as SQLITE_DONE does; only failed_ tells the two apart.
    if (rc != SQLITE_DONE)
        fail(describeFailure(connection_->handle()));
    // The statement's locks go at once, not when the query object goes.
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    return false;
}

bool Query::readAhead() {
    if (ahead_)
        return true;
    const bool row = next();
    // The row is fetched but hidden, so the accessors see nothing until the next call to next.
    onRow_ = false;
    ahead_ = row;
    return row;
}

void Query::close() {
    if (stmt_)
        sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    onRow_ = false;
    ahead_ = false;
    columns_ = 0;
    connection_.reset();
}

QString Query::columnName(int column) const {
    if (!stmt_ || column < 0 || column >= columns_)
        return QString();
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

// The view points into SQLite's buffer and holds only until the next step or close.
QByteArrayView Query::utf8(int column) const {
    if (!onRow_ || column < 0 || column >= columns_)
        return {};
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? QByteArrayView(p, sqlite3_column_bytes(stmt_, column)) : QByteArrayView();
}

// Only INTEGER-typed values count: a number stored as text gives nullopt, with no conversion.
std::optional<qint64> Query::integer(int column) const {
    if (!onRow_ || column < 0 || column >= columns_ ||
        sqlite3_column_type(stmt_, column) != SQLITE_INTEGER)
        return std::nullopt;
    return qint64(sqlite3_column_int64(stmt_, column));
}

bool Query::isNull(int column) const {
    // Also true when there is no current row or the column is out of range.
    return !onRow_ || column < 0 || column >= columns_ ||
           sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

QVariant Query::value(int column) const {
    if (!onRow_ || column < 0 || column >= columns_)
        return QVariant();
    return columnValue(stmt_, column);
}

} // namespace db
