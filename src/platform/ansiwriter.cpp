#include "platform/ansiwriter.h"

#include "platform/db/failure.h"

#include <QFile>
#include <QFileInfo>
#include <QStringView>

#include <cerrno>
#include <unistd.h>

namespace platform {
namespace {

// Code points of the bytes 0x80 to 0x9F; 0 where Windows-1252 has no character.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte of a code point, or -1 when Windows-1252 lacks it.
int byteOf(char32_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return int(u);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == u)
            return 0x80 + i;
    return -1;
}

// Why the system does not let this user write the existing file `path`, asked as the save file
// asked it: a disk that may only be read (EROFS) or the file's own permissions (EACCES).
int refusalOf(const QString& path) {
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0 && errno != 0)
        return errno;
    return EACCES;
}

} // namespace

QString AnsiWriter::decode(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const char16_t u = b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0 ? kHigh[b - 0x80] : b;
        out.append(QChar(u));
    }
    return out;
}

QByteArray AnsiWriter::encode(const QString& text, Mode mode) {
    QByteArray out;
    out.reserve(text.size());
    for (char32_t u : QStringView(text).toUcs4()) {
        const int b = byteOf(u);
        if (b >= 0)
            out.append(char(b));
        else if (mode == Html)
            out.append("&#" + QByteArray::number(quint32(u)) + ';');
        else
            out.append('?');
    }
    return out;
}

AnsiWriter::AnsiWriter(const QString& path, Mode m) : file(path), mode(m) {
    if (path.isEmpty()) {
        good = false;
        error = QStringLiteral("Nome de arquivo vazio");
    } else if (!file.open(QIODevice::WriteOnly)) {
        good = false;
        // The save file words two refusals of its own, before the system is asked.
        const QFileInfo named(path);
        error = named.isDir() ? db::describeSystemError(EISDIR)
                : named.exists() && !named.isWritable()
                    ? db::describeSystemError(refusalOf(path))
                    : db::describeSystemText(file.errorString());
    }
}

AnsiWriter::~AnsiWriter() {
    if (!committed && file.isOpen())
        file.cancelWriting();
}

void AnsiWriter::put(const QByteArray& bytes) {
    if (!good)
        return;
    errno = 0;
    if (file.write(bytes) != bytes.size())
        fail(errno);
}

void AnsiWriter::fail(int systemError) {
    good = false;
    // The toolkit's words for the system's error where it kept them; where it says only that
    // something went wrong, the error the failed call left.
    const QString said = file.errorString();
    error = db::describeSystemText(said);
    if (error == said && systemError != 0)
        error = db::describeSystemError(systemError);
}

void AnsiWriter::write(const QString& text) {
    // Any line break inside the text ends a line as endLine() does.
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QByteArray bytes = encode(t, mode);
    bytes.replace("\n", "\r\n");
    put(bytes);
}

void AnsiWriter::endLine() {
    put(QByteArrayLiteral("\r\n"));
}

void AnsiWriter::writeLine(const QString& text) {
    write(text);
    endLine();
}

bool AnsiWriter::commit() {
    if (committed)
        return good;
    committed = true;
    if (!good) {
        if (file.isOpen())
            file.cancelWriting();
        return false;
    }
    // A write that fails while the buffer is flushed (a full disk) must show before the new
    // file takes the old one's place: commit alone would not report it.
    errno = 0;
    if (!file.flush() || ::fsync(file.handle()) != 0 || !file.commit()) {
        fail(errno);
        if (file.isOpen())
            file.cancelWriting();
    }
    return good;
}

} // namespace platform
