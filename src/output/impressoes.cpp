/*
 * Prints the main window's lists on the shared platform printer, in two forms. Record listings
 * (imprimirListagem) print each row as a block of "Header: value" lines between dash rules, then
 * the footer; paged printouts (imprimirPaginado) print two tabbed lines per row under a page
 * header repeated on every page, through the header and footer functions and the numeroPagina and
 * tituloRelatorio globals of modimpressao. Both hold an ImpressaoExclusiva for their whole run, so
 * a second printout asked for meanwhile returns at once, and both end the document on success or
 * discard it and show the error on a PrintFailure.
 */
#include "output/impressoes.h"

#include "comum/paineis.h"
#include "output/modimpressao.h"
#include "platform/kit/form.h"
#include "platform/kit/recordlist.h"
#include "platform/printsurface.h"
#include "platform/services.h"
#include "platform/values.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

#include <algorithm>

namespace output {

const QString kErroImpressaoListagem =
    QStringLiteral("Ocorreu um erro ao tentar imprimir, verifique se a impressora está ligada e "
                   "conectada ao computador!");
const QString kErroImpressaoPaginada =
    QStringLiteral("Ocorreu um erro ao tentar imprimir, verifique se a impressora está ligada e "
                   "conectada ao computador");

void selecionarLinha(kit::RecordList* lista, int linha) {
    // A row outside the list, or a null list, leaves the selection as it is.
    if (lista && linha >= 0 && linha < lista->rowCount())
        lista->setCurrentRow(linha);
}

void imprimirBlocoRegistro(const kit::RecordList* lista, int linha, int colunas) {
    auto& p = platform::printer();
    // The caller bounds colunas by the list's column count; a larger count would ask for headers
    // and cells beyond the list.
    for (int k = 0; k < colunas; ++k) {
        const QString rotulo = lista->headerText(k);
        const QString valor = lista->cell(linha, k);
        p.print(values::trimSpaces(rotulo) + QStringLiteral(": ") + values::trimSpaces(valor));
    }
}

void imprimirLinhasLivro(const QString& titulo, const QString& autor, const QString& genero,
                         const QString& ano, const QString& isbn, const QString& editora) {
    using platform::Printer;
    auto& p = platform::printer();
    // Every piece but the last is printed with Continue; only the last printAt of the row ends the
    // line, and the blank print then leaves an empty line between rows.
    p.printAt(0, values::trimSpaces(titulo), Printer::Continue);
    p.printAt(44, values::trimSpaces(autor), Printer::Continue);
    p.printAt(88, values::trimSpaces(genero), Printer::Continue);
    p.printAt(108, values::trimSpaces(ano), Printer::Continue);
    p.printAt(0, QStringLiteral("ISBN: ") + values::trimSpaces(isbn), Printer::Continue);
    p.printAt(44, QStringLiteral("Editora: ") + values::trimSpaces(editora));
    p.print(QStringLiteral(" "));
}

void imprimirLinhasCd(const QString& titulo, const QString& artista, const QString& genero,
                      const QString& tipo, const QString& distribuidora, const QString& direcao) {
    using platform::Printer;
    auto& p = platform::printer();
    p.printAt(0, values::trimSpaces(titulo), Printer::Continue);
    p.printAt(44, values::trimSpaces(artista), Printer::Continue);
    p.printAt(88, values::trimSpaces(genero), Printer::Continue);
    p.printAt(108, values::trimSpaces(tipo), Printer::Continue);
    // The backslash is escaped in the source: the page shows "Dist\grav: ".
    p.printAt(0, QStringLiteral("Dist\\grav: ") + values::trimSpaces(distribuidora),
              Printer::Continue);
    p.printAt(88, QStringLiteral("Direção: ") + values::trimSpaces(direcao));
    p.print(QStringLiteral(" "));
}

} // namespace output

namespace {

void falhou(const QString& mensagem) {
    // The document begun is discarded before the message, so nothing printed so far is sent.
    platform::printer().killDoc();
    platform::messageBox().show(platform::MsgIcon::Critical, QStringLiteral("Erro"), mensagem);
}

// A record-style listing: title, status text, rule, one block per row, rule, statistics,
// footer. Prints in the font in force; the printer starts new pages by itself.
void imprimirListagem(const QString& titulo, QLabel* status, kit::RecordList* lista, int colunas,
                      QLabel* estatisticas) {
    // Not obtained when another printout holds the printer: this one then prints nothing and shows
    // no message.
    output::ImpressaoExclusiva vez;
    if (!vez.obtida())
        return;
    auto& p = platform::printer();
    try {
        p.print(titulo);
        p.print();
        if (status) {
            p.print(status->text());
            p.print();
        }
        // imprimirRegra fills from the current X to the page's width, so the pen is put back at
        // the left edge first.
        p.setCurrentX(0);
        output::imprimirRegra(QStringLiteral("-"), true);
        for (int i = 0; i < lista->rowCount(); ++i) {
            // The list's current row follows the printout row by row.
            output::selecionarLinha(lista, i);
            // The block prints at most as many columns as the list has.
            output::imprimirBlocoRegistro(lista, i, std::min(colunas, lista->columnCount()));
            p.print();
        }
        p.setCurrentX(0);
        output::imprimirRegra(QStringLiteral("-"), true);
        if (estatisticas) {
            p.print(QStringLiteral("Estatísticas"));
            p.print();
            p.print(estatisticas->text());
            p.print();
        }
        p.print(output::linhaGerado());
        p.print();
        p.print(output::kProduto);
        p.print();
        p.print(output::kDireitosAutor);
        p.print(output::siteFornecedor());
        p.endDoc();
    } catch (const platform::PrintFailure&) {
        falhou(output::kErroImpressaoListagem);
    }
}

enum class Paginado { Livros, Cds };

void imprimirPaginado(Paginado tipo) {
    const paineis::Paineis t = paineis::atuais();
    QPointer<QWidget> w = t.janela;
    // The events it lets run must not start another printout.
    output::ImpressaoExclusiva vez;
    if (!w || !vez.obtida())
        return;
    auto& p = platform::printer();
    try {
        p.setFontName(QStringLiteral("Arial"));
        // Rows stop 1000 units short of the page's height; a row reaching that line goes on a new
        // page under a new header.
        const int limite = qRound(p.scaleHeight() - 1000);
        // Lets the window repaint while the printer is being set up; the exclusive hold taken
        // above keeps events run here from starting a second printout.
        QCoreApplication::processEvents();
        if (!w) {
            // The main window closed meanwhile: nothing of it is left to print.
            p.killDoc();
            return;
        }
        // Set after the events, so that a printout run meanwhile cannot leave its count here.
        numeroPagina = 0;
        const bool livros = tipo == Paginado::Livros;
        // The panels were taken before the events ran; only the main window is checked again after
        // them.
        kit::RecordList* lista = livros ? t.livros->lstlivros : t.cds->lstcds;
        const auto cabecalho = livros ? imprimirCabecalhoLivro : imprimirCabecalhoCD;
        tituloRelatorio = livros ? QStringLiteral("RELATÓRIO DE LIVROS")
                                 : QStringLiteral("RELATÓRIO DE CD/DVD/VHS");
        cabecalho();
        for (int i = 0; i < lista->rowCount(); ++i) {
            if (p.currentY() >= limite) {
                p.newPage();
                // Each new page gets the header, which also counts the page and prints its number.
                cabecalho();
            }
            // Set for every row, since the header leaves the font at size 10.
            p.setFontSize(11);
            output::selecionarLinha(lista, i);
            const auto c = [&](int coluna) { return lista->cell(i, coluna); };
            if (livros)
                output::imprimirLinhasLivro(c(3), c(4), c(6), c(8), c(2), c(5));
            else
                output::imprimirLinhasCd(c(2), c(3), c(6), c(4), c(12), c(7));
        }
        imprimirRodape();
        p.endDoc();
    } catch (const platform::PrintFailure&) {
        falhou(output::kErroImpressaoPaginada);
    }
}

} // namespace

void imprimirContatos() {
    if (auto* w = paineis::contatos())
        imprimirListagem(QStringLiteral("AGENDA DE CONTATO"), w->lblcontato, w->lstcontato, 15,
                         nullptr);
}

void imprimirCompromissos() {
    if (auto* w = paineis::compromissos())
        imprimirListagem(QStringLiteral("LISTA DE COMPROMISSO"), w->lblcompromissos,
                         w->lstcompromisso, w->lstcompromisso->columnCount(), nullptr);
}

void imprimirAnotacoes() {
    if (auto* w = paineis::anotacoes())
        imprimirListagem(QStringLiteral("ANOTAÇÕES"), nullptr, w->lstanotacoes,
                         w->lstanotacoes->columnCount(), nullptr);
}

void imprimirContas() {
    if (auto* w = paineis::contas())
        imprimirListagem(QStringLiteral("LUCROS E DESPESAS"), nullptr, w->lstlucrodesp,
                         w->lstlucrodesp->columnCount(), w->lblestatuslc);
}

void imprimirLivros() {
    imprimirPaginado(Paginado::Livros);
}

void imprimirCds() {
    imprimirPaginado(Paginado::Cds);
}
