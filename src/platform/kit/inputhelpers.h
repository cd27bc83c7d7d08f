#pragma once
// Behaviour shared by the input controls of the entry windows.

#include <QColor>

class QWidget;

namespace kit {

// The background of a focused input: red 255, green 255, blue 192.
inline const QColor kFocusColor = QColor(255, 255, 192);
inline const QColor kBlurColor = QColor(255, 255, 255);

// Colours the input light yellow while it has the focus and white again when it loses it.
// Works for QLineEdit, QComboBox (editable or not), QTextEdit, QPlainTextEdit and DatePicker
// (its own background colour). Calling it twice on one input changes nothing.
void highlightFocus(QWidget* input);

// Enter (Return or the keypad's Enter) moves the focus to the next control in tab order, as
// Tab does; the key is consumed, so it neither adds a combo box item nor presses a default
// button. Multi-line text boxes (QTextEdit, QPlainTextEdit) are left alone: there Enter starts
// a new line. Calling it twice on one input changes nothing.
void enterMovesToNext(QWidget* input);

// The input's background colour as the two helpers above set it.
QColor inputBackground(const QWidget* input);

} // namespace kit
