/*
 * Reads and writes Brazilian money texts as signed 64-bit counts of ten-thousandths. parse trims
 * the text, strips a sign and "R$", and splits it at the first comma. It reads the integer part
 * with grouping and overflow checks, keeps four decimals and rounds on the fifth, then checks that
 * the result fits in an Amount. formatWith rounds to cents and groups thousands; format and
 * formatPlain only choose whether "R$ " appears. The reformat functions run a text through parse
 * and then format, and return it unchanged when it does not parse. add and Sum are additions
 * checked for overflow.
 */
#include "platform/money.h"

#include <limits>

namespace money {

namespace {

constexpr int kDecimals = 4; // kScale == 10^kDecimals

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
int digitOf(QChar c) {
    return c.unicode() - u'0';
}

// Blanks around the amount and between "R$" and the number: spaces, tabs, no-break spaces.
QString trimBlanks(QStringView text) {
    return text.trimmed().toString();
}

// Removes a leading "-" and a leading "R$", in either order, each at most once.
void takePrefixes(QString& text, bool* negative) {
    *negative = false;
    bool symbol = false;
    // Each prefix is accepted once, in either order. A second "-" stays in the text and is later
    // refused as a non-digit: "--5" fails.
    for (;;) {
        if (text.startsWith(u'-') && !*negative) {
            *negative = true;
            text = trimBlanks(QStringView(text).mid(1));
        } else if (text.startsWith(QStringLiteral("R$"), Qt::CaseInsensitive) && !symbol) {
            symbol = true;
            text = trimBlanks(QStringView(text).mid(2));
        } else {
            return;
        }
    }
}

// The integer part: digits, optionally grouped by "." into a first group of one to three
// digits and further groups of exactly three. Accumulates into 'value' with overflow checks.
bool readIntegerPart(QStringView part, std::uint64_t* value) {
    std::uint64_t v = 0;
    const bool grouped = part.contains(u'.');
    qsizetype groupLength = 0;
    bool firstGroup = true;
    for (qsizetype i = 0; i < part.size(); ++i) {
        const QChar c = part[i];
        if (c == u'.') {
            // A dot must close a group of 1–3 digits if it is the first group, and exactly 3
            // digits after that. "12345.678" fails (first group of 5), and ".5" fails (empty
            // group).
            if (groupLength == 0 || (firstGroup && groupLength > 3) ||
                (!firstGroup && groupLength != 3))
                return false;
            firstGroup = false;
            groupLength = 0;
            continue;
        }
        if (!isAsciiDigit(c))
            return false;
        ++groupLength;
        // This check only guards the uint64 arithmetic. parse checks later that the value fits in
        // an Amount.
        if (__builtin_mul_overflow(v, 10u, &v) ||
            __builtin_add_overflow(v, static_cast<unsigned>(digitOf(c)), &v))
            return false;
    }
    // The group after the last dot must also have three digits, so "1.23,4" is refused here.
    if (grouped && groupLength != 3)
        return false;
    *value = v;
    return true;
}

QString groupedDigits(std::uint64_t whole) {
    const QString digits = QString::number(whole);
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A dot goes before each digit that has a multiple of three digits after it. For 1234567,
        // i=1 leaves 6 digits, then i=4 leaves 3, giving "1.234.567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u'.';
        out += digits[i];
    }
    return out;
}

QString formatWith(Amount amount, bool symbol) {
    // The magnitude as unsigned, so the most negative amount needs no negation.
    const std::uint64_t magnitude =
        amount < 0 ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
    // Dividing the magnitude by 100 gives cents, and adding 50 first rounds half up. 12345
    // (1,2345) becomes 123 cents, "1,23"; 12350 becomes 124. The maximum magnitude, 2^63, plus 50
    // still fits in uint64.
    const std::uint64_t cents = (magnitude + 50) / 100; // half away from zero
    QString out;
    // An amount that rounds to zero cents shows no sign, so -0,004 reads "0,00".
    if (amount < 0 && cents != 0)
        out += u'-';
    if (symbol)
        out += QStringLiteral("R$ ");
    out += groupedDigits(cents / 100);
    out += u',';
    out += QStringLiteral("%1").arg(cents % 100, 2, 10, QChar(u'0'));
    return out;
}

} // namespace

Amount parse(const QString& input, bool* ok) {
    if (ok)
        *ok = false;
    QString text = trimBlanks(input);
    bool negative = false;
    takePrefixes(text, &negative);
    // Nothing left after the prefixes ("R$", "-", "") is refused.
    if (text.isEmpty())
        return 0;

    // Only the first comma splits the text. Any later comma lands in the decimal part and fails
    // the digit check, as in "1,2,3".
    const qsizetype comma = text.indexOf(u',');
    const QStringView integerPart = comma < 0 ? QStringView(text) : QStringView(text).left(comma);
    const QStringView decimalPart = comma < 0 ? QStringView() : QStringView(text).mid(comma + 1);
    if (integerPart.isEmpty() && decimalPart.isEmpty())
        return 0;

    std::uint64_t whole = 0;
    if (!readIntegerPart(integerPart, &whole))
        return 0;

    // Four decimals are kept; the fifth decides the rounding, half away from zero.
    std::uint64_t fraction = 0;
    bool roundUp = false;
    for (qsizetype i = 0; i < decimalPart.size(); ++i) {
        const QChar c = decimalPart[i];
        if (!isAsciiDigit(c))
            return 0;
        // For "1,23456" the fraction is 2345 and the fifth digit, 6, rounds up. Digits after the
        // fifth are checked but ignored. For "1,5" the loop below pads 5 to 5000.
        if (i < kDecimals)
            fraction = fraction * 10 + static_cast<std::uint64_t>(digitOf(c));
        else if (i == kDecimals)
            roundUp = digitOf(c) >= 5;
    }
    for (qsizetype i = decimalPart.size(); i < kDecimals; ++i)
        fraction *= 10;

    std::uint64_t units = 0;
    // whole·10000 + fraction (+1 when rounding up) must not exceed INT64_MAX. This makes the
    // negation below well defined, and it also means the most negative int64 can never be read.
    if (__builtin_mul_overflow(whole, static_cast<std::uint64_t>(kScale), &units) ||
        __builtin_add_overflow(units, fraction + (roundUp ? 1 : 0), &units) ||
        units > static_cast<std::uint64_t>(std::numeric_limits<Amount>::max()))
        return 0;

    if (ok)
        *ok = true;
    const auto amount = static_cast<Amount>(units);
    return negative ? -amount : amount;
}

QString format(Amount amount) {
    return formatWith(amount, true);
}

QString formatPlain(Amount amount) {
    return formatWith(amount, false);
}

QString reformat(const QString& text) {
    bool ok = false;
    const Amount amount = parse(text, &ok);
    return ok ? format(amount) : text;
}

QString reformatPlain(const QString& text) {
    bool ok = false;
    const Amount amount = parse(text, &ok);
    return ok ? formatPlain(amount) : text;
}

bool add(Amount a, Amount b, Amount* out) {
    Amount result = 0;
    if (__builtin_add_overflow(a, b, &result))
        return false;
    *out = result;
    return true;
}

bool Sum::add(Amount amount) {
    // After an overflow, total keeps its last good value, because money::add leaves its output
    // untouched when it fails.
    if (overflow)
        return false;
    if (!money::add(total, amount, &total)) {
        overflow = true;
        return false;
    }
    return true;
}

} // namespace money
