#pragma once
// The contacts kind (table agenda): the list of the contacts panel, its search, the remover
// and the openers of the entry window frmcadcontato.
//
// None takes arguments or returns a result: they read and write the main window's controls,
// and do nothing while the main window is not loaded.

// Lists every contact in lstcontato, in the order of the panel's option buttons.
void carregarContatos();
// Lists the contacts whose field chosen in cbotipocontato begins with the search text.
void filtrarContatos();
// Removes the selected contact after a confirmation, then lists every contact.
void removerContato();
// Opens frmcadcontato to add a contact.
void adicionarContato();
// Opens frmcadcontato on the selected contact.
void editarContato();

namespace contatos {
// The columns of lstcontato as the loaders read them, in list order ("código" first).
inline constexpr int kColunas = 16;
// "select ... from agenda" with the columns of the list, in list order.
extern const char* const kSelecionarLista;
} // namespace contatos
