/*
 * Tests text and date helpers for stored and shown values. Text is stored trimmed of spaces with
 * one trailing blank added, and is read back trimmed. Dates convert between a stored
 * year/month/day form and a shown day/month/year form; only real calendar dates convert, and any
 * other text comes back trimmed. QDate conversions and Portuguese long date and time texts are
 * checked as well, the long forms under several default locales.
 */
#include "environment.h"
#include "platform/values.h"

#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Puts another default locale in place for one test and restores the Brazilian one.
class DefaultLocale {
public:
    // The constructor takes the current default before replacing it, and the destructor puts it
    // back, so a failing QCOMPARE that returns early still restores it; copying is deleted so that
    // restore happens only once.
    explicit DefaultLocale(const QLocale& locale) : saved(QLocale()) {
        QLocale::setDefault(locale);
    }
    ~DefaultLocale() { QLocale::setDefault(saved); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    QLocale saved;
};

} // namespace

class ValuesTest : public QObject {
    Q_OBJECT
private slots:
    void trimSpaces_data();
    void trimSpaces();
    void storedAndReadText();
    void shownDate_data();
    void shownDate();
    void storedDate_data();
    void storedDate();
    void dateObjects();
    void longDate_data();
    void longDate();
    void longTime();
};

// The columns are the input, the trimSpaces result and the storedText result. Only U+0020 is
// trimmed; tabs, line breaks and no-break spaces stay. storedText is the trimmed text plus one
// blank: "  nota  " becomes "nota" and then "nota ". Empty or all-space input stores as a single "
// ".
void ValuesTest::trimSpaces_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("spaces") << "  nota  "
                            << "nota"
                            << "nota ";
    QTest::newRow("inner spaces stay") << " a  b "
                                       << "a  b"
                                       << "a  b ";
    QTest::newRow("tabs stay") << "\tnota\t"
                               << "\tnota\t"
                               << "\tnota\t ";
    QTest::newRow("spaces outside tabs") << "  \tnota\t  "
                                         << "\tnota\t"
                                         << "\tnota\t ";
    QTest::newRow("line breaks stay") << " linha 1\r\nlinha 2\r\n "
                                      << "linha 1\r\nlinha 2\r\n"
                                      << "linha 1\r\nlinha 2\r\n ";
    QTest::newRow("only line break") << "\n"
                                     << "\n"
                                     << "\n ";
    QTest::newRow("no-break space stays")
        << QString::fromUtf8("\u00a0x ") << QString::fromUtf8("\u00a0x")
        << QString::fromUtf8("\u00a0x ");
    QTest::newRow("empty") << ""
                           << ""
                           << " ";
    QTest::newRow("only spaces") << "    "
                                 << ""
                                 << " ";
    QTest::newRow("already stored") << "nota "
                                    << "nota"
                                    << "nota ";
}

void ValuesTest::trimSpaces() {
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QFETCH(QString, stored);
    // Rows whose trimmed column keeps a tab, line break or no-break space at an end show those
    // characters are not treated as blanks.
    QCOMPARE(values::trimSpaces(text), trimmed);
    QCOMPARE(values::storedText(text), stored);
    // Storing what was read gives the same stored text: no blank piles up on each save.
    QCOMPARE(values::storedText(values::readText(values::storedText(text))), stored);
}

// readText of a null QVariant is empty but not null. It trims spaces only (" \tx\n " gives
// "\tx\n") and turns non-text into text (42 gives "42"). shownText trims and adds one blank: "
// Rua A, 10   " gives "Rua A, 10 ".
void ValuesTest::storedAndReadText() {
    QCOMPARE(values::readText(QVariant()), u""_s);
    QVERIFY(!values::readText(QVariant()).isNull());
    QCOMPARE(values::readText(QVariant(u" \tx\n "_s)), u"\tx\n"_s);
    QCOMPARE(values::readText(QVariant(42)), u"42"_s);
    // A list cell of a NULL column shows a single blank.
    QCOMPARE(values::shownText(QVariant()), u" "_s);
    QCOMPARE(values::shownText(QVariant(u"  Rua A, 10   "_s)), u"Rua A, 10 "_s);
}

// Only a real date in year/month/day with slashes, a one- or two-digit day and month and optional
// surrounding spaces is turned around. Anything else comes back trimmed of spaces: " 2026/13/01 "
// gives "2026/13/01". Empty or all-space input gives "".
void ValuesTest::shownDate_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("date") << "2026/12/14"
                          << "14/12/2026";
    QTest::newRow("spaces around") << " 2026/01/05  "
                                   << "05/01/2026";
    QTest::newRow("one-digit day and month") << "2026/1/5"
                                             << "05/01/2026";
    QTest::newRow("leap day") << "2024/02/29"
                              << "29/02/2024";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("only spaces") << "   "
                                 << "";
    // 2026 is not a leap year, so 29 February is not a date and stays as typed.
    QTest::newRow("no leap day") << "2026/02/29"
                                 << "2026/02/29";
    QTest::newRow("31 February") << "2026/02/31"
                                 << "2026/02/31";
    QTest::newRow("month 13") << " 2026/13/01 "
                              << "2026/13/01";
    QTest::newRow("day 0") << "2026/12/00"
                           << "2026/12/00";
    QTest::newRow("words") << " amanhã "
                           << "amanhã";
    // The tab is not a space, so it is neither trimmed nor part of a date, and the text comes back
    // unchanged.
    QTest::newRow("tab is no space") << "2026/12/14\t"
                                     << "2026/12/14\t";
    QTest::newRow("line break") << "2026/12/14\n"
                                << "2026/12/14\n";
    QTest::newRow("with time") << "2026/12/14 10:00"
                               << "2026/12/14 10:00";
    // A two-digit year, a time part, dashes, a three-digit day and the shown form itself are all
    // left as they are.
    QTest::newRow("two-digit year") << "26/12/14"
                                    << "26/12/14";
    QTest::newRow("shown form") << "14/12/2026"
                                << "14/12/2026";
    QTest::newRow("dashes") << "2026-12-14"
                            << "2026-12-14";
    QTest::newRow("three-digit day") << "2026/12/014"
                                     << "2026/12/014";
    // Full-width digits are not accepted as date digits.
    QTest::newRow("non-ASCII digits")
        << QString::fromUtf8("２０２６/12/14") << QString::fromUtf8("２０２６/12/14");
}

void ValuesTest::shownDate() {
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(values::shownDate(stored), shown);
}

// The reverse direction follows the same rules. 2000 is a leap year (divisible by 400), so
// 29/02/2000 converts; 1900 is not (divisible by 100 but not 400), so 29/02/1900 stays.
void ValuesTest::storedDate_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    QTest::newRow("date") << "14/12/2026"
                          << "2026/12/14";
    QTest::newRow("spaces around") << "  05/01/2026 "
                                   << "2026/01/05";
    QTest::newRow("one-digit day and month") << "5/1/2026"
                                             << "2026/01/05";
    QTest::newRow("leap day") << "29/02/2000"
                              << "2000/02/29";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("only spaces") << "  "
                                 << "";
    QTest::newRow("no leap day") << "29/02/1900"
                                 << "29/02/1900";
    QTest::newRow("31 April") << "31/04/2026"
                              << "31/04/2026";
    // Not a date, so only the trailing space goes: "sem data " gives "sem data".
    QTest::newRow("words") << "sem data "
                           << "sem data";
    QTest::newRow("tab inside") << "\t14/12/2026"
                                << "\t14/12/2026";
    QTest::newRow("stored form") << "2026/12/14"
                                 << "2026/12/14";
    QTest::newRow("trailing slash") << "14/12/2026/"
                                    << "14/12/2026/";
}

void ValuesTest::storedDate() {
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    QCOMPARE(values::storedDate(shown), stored);
}

// Impossible dates, empty text and trailing text give a null QDate. An invalid QDate gives "" in
// both text forms. Year 999 is padded to "0999" and parsed back.
void ValuesTest::dateObjects() {
    QCOMPARE(values::dateFromStored(u"2026/12/14"_s), QDate(2026, 12, 14));
    QCOMPARE(values::dateFromShown(u" 14/12/2026 "_s), QDate(2026, 12, 14));
    QVERIFY(values::dateFromStored(u"2026/02/31"_s).isNull());
    QVERIFY(values::dateFromShown(u"31/02/2026"_s).isNull());
    QVERIFY(values::dateFromShown(u""_s).isNull());
    QVERIFY(values::dateFromShown(u"14/12/2026 x"_s).isNull());
    QCOMPARE(values::storedFromDate(QDate(2026, 1, 5)), u"2026/01/05"_s);
    QCOMPARE(values::shownFromDate(QDate(2026, 1, 5)), u"05/01/2026"_s);
    QCOMPARE(values::shownFromDate(QDate(999, 1, 5)), u"05/01/0999"_s);
    QCOMPARE(values::dateFromShown(u"05/01/0999"_s), QDate(999, 1, 5));
    QCOMPARE(values::storedFromDate(QDate()), u""_s);
    QCOMPARE(values::shownFromDate(QDate(2026, 2, 31)), u""_s);
    // Stored dates order chronologically as plain texts.
    QVERIFY(values::storedFromDate(QDate(2026, 1, 31)) < values::storedFromDate(QDate(2026, 2, 1)));
}

// The weekday and the month are written in Portuguese and lower case, and the day has no leading
// zero; an invalid date gives "".
void ValuesTest::longDate_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("monday") << QDate(2026, 12, 14) << "segunda-feira, 14 de dezembro de 2026";
    QTest::newRow("tuesday, leap day")
        << QDate(2000, 2, 29) << "terça-feira, 29 de fevereiro de 2000";
    QTest::newRow("wednesday") << QDate(2026, 3, 4) << "quarta-feira, 4 de março de 2026";
    QTest::newRow("thursday") << QDate(2026, 3, 5) << "quinta-feira, 5 de março de 2026";
    QTest::newRow("friday") << QDate(2026, 3, 6) << "sexta-feira, 6 de março de 2026";
    QTest::newRow("saturday") << QDate(2026, 3, 7) << "sábado, 7 de março de 2026";
    QTest::newRow("sunday") << QDate(2026, 3, 1) << "domingo, 1 de março de 2026";
    QTest::newRow("january") << QDate(2027, 1, 1) << "sexta-feira, 1 de janeiro de 2027";
    QTest::newRow("invalid") << QDate() << "";
}

// The same text is expected under the default, C and US English locales, so longDate does not
// follow the default locale. The inner block restores the previous default before the English one
// is set.
void ValuesTest::longDate() {
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(values::longDate(date), text);
    {
        DefaultLocale c(QLocale::c());
        QCOMPARE(values::longDate(date), text);
    }
    DefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(values::longDate(date), text);
}

void ValuesTest::longTime() {
    DefaultLocale c(QLocale::c());
    QCOMPARE(values::longTime(QTime(9, 5, 7)), u"09:05:07"_s);
    QCOMPARE(values::longTime(QTime(23, 59, 59, 999)), u"23:59:59"_s);
    QCOMPARE(values::longTime(QTime(0, 0)), u"00:00:00"_s);
    QCOMPARE(values::longTime(QTime()), u""_s);
}

PANDORIM_CORE_TEST_MAIN(ValuesTest)
#include "test_values.moc"
