/*
 * Checks the fixed-point money helpers. parse reads text with dot thousand groups, comma decimals,
 * an optional "R$" and a minus sign into an Amount with four decimal places. format and
 * formatPlain write an Amount back rounded to cents, and reformat chains parse and format. add and
 * Sum report overflow. Each data-driven slot reads the rows filled by its _data partner. parse
 * also checks that parse and formatPlain agree, and independentOfLocale switches the process-wide
 * default locale, restoring it before any comparison.
 */
#include "environment.h"
#include "platform/money.h"

#include <QLocale>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

using money::Amount;

namespace {
// Bounds of Amount, used as overflow edges; with four decimals kMax reads as
// 922.337.203.685.477,5807.
constexpr Amount kMax = std::numeric_limits<Amount>::max();
constexpr Amount kMin = std::numeric_limits<Amount>::min();
} // namespace

class MoneyTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void refuse_data();
    void refuse();
    void format_data();
    void format();
    void reformatLeavesUnreadableText();
    void independentOfLocale();
    void addReportsOverflow();
    void sumReportsOverflow();
};

void MoneyTest::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("amount");
    // Amounts carry four decimal places: "1.234,50" is 1234.5 × 10000 = 12345000.
    QTest::newRow("grouped") << "1.234,50" << qint64(12345000);
    QTest::newRow("currency") << "R$ 1.234,50" << qint64(12345000);
    QTest::newRow("currency, no blank") << "R$1.234,50" << qint64(12345000);
    QTest::newRow("currency, no-break space")
        << QString::fromUtf8("R$\u00a01.234,50") << qint64(12345000);
    QTest::newRow("ungrouped") << "1234,5" << qint64(12345000);
    QTest::newRow("only decimals") << ",5" << qint64(5000);
    QTest::newRow("integer") << "10" << qint64(100000);
    QTest::newRow("comma, no decimals") << "10," << qint64(100000);
    QTest::newRow("empty placeholder") << "R$ 00,00" << qint64(0);
    QTest::newRow("blanks around") << " \t 12,30 \r\n" << qint64(123000);
    QTest::newRow("millions") << "1.234.567,89" << qint64(12345678900);
    QTest::newRow("dot groups, no decimals") << "1.000" << qint64(10000000);
    QTest::newRow("leading zero group") << "0.500,00" << qint64(5000000);
    QTest::newRow("four decimals") << "0,0001" << qint64(1);
    // The fifth decimal rounds half away from zero: 1,23455 is 12345.5 units, giving 12346; row 56
    // shows the same for negatives.
    QTest::newRow("fifth decimal rounds up") << "1,23455" << qint64(12346);
    QTest::newRow("fifth decimal rounds down") << "1,234549999" << qint64(12345);
    QTest::newRow("rounding carries") << "0,99995" << qint64(10000);
    QTest::newRow("negative") << "-12,30" << qint64(-123000);
    QTest::newRow("negative rounds away") << "-0,00005" << qint64(-1);
    QTest::newRow("currency, negative") << "R$ -12,30" << qint64(-123000);
    QTest::newRow("negative currency") << "-R$ 1.234,50" << qint64(-12345000);
    QTest::newRow("largest") << "922.337.203.685.477,5807" << qint64(kMax);
    // The most negative row here is -kMax, one unit above kMin.
    QTest::newRow("most negative read") << "-922337203685477,5807" << qint64(-kMax);
}

void MoneyTest::parse() {
    QFETCH(QString, text);
    QFETCH(qint64, amount);
    bool ok = false;
    QCOMPARE(money::parse(text, &ok), amount);
    QVERIFY(ok);
    // What is stored reads back as the same amount, to the cent.
    const Amount cents = money::parse(money::formatPlain(amount), &ok);
    QVERIFY(ok);
    // formatPlain keeps only cents, so rereading it differs by at most half a cent, 50 units:
    // 1,2346 (12346) formats as "1,23", rereads as 12300, off by 46.
    QVERIFY(qAbs(cents - amount) <= 50);
}

void MoneyTest::refuse_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "  \t ";
    QTest::newRow("letters") << "abc";
    QTest::newRow("digits and letters") << "12a";
    QTest::newRow("dot after decimals") << "12,3.";
    QTest::newRow("two commas") << "1,2,3";
    // A group after a dot must have exactly three digits and the first group one to three, so
    // these shapes are refused rather than read loosely.
    QTest::newRow("short group") << "1.23,4";
    QTest::newRow("long group") << "1.2345,00";
    QTest::newRow("long first group") << "1234.567,00";
    QTest::newRow("trailing dot") << "1.";
    QTest::newRow("leading dot") << ".5";
    QTest::newRow("double dot") << "1..234";
    QTest::newRow("only comma") << ",";
    QTest::newRow("only symbol") << "R$";
    QTest::newRow("only minus") << "-";
    QTest::newRow("two minus signs") << "--5";
    QTest::newRow("minus after digits") << "5-";
    QTest::newRow("two symbols") << "R$ R$ 5";
    QTest::newRow("blank inside") << "1 234,50";
    QTest::newRow("exponent") << "1e3";
    QTest::newRow("other currency") << "US$ 5,00";
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("١٢");
    // One unit past kMax, whether written or reached by rounding, is refused instead of wrapping.
    QTest::newRow("one past largest") << "922.337.203.685.477,5808";
    QTest::newRow("rounds past largest") << "922337203685477,58075";
    QTest::newRow("huge") << "99999999999999999999999";
    QTest::newRow("huge negative") << "-99999999999999999999999,00";
}

void MoneyTest::refuse() {
    QFETCH(QString, text);
    // ok starts true so the check proves parse itself cleared it.
    bool ok = true;
    // Refused text yields zero together with ok false.
    QCOMPARE(money::parse(text, &ok), Amount(0));
    QVERIFY(!ok);
}

void MoneyTest::format_data() {
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("plain");
    QTest::newRow("zero") << qint64(0) << "R$ 0,00"
                          << "0,00";
    QTest::newRow("cents") << qint64(500) << "R$ 0,05"
                           << "0,05";
    QTest::newRow("thousands") << qint64(12345000) << "R$ 1.234,50"
                               << "1.234,50";
    QTest::newRow("exact thousand") << qint64(10000000) << "R$ 1.000,00"
                                    << "1.000,00";
    QTest::newRow("below thousand") << qint64(9999900) << "R$ 999,99"
                                    << "999,99";
    QTest::newRow("millions") << qint64(12345678900) << "R$ 1.234.567,89"
                              << "1.234.567,89";
    // Formatting rounds to cents half away from zero: 50 units is half a cent, shown as 0,01,
    // while 49 shows 0,00.
    QTest::newRow("half cent up") << qint64(50) << "R$ 0,01"
                                  << "0,01";
    QTest::newRow("under half cent") << qint64(49) << "R$ 0,00"
                                     << "0,00";
    QTest::newRow("rounding carries") << qint64(9999950) << "R$ 1.000,00"
                                      << "1.000,00";
    QTest::newRow("negative") << qint64(-12345000) << "-R$ 1.234,50"
                              << "-1.234,50";
    QTest::newRow("negative half cent") << qint64(-50) << "-R$ 0,01"
                                        << "-0,01";
    // -49 rounds to zero cents and is shown without a minus sign.
    QTest::newRow("negative to zero") << qint64(-49) << "R$ 0,00"
                                      << "0,00";
    QTest::newRow("largest") << qint64(kMax) << "R$ 922.337.203.685.477,58"
                             << "922.337.203.685.477,58";
    // kMin shows the same digits as kMax, since both round to the same cent.
    QTest::newRow("smallest") << qint64(kMin) << "-R$ 922.337.203.685.477,58"
                              << "-922.337.203.685.477,58";
}

void MoneyTest::format() {
    QFETCH(qint64, amount);
    QFETCH(QString, currency);
    QFETCH(QString, plain);
    QCOMPARE(money::format(amount), currency);
    QCOMPARE(money::formatPlain(amount), plain);
}

void MoneyTest::reformatLeavesUnreadableText() {
    QCOMPARE(money::reformat(u"1234,5"_s), u"R$ 1.234,50"_s);
    QCOMPARE(money::reformatPlain(u"R$ 1.234,5"_s), u"1.234,50"_s);
    QCOMPARE(money::reformat(u"R$ 00,00"_s), u"R$ 0,00"_s);
    // Text that parse refuses comes back unchanged, including empty text and text with blanks.
    QCOMPARE(money::reformat(u"12,3."_s), u"12,3."_s);
    QCOMPARE(money::reformatPlain(u""_s), u""_s);
    QCOMPARE(money::reformatPlain(u" abc "_s), u" abc "_s);
}

void MoneyTest::independentOfLocale() {
    // The default locale is restored inside the loop before any QCOMPARE can return early, so
    // later tests never run under a foreign default.
    const QLocale saved;
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        bool ok = false;
        const Amount amount = money::parse(u"R$ 1.234,50"_s, &ok);
        const QString shown = money::format(amount);
        // This parse reuses ok, so the QVERIFY below checks the dot-decimal text, which every
        // locale here must refuse.
        const Amount dotDecimal = money::parse(u"1,234.50"_s, &ok);
        QLocale::setDefault(saved);
        QCOMPARE(amount, Amount(12345000));
        QCOMPARE(shown, u"R$ 1.234,50"_s);
        QVERIFY2(!ok, qPrintable(locale.name()));
        QCOMPARE(dotDecimal, Amount(0));
    }
}

void MoneyTest::addReportsOverflow() {
    // out starts at 7 so a refused add can be seen to leave it untouched.
    Amount out = 7;
    QVERIFY(money::add(kMax - 1, 1, &out));
    QCOMPARE(out, kMax);
    out = 7;
    QVERIFY(!money::add(kMax, 1, &out));
    QCOMPARE(out, Amount(7));
    QVERIFY(!money::add(kMin, -1, &out));
    QCOMPARE(out, Amount(7));
    // Opposite signs cannot overflow: kMax + kMin is -1.
    QVERIFY(money::add(kMax, kMin, &out));
    QCOMPARE(out, Amount(-1));
}

void MoneyTest::sumReportsOverflow() {
    money::Sum sum;
    // Ten times 0,10 is exactly 1,00: the amounts are not binary fractions.
    for (int i = 0; i < 10; ++i)
        QVERIFY(sum.add(money::parse(u"0,10"_s)));
    // 10 × 1000 units is 10000, one unit of currency, which is kScale.
    QCOMPARE(sum.value(), money::kScale);
    QVERIFY(sum.add(money::parse(u"-1.234,56"_s)));
    // 10000 - 12345600 = -12335600, shown as -R$ 1.233,56.
    QCOMPARE(money::format(sum.value()), u"-R$ 1.233,56"_s);

    sum.clear();
    QVERIFY(sum.add(kMax - 5));
    QVERIFY(!sum.add(6));
    QVERIFY(sum.overflowed());
    // The overflowing add is not applied; value keeps the last good total.
    QCOMPARE(sum.value(), kMax - 5);
    // Once overflowed, the total is no longer a true sum: later additions are refused.
    QVERIFY(!sum.add(-10));
    QVERIFY(sum.overflowed());
    QCOMPARE(sum.value(), kMax - 5);

    sum.clear();
    // clear resets the overflow flag as well as the total, so adding works again.
    QVERIFY(!sum.overflowed());
    QVERIFY(sum.add(kMin));
    QVERIFY(!sum.add(-1));
    QVERIFY(sum.overflowed());
}

PANDORIM_CORE_TEST_MAIN(MoneyTest)
#include "test_money.moc"
