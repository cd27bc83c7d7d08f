#pragma once
// A recordset: the rows of a table or of a SELECT, held in memory, with a current row, and
// the writing of one row at a time (the record kinds' add and edit, the catalog's insert).
//
//     auto rs = std::make_shared<db::Recordset>();
//     if (!rs->open(conexao, "SELECT * FROM agenda WHERE nome LIKE ? ORDER BY nome COLLATE PTBR",
//                   {texto + "%"}))
//         ... "Ocorreu o seguinte erro: " + rs->lastError()
//     for (; !rs->eof(); rs->moveNext())
//         ... rs->text("nome"), rs->value("código").toLongLong(), rs->isNull("email")
//
//     rs->openTable(conexao, "compromisso");          // updatable by default
//     rs->addNew();
//     rs->setValue("Data", "2026/12/14"); ...
//     if (!rs->update()) ... rs->lastError()          // one INSERT
//
//     rs->open(conexao, "select * from compromisso where titulo like ?", {titulo},
//              db::Access::Updatable);
//     if (!rs->eof()) { rs->setValue("hora", "10:00 "); rs->update(); }  // one UPDATE
//
// Opening:
//   - open() runs the SELECT (with "?" placeholders bound in order to `params`) and reads
//     all its rows at once; a failure to run it fails the open.
//   - openTable() takes a table name from the code and gives its rows in stored order. The
//     rows are read on first use (eof(), a move, recordCount(), a field read), so a
//     recordset opened only to add rows reads nothing.
//   - Updatable recordsets on a SELECT: the statement must start with SELECT and its columns
//     must come from one table (no DISTINCT, no join); each row is known by its rowid (for
//     agenda, livros and cadcd the rowid is the código). A column that is an expression can
//     be read but not assigned.
//   - The recordset holds its connection (std::shared_ptr) until close() or its end.
//
// Reading: field names are found without regard to case over all of Unicode ("CÓDIGO" finds
// "código"). Values follow the rules of connection.h; NULL is an invalid QVariant
// (isNull() true, text() ""). Reading with no current row (eof()) or an unknown name gives
// an invalid QVariant and sets lastError().
//
// Writing: setValue() assigns in a buffer; update() writes the buffer as one statement:
//   - after addNew(): one INSERT of the assigned columns (the others NULL, código numbered by
//     the database); the new row then becomes the current row, código included;
//   - otherwise: one UPDATE of the assigned columns of the current row, by its rowid; a row
//     that is gone meanwhile is a failure.
//   A failed setValue() (unknown name, read-only recordset, no current row) makes the next
//   update() fail with that description and write nothing. cancelUpdate() drops the buffer.
//   addNew(), moveNext() and moveFirst() with assigned values pending run update() first
//   (and do not move when it fails); close() drops the buffer.
//
// Every failing call returns false (or an invalid value) and puts a description in
// lastError(), to be shown after "Ocorreu o seguinte erro: ". Nothing throws.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <utility>
#include <vector>

namespace db {

class Connection;

enum class Access { ReadOnly, Updatable };

class Recordset {
public:
    Recordset() = default;
    ~Recordset() = default;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool open(std::shared_ptr<Connection> connection, const QString& select,
              const QVariantList& params = {}, Access access = Access::ReadOnly);
    bool openTable(std::shared_ptr<Connection> connection, const QString& table,
                   Access access = Access::Updatable);
    bool isOpen() const { return open_; }
    bool isUpdatable() const { return open_ && updatable_; }
    // Drops the rows, the buffer and the hold on the connection. Idempotent.
    void close();
    std::shared_ptr<Connection> connection() const { return connection_; }

    // True when closed, empty, or moved past the last row.
    bool eof() const;
    bool moveNext();
    bool moveFirst();
    int recordCount() const;

    int fieldCount() const { return int(names_.size()); }
    QString fieldName(int index) const { return names_.value(index); }
    QStringList fieldNames() const { return names_; }
    bool hasField(const QString& name) const;

    QVariant value(const QString& name) const;
    QVariant value(int index) const;
    bool isNull(const QString& name) const { return !value(name).isValid(); }
    QString text(const QString& name) const { return value(name).toString(); }

    bool addNew();
    bool setValue(const QString& name, const QVariant& value);
    bool update();
    void cancelUpdate();
    bool isEditing() const { return mode_ != Mode::None; }
    // The rowid of the current row (the código where the table has one); -1 when none.
    qint64 rowId() const;

    QString lastError() const { return error_; }

private:
    enum class Mode { None, Edit, Add };

    bool fail(const QString& message) const;
    bool failFromConnection() const;
    bool prepareColumns(const QString& sql, const QVariantList& params, bool hiddenRowid);
    bool load() const;
    bool ensureLoaded() const;
    int indexOf(const QString& name) const;
    const QVariant* currentCell(int index) const;
    QVariant stored(int index, const QVariant& v) const;

    std::shared_ptr<Connection> connection_;
    bool open_ = false;
    bool updatable_ = false;
    QString table_;     // where writes go
    QString selectSql_; // the text that reads the rows
    QVariantList params_;
    bool hiddenRowid_ = false; // column 0 of selectSql_ is the rowid, not a field
    QStringList names_;
    QStringList origins_; // the table's column behind each field; "" = not writable
    std::vector<bool> textAffinity_;
    int rowidAlias_ = -1;       // the field that is the rowid (código), or -1
    QHash<QString, int> index_; // case-folded name -> field
    QHash<QString, int> exact_; // name as the statement spells it -> field

    mutable bool loaded_ = false;
    mutable std::vector<QVariant> cells_; // row-major, fieldCount() per row
    mutable std::vector<qint64> rowids_;
    mutable size_t pos_ = 0;
    mutable bool onAdded_ = false; // current row is added_ (added before the rows were read)
    std::vector<QVariant> added_;
    qint64 addedRowid_ = -1;

    Mode mode_ = Mode::None;
    std::vector<std::pair<int, QVariant>> pending_;
    std::vector<int> insertColumns_; // the columns of insertSql_, reused row after row
    QString insertSql_;
    QString pendingError_;
    mutable QString error_;
};

} // namespace db
