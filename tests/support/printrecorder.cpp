/*
 * Records printouts instead of printing them. begin() opens a new RecordedDocument, and each
 * drawing is appended to the open one with page index pages - 1. newPage() raises the page count,
 * while end() and abort() close the document. lines() then sorts and groups a document's texts
 * into visual lines for comparison.
 */
#include "printrecorder.h"

#include <algorithm>
#include <cmath>

namespace testing_support {

QString PrintedLine::text() const {
    QString t;
    for (const auto& p : pieces)
        t += p.text;
    return t;
}

PrintRecorder::PrintRecorder(QSizeF p) : page(p) {
    platform::install(this);
}

PrintRecorder::~PrintRecorder() {
    platform::install(static_cast<platform::PrintSurface*>(nullptr));
}

RecordedDocument* PrintRecorder::current() {
    // Null outside a begin()/end() pair, so drawing before begin or after end fails.
    return inDocument && !documents.isEmpty() ? &documents.last() : nullptr;
}

bool PrintRecorder::drawAllowed() {
    if (!current())
        return false;
    // draws is never reset and also counts newPage calls. With failAfterDraws = 2, the first two
    // calls succeed and every later one fails, across documents. A refused call does not raise
    // draws.
    if (failAfterDraws >= 0 && draws >= failAfterDraws)
        return false;
    ++draws;
    return true;
}

bool PrintRecorder::begin() {
    // A begin() while a document is open is refused, so documents never nest.
    if (noPrinter || refuseBegin || inDocument)
        return false;
    documents.append(RecordedDocument());
    inDocument = true;
    return true;
}

bool PrintRecorder::drawText(const QPointF& topLeft, const QString& text,
                             const platform::PrintFont& font) {
    if (!drawAllowed())
        return false;
    RecordedDocument* d = current();
    // Before any newPage() the page index is 0; each newPage() moves later drawings to the next
    // page.
    d->texts.append(RecordedText{d->pages - 1, topLeft, text, font});
    return true;
}

bool PrintRecorder::drawLine(const QPointF& from, const QPointF& to, double width) {
    if (!drawAllowed())
        return false;
    RecordedDocument* d = current();
    d->lines.append(RecordedLine{d->pages - 1, from, to, width});
    return true;
}

bool PrintRecorder::drawPicture(const QImage& picture, const QRectF& target) {
    if (!drawAllowed())
        return false;
    RecordedDocument* d = current();
    d->pictures.append(RecordedPicture{d->pages - 1, target, picture.size()});
    return true;
}

bool PrintRecorder::newPage() {
    if (!drawAllowed())
        return false;
    current()->pages += 1;
    return true;
}

bool PrintRecorder::end() {
    RecordedDocument* d = current();
    // inDocument is cleared even when nothing was open, in which case end() reports false.
    inDocument = false;
    if (!d)
        return false;
    d->ended = true;
    return true;
}

void PrintRecorder::abort() {
    // An aborted document stays in documents, marked aborted and not ended.
    if (RecordedDocument* d = current())
        d->aborted = true;
    inDocument = false;
}

QList<PrintedLine> PrintRecorder::lines(int document) const {
    QList<PrintedLine> out;
    if (documents.isEmpty())
        return out;
    // A negative index means the last document; any other index is used as given.
    const RecordedDocument& d = documents.at(document < 0 ? documents.size() - 1 : document);
    QList<RecordedText> texts = d.texts;
    // Orders by page, then by top, with tops within 0.5 of each other counted as one row and
    // ordered by x. The stable sort keeps the drawing order of pieces with equal keys.
    std::stable_sort(texts.begin(), texts.end(), [](const RecordedText& a, const RecordedText& b) {
        if (a.page != b.page)
            return a.page < b.page;
        if (std::abs(a.pos.y() - b.pos.y()) > 0.5)
            return a.pos.y() < b.pos.y();
        return a.pos.x() < b.pos.x();
    });
    for (const auto& t : texts) {
        // A new line starts on a page change or when the top differs by more than 0.5 from that
        // line's first piece. Tops 100.0, 100.4 and 101.0 give two lines, since 101.0 is 1.0 from
        // 100.0.
        if (out.isEmpty() || out.last().page != t.page || std::abs(out.last().y - t.pos.y()) > 0.5)
            out.append(PrintedLine{t.page, t.pos.y(), {}});
        out.last().pieces.append(t);
    }
    return out;
}

QStringList PrintRecorder::texts(int document) const {
    QStringList out;
    // Each text is a line's pieces joined with nothing between them, as PrintedLine::text gives
    // them.
    for (const auto& l : lines(document))
        out << l.text();
    return out;
}

} // namespace testing_support
