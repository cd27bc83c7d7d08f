/*
 * Converts free text and dates between their stored and shown forms. Date texts are parsed by hand
 * with fixed digit counts and slashes, then checked by QDate. Dates are written digit by digit by
 * writeDate, which both the QString and the UTF-8 paths use. The UTF-8 functions serve list
 * filling: they return the input view untouched when it already has the shown form, and otherwise
 * build the result in the caller's scratch buffer.
 */
#include "platform/values.h"

#include <array>

namespace values {

namespace {

const QChar kSpace(u' ');

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Reads a run of 'minDigits' to 'maxDigits' ASCII digits at 'pos', moving past them.
bool readNumber(const QString& text, qsizetype& pos, int minDigits, int maxDigits, int* out) {
    // Stops at the first non-digit or after maxDigits digits, so with a maximum of 4, "20261"
    // yields 2026 and leaves pos on the final "1".
    int value = 0;
    int digits = 0;
    while (pos < text.size() && digits < maxDigits && isAsciiDigit(text[pos])) {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++digits;
    }
    if (digits < minDigits)
        return false;
    *out = value;
    return true;
}

bool readSlash(const QString& text, qsizetype& pos) {
    if (pos >= text.size() || text[pos] != u'/')
        return false;
    ++pos;
    return true;
}

// The three numbers of a date text; 'yearFirst' picks "yyyy/mm/dd" over "dd/mm/yyyy".
QDate parseDate(const QString& raw, bool yearFirst) {
    const QString text = trimSpaces(raw);
    qsizetype pos = 0;
    int year = 0, month = 0, day = 0;
    // Each read needs the piece before it to succeed, and && stops at the first failure. With
    // yearFirst false, "1/2/2026" gives day 1, month 2 and year 2026.
    bool ok = yearFirst ? readNumber(text, pos, 4, 4, &year) && readSlash(text, pos) &&
                              readNumber(text, pos, 1, 2, &month) && readSlash(text, pos) &&
                              readNumber(text, pos, 1, 2, &day)
                        : readNumber(text, pos, 1, 2, &day) && readSlash(text, pos) &&
                              readNumber(text, pos, 1, 2, &month) && readSlash(text, pos) &&
                              readNumber(text, pos, 4, 4, &year);
    // The whole text must be consumed: for "01/02/20261" the year stops at 2026 with a "1" left
    // over, so the text is refused.
    if (!ok || pos != text.size())
        return QDate();
    // QDate takes a proleptic Gregorian calendar and refuses 31/02 or 29/02 of common years.
    if (!QDate::isValid(year, month, day))
        return QDate();
    return QDate(year, month, day);
}

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}
QString fourDigits(int n) {
    return QStringLiteral("%1").arg(n, 4, 10, QChar(u'0'));
}

} // namespace

QString trimSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == kSpace)
        ++begin;
    while (end > begin && text[end - 1] == kSpace)
        --end;
    // A text with no spaces at its ends is returned as it is, without building a new string.
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

QString storedText(const QString& text) {
    return trimSpaces(text) + kSpace;
}

QString readText(const QVariant& value) {
    // A NULL value reads as an empty, non-null string.
    if (value.isNull())
        return QStringLiteral("");
    return trimSpaces(value.toString());
}

QString shownText(const QVariant& value) {
    return readText(value) + kSpace;
}

QDate dateFromStored(const QString& stored) {
    return parseDate(stored, true);
}
QDate dateFromShown(const QString& shown) {
    return parseDate(shown, false);
}

namespace {

// "yyyy/mm/dd" (year first) or "dd/mm/yyyy" of a date of the years 1 to 9999; "" otherwise.
// The parts are taken from the date once and written digit by digit: lists show a date in
// every row.
// The ten characters into `text`; false (nothing written) for a date that has no such form.
template <typename Char> bool writeDate(const QDate& date, bool yearFirst, Char* text) {
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    // Years from 1 to 9999 are the only ones that fit exactly four digits, which keeps the result
    // ten characters long.
    if (!date.isValid() || year < 1 || year > 9999)
        return false;
    // put writes digits from right to left, dividing by ten at each step. Year 987 with 4 digits:
    // 7, then 8, then 9, then 0, giving "0987".
    const auto put = [text](int at, int n, int digits) {
        for (int i = digits - 1; i >= 0; --i, n /= 10)
            text[at + i] = Char('0' + n % 10);
    };
    if (yearFirst) {
        put(0, year, 4);
        put(5, month, 2);
        put(8, day, 2);
        text[4] = text[7] = Char('/');
    } else {
        put(0, day, 2);
        put(3, month, 2);
        put(6, year, 4);
        text[2] = text[5] = Char('/');
    }
    return true;
}

QString dateText(const QDate& date, bool yearFirst) {
    // Holds exactly ten UTF-16 units with no terminator; the QString is built from those ten
    // characters only.
    char16_t text[10];
    if (!writeDate(date, yearFirst, text))
        return QStringLiteral("");
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

} // namespace

QString storedFromDate(const QDate& date) {
    return dateText(date, true);
}

QString shownFromDate(const QDate& date) {
    return dateText(date, false);
}

// The view points into the caller's buffer, so it stays valid only as long as that buffer does.
QByteArrayView shownFromDateUtf8(const QDate& date, char (&buffer)[10]) {
    return writeDate(date, false, buffer) ? QByteArrayView(buffer, 10) : QByteArrayView();
}

QString shownDate(const QString& stored) {
    const QDate date = dateFromStored(stored);
    // A text that is no date is passed on trimmed, so a free text in a date column still shows.
    return date.isValid() ? shownFromDate(date) : trimSpaces(stored);
}

QByteArrayView shownTextUtf8(QByteArrayView stored, QByteArray& scratch) {
    const qsizetype n = stored.size();
    // A lone blank is already the shown form of an empty value.
    if (n == 1 && stored[0] == ' ')
        return stored;
    // A text already has the shown form when it ends in one blank and has no other blank at either
    // end. For example, "abc " returns as is, while "  abc" is rebuilt as "abc ". An empty view is
    // rebuilt as " ".
    if (n >= 2 && stored[n - 1] == ' ' && stored[n - 2] != ' ' && stored[0] != ' ')
        return stored;
    qsizetype b = 0;
    qsizetype e = n;
    while (b < e && stored[b] == ' ')
        ++b;
    while (e > b && stored[e - 1] == ' ')
        --e;
    // Room for the trimmed bytes plus the one blank written after them.
    scratch.resize(e - b + 1);
    char* out = scratch.data();
    for (qsizetype i = b; i < e; ++i)
        *out++ = stored[i];
    *out = ' ';
    return QByteArrayView(scratch);
}

QByteArrayView shownDateUtf8(QByteArrayView stored, QByteArray& scratch) {
    // "yyyy/mm/dd" of a real date turns straight into "dd/mm/yyyy".
    if (stored.size() == 10 && stored[4] == '/' && stored[7] == '/') {
        // Fast path: only the eight digit positions are checked, and the bytes are swapped without
        // parsing through QString. For example, "2026/12/14" becomes "14/12/2026". Year 0000 and
        // dates such as 2026/02/31 fall through to the general path.
        int d[10] = {};
        bool digits = true;
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
            digits = digits && stored[i] >= '0' && stored[i] <= '9';
            d[i] = stored[i] - '0';
        }
        const int year = d[0] * 1000 + d[1] * 100 + d[2] * 10 + d[3];
        if (digits && year >= 1 && QDate::isValid(year, d[5] * 10 + d[6], d[8] * 10 + d[9])) {
            scratch.resize(10);
            char* o = scratch.data();
            o[0] = stored[8], o[1] = stored[9], o[2] = '/', o[3] = stored[5], o[4] = stored[6];
            o[5] = '/', o[6] = stored[0], o[7] = stored[1], o[8] = stored[2], o[9] = stored[3];
            return QByteArrayView(scratch);
        }
    }
    bool plain = true; // nothing to trim and no date: shown as it is
    for (const char c : stored)
        plain = plain && c != '/' && c != ' ';
    if (plain)
        return stored;
    // Everything else goes through the QString path and is written back as UTF-8 in scratch. For
    // example, " 2026/1/5 " (with blanks and one-digit parts) becomes "05/01/2026".
    scratch = shownDate(QString::fromUtf8(stored)).toUtf8();
    return QByteArrayView(scratch);
}

QString storedDate(const QString& shown) {
    const QDate date = dateFromShown(shown);
    return date.isValid() ? storedFromDate(date) : trimSpaces(shown);
}

QString longDate(const QDate& date) {
    // Fixed names rather than the locale's, so the text is the same under any locale.
    static const std::array<const char*, 7> days = {"segunda-feira", "terça-feira", "quarta-feira",
                                                    "quinta-feira",  "sexta-feira", "sábado",
                                                    "domingo"};
    static const std::array<const char*, 12> months = {
        "janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
        "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return QStringLiteral("");
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so the list starts on segunda-feira and the
    // index is one less.
    return QString::fromUtf8(days[static_cast<size_t>(date.dayOfWeek() - 1)]) +
           QStringLiteral(", ") + QString::number(date.day()) + QStringLiteral(" de ") +
           QString::fromUtf8(months[static_cast<size_t>(date.month() - 1)]) +
           QStringLiteral(" de ") + fourDigits(date.year());
}

QString longTime(const QTime& time) {
    if (!time.isValid())
        return QStringLiteral("");
    return twoDigits(time.hour()) + u':' + twoDigits(time.minute()) + u':' +
           twoDigits(time.second());
}

} // namespace values
