#pragma once
// The CD/DVD/VHS kind (table cadcd): the list of the CDs panel, the openers of the entry
// window frmcadcd and the remover.
//
// None takes arguments or returns a result: they read and write the main window's controls,
// and do nothing while the main window is not loaded (the add opener excepted, which only
// opens the entry window).

// Lists every CD, DVD and VHS tape in lstcds, in the order of the panel's option buttons.
void carregarCds();
// Opens frmcadcd to add a record.
void adicionarCd();
// Opens frmcadcd on the selected record.
void editarCd();
// Removes the selected record after a confirmation, then lists every record.
void removerCd();

namespace cds {
// The columns of lstcds, in list order ("código" first).
inline constexpr int kColunas = 14;
// "select ... from cadcd" with the columns of the list, in list order.
extern const char* const kSelecionarLista;
} // namespace cds
