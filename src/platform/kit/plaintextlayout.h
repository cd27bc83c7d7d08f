#pragma once
// The layout of a multi-line box's text. Lines wrap where QTextOption::WrapAtWordBoundaryOrAnywhere
// wraps them: at a word boundary, and anywhere in a word wider than the line. What differs is
// the cost: Qt's own line breaking, for every line that a word without blanks fills, reads the
// rest of that word before it gives up and breaks anywhere, so a 1 MB link or encoded text
// pasted as one word costs the square of its length (half a minute). Here each line inside such
// a word is broken anywhere at once, and the text costs its length, like a text of words.
//
//     auto* doc = new QTextDocument(box);
//     doc->setDocumentLayout(new kit::PlainTextLayout(doc));
//     box->setDocument(doc);

#include <QPlainTextDocumentLayout>

namespace kit {

class PlainTextLayout : public QPlainTextDocumentLayout {
public:
    explicit PlainTextLayout(QTextDocument* document);

    QRectF blockBoundingRect(const QTextBlock& block) const override;
    QSizeF documentSize() const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    void layOut(const QTextBlock& block);
    qreal viewWidth() const;
    static qreal blockWidth(const QTextBlock& block);
    void sizeChanged();

    int blocks = 1;
    mutable qreal width = 0;  // the width the box gives its text
    mutable qreal widest = 0; // the widest laid-out block, or the width
    int widestBlock = 0;
    bool announcing = false; // documentSizeChanged is being handled
};

} // namespace kit
