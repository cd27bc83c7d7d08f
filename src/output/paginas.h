#pragma once
// Saved list pages: the main window's lists saved as HTML pages or fixed-width text pages at a
// place that the user picks, then offered to be opened.
//
// Each save asks for the file in the save dialog (cancel: nothing happens), shows the panel's
// progress bar while it writes, writes the page head, the list's table (c_relatorios) and the
// page foot in Windows-1252 with CR LF line ends, hides the bar and asks "Visualizar" whether
// to open the file. A save that fails shows the "Erro" message instead of that question and
// leaves an existing file as it was. Pages hold exactly what the lists and labels show.
//
// None takes arguments; each does nothing while the main window is not loaded.

#include <QString>

#include <functional>

class QProgressBar;
class QWidget;
class c_relatorios;

namespace platform {
class AnsiWriter;
}
namespace kit {
class RecordList;
}

void exportarContatosHTML();
void exportarContatosTXT();
void exportarCompromissosHTML();
void exportarCompromissosTXT();
void exportarAnotacoesHTML();
void exportarAnotacoesTXT();
void exportarLivrosHTML();
void exportarLivrosTXT();
void exportarCdsHTML();
void exportarCdsTXT();
void exportarContasHTML();
void exportarContasTXT();

namespace output {

// Filters of the save dialog.
extern const QString kFiltroHtml; // "Arquivos HTML(*.html)|*.html"
extern const QString kFiltroTxt;  // "Arquivos de Texto(*.txt)|*.txt"

// One save of a list, the whole flow above. The result windows use it with their own
// list-export object (bound to their bar), their list and the HTML page of variant B.
struct Salvamento {
    QWidget* janela = nullptr; // parent of the dialog and the question; passed to abrirArquivo
    QString tituloDialogo;
    bool html = true; // false: text page (filter, table form and the writer's "?" rule)
    c_relatorios* relatorio = nullptr;
    QProgressBar* barra = nullptr; // shown while writing; may be nullptr
    kit::RecordList* lista = nullptr;
    std::function<void(platform::AnsiWriter&)> cabecalho; // page head, before the table
    std::function<void(platform::AnsiWriter&)> rodape;    // page foot, after it
};
void salvarLista(const Salvamento& s);

// HTML page, variant B: lines 1 to 5 (title T, heading H written in capitals).
void escreverInicioPaginaB(platform::AnsiWriter& saida, const QString& titulo,
                           const QString& cabecalho);
// Lines from "<BR><p><font face='Arial'><center>" to the end, with the product line P and,
// when `estatisticas` is given, the statistics block of the income and expense page.
void escreverFimPaginaB(platform::AnsiWriter& saida, const QString& produto,
                        const QString* estatisticas = nullptr);

} // namespace output
