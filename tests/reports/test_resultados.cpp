// The five result windows: their design, the HTML save through the fake save dialog, and the
// printouts on the recording surface.

#include "comum/configuracoes.h"
#include "comum/frmcarregando.h"
#include "environment.h"
#include "output/c_relatorios.h"
#include "output/impressoes.h"
#include "output/modimpressao.h"
#include "platform/kit/eventthrottle.h"
#include "platform/kit/form.h"
#include "platform/kit/recordlist.h"
#include "printrecorder.h"
#include "reports/frmcdresult.h"
#include "reports/frmcompresult.h"
#include "reports/frmcontatoresult.h"
#include "reports/frmlivroresult.h"
#include "reports/frmlucrodespresult.h"
#include "shell/frmprincipal.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace testing_support;
using platform::MsgAnswer;
using platform::MsgIcon;
using relatorios::JanelaResultado;

namespace {

// The generated-on line that ends the HTML page and the paged printouts. It is compared literally,
// so it depends on the time the test environment supplies.
const QString kGerado = QStringLiteral("Gerado segunda-feira, 14 de dezembro de 2026 às 09:05:07");
// A rule of 87 underscores, printed above and below the statistics text.
const QString kRegra = QString(87, QLatin1Char('_'));

// Fills a result window directly, bypassing any database: it clears the rows, adds the given rows
// and sets the totals label text.
void preencher(JanelaResultado* r, const QList<QStringList>& linhas, const QString& total) {
    r->lstlista->clearRows();
    r->lstlista->addRows(linhas);
    r->lbltotal->setText(total);
}

// Reads the saved file as Latin-1 and splits it on CRLF. The empty piece after the final CRLF is
// dropped, so the count equals the lines written. A file that cannot be opened yields the single
// line "<missing>", so comparisons fail on visible text. The check for "Reunião" in
// htmlCancelNoAndReplace holds only because the page is written in Latin-1.
QStringList lerLinhas(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    QStringList l = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// The printed lines' texts, without the page number lines at the foot of the pages.
QStringList semNumero(const QList<PrintedLine>& linhas) {
    // The page-number lines are removed by their leading text, so the other lines can be compared
    // in order.
    QStringList t;
    for (const auto& l : linhas)
        if (!l.text().startsWith(QStringLiteral("123 - QUINTAVO")))
            t << l.text();
    return t;
}

// A contact row of the result list: ID .. Site.
QStringList contato(int n) {
    // Sixteen cells in the contact window's column order. Cell 4, CPF/CNPJ, is " ". Only the ID,
    // the name and the site vary with n.
    const QString s = QString::number(n);
    return {s,
            QStringLiteral("Nome ") + s,
            QStringLiteral("Pessoa Física"),
            QStringLiteral("Amigos "),
            QStringLiteral(" "),
            QStringLiteral("01/02/1990"),
            QStringLiteral("Brasil "),
            QStringLiteral("SP "),
            QStringLiteral("Santos "),
            QStringLiteral("Centro "),
            QStringLiteral("Rua 1 "),
            QStringLiteral("01000-000 "),
            QStringLiteral("11 5555 "),
            QStringLiteral("11 9999 "),
            QStringLiteral("a@x.com "),
            QStringLiteral("site") + s + QStringLiteral(".com ")};
}

QStringList livro(int n) {
    // Ten cells in the book window's column order: date, ISBN, title, author, publisher, genre,
    // language, year, pages, comments. For n = 1 the year cell is "191 ".
    const QString s = QString::number(n);
    return {QStringLiteral("05/03/2026"), QStringLiteral("isbn") + s + QStringLiteral(" "),
            QStringLiteral("Livro ") + s, QStringLiteral("Autor ") + s + QStringLiteral(" "),
            QStringLiteral("Editora "),   QStringLiteral("Gênero ") + s + QStringLiteral(" "),
            QStringLiteral("pt "),        QStringLiteral("19") + s + QStringLiteral(" "),
            QStringLiteral("100 "),       QStringLiteral("obs ")};
}

QStringList disco(int n) {
    // Thirteen cells in the CD window's column order. The title, artist and distributor vary with
    // n, and direção is "Diretor ".
    const QString s = QString::number(n);
    return {QStringLiteral("10/01/2026"),
            QStringLiteral("Disco ") + s,
            QStringLiteral("Artista ") + s + QStringLiteral(" "),
            QStringLiteral("DVD "),
            QStringLiteral("FILME "),
            QStringLiteral("Drama "),
            QStringLiteral("Diretor "),
            QStringLiteral("14 "),
            QStringLiteral("pt "),
            QStringLiteral("1999 "),
            QStringLiteral("90 "),
            QStringLiteral("Dist ") + s + QStringLiteral(" "),
            QStringLiteral("obs ")};
}

} // namespace

// Drives the result windows directly from filled lists; there is no data file. The fake
// environment answers the save dialogs, and a PrintRecorder records what is printed.
class ResultadosTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void design_data();
    void design();
    void htmlPage_data();
    void htmlPage();
    void htmlCancelNoAndReplace();
    void htmlEmptyListAndFailure();
    void htmlMovesItsOwnBar();

    void contactPrintout();
    void incomePrintoutStatistics();
    void emptyRecordPrintout();
    void bookPrintout();
    void cdPrintoutBreaksPages();
    void emptyPagedPrintout();
    void printFailures_data();
    void printFailures();
    void noPrintoutStartsWhileOneRuns_data();
    void noPrintoutStartsWhileOneRuns();
    void pagedPrintoutOffersNoCancel();

private:
    // Queues the path as the answer to the next save dialog, then presses the save button. Each
    // call uses up one answer. The path is returned so the caller can read the file.
    QString salvar(JanelaResultado* r, const QString& nome) {
        const QString caminho = env->scratch(nome);
        env->files.answers.push_back(caminho);
        QTest::mouseClick(r->cmdhtml, Qt::LeftButton);
        return caminho;
    }
    JanelaResultado* abrir(const QString& nome);

    std::unique_ptr<TestEnvironment> env;
};

void ResultadosTest::init() {
    env = std::make_unique<TestEnvironment>();
}

// Unloads every window and runs the deferred deletions, so the windows are destroyed before the
// next slot. It then installs a null print surface, leaving no recorder behind.
void ResultadosTest::cleanup() {
    kit::unloadAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::install(static_cast<platform::PrintSurface*>(nullptr));
    env.reset();
}

// Maps an object name to its window. Any other name, "frmcompresult" included, opens the
// appointments window.
JanelaResultado* ResultadosTest::abrir(const QString& nome) {
    if (nome == QStringLiteral("frmlucrodespresult"))
        return kit::showForm<frmlucrodespresult>();
    if (nome == QStringLiteral("frmcdresult"))
        return kit::showForm<frmcdresult>();
    if (nome == QStringLiteral("frmlivroresult"))
        return kit::showForm<frmlivroresult>();
    if (nome == QStringLiteral("frmcontatoresult"))
        return kit::showForm<frmcontatoresult>();
    return kit::showForm<frmcompresult>();
}

// For each window: object name, window title, header label, number of columns and the last column
// heading.
void ResultadosTest::design_data() {
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QString>("cabecalho");
    QTest::addColumn<int>("colunas");
    QTest::addColumn<QString>("ultima");
    QTest::newRow("contas") << "frmlucrodespresult"
                            << "Relatório de lucros e despesas"
                            << "RELATÓRIO DE LUCROS E DESPESAS" << 7 << "Estatus";
    QTest::newRow("cds") << "frmcdresult"
                         << "Relatório de CD/DVD/VHS"
                         << "RELATÓRIO DE CD/DVD/VHS" << 13 << "Comentario/Sinopse";
    QTest::newRow("livros") << "frmlivroresult"
                            << "Relatório de livros"
                            << "RELATÓRIO DE LIVROS" << 10 << "Comentários";
    QTest::newRow("contatos") << "frmcontatoresult"
                              << "Relatório de contatos"
                              << "RELATÓRIO DE CONTATOS" << 16 << "Site";
    QTest::newRow("compromissos") << "frmcompresult"
                                  << "Relatório de compromissos"
                                  << "RELATÓRIO DE COMPROMISSOS" << 5 << "Estatus";
}

// A newly shown window has a hidden progress bar, a background, an export object with its own bar,
// and no rows.
void ResultadosTest::design() {
    QFETCH(QString, janela);
    QFETCH(QString, legenda);
    QFETCH(QString, cabecalho);
    QFETCH(int, colunas);
    QFETCH(QString, ultima);
    JanelaResultado* r = abrir(janela);
    QCOMPARE(r->objectName(), janela);
    QCOMPARE(r->windowTitle(), legenda);
    QCOMPARE(r->LBLTIPO->text(), cabecalho);
    QCOMPARE(r->cmdimprimir->text(), QStringLiteral("Imprimir Relatório"));
    QCOMPARE(r->cmdhtml->text(), QStringLiteral("Salvar em HTML"));
    QCOMPARE(r->lstlista->columnCount(), colunas);
    QCOMPARE(r->lstlista->headerText(colunas - 1), ultima);
    QVERIFY(!r->barraprogresso->isVisible());
    QVERIFY(r->hasBackground());
    QVERIFY(r->relatorio() && r->relatorio()->temBarra());
    QCOMPARE(r->lstlista->rowCount(), 0);
}

// The page title and the centered heading written for each window. The contacts page uses its
// window title and header, without "em HTML".
void ResultadosTest::htmlPage_data() {
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("cabecalho");
    QTest::newRow("contas") << "frmlucrodespresult"
                            << "Relatórios de lucros e despesas em HTML"
                            << "RELATÓRIOS DE LUCROS E DESPESAS EM HTML";
    QTest::newRow("cds") << "frmcdresult"
                         << "Relatórios de CD/DVD/VHS em HTMLL"
                         << "RELATÓRIOS DE CD/DVD/VHS EM HTML";
    QTest::newRow("livros") << "frmlivroresult"
                            << "Relatórios de livros em HTML"
                            << "RELATÓRIOS DE LIVROS EM HTML";
    QTest::newRow("contatos") << "frmcontatoresult"
                              << "Relatório de contatos"
                              << "RELATÓRIO DE CONTATOS";
    QTest::newRow("compromissos") << "frmcompresult"
                                  << "Relatórios de compromissos em HTML"
                                  << "RELATÓRIOS DE COMPROMISSOS EM HTML";
}

// Fills one row whose cells read "c0" to "c(n-1)", so the first and last cells can be found on the
// page. It queues Yes for the question, so the saved page is then opened.
void ResultadosTest::htmlPage() {
    QFETCH(QString, janela);
    QFETCH(QString, titulo);
    QFETCH(QString, cabecalho);
    JanelaResultado* r = abrir(janela);
    const int n = r->lstlista->columnCount();
    QStringList celulas;
    for (int c = 0; c < n; ++c)
        celulas << QStringLiteral("c%1").arg(c);
    // Checks escaping: `A <b> & "c"` must appear as `A &lt;b&gt; &amp; &quot;c&quot;` followed by
    // &nbsp; inside a nowrap cell.
    celulas[1] = QStringLiteral("A <b> & \"c\"");
    preencher(r, {celulas}, QStringLiteral("Total de despesa: R$ 9,99"));
    env->messages.answers.push_back(MsgAnswer::Yes);
    const QString caminho = salvar(r, QStringLiteral("r.html"));

    // One save dialog is opened, with this title and a filter in description|pattern form.
    QCOMPARE(env->files.calls.size(), 1);
    QCOMPARE(env->files.calls[0].kind, QStringLiteral("save"));
    QCOMPARE(env->files.calls[0].title, QStringLiteral("Salvar relatório em html"));
    QCOMPARE(env->files.calls[0].filter, QStringLiteral("Arquivos HTML(*.html)|*.html"));
    const QStringList l = lerLinhas(caminho);
    const QStringList cabeca = {QStringLiteral("<html>"), QStringLiteral("<head>"),
                                QStringLiteral("<title>") + titulo + QStringLiteral("</title>"),
                                QStringLiteral("<center><b>") + cabecalho +
                                    QStringLiteral("</b><br></center>"),
                                QStringLiteral("<br>")};
    QCOMPARE(l.mid(0, 5), cabeca);
    QCOMPARE(l.value(5), QStringLiteral("<table border='2' align='center'>"));
    // The nine closing lines, starting with the table's end, are the last lines of the file.
    const QStringList pe = {
        QStringLiteral("</table>"),
        QStringLiteral("<BR><p><font face='Arial'><center>"),
        kGerado + QStringLiteral("<br>"),
        QStringLiteral("<br>"),
        QStringLiteral("Quintavo<br>"),
        QStringLiteral("<br>"),
        output::kDireitos + QStringLiteral("<br>"),
        QStringLiteral("<p><a href='https://quintavo.example'>https://quintavo.example</a>"
                       "</p><br>"),
        QStringLiteral("</center></font></p>")};
    QCOMPARE(l.mid(l.size() - pe.size()), pe);
    const QString tudo = l.join(u'\n');
    QVERIFY(tudo.contains(QStringLiteral("<td nowrap>A &lt;b&gt; &amp; &quot;c&quot;&nbsp;</td>")));
    QVERIFY(tudo.contains(QStringLiteral("<td nowrap>c") + QString::number(n - 1) +
                          QStringLiteral("&nbsp;</td>")));
    // The totals are not on the page.
    QVERIFY(!tudo.contains(QStringLiteral("9,99")));

    QCOMPARE(env->messages.shown.size(), 1);
    const ShownMessage m = env->messages.shown[0];
    QCOMPARE(m.icon, MsgIcon::Question);
    QCOMPARE(m.title, QStringLiteral("Visualizar"));
    QCOMPARE(m.text, QStringLiteral("Os dados foram salvos com sucesso para arquivo, deseja "
                                    "abrir o arquivo agora?"));
    QCOMPARE(m.buttons, platform::MsgButtons::YesNo);
    // The Yes answer opens the saved file through the shell with its local path, and the bar is
    // hidden again afterwards.
    QCOMPARE(env->shell.opened.size(), 1);
    QCOMPARE(env->shell.opened[0].toLocalFile(), caminho);
    QVERIFY(!r->barraprogresso->isVisible());
}

// An empty answer stands for a cancelled save dialog. Nothing is written, no question is asked,
// and the bar stays hidden.
void ResultadosTest::htmlCancelNoAndReplace() {
    JanelaResultado* r = kit::showForm<frmcompresult>();
    preencher(r,
              {{QStringLiteral("14/12/2026"), QStringLiteral("10h "), QStringLiteral("Reunião"),
                QStringLiteral("Sala "), QStringLiteral("0 dias")}},
              QStringLiteral("Você tem 1"));
    // Cancelled: nothing written, nothing asked.
    env->files.answers.push_back(QString());
    QTest::mouseClick(r->cmdhtml, Qt::LeftButton);
    QVERIFY(env->messages.shown.isEmpty());
    QVERIFY(!r->barraprogresso->isVisible());

    // No: written and not opened. Saving again onto it replaces it.
    const QString caminho = env->scratch(QStringLiteral("c.html"));
    {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'x'));
    }
    // No answer is queued for the question, and the test treats that as No, so nothing is opened.
    salvar(r, QStringLiteral("c.html"));
    QCOMPARE(env->messages.shown.size(), 1);
    QVERIFY(env->shell.opened.isEmpty());
    const QStringList l = lerLinhas(caminho);
    QCOMPARE(l.first(), QStringLiteral("<html>"));
    QVERIFY(!l.join(QString()).contains(QStringLiteral("xxx")));
    QVERIFY(l.join(QString()).contains(QStringLiteral("Reunião")));
    // The cancelled dialog counts as a call too, so there are two.
    QCOMPARE(env->files.calls.size(), 2);
}

void ResultadosTest::htmlEmptyListAndFailure() {
    JanelaResultado* r = kit::showForm<frmlivroresult>();
    preencher(r, {}, QStringLiteral("Você tem no total 0 livros cadastrados"));
    const QStringList l = lerLinhas(salvar(r, QStringLiteral("vazio.html")));
    QCOMPARE(l.size(), 13);
    QCOMPARE(l[4], QStringLiteral("<br>"));
    QCOMPARE(l[5], QStringLiteral("<BR><p><font face='Arial'><center>"));
    QCOMPARE(env->messages.count(QStringLiteral("Visualizar")), 1);

    // A file that cannot be written: the "Erro" message, never the question.
    env->messages.shown.clear();
    // A path inside a folder that does not exist cannot be written. The result must be one
    // Critical "Erro" message with the error prefix, and the bar must be hidden afterwards.
    env->files.answers.push_back(env->scratch(QStringLiteral("sem/pasta/r.html")));
    QTest::mouseClick(r->cmdhtml, Qt::LeftButton);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Critical);
    QCOMPARE(env->messages.shown[0].title, QStringLiteral("Erro"));
    QVERIFY(env->messages.shown[0].text.startsWith(QStringLiteral("Ocorreu o seguinte erro: ")));
    QVERIFY(!r->barraprogresso->isVisible());
}

// Each window moves only its own bar. Two CD rows give 50, then 100, then the reset to 0, so three
// signals. The book window's bar emits nothing.
void ResultadosTest::htmlMovesItsOwnBar() {
    JanelaResultado* a = kit::showForm<frmcdresult>();
    preencher(a, {disco(1), disco(2)}, QString());
    JanelaResultado* b = kit::showForm<frmlivroresult>();
    preencher(b, {livro(1)}, QString());
    QSignalSpy barraA(a->barraprogresso, &QProgressBar::valueChanged);
    QSignalSpy barraB(b->barraprogresso, &QProgressBar::valueChanged);
    salvar(a, QStringLiteral("a.html"));
    QCOMPARE(barraA.size(), 3); // 50, 100, then back to 0
    QCOMPARE(barraA.at(1).at(0).toInt(), 100);
    QVERIFY(barraB.isEmpty());

    // Closing one window releases its export object; the other saves on.
    kit::unloadForm(a);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList l = lerLinhas(salvar(b, QStringLiteral("b.html")));
    QVERIFY(l.join(QString()).contains(QStringLiteral("Autor 1")));
    QCOMPARE(barraB.size(), 2);
    // Loaded anew, with an empty list and an export object of its own.
    a = kit::showForm<frmcdresult>();
    QCOMPARE(a->lstlista->rowCount(), 0);
    QVERIFY(a->relatorio());
}

void ResultadosTest::contactPrintout() {
    JanelaResultado* r = kit::showForm<frmcontatoresult>();
    QStringList vazio = contato(2);
    // Row 2's CPF/CNPJ is truly empty, while row 1's is " ". Both must print as "CPF/CNPJ: ".
    vazio[4] = QString();
    preencher(r, {contato(1), vazio},
              QStringLiteral("Você tem 2 contato(s) no período informado."));
    r->lstlista->setCurrentRow(0);
    PrintRecorder rec;
    QTest::mouseClick(r->cmdimprimir, Qt::LeftButton);

    QCOMPARE(rec.documents.size(), 1);
    QVERIFY(rec.documents[0].ended);
    const QStringList t = rec.texts();
    QCOMPARE(t[0], QStringLiteral("RELATÓRIO DE CONTATOS"));
    QCOMPARE(t.mid(1, 3),
             (QStringList{QStringLiteral("ID: 1"), QStringLiteral("Nome do contato: Nome 1"),
                          QStringLiteral("Tipo de contato: Pessoa Física")}));
    QCOMPARE(t[5], QStringLiteral("CPF/CNPJ: ")); // a blank cell, trimmed
    QCOMPARE(t[15], QStringLiteral("E-mail: a@x.com"));
    QCOMPARE(t[16], QStringLiteral(" "));
    QCOMPARE(t[17], QStringLiteral("ID: 2"));
    QCOMPARE(t[21], QStringLiteral("CPF/CNPJ: "));
    QCOMPARE(t.mid(33),
             (QStringList{QStringLiteral("Estatísticas"), kRegra,
                          QStringLiteral("Você tem 2 contato(s) no período informado."), kRegra}));
    QVERIFY(!t.join(u'\n').contains(QStringLiteral("Site")));
    QVERIFY(!t.contains(kGerado));
    // The rows at 11 points; the statistics rule stands one empty line above the totals.
    const auto linhas = rec.lines();
    QCOMPARE(linhas[1].pieces[0].font.size, 11.0);
    const double h = platform::printer().textHeight();
    QCOMPARE(linhas[35].y - linhas[34].y, 2 * h);
    QCOMPARE(r->lstlista->currentRow(), 1);
}

// "Cia " prints trimmed as "Cia". The CRLF in the totals label splits it into two printed lines,
// and the second keeps its leading space.
void ResultadosTest::incomePrintoutStatistics() {
    JanelaResultado* r = kit::showForm<frmlucrodespresult>();
    preencher(r,
              {{QStringLiteral("01/12/2026"), QStringLiteral("DESPESA"), QStringLiteral("Luz"),
                QStringLiteral("Cia "), QStringLiteral("R$ 1.234,50"), QStringLiteral("20/12/2026"),
                QStringLiteral("Pendente")}},
              QStringLiteral("Total de despesa: R$ 1.234,50 - Total pago: R$ 0,00 - Total "
                             "restante: R$ 1.234,50\r\n Total de receita: R$ 0,00 - Total "
                             "recebido: R$ 0,00 - Total restante: R$ 0,00"));
    PrintRecorder rec;
    QTest::mouseClick(r->cmdimprimir, Qt::LeftButton);
    const QStringList t = rec.texts();
    QCOMPARE(t.mid(0, 8),
             (QStringList{
                 QStringLiteral("RELATÓRIO DE LUCROS E DESPESAS"),
                 QStringLiteral("Data cad.: 01/12/2026"), QStringLiteral("Tipo de conta: DESPESA"),
                 QStringLiteral("Descrição da despesa/receita: Luz"),
                 QStringLiteral("Cliente/Fornecedor: Cia"), QStringLiteral("Valor: R$ 1.234,50"),
                 QStringLiteral("Vencimento: 20/12/2026"), QStringLiteral("Estatus: Pendente")}));
    QCOMPARE(
        t.mid(8),
        (QStringList{QStringLiteral(" "), QStringLiteral("Estatísticas"), kRegra,
                     QStringLiteral("Total de despesa: R$ 1.234,50 - Total pago: R$ 0,00 - Total "
                                    "restante: R$ 1.234,50"),
                     QStringLiteral(" Total de receita: R$ 0,00 - Total recebido: R$ 0,00 - Total "
                                    "restante: R$ 0,00"),
                     kRegra}));
}

// With no rows, the statistics block follows the heading with no blank line between them, one text
// height below it.
void ResultadosTest::emptyRecordPrintout() {
    JanelaResultado* r = kit::showForm<frmcompresult>();
    r->lbltotal->setText(QStringLiteral("Nenhum compromisso encontrado"));
    PrintRecorder rec;
    QTest::mouseClick(r->cmdimprimir, Qt::LeftButton);
    QCOMPARE(rec.texts(), (QStringList{QStringLiteral("RELATÓRIO DE COMPROMISSOS"),
                                       QStringLiteral("Estatísticas"), kRegra,
                                       QStringLiteral("Nenhum compromisso encontrado"), kRegra}));
    const auto linhas = rec.lines();
    QCOMPARE(linhas[1].y - linhas[0].y, platform::printer().textHeight());
}

// numeroPagina is set to 7 first, so the check that it ends at 1 shows the printout resets the
// count. The single-shot timer fires while the printout processes events, which is when the
// progress window must be visible with its design values. After the printout, that window must be
// gone.
void ResultadosTest::bookPrintout() {
    JanelaResultado* r = kit::showForm<frmlivroresult>();
    preencher(r, {livro(1), livro(2)}, QStringLiteral("Você tem no total 2 livros cadastrados"));
    PrintRecorder rec;
    numeroPagina = 7;
    // The progress window is up, with its design texts, while the events run once.
    bool progresso = false;
    QTimer::singleShot(0, this, [&progresso] {
        auto* c = kit::loadedForm<frmcarregando>();
        progresso = c && c->isVisible() && c->progressobarra->minimum() == 0 &&
                    c->Label1->text() == QStringLiteral("Carregando arquivos ...");
    });
    QTest::mouseClick(r->cmdimprimir, Qt::LeftButton);
    QVERIFY(progresso);
    QVERIFY(!kit::loadedForm<frmcarregando>());
    QVERIFY(env->messages.shown.isEmpty());
    QCOMPARE(rec.documents.size(), 1);
    QVERIFY(rec.documents[0].ended);
    QCOMPARE(numeroPagina, 1.0);
    QCOMPARE(tituloRelatorio, QStringLiteral("RELATÓRIO DE LIVROS"));
    QList<PrintedLine> linhas;
    for (const auto& l : rec.lines())
        if (!l.text().startsWith(QStringLiteral("123 - QUINTAVO")))
            linhas << l;
    const QStringList t = semNumero(linhas);
    QVERIFY(rec.texts().contains(QStringLiteral("123 - QUINTAVO     -    PÁGINA: 1")));
    // The index found in t also holds in linhas, because both have the page-number lines removed
    // in the same way.
    const int primeira = int(t.indexOf(QStringLiteral("Livro 1Autor 1Gênero 1191")));
    QVERIFY2(primeira > 0, qPrintable(t.join(u'\n')));
    // The font is set to 11 points before calling columnX, so the expected positions are measured
    // at the size the rows use.
    auto& p = platform::printer();
    p.setFontSize(11);
    // The first line of a row has four pieces: title, author, genre and year. The year "191 " is
    // printed trimmed as "191". The second and fourth pieces start at columns 44 and 108.
    const auto& pedacos = linhas[primeira].pieces;
    QCOMPARE(pedacos.size(), 4);
    QCOMPARE(pedacos[1].pos.x(), p.columnX(44));
    QCOMPARE(pedacos[3].pos.x(), p.columnX(108));
    QCOMPARE(pedacos[0].font.size, 11.0);
    QCOMPARE(pedacos[0].font.name, QStringLiteral("Arial"));
    QCOMPARE(t[primeira + 1], QStringLiteral("ISBN: isbn1Editora: Editora"));
    QCOMPARE(linhas[primeira + 1].pieces[1].pos.x(), p.columnX(44));
    QCOMPARE(t[primeira + 2], QStringLiteral(" "));
    QCOMPARE(t[primeira + 3], QStringLiteral("Livro 2Autor 2Gênero 2192"));
    QCOMPARE(t.mid(primeira + 6),
             (QStringList{QStringLiteral("Estatísticas"), kRegra,
                          QStringLiteral("Você tem no total 2 livros cadastrados"), kRegra, kGerado,
                          output::kDireitos, configuracoes::kSiteFornecedor}));
    QCOMPARE(r->lstlista->currentRow(), 1);
}

// A page 9000 twips tall holds only part of the 40 two-line rows, so the printout needs at least
// three pages. Each page except a closing one must start with its numbered header, and no CD row
// may start within 1000 twips of the page's bottom.
void ResultadosTest::cdPrintoutBreaksPages() {
    JanelaResultado* r = kit::showForm<frmcdresult>();
    QList<QStringList> discos;
    for (int i = 1; i <= 40; ++i)
        discos << disco(i);
    preencher(r, discos, QStringLiteral("Você tem 40 CDs, DVDs, VHS no período informado."));
    PrintRecorder rec(QSizeF(11185, 9000));
    QTest::mouseClick(r->cmdimprimir, Qt::LeftButton);
    QCOMPARE(rec.documents.size(), 1);
    const auto& d = rec.documents[0];
    QVERIFY(d.ended);
    QVERIFY(d.pages >= 3);
    const auto linhas = rec.lines();
    QStringList t;
    for (const auto& l : linhas)
        t << l.text();
    QVERIFY(t.contains(QStringLiteral("Dist\\grav: Dist 1Direção: Diretor")));
    QVERIFY(t.contains(QStringLiteral("Disco 40Artista 40DramaDVD")));
    // Every page but a closing one of statistics and footer begins with its header; no row
    // begins at or below the page limit.
    int cabecalhos = 0;
    for (const auto& l : linhas) {
        if (l.text().startsWith(QStringLiteral("123 - QUINTAVO     -    PÁGINA: ")))
            ++cabecalhos;
        if (l.text().startsWith(QStringLiteral("Disco ")))
            QVERIFY(l.y < rec.page.height() - 1000);
    }
    QVERIFY(cabecalhos >= d.pages - 1);
    QVERIFY(t.contains(QStringLiteral("123 - QUINTAVO     -    PÁGINA: 2")));
    const int estatisticas = int(t.indexOf(QStringLiteral("Estatísticas")));
    QVERIFY(estatisticas > 0);
    // The closing block starts on the last row's page above the 2500 twips of the foot, or at
    // the top of a page of its own, without header.
    const PrintedLine& bloco = linhas[estatisticas];
    const PrintedLine& ultima = linhas[t.indexOf(QStringLiteral("Disco 40Artista 40DramaDVD"))];
    if (bloco.page == ultima.page)
        QVERIFY(bloco.y < rec.page.height() - 2500);
    else
        QVERIFY(bloco.page == ultima.page + 1 && bloco.y == 0);
    // The supplier's site line is the last line printed, page numbers aside.
    QCOMPARE(semNumero(linhas).last(), configuracoes::kSiteFornecedor);
}

// Even with no rows, the column heading line and the whole closing block are printed, and the
// progress window closes.
void ResultadosTest::emptyPagedPrintout() {
    JanelaResultado* r = kit::showForm<frmlivroresult>();
    preencher(r, {}, QStringLiteral("Você tem no total 0 livros cadastrados"));
    PrintRecorder rec;
    QTest::mouseClick(r->cmdimprimir, Qt::LeftButton);
    QVERIFY(rec.documents.value(0).ended);
    const QStringList t = semNumero(rec.lines());
    QVERIFY(t.contains(QStringLiteral("NOME DO LIVROAUTORGÊNEROANO")));
    QCOMPARE(t.mid(t.indexOf(QStringLiteral("Estatísticas"))),
             (QStringList{QStringLiteral("Estatísticas"), kRegra,
                          QStringLiteral("Você tem no total 0 livros cadastrados"), kRegra, kGerado,
                          output::kDireitos, configuracoes::kSiteFornecedor}));
    QVERIFY(!kit::loadedForm<frmcarregando>());
}

// Record-style (appointments) and paged (CD, book) printouts. semImpressora means no printer is
// available. falhaApos is the number of draws after which drawing fails, and -1 means no injected
// failure.
void ResultadosTest::printFailures_data() {
    QTest::addColumn<QString>("janela");
    QTest::addColumn<bool>("semImpressora");
    QTest::addColumn<int>("falhaApos");
    QTest::newRow("registros sem impressora") << "frmcompresult" << true << -1;
    QTest::newRow("registros no meio") << "frmcompresult" << false << 3;
    QTest::newRow("páginas sem impressora") << "frmcdresult" << true << -1;
    QTest::newRow("páginas no meio") << "frmlivroresult" << false << 12;
}

// Every failure shows the same Critical message, closes the progress window and leaves no document
// open. A failure partway through aborts the document before the statistics are drawn.
void ResultadosTest::printFailures() {
    QFETCH(QString, janela);
    QFETCH(bool, semImpressora);
    QFETCH(int, falhaApos);
    JanelaResultado* r = abrir(janela);
    QList<QStringList> linhas;
    for (int i = 0; i < 3; ++i) {
        if (janela == QStringLiteral("frmcdresult"))
            linhas << disco(i);
        else if (janela == QStringLiteral("frmlivroresult"))
            linhas << livro(i);
        else
            linhas << QStringList{QStringLiteral("14/12/2026"), QStringLiteral("10h "),
                                  QStringLiteral("Reunião"), QStringLiteral("Sala "),
                                  QStringLiteral("0 dias")};
    }
    preencher(r, linhas, QStringLiteral("Você tem 3"));
    PrintRecorder rec;
    rec.noPrinter = semImpressora;
    rec.failAfterDraws = falhaApos;
    QTest::mouseClick(r->cmdimprimir, Qt::LeftButton);
    QCOMPARE(env->messages.shown.size(), 1);
    const ShownMessage m = env->messages.shown[0];
    QCOMPARE(m.icon, MsgIcon::Critical);
    QCOMPARE(m.title, QStringLiteral("Erro"));
    QCOMPARE(m.text, QStringLiteral("Ocorreu um erro ao tentar imprimir, verifique se a "
                                    "impressora está ligada e conectada ao computador"));
    QVERIFY(!kit::loadedForm<frmcarregando>());
    QVERIFY(!platform::printer().documentOpen());
    if (semImpressora) {
        QVERIFY(rec.documents.isEmpty());
    } else {
        QVERIFY(rec.documents.value(0).aborted);
        QVERIFY(!rec.texts().contains(QStringLiteral("Estatísticas")));
    }
    // The window takes a second printout afterwards.
    rec.noPrinter = false;
    rec.failAfterDraws = -1;
    QTest::mouseClick(r->cmdimprimir, Qt::LeftButton);
    QVERIFY(rec.documents.last().ended);
    QCOMPARE(env->messages.shown.size(), 1);
}

// The other print sources tried during a running printout: two result windows and the main
// window's notes.
void ResultadosTest::noPrintoutStartsWhileOneRuns_data() {
    QTest::addColumn<QString>("outra");
    QTest::newRow("contatos") << "frmcontatoresult";
    QTest::newRow("livros") << "frmlivroresult";
    QTest::newRow("anotacoes da janela principal") << "frmprincipal";
}

// The paged printout lets the progress window paint while it prints its rows; a print asked
// for meanwhile, in another window, must not draw into its document nor end it.
void ResultadosTest::noPrintoutStartsWhileOneRuns() {
    QFETCH(QString, outra);
    // The throttle interval is set to 0 so the printout processes events at every chance, letting
    // the timer fire while rows are printed. The old value is restored before any check, because a
    // failed check returns early.
    const int intervalo = kit::EventThrottle::intervalMs();
    kit::EventThrottle::intervalMs() = 0;
    JanelaResultado* r = kit::showForm<frmcdresult>();
    QList<QStringList> discos;
    for (int i = 1; i <= 30; ++i)
        discos << disco(i);
    preencher(r, discos, QStringLiteral("Você tem 30 CDs, DVDs, VHS no período informado."));
    std::function<void()> imprimirOutra;
    if (outra == QStringLiteral("frmprincipal")) {
        auto* w = kit::form<frmprincipal>();
        w->lstanotacoes->clearRows();
        w->lstanotacoes->addRows({{QStringLiteral("1"), QStringLiteral("Nota ")}});
        imprimirOutra = imprimirAnotacoes;
    } else {
        JanelaResultado* o = abrir(outra);
        preencher(o, {outra == QStringLiteral("frmlivroresult") ? livro(1) : contato(1)},
                  QStringLiteral("Você tem 1"));
        imprimirOutra = [o] { QTest::mouseClick(o->cmdimprimir, Qt::LeftButton); };
    }

    PrintRecorder rec(QSizeF(11185, 9000));
    // The other print is asked for once the first document has begun.
    bool pedida = false;
    QTimer relogio;
    relogio.setInterval(0);
    // Fires on every event pass, but asks for the other print only once, as soon as the first
    // document is open.
    connect(&relogio, &QTimer::timeout, this, [&] {
        if (!pedida && platform::printer().documentOpen()) {
            pedida = true;
            imprimirOutra();
        }
    });
    relogio.start();
    QTest::mouseClick(r->cmdimprimir, Qt::LeftButton);
    relogio.stop();
    kit::EventThrottle::intervalMs() = intervalo;

    QVERIFY(pedida);
    QVERIFY(env->messages.shown.isEmpty());
    QCOMPARE(rec.documents.size(), 1);
    QVERIFY(rec.documents[0].ended);
    // Only the first document's texts: one header, all 30 rows and one statistics block, with
    // nothing from the other print.
    const QStringList t = rec.texts(0);
    QCOMPARE(t.first(), QStringLiteral("RELATÓRIO DE CD/DVD/VHS"));
    QVERIFY(t.contains(QStringLiteral("123 - QUINTAVO     -    PÁGINA: 1")));
    QVERIFY(t.contains(QStringLiteral("Disco 30Artista 30DramaDVD")));
    QCOMPARE(t.count(QStringLiteral("Estatísticas")), 1);
    QVERIFY(!t.contains(QStringLiteral("RELATÓRIO DE LIVROS")));
    QVERIFY(!t.contains(QStringLiteral("RELATÓRIO DE CONTATOS")));
    QVERIFY(!t.contains(QStringLiteral("ANOTAÇÕES")));

    // Once it has ended, the other window prints as usual.
    imprimirOutra();
    QCOMPARE(rec.documents.size(), 2);
    QVERIFY(rec.documents[1].ended);
}

// Nothing stops a paged printout once it has begun: its progress window offers no Cancel
// that would only close the window while every page still goes to the printer.
void ResultadosTest::pagedPrintoutOffersNoCancel() {
    // Counts the passes in which the progress window is visible, and records whether its Cancel
    // button was ever visible during the paged printout.
    const int intervalo = kit::EventThrottle::intervalMs();
    kit::EventThrottle::intervalMs() = 0;
    JanelaResultado* r = kit::showForm<frmlivroresult>();
    preencher(r, {livro(1), livro(2), livro(3)}, QStringLiteral("Você tem no total 3"));
    PrintRecorder rec;
    int vistas = 0;
    bool cancelarVisivel = false;
    QTimer relogio;
    relogio.setInterval(0);
    connect(&relogio, &QTimer::timeout, this, [&] {
        if (auto* c = kit::loadedForm<frmcarregando>(); c && c->isVisible()) {
            ++vistas;
            cancelarVisivel = cancelarVisivel || c->cmdcancelar->isVisible();
        }
    });
    relogio.start();
    QTest::mouseClick(r->cmdimprimir, Qt::LeftButton);
    relogio.stop();
    kit::EventThrottle::intervalMs() = intervalo;
    QVERIFY(vistas > 0);
    QVERIFY(!cancelarVisivel);
    QVERIFY(rec.documents.value(0).ended);
    // The window offers its Cancel again to the operations that can be stopped.
    QVERIFY(kit::showForm<frmcarregando>()->cmdcancelar->isVisible());
}

PANDORIM_TEST_MAIN(ResultadosTest)
#include "test_resultados.moc"
