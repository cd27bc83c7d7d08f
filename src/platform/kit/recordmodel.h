#pragma once
// The rows of a RecordList, in compact column storage: one UTF-8 byte buffer per column and
// the end offset of every cell, a key per row, and, only when a list uses them, a colour and
// an icon number per row. No item object or QVariant is kept per cell, so a list of a
// million rows costs little more than its text.
//
// Rows are written in bulk (appendCell ... endRow) and become rows of the model at
// showAppended(), in one insertion; until then the view does not see them.

#include <QAbstractTableModel>
#include <QByteArrayView>
#include <QColor>
#include <QIcon>
#include <QStringList>

#include <cstdlib>
#include <functional>
#include <limits>
#include <new>
#include <type_traits>
#include <vector>

namespace kit {

// A growable array of plain values. Grows with realloc, which moves large blocks by remapping
// pages instead of copying them, so a buffer of hundreds of megabytes never exists twice.
template <typename T> class PodBuffer {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PodBuffer() = default;
    ~PodBuffer() { std::free(data_); }
    PodBuffer(const PodBuffer&) = delete;
    PodBuffer& operator=(const PodBuffer&) = delete;
    PodBuffer(PodBuffer&& o) noexcept : data_(o.data_), size_(o.size_), cap_(o.cap_) {
        o.data_ = nullptr;
        o.size_ = o.cap_ = 0;
    }
    PodBuffer& operator=(PodBuffer&& o) noexcept {
        if (this != &o) {
            std::free(data_);
            data_ = o.data_;
            size_ = o.size_;
            cap_ = o.cap_;
            o.data_ = nullptr;
            o.size_ = o.cap_ = 0;
        }
        return *this;
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }

    // Room for n more values; returns where they go (the size grows by n).
    T* grow(size_t n) {
        if (size_ + n > cap_) {
            size_t cap = cap_ + cap_ / 2;
            if (cap < size_ + n)
                cap = size_ + n;
            if (cap < 64)
                cap = 64;
            void* p = std::realloc(static_cast<void*>(data_), cap * sizeof(T));
            if (!p)
                throw std::bad_alloc();
            data_ = static_cast<T*>(p);
            cap_ = cap;
        }
        T* at = data_ + size_;
        size_ += n;
        return at;
    }
    void push(const T& v) { *grow(1) = v; }
    void resize(size_t n, const T& fill) {
        if (n > size_) {
            T* p = grow(n - size_);
            for (T* e = data_ + size_; p != e; ++p)
                *p = fill;
        } else {
            size_ = n;
        }
    }
    void truncate(size_t n) {
        if (n < size_)
            size_ = n;
    }
    void reset() {
        std::free(data_);
        data_ = nullptr;
        size_ = cap_ = 0;
    }
    // Empties the buffer; its memory is kept for the next fill when it is at most
    // `keepBytes`, and given back otherwise.
    void clear(size_t keepBytes) {
        if (cap_ * sizeof(T) > keepBytes)
            reset();
        size_ = 0;
    }

private:
    T* data_ = nullptr;
    size_t size_ = 0;
    size_t cap_ = 0;
};

class RecordModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr qint64 kNoKey = std::numeric_limits<qint64>::min();

    explicit RecordModel(QObject* parent = nullptr);

    void setHeaders(const QStringList& headers); // empties the rows
    QString header(int column) const { return headers_.value(column); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Bulk writing: the cells of one row in column order, then endRow. Cells past the last
    // column are dropped; columns left out are empty.
    void appendCell(QByteArrayView utf8);
    void appendCell(QStringView text);
    void endRow(qint64 key = kNoKey, int icon = 0);
    // The rows written since the last call become rows of the model (one insertion).
    void showAppended();
    // The background of the last row written, before it is shown.
    void setWrittenBackground(const QColor& color);
    // The stamp of the last row written: a number its filler gives it (say, a digest of the
    // record it shows) to tell later whether the row still shows what its source holds.
    void setWrittenStamp(quint64 stamp);
    // Every row written into `other` becomes this model's rows, in place of its own, in one
    // reset whatever their number; `other` is left empty. A model that no view shows can be
    // written on a worker thread (writing emits nothing), then handed over on its own thread.
    void takeRows(RecordModel& other);
    int writtenRows() const { return int(rows_); }
    // Drops every row, shown or not.
    void clearRows();

    QString cell(int row, int column) const; // "" out of range
    // What the list shows of a cell: its beginning when it is very long (kit::shownText).
    QString shownCell(int row, int column) const;
    QByteArrayView cellUtf8(int row, int column) const;
    void setCell(int row, int column, QStringView text);

    qint64 key(int row) const;
    void setKey(int row, qint64 key);
    quint64 stamp(int row) const;     // 0 when none
    QColor background(int row) const; // invalid when none
    void setBackground(int row, const QColor& color);
    int icon(int row) const; // 0 when none
    void setIcon(int row, int icon);
    void setIconSource(std::function<QIcon(int)> source) { iconSource_ = std::move(source); }
    // A masked column shows its non-blank cells as dots; cell() still gives the text.
    void setColumnMasked(int column, bool masked);
    bool isColumnMasked(int column) const { return masked_.contains(column); }

    // Reorders the shown rows by one column (stable); the model is reset. Returns, for the
    // row that was at `follow`, where it is now (-1 when follow was no row).
    int sortRows(int column, bool ascending,
                 const std::function<bool(const QString&, const QString&)>& less, int follow);

private:
    struct Column {
        PodBuffer<char> bytes;
        PodBuffer<quint32> ends; // end of every cell in bytes; a cell starts where the last ended
    };
    size_t physical(int row) const { return order_.empty() ? size_t(row) : order_[size_t(row)]; }
    bool valid(int row) const { return row >= 0 && row < shown_; }
    QByteArrayView stored(size_t row, int column) const;
    const QString* rewritten(size_t row, int column) const; // a cell set by setCell, or null
    void ensureColumn();
    char* cellRoom(size_t bytes);
    void finishCell(char* end);
    bool storeBackground(size_t row, const QColor& color); // false when nothing was stored

    QStringList headers_;
    std::vector<Column> columns_;
    PodBuffer<qint64> keys_;
    PodBuffer<QRgb> colors_;    // empty until a colour is set; 0 = none
    PodBuffer<quint8> icons_;   // empty until an icon is set; 0 = none
    PodBuffer<quint64> stamps_; // empty until a stamp is set; 0 = none
    bool hasColors_ = false;
    bool hasIcons_ = false;
    bool hasStamps_ = false;
    std::vector<quint32> order_; // shown row -> stored row, empty when in stored order
    std::vector<std::pair<quint64, QString>> changed_; // cells rewritten after their row
    size_t rows_ = 0;                                  // complete rows written
    int shown_ = 0;                                    // rows the model shows
    int nextCell_ = 0;                                 // column of the next appendCell
    std::function<QIcon(int)> iconSource_;
    QList<int> masked_;
};

} // namespace kit
