#include "platform/kit/plaintextlayout.h"

#include <QFontMetrics>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

#include <climits>
#include <optional>

namespace kit {

namespace {

// A word longer than this (in UTF-16 units) is taken to be wider than a line of the box: a line
// that starts in it is broken anywhere at once, and laid out again at word boundaries only if
// the word turned out to fit on it after all.
constexpr int kLongWord = 256;

// Where a line may end in a block's text as word wrapping sees it: before a blank, at a line
// break opportunity, at the end. Asked line after line, it reads each character at most once.
class WordEnds {
public:
    explicit WordEnds(const QString& text) : text(text), finder(QTextBoundaryFinder::Line, text) {}

    // The first place after `from` where a line may end.
    int after(int from) {
        if (from >= asked && end > from)
            return end;
        asked = from;
        end = from + 1;
        while (end < text.size() && !mayEndAt(end))
            ++end;
        return end;
    }

private:
    bool mayEndAt(int pos) {
        if (text.at(pos).isSpace())
            return true;
        finder.setPosition(pos);
        return finder.isAtBoundary();
    }

    const QString text;
    QTextBoundaryFinder finder;
    int asked = -1;
    int end = -1;
};

} // namespace

PlainTextLayout::PlainTextLayout(QTextDocument* document) : QPlainTextDocumentLayout(document) {}

QRectF PlainTextLayout::blockBoundingRect(const QTextBlock& block) const {
    if (block.isValid() && block.layout()->lineCount() == 0)
        const_cast<PlainTextLayout*>(this)->layOut(block);
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

QSizeF PlainTextLayout::documentSize() const {
    viewWidth();
    return QSizeF(widest, document()->lineCount());
}

// The base class's own bookkeeping, with the blocks laid out here.
void PlainTextLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    QTextDocument* doc = document();
    const int newBlocks = doc->blockCount();
    const QTextBlock first = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(qMax(0, from + charsRemoved + charsAdded - 1));
    bool visibilityChanged = false;

    if (first == last && newBlocks == blocks) {
        QTextBlock block = first;
        if (block.isValid() && block.length()) {
            // A block whose text changed has lost its lines: its old height is gone as well.
            const bool hadLines = block.layout()->lineCount() > 0;
            const qreal oldHeight = hadLines ? blockBoundingRect(block).height() : -1;
            layOut(block);
            if (hadLines && blockBoundingRect(block).height() == oldHeight) {
                emit updateBlock(block);
                return;
            }
        }
    } else {
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            block.clearLayout();
            if (block.isVisible() ? block.lineCount() == 0 : block.lineCount() > 0) {
                visibilityChanged = true;
                block.setLineCount(block.isVisible() ? 1 : 0);
            }
            if (block == last)
                break;
        }
    }

    if (newBlocks != blocks || visibilityChanged) {
        const int changeEnd = last.blockNumber();
        const int added = newBlocks - blocks;
        if (widestBlock > changeEnd - added)
            widestBlock += added;
        blocks = newBlocks;
        if (blocks == 1)
            widest = blockWidth(doc->firstBlock());
        sizeChanged();
        if (added == 1 && changeEnd == newBlocks - 1) {
            for (QTextBlock b = first; b.isValid(); b = b.next()) {
                emit updateBlock(b);
                if (b == last)
                    break;
            }
            return;
        }
    }
    emit update(QRectF(0., -doc->documentMargin(), 1000000000., 1000000000.));
}

void PlainTextLayout::layOut(const QTextBlock& block) {
    QTextDocument* doc = document();
    const qreal margin = doc->documentMargin();
    QTextLayout* tl = block.layout();
    const QTextOption option = doc->defaultTextOption();
    tl->setTextOption(option);

    int extraMargin = 0;
    if (option.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators)
        extraMargin += QFontMetrics(block.charFormat().font()).horizontalAdvance(QChar(0x21B5));
    qreal available = viewWidth();
    if (available <= 0)
        available = qreal(INT_MAX);
    available -= 2 * margin + extraMargin;

    // The text as laid out, with what an input method is composing.
    QString text = block.text();
    if (!tl->preeditAreaText().isEmpty())
        text.insert(tl->preeditAreaPosition(), tl->preeditAreaText());
    std::optional<WordEnds> ends;
    if (option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere && text.size() > kLongWord)
        ends.emplace(text);
    QTextOption anywhere = option;
    anywhere.setWrapMode(QTextOption::WrapAnywhere);

    qreal height = 0;
    qreal blockWidest = 0;
    tl->beginLayout();
    for (;;) {
        QTextLine line = tl->createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        const int start = line.textStart();
        const int wordEnd = ends ? ends->after(start) : 0;
        if (ends && wordEnd - start > kLongWord) {
            // Where Qt would end up after reading the whole word: broken anywhere.
            tl->setTextOption(anywhere);
            line.setLineWidth(available);
            tl->setTextOption(option);
            if (start + line.textLength() >= wordEnd)
                line.setLineWidth(available); // the word fits: wrap at word boundaries
        } else {
            line.setLineWidth(available);
        }
        line.setPosition(QPointF(margin, height));
        height += line.height();
        if (line.leading() < 0)
            height += qCeil(line.leading());
        blockWidest = qMax(blockWidest, line.naturalTextWidth() + 2 * margin);
    }
    tl->endLayout();

    const int linesBefore = doc->lineCount();
    const_cast<QTextBlock&>(block).setLineCount(block.isVisible() ? tl->lineCount() : 0);
    bool resized = linesBefore != doc->lineCount();
    if (blockWidest > widest) {
        widest = blockWidest;
        widestBlock = block.blockNumber();
        resized = true;
    } else if (block.blockNumber() == widestBlock && blockWidest < widest) {
        // The widest block got narrower: find the widest again.
        widest = 0;
        QTextBlock found;
        for (QTextBlock b = doc->firstBlock(); b.isValid(); b = b.next()) {
            const qreal w = blockWidth(b);
            if (w > widest) {
                widest = w;
                found = b;
            }
        }
        if (found.isValid()) {
            widestBlock = found.blockNumber();
            resized = true;
        }
    }
    if (resized)
        sizeChanged();
}

// The width the box gives its text, as it last set it (0: none yet). Setting it makes the
// base class clear every block's lines and take it as the widest, as is done here.
qreal PlainTextLayout::viewWidth() const {
    // Its widest stays that width while no block is laid out by the base class.
    const qreal w = QPlainTextDocumentLayout::frameBoundingRect(nullptr).width();
    if (w != width) {
        width = w;
        widest = w;
    }
    return w;
}

qreal PlainTextLayout::blockWidth(const QTextBlock& block) {
    const QTextLayout* layout = block.layout();
    qreal w = 0;
    for (int i = 0; i < layout->lineCount(); ++i)
        w = qMax(w, layout->lineAt(i).naturalTextWidth() + 8);
    return w;
}

// The box answers by laying out more blocks, which must not announce again from within.
void PlainTextLayout::sizeChanged() {
    if (announcing)
        return;
    announcing = true;
    emit documentSizeChanged(documentSize());
    announcing = false;
}

} // namespace kit
