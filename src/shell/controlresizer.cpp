/*
 * InitResizer records the window's size as the baseline. Each FormResized compares the current
 * size with that baseline, moves and sizes every tagged descendant by its flags, then makes the
 * current size the new baseline. InitResizer must run first; until it does, FormResized only shows
 * an error.
 */
#include "shell/controlresizer.h"

#include "platform/services.h"

#include <QVariant>
#include <QWidget>

#include <cmath>

namespace {

// Whole number, halves to even, as the original arithmetic rounds.
qint64 roundEven(double v) {
    return static_cast<qint64>(std::nearbyint(v));
}

// d is the size change in pixels and p the change in percent. With value 100: flag 1 and p 20
// gives 120; flag 2 and d -30 gives 70; flag 3 and d -130 gives 0 instead of -30.
int applyFlag(QChar flag, int value, qint64 d, qint64 p) {
    if (flag == QLatin1Char('1'))
        return static_cast<int>(roundEven(value * ((p + 100) / 100.0)));
    if (flag == QLatin1Char('2'))
        return static_cast<int>(value + d);
    if (flag == QLatin1Char('3'))
        return value + d < 0 ? 0 : static_cast<int>(value + d);
    return value;
}

} // namespace

void ControlResizer::InitResizer(QWidget* janela) {
    origWidth = janela->width();
    origHeight = janela->height();
    initialized = true;
}

void ControlResizer::FormResized(QWidget* janela) {
    if (!initialized) {
        platform::messageBox().show(
            platform::MsgIcon::Exclamation, platform::kAppMain,
            QStringLiteral(
                "Ocorreu o seguinte erro: 80000\r\nInitiate resize module before resizing"));
        return;
    }
    if (janela->isMinimized()) {
        wasMinimized = true;
        return;
    }
    // Coming back from minimized to a normal size skips the pass and keeps the old baseline; only
    // a restore straight to maximized is applied.
    if (wasMinimized) {
        wasMinimized = false;
        if (!janela->isMaximized())
            return;
    }
    const int w = janela->width();
    const int h = janela->height();
    const qint64 dW = qint64(w) - origWidth;
    const qint64 dH = qint64(h) - origHeight;
    // A stored size of 0 leaves the percentage at 0.
    const qint64 pW = origWidth != 0 ? roundEven(double(dW) / origWidth * 100.0) : 0;
    const qint64 pH = origHeight != 0 ? roundEven(double(dH) / origHeight * 100.0) : 0;

    const auto controls = janela->findChildren<QWidget*>();
    for (QWidget* c : controls) {
        const QString tag = c->property("tag").toString();
        if (tag.isEmpty())
            continue;
        QRect g = c->geometry();
        int left = g.x(), top = g.y(), width = g.width(), height = g.height();
        if (tag.size() >= 1)
            left = applyFlag(tag[0], left, dW, pW);
        if (tag.size() >= 2)
            top = applyFlag(tag[1], top, dH, pH);
        if (tag.size() >= 3)
            width = applyFlag(tag[2], width, dW, pW);
        if (tag.size() >= 4)
            height = applyFlag(tag[3], height, dH, pH);
        c->setGeometry(left, top, qMax(0, width), qMax(0, height));
    }
    // The baseline moves with each pass, so proportional flags compound: two steps of +25% scale a
    // value by 1.25 twice.
    origWidth = w;
    origHeight = h;
}
