/*
 * Exercises the report printing routines against a recording print surface. Each test builds a
 * PrintRecorder, which the printer singleton draws into, then runs a header, footer or listing
 * routine and checks the recorded texts: their page, position and font. Listing tests first load
 * the main form and fill its record lists through preencher, because the routines read rows from
 * those lists and move the current row as they go. Failure cases set the recorder to have no
 * printer or to fail after a number of draws, then check the single critical message in the
 * environment. init and cleanup rebuild and tear down the environment, form, print surface and PDF
 * variable around every test, and the two PDF tests send output to a file instead.
 */
#include "comum/configuracoes.h"
#include "environment.h"
#include "output/impressoes.h"
#include "output/modimpressao.h"
#include "platform/kit/form.h"
#include "platform/kit/recordlist.h"
#include "printrecorder.h"
#include "shell/frmprincipal.h"

#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace testing_support;
using platform::Printer;

namespace {

// Footer line each completed printout is expected to carry; failure tests use its absence to show
// the routine stopped before reaching the footer.
const QString kGerado = QStringLiteral("Gerado segunda-feira, 14 de dezembro de 2026 às 09:05:07");

// Replaces every row of a record list. The first string of each row goes to addRow and the rest
// fill cells 1 onward, so a short row leaves its later cells unset.
void preencher(kit::RecordList* l, const QList<QStringList>& linhas) {
    l->clearRows();
    for (const QStringList& linha : linhas) {
        const int r = l->addRow(linha.value(0));
        for (int c = 1; c < linha.size(); ++c)
            l->setCell(r, c, linha[c]);
    }
    // Listing tests start from row 0 and later check where the routine left the current row.
    l->setCurrentRow(0);
}

// A book row of lstlivros: código, data, ISBN, título, autor, editora, gênero, idioma, ano,
// páginas, comentários (as the loader leaves them, with a trailing blank).
QStringList livro(int n) {
    // Every text field carries n and ends with a blank; for n = 1 the title is "Livro 1 " and the
    // year "201 ", and the tests expect both printed without the blank.
    const QString s = QString::number(n);
    return {s,
            QStringLiteral("01/02/2026 "),
            QStringLiteral("isbn") + s + QStringLiteral(" "),
            QStringLiteral("Livro ") + s + QStringLiteral(" "),
            QStringLiteral("Autor ") + s + QStringLiteral(" "),
            QStringLiteral("Editora ") + s + QStringLiteral(" "),
            QStringLiteral("Gênero ") + s + QStringLiteral(" "),
            QStringLiteral("pt "),
            QStringLiteral("20") + s + QStringLiteral(" "),
            QStringLiteral("100 "),
            QStringLiteral("obs ")};
}

// A disc row of lstcds: código, data, título, artista, tipo, conteúdo, gênero, direção,
// classificação, idioma, ano, duração, distribuidora, comentário.
QStringList disco(int n) {
    // Same pattern as livro; index 2 is the title, which cdsPagedAndLongCell replaces with an
    // oversized value.
    const QString s = QString::number(n);
    return {s,
            QStringLiteral("01/02/2026 "),
            QStringLiteral("Disco ") + s + QStringLiteral(" "),
            QStringLiteral("Artista ") + s + QStringLiteral(" "),
            QStringLiteral("DVD "),
            QStringLiteral("FILME "),
            QStringLiteral("Drama "),
            QStringLiteral("Diretor ") + s + QStringLiteral(" "),
            QStringLiteral("14 "),
            QStringLiteral("pt "),
            QStringLiteral("1999 "),
            QStringLiteral("90 "),
            QStringLiteral("Dist ") + s + QStringLiteral(" "),
            QStringLiteral("obs ")};
}

// Gathers the text of each piece of a recorded line in drawing order, so a row drawn at several
// columns compares as a list and not as one joined string.
QStringList pedacos(const PrintedLine& l) {
    QStringList t;
    for (const auto& p : l.pieces)
        t << p.text;
    return t;
}

} // namespace

// Qt Test class: each private slot is a test run between init and cleanup, and listingFailure runs
// once per row that listingFailure_data adds.
class ImpressoesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tabColumnsAndLines();
    void runsOverToANewPage();
    void noPrinterOrRefusedStartFails();
    void pageHeader();
    void pageBreakCheck();
    void narrowPageLeavesRulesEmpty();

    void contactsListing();
    void emptyNotesListing();
    void incomeListingStatistics();
    void listingFailure_data();
    void listingFailure();

    void booksPaged();
    void cdsPagedAndLongCell();
    void pagesBreakBeforeTheLimit();
    void emptyPagedList();
    void pagedFailure();

    void pdfEndToEnd();
    void pdfUnwritable();

private:
    // Recreated for each test; holds the settings store and the list of shown messages that the
    // failure tests inspect.
    std::unique_ptr<TestEnvironment> env;
    // Set only by tests that need the form's record lists; cleanup finds the loaded form on its
    // own rather than through this pointer.
    frmprincipal* w = nullptr;
};

// The TelaInicio value is stored before any test loads the main form, so the form reads it when it
// loads.
void ImpressoesTest::init() {
    env = std::make_unique<TestEnvironment>();
    env->settings.set(QStringLiteral("Quintavor"), QStringLiteral("configurações"),
                      QStringLiteral("TelaInicio"), QStringLiteral("Ferramentas"));
    w = nullptr;
}

// Order matters: the form is unloaded and its deferred deletions flushed while the environment
// still exists. The print surface and the PDF variable are cleared next, so nothing carries into
// the next test, and the environment goes last.
void ImpressoesTest::cleanup() {
    if (auto* f = kit::loadedForm<frmprincipal>())
        kit::unloadForm(f);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::install(static_cast<platform::PrintSurface*>(nullptr));
    qunsetenv("PANDORIM_PDF");
    env.reset();
}

void ImpressoesTest::tabColumnsAndLines() {
    PrintRecorder rec;
    auto& p = platform::printer();
    // Tab columns are the classic average width of Arial: about 0.44 of the size.
    const double coluna10 = p.columnWidth();
    QVERIFY2(coluna10 > 85 && coluna10 < 92, qPrintable(QString::number(coluna10)));
    p.setFontSize(11);
    QVERIFY(p.columnWidth() > coluna10);
    p.setFontSize(10);

    // Columns count from 1: column 10 starts at 9 widths and column 5 at 4.
    p.printAt(10, QStringLiteral("a"), Printer::Continue);
    p.printAt(5, QStringLiteral("b"));    // already past column 5: next line
    p.printAt(0, QStringLiteral("c\nd")); // the break ends the line inside the text
    p.print();                            // an empty line
    p.printAt(3, QStringLiteral("e"), Printer::Continue);
    p.printAt(3, QStringLiteral(""), Printer::Continue); // past column 3: only moves down
    p.endDoc();

    // Six calls give five texts because the final empty printAt draws nothing.
    QCOMPARE(rec.documents.size(), 1);
    QVERIFY(rec.documents[0].ended);
    const auto t = rec.documents[0].texts;
    QCOMPARE(t.size(), 5);
    const double h = p.textHeight();
    // e lands at 5 heights because the line break after d and the empty print each advance one
    // height.
    QCOMPARE(t[0].pos, QPointF(9 * coluna10, 0));
    QCOMPARE(t[1].pos, QPointF(4 * coluna10, h));
    QCOMPARE(t[2].pos, QPointF(0, 2 * h));
    QCOMPARE(t[3].pos, QPointF(0, 3 * h));
    QCOMPARE(t[4].pos, QPointF(2 * coluna10, 5 * h));
    QCOMPARE(t[0].font.name, QStringLiteral("Arial"));

    // Nothing printed: no document at all.
    p.setFontBold(true);
    p.print();
    p.endDoc();
    // Still one document: changing the font and an empty print do not open a new one before
    // endDoc.
    QCOMPARE(rec.documents.size(), 1);
}

void ImpressoesTest::runsOverToANewPage() {
    PrintRecorder rec(QSizeF(11000, 3000));
    auto& p = platform::printer();
    // cabem is how many lines fit in the 3000-unit page height. Printing two more puts the
    // overflow on a second page, starting again at y 0 rather than running past the bottom.
    const int cabem = int(3000 / p.textHeight());
    for (int i = 0; i < cabem + 2; ++i)
        p.print(QString::number(i));
    p.endDoc();
    const auto& d = rec.documents.at(0);
    QCOMPARE(d.pages, 2);
    QCOMPARE(d.texts.at(cabem - 1).page, 0);
    QCOMPARE(d.texts.at(cabem).page, 1);
    QCOMPARE(d.texts.at(cabem).pos.y(), 0.0);
    QCOMPARE(d.texts.at(cabem + 1).pos.y(), p.textHeight());
}

// With no printer even a metric query throws PrintFailure. A printer that refuses to begin also
// makes the first print throw, and no document is left open or recorded.
void ImpressoesTest::noPrinterOrRefusedStartFails() {
    PrintRecorder rec;
    auto& p = platform::printer();
    rec.noPrinter = true;
    QVERIFY_THROWS_EXCEPTION(platform::PrintFailure, p.scaleHeight());
    QVERIFY_THROWS_EXCEPTION(platform::PrintFailure, p.print(QStringLiteral("x")));
    rec.noPrinter = false;
    rec.refuseBegin = true;
    QVERIFY_THROWS_EXCEPTION(platform::PrintFailure, p.print(QStringLiteral("x")));
    QVERIFY(!p.documentOpen());
    QVERIFY(rec.documents.isEmpty());
}

void ImpressoesTest::pageHeader() {
    PrintRecorder rec;
    auto& p = platform::printer();
    p.setFontSize(12); // the size the caller has in force
    // numeroPagina and tituloRelatorio are shared globals that the header routines read; the
    // counter is reset so this header prints page 1.
    numeroPagina = 0;
    tituloRelatorio = QStringLiteral("RELATÓRIO DE TESTE");
    imprimirCabecalhoLivro();
    const double yDepois = p.currentY();
    // The second header comes after newPage at a different size, to show the page number follows
    // whatever size is in force when the header is called.
    p.setFontSize(11);
    p.newPage();
    imprimirCabecalhoCD();
    p.endDoc();

    // Two headers, two pages; the counter is a double.
    QCOMPARE(numeroPagina, 2.0);
    const auto& t = rec.documents.at(0).texts;
    // Page 1: page number first, at the foot, in the caller's size, bold.
    QCOMPARE(t[0].text, QStringLiteral("123 - QUINTAVO     -    PÁGINA: 1"));
    // The page number is drawn first but sits 400 units above the page bottom.
    QCOMPARE(t[0].pos, QPointF(0, rec.page.height() - 400));
    QCOMPARE(t[0].font.size, 12.0);
    QVERIFY(t[0].font.bold);
    // The title 20 twips down at column 20, 14 points bold.
    p.setFontSize(14);
    p.setFontBold(true);
    QCOMPARE(t[1].text, QStringLiteral("RELATÓRIO DE TESTE"));
    QCOMPARE(t[1].pos, QPointF(p.columnX(20), 20));
    QVERIFY(t[1].font.bold);
    QCOMPARE(t[1].font.size, 14.0);
    const double abaixoTitulo = 20 + p.textHeight();
    // Underscore rule: every underscore that fits entirely.
    p.setFontSize(10);
    p.setFontBold(false);
    const double larguraSublinhado = p.textWidth(QStringLiteral("_"));
    // The rule holds as many whole underscores as fit. For example, a width of 1000 with a 90-unit
    // underscore gives 11.
    QCOMPARE(t[2].text, QString(int(rec.page.width() / larguraSublinhado), QLatin1Char('_')));
    QCOMPARE(t[2].pos, QPointF(0, abaixoTitulo));
    QVERIFY(!t[2].font.bold);
    // Captions on the next line at columns 0, 48, 96, 118; then the dash rule.
    const QStringList legendas = {QStringLiteral("NOME DO LIVRO"), QStringLiteral("AUTOR"),
                                  QStringLiteral("GÊNERO"), QStringLiteral("ANO")};
    const int colunas[] = {0, 48, 96, 118};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(t[3 + i].text, legendas[i]);
        QCOMPARE(t[3 + i].pos, QPointF(p.columnX(colunas[i]), abaixoTitulo + p.textHeight()));
        QCOMPARE(t[3 + i].font.size, 10.0);
    }
    QVERIFY(t[7].text.startsWith(QStringLiteral("---")));
    QCOMPARE(t[7].pos.y(), abaixoTitulo + 2 * p.textHeight());
    // The header leaves the cursor one line below the dash rule, three text heights under the
    // title.
    QCOMPARE(yDepois, abaixoTitulo + 3 * p.textHeight());
    // Eight texts per header: page number, title, two rules and four captions.
    QCOMPARE(t.size(), 16);

    // Page 2: numbered on, in the size in force (11), disc captions, title at column 30.
    QCOMPARE(t[8].page, 1);
    QCOMPARE(t[8].text, QStringLiteral("123 - QUINTAVO     -    PÁGINA: 2"));
    QCOMPARE(t[8].font.size, 11.0);
    p.setFontSize(14);
    p.setFontBold(true);
    // t[9] is the second title; the disc header places it at column 30 instead of 20.
    QCOMPARE(t[9].pos.x(), p.columnX(30));
    QCOMPARE(t[11].text, QStringLiteral("TÍTULO DO CD/DVD"));
    QCOMPARE(t[12].text, QStringLiteral("ARTISTA/ELENCO"));
    QCOMPARE(t[13].text, QStringLiteral("GÊNERO"));
    QCOMPARE(t[14].text, QStringLiteral("TIPO"));
}

void ImpressoesTest::pageBreakCheck() {
    // On this 10000-high page, a cursor at 7499 stays put and one at 7500 triggers the break.
    PrintRecorder rec(QSizeF(11000, 10000));
    auto& p = platform::printer();
    // One line is printed first so a document is open before the cursor is moved.
    p.print(QStringLiteral("x"));
    p.setCurrentY(7499);
    verificarQuebraPagina();
    QCOMPARE(p.currentY(), 7499.0);
    p.setCurrentY(7500);
    const double antes = numeroPagina;
    verificarQuebraPagina();
    QCOMPARE(p.currentY(), 0.0);
    imprimirRodape();
    p.endDoc();
    const auto& d = rec.documents.at(0);
    QCOMPARE(d.pages, 2);
    // The break starts a fresh page at y 0 without a header, so the page counter does not change.
    QCOMPARE(numeroPagina, antes);
    // The footer alone on the new page, no header: date line, rights notice, address.
    const auto linhas = rec.lines();
    // Four lines: the x on page 1 and three footer lines on page 2. The rights notice sits two
    // heights down, so one empty line separates it from the date line.
    QCOMPARE(linhas.size(), 4);
    QCOMPARE(linhas[1].page, 1);
    QCOMPARE(linhas[1].text(), kGerado);
    QCOMPARE(linhas[1].y, 0.0);
    QCOMPARE(linhas[2].text(), output::kDireitos);
    QCOMPARE(linhas[2].y, 2 * p.textHeight());
    QCOMPARE(linhas[3].text(), configuracoes::kSiteFornecedor);
}

void ImpressoesTest::narrowPageLeavesRulesEmpty() {
    // At 50 units wide not even one underscore fits, so both rules come out with no characters.
    PrintRecorder rec(QSizeF(50, 10000));
    numeroPagina = 0;
    tituloRelatorio = QStringLiteral("T");
    imprimirCabecalhoCD();
    platform::printer().endDoc();
    const QStringList t = rec.texts();
    QVERIFY(!t.join(QString()).contains(QLatin1Char('_')));
    QVERIFY(!t.join(QString()).contains(QLatin1Char('-') + QString(QLatin1Char('-'))));
    // The test expects the four captions back to back as a single text.
    QVERIFY(t.contains(QStringLiteral("TÍTULO DO CD/DVDARTISTA/ELENCOGÊNEROTIPO")));
}

void ImpressoesTest::contactsListing() {
    w = kit::form<frmprincipal>();
    QStringList c1 = {QStringLiteral("1"),
                      QStringLiteral("Ana Souza "),
                      QStringLiteral("Pessoa Física "),
                      QStringLiteral("Amigos "),
                      QStringLiteral(""),
                      QStringLiteral("01/02/1990 "),
                      QStringLiteral("Brasil "),
                      QStringLiteral("SP "),
                      QStringLiteral("São Paulo "),
                      QStringLiteral(""),
                      QStringLiteral("Rua A, 1 "),
                      QStringLiteral("01000-000 "),
                      QStringLiteral("11 5555 "),
                      QStringLiteral("11 9999 "),
                      QStringLiteral("ana@x.com "),
                      QStringLiteral("ana.com.br ")};
    // c2 differs only in ID and name, so its block repeats c1's other fields.
    QStringList c2 = c1;
    c2[0] = QStringLiteral("2");
    c2[1] = QStringLiteral("Bruno ");
    preencher(w->lstcontato, {c1, c2});
    // The status label text is printed right under the title.
    w->lblcontato->setText(QStringLiteral("Filtrando dados por Nome: A"));
    PrintRecorder rec;
    imprimirContatos();

    QCOMPARE(rec.documents.size(), 1);
    QVERIFY(rec.documents[0].ended);
    const QStringList t = rec.texts();
    QCOMPARE(t[0], QStringLiteral("AGENDA DE CONTATO"));
    QCOMPARE(t[1], QStringLiteral("Filtrando dados por Nome: A"));
    QVERIFY(t[2].startsWith(QStringLiteral("-----")) && !t[2].contains(QLatin1Char(' ')));
    // Each contact prints a 15-line block from t[3]. An empty column prints its caption with
    // nothing after, as with CPF/CNPJ and Bairro, and the site column is never printed.
    const QStringList bloco = t.mid(3, 15);
    QCOMPARE(bloco.first(), QStringLiteral("ID: 1"));
    QCOMPARE(bloco[1], QStringLiteral("Nome do contato: Ana Souza"));
    QCOMPARE(bloco[4], QStringLiteral("CPF/CNPJ: "));
    QCOMPARE(bloco[9], QStringLiteral("Bairro: "));
    QCOMPARE(bloco.last(), QStringLiteral("E-mail: ana@x.com"));
    QCOMPARE(t[18], QStringLiteral("ID: 2"));
    QVERIFY(!t.join(QLatin1Char('\n')).contains(QStringLiteral("Site")));
    // 3 + 2 × 15 = 33. From there come a closing rule identical to the opening one, then the
    // footer lines.
    QCOMPARE(t.mid(33), (QStringList{t[2], kGerado, QStringLiteral("Quintavo"),
                                     output::kDireitosAutor, configuracoes::kSiteFornecedor}));
    // An empty line between the title and the status, and after each block.
    const auto linhas = rec.lines();
    const double h = platform::printer().textHeight();
    // A gap of two heights means one empty line.
    QCOMPARE(linhas[1].y - linhas[0].y, 2 * h);
    QCOMPARE(linhas[18].y - linhas[17].y, 2 * h);
    // The routine walks the list through its current row and leaves it on the last row.
    QCOMPARE(w->lstcontato->currentRow(), 1);
}

void ImpressoesTest::emptyNotesListing() {
    w = kit::form<frmprincipal>();
    w->lstanotacoes->clearRows();
    PrintRecorder rec;
    imprimirAnotacoes();
    const QStringList t = rec.texts();
    // With no rows, only the title, the two rules and the footer lines print: seven texts on one
    // page.
    QCOMPARE(t.size(), 7);
    QCOMPARE(t[0], QStringLiteral("ANOTAÇÕES"));
    QVERIFY(t[1].startsWith(QStringLiteral("---")));
    QCOMPARE(t[2], t[1]);
    QCOMPARE(t[3], kGerado);
    QCOMPARE(rec.documents[0].pages, 1);
    // The two rules stand one under the other.
    const auto linhas = rec.lines();
    // One height apart, so no empty line separates the rules.
    QCOMPARE(linhas[2].y - linhas[1].y, platform::printer().textHeight());

    preencher(w->lstanotacoes, {{QStringLiteral("1"), QStringLiteral("Primeira ")},
                                {QStringLiteral("2"), QStringLiteral("Segunda ")}});
    // The same recorder records this second printout; the indices below show rec.texts() reads the
    // newest document. Each note prints two lines with no blank after it, followed by the closing
    // rule.
    imprimirAnotacoes();
    QCOMPARE(rec.texts().mid(2, 5),
             (QStringList{QStringLiteral("ID: 1"), QStringLiteral("Título da anotação: Primeira"),
                          QStringLiteral("ID: 2"), QStringLiteral("Título da anotação: Segunda"),
                          rec.texts()[1]}));
}

void ImpressoesTest::incomeListingStatistics() {
    w = kit::form<frmprincipal>();
    preencher(w->lstlucrodesp,
              {{QStringLiteral("10/12/2026"), QStringLiteral("DESPESA "), QStringLiteral("Luz "),
                QStringLiteral("Cia "), QStringLiteral("R$ 1.234,50"), QStringLiteral("20/12/2026"),
                QStringLiteral("Pendente ")}});
    // The status label holds two lines; the listing prints them as separate lines under an
    // Estatísticas caption.
    w->lblestatuslc->setText(
        QStringLiteral("Total de despesa: R$ 1.234,50\nTotal de receita: R$ 0,00"));
    PrintRecorder rec;
    imprimirContas();
    const QStringList t = rec.texts();
    QCOMPARE(t[0], QStringLiteral("LUCROS E DESPESAS"));
    // Each column prints after its caption with the trailing blank dropped, and the value exactly
    // as the cell holds it.
    QCOMPARE(t.mid(2, 7),
             (QStringList{
                 QStringLiteral("Data cad.: 10/12/2026"), QStringLiteral("Tipo de conta: DESPESA"),
                 QStringLiteral("Descrição da despesa/receita: Luz"),
                 QStringLiteral("Cliente/Fornecedor: Cia"), QStringLiteral("Valor: R$ 1.234,50"),
                 QStringLiteral("Vencimento: 20/12/2026"), QStringLiteral("Estatus: Pendente")}));
    QCOMPARE(t.mid(10, 4), (QStringList{QStringLiteral("Estatísticas"),
                                        QStringLiteral("Total de despesa: R$ 1.234,50"),
                                        QStringLiteral("Total de receita: R$ 0,00"), kGerado}));
}

void ImpressoesTest::listingFailure_data() {
    // Two failure modes: no printer at all with no draw limit (-1), or a printer that fails after
    // 5 draws in mid-listing.
    QTest::addColumn<bool>("semImpressora");
    QTest::addColumn<int>("falhaApos");
    QTest::newRow("sem impressora") << true << -1;
    QTest::newRow("falha no meio") << false << 5;
}

void ImpressoesTest::listingFailure() {
    QFETCH(bool, semImpressora);
    QFETCH(int, falhaApos);
    w = kit::form<frmprincipal>();
    preencher(w->lstcompromisso,
              {{QStringLiteral("14/12/2026"), QStringLiteral("10h "), QStringLiteral("Reunião "),
                QStringLiteral("Sala "), QStringLiteral("0 dias")},
               {QStringLiteral("15/12/2026"), QStringLiteral("11h "), QStringLiteral("Almoço "),
                QStringLiteral("Centro "), QStringLiteral("1 dias")}});
    PrintRecorder rec;
    rec.noPrinter = semImpressora;
    rec.failAfterDraws = falhaApos;
    imprimirCompromissos();
    // Either way, exactly one critical Erro message with the listing error text appears, and no
    // document stays open.
    QCOMPARE(env->messages.shown.size(), 1);
    const ShownMessage m = env->messages.shown.first();
    QCOMPARE(m.icon, platform::MsgIcon::Critical);
    QCOMPARE(m.title, QStringLiteral("Erro"));
    QCOMPARE(m.text, output::kErroImpressaoListagem);
    QVERIFY(m.text.endsWith(QLatin1Char('!')));
    QVERIFY(!platform::printer().documentOpen());
    if (semImpressora) {
        QVERIFY(rec.documents.isEmpty());
    } else {
        QCOMPARE(rec.documents.size(), 1);
        QVERIFY(rec.documents[0].aborted);
        QVERIFY(!rec.documents[0].ended);
        // The aborted document lacks the footer line, so printing stopped at the failure.
        QVERIFY(!rec.texts().contains(kGerado));
        // The next printout starts a clean document at the top of the page.
        rec.failAfterDraws = -1;
        imprimirCompromissos();
        QCOMPARE(rec.documents.size(), 2);
        QVERIFY(rec.documents[1].ended);
        // The recovered printout starts at 0,0, so the failed run's cursor position did not carry
        // over.
        QCOMPARE(rec.documents[1].texts.first().pos, QPointF(0, 0));
    }
}

void ImpressoesTest::booksPaged() {
    w = kit::form<frmprincipal>();
    preencher(w->lstlivros, {livro(1), livro(2)});
    w->lstlivros->setCurrentRow(0);
    PrintRecorder rec;
    // Size 9 before the call: the page-number line must keep this size while the rows use 11.
    platform::printer().setFontSize(9);
    imprimirLivros();

    QCOMPARE(rec.documents.size(), 1);
    QVERIFY(rec.documents[0].ended);
    // One header, one page.
    QCOMPARE(numeroPagina, 1.0);
    QCOMPARE(tituloRelatorio, QStringLiteral("RELATÓRIO DE LIVROS"));
    const auto linhas = rec.lines();
    // Title, underscore rule, captions, dash rule; then the rows.
    QCOMPARE(linhas[0].text(), QStringLiteral("RELATÓRIO DE LIVROS"));
    QCOMPARE(linhas[0].pieces[0].font.name, QStringLiteral("Arial"));
    auto& p = platform::printer();
    // Size 11 is set only to compute the column positions of the row font.
    p.setFontSize(11);
    QCOMPARE(pedacos(linhas[4]), (QStringList{QStringLiteral("Livro 1"), QStringLiteral("Autor 1"),
                                              QStringLiteral("Gênero 1"), QStringLiteral("201")}));
    // Row columns 0, 44, 88 and 108 differ from the caption columns 0, 48, 96 and 118.
    const int colunas[] = {0, 44, 88, 108};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(linhas[4].pieces[i].pos.x(), p.columnX(colunas[i]));
        QCOMPARE(linhas[4].pieces[i].font.size, 11.0);
        QVERIFY(!linhas[4].pieces[i].font.bold);
    }
    QCOMPARE(pedacos(linhas[5]),
             (QStringList{QStringLiteral("ISBN: isbn1"), QStringLiteral("Editora: Editora 1")}));
    QCOMPARE(linhas[5].pieces[1].pos.x(), p.columnX(44));
    // Each book takes three lines: the main row, ISBN with publisher, and a line holding a single
    // blank.
    QCOMPARE(linhas[6].text(), QStringLiteral(" "));
    QCOMPARE(pedacos(linhas[7]), (QStringList{QStringLiteral("Livro 2"), QStringLiteral("Autor 2"),
                                              QStringLiteral("Gênero 2"), QStringLiteral("202")}));
    QCOMPARE(linhas[10].text(), kGerado);
    QCOMPARE(linhas[11].text(), output::kDireitos);
    QCOMPARE(linhas[12].text(), configuracoes::kSiteFornecedor);
    // The page number line is last on the page, in the size in force before the header.
    QCOMPARE(linhas.last().text(), QStringLiteral("123 - QUINTAVO     -    PÁGINA: 1"));
    QCOMPARE(linhas.last().pieces[0].font.size, 9.0);
    // As with contacts, the current row ends on the last book.
    QCOMPARE(w->lstlivros->currentRow(), 1);
}

void ImpressoesTest::cdsPagedAndLongCell() {
    w = kit::form<frmprincipal>();
    QStringList longo = disco(2);
    // The second title is 120 W characters plus a blank, far wider than the 44 columns before the
    // artist.
    longo[2] = QString(120, QLatin1Char('W')) + QLatin1Char(' ');
    preencher(w->lstcds, {disco(1), longo});
    PrintRecorder rec;
    imprimirCds();
    QCOMPARE(tituloRelatorio, QStringLiteral("RELATÓRIO DE CD/DVD/VHS"));
    const auto linhas = rec.lines();
    QCOMPARE(linhas[2].pieces.first().text, QStringLiteral("TÍTULO DO CD/DVD"));
    QCOMPARE(pedacos(linhas[4]),
             (QStringList{QStringLiteral("Disco 1"), QStringLiteral("Artista 1"),
                          QStringLiteral("Drama"), QStringLiteral("DVD")}));
    QCOMPARE(pedacos(linhas[5]), (QStringList{QStringLiteral("Dist\\grav: Dist 1"),
                                              QStringLiteral("Direção: Diretor 1")}));
    auto& p = platform::printer();
    p.setFontSize(11);
    // On the second line, Direção sits at column 88 and the distributor at column 0.
    QCOMPARE(linhas[5].pieces[1].pos.x(), p.columnX(88));
    // A title past column 44 pushes the artist to the next line at its column.
    QCOMPARE(linhas[7].text(), QString(120, QLatin1Char('W')));
    QCOMPARE(pedacos(linhas[8]), (QStringList{QStringLiteral("Artista 2"), QStringLiteral("Drama"),
                                              QStringLiteral("DVD")}));
    QCOMPARE(linhas[8].pieces[0].pos.x(), p.columnX(44));
    QCOMPARE(pedacos(linhas[9]), (QStringList{QStringLiteral("Dist\\grav: Dist 2"),
                                              QStringLiteral("Direção: Diretor 2")}));
}

void ImpressoesTest::pagesBreakBeforeTheLimit() {
    w = kit::form<frmprincipal>();
    // Forty books on a 7000-high page force at least three pages.
    QList<QStringList> livros;
    for (int i = 1; i <= 40; ++i)
        livros << livro(i);
    preencher(w->lstlivros, livros);
    PrintRecorder rec(QSizeF(11185, 7000));
    imprimirLivros();
    const auto& d = rec.documents.at(0);
    QVERIFY(d.pages >= 3);
    QCOMPARE(numeroPagina, double(d.pages));
    // Each book's first line must start above this limit, 1000 below the page height. Every page
    // except the last must have been filled to at least the limit, so a break comes only once it
    // is reached.
    const double limite = 7000 - 1000;
    int proximo = 1;
    for (int pagina = 0; pagina < d.pages; ++pagina) {
        QList<RecordedText> daPagina;
        for (const auto& t : d.texts)
            if (t.page == pagina)
                daPagina << t;
        // Each page opens with its number, counting from 1. From page 2 on it uses size 11, the
        // size the rows leave in force.
        QCOMPARE(daPagina[0].text,
                 QStringLiteral("123 - QUINTAVO     -    PÁGINA: ") + QString::number(pagina + 1));
        if (pagina > 0)
            QCOMPARE(daPagina[0].font.size, 11.0);
        QCOMPARE(daPagina[1].text, QStringLiteral("RELATÓRIO DE LIVROS"));
        double ultimoFim = 0;
        for (int i = 0; i < daPagina.size(); ++i) {
            if (daPagina[i].text != QStringLiteral("Livro ") + QString::number(proximo))
                continue;
            QVERIFY(daPagina[i].pos.y() < limite);
            // The record's three lines stay on its page.
            QCOMPARE(daPagina[i + 4].text, QStringLiteral("ISBN: isbn") + QString::number(proximo));
            QCOMPARE(daPagina[i + 6].text, QStringLiteral(" "));
            // A record ends one height below the top of its blank line.
            ultimoFim = daPagina[i + 6].pos.y() + platform::printer().textHeight();
            ++proximo;
        }
        if (pagina + 1 < d.pages)
            QVERIFY(ultimoFim >= limite);
    }
    // All 40 books were found in order across the pages.
    QCOMPARE(proximo, 41);
}

void ImpressoesTest::emptyPagedList() {
    w = kit::form<frmprincipal>();
    w->lstlivros->clearRows();
    PrintRecorder rec;
    imprimirLivros();
    // With no rows, the footer date line follows the dash rule directly, one height below, on a
    // single page.
    const auto linhas = rec.lines();
    QCOMPARE(linhas[3].text().left(3), QStringLiteral("---"));
    QCOMPARE(linhas[4].text(), kGerado);
    QCOMPARE(linhas[4].y - linhas[3].y, platform::printer().textHeight());
    QCOMPARE(rec.documents[0].pages, 1);
}

void ImpressoesTest::pagedFailure() {
    w = kit::form<frmprincipal>();
    preencher(w->lstcds, {disco(1), disco(2)});
    PrintRecorder rec;
    // Twelve draws get past the header's eight texts and into the rows.
    rec.failAfterDraws = 12;
    imprimirCds();
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].title, QStringLiteral("Erro"));
    QCOMPARE(env->messages.shown[0].icon, platform::MsgIcon::Critical);
    QCOMPARE(env->messages.shown[0].text, output::kErroImpressaoPaginada);
    // The paged error text differs from the listing one and does not end in '!'.
    QVERIFY(!env->messages.shown[0].text.endsWith(QLatin1Char('!')));
    QVERIFY(rec.documents[0].aborted);
    QVERIFY(!rec.texts().contains(kGerado));

    env->messages.clear();
    // A second run with no printer shows one new message and adds no document.
    rec.noPrinter = true;
    imprimirCds();
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(rec.documents.size(), 1);
}

void ImpressoesTest::pdfEndToEnd() {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // PANDORIM_PDF sends output to a file, whose text is then extracted with pdftotext in layout
    // mode.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed");
    w = kit::form<frmprincipal>();
    preencher(w->lstlivros, {livro(1), livro(2)});
    preencher(w->lstcontato, {{QStringLiteral("7"), QStringLiteral("Carla Dias "),
                               QStringLiteral("Pessoa Física ")}});
    w->lblcontato->setText(QStringLiteral("Exibindo todos os contatos"));
    const QString pdf = env->scratch(QStringLiteral("saida.pdf"));
    qputenv("PANDORIM_PDF", pdf.toUtf8());

    const auto texto = [&] {
        QProcess proc;
        proc.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // A hung extraction yields an empty string, so the checks below fail instead of blocking.
        if (!proc.waitForFinished(30000))
            return QString();
        return QString::fromUtf8(proc.readAllStandardOutput());
    };

    imprimirLivros();
    QVERIFY(env->messages.shown.isEmpty());
    QString t = texto();
    for (const QString& s : {QStringLiteral("RELATÓRIO DE LIVROS"), QStringLiteral("NOME DO LIVRO"),
                             QStringLiteral("Livro 2"), QStringLiteral("Editora: Editora 1"),
                             QStringLiteral("123 - QUINTAVO - PÁGINA: 1"), kGerado})
        QVERIFY2(t.simplified().contains(s), qPrintable(s + QStringLiteral(" in:\n") + t));
    // The title stands above the captions and the first row beneath them.
    QVERIFY(t.indexOf(QStringLiteral("RELATÓRIO DE LIVROS")) < t.indexOf(QStringLiteral("AUTOR")));
    QVERIFY(t.indexOf(QStringLiteral("AUTOR")) < t.indexOf(QStringLiteral("Autor 1")));

    // The same file path is read again after the contacts printout.
    imprimirContatos();
    t = texto();
    QVERIFY(t.contains(QStringLiteral("AGENDA DE CONTATO")));
    QVERIFY(t.contains(QStringLiteral("Nome do contato: Carla Dias")));
    QVERIFY(t.contains(QStringLiteral("Exibindo todos os contatos")));
}

void ImpressoesTest::pdfUnwritable() {
    w = kit::form<frmprincipal>();
    preencher(w->lstanotacoes, {{QStringLiteral("1"), QStringLiteral("Nota ")}});
    // The PDF path lies in a directory the test never creates, so writing fails; the routine
    // reports the usual listing error and leaves no document open.
    qputenv("PANDORIM_PDF", env->scratch(QStringLiteral("naoexiste/saida.pdf")).toUtf8());
    imprimirAnotacoes();
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].text, output::kErroImpressaoListagem);
    QVERIFY(!platform::printer().documentOpen());
}

PANDORIM_TEST_MAIN(ImpressoesTest)
#include "test_impressoes.moc"
