#pragma once
// The books kind (table livros): the list of the books panel, the openers of the entry window
// frmcadlivro and the remover.
//
// None takes arguments or returns a result: they read and write the main window's controls,
// and do nothing while the main window is not loaded (the add opener excepted, which needs
// only its own window).

// Lists every book in lstlivros, in the order of the panel's option buttons. A query that
// cannot run shows the "Erro" message; the list then stays empty.
void carregarLivros();
// Opens frmcadlivro to add a book, with today's registration date.
void adicionarLivro();
// Opens frmcadlivro on the selected book; with no book selected nothing happens.
void editarLivro();
// Removes the selected book after a confirmation that names it, then lists every book.
void removerLivro();

namespace livros {
// The columns of lstlivros as the loader reads them, in list order ("código" first).
inline constexpr int kColunas = 11;
// "SELECT ... FROM livros" with the columns of the list, in list order.
extern const char* const kSelecionarLista;
} // namespace livros
