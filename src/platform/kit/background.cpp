#include "platform/kit/background.h"

#include "platform/services.h"

#include <QEvent>
#include <QImageReader>
#include <QPainter>
#include <QWidget>

namespace kit {

bool BackgroundPicture::load() {
    clear();
    QImageReader reader(platform::programFolder().file(kBackgroundFile));
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    original = QPixmap::fromImage(image);
    return !original.isNull();
}

void BackgroundPicture::clear() {
    original = QPixmap();
    scaled = QPixmap();
}

void BackgroundPicture::paint(QPainter& painter, const QRect& target) {
    if (original.isNull() || target.isEmpty())
        return;
    if (target.size() == original.size()) {
        painter.drawPixmap(target.topLeft(), original);
        return;
    }
    if (scaled.size() != target.size())
        scaled = original.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.drawPixmap(target.topLeft(), scaled);
}

namespace {

const QString kPainterName = QStringLiteral("kit_background");

// Paints the picture at the start of every paint event of the widget it is a child of; the
// widget then paints its own contents over it.
class BackgroundPainter : public QObject {
public:
    explicit BackgroundPainter(QWidget* w) : QObject(w), widget(w) {
        setObjectName(kPainterName);
        w->installEventFilter(this);
    }
    BackgroundPicture picture;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget && event->type() == QEvent::Paint) {
            QPainter painter(widget);
            picture.paint(painter, widget->rect());
        }
        return false;
    }

private:
    QWidget* widget;
};

BackgroundPainter* painterOf(const QWidget* w) {
    return w->findChild<BackgroundPainter*>(kPainterName, Qt::FindDirectChildrenOnly);
}

} // namespace

bool paintBackground(QWidget* w) {
    if (!w)
        return false;
    BackgroundPainter* painter = painterOf(w);
    if (!painter)
        painter = new BackgroundPainter(w);
    const bool loaded = painter->picture.load();
    if (!loaded)
        delete painter;
    w->update();
    return loaded;
}

bool hasPaintedBackground(const QWidget* w) {
    return w && painterOf(w);
}

} // namespace kit
