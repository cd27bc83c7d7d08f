#pragma once
// A report-mode list of records: one row per record, the first column the item text and the
// others its sub-items, a hidden key per row (the record's código or rowid), a background
// colour per row and one current row.
//
// The list does not sort itself (a header click only signals headerClicked); sortRows sorts on
// request and setSortArrow marks a header. Full-row, single selection, no root decoration, no
// editing in place.

#include <QColor>
#include <QList>
#include <QPair>
#include <QTreeWidget>
#include <QVariant>

#include <functional>

namespace kit {

class RecordList : public QTreeWidget {
    Q_OBJECT
public:
    explicit RecordList(QWidget* parent = nullptr);

    // One column: its header, its width in twips (1440 to the inch, at the screen's logical
    // resolution) and whether it is hidden (a key the user does not see).
    struct Column {
        QString header;
        int twips = 0;
        bool hidden = false;
    };
    void setColumnLayout(const QList<Column>& columns);
    // Column headers with their widths in twips, none hidden.
    void setColumns(const QList<QPair<QString, int>>& headersAndTwips);
    // Column headers with their widths in hundredths of a millimetre.
    void setColumnsMm(const QList<QPair<QString, int>>& headersAndHundredthsMm);
    // At the primary screen's logical resolution (96 dots to the inch: 15 twips to a pixel).
    static int twipsToPixels(int twips);
    static int hundredthsMmToPixels(int hundredthsMm);

    // Appends a row whose item text is `text` and returns its index. The first row added to
    // an empty list becomes the current (selected) row, as in the list views the windows were
    // designed on, so a list that holds rows always has a selected one.
    int addRow(const QString& text);
    // Appends many rows in one insertion (list loaders): the cells of each row and, when
    // given, each row's key. The first row becomes current when none is.
    void addRows(const QList<QStringList>& rows, const QVariantList& keys = {});
    void setCell(int row, int column, const QString& text); // ignored for a row out of range
    QString cell(int row, int column) const;                // "" out of range
    int rowCount() const { return topLevelItemCount(); }
    void clearRows();

    // The hidden handle of a row (código or rowid); an invalid QVariant when none was set.
    void setRowKey(int row, const QVariant& key);
    QVariant rowKey(int row) const;

    // A masked column shows every cell as a row of dots (a screen reader hears "Senha oculta");
    // cell() and sorting still see the text. The setting outlives clearRows().
    void setColumnMasked(int column, bool masked);
    bool isColumnMasked(int column) const { return maskedColumns_.contains(column); }

    // A background colour over the whole row; rowBackground is invalid when none was set.
    void setRowBackground(int row, const QColor& color);
    QColor rowBackground(int row) const;

    int currentRow() const; // -1 when there is none
    void setCurrentRow(int row);
    QVariant currentKey() const { return rowKey(currentRow()); }

    // Sorts the rows by one column, keeping every row's cells, key and colour and the current
    // row. Without `less`, texts compare as Brazilian text without regard to case. Equal
    // cells keep their order.
    void sortRows(int column, Qt::SortOrder order,
                  const std::function<bool(const QString&, const QString&)>& less = {});
    // Shows the up or down arrow on one header and none on the others; -1 clears the arrow.
    void setSortArrow(int column, Qt::SortOrder order);

signals:
    // A double click of the left button: row under the pointer, or -1 on an empty area.
    void rowDoubleClicked(int row);
    // The right button pressed: row under the pointer (now selected) or -1, and the pointer's
    // position on the screen.
    void rightClicked(int row, const QPoint& globalPos);
    void headerClicked(int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void applyColumns(const QStringList& headers, const QList<int>& widths,
                      const QList<bool>& hidden = {});
    QTreeWidgetItem* rowItem(int row) const;
    int rowAt(const QPoint& viewportPos) const;
    void showCell(QTreeWidgetItem* item, int column, const QString& text) const;

    QList<int> maskedColumns_;
};

} // namespace kit
