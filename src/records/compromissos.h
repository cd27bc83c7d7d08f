#pragma once
// The appointments kind (table compromisso): the list of the appointments panel, its filter
// by a range of dates, the remover and the openers of the entry window frmcadcompromisso.
//
// None takes arguments or returns a result: they read and write the main window's controls,
// and do nothing while the main window is not loaded. The table's key is hidden: every
// row of lstcompromisso carries its código, and the edit opener and the remover act on that
// one row.

#include <QDate>
#include <QString>
#include <QVariant>

// Lists every appointment in lstcompromisso, in the order of the panel's option buttons, and
// marks those of today.
void carregarCompromissos();
// Lists the appointments dated between the two pickers of the panel, both days included. A
// picker that shows text that is no date says so ("Data inválida") and the list stays as it was.
void filtrarCompromissos();
// Opens frmcadcompromisso to add an appointment.
void adicionarCompromisso();
// Opens frmcadcompromisso on the selected appointment.
void editarCompromisso();
// Removes the selected appointment after a confirmation, then lists every appointment.
void removerCompromisso();

namespace compromissos {

inline const QString kTodos = QStringLiteral("Exibindo todos os compromissos");

// The "Estatus" cell: the days from `hoje` to the stored "yyyy/mm/dd" date, then " dias"
// ("-3 dias" for three days past); "" when the stored text is no date.
QString diasRestantes(const QVariant& data, const QDate& hoje);

} // namespace compromissos
