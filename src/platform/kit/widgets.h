#pragma once
// Factories of the controls the windows are built from, each named with its objectName in one
// call, and the layout helpers that caption them (the caption is the control's buddy, so a
// screen reader announces it).
//
//     auto* v = new QVBoxLayout(this);
//     txtnome = kit::newLineEdit(this, "txtnome", 50);
//     kit::addCaption(v, QStringLiteral("Nome:"), txtnome);
//     kit::addButtonRow(v, cmdok = kit::newButton(this, "cmdok", QStringLiteral("OK")),
//                       cmdcancelar = kit::newButton(this, "cmdcancelar",
//                       QStringLiteral("Cancelar")));

#include <QString>

class QBoxLayout;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace kit {

class DatePicker;
class ElidedLabel;
class LineEdit;

// A one-line text box; `typingLimit` holds back typing only (0 = none), never a stored text.
LineEdit* newLineEdit(QWidget* parent, const char* name, int typingLimit = 0);
// A combo box that also accepts typing; a typed value stays as typed: it is neither completed
// from the list nor added to it.
QComboBox* newComboBox(QWidget* parent, const char* name);
DatePicker* newDatePicker(QWidget* parent, const char* name);
// A multi-line text box with a vertical scroll bar, no length limit; Tab types a tab. Lines
// wrap at word boundaries, and anywhere in a word wider than the box (a pasted link or encoded
// text): any text of 1 MB shows in about the time 1 MB of words takes.
QPlainTextEdit* newPlainTextEdit(QWidget* parent, const char* name);
// A push button that is never the default button of its window.
QPushButton* newButton(QWidget* parent, const char* name, const QString& text);
// A label that shows a value the user typed or stored (a search text, a title): it elides
// to its width, on at most `maxLines` lines, and never sets its window's size.
ElidedLabel* newValueLabel(QWidget* parent, const char* name, const QString& text,
                           int maxLines = 1);
// A caption label above `field` in the layout, as the field's buddy; returns the label.
QLabel* addCaption(QBoxLayout* layout, const QString& text, QWidget* field);
// A column added to `row` with the given stretch, for captioned controls side by side.
QVBoxLayout* addColumn(QHBoxLayout* row, int stretch = 1);
// The row of buttons at the foot of a window: a stretch, then `ok` and `cancel`.
void addButtonRow(QBoxLayout* layout, QPushButton* ok, QPushButton* cancel);

// The text of a multi-line box exactly as typed (no-break spaces kept; lines end with "\n").
QString plainText(const QPlainTextEdit* box);

} // namespace kit
