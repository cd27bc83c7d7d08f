#pragma once
// The income and expense kind (table lucrodesp): the list of the income/expense panel with
// its six totals, the remover and the openers of the entry window frmcadlucrodesp.
//
// None takes arguments or returns a result: they read and write the main window's controls,
// and do nothing while the main window is not loaded (the add opener excepted, which only
// needs its own window).

#include "platform/money.h"

#include <QString>

// Lists every entry in lstlucrodesp, in the order of the panel's option buttons, puts the
// totals of expenses and income (paid, received, outstanding) in lblestatuslc and marks the
// entries due today.
void carregarContas();
// Opens frmcadlucrodesp to add an entry, as an expense.
void adicionarConta();
// Opens frmcadlucrodesp on the selected entry.
void editarConta();
// Removes the selected entry after a confirmation, then lists every entry.
void removerConta();

namespace contas {
// What a total shows in place of an amount when the sum leaves the range an amount can hold.
inline const QString kForaDoLimite = QStringLiteral("valor fora do limite");

// The six totals of a list of entries: expenses, paid and outstanding; income, received and
// outstanding.
struct Totais {
    money::Sum despesa, pago, despesaRestante;
    money::Sum receita, recebido, receitaRestante;

    // A row's amount goes to its kind's total and to the paid or outstanding part of it; an
    // amount that does not read as one goes nowhere.
    void somar(const QString& tipo, const QString& estatus, const QString& valor);
    // The two-line text of the totals label; a total that overflowed says so.
    QString legenda() const;
};
} // namespace contas
