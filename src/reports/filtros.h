#pragma once
// Bits of the filter windows' design and of the endings of their reports.

#include "platform/kit/form.h"
#include "reports/resultado.h"

#include <QList>
#include <QString>
#include <QStringList>

class QBoxLayout;

namespace db {
class Recordset;
} // namespace db

namespace kit {
class DatePicker;
} // namespace kit

namespace relatorios {

// The row "Mostrar apenas dados entre:" <inicio> "e" <fim>, each label the buddy of its picker.
void linhaDatas(QBoxLayout* layout, kit::DatePicker* inicio, kit::DatePicker* fim);

// The cells of one record, in list order.
using Celulas = QStringList (*)(const db::Recordset& rs);

// Every record of `rs`, from its current row on, as list rows.
QList<QStringList> lerLinhas(db::Recordset& rs, Celulas celulas);

// Puts the rows of a report into a result window: empties its list, adds the rows in order
// and writes the count label.
void preencherResultado(JanelaResultado* janela, const QList<QStringList>& linhas,
                        const QString& total);

// A report that found nothing: the user is told by the "Info" message `texto`. A result
// window of the report that is open (`aberta`, may be null) then shows `texto` in its count
// label over an empty list, not the rows of an earlier report.
void semResultado(JanelaResultado* aberta, const QString& texto);

} // namespace relatorios
