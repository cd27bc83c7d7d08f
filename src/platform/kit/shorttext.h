#pragma once
// What a list or a message shows of a text the user typed or stored: however long the text (a
// pasted book as a disc title), a list cell or a list box item shows its beginning, and a
// message its beginning and its end, so measuring, eliding and painting never depend on the
// text's length. The whole text stays where the list keeps it (RecordList::cell, itemText)
// for the code that reads it back.
//
//     kit::addTextItems(lstcds, titulos); // one item per title, long ones cut short
//     const QString titulo = kit::itemText(lstcds->currentItem()); // the whole title
//     box.setText(kit::middleCut(pergunta, 2000, 20)); // "Tem certeza … e todo seu conteúdo?"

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

// `text` as a message shows it: whole while it has at most `most` characters and `breaks` line
// breaks, otherwise its beginning and its end, each within half of both, joined by "…" (line
// breaks next to the cut left out, a surrogate pair kept whole), so that a question keeps its
// closing words. A line break is a line feed, a carriage return or a Unicode line or paragraph
// separator.
QString middleCut(QStringView text, qsizetype most, qsizetype breaks);

// Adds one item per text to a list box. An item shows its text cut to the screen's width,
// ending with "…" where it goes on; itemText gives back the whole text.
void addTextItems(QListWidget* list, const QStringList& texts);
// The whole text of an item added by addTextItems (its shown text for any other item); ""
// for no item.
QString itemText(const QListWidgetItem* item);

} // namespace kit
