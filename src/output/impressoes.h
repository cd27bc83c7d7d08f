#pragma once
// Printouts of the main window's lists on the printer.
//
// Record-style listings (contacts, appointments, notes, income and expenses): a title, the
// panel's status text where it has one, a dash rule, one block of "Header: value" lines per
// row, a dash rule and the footer; pages run on by themselves.
// Paged tabbed printouts (books, CDs/DVDs/VHS): a page header with the page number on every
// page, two lines per row at fixed tab columns, the report footer.
//
// None takes arguments; each does nothing while the main window is not loaded. A failure
// discards the document begun and shows the printout's "Erro" message.

class QString;

namespace kit {
class RecordList;
}

void imprimirContatos();
void imprimirCompromissos();
void imprimirAnotacoes();
void imprimirContas();
void imprimirLivros();
void imprimirCds();

namespace output {

// Selects row `linha` of a list.
void selecionarLinha(kit::RecordList* lista, int linha);

// One line per column 0 .. colunas-1 of row `linha`: the header trimmed of blanks, ": ", the
// cell trimmed of blanks. No line follows the block.
void imprimirBlocoRegistro(const kit::RecordList* lista, int linha, int colunas);

// The two lines of a book row at tab columns 0, 44, 88, 108 and 0, 44, and the line holding a
// single blank after them, in the font in force. Texts are trimmed of blanks.
void imprimirLinhasLivro(const QString& titulo, const QString& autor, const QString& genero,
                         const QString& ano, const QString& isbn, const QString& editora);
// The same for a disc: line 1 at 0, 44, 88, 108; "Dist\grav: " at 0 and "Direção: " at 88.
void imprimirLinhasCd(const QString& titulo, const QString& artista, const QString& genero,
                      const QString& tipo, const QString& distribuidora, const QString& direcao);

// The failure messages of the printouts.
extern const QString kErroImpressaoListagem; // record-style listings (with "!")
extern const QString kErroImpressaoPaginada; // paged printouts (without "!")

} // namespace output
