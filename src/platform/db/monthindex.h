#pragma once

// The month indexes of the data file (from layout version 4): for the appointments and the
// contacts, one small index per month over the rows whose date holds that month ("/05/")
// anywhere, in date order, with the columns the start panel shows. A query finds a month's
// rows with monthTerm, written exactly as the index states its rows, so that the engine reads
// that index alone instead of every page of the table.

#include <QString>

namespace db {

struct MonthIndexed {
    const char* table;
    const char* dateColumn;
    const char* columns; // the index's columns, the date first
};

inline constexpr MonthIndexed kMonthIndexed[] = {
    {"compromisso", "Data", "Data, \"código\", hora, titulo, \"local\""},
    {"agenda", "nascimento", "nascimento, \"código\", nome, tel2, email"},
};

// "instr(<dateColumn>, '/05/') > 0" for month 5: the rows whose date holds the month, in
// either form ("yyyy/05/dd", "dd/05/yyyy"). Byte for byte: digits and slashes have no case, so
// it finds exactly what the LIKE pattern "%/05/%" finds.
QString monthTerm(const char* dateColumn, int month);
// "compromisso_mes05"
QString monthIndexName(const MonthIndexed& indexed, int month);
// The CREATE INDEX statement of that month, as the schema of the build writes it (with "IF NOT
// EXISTS" when asked: the engine keeps the statement without it).
QString monthIndexSql(const MonthIndexed& indexed, int month, bool ifNotExists = false);

} // namespace db
