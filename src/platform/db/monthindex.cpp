/*
 * Builds the SQL text for the per-month partial indexes and for the WHERE term that matches them,
 * with the month always written as two zero-padded digits.
 */
#include "platform/db/monthindex.h"

namespace db {

// Month 5 with the column Data gives instr(Data, '/05/') > 0.
QString monthTerm(const char* dateColumn, int month) {
    return QStringLiteral("instr(%1, '/%2/') > 0")
        .arg(QString::fromUtf8(dateColumn))
        .arg(month, 2, 10, QLatin1Char('0'));
}

QString monthIndexName(const MonthIndexed& indexed, int month) {
    return QStringLiteral("%1_mes%2")
        .arg(QString::fromUtf8(indexed.table))
        .arg(month, 2, 10, QLatin1Char('0'));
}

// Month 5 of agenda gives CREATE INDEX agenda_mes05 ON agenda (nascimento, ...) WHERE
// instr(nascimento, '/05/') > 0.
QString monthIndexSql(const MonthIndexed& indexed, int month, bool ifNotExists) {
    return QStringLiteral("CREATE INDEX %1%2 ON %3 (%4) WHERE %5")
        .arg(ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(),
             monthIndexName(indexed, month), QString::fromUtf8(indexed.table),
             QString::fromUtf8(indexed.columns), monthTerm(indexed.dateColumn, month));
}

} // namespace db
