#pragma once
// The background picture fundo.gif of the program folder, painted behind windows and panels.

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <future>

class QPainter;
class QRect;
class QWidget;

namespace kit {

// The file name of the background picture inside the program folder.
inline const QString kBackgroundFile = QStringLiteral("fundo.gif");

// Starts decoding fundo.gif of the program folder on a worker thread, so that the first load()
// (which waits for it) finds it decoded; the start-up calls it before it builds the windows.
void preloadBackground();

// A picture drawn scaled to a rectangle; the scaled copy is kept until the size changes.
class BackgroundPicture {
public:
    // Loads fundo.gif of the program folder. A missing or unreadable file leaves no picture.
    bool load();
    void clear();
    bool isNull() const { return original.isNull(); }
    // Whether the picture covers all it is painted on (it has no transparent parts).
    bool isOpaque() const { return !original.isNull() && !image.hasAlphaChannel(); }
    // The size the picture is about to be painted at, known before its first paint (the
    // widget's first resize): the scaled copy is made on a worker thread meanwhile, and that
    // paint takes it. Later sizes are scaled as they are painted.
    void prepare(const QSize& size);
    void paint(QPainter& painter, const QRect& target);

private:
    QImage image; // as decoded, in the format the screen paints
    QPixmap original;
    QImage scaled;
    QSize scalingSize;
    std::future<QImage> scaling;
};

// For widgets that are not Forms (panels): paints fundo.gif behind the widget, scaled to it,
// before the widget paints itself. A missing or unreadable file leaves (or makes) the widget
// without background. Calling it again reloads the picture. Returns whether it loaded.
bool paintBackground(QWidget* w);

// Whether paintBackground gave the widget a picture.
bool hasPaintedBackground(const QWidget* w);

} // namespace kit
