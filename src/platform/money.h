#pragma once
// Amounts of money in the Brazilian format ("R$ 1.234,50"), whatever the locale.
//
// An amount is a count of ten-thousandths of a real held in 64 bits, so sums are exact.
// Texts are read as Brazilian numbers: "." groups thousands (each "." is followed by
// exactly three digits), "," separates the decimals, an optional "R$" and a minus sign
// may come first, blanks around are allowed. Amounts are shown with two decimals.

#include <QString>

#include <cstdint>

namespace money {

using Amount = std::int64_t;

// Ten-thousandths in one real.
inline constexpr Amount kScale = 10000;

// Reads a Brazilian amount: "1.234,50", "R$ 1.234,50", "1234,5", ",5", "10", "-12,30",
// "R$ -12,30", "-R$ 12,30". Decimals beyond the fourth are rounded half away from zero.
// Refuses "", "abc", "12,3.", "1,2,3", "1.23,4" and amounts beyond the 64-bit range;
// then *ok is false and the result is 0.
Amount parse(const QString& text, bool* ok = nullptr);

// "R$ 1.234,50"; negative amounts as "-R$ 1.234,50". Rounded to cents half away from zero.
QString format(Amount amount);

// "1.234,50", the stored form; negative amounts as "-1.234,50".
QString formatPlain(Amount amount);

// A text formatted again when it reads as an amount, else returned unchanged: the amount
// box and the list cells show what they cannot read as it is.
QString reformat(const QString& text);      // "R$ #,##0.00"
QString reformatPlain(const QString& text); // "#,##0.00"

// *out = a + b. Returns false, leaving *out untouched, when the sum leaves the 64-bit range.
bool add(Amount a, Amount b, Amount* out);

// A running total that reports overflow instead of wrapping. Once an addition overflows,
// the sum stays overflowed and keeps the last value it could hold.
class Sum {
public:
    // False when this addition overflowed (or an earlier one had).
    bool add(Amount amount);
    Amount value() const { return total; }
    bool overflowed() const { return overflow; }
    void clear() {
        total = 0;
        overflow = false;
    }

private:
    Amount total = 0;
    bool overflow = false;
};

} // namespace money
