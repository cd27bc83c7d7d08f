/*
 * Tests the report pages that the main form writes as HTML and as text. Each test fills the form's
 * lists and labels, queues a file path in the environment's dialog answers, and runs an export
 * procedure. It then checks the recorded dialog call, the bytes written, and the message that
 * follows. Expected files are built line by line as Latin-1 with CR LF endings. Written files are
 * split back into lines wherever a test compares only a page's head or feet. init makes a fresh
 * environment and form for every slot; cleanup unloads the form and flushes pending deletions
 * before the environment goes.
 */
#include "environment.h"
#include "output/modimpressao.h"
#include "output/paginas.h"
#include "platform/kit/form.h"
#include "platform/kit/recordlist.h"
#include "shell/frmprincipal.h"
#include "shell/procedimentos.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

using namespace testing_support;

namespace {

// The footer line each page must carry. It is compared literally, so a page matches only when
// generated at exactly this moment.
const QString kGerado = QStringLiteral("Gerado segunda-feira, 14 de dezembro de 2026 às 09:05:07");

// The procedure a table row names.
shell::Procedimento porNome(const QString& nome) {
    // A linear search over every registered procedure, comparing display names. An unknown name
    // from a data row falls through to nenhum, which then goes to shell::chamar.
    for (shell::Procedimento p : shell::todosProcedimentos())
        if (shell::nome(p) == nome)
            return p;
    return shell::Procedimento::nenhum;
}

void preencher(kit::RecordList* l, const QList<QStringList>& linhas) {
    // Cleared first, so each fill replaces the list's rows instead of adding to rows left by an
    // earlier fill in the same test.
    l->clearRows();
    for (const QStringList& linha : linhas) {
        // Column 0 creates the row, and addRow returns its index r; the remaining columns are set
        // on that row. For example, {"1","Ana "} adds a row holding "1" and puts "Ana " in column
        // 1.
        const int r = l->addRow(linha.value(0));
        for (int c = 1; c < linha.size(); ++c)
            l->setCell(r, c, linha[c]);
    }
}

QByteArray ler(const QString& caminho) {
    QFile f(caminho);
    // A visible marker instead of empty bytes, so a file that was never written cannot match an
    // expected empty file.
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

// The expected file: each line in Windows-1252 (the fixtures keep to Latin-1, where the two
// agree) followed by CR LF.
QByteArray arquivo(const QStringList& linhas) {
    QByteArray b;
    for (const QString& l : linhas)
        b += l.toLatin1() + "\r\n";
    return b;
}

QStringList linhasDe(const QByteArray& bytes) {
    // fromLatin1 maps each byte to one character. Splitting "a\r\nb\r\n" gives ["a","b",""]; the
    // trailing empty element is dropped next, leaving only real lines.
    QStringList l = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    // The isEmpty guard keeps last() from running on an empty list.
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

} // namespace

// The slots with a _data suffix supply the rows that QFETCH reads in their namesake slot.
class PaginasTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void appointmentsHtmlPage();
    void notesTextPage();
    void incomeHtmlAndTextPages();
    void pageHeadsAndFeet_data();
    void pageHeadsAndFeet();
    void cancelWritesNothing();
    void emptyListGivesAFullPage();
    void replacesTheFileAndOpensOnYes();
    void failedSaveReportsAndDoesNotAsk();
    void proceduresAreRegistered();

private:
    // Queues the scratch path as the next save-dialog answer before the procedure runs, since the
    // procedure asks for its path itself. Each call queues exactly one answer, so two calls in one
    // test need two saves.
    QString salvar(const QString& nome, void (*procedimento)()) {
        const QString caminho = env->scratch(nome);
        env->files.answers.push_back(caminho);
        procedimento();
        return caminho;
    }
    // Owned here; reset in cleanup only after the form is unloaded and deferred deletions have
    // run.
    std::unique_ptr<TestEnvironment> env;
    // Not owned. It points to the form made in init and is used only within one test.
    frmprincipal* w = nullptr;
};

void PaginasTest::init() {
    env = std::make_unique<TestEnvironment>();
    // Set before the form is made, so the value is already in the settings when kit::form builds
    // frmprincipal.
    env->settings.set(QStringLiteral("Quintavor"), QStringLiteral("configurações"),
                      QStringLiteral("TelaInicio"), QStringLiteral("Ferramentas"));
    w = kit::form<frmprincipal>();
}

void PaginasTest::cleanup() {
    if (auto* f = kit::loadedForm<frmprincipal>())
        kit::unloadForm(f);
    // Runs the deletions that unloading queued, so those widgets are destroyed while the
    // environment they may use still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    env.reset();
}

void PaginasTest::appointmentsHtmlPage() {
    // The trailing spaces, the angle brackets and the check mark test escaping. The page is
    // expected to keep the space before &nbsp;, to write &lt; and &gt;, and to write the mark as a
    // numeric reference.
    preencher(w->lstcompromisso, {{QStringLiteral("14/12/2026"), QStringLiteral("10h "),
                                   QStringLiteral("Reunião <urgente> "),
                                   QString::fromUtf8("Sala ✓ "), QStringLiteral("0 dias")}});
    // The ampersand here must come out as &amp; in the page's subtitle line.
    w->lblcompromissos->setText(QStringLiteral("Filtrando dados entre as datas de 01/12 & 31/12"));
    // Hidden beforehand, so the recorder below can show that the bar becomes visible while the
    // page is written.
    w->barracompromissos->hide();
    QList<bool> visivelAoEscrever;
    // Records, at each value change, whether the bar is showing. The expected {true, true} means
    // two visible updates during the write, and the check after it shows the bar hidden again.
    connect(w->barracompromissos, &QProgressBar::valueChanged, w,
            [&] { visivelAoEscrever << !w->barracompromissos->isHidden(); });

    // The procedure is passed as a plain function pointer, which salvar calls with no arguments.
    const QString caminho = salvar(QStringLiteral("comp.html"), exportarCompromissosHTML);

    // Exactly one dialog call is expected, which is the save dialog.
    QCOMPARE(env->files.calls.size(), 1);
    QCOMPARE(env->files.calls[0].kind, QStringLiteral("save"));
    QCOMPARE(env->files.calls[0].title, QStringLiteral("Salvar relatório em html"));
    QCOMPARE(env->files.calls[0].filter, QStringLiteral("Arquivos HTML(*.html)|*.html"));
    const QByteArray esperado =
        arquivo({QStringLiteral("<html>"),
                 QStringLiteral("<head>"),
                 QStringLiteral("<title>LISTA DE COMPROMISSO</title>"),
                 QStringLiteral("<p><font face='Arial'>"),
                 QStringLiteral("<center><b>LISTA DE COMPROMISSO</b>"),
                 QStringLiteral("<hr>"),
                 QStringLiteral("Filtrando dados entre as datas de 01/12 &amp; 31/12"),
                 QStringLiteral("<br>"),
                 QStringLiteral("</center></font></p>"),
                 QStringLiteral("<table border='2' align='center'>"),
                 QStringLiteral(""),
                 QStringLiteral("<tr>"),
                 QStringLiteral("<TH nowrap bgcolor='#FFFFCC'>Data</th>"),
                 QStringLiteral("<TH nowrap bgcolor='#FFFFCC'>Hora</th>"),
                 QStringLiteral("<TH nowrap bgcolor='#FFFFCC'>Título do compromisso</th>"),
                 QStringLiteral("<TH nowrap bgcolor='#FFFFCC'>Local do compromisso</th>"),
                 QStringLiteral("<TH nowrap bgcolor='#FFFFCC'>Estatus</th>"),
                 QStringLiteral("</tr>"),
                 QStringLiteral("<tr>"),
                 QStringLiteral("<td nowrap>14/12/2026&nbsp;</td>"),
                 QStringLiteral("<td nowrap>10h &nbsp;</td>"),
                 QStringLiteral("<td nowrap>Reunião &lt;urgente&gt; &nbsp;</td>"),
                 QStringLiteral("<td nowrap>Sala &#10003; &nbsp;</td>"),
                 QStringLiteral("<td nowrap>0 dias&nbsp;</td>"),
                 QStringLiteral("</tr>"),
                 QStringLiteral("</table>"),
                 QStringLiteral("<p><font face='Arial'><center>"),
                 kGerado + QStringLiteral("<br>"),
                 QStringLiteral("<br>"),
                 QStringLiteral("<b>Quintavo</b><br>"),
                 QStringLiteral("<br>"),
                 output::kDireitos + QStringLiteral("<br>"),
                 QStringLiteral(
                     "<p><a href='https://quintavo.example'>https://quintavo.example</a></p><br>"),
                 QStringLiteral("</center></font></p>")});
    QCOMPARE(ler(caminho), esperado);
    QCOMPARE(visivelAoEscrever, (QList<bool>{true, true}));
    QVERIFY(w->barracompromissos->isHidden());

    QCOMPARE(env->messages.shown.size(), 1);
    const ShownMessage m = env->messages.shown[0];
    QCOMPARE(m.icon, platform::MsgIcon::Question);
    QCOMPARE(m.title, QStringLiteral("Visualizar"));
    QCOMPARE(m.text, QStringLiteral("Os dados foram salvos com sucesso para arquivo, deseja abrir "
                                    "o arquivo agora?"));
    QCOMPARE(m.buttons, platform::MsgButtons::YesNo);
    QVERIFY(env->shell.opened.isEmpty()); // answered No
}

void PaginasTest::notesTextPage() {
    // The check mark in row two is outside Latin-1, and the expected line carries '?' in its
    // place. The title column is 20 characters wide: "Compras" is 7 plus 13 spaces, and "Zoë ?" is
    // 5 plus 15, so each cell's own trailing space is not added on top.
    preencher(w->lstanotacoes, {{QStringLiteral("1"), QStringLiteral("Compras ")},
                                {QStringLiteral("2"), QString::fromUtf8("Zoë ✓ ")}});
    const QString caminho = salvar(QStringLiteral("notas.txt"), exportarAnotacoesTXT);
    QCOMPARE(env->files.calls[0].title, QStringLiteral("Salvar relatório em txt"));
    QCOMPARE(env->files.calls[0].filter, QStringLiteral("Arquivos de Texto(*.txt)|*.txt"));
    const QByteArray esperado = arquivo(
        {QStringLiteral("Relatórios de Anotações"), QStringLiteral(""),
         QStringLiteral("ID  Título da anotação  "), QStringLiteral("**  ******************  "),
         QStringLiteral("1   Compras") + QString(13, u' '),
         QStringLiteral("2   Zoë ?") + QString(15, u' '), QStringLiteral(""), kGerado,
         QStringLiteral(""), QStringLiteral("Quintavo"), QStringLiteral(""), output::kDireitos,
         QStringLiteral("https://quintavo.example")});
    QCOMPARE(ler(caminho), esperado);
}

void PaginasTest::incomeHtmlAndTextPages() {
    preencher(w->lstlucrodesp,
              {{QStringLiteral("10/12/2026"), QStringLiteral("DESPESA "), QStringLiteral("Luz "),
                QStringLiteral("Cia "), QStringLiteral("R$ 1.234,50"), QStringLiteral("20/12/2026"),
                QStringLiteral("Pendente ")}});
    w->lblestatuslc->setText(
        QStringLiteral("Total de despesa: R$ 1.234,50\nTotal de receita: R$ 0,00"));

    // The file name is read back from salvar's return and split into lines, so only the head and
    // the part after the table are compared.
    const QStringList html = linhasDe(ler(salvar(QStringLiteral("c.html"), exportarContasHTML)));
    QCOMPARE(
        html.mid(0, 6),
        (QStringList{QStringLiteral("<html>"), QStringLiteral("<head>"),
                     QStringLiteral("<title>Relatórios de Lucros e Despesas</title>"),
                     QStringLiteral("<center><b>RELATÓRIOS DE LUCROS E DESPESAS</b><br></center>"),
                     QStringLiteral("<br>"), QStringLiteral("<table border='2' align='center'>")}));
    // Locates the end of the table. fim > 0 rejects both a missing table (-1) and a table at the
    // very first line.
    const qsizetype fim = html.indexOf(QStringLiteral("</table>"));
    QVERIFY(fim > 0);
    QCOMPARE(
        html.mid(fim + 1),
        (QStringList{
            QStringLiteral("<BR><p><font face='Arial'><center>"),
            QStringLiteral("<b>ESTATÍSTICAS</b><br><br>Total de despesa: R$ 1.234,50"),
            QStringLiteral("Total de receita: R$ 0,00"),
            QStringLiteral("<br><br>") + kGerado + QStringLiteral("<br>"), QStringLiteral("<br>"),
            QStringLiteral("Quintavo<br>"), QStringLiteral("<br>"),
            output::kDireitos + QStringLiteral("<br>"),
            QStringLiteral("<p><a href='https://quintavo.example'>https://quintavo.example</a></p>"
                           "<br>"),
            QStringLiteral("</center></font></p>")}));

    const QStringList txt = linhasDe(ler(salvar(QStringLiteral("c.txt"), exportarContasTXT)));
    QCOMPARE(txt.mid(0, 2),
             (QStringList{QStringLiteral("Relatórios de Lucros e Despesas"), QStringLiteral("")}));
    QVERIFY(txt[2].startsWith(QStringLiteral("Data cad.   Tipo de conta  ")));
    QVERIFY(txt[4].startsWith(QStringLiteral("10/12/2026  DESPESA        Luz ")));
    QCOMPARE(txt.mid(5),
             (QStringList{QStringLiteral(""), QStringLiteral("Estatísticas"),
                          QStringLiteral("Total de despesa: R$ 1.234,50"),
                          QStringLiteral("Total de receita: R$ 0,00"), QStringLiteral(""), kGerado,
                          QStringLiteral(""), QStringLiteral("Quintavo"), QStringLiteral(""),
                          output::kDireitos, QStringLiteral("https://quintavo.example")}));
}

void PaginasTest::pageHeadsAndFeet_data() {
    // Each row names a procedure, its save dialog title, the page's expected first lines, and the
    // footer line that is expected two lines after the generated line in HTML.
    QTest::addColumn<QString>("procedimento");
    QTest::addColumn<QString>("tituloDialogo");
    QTest::addColumn<QStringList>("inicio");
    QTest::addColumn<QString>("produto"); // the line after "<br>" following "Gerado" (HTML)
    // The label text is kept unescaped here; the test slot rewrites it to its escaped form for
    // HTML rows.
    QTest::newRow("contatos html")
        << QStringLiteral("exportarContatosHTML")
        << QStringLiteral("Salvar lista de contatos em html")
        << QStringList{QStringLiteral("<html>"),
                       QStringLiteral("<head>"),
                       QStringLiteral("<title>AGENDA DE CONTATOS</title>"),
                       QStringLiteral("<p><font face='Arial'>"),
                       QStringLiteral("<center><b>AGENDA DE CONTATOS</b>"),
                       QStringLiteral("<hr>"),
                       QStringLiteral("Exibindo <todos>")}
        << "<b>Quintavo</b><br>";
    QTest::newRow("contatos txt") << "exportarContatosTXT"
                                  << "Salvar lista de contatos em txt"
                                  << QStringList{QStringLiteral("AGENDA DE CONTATO"),
                                                 QStringLiteral(""),
                                                 QStringLiteral("Exibindo <todos>"),
                                                 QStringLiteral("")}
                                  << "";
    QTest::newRow("compromissos txt")
        << "exportarCompromissosTXT"
        << "Salvar relatório em txt"
        << QStringList{QStringLiteral("LISTA DE COMPROMISSO"), QStringLiteral(""),
                       QStringLiteral("Exibindo todos os compromissos"), QStringLiteral("")}
        << QStringLiteral("");
    QTest::newRow("livros html")
        << QStringLiteral("exportarLivrosHTML") << QStringLiteral("Salvar relatório em html")
        << QStringList{QStringLiteral("<html>"), QStringLiteral("<head>"),
                       QStringLiteral("<title>Relatórios de livros em HTML</title>"),
                       QStringLiteral("<center><b>RELATÓRIOS DE LIVROS EM HTML</b><br></center>"),
                       QStringLiteral("<br>")}
        << "Velmaro<br>";
    QTest::newRow("livros txt") << "exportarLivrosTXT" << QStringLiteral("Salvar relatório em txt")
                                << QStringList{QStringLiteral("LISTA DE LIVROS"),
                                               QStringLiteral("")}
                                << "";
    QTest::newRow("cds html")
        << QStringLiteral("exportarCdsHTML") << QStringLiteral("Salvar relatório em html")
        << QStringList{QStringLiteral("<html>"), QStringLiteral("<head>"),
                       QStringLiteral("<title>Relatórios de CD/DVD/VHS em HTML</title>"),
                       QStringLiteral(
                           "<center><b>RELATÓRIOS DE CD/DVD/VHS EM HTML</b><br></center>"),
                       QStringLiteral("<br>")}
        << "Quintavo<br>";
    QTest::newRow("cds txt") << "exportarCdsTXT"
                             << "Salvar relatório em txt"
                             << QStringList{QStringLiteral("Relatórios de CD/DVD/VHS em HTML"),
                                            QStringLiteral("")}
                             << QStringLiteral("");
    QTest::newRow("anotacoes html")
        << QStringLiteral("exportarAnotacoesHTML") << QStringLiteral("Salvar relatório em html")
        << QStringList{QStringLiteral("<html>"), QStringLiteral("<head>"),
                       QStringLiteral("<title>Relatórios de Anotações</title>"),
                       QStringLiteral("<center><b>RELATÓRIOS DE ANOTAÇÕES</b><br></center>"),
                       QStringLiteral("<br>")}
        << "Quintavo<br>";
}

void PaginasTest::pageHeadsAndFeet() {
    QFETCH(QString, procedimento);
    QFETCH(QString, tituloDialogo);
    QFETCH(QStringList, inicio);
    QFETCH(QString, produto);
    // Both labels are set with angle brackets, so the HTML rows show that the subtitle is escaped.
    w->lblcontato->setText(QStringLiteral("Exibindo <todos>"));
    w->lblcompromissos->setText(QStringLiteral("Exibindo todos os compromissos"));
    // Every list gets one row, so no procedure in the table writes an empty page.
    preencher(w->lstcontato, {{QStringLiteral("1"), QStringLiteral("Ana ")}});
    preencher(w->lstcompromisso, {{QStringLiteral("14/12/2026"), QStringLiteral("10h ")}});
    preencher(w->lstlivros, {{QStringLiteral("1"), QStringLiteral("01/01/2026"),
                              QStringLiteral("isbn "), QStringLiteral("Livro ")}});
    preencher(w->lstcds,
              {{QStringLiteral("1"), QStringLiteral("01/01/2026"), QStringLiteral("Disco ")}});
    preencher(w->lstanotacoes, {{QStringLiteral("1"), QStringLiteral("Nota ")}});

    // A single path with no extension serves both the HTML and the text rows.
    const QString caminho = env->scratch(QStringLiteral("saida"));
    env->files.answers.push_back(caminho);
    // Runs the procedure by its registered name, which also checks that the name resolves to
    // something callable.
    QVERIFY(shell::chamar(porNome(procedimento)));
    QCOMPARE(env->files.calls.size(), 1);
    QCOMPARE(env->files.calls[0].title, tituloDialogo);

    const bool html = procedimento.endsWith(QLatin1String("HTML"));
    QStringList linhas = linhasDe(ler(caminho));
    // Only HTML pages escape the label, so only their expected subtitle line is rewritten.
    if (html && inicio.last().startsWith(QLatin1String("Exibindo")))
        inicio.last() = QStringLiteral("Exibindo &lt;todos&gt;");
    QCOMPARE(linhas.mid(0, inicio.size()), inicio);
    // In HTML, the generated line ends with <br>. gerado > 0 confirms the line is present and is
    // not the page's first line.
    const qsizetype gerado =
        html ? linhas.indexOf(kGerado + QStringLiteral("<br>")) : linhas.indexOf(kGerado);
    QVERIFY(gerado > 0);
    if (html) {
        // gerado + 2 skips the lone "<br>" line. In the appointments page, the generated line is
        // followed by "<br>" and then the bold name line.
        QCOMPARE(linhas.mid(gerado + 2, 1), QStringList{produto});
        QCOMPARE(linhas.last(), QStringLiteral("</center></font></p>"));
    } else {
        QCOMPARE(linhas.mid(gerado),
                 (QStringList{kGerado, QStringLiteral(""), QStringLiteral("Quintavo"),
                              QStringLiteral(""), output::kDireitos,
                              QStringLiteral("https://quintavo.example")}));
    }
}

void PaginasTest::cancelWritesNothing() {
    preencher(w->lstlivros, {{QStringLiteral("1"), QStringLiteral("01/01/2026"),
                              QStringLiteral("isbn "), QStringLiteral("Livro ")}});
    w->barralivros->hide();
    // The empty path is the dialog's answer in this test; nothing is expected to be written,
    // shown, or revealed afterwards.
    env->files.answers.push_back(QString());
    exportarLivrosHTML();
    QCOMPARE(env->files.calls.size(), 1);
    QVERIFY(env->messages.shown.isEmpty());
    QVERIFY(w->barralivros->isHidden());
    // An empty scratch folder shows that no file, even a partial one, was created.
    QVERIFY(QDir(env->scratch(QString())).isEmpty());
}

void PaginasTest::emptyListGivesAFullPage() {
    w->lstcds->clearRows();
    const QStringList html = linhasDe(ler(salvar(QStringLiteral("vazio.html"), exportarCdsHTML)));
    // With no rows, the head's "<br>" is followed directly by the footer opener, with no table
    // lines, giving 13 lines in all.
    QCOMPARE(html.mid(4, 2), (QStringList{QStringLiteral("<br>"),
                                          QStringLiteral("<BR><p><font face='Arial'><center>")}));
    QCOMPARE(html.size(), 13);
    const QStringList txt = linhasDe(ler(salvar(QStringLiteral("vazio.txt"), exportarCdsTXT)));
    // The text page likewise goes from the title and its blank line straight to a second blank
    // line and the generated line.
    QCOMPARE(txt.mid(0, 4), (QStringList{QStringLiteral("Relatórios de CD/DVD/VHS em HTML"),
                                         QStringLiteral(""), QStringLiteral(""), kGerado}));
    // Each of the two exports asks to view the file once. No Yes answer is queued, so nothing is
    // opened.
    QCOMPARE(env->messages.count(QStringLiteral("Visualizar")), 2);
}

void PaginasTest::replacesTheFileAndOpensOnYes() {
    const QString caminho = env->scratch(QStringLiteral("existente.txt"));
    {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 5000 bytes, much longer than the one-note page, so a page written over the old file
        // without truncating it would leave 'x' bytes behind.
        f.write(QByteArray(5000, 'x'));
    }
    preencher(w->lstanotacoes, {{QStringLiteral("1"), QStringLiteral("Nota ")}});
    env->files.answers.push_back(caminho);
    // Yes to the view question should open the written file through the shell.
    env->messages.answers.push_back(platform::MsgAnswer::Yes);
    exportarAnotacoesTXT();
    const QByteArray b = ler(caminho);
    QVERIFY(b.startsWith("Relat\xf3rios de Anota\xe7\xf5"
                         "es\r\n"));
    // None of the old content may survive, so the file is truncated or replaced rather than
    // written over in place.
    QVERIFY(!b.contains("xxx"));
    QCOMPARE(env->shell.opened, QList<QUrl>{QUrl::fromLocalFile(caminho)});
}

void PaginasTest::failedSaveReportsAndDoesNotAsk() {
    // A regular file where the folder should be: nothing can be written there.
    const QString pasta = env->scratch(QStringLiteral("arquivo"));
    {
        QFile f(pasta);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    preencher(w->lstcontato, {{QStringLiteral("1"), QStringLiteral("Ana ")}});
    // This path lies under a regular file, so creating lista.html fails.
    env->files.answers.push_back(pasta + QStringLiteral("/lista.html"));
    // Yes is queued, but the only message expected is the error, and no file is opened.
    env->messages.answers.push_back(platform::MsgAnswer::Yes);
    exportarContatosHTML();
    QCOMPARE(env->messages.shown.size(), 1);
    const ShownMessage m = env->messages.shown[0];
    QCOMPARE(m.icon, platform::MsgIcon::Critical);
    QCOMPARE(m.title, QStringLiteral("Erro"));
    // The prefix "Ocorreu o seguinte erro: " is 25 characters long, so size > 25 requires some
    // error text after it.
    QVERIFY2(m.text.startsWith(QStringLiteral("Ocorreu o seguinte erro: ")) && m.text.size() > 25,
             qPrintable(m.text));
    QVERIFY(env->shell.opened.isEmpty());
    // The progress bar is hidden again even though the save failed.
    QVERIFY(w->barracontato->isHidden());
}

void PaginasTest::proceduresAreRegistered() {
    using P = shell::Procedimento;
    // All 18 print and export procedures of the pages; a failure message names the missing one
    // through shell::nome.
    for (P p :
         {P::imprimirContatos, P::imprimirCompromissos, P::imprimirAnotacoes, P::imprimirContas,
          P::imprimirLivros, P::imprimirCds, P::exportarContatosHTML, P::exportarContatosTXT,
          P::exportarCompromissosHTML, P::exportarCompromissosTXT, P::exportarAnotacoesHTML,
          P::exportarAnotacoesTXT, P::exportarLivrosHTML, P::exportarLivrosTXT, P::exportarCdsHTML,
          P::exportarCdsTXT, P::exportarContasHTML, P::exportarContasTXT})
        QVERIFY2(shell::existe(p), qPrintable(shell::nome(p)));
}

PANDORIM_TEST_MAIN(PaginasTest)
#include "test_paginas.moc"
