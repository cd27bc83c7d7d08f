#pragma once
// How texts and dates are stored in the data file and shown on screen.
//
// Free text is stored trimmed of spaces with one blank added at its end; readers trim what
// they read. Trimming removes the space character (U+0020) at both ends only: tabs and line
// breaks are part of the text. Dates are stored as "yyyy/mm/dd" and shown as "dd/mm/yyyy".
// Nothing here depends on the process or default locale.

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

namespace values {

// Removes spaces (U+0020) at both ends; every other character stays.
QString trimSpaces(const QString& text);

// The stored form of free text: trimmed of spaces, then one blank added.
QString storedText(const QString& text);

// A stored value as a reader takes it: trimmed of spaces; NULL gives "".
QString readText(const QVariant& value);

// A stored value as a list cell shows it: trimmed of spaces plus one blank; NULL gives " ".
QString shownText(const QVariant& value);

// "yyyy/mm/dd" -> "dd/mm/yyyy". The text is trimmed of spaces first; empty stays empty and
// a text that is no calendar date is returned as it is (trimmed).
QString shownDate(const QString& stored);

// "dd/mm/yyyy" -> "yyyy/mm/dd", with the same rules as shownDate.
QString storedDate(const QString& shown);

// The date of a stored "yyyy/mm/dd" or shown "dd/mm/yyyy" text (spaces around allowed, day
// and month of one or two digits, year of four). A null QDate when the text is no
// calendar date: 31/02/2026 is none.
QDate dateFromStored(const QString& stored);
QDate dateFromShown(const QString& shown);

// "yyyy/mm/dd" and "dd/mm/yyyy" of a date; "" for a null or invalid date.
QString storedFromDate(const QDate& date);
QString shownFromDate(const QDate& date);
// shownFromDate as UTF-8, written into `buffer`.
QByteArrayView shownFromDateUtf8(const QDate& date, char (&buffer)[10]);

// The same forms over UTF-8 texts, for the lists' bulk fill: shownText and shownDate of a
// stored text. The result is `stored` itself where it already has the shown form, or else
// the form written into `scratch` (valid until its next use).
QByteArrayView shownTextUtf8(QByteArrayView stored, QByteArray& scratch);
QByteArrayView shownDateUtf8(QByteArrayView stored, QByteArray& scratch);

// The Brazilian long date, "segunda-feira, 14 de dezembro de 2026"; "" for an invalid date.
QString longDate(const QDate& date);

// The long time, "09:05:07" (24 hours, no time zone); "" for an invalid time.
QString longTime(const QTime& time);

} // namespace values
