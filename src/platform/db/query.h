#pragma once
// A forward-only reading of a SELECT, one row at a time, straight from the statement: the
// bulk fill path of the lists, which take each column's UTF-8 text without an intermediate
// QVariant or QString.
//
//     db::Query q;
//     if (!q.open(conexao, "SELECT nome, email FROM agenda WHERE nome LIKE ?", {texto + "%"}))
//         ... q.lastError()
//     while (q.next())
//         ... q.utf8(0), q.isNull(1), q.value(1)
//     if (q.failed()) ... q.lastError()
//
// The query holds its connection (std::shared_ptr) and a statement of its own, so replacing
// the global connection, or running other statements on it while events run, never disturbs
// a reading under way. A row's texts stay valid until the next call of next() or close().

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>

struct sqlite3_stmt;

namespace db {

class Connection;

class Query {
public:
    Query() = default;
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Prepares and binds the statement; false with the reason in lastError().
    bool open(std::shared_ptr<Connection> connection, const QString& select,
              const QVariantList& params = {});
    // Moves to the next row: false at the end or on a failure (failed() then true).
    bool next();
    // Reads the first row now, so that the statement's view of the file is taken at this point,
    // and leaves the query before it: the next call of next() stands on that row. False when
    // there is no row or on a failure (then as next()).
    bool readAhead();
    bool failed() const { return failed_; }
    void close();

    int columnCount() const { return columns_; }
    // The column's name in the result, as SQLite gives it ("" out of range).
    QString columnName(int column) const;
    // The column's text as UTF-8 ("" for NULL); integers and reals as SQLite writes them.
    QByteArrayView utf8(int column) const;
    bool isNull(int column) const;
    // The column's value when SQLite holds it as an integer; none otherwise.
    std::optional<qint64> integer(int column) const;
    // The column as the database layer reads it (connection.h: values out).
    QVariant value(int column) const;
    QString text(int column) const { return QString::fromUtf8(utf8(column)); }

    QString lastError() const { return error_; }

private:
    bool fail(const QString& message);

    std::shared_ptr<Connection> connection_;
    sqlite3_stmt* stmt_ = nullptr;
    int columns_ = 0;
    bool onRow_ = false;
    bool ahead_ = false; // the first row is read and next() has not moved onto it yet
    bool failed_ = false;
    QString error_;
};

} // namespace db
