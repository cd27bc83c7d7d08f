/*
 * Saves a main-window panel's list as an HTML or text page. Each exportar function passes a panel
 * builder to salvarPainel, which reads the current panels. salvar then fills a Salvamento with the
 * dialog title and the head and foot writers for HTML variant A, HTML variant B or text.
 * salvarLista runs the save dialog, the writer, the c_relatorios table export and the closing
 * messages. Variant A is used only by the panels whose builder sets tituloA (contacts,
 * appointments). The head and foot lambdas hold copies of the Painel, and its label pointers are
 * read only when the page is written.
 */
#include "output/paginas.h"

#include "comum/ajudantes.h"
#include "comum/paineis.h"
#include "output/c_relatorios.h"
#include "output/modimpressao.h"
#include "platform/ansiwriter.h"
#include "platform/kit/form.h"
#include "platform/kit/recordlist.h"
#include "platform/services.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

namespace output {

// Which filter is used is chosen by Salvamento::html in salvarLista.
const QString kFiltroHtml = QStringLiteral("Arquivos HTML(*.html)|*.html");
const QString kFiltroTxt = QStringLiteral("Arquivos de Texto(*.txt)|*.txt");

namespace {

// The hourglass while the table is written; restored however the writing ends.
struct Ampulheta {
    // The constructor pushes the wait cursor and the destructor pops it, so an exception thrown by
    // the table export still restores the cursor.
    Ampulheta() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QGuiApplication::restoreOverrideCursor(); }
    // Copying is deleted so that each pushed cursor is popped exactly once.
    Ampulheta(const Ampulheta&) = delete;
    Ampulheta& operator=(const Ampulheta&) = delete;
};

// The escaped address is used both as the link target and as its visible text, followed by a line
// break after the paragraph; rodapeA writes the same markup inline.
QString linkFornecedor() {
    const QString site = escaparHtml(siteFornecedor());
    return QStringLiteral("<p><a href='") + site + QStringLiteral("'>") + site +
           QStringLiteral("</a></p>") + QStringLiteral("<br>");
}

} // namespace

void salvarLista(const Salvamento& s) {
    // The window, list and bar are held in QPointers, so a widget destroyed while the modal dialog
    // or the messages run reads as null afterwards instead of dangling.
    QPointer<QWidget> janela = s.janela;
    QPointer<kit::RecordList> lista = s.lista;
    QPointer<QProgressBar> barra = s.barra;

    const QString arquivo = platform::fileDialog().saveFile(
        s.tituloDialogo, s.html ? kFiltroHtml : kFiltroTxt, janela.data());
    // An empty name means the dialog was cancelled. A missing list also stops here, before the
    // writer is made, so no file is touched.
    if (arquivo.isEmpty() || !lista)
        return;

    if (barra)
        barra->setVisible(true);
    // If opening fails, the writer ignores every later write and the failure only shows at commit
    // below, so the head, table and foot still run without effect.
    platform::AnsiWriter saida(arquivo,
                               s.html ? platform::AnsiWriter::Html : platform::AnsiWriter::Text);
    // Head and foot are optional std::functions; an empty one writes nothing.
    if (s.cabecalho)
        s.cabecalho(saida);
    {
        // The hourglass covers only the table export, which is the long part.
        Ampulheta ampulheta;
        // Without a report object the page gets only its head and foot.
        if (s.relatorio) {
            if (s.html)
                s.relatorio->Exportar_listaparaHTML(lista, saida);
            else
                s.relatorio->Exportar_listaparaTXT(saida, lista, true);
        }
    }
    if (s.rodape)
        s.rodape(saida);
    // The file replaces any old one only here; a failed commit leaves the old file as it was.
    const bool salvo = saida.commit();
    if (barra)
        barra->setVisible(false);

    // The writer's errorString already gives the reason in Portuguese.
    if (!salvo) {
        platform::messageBox().show(platform::MsgIcon::Critical, QStringLiteral("Erro"),
                                    QStringLiteral("Ocorreu o seguinte erro: ") +
                                        saida.errorString(),
                                    platform::MsgButtons::Ok, janela.data());
        return;
    }
    // The open question is asked only after a successful commit.
    const platform::MsgAnswer resposta = platform::messageBox().show(
        platform::MsgIcon::Question, QStringLiteral("Visualizar"),
        QStringLiteral("Os dados foram salvos com sucesso para arquivo, deseja abrir o arquivo "
                       "agora?"),
        platform::MsgButtons::YesNo, janela.data());
    // janela.data() is null if the window was destroyed meanwhile; that null is passed on to
    // abrirArquivo as it is.
    if (resposta == platform::MsgAnswer::Yes)
        abrirArquivo(arquivo, janela.data());
}

// The heading is upper-cased before it is escaped, so "Relatórios de livros em HTML" becomes
// "RELATÓRIOS DE LIVROS EM HTML"; the title keeps its case.
void escreverInicioPaginaB(platform::AnsiWriter& saida, const QString& titulo,
                           const QString& cabecalho) {
    saida.writeLine(QStringLiteral("<html>"));
    saida.writeLine(QStringLiteral("<head>"));
    saida.writeLine(QStringLiteral("<title>") + escaparHtml(titulo) + QStringLiteral("</title>"));
    saida.writeLine(QStringLiteral("<center><b>") + escaparHtml(cabecalho.toUpper()) +
                    QStringLiteral("</b><br></center>"));
    saida.writeLine(QStringLiteral("<br>"));
}

// With statistics, the escaped totals come first and the "Gerado" line gets two extra breaks in
// front to set it apart. Without them the line is just "Gerado …<br>". The product line and the
// rights notice follow either way.
void escreverFimPaginaB(platform::AnsiWriter& saida, const QString& produto,
                        const QString* estatisticas) {
    saida.writeLine(QStringLiteral("<BR><p><font face='Arial'><center>"));
    QString gerado = linhaGerado() + QStringLiteral("<br>");
    if (estatisticas) {
        saida.writeLine(QStringLiteral("<b>ESTATÍSTICAS</b><br><br>") + escaparHtml(*estatisticas));
        gerado = QStringLiteral("<br><br>") + gerado;
    }
    saida.writeLine(gerado);
    saida.writeLine(QStringLiteral("<br>"));
    saida.writeLine(escaparHtml(produto) + QStringLiteral("<br>"));
    saida.writeLine(QStringLiteral("<br>"));
    saida.writeLine(escaparHtml(kDireitos) + QStringLiteral("<br>"));
    saida.writeLine(linkFornecedor());
    saida.writeLine(QStringLiteral("</center></font></p>"));
}

} // namespace output

namespace {

// What a panel's pages hold besides its list.
struct Painel {
    // Null makes salvar return without a dialog.
    kit::RecordList* lista = nullptr;
    QProgressBar* barra = nullptr;
    QLabel* status = nullptr;       // status line in the page head (contacts, appointments)
    QLabel* estatisticas = nullptr; // totals after the table (income and expenses)
    // A non-empty tituloA makes an HTML save use cabecalhoA and rodapeA instead of variant B.
    QString tituloA;                // variant A title and heading; empty for variant B
    // Variant B page title, heading (upper-cased when written) and product line.
    QString tituloB, cabecalhoB, produtoB;
    // First line of a text page, written unescaped.
    QString tituloTxt;
    bool contatos = false; // the contacts save dialog has titles of its own
};

// The title is escaped once and used for both the window title and the centred heading. A panel
// without a status label gets an empty line in its place.
void cabecalhoA(platform::AnsiWriter& saida, const Painel& p) {
    const QString titulo = escaparHtml(p.tituloA);
    saida.writeLine(QStringLiteral("<html>"));
    saida.writeLine(QStringLiteral("<head>"));
    saida.writeLine(QStringLiteral("<title>") + titulo + QStringLiteral("</title>"));
    saida.writeLine(QStringLiteral("<p><font face='Arial'>"));
    saida.writeLine(QStringLiteral("<center><b>") + titulo + QStringLiteral("</b>"));
    saida.writeLine(QStringLiteral("<hr>"));
    saida.writeLine(escaparHtml(p.status ? p.status->text() : QString()));
    saida.writeLine(QStringLiteral("<br>"));
    saida.writeLine(QStringLiteral("</center></font></p>"));
}

// Unlike variant B, the product name is bold and no statistics block is written.
void rodapeA(platform::AnsiWriter& saida) {
    const QString site = escaparHtml(output::siteFornecedor());
    saida.writeLine(QStringLiteral("<p><font face='Arial'><center>"));
    saida.writeLine(output::linhaGerado() + QStringLiteral("<br>"));
    saida.writeLine(QStringLiteral("<br>"));
    saida.writeLine(QStringLiteral("<b>") + escaparHtml(output::kProduto) + QStringLiteral("</b>") +
                    QStringLiteral("<br>"));
    saida.writeLine(QStringLiteral("<br>"));
    saida.writeLine(escaparHtml(output::kDireitos) + QStringLiteral("<br>"));
    saida.writeLine(QStringLiteral("<p><a href='") + site + QStringLiteral("'>") + site +
                    QStringLiteral("</a></p>") + QStringLiteral("<br>"));
    saida.writeLine(QStringLiteral("</center></font></p>"));
}

// Text is written unescaped; the writer in Text mode turns characters that Windows-1252 lacks into
// "?".
void cabecalhoTxt(platform::AnsiWriter& saida, const Painel& p) {
    saida.writeLine(p.tituloTxt);
    saida.writeLine();
    if (p.status) {
        saida.writeLine(p.status->text());
        saida.writeLine();
    }
}

// Only painelContas sets estatisticas, so only its text page gets the "Estatísticas" block. The
// address is written as plain text.
void rodapeTxt(platform::AnsiWriter& saida, const Painel& p) {
    saida.writeLine();
    if (p.estatisticas) {
        saida.writeLine(QStringLiteral("Estatísticas"));
        saida.writeLine(p.estatisticas->text());
        saida.writeLine();
    }
    saida.writeLine(output::linhaGerado());
    saida.writeLine();
    saida.writeLine(output::kProduto);
    saida.writeLine();
    saida.writeLine(output::kDireitos);
    saida.writeLine(output::siteFornecedor());
}

// Does nothing when the main window is gone or the panel has no list.
void salvar(const Painel& p, bool html) {
    QWidget* w = paineis::janela();
    if (!w || !p.lista)
        return;
    // The report object lives on this stack frame. Salvamento keeps only its address, which stays
    // valid because salvarLista runs to its end before this function returns.
    c_relatorios relatorio;
    relatorio.Progresbar(p.barra);

    // The labels belong to the same window as the list, which salvarLista checks after the
    // dialog, so they are read when the page is written.
    output::Salvamento s;
    s.janela = w;
    s.html = html;
    s.relatorio = &relatorio;
    s.barra = p.barra;
    s.lista = p.lista;
    if (p.contatos)
        s.tituloDialogo = html ? QStringLiteral("Salvar lista de contatos em html")
                               : QStringLiteral("Salvar lista de contatos em txt");
    else
        s.tituloDialogo = html ? QStringLiteral("Salvar relatório em html")
                               : QStringLiteral("Salvar relatório em txt");

    // HTML with tituloA selects variant A, HTML without it selects variant B, and anything else
    // selects the text page.
    if (html && !p.tituloA.isEmpty()) {
        // p is captured by value, so the lambdas keep their own copy of the titles and label
        // pointers.
        s.cabecalho = [p](platform::AnsiWriter& saida) { cabecalhoA(saida, p); };
        s.rodape = rodapeA;
    } else if (html) {
        s.cabecalho = [p](platform::AnsiWriter& saida) {
            output::escreverInicioPaginaB(saida, p.tituloB, p.cabecalhoB);
        };
        s.rodape = [p](platform::AnsiWriter& saida) {
            // totals is local, so the pointer passed to escreverFimPaginaB is valid only during
            // this call, which is all it needs.
            const QString totais = p.estatisticas ? p.estatisticas->text() : QString();
            output::escreverFimPaginaB(saida, p.produtoB, p.estatisticas ? &totais : nullptr);
        };
    } else {
        s.cabecalho = [p](platform::AnsiWriter& saida) { cabecalhoTxt(saida, p); };
        s.rodape = [p](platform::AnsiWriter& saida) { rodapeTxt(saida, p); };
    }
    output::salvarLista(s);
}

// contatos = true gives this panel the contact-list dialog titles. Its HTML and text titles are
// set separately.
Painel painelContatos(const paineis::Paineis& t) {
    const auto* w = t.contatos;
    Painel p;
    p.lista = w->lstcontato;
    p.barra = w->barracontato;
    p.status = w->lblcontato;
    p.tituloA = QStringLiteral("AGENDA DE CONTATOS");
    p.tituloTxt = QStringLiteral("AGENDA DE CONTATO");
    p.contatos = true;
    return p;
}

Painel painelCompromissos(const paineis::Paineis& t) {
    const auto* w = t.compromissos;
    Painel p;
    p.lista = w->lstcompromisso;
    p.barra = w->barracompromissos;
    p.status = w->lblcompromissos;
    p.tituloA = QStringLiteral("LISTA DE COMPROMISSO");
    p.tituloTxt = QStringLiteral("LISTA DE COMPROMISSO");
    return p;
}

// The same text serves as both title and heading. tituloA stays empty, so HTML saves of these
// panels use variant B.
Painel painelB(kit::RecordList* lista, QProgressBar* barra, const QString& titulo,
               const QString& produto, const QString& tituloTxt) {
    Painel p;
    p.lista = lista;
    p.barra = barra;
    p.tituloB = titulo;
    p.cabecalhoB = titulo;
    p.produtoB = produto;
    p.tituloTxt = tituloTxt;
    return p;
}

// This panel passes its own product line rather than kProduto.
Painel painelLivros(const paineis::Paineis& t) {
    const auto* w = t.livros;
    return painelB(w->lstlivros, w->barralivros, QStringLiteral("Relatórios de livros em HTML"),
                   QStringLiteral("Velmaro"), QStringLiteral("LISTA DE LIVROS"));
}

Painel painelCds(const paineis::Paineis& t) {
    const auto* w = t.cds;
    return painelB(w->lstcds, w->barracds, QStringLiteral("Relatórios de CD/DVD/VHS em HTML"),
                   output::kProduto, QStringLiteral("Relatórios de CD/DVD/VHS em HTML"));
}

Painel painelAnotacoes(const paineis::Paineis& t) {
    const auto* w = t.anotacoes;
    return painelB(w->lstanotacoes, w->barraanotacoes, QStringLiteral("Relatórios de Anotações"),
                   output::kProduto, QStringLiteral("Relatórios de Anotações"));
}

// The heading differs from the title only in letter case, and escreverInicioPaginaB upper-cases
// it, so both print as "RELATÓRIOS DE LUCROS E DESPESAS".
Painel painelContas(const paineis::Paineis& t) {
    const auto* w = t.contas;
    Painel p = painelB(w->lstlucrodesp, w->barralucrodesp,
                       QStringLiteral("Relatórios de Lucros e Despesas"), output::kProduto,
                       QStringLiteral("Relatórios de Lucros e Despesas"));
    p.cabecalhoB = QStringLiteral("Relatórios de Lucros e despesas");
    // The only panel with a totals label, read after the table in both page forms.
    p.estatisticas = w->lblestatuslc;
    return p;
}

// A null janela means the main window is not loaded, so nothing happens. Otherwise the builder
// reads its own panel from the snapshot without checking it.
void salvarPainel(Painel (*painel)(const paineis::Paineis&), bool html) {
    const paineis::Paineis t = paineis::atuais();
    if (t.janela)
        salvar(painel(t), html);
}

} // namespace

// Each export pairs one panel builder with true for an HTML page or false for a text page.
void exportarContatosHTML() {
    salvarPainel(painelContatos, true);
}
void exportarContatosTXT() {
    salvarPainel(painelContatos, false);
}
void exportarCompromissosHTML() {
    salvarPainel(painelCompromissos, true);
}
void exportarCompromissosTXT() {
    salvarPainel(painelCompromissos, false);
}
void exportarAnotacoesHTML() {
    salvarPainel(painelAnotacoes, true);
}
void exportarAnotacoesTXT() {
    salvarPainel(painelAnotacoes, false);
}
void exportarLivrosHTML() {
    salvarPainel(painelLivros, true);
}
void exportarLivrosTXT() {
    salvarPainel(painelLivros, false);
}
void exportarCdsHTML() {
    salvarPainel(painelCds, true);
}
void exportarCdsTXT() {
    salvarPainel(painelCds, false);
}
void exportarContasHTML() {
    salvarPainel(painelContas, true);
}
void exportarContasTXT() {
    salvarPainel(painelContas, false);
}
