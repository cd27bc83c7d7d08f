#include "platform/kit/background.h"

#include "platform/services.h"

#include <QEvent>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QWidget>

#include <future>
#include <system_error>

#include <sys/stat.h>

namespace kit {

namespace {

// The picture decoded last, kept while the file on disk is the one it was decoded from: the
// main window and each of its panels paint the same picture.
struct Decoded {
    QString path;
    QByteArray stamp;
    QImage image; // (not a QPixmap: this outlives the application object)
};

Decoded& decoded() {
    static Decoded d;
    return d;
}

// The picture being decoded on a worker thread (preloadBackground), until load() takes it.
std::future<Decoded>& pending() {
    static std::future<Decoded> f;
    return f;
}

// Identity of the file's present contents; "" when it is missing.
QByteArray stampOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QByteArray();
    const qint64 parts[] = {qint64(st.st_dev),          qint64(st.st_ino),
                            qint64(st.st_size),         qint64(st.st_mtim.tv_sec),
                            qint64(st.st_mtim.tv_nsec), qint64(st.st_ctim.tv_sec),
                            qint64(st.st_ctim.tv_nsec)};
    return QByteArray(reinterpret_cast<const char*>(parts), sizeof parts);
}

Decoded decode(const QString& path, const QByteArray& stamp) {
    QImageReader reader(path);
    return Decoded{path, stamp, reader.read()};
}

} // namespace

void preloadBackground() {
    const QString path = platform::programFolder().file(kBackgroundFile);
    const QByteArray stamp = stampOf(path);
    if (stamp.isEmpty() || pending().valid())
        return;
    pending() = std::async(std::launch::async, decode, path, stamp);
}

bool BackgroundPicture::load() {
    clear();
    const QString path = platform::programFolder().file(kBackgroundFile);
    const QByteArray stamp = stampOf(path);
    if (stamp.isEmpty())
        return false;
    Decoded& d = decoded();
    if (pending().valid()) {
        Decoded p = pending().get();
        if (!p.image.isNull())
            d = std::move(p);
    }
    if (d.path != path || d.stamp != stamp || d.image.isNull()) {
        Decoded fresh = decode(path, stamp);
        if (fresh.image.isNull())
            return false;
        d = std::move(fresh);
    }
    original = QPixmap::fromImage(d.image);
    image = original.toImage();
    return !original.isNull();
}

void BackgroundPicture::clear() {
    if (scaling.valid())
        scaling.wait();
    scaling = std::future<QImage>();
    scalingSize = QSize();
    image = QImage();
    original = QPixmap();
    scaled = QImage();
}

namespace {

QImage scaledTo(const QImage& image, const QSize& size) {
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

void BackgroundPicture::prepare(const QSize& size) {
    if (image.isNull() || size.isEmpty() || size == image.size() || !scaled.isNull() ||
        scaling.valid())
        return;
    scalingSize = size;
    try {
        scaling = std::async(std::launch::async, scaledTo, image, size);
    } catch (const std::system_error&) {
        scalingSize = QSize(); // no thread to be had: the paint scales it
    }
}

void BackgroundPicture::paint(QPainter& painter, const QRect& target) {
    if (original.isNull() || target.isEmpty())
        return;
    if (target.size() == original.size()) {
        painter.drawPixmap(target.topLeft(), original);
        return;
    }
    if (scaled.size() != target.size()) {
        if (scaling.valid() && scalingSize == target.size())
            scaled = scaling.get();
        else
            scaled = scaledTo(image, target.size());
    }
    painter.drawImage(target.topLeft(), scaled);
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
        if (watched == widget && event->type() == QEvent::Resize)
            picture.prepare(widget->size());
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
    // A picture without transparent parts hides what lies under the widget: the window
    // behind it leaves that area out when it paints.
    w->setAttribute(Qt::WA_OpaquePaintEvent, loaded && painter->picture.isOpaque());
    if (!loaded)
        delete painter;
    w->update();
    return loaded;
}

bool hasPaintedBackground(const QWidget* w) {
    return w && painterOf(w);
}

} // namespace kit
