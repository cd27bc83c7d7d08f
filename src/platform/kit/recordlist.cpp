#include "platform/kit/recordlist.h"

#include "platform/kit/shorttext.h"

#include <QApplication>
#include <QCollator>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// The line breaks that the style's item painting draws within the line, so that the lines run
// together: a carriage return (alone or before a line feed), a next line (U+0085) and a
// paragraph separator. It starts a new line only at a line separator, which the item delegate
// makes of every line feed.
bool breaksWithinLine(QChar c) {
    return c == u'\r' || c == QChar(0x85) || c == QChar::ParagraphSeparator;
}

// A line break of any kind a stored text may hold.
bool hasLineBreak(QStringView text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c == u'\n' || c == QChar::LineSeparator || breaksWithinLine(c);
    });
}

// Every line break the style would draw within the line becomes a line separator, so a cell
// shows its first line ending in "…" whatever breaks its lines (a carriage return and line feed
// become two separators: the first line is the same). A text without one is left as it is.
void breakLinesAsLineFeeds(QString& text) {
    if (std::any_of(text.cbegin(), text.cend(), breaksWithinLine))
        std::replace_if(text.begin(), text.end(), breaksWithinLine, QChar::LineSeparator);
}

// Paints a cell with no more of its text than the cell can show: every visible character is
// at least a pixel wide, so the rest of a long text is neither shaped nor elided.
//
// A plain cell (no icon, neither selected nor holding the focus, left to right, a text of one
// line) is painted straight: its row's colour, then its text, elided to the cell, where the
// style would put it. The style's own item painting lays the text out twice (to elide and to
// draw) with everything a multi-line, decorated item needs; a screenful of plain cells costs a
// fraction of that this way, which is what a list that fills once its rows are read spends on
// the main thread. Any other cell is painted by the style, and so is a text with a line break
// (a comment of several lines): the style shows its first line ending in "…", on every row.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if ((option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) ||
            option.direction != Qt::LeftToRight || index.data(Qt::DecorationRole).isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QString text = index.data(Qt::DisplayRole).toString();
        if (text.size() > option.rect.width() + 1)
            text = shownText(text, option.rect.width() + 1);
        if (hasLineBreak(text)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QVariant background = index.data(Qt::BackgroundRole);
        if (background.isValid()) {
            const QPointF origin = painter->brushOrigin();
            painter->setBrushOrigin(option.rect.topLeft());
            painter->fillRect(option.rect, background.value<QBrush>());
            painter->setBrushOrigin(origin);
        }
        if (text.isEmpty())
            return;
        const QWidget* w = option.widget;
        const QStyle* style = w ? w->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        const QRect area = option.rect.adjusted(margin, 0, -margin, 0);
        const QFontMetricsF fm(option.font);
        if (fm.horizontalAdvance(text) > area.width())
            text = fm.elidedText(text, option.textElideMode, area.width());
        // One line, centred as the style centres it: in whole pixels, each half rounded down.
        const int height = qRound(fm.ascent() + fm.descent());
        const int top = area.y() + area.height() / 2 - height / 2;
        QPalette::ColorGroup group = QPalette::Disabled;
        if (option.state & QStyle::State_Enabled)
            group = (option.state & QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
        painter->save();
        painter->setFont(option.font);
        painter->setPen(option.palette.color(group, QPalette::Text));
        painter->drawText(QPointF(area.x(), top + fm.ascent()), text);
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const int width = option->rect.width();
        if (width > 0 && option->text.size() > width + 1)
            option->text = shownText(option->text, width + 1);
        breakLinesAsLineFeeds(option->text);
    }
};

} // namespace

RecordList::RecordList(QWidget* parent) : QTableView(parent), model_(new RecordModel(this)) {
    model_->setHeaders({QString()}); // one column until the list gets its own
    setModel(model_);
    setItemDelegate(new CellDelegate(this));
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 4);
    rows->setMinimumSectionSize(1);
    QHeaderView* h = horizontalHeader();
    h->setHighlightSections(false);
    h->setSectionsClickable(true);
    h->setSectionsMovable(false);
    h->setStretchLastSection(false);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    h->setSortIndicatorShown(false);
    connect(h, &QHeaderView::sectionClicked, this, &RecordList::headerClicked);
    h->viewport()->installEventFilter(this);
}

namespace {

// A window that becomes active or inactive changes nothing in a list whose palette is the same
// for an active and an inactive window (the usual one): the item views would still paint every
// row and header of the list again, a whole second painting of the start panel's lists as the
// main window first becomes active. Any other palette is left to them.
bool sameWhenInactive(const QEvent* event, const QWidget* w) {
    return (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) &&
           w->palette().isEqual(QPalette::Active, QPalette::Inactive);
}

} // namespace

bool RecordList::viewportEvent(QEvent* event) {
    if (sameWhenInactive(event, viewport()))
        return QAbstractScrollArea::viewportEvent(event);
    return QTableView::viewportEvent(event);
}

bool RecordList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalHeader()->viewport() &&
        sameWhenInactive(event, horizontalHeader()->viewport()))
        return true;
    return QTableView::eventFilter(watched, event);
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
    model_->setHeaders(headers);
    tags_ = QStringList();
    for (int i = 0; i < headers.size(); ++i) {
        tags_ << QString();
        const bool hide = hidden.value(i, false);
        setColumnHidden(i, hide);
        if (!hide && i < widths.size())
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
    applyColumns(headers, widths, {});
}

void RecordList::setColumnTag(int column, const QString& tag) {
    if (column >= 0 && column < tags_.size())
        tags_[column] = tag;
}

void RecordList::makeFirstCurrent(int firstNew) {
    if (firstNew < rowCount() && !currentIndex().isValid())
        setCurrentRow(firstNew);
}

void RecordList::showAppended() {
    const int first = rowCount();
    model_->showAppended();
    makeFirstCurrent(first);
}

void RecordList::takeRows(RecordModel& rows) {
    model_->takeRows(rows);
    makeFirstCurrent(0);
}

void RecordList::layOutNow() {
    doItemsLayout();
    // The scroll area shows or hides its scroll bars on a queued call.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (currentIndex().isValid())
        scrollTo(currentIndex());
    // A scroll bar shown just now asks to be painted on a posted event, and the layouts around
    // the list ask for their pass on another: both are taken now. Left for later, they would
    // paint the scroll bars and the panel a second time right after the next frame.
    for (QWidget* w = this; w; w = w->parentWidget())
        QCoreApplication::sendPostedEvents(w, QEvent::LayoutRequest);
    for (QWidget* w : findChildren<QWidget*>())
        QCoreApplication::sendPostedEvents(w, QEvent::UpdateLater);
}

namespace {
qint64 keyOf(const QVariant& key) {
    bool ok = false;
    const qint64 k = key.isValid() ? key.toLongLong(&ok) : 0;
    return ok ? k : RecordModel::kNoKey;
}
} // namespace

void RecordList::endRow(const QVariant& key, int icon) {
    model_->endRow(keyOf(key), icon);
}

void RecordList::addRows(const QList<QStringList>& rows, const QVariantList& keys) {
    for (qsizetype i = 0; i < rows.size(); ++i) {
        for (const QString& text : rows[i])
            model_->appendCell(QStringView(text));
        model_->endRow(i < keys.size() ? keyOf(keys[i]) : RecordModel::kNoKey);
    }
    showAppended();
}

int RecordList::addRow(const QString& text) {
    model_->appendCell(QStringView(text));
    model_->endRow();
    showAppended();
    return rowCount() - 1;
}

void RecordList::setCell(int row, int column, const QString& text) {
    model_->setCell(row, column, text);
}

QString RecordList::cell(int row, int column) const {
    return model_->cell(row, column);
}

void RecordList::clearRows() {
    model_->clearRows();
}

void RecordList::setRowKey(int row, const QVariant& key) {
    model_->setKey(row, keyOf(key));
}

QVariant RecordList::rowKey(int row) const {
    const qint64 k = model_->key(row);
    return k == RecordModel::kNoKey ? QVariant() : QVariant(qlonglong(k));
}

void RecordList::setRowBackground(int row, const QColor& color) {
    model_->setBackground(row, color);
}

QColor RecordList::rowBackground(int row) const {
    return model_->background(row);
}

void RecordList::setIconSource(std::function<QIcon(int)> source) {
    model_->setIconSource(std::move(source));
    setIconSize(QSize(16, 16));
}

int RecordList::currentRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

int RecordList::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// The current cell of a row is in its first shown column: the view moves the current cell with
// the arrow keys, and from a hidden column (a key kept first) it would not move at all.
QModelIndex RecordList::rowIndex(int row) const {
    int column = 0;
    while (column + 1 < columnCount() && isColumnHidden(column))
        ++column;
    return model_->index(row, column);
}

void RecordList::setCurrentRow(int row) {
    if (row >= 0 && row < rowCount()) {
        const QModelIndex i = rowIndex(row);
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
        scrollTo(i);
    } else {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

QRect RecordList::rowRect(int row) const {
    if (row < 0 || row >= rowCount())
        return QRect();
    QRect r;
    for (int c = 0; c < columnCount(); ++c) {
        if (!isColumnHidden(c))
            r = r.united(visualRect(model_->index(row, c)));
    }
    return r;
}

void RecordList::sortRows(int column, Qt::SortOrder order,
                          const std::function<bool(const QString&, const QString&)>& less) {
    if (rowCount() < 2 || column < 0 || column >= columnCount())
        return;
    std::function<bool(const QString&, const QString&)> before = less;
    if (!before) {
        QCollator collator{QLocale(QLocale::Portuguese, QLocale::Brazil)};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        before = [collator](const QString& a, const QString& b) {
            return collator.compare(a, b) < 0;
        };
    }
    const int current = currentRow();
    const bool selected = current >= 0 && selectedRow() == current;
    const int now = model_->sortRows(column, order == Qt::AscendingOrder, before, current);
    if (now < 0)
        return;
    const QModelIndex i = rowIndex(now);
    selectionModel()->setCurrentIndex(i, selected ? QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows
                                                  : QItemSelectionModel::NoUpdate);
}

void RecordList::setSortArrow(int column, Qt::SortOrder order) {
    horizontalHeader()->setSortIndicatorShown(column >= 0);
    horizontalHeader()->setSortIndicator(column, order);
}

int RecordList::rowAt(const QPoint& viewportPos) const {
    const QModelIndex i = indexAt(viewportPos);
    return i.isValid() ? i.row() : -1;
}

// Home and End go to the first and the last row, as in a list of records; in a table they
// would only move along the row's columns.
QModelIndex RecordList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (action == MoveHome || action == MoveEnd)
        modifiers |= Qt::ControlModifier;
    return QTableView::moveCursor(action, modifiers);
}

void RecordList::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        emit rightClicked(rowAt(event->position().toPoint()), event->globalPosition().toPoint());
}

void RecordList::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit rowDoubleClicked(rowAt(event->position().toPoint()));
}

} // namespace kit
