#pragma once
// A report-mode list of records: one row per record, a header per column, a hidden key per
// row (the record's código or rowid), a background colour per row, an optional icon per row,
// one current row and a selection kept apart from it.
//
// The rows live in a RecordModel (compact column storage), so a list holds a million rows in
// little more than their text. Loaders write rows in bulk (appendCell ... endRow, then
// showAppended) straight from a statement's UTF-8 texts; addRow/addRows serve small lists.
//
// The list does not sort itself (a header click only signals headerClicked); sortRows sorts on
// request and setSortArrow marks a header. Full-row, single selection, no editing in place.
// Screen readers read every header and cell through the table's accessibility interface.
// A very long cell (a pasted book) shows only its beginning (kit::shownText); cell() gives
// the whole text.

#include "platform/kit/recordmodel.h"

#include <QColor>
#include <QHeaderView>
#include <QList>
#include <QPair>
#include <QTableView>
#include <QVariant>

#include <functional>

namespace kit {

class RecordList : public QTableView {
    Q_OBJECT
public:
    explicit RecordList(QWidget* parent = nullptr);

    // One column: its header, its width in twips (1440 to the inch, at the screen's logical
    // resolution) and whether it is hidden (a key the user does not see; so is a column of
    // no width).
    struct Column {
        QString header;
        int twips = 0;
        bool hidden = false;
    };
    // The columns (this empties the list).
    void setColumnLayout(const QList<Column>& columns);
    // Column headers with their widths in twips, none hidden.
    void setColumns(const QList<QPair<QString, int>>& headersAndTwips);
    // Column headers with their widths in hundredths of a millimetre.
    void setColumnsMm(const QList<QPair<QString, int>>& headersAndHundredthsMm);
    // At the primary screen's logical resolution (96 dots to the inch: 15 twips to a pixel).
    static int twipsToPixels(int twips);
    static int hundredthsMmToPixels(int hundredthsMm);
    int columnCount() const { return model_->columnCount(); }
    QString headerText(int column) const { return model_->header(column); }
    // A free text kept with a column (the sort kind: "1" numbers, "2" dates).
    void setColumnTag(int column, const QString& tag);
    QString columnTag(int column) const { return tags_.value(column); }

    // Appends a row whose first cell is `text` and returns its index. The first row added to
    // an empty list becomes the current (selected) row, as in the list views the windows were
    // designed on, so a list that holds rows always has a selected one.
    int addRow(const QString& text);
    // Appends many rows in one insertion: the cells of each row and, when given, each row's
    // key. The first row becomes current when none is.
    void addRows(const QList<QStringList>& rows, const QVariantList& keys = {});

    // Bulk fill: the cells of one row in column order, then endRow; showAppended makes the
    // rows written so far rows of the list (one insertion; the first becomes current when
    // none is). Nothing is painted or counted in rowCount() before showAppended.
    void appendCell(QByteArrayView utf8) { model_->appendCell(utf8); }
    void appendCell(QStringView text) { model_->appendCell(text); }
    void appendCell(const QString& text) { model_->appendCell(QStringView(text)); }
    void endRow(qint64 key = RecordModel::kNoKey, int icon = 0) { model_->endRow(key, icon); }
    void endRow(const QVariant& key, int icon = 0);
    // The stamp of the row just ended (RecordModel::setWrittenStamp), and of a shown row.
    void setWrittenStamp(quint64 stamp) { model_->setWrittenStamp(stamp); }
    quint64 rowStamp(int row) const { return model_->stamp(row); }
    void showAppended();
    // The rows written into `rows` (a model no view shows, filled on any thread) become this
    // list's rows in one step, its own dropped (RecordModel::takeRows).
    void takeRows(RecordModel& rows);
    // Lays the list out now for the rows it holds (its scroll bars shown or hidden) and keeps
    // the current row in view, where the item view would do so on later events: the next
    // paint is the final one, instead of one before that layout and one after.
    void layOutNow();
    int writtenRows() const { return model_->writtenRows(); }

    void setCell(int row, int column, const QString& text); // ignored for a row out of range
    QString cell(int row, int column) const;                // "" out of range
    int rowCount() const { return model_->rowCount(); }
    void clearRows();

    // The hidden handle of a row (código or rowid); an invalid QVariant when none was set.
    void setRowKey(int row, const QVariant& key);
    QVariant rowKey(int row) const;

    // A masked column shows every cell as a row of dots (a screen reader hears "Senha oculta");
    // cell() and sorting still see the text. The setting outlives clearRows().
    void setColumnMasked(int column, bool masked) { model_->setColumnMasked(column, masked); }
    bool isColumnMasked(int column) const { return model_->isColumnMasked(column); }

    // A background colour over the whole row; rowBackground is invalid when none was set.
    void setRowBackground(int row, const QColor& color);
    QColor rowBackground(int row) const;

    // Icons: number n of a row shows source(n) in its first cell; 0 shows none.
    void setIconSource(std::function<QIcon(int)> source);
    void setRowIcon(int row, int icon) { model_->setIcon(row, icon); }
    int rowIcon(int row) const { return model_->icon(row); }

    int currentRow() const; // -1 when there is none
    // The selected row; -1 when none is selected. The current row is not always selected: a
    // ctrl+click on the selected row takes the selection away and leaves it current. What
    // acts on "the selected row" reads this one.
    int selectedRow() const;
    void setCurrentRow(int row);
    QVariant currentKey() const { return rowKey(currentRow()); }
    // Where a row is drawn, in viewport coordinates (empty when not laid out).
    QRect rowRect(int row) const;

    // Sorts the rows by one column, keeping every row's cells, key and colour and the current
    // row. Without `less`, texts compare as Brazilian text without regard to case. Equal
    // cells keep their order.
    void sortRows(int column, Qt::SortOrder order,
                  const std::function<bool(const QString&, const QString&)>& less = {});
    // Shows the up or down arrow on one header and none on the others; -1 clears the arrow.
    void setSortArrow(int column, Qt::SortOrder order);

    RecordModel* recordModel() const { return model_; }
    QHeaderView* header() const { return horizontalHeader(); }

signals:
    // A double click of the left button: row under the pointer, or -1 on an empty area.
    void rowDoubleClicked(int row);
    // The right button pressed: row under the pointer (now selected) or -1, and the pointer's
    // position on the screen.
    void rightClicked(int row, const QPoint& globalPos);
    void headerClicked(int column);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void applyColumns(const QStringList& headers, const QList<int>& widths,
                      const QList<bool>& hidden);
    void makeFirstCurrent(int firstNew);
    QModelIndex rowIndex(int row) const;
    int rowAt(const QPoint& viewportPos) const;

    RecordModel* model_ = nullptr;
    QStringList tags_;
};

} // namespace kit
