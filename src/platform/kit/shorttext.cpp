#include "platform/kit/shorttext.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>

namespace kit {
namespace {

const QChar kEllipsis(0x2026);
// The role that keeps an item's whole text when it shows less.
constexpr int kWholeTextRole = Qt::UserRole + 0x4c54;

QString cut(QStringView text, qsizetype n) {
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.first(n).toString() + kEllipsis;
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
    // character, perhaps cut in its middle, is never shown.
    const qsizetype most = 3 * kShownChars + 3;
    if (utf8.size() <= most)
        return QString::fromUtf8(utf8);
    return cut(QString::fromUtf8(utf8.first(most)), kShownChars);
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
