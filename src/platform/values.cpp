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
    bool ok = yearFirst ? readNumber(text, pos, 4, 4, &year) && readSlash(text, pos) &&
                              readNumber(text, pos, 1, 2, &month) && readSlash(text, pos) &&
                              readNumber(text, pos, 1, 2, &day)
                        : readNumber(text, pos, 1, 2, &day) && readSlash(text, pos) &&
                              readNumber(text, pos, 1, 2, &month) && readSlash(text, pos) &&
                              readNumber(text, pos, 4, 4, &year);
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
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

QString storedText(const QString& text) {
    return trimSpaces(text) + kSpace;
}

QString readText(const QVariant& value) {
    if (value.isNull())
        return QString("");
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

QString storedFromDate(const QDate& date) {
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return QString("");
    return fourDigits(date.year()) + u'/' + twoDigits(date.month()) + u'/' + twoDigits(date.day());
}

QString shownFromDate(const QDate& date) {
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return QString("");
    return twoDigits(date.day()) + u'/' + twoDigits(date.month()) + u'/' + fourDigits(date.year());
}

QString shownDate(const QString& stored) {
    const QDate date = dateFromStored(stored);
    return date.isValid() ? shownFromDate(date) : trimSpaces(stored);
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
        return QString("");
    return QString::fromUtf8(days[static_cast<size_t>(date.dayOfWeek() - 1)]) +
           QStringLiteral(", ") + QString::number(date.day()) + QStringLiteral(" de ") +
           QString::fromUtf8(months[static_cast<size_t>(date.month() - 1)]) +
           QStringLiteral(" de ") + fourDigits(date.year());
}

QString longTime(const QTime& time) {
    if (!time.isValid())
        return QString("");
    return twoDigits(time.hour()) + u':' + twoDigits(time.minute()) + u':' +
           twoDigits(time.second());
}

} // namespace values
