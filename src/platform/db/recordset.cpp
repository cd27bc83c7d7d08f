/*
 * Keeps a SELECT's or a table's rows in memory as a flat vector of cells plus a parallel vector of
 * rowids, with pos_ as the current row, and writes one row at a time through generated INSERT and
 * UPDATE statements. prepareColumns() learns the field names and, for updatable sets, the single
 * source table, each field's origin column, text affinity and any INTEGER primary key. load() then
 * reads every row: open() calls it at once, openTable() leaves it to ensureLoaded(). setValue()
 * fills pending_, and update() turns it into one statement and mirrors the written values into the
 * cached row.
 */
#include "platform/db/recordset.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QDate>
#include <QRegularExpression>

#include <sqlcipher/sqlite3.h>

namespace db {
namespace {

// Alias of the rowid column put first in the reading text of updatable and table recordsets;
// prepareColumns() and load() skip it as column 0, so it never shows as a field.
const QString kRowidName = QStringLiteral("pandorim_rowid_");

// Quotes an identifier by doubling each double quote and wrapping the whole: a"b becomes "a""b",
// so any table or column name can be written into a statement.
QString quoted(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// The key of index_; hasField() and indexOf() fold the asked name the same way, so both sides
// compare alike.
QString folded(const QString& name) {
    return name.toCaseFolded();
}

// The SQLite type affinity rule for a declared type: TEXT when it names CHAR, CLOB or TEXT.
bool isTextAffinity(const char* declared) {
    // A column with no declared type gives a null pointer, read as "" and so not text.
    const QByteArray t = QByteArray(declared ? declared : "").toUpper();
    // INT is tested first, as in SQLite's rule order: "CHARINT" is integer, while "VARCHAR(40)"
    // reaches the next line and is text.
    if (t.contains("INT"))
        return false;
    return t.contains("CHAR") || t.contains("CLOB") || t.contains("TEXT");
}

} // namespace

// Const because reading methods report through it (error_ is mutable); it always returns false so
// callers can write return fail(...).
bool Recordset::fail(const QString& message) const {
    error_ = message;
    return false;
}

bool Recordset::failFromConnection() const {
    // The fixed text covers a connection that gives no description, or no connection at all.
    error_ = connection_ ? connection_->lastError() : QString();
    if (error_.isEmpty())
        error_ = QStringLiteral("Falha no banco de dados.");
    return false;
}

// error_ is not cleared here, so lastError() still holds the reason after a failed open() closes;
// every other member returns to its default.
void Recordset::close() {
    connection_.reset();
    open_ = false;
    updatable_ = false;
    table_.clear();
    selectSql_.clear();
    params_.clear();
    hiddenRowid_ = false;
    names_.clear();
    origins_.clear();
    textAffinity_.clear();
    rowidAlias_ = -1;
    index_.clear();
    exact_.clear();
    insertColumns_.clear();
    insertSql_.clear();
    loaded_ = false;
    cells_.clear();
    rowids_.clear();
    pos_ = 0;
    onAdded_ = false;
    added_.clear();
    addedRowid_ = -1;
    mode_ = Mode::None;
    pending_.clear();
    pendingError_.clear();
}

// Prepares the reading text and learns its fields (and, when updatable, the table behind
// them). Reads no row.
bool Recordset::prepareColumns(const QString& sql, const QVariantList& params, bool hiddenRowid) {
    StatementUse use(*connection_, sql, params);
    if (!use.ok())
        return failFromConnection();
    sqlite3_stmt* st = use.get();
    // With the hidden rowid, statement column i is field i - 1: in "SELECT rowid AS …, nome,
    // email", nome is field 0.
    const int first = hiddenRowid ? 1 : 0;
    const int count = sqlite3_column_count(st);
    if (count <= first)
        return fail(QStringLiteral("O comando não devolve colunas."));
    for (int i = first; i < count; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(st, i));
        names_ << name;
        const QString key = folded(name);
        // On duplicate names the leftmost column wins in both maps.
        if (!index_.contains(key))
            index_.insert(key, i - first);
        if (!exact_.contains(name))
            exact_.insert(name, i - first);
    }
    // Read-only sets skip this, leaving origins_ and textAffinity_ empty; setValue() refuses them
    // before looking at origins_, and stored() checks the size of textAffinity_.
    if (updatable_) {
        for (int i = first; i < count; ++i) {
            const char* table = sqlite3_column_table_name(st, i);
            // Columns with no source table (expressions, literals) are skipped; they stay readable
            // but get no origin below.
            if (!table)
                continue;
            const QString t = QString::fromUtf8(table);
            // Every column that has a table must name the same one; that table becomes the target
            // of writes.
            if (table_.isEmpty())
                table_ = t;
            else if (table_ != t)
                return fail(QStringLiteral("Só uma consulta de uma única tabela pode ser "
                                           "alterada."));
        }
        if (table_.isEmpty())
            return fail(QStringLiteral("A consulta não tem colunas de uma tabela."));
        const QByteArray tableName = table_.toUtf8();
        for (int i = first; i < count; ++i) {
            const char* table = sqlite3_column_table_name(st, i);
            const char* origin = sqlite3_column_origin_name(st, i);
            // The origin is the table's own column name, used in INSERT and UPDATE; it can differ
            // from the alias kept in names_.
            const bool writable = table && origin;
            origins_ << (writable ? QString::fromUtf8(origin) : QString());
            const char* declared = nullptr;
            const char* collation = nullptr;
            int notNull = 0, primaryKey = 0, autoIncrement = 0;
            // A failed metadata lookup leaves the field without text affinity and never makes it
            // the rowid alias.
            if (writable &&
                sqlite3_table_column_metadata(connection_->handle(), nullptr, tableName.constData(),
                                              origin, &declared, &collation, &notNull, &primaryKey,
                                              &autoIncrement) == SQLITE_OK) {
                textAffinity_.push_back(isTextAffinity(declared));
                // Only a primary key declared exactly INTEGER (any case) aliases the rowid in
                // SQLite; "INT PRIMARY KEY" does not, so rowidAlias_ stays -1 there.
                if (primaryKey && QByteArray(declared ? declared : "").toUpper() == "INTEGER")
                    rowidAlias_ = i - first;
            } else {
                textAffinity_.push_back(false);
            }
        }
    }
    return true;
}

bool Recordset::open(std::shared_ptr<Connection> connection, const QString& select,
                     const QVariantList& params, Access access) {
    // Reopening drops any earlier rows and buffer; error_ is cleared apart since close() keeps it.
    close();
    error_.clear();
    if (!connection || !connection->isOpen())
        return fail(QStringLiteral("A conexão com o banco de dados está fechada."));
    connection_ = std::move(connection);
    updatable_ = access == Access::Updatable;
    QString sql = select;
    if (updatable_) {
        static const QRegularExpression head(QStringLiteral("^\\s*select\\s+"),
                                             QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression distinct(QStringLiteral("^\\s*select\\s+distinct\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
        const auto m = head.match(select);
        // The rowid would land between SELECT and DISTINCT, breaking the text; a text not starting
        // with SELECT has nowhere to take it.
        if (!m.hasMatch() || distinct.match(select).hasMatch()) {
            const bool wasDistinct = distinct.match(select).hasMatch();
            close();
            return fail(wasDistinct ? QStringLiteral("Uma consulta com DISTINCT não pode ser "
                                                     "alterada.")
                                    : QStringLiteral("Só uma consulta SELECT pode ser "
                                                     "alterada."));
        }
        // capturedEnd() is just past the whitespace after SELECT: "select * from compromisso where
        // titulo like ?" becomes "select rowid AS pandorim_rowid_, * from compromisso where titulo
        // like ?".
        sql = select.left(m.capturedEnd()) + QStringLiteral("rowid AS ") + kRowidName +
              QStringLiteral(", ") + select.mid(m.capturedEnd());
    }
    selectSql_ = sql;
    params_ = params;
    hiddenRowid_ = updatable_;
    // All rows are read now, so a failing step fails the open; the reason is kept across close().
    if (!prepareColumns(sql, params, hiddenRowid_) || !load()) {
        const QString why = error_;
        close();
        return fail(why);
    }
    open_ = true;
    return true;
}

bool Recordset::openTable(std::shared_ptr<Connection> connection, const QString& table,
                          Access access) {
    close();
    error_.clear();
    if (!connection || !connection->isOpen())
        return fail(QStringLiteral("A conexão com o banco de dados está fechada."));
    connection_ = std::move(connection);
    updatable_ = access == Access::Updatable;
    // Table sets always carry the hidden rowid, read-only ones too, so rowId() works on them; "*"
    // is expanded at each prepare, which is why load() checks the column count again.
    selectSql_ = QStringLiteral("SELECT rowid AS ") + kRowidName + QStringLiteral(", * FROM ") +
                 quoted(table);
    hiddenRowid_ = true;
    if (!prepareColumns(selectSql_, {}, true)) {
        const QString why = error_;
        close();
        return fail(why);
    }
    open_ = true;
    return true;
}

// Reads every row of selectSql_.
bool Recordset::load() const {
    // Reset first so a failed read leaves no partial rows and pos_ on the first row.
    cells_.clear();
    rowids_.clear();
    pos_ = 0;
    StatementUse use(*connection_, selectSql_, params_);
    if (!use.ok())
        return failFromConnection();
    sqlite3_stmt* st = use.get();
    const int first = hiddenRowid_ ? 1 : 0;
    const int n = fieldCount();
    // If the table gained or lost a column since prepareColumns(), cells would no longer line up
    // with names_, so the read is refused.
    if (sqlite3_column_count(st) != n + first)
        return fail(QStringLiteral("As colunas da tabela mudaram; abra o conjunto de novo."));
    int rc;
    while ((rc = use.step()) == SQLITE_ROW) {
        // Without a hidden rowid each row still gets an entry, so rowids_.size() is always the row
        // count.
        rowids_.push_back(hiddenRowid_ ? sqlite3_column_int64(st, 0) : -1);
        for (int i = 0; i < n; ++i)
            cells_.push_back(columnValue(st, i + first));
    }
    // Anything but SQLITE_DONE is a failed step; loaded_ stays false, so the next use reads again.
    if (rc != SQLITE_DONE) {
        cells_.clear();
        rowids_.clear();
        return failFromConnection();
    }
    loaded_ = true;
    return true;
}

bool Recordset::ensureLoaded() const {
    if (loaded_)
        return true;
    if (!open_)
        return fail(QStringLiteral("O conjunto de registros está fechado."));
    if (!load())
        return false;
    if (onAdded_) {
        // The row added before the reading is among the rows read: it stays current.
        onAdded_ = false;
        // If the added row has rowid 42 and is the fourth row read, pos_ becomes 3; if the reading
        // lacks it, pos_ stays at the end and eof() is true.
        pos_ = rowids_.size();
        for (size_t r = 0; r < rowids_.size(); ++r) {
            if (rowids_[r] == addedRowid_) {
                pos_ = r;
                break;
            }
        }
    }
    return true;
}

bool Recordset::eof() const {
    if (!open_)
        return true;
    // A row added before any reading is current without loading, so a set opened only to add rows
    // never reads the table.
    if (onAdded_)
        return false;
    // A failed read counts as the end; the reason stays in lastError().
    if (!ensureLoaded())
        return true;
    return pos_ >= rowids_.size();
}

bool Recordset::moveNext() {
    error_.clear();
    if (!open_)
        return fail(QStringLiteral("O conjunto de registros está fechado."));
    // Pending assignments are written before moving; if that fails the position stays.
    if (mode_ != Mode::None && !update())
        return false;
    if (!ensureLoaded())
        return false;
    // From the last row pos_ becomes size() and eof() turns true; moving again is an error.
    if (pos_ >= rowids_.size())
        return fail(QStringLiteral("Não há registro atual: o fim do conjunto já foi "
                                   "alcançado."));
    ++pos_;
    return true;
}

bool Recordset::moveFirst() {
    error_.clear();
    if (!open_)
        return fail(QStringLiteral("O conjunto de registros está fechado."));
    if (mode_ != Mode::None && !update())
        return false;
    // Cleared before loading so ensureLoaded() does not bring the current row back to the added
    // row.
    onAdded_ = false;
    if (!ensureLoaded())
        return false;
    pos_ = 0;
    return true;
}

int Recordset::recordCount() const {
    if (!open_ || !ensureLoaded())
        return 0;
    return int(rowids_.size());
}

bool Recordset::hasField(const QString& name) const {
    return index_.contains(folded(name));
}

int Recordset::indexOf(const QString& name) const {
    const auto it = exact_.constFind(name);
    // Exact spelling first keeps fields differing only in case ("Nome", "nome") both reachable;
    // any other spelling falls back to the first field with that folding.
    return it != exact_.constEnd() ? *it : index_.value(folded(name), -1);
}

const QVariant* Recordset::currentCell(int index) const {
    // The caller has checked index against fieldCount(), which is also added_'s size.
    if (onAdded_)
        return &added_[size_t(index)];
    if (!ensureLoaded())
        return nullptr;
    if (pos_ >= rowids_.size()) {
        fail(QStringLiteral("Não há registro atual (início ou fim do conjunto de registros)."));
        return nullptr;
    }
    // Row-major: with 3 fields, row 2 field 1 is cell 2*3+1 = 7.
    return &cells_[pos_ * size_t(fieldCount()) + size_t(index)];
}

QVariant Recordset::value(int index) const {
    if (!open_) {
        fail(QStringLiteral("O conjunto de registros está fechado."));
        return QVariant();
    }
    if (index < 0 || index >= fieldCount()) {
        fail(QStringLiteral("O campo %1 não existe neste conjunto de registros.").arg(index));
        return QVariant();
    }
    // Assigned values not yet written read as assigned; a new row reads NULL elsewhere.
    for (const auto& [i, v] : pending_) {
        if (i == index)
            return v;
    }
    if (mode_ == Mode::Add)
        return QVariant();
    const QVariant* cell = currentCell(index);
    return cell ? *cell : QVariant();
}

QVariant Recordset::value(const QString& name) const {
    if (!open_) {
        fail(QStringLiteral("O conjunto de registros está fechado."));
        return QVariant();
    }
    const int index = indexOf(name);
    if (index < 0) {
        fail(QStringLiteral("O campo \"%1\" não existe neste conjunto de registros.").arg(name));
        return QVariant();
    }
    return value(index);
}

qint64 Recordset::rowId() const {
    // A read-only SELECT has no hidden rowid, so its rows give -1.
    if (!open_ || !hiddenRowid_)
        return -1;
    if (onAdded_)
        return addedRowid_;
    if (!ensureLoaded() || pos_ >= rowids_.size())
        return -1;
    return rowids_[pos_];
}

bool Recordset::addNew() {
    error_.clear();
    if (!open_)
        return fail(QStringLiteral("O conjunto de registros está fechado."));
    if (!updatable_)
        return fail(QStringLiteral("O conjunto de registros é somente leitura."));
    // A pending edit is written before the new row starts; if it fails no add begins.
    if (mode_ != Mode::None && !update())
        return false;
    mode_ = Mode::Add;
    pending_.clear();
    pendingError_.clear();
    return true;
}

// The value as a later reading of the row would give it.
QVariant Recordset::stored(int index, const QVariant& v) const {
    const QVariant out = storageValue(v);
    if (!out.isValid() || out.typeId() == QMetaType::QByteArray ||
        out.typeId() == QMetaType::QString)
        return out;
    // Other values in a text-affinity column come back as text, as SQLite stores them: 5 assigned
    // to a VARCHAR column reads back as "5".
    if (size_t(index) < textAffinity_.size() && textAffinity_[size_t(index)])
        return QVariant(out.toString());
    return out;
}

bool Recordset::setValue(const QString& name, const QVariant& v) {
    error_.clear();
    // Only the first refusal is kept, so update() reports the earliest cause even after later
    // ones.
    auto refuse = [&](const QString& why) {
        if (pendingError_.isEmpty())
            pendingError_ = why;
        return fail(why);
    };
    // A closed set records no pending error; update() on it fails by itself.
    if (!open_)
        return fail(QStringLiteral("O conjunto de registros está fechado."));
    if (!updatable_)
        return refuse(QStringLiteral("O conjunto de registros é somente leitura."));
    const int index = indexOf(name);
    if (index < 0)
        return refuse(
            QStringLiteral("O campo \"%1\" não existe neste conjunto de registros.").arg(name));
    if (origins_.value(index).isEmpty())
        return refuse(QStringLiteral("O campo \"%1\" não pode ser alterado.").arg(name));
    // The first assignment on a current row starts an edit; with no current row the refusal waits
    // for update().
    if (mode_ == Mode::None) {
        if (eof())
            return refuse(QStringLiteral("Não há registro atual para alterar."));
        mode_ = Mode::Edit;
    }
    // Assigning a field again replaces its value in place, so each column appears once in the
    // statement, in the order first assigned.
    for (auto& [i, old] : pending_) {
        if (i == index) {
            old = v;
            return true;
        }
    }
    pending_.emplace_back(index, v);
    return true;
}

void Recordset::cancelUpdate() {
    mode_ = Mode::None;
    pending_.clear();
    pendingError_.clear();
}

bool Recordset::update() {
    error_.clear();
    if (!open_)
        return fail(QStringLiteral("O conjunto de registros está fechado."));
    // A refused setValue() drops the whole buffer: none of it is written.
    if (!pendingError_.isEmpty()) {
        const QString why = pendingError_;
        cancelUpdate();
        return fail(why);
    }
    if (mode_ == Mode::None)
        return true;
    const size_t n = size_t(fieldCount());
    QVariantList params;
    params.reserve(pending_.size() + 1);
    if (mode_ == Mode::Add) {
        std::vector<int> columns;
        columns.reserve(pending_.size());
        for (const auto& [i, v] : pending_) {
            columns.push_back(i);
            params << v;
        }
        // The INSERT text is rebuilt only when the assigned columns or their order change; adding
        // many rows with the same setValue() sequence reuses it.
        if (columns != insertColumns_ || insertSql_.isEmpty()) {
            QString sql = QStringLiteral("INSERT INTO ") + quoted(table_);
            // With nothing assigned every column takes its default and the database numbers the
            // rowid.
            if (columns.empty()) {
                sql += QStringLiteral(" DEFAULT VALUES");
            } else {
                QStringList names, marks;
                for (int i : columns) {
                    names << quoted(origins_[i]);
                    marks << QStringLiteral("?");
                }
                sql += QStringLiteral(" (") + names.join(QLatin1Char(',')) +
                       QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) +
                       QLatin1Char(')');
            }
            insertColumns_ = std::move(columns);
            insertSql_ = sql;
        }
        const QString& sql = insertSql_;
        if (!connection_->execute(sql, params)) {
            cancelUpdate();
            return failFromConnection();
        }
        const qint64 rowid = connection_->lastInsertRowId();
        std::vector<QVariant> row(n);
        for (const auto& [i, v] : pending_)
            row[size_t(i)] = stored(i, v);
        // The INTEGER primary key field shows the number the database gave even when it was not
        // assigned.
        if (rowidAlias_ >= 0)
            row[size_t(rowidAlias_)] = QVariant(qlonglong(rowid));
        // Once rows are read the new row is appended and made current; before that it is kept in
        // added_ so the table need not be read.
        if (loaded_) {
            cells_.insert(cells_.end(), row.begin(), row.end());
            rowids_.push_back(rowid);
            pos_ = rowids_.size() - 1;
        } else {
            added_ = std::move(row);
            addedRowid_ = rowid;
            onAdded_ = true;
        }
    } else {
        // rowId() covers the added row too; -1 means no current row or no hidden rowid.
        const qint64 rowid = rowId();
        if (rowid < 0) {
            cancelUpdate();
            return fail(QStringLiteral("Não há registro atual para alterar."));
        }
        QStringList sets;
        for (const auto& [i, v] : pending_) {
            sets << quoted(origins_[i]) + QStringLiteral("=?");
            params << v;
        }
        // Bound last to match the final "?" of WHERE rowid=?.
        params << QVariant(qlonglong(rowid));
        const QString sql = QStringLiteral("UPDATE ") + quoted(table_) + QStringLiteral(" SET ") +
                            sets.join(QLatin1Char(',')) + QStringLiteral(" WHERE rowid=?");
        if (!connection_->execute(sql, params)) {
            cancelUpdate();
            return failFromConnection();
        }
        // Zero changed rows means no row has that rowid any more.
        if (connection_->changes() == 0) {
            cancelUpdate();
            return fail(QStringLiteral("O registro não foi encontrado para ser alterado; ele "
                                       "pode ter sido removido."));
        }
        // pos_ * n is where the current row starts in cells_; the written values are mirrored
        // there so reads need no new reading.
        QVariant* cells = onAdded_ ? added_.data() : &cells_[pos_ * n];
        qint64 newRowid = rowid;
        for (const auto& [i, v] : pending_) {
            cells[i] = stored(i, v);
            // Assigning the INTEGER primary key changes the row's rowid, so the tracked rowid
            // follows and a later UPDATE still finds the row.
            if (i == rowidAlias_)
                newRowid = cells[i].toLongLong();
        }
        if (onAdded_)
            addedRowid_ = newRowid;
        else
            rowids_[pos_] = newRowid;
    }
    mode_ = Mode::None;
    pending_.clear();
    return true;
}

} // namespace db
