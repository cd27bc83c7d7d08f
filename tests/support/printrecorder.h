#pragma once
// A print surface that records what the printouts draw, for layout tests; and a guard that
// installs it as the program's printer for the life of a test.
//
//     testing_support::PrintRecorder rec;               // installed until it goes away
//     imprimirLivros();
//     QCOMPARE(rec.documents.size(), 1);
//     const auto linhas = rec.lines();                  // texts per line of the last document
//
// Failures can be scripted: no printer at all, a refused start, or a drawing that fails after
// a number of successful ones.

#include "platform/printsurface.h"

#include <QList>
#include <QStringList>

namespace testing_support {

struct RecordedText {
    int page = 0; // from 0
    QPointF pos;  // top left of the line box, twips
    QString text;
    platform::PrintFont font;
};

struct RecordedLine {
    int page = 0;
    QPointF from, to;
    double width = 0;
};

struct RecordedPicture {
    int page = 0;
    QRectF target;
    QSize size;
};

struct RecordedDocument {
    QList<RecordedText> texts;
    QList<RecordedLine> lines;
    QList<RecordedPicture> pictures;
    int pages = 1;
    bool ended = false;
    bool aborted = false;
};

// The pieces printed on one line of a page (same page and top), left to right.
struct PrintedLine {
    int page = 0;
    double y = 0;
    QList<RecordedText> pieces;
    QString text() const; // the pieces joined as they stand
};

class PrintRecorder : public platform::PrintSurface {
public:
    // Installs itself as the printer's surface; the destructor restores the system printer.
    explicit PrintRecorder(QSizeF page = QSizeF(11185, 16118));
    ~PrintRecorder() override;
    PrintRecorder(const PrintRecorder&) = delete;
    PrintRecorder& operator=(const PrintRecorder&) = delete;

    QSizeF pageSize() override { return noPrinter ? QSizeF() : page; }
    bool begin() override;
    bool drawText(const QPointF& topLeft, const QString& text,
                  const platform::PrintFont& font) override;
    bool drawLine(const QPointF& from, const QPointF& to, double width) override;
    bool drawPicture(const QImage& picture, const QRectF& target) override;
    bool newPage() override;
    bool end() override;
    void abort() override;

    // The lines of a document (default: the last one), in page and top order.
    QList<PrintedLine> lines(int document = -1) const;
    // Just their texts.
    QStringList texts(int document = -1) const;

    QSizeF page;
    bool noPrinter = false;
    bool refuseBegin = false;
    int failAfterDraws = -1; // a drawing fails once this many drawings succeeded (-1: never)
    QList<RecordedDocument> documents;

private:
    bool drawAllowed();
    RecordedDocument* current();
    int draws = 0;
    bool inDocument = false;
};

} // namespace testing_support
