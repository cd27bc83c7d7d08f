#include "platform/kit/recordlist.h"

#include <QCollator>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace kit {
namespace {

constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kPlainRole = Qt::UserRole + 2; // the text of a masked cell

QString cellText(const QTreeWidgetItem* item, int column) {
    const QVariant plain = item->data(column, kPlainRole);
    return plain.isValid() ? plain.toString() : item->text(column);
}

} // namespace

RecordList::RecordList(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, &RecordList::headerClicked);
}

namespace {
double logicalDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 0.0;
    return dpi > 0.0 ? dpi : 96.0;
}
} // namespace

int RecordList::twipsToPixels(int twips) {
    return static_cast<int>(std::lround(twips * logicalDpi() / 1440.0));
}

int RecordList::hundredthsMmToPixels(int hundredthsMm) {
    // 2540 hundredths of a millimetre to the inch.
    return static_cast<int>(std::lround(hundredthsMm * logicalDpi() / 2540.0));
}

void RecordList::applyColumns(const QStringList& headers, const QList<int>& widths,
                              const QList<bool>& hidden) {
    setColumnCount(static_cast<int>(headers.size()));
    setHeaderLabels(headers);
    for (int i = 0; i < widths.size(); ++i) {
        const bool hide = hidden.value(i, false);
        setColumnHidden(i, hide);
        if (!hide)
            setColumnWidth(i, widths[i]);
    }
}

void RecordList::setColumnLayout(const QList<Column>& columns) {
    QStringList headers;
    QList<int> widths;
    QList<bool> hidden;
    for (const Column& c : columns) {
        headers << c.header;
        widths << twipsToPixels(c.twips);
        hidden << (c.hidden || c.twips <= 0);
    }
    applyColumns(headers, widths, hidden);
}

void RecordList::setColumns(const QList<QPair<QString, int>>& headersAndTwips) {
    QList<Column> columns;
    for (const auto& [header, twips] : headersAndTwips)
        columns.append({header, twips, false});
    setColumnLayout(columns);
}

void RecordList::setColumnsMm(const QList<QPair<QString, int>>& headersAndHundredthsMm) {
    QStringList headers;
    QList<int> widths;
    for (const auto& [header, mm] : headersAndHundredthsMm) {
        headers << header;
        widths << hundredthsMmToPixels(mm);
    }
    applyColumns(headers, widths);
}

QTreeWidgetItem* RecordList::rowItem(int row) const {
    return row >= 0 && row < topLevelItemCount() ? topLevelItem(row) : nullptr;
}

namespace {
QTreeWidgetItem* newRowItem(const QStringList& cells) {
    auto* item = new QTreeWidgetItem(cells);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
    return item;
}
} // namespace

void RecordList::showCell(QTreeWidgetItem* item, int column, const QString& text) const {
    if (isColumnMasked(column)) {
        item->setData(column, kPlainRole, text);
        item->setText(column, text.trimmed().isEmpty() ? QString() : QString(8, QChar(0x2022)));
        item->setData(column, Qt::AccessibleTextRole,
                      text.trimmed().isEmpty() ? QVariant()
                                               : QVariant(QStringLiteral("Senha oculta")));
    } else {
        item->setData(column, kPlainRole, QVariant());
        item->setData(column, Qt::AccessibleTextRole, QVariant());
        item->setText(column, text);
    }
}

void RecordList::setColumnMasked(int column, bool masked) {
    if (column < 0 || masked == isColumnMasked(column))
        return;
    if (masked)
        maskedColumns_.append(column);
    else
        maskedColumns_.removeAll(column);
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        showCell(item, column, cellText(item, column));
    }
}

void RecordList::addRows(const QList<QStringList>& rows, const QVariantList& keys) {
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QTreeWidgetItem* item = newRowItem(rows[i]);
        for (int c : std::as_const(maskedColumns_))
            if (c < rows[i].size())
                showCell(item, c, rows[i][c]);
        if (i < keys.size())
            item->setData(0, kKeyRole, keys[i]);
        items.append(item);
    }
    addTopLevelItems(items);
    if (!items.isEmpty() && !currentItem())
        setCurrentItem(items.first());
}

int RecordList::addRow(const QString& text) {
    QTreeWidgetItem* item = newRowItem({text});
    addTopLevelItem(item);
    if (!currentItem())
        setCurrentItem(item);
    return topLevelItemCount() - 1;
}

void RecordList::setCell(int row, int column, const QString& text) {
    if (QTreeWidgetItem* item = rowItem(row); item && column >= 0)
        showCell(item, column, text);
}

QString RecordList::cell(int row, int column) const {
    const QTreeWidgetItem* item = rowItem(row);
    return item && column >= 0 ? cellText(item, column) : QString();
}

void RecordList::clearRows() {
    clear();
}

void RecordList::setRowKey(int row, const QVariant& key) {
    if (QTreeWidgetItem* item = rowItem(row))
        item->setData(0, kKeyRole, key);
}

QVariant RecordList::rowKey(int row) const {
    const QTreeWidgetItem* item = rowItem(row);
    return item ? item->data(0, kKeyRole) : QVariant();
}

void RecordList::setRowBackground(int row, const QColor& color) {
    QTreeWidgetItem* item = rowItem(row);
    if (!item)
        return;
    const QBrush brush = color.isValid() ? QBrush(color) : QBrush();
    for (int c = 0; c < std::max(1, columnCount()); ++c)
        item->setBackground(c, brush);
}

QColor RecordList::rowBackground(int row) const {
    const QTreeWidgetItem* item = rowItem(row);
    if (!item)
        return QColor();
    const QBrush brush = item->background(0);
    return brush.style() == Qt::NoBrush ? QColor() : brush.color();
}

int RecordList::currentRow() const {
    QTreeWidgetItem* item = currentItem();
    return item ? indexOfTopLevelItem(item) : -1;
}

void RecordList::setCurrentRow(int row) {
    if (QTreeWidgetItem* item = rowItem(row)) {
        setCurrentItem(item);
        scrollToItem(item);
    } else {
        setCurrentItem(nullptr);
        clearSelection();
    }
}

void RecordList::sortRows(int column, Qt::SortOrder order,
                          const std::function<bool(const QString&, const QString&)>& less) {
    const int n = topLevelItemCount();
    if (n < 2 || column < 0)
        return;
    QTreeWidgetItem* current = currentItem();
    QList<QTreeWidgetItem*> items = invisibleRootItem()->takeChildren();

    std::function<bool(const QString&, const QString&)> before = less;
    if (!before) {
        QCollator collator{QLocale(QLocale::Portuguese, QLocale::Brazil)};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        before = [collator](const QString& a, const QString& b) {
            return collator.compare(a, b) < 0;
        };
    }
    std::stable_sort(
        items.begin(), items.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
            return order == Qt::AscendingOrder ? before(cellText(a, column), cellText(b, column))
                                               : before(cellText(b, column), cellText(a, column));
        });
    addTopLevelItems(items);
    if (current)
        setCurrentItem(current);
}

void RecordList::setSortArrow(int column, Qt::SortOrder order) {
    header()->setSortIndicatorShown(column >= 0);
    header()->setSortIndicator(column, order);
}

int RecordList::rowAt(const QPoint& viewportPos) const {
    QTreeWidgetItem* item = itemAt(viewportPos);
    return item ? indexOfTopLevelItem(item) : -1;
}

void RecordList::mousePressEvent(QMouseEvent* event) {
    QTreeWidget::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        emit rightClicked(rowAt(event->position().toPoint()), event->globalPosition().toPoint());
}

void RecordList::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit rowDoubleClicked(rowAt(event->position().toPoint()));
}

} // namespace kit
