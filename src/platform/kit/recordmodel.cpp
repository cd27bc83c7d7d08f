/*
 * Implements RecordModel on per-column UTF-8 buffers, where cell r of a column spans from the end
 * offset of cell r-1 (0 for row 0) to its own. appendCell and endRow write rows that stay
 * invisible until showAppended raises shown_; every reader checks a row against shown_ and maps it
 * through order_, which sortRows fills. Cells rewritten after their row was written live in
 * changed_, except those of the last written row, which are rewritten in place. Colours, icons and
 * stamps get a buffer only once a row needs one, and earlier rows are padded with 0.
 */
#include "platform/kit/recordmodel.h"

#include "platform/kit/shorttext.h"

#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>

namespace kit {
namespace {

// End offsets are quint32, so a column's bytes may not pass what one can hold; cellRoom refuses
// more.
constexpr size_t kMaxColumnBytes = std::numeric_limits<quint32>::max();
// A list that is emptied to be filled again (every reload and search keystroke) keeps the
// memory of buffers up to this size, so the next fill does not grow them again from nothing;
// the buffers of a very large list are given back.
constexpr size_t kKeptBufferBytes = size_t(4) << 20;

// Packs the stored row above the low 16 bits and the column below them, e.g. row 3, column 2 gives
// 0x30002; setCell refuses columns above 0xffff, so two cells never share a key.
quint64 changedKey(size_t row, int column) {
    return (quint64(row) << 16) | quint64(quint16(column));
}

} // namespace

RecordModel::RecordModel(QObject* parent) : QAbstractTableModel(parent) {}

// Also drops every row and rewrite; the masked columns and the icon source are kept.
void RecordModel::setHeaders(const QStringList& headers) {
    beginResetModel();
    headers_ = headers;
    columns_.clear();
    columns_.resize(size_t(headers.size()));
    keys_.reset();
    colors_.reset();
    icons_.reset();
    stamps_.reset();
    hasColors_ = hasIcons_ = hasStamps_ = false;
    order_.clear();
    changed_.clear();
    rows_ = 0;
    shown_ = 0;
    nextCell_ = 0;
    endResetModel();
}

int RecordModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_;
}

int RecordModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(headers_.size());
}

// A masked cell shows eight bullets, or nothing when blank; the accessible text is given only for
// non-blank masked cells, leaving other cells to the view's default reading.
QVariant RecordModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !valid(index.row()))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        if (isColumnMasked(index.column()))
            return cell(index.row(), index.column()).trimmed().isEmpty()
                       ? QString()
                       : QString(8, QChar(0x2022));
        return shownCell(index.row(), index.column());
    case Qt::AccessibleTextRole:
        if (isColumnMasked(index.column()) &&
            !cell(index.row(), index.column()).trimmed().isEmpty())
            return QStringLiteral("Senha oculta");
        return QVariant();
    case Qt::BackgroundRole: {
        const QColor c = background(index.row());
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::DecorationRole:
        if (index.column() == 0 && iconSource_ && hasIcons_) {
            const int n = icon(index.row());
            return n ? QVariant(iconSource_(n)) : QVariant();
        }
        return QVariant();
    default:
        return QVariant();
    }
}

// Comparing with the current state keeps masked_ free of duplicates; a repaint is signalled only
// for a shown column that has rows.
void RecordModel::setColumnMasked(int column, bool masked) {
    if (column < 0 || masked == isColumnMasked(column))
        return;
    if (masked)
        masked_.append(column);
    else
        masked_.removeAll(column);
    if (shown_ > 0 && column < columnCount())
        emit dataChanged(index(0, column), index(shown_ - 1, column),
                         {Qt::DisplayRole, Qt::AccessibleTextRole});
}

QVariant RecordModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < headers_.size())
        return headers_[section];
    return QVariant();
}

Qt::ItemFlags RecordModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

// Returns null when the column would pass kMaxColumnBytes; finishCell then records an empty cell.
// Otherwise the buffer grows by `bytes` at once and finishCell trims what was not used.
char* RecordModel::cellRoom(size_t bytes) {
    Column& c = columns_[size_t(nextCell_)];
    if (c.bytes.size() + bytes > kMaxColumnBytes)
        return nullptr;
    return c.bytes.grow(bytes);
}

void RecordModel::finishCell(char* end) {
    Column& c = columns_[size_t(nextCell_)];
    if (end)
        c.bytes.truncate(size_t(end - c.bytes.data()));
    c.ends.push(quint32(c.bytes.size()));
    ++nextCell_;
}

// A column created mid-fill gets a 0 end for every earlier row, so those rows read it as empty.
void RecordModel::ensureColumn() {
    // A cell past the headers is kept (and read back) like the others, though not shown.
    while (size_t(nextCell_) >= columns_.size()) {
        columns_.emplace_back();
        columns_.back().ends.resize(rows_, 0);
    }
}

void RecordModel::appendCell(QByteArrayView utf8) {
    ensureColumn();
    char* at = cellRoom(size_t(utf8.size()));
    if (at && !utf8.isEmpty())
        std::memcpy(at, utf8.data(), size_t(utf8.size()));
    finishCell(at ? at + utf8.size() : nullptr);
}

void RecordModel::appendCell(QStringView text) {
    ensureColumn();
    // requiredSpace is an upper bound for the UTF-8 size; appendToBuffer returns the real end,
    // which finishCell trims to.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    char* at = cellRoom(size_t(encoder.requiredSpace(text.size())));
    finishCell(at ? encoder.appendToBuffer(at, text) : nullptr);
}

// Each column this row gave no cell gets an empty one (its end equals the previous end), keeping
// every column's ends one per row. The optional buffers grow only once in use; an icon above 255
// is stored as 255.
void RecordModel::endRow(qint64 key, int icon) {
    for (size_t c = size_t(std::max(nextCell_, 0)); c < columns_.size(); ++c)
        columns_[c].ends.push(quint32(columns_[c].bytes.size()));
    nextCell_ = 0;
    keys_.push(key);
    if (hasColors_)
        colors_.push(0);
    if (icon != 0 && !hasIcons_) {
        icons_.resize(rows_, 0);
        hasIcons_ = true;
    }
    if (hasIcons_)
        icons_.push(quint8(std::clamp(icon, 0, 255)));
    if (hasStamps_)
        stamps_.push(0);
    ++rows_;
}

// rowCount is an int, so rows beyond INT_MAX are written but never shown. After a sort, the new
// rows are appended to order_ in written order, so physical() still covers them.
void RecordModel::showAppended() {
    const size_t limite = size_t(std::numeric_limits<int>::max());
    const size_t alvo = std::min(rows_, limite);
    if (alvo <= size_t(shown_))
        return;
    beginInsertRows(QModelIndex(), shown_, int(alvo) - 1);
    if (!order_.empty()) {
        for (size_t p = size_t(shown_); p < alvo; ++p)
            order_.push_back(quint32(p));
    }
    shown_ = int(alvo);
    endInsertRows();
}

// With no colour buffer yet, an invalid colour stores nothing and returns false, so setBackground
// emits no change; the first valid colour pads every written row with 0.
bool RecordModel::storeBackground(size_t row, const QColor& color) {
    if (!hasColors_) {
        if (!color.isValid())
            return false;
        colors_.resize(rows_, 0);
        hasColors_ = true;
    }
    // An opaque colour is never 0, so 0 can stand for none.
    colors_[row] = color.isValid() ? (color.rgba() | 0xff000000u) : 0;
    return true;
}

void RecordModel::setWrittenBackground(const QColor& color) {
    if (rows_ > 0)
        storeBackground(rows_ - 1, color);
}

// A 0 stamp before any stamp is set changes nothing, since 0 already reads as none.
void RecordModel::setWrittenStamp(quint64 stamp) {
    if (rows_ == 0)
        return;
    if (!hasStamps_) {
        if (stamp == 0)
            return;
        stamps_.resize(rows_, 0);
        hasStamps_ = true;
    }
    stamps_[rows_ - 1] = stamp;
}

// Swaps storage, so headers_, masked_ and iconSource_ stay this model's; order_ is cleared, so the
// taken rows appear in the order they were written. `other` receives this model's old rows and
// clearRows empties it.
void RecordModel::takeRows(RecordModel& other) {
    if (&other == this)
        return;
    beginResetModel();
    std::swap(columns_, other.columns_);
    std::swap(keys_, other.keys_);
    std::swap(colors_, other.colors_);
    std::swap(icons_, other.icons_);
    std::swap(stamps_, other.stamps_);
    std::swap(hasColors_, other.hasColors_);
    std::swap(hasIcons_, other.hasIcons_);
    std::swap(hasStamps_, other.hasStamps_);
    std::swap(changed_, other.changed_);
    std::swap(rows_, other.rows_);
    order_.clear();
    nextCell_ = 0;
    shown_ = int(std::min(rows_, size_t(std::numeric_limits<int>::max())));
    endResetModel();
    other.clearRows();
}

// Headers and columns stay; a buffer of at most kKeptBufferBytes keeps its memory for the next
// fill.
void RecordModel::clearRows() {
    beginResetModel();
    for (Column& c : columns_) {
        c.bytes.clear(kKeptBufferBytes);
        c.ends.clear(kKeptBufferBytes);
    }
    keys_.clear(kKeptBufferBytes);
    colors_.reset();
    icons_.reset();
    stamps_.reset();
    hasColors_ = hasIcons_ = hasStamps_ = false;
    order_.clear();
    if (order_.capacity() * sizeof(quint32) > kKeptBufferBytes)
        order_.shrink_to_fit();
    changed_.clear();
    rows_ = 0;
    shown_ = 0;
    nextCell_ = 0;
    endResetModel();
}

// A stored row or column past what was written gives an empty view.
QByteArrayView RecordModel::stored(size_t row, int column) const {
    if (column < 0 || size_t(column) >= columns_.size())
        return {};
    const Column& c = columns_[size_t(column)];
    if (row >= c.ends.size())
        return {};
    const quint32 start = row ? c.ends[row - 1] : 0;
    return QByteArrayView(c.bytes.data() + start, qsizetype(c.ends[row] - start));
}

QByteArrayView RecordModel::cellUtf8(int row, int column) const {
    return valid(row) ? stored(physical(row), column) : QByteArrayView();
}

// A linear search, so each read of a cell costs one pass over every rewrite.
const QString* RecordModel::rewritten(size_t row, int column) const {
    if (changed_.empty())
        return nullptr;
    const quint64 k = changedKey(row, column);
    for (const auto& [key, text] : changed_) {
        if (key == k)
            return &text;
    }
    return nullptr;
}

QString RecordModel::cell(int row, int column) const {
    if (!valid(row))
        return QString();
    const size_t p = physical(row);
    const QString* text = rewritten(p, column);
    return text ? *text : QString::fromUtf8(stored(p, column));
}

QString RecordModel::shownCell(int row, int column) const {
    if (!valid(row))
        return QString();
    const size_t p = physical(row);
    const QString* text = rewritten(p, column);
    return text ? shownText(QStringView(*text)) : shownText(stored(p, column));
}

// A column past the stored ones is created by pointing nextCell_ at it for ensureColumn and then
// restoring it.
void RecordModel::setCell(int row, int column, QStringView text) {
    if (!valid(row) || column < 0 || column > 0xffff)
        return;
    if (size_t(column) >= columns_.size()) {
        const int next = nextCell_;
        nextCell_ = column;
        ensureColumn();
        nextCell_ = next;
    }
    const size_t p = physical(row);
    const quint64 k = changedKey(p, column);
    const auto it =
        std::find_if(changed_.begin(), changed_.end(), [k](const auto& e) { return e.first == k; });
    // E.g. with 5 rows written, setting a cell of stored row 4 replaces it in place, while stored
    // row 2 goes to changed_ or updates its earlier entry there.
    if (it == changed_.end() && p + 1 == rows_) {
        // The last row written: its cell is the end of the column's bytes.
        Column& c = columns_[size_t(column)];
        // Dropping this row's end and its bytes, then appending, makes the new text the column's
        // last cell; nextCell_ is set to the column for appendCell and back to 0 after.
        const quint32 start = p ? c.ends[p - 1] : 0;
        c.bytes.truncate(start);
        c.ends.truncate(p);
        nextCell_ = column;
        appendCell(text);
        nextCell_ = 0;
    } else if (it != changed_.end()) {
        it->second = text.toString();
    } else {
        changed_.emplace_back(k, text.toString());
    }
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

qint64 RecordModel::key(int row) const {
    return valid(row) ? keys_[physical(row)] : kNoKey;
}

void RecordModel::setKey(int row, qint64 key) {
    if (valid(row))
        keys_[physical(row)] = key;
}

quint64 RecordModel::stamp(int row) const {
    return valid(row) && hasStamps_ ? stamps_[physical(row)] : 0;
}

QColor RecordModel::background(int row) const {
    if (!valid(row) || !hasColors_)
        return QColor();
    const QRgb c = colors_[physical(row)];
    return c ? QColor::fromRgba(c) : QColor();
}

void RecordModel::setBackground(int row, const QColor& color) {
    if (valid(row) && storeBackground(physical(row), color))
        emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::BackgroundRole});
}

int RecordModel::icon(int row) const {
    return valid(row) && hasIcons_ ? icons_[physical(row)] : 0;
}

void RecordModel::setIcon(int row, int icon) {
    if (!valid(row))
        return;
    if (!hasIcons_) {
        if (icon == 0)
            return;
        icons_.resize(rows_, 0);
        hasIcons_ = true;
    }
    icons_[physical(row)] = quint8(std::clamp(icon, 0, 255));
    emit dataChanged(index(row, 0), index(row, 0), {Qt::DecorationRole});
}

// Each text is read once through cell(), so rewrites count; the rows of shown positions are sorted
// stably, and descending swaps the operands, so equal cells keep their order either way. E.g.
// texts "b","a","c" ascending give positions 1,0,2, and follow 0 returns 1.
int RecordModel::sortRows(int column, bool ascending,
                          const std::function<bool(const QString&, const QString&)>& less,
                          int follow) {
    const size_t n = size_t(shown_);
    std::vector<QString> texts(n);
    for (size_t i = 0; i < n; ++i)
        texts[i] = cell(int(i), column);
    std::vector<quint32> pos(n);
    std::iota(pos.begin(), pos.end(), 0u);
    std::stable_sort(pos.begin(), pos.end(), [&](quint32 a, quint32 b) {
        return ascending ? less(texts[a], texts[b]) : less(texts[b], texts[a]);
    });
    std::vector<quint32> order(n);
    int now = -1;
    for (size_t k = 0; k < n; ++k) {
        // Mapping through the current order_ lets a second sort reorder the rows as shown, not as
        // stored.
        order[k] = quint32(physical(int(pos[k])));
        if (int(pos[k]) == follow)
            now = int(k);
    }
    beginResetModel();
    order_ = std::move(order);
    endResetModel();
    return now;
}

} // namespace kit
