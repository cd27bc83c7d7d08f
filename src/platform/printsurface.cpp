/*
 * Prints a document in twips through a single process-wide Printer, which places text much like a
 * line printer. The Printer keeps a pen position (x, y), a current font, and a surface that is
 * opened lazily. The surface is either one given to install, or one made on first use: a PDF
 * writer when PANDORIM_PDF names a file, otherwise the default system printer. Any drawing call
 * opens the document first (ensureBegun). Text moves down the page and breaks to a new page when
 * the next line would pass the page's bottom. endDoc and killDoc close the document and put the
 * pen back at the top left, and every failure throws PrintFailure.
 */
#include "platform/printsurface.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <algorithm>

namespace platform {

QFont twipFont(const PrintFont& font) {
    QFont f(font.name);
    // The painter is scaled so that one unit is one twip, and one point is 20 twips, so a 10-point
    // font gets a 200-pixel size. The size is at least 1. Kerning and hinting are off, so a text's
    // width is the plain sum of its glyph advances at this size.
    f.setPixelSize(std::max(1, qRound(font.size * 20)));
    f.setBold(font.bold);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::ForceOutline);
    return f;
}

namespace {

// A document drawn with QPainter on a paged device: the system printer or a PDF file. The
// painter works in twips (scaled to the device's resolution).
class PainterSurface : public PrintSurface {
public:
    // The printer constructor keeps a raw pointer to the QPrinter for state checks and abort. The
    // PDF constructor keeps the file path so abort can delete the file.
    PainterSurface(std::unique_ptr<QPrinter> p) : printerDevice(p.get()), device(std::move(p)) {}
    PainterSurface(std::unique_ptr<QPdfWriter> w, const QString& path)
        : device(std::move(w)), pdfPath(path) {}

    QSizeF pageSize() override {
        // This is the printable area inside the margins, in points, times 20 to give twips.
        return device->pageLayout().paintRect(QPageLayout::Point).size() * 20.0;
    }
    bool begin() override {
        if (!painter.begin(device.get()))
            return false;
        // Device units per twip. For the 1440-dpi PDF the scale is 1; for a 600-dpi printer it is
        // 600/1440 ≈ 0.417.
        const double scale = device->logicalDpiX() / 1440.0;
        painter.scale(scale, device->logicalDpiY() / 1440.0);
        painter.setPen(Qt::black);
        return ok();
    }
    bool drawText(const QPointF& topLeft, const QString& text, const PrintFont& font) override {
        const QFont f = twipFont(font);
        painter.setFont(f);
        // QPainter draws text from its baseline. Adding the ascent makes topLeft the top of the
        // line.
        painter.drawText(QPointF(topLeft.x(), topLeft.y() + QFontMetricsF(f).ascent()), text);
        return ok();
    }
    bool drawLine(const QPointF& from, const QPointF& to, double width) override {
        painter.setPen(QPen(Qt::black, width));
        painter.drawLine(from, to);
        // Puts back the default pen that begin set, so the line width does not carry over to later
        // drawing.
        painter.setPen(Qt::black);
        return ok();
    }
    bool drawPicture(const QImage& picture, const QRectF& target) override {
        if (picture.isNull())
            return false;
        painter.drawImage(target, picture);
        return ok();
    }
    bool newPage() override { return ok() && device->newPage() && ok(); }
    bool end() override {
        // The state is read before the painter ends, because ending it makes ok() false.
        const bool wasOk = ok();
        const bool ended = painter.end();
        return wasOk && ended && printerOk();
    }
    void abort() override {
        if (printerDevice)
            printerDevice->abort();
        if (painter.isActive())
            painter.end();
        // A PDF abandoned mid-way is deleted, so no partial file is left behind.
        if (!pdfPath.isEmpty())
            QFile::remove(pdfPath);
    }

private:
    bool printerOk() const {
        if (!printerDevice)
            return true;
        const QPrinter::PrinterState s = printerDevice->printerState();
        return s != QPrinter::Error && s != QPrinter::Aborted;
    }
    bool ok() const { return painter.isActive() && printerOk(); }

    QPrinter* printerDevice = nullptr;
    std::unique_ptr<QPagedPaintDevice> device;
    QString pdfPath;
    QPainter painter;
};

// The installed surface is not owned. The Printer prefers it over any surface it makes itself.
PrintSurface* installedSurface = nullptr;

// Weights of the classic average character width (per thousand): the lower-case letters and
// the blank, by their frequency in text. Tab columns follow it, as the printer drivers do.
constexpr std::pair<char, int> kAverageWeights[] = {
    {'a', 64}, {'b', 14}, {'c', 27}, {'d', 35}, {'e', 100}, {'f', 20}, {'g', 14},
    {'h', 42}, {'i', 63}, {'j', 3},  {'k', 6},  {'l', 35},  {'m', 20}, {'n', 56},
    {'o', 56}, {'p', 17}, {'q', 4},  {'r', 49}, {'s', 56},  {'t', 71}, {'u', 31},
    {'v', 10}, {'w', 18}, {'x', 3},  {'y', 18}, {'z', 2},   {' ', 166}};

} // namespace

std::unique_ptr<PrintSurface> makeSystemSurface() {
    // The PDF is A4 with 6.35 mm margins, at 1440 dpi, so one device unit is one twip.
    const QString pdf = qEnvironmentVariable("PANDORIM_PDF");
    if (!pdf.isEmpty()) {
        auto writer = std::make_unique<QPdfWriter>(pdf);
        writer->setResolution(1440);
        writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(6.35, 6.35, 6.35, 6.35),
                                          QPageLayout::Millimeter));
        writer->setCreator(QStringLiteral("Quintavo"));
        return std::make_unique<PainterSurface>(std::move(writer), pdf);
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // With no default printer this returns null, and Printer::device then fails with "no printer".
    if (info.isNull())
        return nullptr;
    auto p = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    p->setDocName(QStringLiteral("Quintavo"));
    return std::make_unique<PainterSurface>(std::move(p));
}

Printer::~Printer() {
    killDoc();
}

void Printer::setFont(const PrintFont& f) {
    currentFont = f;
}
void Printer::setFontName(const QString& name) {
    currentFont.name = name;
}
void Printer::setFontSize(double points) {
    currentFont.size = points;
}
void Printer::setFontBold(bool bold) {
    currentFont.bold = bold;
}

const QFontMetricsF& Printer::metrics() const {
    // The metrics are cached for the current font and rebuilt when the font changes. The column
    // width depends on the font too, so it is dropped as well.
    if (!cachedMetrics || !(cachedFor == currentFont)) {
        cachedMetrics = std::make_shared<QFontMetricsF>(twipFont(currentFont));
        cachedFor = currentFont;
        cachedColumn.reset();
    }
    return *cachedMetrics;
}

double Printer::textWidth(const QString& text) const {
    return metrics().horizontalAdvance(text);
}

double Printer::textHeight() const {
    return metrics().lineSpacing();
}

double Printer::columnWidth() const {
    const QFontMetricsF& m = metrics();
    if (!cachedColumn) {
        // The weights add up to 1000, so dividing by 1000 gives a weighted average advance, the
        // width of one tab column.
        double sum = 0;
        for (const auto& [c, weight] : kAverageWeights)
            sum += weight * m.horizontalAdvance(QChar::fromLatin1(c));
        cachedColumn = sum / 1000.0;
    }
    return *cachedColumn;
}

double Printer::columnX(int column) const {
    // Columns count from 1; column 1 and anything below it start at x=0. Column 5 starts at 4
    // column widths.
    return (std::max(column, 1) - 1) * columnWidth();
}

PrintSurface& Printer::device() {
    if (installedSurface)
        return *installedSurface;
    // Made only on first need, then kept until endDoc, killDoc or a refused begin drops it.
    if (!own)
        own = makeSystemSurface();
    if (!own)
        fail("no printer");
    return *own;
}

void Printer::fail(const char* what) {
    throw PrintFailure(what);
}

double Printer::scaleWidth() {
    const QSizeF s = device().pageSize();
    if (s.isEmpty())
        fail("no printer");
    return s.width();
}

double Printer::scaleHeight() {
    const QSizeF s = device().pageSize();
    if (s.isEmpty())
        fail("no printer");
    return s.height();
}

void Printer::ensureBegun() {
    if (open)
        return;
    PrintSurface& d = device();
    // An empty page size means the device cannot print, so the document is never begun on it.
    if (d.pageSize().isEmpty())
        fail("no printer");
    // The surface is aborted and dropped, so the next attempt builds a fresh one.
    if (!d.begin()) {
        d.abort();
        own.reset();
        fail("the printer refused the document");
    }
    open = true;
}

void Printer::drawPiece(const QString& text) {
    if (text.isEmpty())
        return;
    ensureBegun();
    PrintSurface& d = device();
    // The y>0 test means a line at the top of a page is always drawn, even one taller than the
    // page, rather than forcing endless new pages.
    if (y > 0 && y + textHeight() > d.pageSize().height()) {
        if (!d.newPage())
            fail("new page failed");
        y = 0;
    }
    if (!d.drawText(QPointF(x, y), text, currentFont))
        fail("printing failed");
    // x advances past the text, so the next print without EndLine continues on the same line.
    x += textWidth(text);
}

void Printer::print(const QString& text, LineEnd end) {
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    // Every piece after the first starts a new line. An empty piece draws nothing but still moves
    // the pen down, so "a\n\nb" leaves a blank line.
    const QStringList parts = text.split(breaks);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            x = 0;
            y += textHeight();
        }
        drawPiece(parts[i]);
    }
    if (end == EndLine) {
        x = 0;
        y += textHeight();
    }
}

void Printer::tab(int column) {
    const double cx = columnX(column);
    // If the pen is already past the column, tab moves to the next line first. The 0.01-twip
    // margin keeps a pen sitting exactly on the column from moving down.
    if (x > cx + 0.01)
        y += textHeight();
    x = cx;
}

void Printer::printAt(int column, const QString& text, LineEnd end) {
    tab(column);
    print(text, end);
}

void Printer::line(const QPointF& from, const QPointF& to, double width) {
    ensureBegun();
    if (!device().drawLine(from, to, width))
        fail("drawing failed");
}

void Printer::paintPicture(const QImage& picture, const QRectF& target) {
    if (picture.isNull())
        fail("no picture");
    ensureBegun();
    if (!device().drawPicture(picture, target))
        fail("drawing failed");
}

void Printer::newPage() {
    ensureBegun();
    if (!device().newPage())
        fail("new page failed");
    x = 0;
    y = 0;
}

void Printer::endDoc() {
    if (!open)
        return;
    const bool ended = device().end();
    // The state is reset before fail throws, so a failed end still leaves the Printer closed and
    // ready for a new document.
    open = false;
    own.reset();
    x = 0;
    y = 0;
    if (!ended)
        fail("the document could not be sent");
}

void Printer::killDoc() {
    // Only an open document is aborted. The installed surface stays installed; only a surface the
    // Printer made is dropped.
    if (open) {
        if (installedSurface)
            installedSurface->abort();
        else if (own)
            own->abort();
    }
    open = false;
    own.reset();
    x = 0;
    y = 0;
}

void Printer::reset() {
    killDoc();
    // Besides closing any document, this puts the font back to its default.
    currentFont = PrintFont();
}

Printer& printer() {
    // A function-local static: one Printer for the whole process, built on the first call.
    static Printer p;
    return p;
}

void install(PrintSurface* surface) {
    // Any document open on the previous surface is aborted first. Passing nullptr makes the
    // Printer build a system surface again.
    printer().reset();
    installedSurface = surface;
}

} // namespace platform
