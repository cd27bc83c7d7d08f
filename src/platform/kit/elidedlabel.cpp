#include "platform/kit/elidedlabel.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>

namespace kit {
namespace {

// The size hint follows the text up to about this many average characters, never further.
constexpr int kHintChars = 60;
// The tooltip shows the text up to this many characters: enough for any title or search
// text, while a pasted book still gives a tooltip that fits on the screen.
constexpr qsizetype kTipChars = 1000;

const QChar kEllipsis(0x2026);

// The text as drawn on one line: line breaks, tabs and other control characters become
// spaces (U+009C also, which QFontMetrics::elidedText would take for a separator of
// alternatives).
QString visible(QString text) {
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029)
            c = QLatin1Char(' ');
    }
    return text;
}

// The first `n` characters of `text`, without splitting a surrogate pair.
QString beginning(const QString& text, qsizetype n) {
    if (text.size() <= n)
        return text;
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

// `text` elided to `width`, ending with "…" even where it would fit whole: it goes on.
QString elided(const QFontMetrics& fm, const QString& text, int width) {
    const QString shown = fm.elidedText(text, Qt::ElideRight, width);
    if (shown.endsWith(kEllipsis) && shown != text)
        return shown;
    const QString shorter =
        fm.elidedText(text, Qt::ElideRight, width - fm.horizontalAdvance(kEllipsis));
    return shorter.endsWith(kEllipsis) && shorter != text ? shorter : shorter + kEllipsis;
}

} // namespace

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent, int maxLines)
    : QLabel(parent), lines(qMax(1, maxLines)) {
    // A typed "<b>" is text, never markup.
    setTextFormat(Qt::PlainText);
    // One line keeps one line's height; wrapped lines ask for theirs by heightForWidth.
    setSizePolicy(QSizePolicy::Preferred, lines > 1 ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    setText(text);
}

QSize ElidedLabel::extra() const {
    const QMargins m = contentsMargins();
    const int frame = 2 * frameWidth() + 2 * margin();
    return {m.left() + m.right() + frame, m.top() + m.bottom() + frame};
}

int ElidedLabel::textWidth() const {
    return contentsRect().width() - 2 * margin();
}

const ElidedLabel::Shown& ElidedLabel::shownFor(int width) const {
    const QString full = text();
    if (width == cachedWidth && full == cachedText)
        return cached;
    cachedText = full;
    cachedWidth = width;
    cached = Shown();
    if (full.isEmpty())
        return cached;
    if (width <= 0) {
        cached.elided = true;
        return cached;
    }
    // Every visible character is at least a pixel wide, so the lines can never hold more
    // than this: the rest of a long text is neither measured nor laid out.
    const qsizetype most = qsizetype(lines) * (width + 1) + 16;
    const QString part = visible(beginning(full, most));
    const bool cut = part.size() < full.size();
    const QFontMetrics fm = fontMetrics();
    if (lines == 1) {
        const QString shown = fm.elidedText(part, Qt::ElideRight, width);
        cached.elided = cut || shown != part;
        cached.lines = QStringList{cut ? elided(fm, part, width) : shown};
        return cached;
    }
    QTextLayout layout(part, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lastStart = 0;
    int end = 0;
    while (cached.lines.size() < lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lastStart = line.textStart();
        end = lastStart + line.textLength();
        cached.lines << part.mid(lastStart, line.textLength());
    }
    layout.endLayout();
    cached.elided = cut || end < part.size();
    if (cached.elided && !cached.lines.isEmpty())
        cached.lines.last() = elided(fm, part.mid(lastStart), width);
    return cached;
}

QStringList ElidedLabel::shownLines() const {
    return shownFor(textWidth()).lines;
}

bool ElidedLabel::isElided() const {
    return shownFor(textWidth()).elided;
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    const QString start = visible(beginning(text(), 2 * kHintChars));
    const int natural = qMin(fm.horizontalAdvance(start) + 1, fm.averageCharWidth() * kHintChars);
    const int width = natural + extra().width();
    return {width, heightForWidth(width)};
}

QSize ElidedLabel::minimumSizeHint() const {
    const QFontMetrics fm = fontMetrics();
    return {3 * fm.averageCharWidth() + extra().width(), fm.lineSpacing() + extra().height()};
}

bool ElidedLabel::hasHeightForWidth() const {
    return lines > 1;
}

int ElidedLabel::heightForWidth(int width) const {
    int n = 1;
    if (lines > 1)
        n = qMax(1, int(shownFor(width - extra().width()).lines.size()));
    return n * fontMetrics().lineSpacing() + extra().height();
}

bool ElidedLabel::event(QEvent* e) {
    // Without a tooltip of its own, the label shows its whole text there while part of it
    // is left out.
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (isElided()) {
            QString tip = beginning(text(), kTipChars);
            if (tip.size() < text().size())
                tip += kEllipsis;
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(),
                               Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal), this);
        } else {
            QToolTip::hideText();
            e->ignore();
        }
        return true;
    }
    return QLabel::event(e);
}

void ElidedLabel::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        cachedWidth = -1;
    QLabel::changeEvent(e);
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const Shown& shown = shownFor(area.width());
    const int step = fontMetrics().lineSpacing();
    const int height = int(shown.lines.size()) * step;
    int y = area.top() + (area.height() - height) / 2;
    if (alignment() & Qt::AlignTop)
        y = area.top();
    else if (alignment() & Qt::AlignBottom)
        y = area.bottom() + 1 - height;
    const Qt::Alignment across =
        QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    for (const QString& line : shown.lines) {
        style()->drawItemText(&painter, QRect(area.left(), y, area.width(), step),
                              int(across | Qt::AlignVCenter), palette(), isEnabled(), line,
                              foregroundRole());
        y += step;
    }
}

} // namespace kit
