#include "platform/kit/shorttext.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>

#include <algorithm>

namespace kit {
namespace {

const QChar kEllipsis(0x2026);
// The role that keeps an item's whole text when it shows less.
constexpr int kWholeTextRole = Qt::UserRole + 0x4c54;

// The end of a beginning of `text` cut after `n` characters, or one before rather than between
// the halves of a surrogate pair.
qsizetype wholeHead(QStringView text, qsizetype n) {
    return n > 0 && text.at(n - 1).isHighSurrogate() ? n - 1 : n;
}

// The start of an end of `text` cut before character `i`, or one after rather than between
// the halves of a surrogate pair.
qsizetype wholeTail(QStringView text, qsizetype i) {
    return i < text.size() && text.at(i).isLowSurrogate() ? i + 1 : i;
}

QString cut(QStringView text, qsizetype n) {
    return text.first(wholeHead(text, n)).toString() + kEllipsis;
}

bool isLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

int screenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int width = screen ? screen->availableGeometry().width() : 0;
    return width > 0 ? width : 1920;
}

} // namespace

QString shownText(QStringView text, qsizetype most) {
    return text.size() <= most ? text.toString() : cut(text, qMax<qsizetype>(most, 1));
}

QString shownText(QByteArrayView utf8) {
    // Every UTF-16 unit comes from at most three bytes of UTF-8, so the whole characters in
    // these bytes give at least kShownChars units whenever the text is longer; the last
    // character, perhaps cut in its middle, is never shown. Fewer bytes may still hold more
    // characters than a line shows (one byte each in plain ASCII): the count that decides is
    // the one of the characters decoded.
    const qsizetype most = 3 * kShownChars + 3;
    const QString text = QString::fromUtf8(utf8.first(qMin(utf8.size(), most)));
    if (utf8.size() <= most && text.size() <= kShownChars)
        return text;
    return cut(text, kShownChars);
}

QString middleCut(QStringView text, qsizetype most, qsizetype breaks) {
    most = qMax<qsizetype>(most, 2);
    breaks = qMax<qsizetype>(breaks, 0);
    const qsizetype n = text.size();
    if (n <= most && std::count_if(text.begin(), text.end(), isLineBreak) <= breaks)
        return text.toString();
    // The beginning ends at its share of characters or before the line break past its share.
    qsizetype head = 0;
    qsizetype seen = 0;
    for (const qsizetype stop = qMin(n, most - most / 2); head < stop; ++head) {
        if (isLineBreak(text.at(head)) && ++seen > breaks - breaks / 2)
            break;
    }
    while (head > 0 && isLineBreak(text.at(head - 1)))
        --head;
    head = wholeHead(text, head);
    // The end starts after the line break past its share, never before the beginning's end.
    qsizetype tail = n;
    seen = 0;
    for (const qsizetype stop = qMax(head, n - most / 2); tail > stop; --tail) {
        if (isLineBreak(text.at(tail - 1)) && ++seen > breaks / 2)
            break;
    }
    while (tail < n && isLineBreak(text.at(tail)))
        ++tail;
    tail = wholeTail(text, tail);
    return text.first(head).toString() + kEllipsis + text.sliced(tail).toString();
}

void addTextItems(QListWidget* list, const QStringList& texts) {
    const QFontMetrics fm = list->fontMetrics();
    // Room for the item's own margins, so the item is no wider than the screen.
    const int width = screenWidth() - 2 * fm.averageCharWidth();
    QStringList shown = texts;
    QList<qsizetype> cutShort;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // A few dozen characters always fit the screen.
        if (shown[i].size() <= 64)
            continue;
        // U+009C would separate alternatives for elidedText: it shows as a blank here.
        shown[i] = fm.elidedText(shownText(QStringView(texts[i])).replace(QChar(0x9C), u' '),
                                 Qt::ElideRight, width);
        if (shown[i] != texts[i])
            cutShort << i;
    }
    const int first = list->count();
    list->addItems(shown);
    for (const qsizetype i : cutShort)
        list->item(first + int(i))->setData(kWholeTextRole, texts[i]);
}

QString itemText(const QListWidgetItem* item) {
    if (!item)
        return QString();
    const QVariant whole = item->data(kWholeTextRole);
    return whole.isValid() ? whole.toString() : item->text();
}

} // namespace kit
