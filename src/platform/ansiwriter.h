#pragma once
// Sequential text output in the Windows-1252 code page, as the saved lists and reports are
// written: every line ends with CR LF (a line break inside a written text becomes CR LF too).
// A character that Windows-1252 lacks becomes "?" in a text file and "&#N;" (its code point)
// in an HTML page.
//
// The file is written through QSaveFile: nothing reaches the named file until commit(), and
// a failed write keeps the old file as it was.
//
//     platform::AnsiWriter out(path, platform::AnsiWriter::Text);
//     out.writeLine("title");
//     if (!out.commit()) show(out.errorString());

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace platform {

class AnsiWriter {
public:
    enum Mode { Text, Html };

    // Opens the file for writing (it is created or replaced on commit()).
    AnsiWriter(const QString& path, Mode mode);
    ~AnsiWriter(); // without commit() the file is left untouched

    AnsiWriter(const AnsiWriter&) = delete;
    AnsiWriter& operator=(const AnsiWriter&) = delete;

    // Appends text without a line end.
    void write(const QString& text);
    // Ends the current line.
    void endLine();
    // write(text) and endLine().
    void writeLine(const QString& text = QString());

    // Writes the file in place of the old one. False when opening, a write or the commit
    // failed; errorString() then says why, in Portuguese.
    bool commit();
    bool failed() const { return !good; }
    QString errorString() const { return error; }

    // The Windows-1252 bytes of a text; line breaks are kept as they are.
    static QByteArray encode(const QString& text, Mode mode);
    // The text of Windows-1252 bytes; the five bytes the code page leaves undefined become
    // the control characters of the same number, so two byte strings never give one text.
    static QString decode(const QByteArray& bytes);

private:
    void put(const QByteArray& bytes);
    // Marks the writer failed, saying why; `systemError` is the errno the failed call left.
    void fail(int systemError);

    QSaveFile file;
    Mode mode;
    bool good = true;
    bool committed = false;
    QString error;
};

} // namespace platform
