#pragma once
// Remembers a window's inner size and, after the window was resized, moves and stretches its
// controls by the flag letters in each control's "tag" property: characters 1 to 4 govern
// left, top, width and height; "1" scales in proportion, "2" follows the far edge, "3"
// follows the far edge but never below zero; anything else leaves the value alone.

#include <QtGlobal>

class QWidget;

class ControlResizer {
public:
    void InitResizer(QWidget* janela);
    void FormResized(QWidget* janela);

    qint32 origWidth = 0;
    qint32 origHeight = 0;
    bool initialized = false;
    bool wasMinimized = false;
};
