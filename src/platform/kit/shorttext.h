#pragma once
// What a list shows of a text the user typed or stored: however long the text (a pasted book
// as a disc title), a list cell or a list box item shows its beginning, so measuring, eliding
// and painting the row never depend on the text's length. The whole text stays where the
// list keeps it (RecordList::cell, itemText) for the code that reads it back.
//
//     kit::addTextItems(lstcds, titulos); // one item per title, long ones cut short
//     const QString titulo = kit::itemText(lstcds->currentItem()); // the whole title

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

class QListWidget;
class QListWidgetItem;

namespace kit {

// A line of a list shows at most this many characters: no column is that many pixels wide,
// and every character takes at least one.
inline constexpr qsizetype kShownChars = 4096;

// `text` as a list line shows it: whole up to `most` characters, otherwise its first `most`
// (a surrogate pair kept whole) followed by "…".
QString shownText(QStringView text, qsizetype most = kShownChars);
// The same from UTF-8 bytes; only the beginning of a long text is decoded.
QString shownText(QByteArrayView utf8);

// Adds one item per text to a list box. An item shows its text cut to the screen's width,
// ending with "…" where it goes on; itemText gives back the whole text.
void addTextItems(QListWidget* list, const QStringList& texts);
// The whole text of an item added by addTextItems (its shown text for any other item); ""
// for no item.
QString itemText(const QListWidgetItem* item);

} // namespace kit
