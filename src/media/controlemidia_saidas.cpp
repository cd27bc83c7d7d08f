// The saved lists and printouts of the catalog window: the files of the chosen disc
// (lstcdsarquivos) and the files of the last scan (lstarquivoinc). They read the lists only.

#include "media/controlemidia_interno.h"
#include "media/frmcontrolemidia.h"
#include "output/c_relatorios.h"
#include "output/modimpressao.h"
#include "platform/ansiwriter.h"
#include "platform/kit/eventthrottle.h"
#include "platform/kit/recordlist.h"
#include "platform/printsurface.h"
#include "platform/values.h"

#include <QLabel>
#include <QProgressBar>

using platform::MsgIcon;
using platform::Printer;
using namespace media::interno;

namespace {

// Shown when a list to save or print has no rows.
const QString kListaVazia = QStringLiteral("A lista de arquivos está vazia!");

// The columns each output writes, in the order written.
const QList<int> kColunasHtmlDisco = {0, 1, 2, 3, 5};
// The scan list's four columns are name, size, type and path. The disc list's HTML skips column 4
// (media type) and column 6 (size), which only the text and the printout write.
const QList<int> kColunasHtmlVarredura = {0, 1, 2, 3};

// Writes the fixed page head, then one escaped header cell per name, and closes the header row.
void inicioPagina(platform::AnsiWriter& s, const QStringList& cabecalhos) {
    for (const char* linha :
         {"<html>", "<head>", "<meta http-equiv='Content-Language' content='pt-br'>",
          "<meta http-equiv='Content-Type' content='text/html; charset=windows-1252'>",
          "<title>Lista de Arquivos do cd/dvd</title>",
          "<style fprolloverstyle>A:hover {color: red; font-weight: bold}", "</style>",
          "<body topmargin='0' leftmargin='0' rightmargin='0' bottommargin='0' marginwidth='0' "
          "marginheight='0'>",
          "<table border='1' width='100%' height='50'>", "<tr>", "<td bgcolor='#99CCFF'>",
          "<p align='center'>",
          "<font face='Courier' style='font-size: 20pt; font-style: italic'><b>",
          "Lista de Arquivos do CD/DVD</b></font></td>", "</tr>", "</table>",
          "<table border='1' width='100%'>", "<tr>"})
        s.writeLine(QString::fromLatin1(linha));
    for (const QString& c : cabecalhos)
        s.writeLine(QStringLiteral("<td bgcolor='#008080'><font color='#FFFFFF'><b>") +
                    escaparHtml(c) + QStringLiteral("</b></font></td>"));
    s.writeLine(QStringLiteral("</tr>"));
}

void fimPagina(platform::AnsiWriter& s) {
    // The site is escaped once and used both as the link target and as its text.
    const QString site = escaparHtml(output::siteFornecedor());
    // Two closing tags, as the page opened two tables.
    s.writeLine(QStringLiteral("</table>"));
    s.writeLine(QStringLiteral("</table>"));
    s.writeLine(QStringLiteral("<table border='1' width='100%' height='50'>"));
    s.writeLine(QStringLiteral("<tr>"));
    s.writeLine(QStringLiteral("<td bgcolor='#99CCFF'>"));
    s.writeLine(QStringLiteral("<p align='center'>"));
    s.writeLine(
        QStringLiteral("<font face='Courier' style='font-size: 14pt'>Gerado com o Velmaro<br>"));
    s.writeLine(escaparHtml(output::kDireitosAutor) + QStringLiteral("<br>"));
    s.writeLine(QStringLiteral("<a href='") + site + QStringLiteral("'>") + site +
                QStringLiteral("</a> </font></td>"));
    s.writeLine(QStringLiteral("</tr>"));
    s.writeLine(QStringLiteral("</table>"));
    s.writeLine(QStringLiteral("</body>"));
    s.writeLine(QStringLiteral("</html>"));
}

// Header of the text list; fimTexto writes a rule of the same 135 dashes.
void inicioTexto(platform::AnsiWriter& s) {
    s.writeLine(QStringLiteral("LISTA DE ARQUIVOS DO CD/DVD"));
    s.writeLine(QStringLiteral("Relatório gerado em TXT"));
    s.writeLine(QString(135, QLatin1Char('-')));
}

void fimTexto(platform::AnsiWriter& s) {
    // Date and time of writing, in long form.
    const QDateTime agora = platform::clock().now();
    s.writeLine(QString(135, QLatin1Char('-')));
    s.writeLine(QStringLiteral("Gerado em ") + values::longDate(agora.date()) +
                QStringLiteral(" às ") + values::longTime(agora.time()));
    s.writeLine();
    s.writeLine(QStringLiteral("Velmaro"));
    s.writeLine(output::kDireitosAutor);
    s.writeLine(output::siteFornecedor());
}

// One block per row. The disc list uses columns 0 to 6 (name, title, comments, data type, media
// type, location, size), and the scan list uses columns 0 to 3 (name, size, type, location).
void blocoTexto(platform::AnsiWriter& s, const kit::RecordList* l, int i, bool disco) {
    const auto c = [&](int coluna) { return l->cell(i, coluna); };
    if (disco) {
        s.writeLine(QStringLiteral(" Nome do arquivo: ") + c(0) + QStringLiteral("  -  ") +
                    QStringLiteral("Título do cd: ") + c(1));
        s.writeLine(QStringLiteral(" Comentários: ") + c(2) + QStringLiteral(" - Tipo de dados: ") +
                    c(3));
        s.writeLine(QStringLiteral(" Tipo de mídia: ") + c(4) + QStringLiteral(" - Tamanho: ") +
                    c(6));
        s.writeLine(QStringLiteral(" Local do arquivo: ") + c(5));
    } else {
        s.writeLine(QStringLiteral(" Nome do arquivo: ") + c(0) + QStringLiteral("  -  ") +
                    QStringLiteral("Tamanho: ") + c(1));
        s.writeLine(QStringLiteral(" Tipo de arquivo: ") + c(2));
        s.writeLine(QStringLiteral(" Local do arquivo: ") + c(3));
    }
    // A blank line separates the blocks.
    s.writeLine(QStringLiteral("  "));
}

} // namespace

// Saves either list as HTML or text. disco chooses lstcdsarquivos over lstarquivoinc, and html
// chooses the page over the text.
void frmcontrolemidia::salvarLista(bool disco, bool html) {
    kit::RecordList* lista = disco ? lstcdsarquivos : lstarquivoinc;
    // The disc's page is written even for an empty list: a page with its headers only.
    if (lista->rowCount() == 0 && !(disco && html)) {
        mensagem(MsgIcon::Exclamation, kTituloInfo, kListaVazia);
        return;
    }
    if (emOperacao)
        return;
    QPointer<frmcontrolemidia> self(this);
    const QString arquivo =
        platform::fileDialog().saveFile(QStringLiteral("Define o local para salvar o arquivo"),
                                        html ? QStringLiteral("Arquivos HTML(*.html)|*.html")
                                             : QStringLiteral("Arquivos de texto|*.txt"),
                                        this);
    // An empty name means the dialog was cancelled.
    if (arquivo.isEmpty() || !vivo(self))
        return;

    // The output is reported as saved only after commit() succeeds; otherwise the writer's error
    // text is shown.
    platform::AnsiWriter saida(arquivo,
                               html ? platform::AnsiWriter::Html : platform::AnsiWriter::Text);
    if (html) {
        inicioPagina(
            saida,
            disco ? QStringList{QStringLiteral("Nome do arquivo"), QStringLiteral("Titulo do cd"),
                                QStringLiteral("Comentários"), QStringLiteral("Tipo de dados"),
                                QStringLiteral("Local do arquivo")}
                  : QStringList{QStringLiteral("Nome do arquivo"), QStringLiteral("Tamanho"),
                                QStringLiteral("Tipo de arquivo"),
                                QStringLiteral("Local do arquivo")});
    } else {
        inicioTexto(saida);
    }
    const QList<int>& colunas = disco ? kColunasHtmlDisco : kColunasHtmlVarredura;
    for (int i = 0; i < lista->rowCount(); ++i) {
        // Moves the current row along as each row is written.
        lista->setCurrentRow(i);
        if (html) {
            QString linha = QStringLiteral("<tr>");
            for (int c : colunas)
                linha += QStringLiteral("<td>") + escaparHtml(lista->cell(i, c)) +
                         QStringLiteral("</td>");
            saida.writeLine(linha);
            saida.writeLine(QStringLiteral("</tr>"));
        } else {
            blocoTexto(saida, lista, i, disco);
        }
    }
    if (html)
        fimPagina(saida);
    else
        fimTexto(saida);

    if (!saida.commit()) {
        mensagem(MsgIcon::Critical, kTituloErro, kErro + saida.errorString());
        return;
    }
    mensagem(MsgIcon::Information, kTituloInfo, QStringLiteral("Lista salva com sucesso!"));
}

// Prints either list. The disc printout also needs a chosen title, whose heading and statistics it
// uses.
void frmcontrolemidia::imprimirLista(bool disco) {
    kit::RecordList* lista = disco ? lstcdsarquivos : lstarquivoinc;
    if (lista->rowCount() == 0) {
        mensagem(MsgIcon::Exclamation, kTituloInfo, kListaVazia);
        return;
    }
    if (disco && tituloEscolhido().isEmpty()) {
        mensagem(MsgIcon::Exclamation, kTituloInfo, QStringLiteral("Selecione um cd-rom/dvd-rom!"));
        return;
    }
    // A printout of another window may be letting events run (and this click in).
    output::ImpressaoExclusiva vez;
    if (!vez.obtida())
        return;
    Operacao op(this);
    if (!op.aceita())
        return;
    QPointer<frmcontrolemidia> self(this);
    // The header printed at the top of each page, chosen by list.
    const auto cabecalho = disco ? imprimirCabecalhoCD : imprimirCabecalhoLivro;
    auto& p = platform::printer();
    try {
        p.setFontName(QStringLiteral("Arial"));
        // The page break line: for example, with scaleHeight 16000 a new page starts once currentY
        // reaches 15000.
        const int limite = qRound(p.scaleHeight() - 1000);
        kit::EventThrottle().now();
        if (!vivo(self)) {
            p.killDoc();
            return;
        }
        // The page number and report title are set before the first header is printed.
        numeroPagina = 0;
        tituloRelatorio = QStringLiteral("RELATÓRIO DE ARQUIVOS EM CD-ROM/DVD-ROM");
        cabecalho();
        for (int i = 0; i < lista->rowCount(); ++i) {
            // Checked before each entry, so an entry starts on a new page once the limit is
            // reached.
            if (p.currentY() >= limite) {
                p.newPage();
                cabecalho();
            }
            p.setFontSize(11);
            lista->setCurrentRow(i);
            const auto c = [&](int coluna) { return lista->cell(i, coluna); };
            if (disco) {
                // Printer::Continue keeps the text on the same line; the next printAt without it
                // ends that line.
                p.printAt(0, c(0), Printer::Continue);
                p.printAt(92, c(1));
                p.printAt(0, QStringLiteral("Tipo de dados: ") + c(3), Printer::Continue);
                p.printAt(50, QStringLiteral("Tipo de mídia: ") + c(4), Printer::Continue);
                p.printAt(92, QStringLiteral("Tamanho: ") + c(6));
            } else {
                p.printAt(0, c(0), Printer::Continue);
                p.printAt(90, c(2), Printer::Continue);
                p.printAt(108, c(1));
            }
            // A blank line between entries.
            p.printAt(0, QString());
        }
        verificarQuebraPagina();
        const QString regra(132, QLatin1Char('_'));
        p.printAt(0, QStringLiteral("Estatísticas"));
        p.printAt(0, regra);
        p.printAt(0, QString());
        // The disc's statistics reuse the count text that lstcds_Click wrote to lblarquivosnocd.
        p.printAt(0, disco ? lblarquivosnocd->text()
                           : QStringLiteral("Você tem ") + QString::number(lista->rowCount()) +
                                 QStringLiteral(" arquivos neste cd-rom/dvd-rom"));
        p.printAt(0, regra);
        imprimirRodape();
        p.endDoc();
    } catch (const platform::PrintFailure&) {
        p.killDoc();
        mensagem(MsgIcon::Critical, kTituloErro,
                 disco ? QStringLiteral("Ocorreu um erro ao tentar imprimir verifique se a "
                                        "impressora está ligada e conectada ao seu computador!")
                       : QStringLiteral("Ocorreu um erro ao tentar imprimir verifique se a "
                                        "impressora está ligada e conectada ao seu computador"));
    }
}

// The cmdc buttons act on the chosen disc's list, and the cmdi buttons on the last scan's list.
void frmcontrolemidia::cmdcsalvarhtml_Click() {
    salvarLista(true, true);
}

void frmcontrolemidia::cmdcsalvartxt_Click() {
    salvarLista(true, false);
}

void frmcontrolemidia::cmdcimprimir_Click() {
    imprimirLista(true);
}

void frmcontrolemidia::cmdihtml_Click() {
    salvarLista(false, true);
}

void frmcontrolemidia::cmditxt_Click() {
    salvarLista(false, false);
}

void frmcontrolemidia::cmdiimprimir_Click() {
    imprimirLista(false);
}
