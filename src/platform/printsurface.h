#pragma once
// The printer: a line-printing surface measured in twips (1/1440 inch) from the top left corner
// of the page's drawing area.
//
// PrintSurface is the device one document is drawn on: the default system printer, a PDF file
// (when the environment variable PANDORIM_PDF names one) or, in tests, a recording surface.
// Printer is the one printer object of the program on top of it, with the print position,
// the font in force, tab columns in average character widths and the automatic continuation
// on a new page:
//
//     platform::Printer& p = platform::printer();
//     p.setFontName("Arial");                  // kept across documents, as the font in force
//     p.printAt(20, "TITLE");                  // tab column 20, ends the line
//     p.printAt(0, "a", Printer::Continue);    // continues on the same line...
//     p.printAt(44, "b");                      // ...at tab column 44, then ends the line
//     p.endDoc();                              // sends the document
//
// Every operation that needs the device throws PrintFailure when there is no printer, the
// document cannot be started or a drawing fails; a printout catches it, calls killDoc() and
// reports the failure. The document begins with its first output.

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

class QFontMetricsF;

namespace platform {

class PrintFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PrintFont {
    QString name = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool operator==(const PrintFont&) const = default;
};

// The QFont of a print font at one pixel per twip (a point is 20 twips), so that its metrics
// are in twips on any device.
QFont twipFont(const PrintFont& font);

// The device of one document at a time. Positions and sizes are twips within the drawing area.
// A surface may serve several documents one after the other (begin ... end or abort).
class PrintSurface {
public:
    virtual ~PrintSurface() = default;
    // The drawing area of a page; an empty size when there is no printer. Readable before
    // begin().
    virtual QSizeF pageSize() = 0;
    // Starts a document on page 1; false when the printer refuses it.
    virtual bool begin() = 0;
    // `topLeft` is the top left corner of the text's line box.
    virtual bool drawText(const QPointF& topLeft, const QString& text, const PrintFont& font) = 0;
    virtual bool drawLine(const QPointF& from, const QPointF& to, double width) = 0;
    // The picture stretched to `target`.
    virtual bool drawPicture(const QImage& picture, const QRectF& target) = 0;
    virtual bool newPage() = 0;
    // Ends the document and sends it; false when that fails.
    virtual bool end() = 0;
    // Discards the document begun.
    virtual void abort() = 0;
};

// The surface a document goes to when no test surface is installed: a PDF file when
// PANDORIM_PDF names one, else the default system printer; nullptr when there is none.
std::unique_ptr<PrintSurface> makeSystemSurface();

class Printer {
public:
    enum LineEnd { EndLine, Continue };

    Printer() = default;
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;
    ~Printer();

    // Font in force: applies to what is printed afterwards, also on later pages and documents.
    const PrintFont& font() const { return currentFont; }
    void setFont(const PrintFont& f);
    void setFontName(const QString& name);
    void setFontSize(double points);
    void setFontBold(bool bold);

    // Print position, in twips from the top left of the drawing area.
    double currentX() const { return x; }
    double currentY() const { return y; }
    void setCurrentX(double value) { x = value; }
    void setCurrentY(double value) { y = value; }

    // The drawing area of the page (throws PrintFailure when there is no printer).
    double scaleWidth();
    double scaleHeight();

    // Measures in the font in force.
    double textWidth(const QString& text) const;
    double textHeight() const; // one line
    // Width of one tab column: the average character width of the font in force (the classic
    // weighted average of the lower-case letters and the blank).
    double columnWidth() const;
    // Left edge of tab column n (columns count from 1; 0 means column 1).
    double columnX(int column) const;

    // Prints `text` at the print position. Continue leaves the position right after the text;
    // EndLine moves it to the left edge of the next line. A line break inside the text ends
    // the line there. A text that starts below the foot of the page goes to the top of a new
    // page first.
    void print(const QString& text = QString(), LineEnd end = EndLine);
    // Moves to tab column n, then prints. When the position is already past the column, the
    // text goes to the next line at that column.
    void printAt(int column, const QString& text, LineEnd end = EndLine);
    void tab(int column);

    // Drawing at explicit positions (twips); neither moves the print position.
    void line(const QPointF& from, const QPointF& to, double width = 15);
    void paintPicture(const QImage& picture, const QRectF& target);

    // A new page (the document begins if it has not); the position returns to the top left.
    void newPage();
    // Ends the document and sends it. Nothing happens when no output was made.
    void endDoc();
    // Discards the document begun, if any; never throws. Font and position stay.
    void killDoc();

    bool documentOpen() const { return open; }
    // Back to the state of a fresh program: no document, position 0, the default font.
    void reset();

private:
    PrintSurface& device();
    void ensureBegun();
    void fail(const char* what);
    void drawPiece(const QString& text);
    const QFontMetricsF& metrics() const;

    PrintFont currentFont;
    double x = 0;
    double y = 0;
    bool open = false;
    std::unique_ptr<PrintSurface> own;
    PrintSurface* active = nullptr;
    mutable std::shared_ptr<QFontMetricsF> cachedMetrics;
    mutable PrintFont cachedFor;
    mutable std::optional<double> cachedColumn;
};

// The program's printer.
Printer& printer();
// Puts a surface (tests) in place of the system printer for every later document; nullptr
// restores the system printer. Either resets the printer. The caller keeps ownership.
void install(PrintSurface* surface);

} // namespace platform
