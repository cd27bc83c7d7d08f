#pragma once
// The real message box of services.h, built apart from being shown. A message may hold what
// the user typed or stored (a disc title, a record's name), however long: the box shows it as
// text, never markup, cut in its middle when it is long, and is never wider than the screen.

#include "platform/services.h"

#include <memory>

class QMessageBox;

namespace platform {

// A message box shows at most this many characters and line breaks of its text: about as
// many lines as a screen holds at the box's width.
inline constexpr qsizetype kMessageChars = 2000;
inline constexpr qsizetype kMessageBreaks = 20;

// The box that messageBox().show() runs, ready to be shown.
std::unique_ptr<QMessageBox> newMessageBox(MsgIcon icon, const QString& title, const QString& text,
                                           MsgButtons buttons, QWidget* parent = nullptr);

} // namespace platform
