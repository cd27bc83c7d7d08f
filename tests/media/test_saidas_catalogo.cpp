// The catalog window's saved lists and printouts: the files of the chosen disc and the files
// of the last scan, written through the fake save dialog and printed on the recording surface.

#include "catalogofixture.h"
#include "output/modimpressao.h"
#include "printrecorder.h"

#include <QLabel>
#include <QListWidget>

using namespace Qt::StringLiterals;

using namespace testing_support;
using platform::MsgIcon;

namespace {

// The message texts the window must show for an empty list and for a successful save, and the
// printed report title.
const QString kVazia = QStringLiteral("A lista de arquivos está vazia!");
const QString kSalva = QStringLiteral("Lista salva com sucesso!");
const QString kTitulo = QStringLiteral("RELATÓRIO DE ARQUIVOS EM CD-ROM/DVD-ROM");

// The lines of a saved file, which must be Windows-1252 with CR LF after every line.
QStringList lerLinhas(const QString& caminho) {
    QFile f(caminho);
    // A missing file or wrong line ends yield a single marker line instead of failing here, so the
    // comparison against the expected lines shows the marker.
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<sem arquivo>")};
    const QByteArray bytes = f.readAll();
    if (!bytes.endsWith("\r\n") || bytes.count('\n') != bytes.count("\r\n"))
        return {QStringLiteral("<fins de linha errados>")};
    // Reading as Latin-1 works because the expected texts hold only accented letters that Latin-1
    // and Windows-1252 share. The split leaves one empty string after the final CR LF, which
    // removeLast drops.
    QStringList linhas = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    linhas.removeLast();
    return linhas;
}

// The fixed head of every saved HTML list. It ends with the <tr> that opens the column header row,
// which celulasCabecalho fills and closes.
QStringList cabecaHtml() {
    return {u"<html>"_s,
            u"<head>"_s,
            u"<meta http-equiv='Content-Language' content='pt-br'>"_s,
            u"<meta http-equiv='Content-Type' content='text/html; charset=windows-1252'>"_s,
            u"<title>Lista de Arquivos do cd/dvd</title>"_s,
            u"<style fprolloverstyle>A:hover {color: red; font-weight: bold}"_s,
            u"</style>"_s,
            u"<body topmargin='0' leftmargin='0' rightmargin='0' bottommargin='0' "
            "marginwidth='0' marginheight='0'>"_s,
            u"<table border='1' width='100%' height='50'>"_s,
            u"<tr>"_s,
            u"<td bgcolor='#99CCFF'>"_s,
            u"<p align='center'>"_s,
            u"<font face='Courier' style='font-size: 20pt; font-style: italic'><b>"_s,
            u"Lista de Arquivos do CD/DVD</b></font></td>"_s,
            u"</tr>"_s,
            u"</table>"_s,
            u"<table border='1' width='100%'>"_s,
            u"<tr>"_s};
}

QStringList celulasCabecalho(const QStringList& legendas) {
    QStringList out;
    for (const QString& l : legendas)
        out << u"<td bgcolor='#008080'><font color='#FFFFFF'><b>"_s + l + u"</b></font></td>"_s;
    out << u"</tr>"_s;
    return out;
}

// The footer takes its site and rights lines from output, so the expected page follows those
// values.
QStringList pe() {
    const QString site = output::siteFornecedor();
    return {u"</table>"_s,
            u"</table>"_s,
            u"<table border='1' width='100%' height='50'>"_s,
            u"<tr>"_s,
            u"<td bgcolor='#99CCFF'>"_s,
            u"<p align='center'>"_s,
            u"<font face='Courier' style='font-size: 14pt'>Gerado com o Velmaro<br>"_s,
            output::kDireitosAutor + u"<br>"_s,
            u"<a href='"_s + site + u"'>"_s + site + u"</a> </font></td>"_s,
            u"</tr>"_s,
            u"</table>"_s,
            u"</body>"_s,
            u"</html>"_s};
}

// The text footer: a 135-dash rule, the generation line, a blank line, then name, rights and site.
// The generation line is compared word for word.
QStringList peTexto() {
    return {QString(135, u'-'),
            u"Gerado em segunda-feira, 14 de dezembro de 2026 às 09:05:07"_s,
            u""_s,
            u"Velmaro"_s,
            output::kDireitosAutor,
            output::siteFornecedor()};
}

// Every piece printed in a document, in drawing order.
QStringList pecas(const RecordedDocument& d) {
    QStringList t;
    for (const auto& p : d.texts)
        t << p.text;
    return t;
}

// The line whose first piece is `texto`; -1 when none.
int linhaQueComeca(const QList<PrintedLine>& linhas, const QString& texto) {
    for (int i = 0; i < linhas.size(); ++i)
        if (!linhas[i].pieces.isEmpty() && linhas[i].pieces[0].text == texto)
            return i;
    return -1;
}

// The texts of one printed line in order, so a whole row can be compared at once.
QStringList pedacos(const PrintedLine& l) {
    QStringList t;
    for (const auto& p : l.pieces)
        t << p.text;
    return t;
}

} // namespace

class SaidasCatalogoTest : public QObject {
    Q_OBJECT
private slots:
    // Each test builds a new fixture, so queued dialog answers and shown messages never carry over
    // between tests.
    void init();
    void cleanup();

    void discHtml();
    void discText();
    void scanHtmlAndText();
    void emptyListsAndCancel();
    void saveFailureIsNoSuccess();
    void discPrintout();
    void scanPrintoutAndPageBreak();
    void printoutChecksAndFailures();

private:
    // The disc "Fotos & <cia>" with two files, chosen and listed.
    void listarDisco();
    // The preview scan of a tree of three files.
    void varrer();
    // Queues a path in the scratch folder as the fake save dialog's next answer and returns it for
    // reading back. A click with no queued answer acts as a cancelled dialog.
    QString salvar(const QString& nome);

    // Owned here and rebuilt by init for each test.
    std::unique_ptr<CatalogoFixture> f;
};

void SaidasCatalogoTest::init() {
    f = std::make_unique<CatalogoFixture>();
}

void SaidasCatalogoTest::cleanup() {
    f.reset();
}

void SaidasCatalogoTest::listarDisco() {
    // The title, a name and the comment hold "<", ">" and "&" to exercise HTML escaping. "Misto"
    // comes back as the data type and "praia & sol" as the comment.
    f->semear(u"Fotos & <cia>"_s, {u"a<b>.jpg"_s, u"ção.txt"_s}, u"Misto"_s, u"praia & sol"_s);
    // Loading the titles lists no files; they appear only after the title is clicked.
    f->w->cmdlistam->click();
    QVERIFY(f->clicarTitulo(u"Fotos & <cia>"_s));
    QCOMPARE(f->w->lstcdsarquivos->rowCount(), 2);
}

void SaidasCatalogoTest::varrer() {
    // um.txt is exactly one megabyte, so its size cell reads "1,00 MB"; the other two files are
    // empty.
    f->criar({{u"um.txt"_s, 1048576}, {u"p/dois.mp3"_s, 0}, {u"p/q/tres.zip"_s, 0}});
    QVERIFY(f->escolherDisco());
    f->w->cmdincluirm->click();
    f->w->cmdverificar->click();
    QCOMPARE(f->w->lstarquivoinc->rowCount(), 3);
}

QString SaidasCatalogoTest::salvar(const QString& nome) {
    const QString caminho = f->env.scratch(nome);
    f->env.files.answers.push_back(caminho);
    return caminho;
}

// The save walks the rows from the first, so the selection set here ends on the last row. The
// dialog must be a save dialog with the given title and filter, and success is reported as an
// Information message titled "Info".
void SaidasCatalogoTest::discHtml() {
    listarDisco();
    f->w->lstcdsarquivos->setCurrentRow(0);
    const QString arquivo = salvar(u"disco.html"_s);
    f->w->cmdcsalvarhtml->click();
    QCOMPARE(f->env.files.calls.size(), 1);
    QCOMPARE(f->env.files.calls[0].kind, u"save"_s);
    QCOMPARE(f->env.files.calls[0].title, u"Define o local para salvar o arquivo"_s);
    // The filter is a description and a pattern joined by "|".
    QCOMPARE(f->env.files.calls[0].filter, u"Arquivos HTML(*.html)|*.html"_s);
    QCOMPARE(f->textos(), QStringList{kSalva});
    QCOMPARE(f->env.messages.shown[0].title, u"Info"_s);
    QCOMPARE(f->env.messages.shown[0].icon, MsgIcon::Information);

    // The cells are escaped: a file name is data, never markup.
    const QStringList esperado =
        cabecaHtml() +
        celulasCabecalho({u"Nome do arquivo"_s, u"Titulo do cd"_s, u"Comentários"_s,
                          u"Tipo de dados"_s, u"Local do arquivo"_s}) +
        QStringList{u"<tr><td>a&lt;b&gt;.jpg</td><td>Fotos &amp; &lt;cia&gt;</td><td>praia &amp; "
                    "sol</td><td>Misto</td><td>/media/disco/a&lt;b&gt;.jpg</td>"_s,
                    u"</tr>"_s,
                    u"<tr><td>ção.txt</td><td>Fotos &amp; &lt;cia&gt;</td><td>praia &amp; "
                    "sol</td><td>Misto</td><td>/media/disco/ção.txt</td>"_s,
                    u"</tr>"_s} +
        pe();
    QCOMPARE(lerLinhas(arquivo), esperado);
    QCOMPARE(f->w->lstcdsarquivos->currentRow(), 1); // the last row written stays selected
}

// The text list isn't escaped: names and title appear as typed. Each file takes four lines plus a
// line of two spaces, and the media type comes from the last three letters upper-cased.
void SaidasCatalogoTest::discText() {
    listarDisco();
    const QString arquivo = salvar(u"disco.txt"_s);
    f->w->cmdcsalvartxt->click();
    QCOMPARE(f->env.files.calls[0].filter, u"Arquivos de texto|*.txt"_s);
    QCOMPARE(f->textos(), QStringList{kSalva});
    QStringList esperado = {u"LISTA DE ARQUIVOS DO CD/DVD"_s, u"Relatório gerado em TXT"_s,
                            QString(135, u'-')};
    for (const char* nome : {"a<b>.jpg", "ção.txt"}) {
        const QString n = QString::fromUtf8(nome);
        esperado << u" Nome do arquivo: "_s + n + u"  -  Título do cd: Fotos & <cia>"_s
                 << u" Comentários: praia & sol - Tipo de dados: Misto"_s
                 << u" Tipo de mídia: Arquivo "_s + n.right(3).toUpper() + u" - Tamanho: 0,01 MB"_s
                 << u" Local do arquivo: /media/disco/"_s + n << u"  "_s;
    }
    esperado += peTexto();
    QCOMPARE(lerLinhas(arquivo), esperado);
}

// Both saves report success. The expected rows are rebuilt from the list's own cells, so this
// checks the layout and column order. Only row 0's size cell is checked directly, which also pins
// um.txt as the first row.
void SaidasCatalogoTest::scanHtmlAndText() {
    varrer();
    const QString html = salvar(u"varredura.html"_s);
    f->w->cmdihtml->click();
    const QString txt = salvar(u"varredura.txt"_s);
    f->w->cmditxt->click();
    QCOMPARE(f->textos(), QStringList({kSalva, kSalva}));

    kit::RecordList* l = f->w->lstarquivoinc;
    QStringList linhasHtml, linhasTxt;
    for (int i = 0; i < 3; ++i) {
        linhasHtml << u"<tr><td>"_s + l->cell(i, 0) + u"</td><td>"_s + l->cell(i, 1) +
                          u"</td><td>"_s + l->cell(i, 2) + u"</td><td>"_s + l->cell(i, 3) +
                          u"</td>"_s
                   << u"</tr>"_s;
        linhasTxt << u" Nome do arquivo: "_s + l->cell(i, 0) + u"  -  Tamanho: "_s + l->cell(i, 1)
                  << u" Tipo de arquivo: "_s + l->cell(i, 2)
                  << u" Local do arquivo: "_s + l->cell(i, 3) << u"  "_s;
    }
    QCOMPARE(l->cell(0, 1), u"1,00 MB"_s);
    QCOMPARE(lerLinhas(html), cabecaHtml() +
                                  celulasCabecalho({u"Nome do arquivo"_s, u"Tamanho"_s,
                                                    u"Tipo de arquivo"_s, u"Local do arquivo"_s}) +
                                  linhasHtml + pe());
    QCOMPARE(lerLinhas(txt), QStringList({u"LISTA DE ARQUIVOS DO CD/DVD"_s,
                                          u"Relatório gerado em TXT"_s, QString(135, u'-')}) +
                                 linhasTxt + peTexto());
}

void SaidasCatalogoTest::emptyListsAndCancel() {
    // Every output of an empty list is refused, but the disc's page, which has its headers.
    f->w->cmdcsalvartxt->click();
    f->w->cmdcimprimir->click();
    f->w->cmdihtml->click();
    f->w->cmditxt->click();
    f->w->cmdiimprimir->click();
    // Five refusals, all with an exclamation icon, and no file dialog opened for any of them.
    QCOMPARE(f->textos(), QStringList(5, kVazia));
    QCOMPARE(f->env.messages.shown[0].icon, MsgIcon::Exclamation);
    QVERIFY(f->env.files.calls.isEmpty());
    // The disc HTML page is still saved for an empty list: head, column headers and footer with no
    // rows between.
    const QString arquivo = salvar(u"vazia.html"_s);
    f->w->cmdcsalvarhtml->click();
    QCOMPARE(f->textos().last(), kSalva);
    QCOMPARE(lerLinhas(arquivo),
             cabecaHtml() +
                 celulasCabecalho({u"Nome do arquivo"_s, u"Titulo do cd"_s, u"Comentários"_s,
                                   u"Tipo de dados"_s, u"Local do arquivo"_s}) +
                 pe());

    // A cancelled dialog writes nothing and says nothing.
    listarDisco();
    // Messages are cleared so the check sees only this click. The dialog was opened, which makes a
    // second call after the earlier HTML save, and it wrote nothing.
    f->env.messages.clear();
    f->w->cmdcsalvartxt->click();
    QVERIFY(f->env.messages.shown.isEmpty());
    QCOMPARE(f->env.files.calls.size(), 2);
}

void SaidasCatalogoTest::saveFailureIsNoSuccess() {
    listarDisco();
    // The folder in this path doesn't exist, so writing fails. Exactly one message follows, a
    // Critical "Erro" with the error prefix, and no success message.
    f->env.files.answers.push_back(f->env.scratch(u"nao-existe/disco.txt"_s));
    f->w->cmdcsalvartxt->click();
    QCOMPARE(f->env.messages.shown.size(), 1);
    QCOMPARE(f->env.messages.shown[0].title, u"Erro"_s);
    QCOMPARE(f->env.messages.shown[0].icon, MsgIcon::Critical);
    QVERIFY(f->textos()[0].startsWith(u"Ocorreu o seguinte erro: "_s));
}

void SaidasCatalogoTest::discPrintout() {
    // Created before the print, so it records what the window draws.
    PrintRecorder rec;
    listarDisco();
    f->w->lstcdsarquivos->setCurrentRow(0);
    f->w->cmdcimprimir->click();
    QVERIFY(f->env.messages.shown.isEmpty());
    QCOMPARE(rec.documents.size(), 1);
    QVERIFY(rec.documents[0].ended);
    // numeroPagina and tituloRelatorio are set by the print itself: one page, titled with the
    // catalog report title.
    QCOMPARE(numeroPagina, 1.0);
    QCOMPARE(tituloRelatorio, kTitulo);
    QCOMPARE(platform::printer().font().name, u"Arial"_s);
    QCOMPARE(f->w->lstcdsarquivos->currentRow(), 1);

    const auto linhas = rec.lines();
    const QStringList t = pecas(rec.documents[0]);
    QVERIFY(t.contains(kTitulo));
    QVERIFY(t.contains(u"TÍTULO DO CD/DVD"_s)); // the disc header's captions
    const int primeira = linhaQueComeca(linhas, u"a<b>.jpg"_s);
    QVERIFY(primeira > 0);
    auto& p = platform::printer();
    // The row pieces are printed at size 11, so the expected columns and line height are taken
    // with the printer at that size.
    p.setFontSize(11);
    const PrintedLine& l1 = linhas[primeira];
    QCOMPARE(pedacos(l1), QStringList({u"a<b>.jpg"_s, u"Fotos & <cia>"_s}));
    QCOMPARE(l1.pieces[1].pos.x(), p.columnX(92));
    QCOMPARE(l1.pieces[0].font.size, 11.0);
    const PrintedLine& l2 = linhas[primeira + 1];
    QCOMPARE(pedacos(l2), QStringList({u"Tipo de dados: Misto"_s, u"Tipo de mídia: Arquivo JPG"_s,
                                       u"Tamanho: 0,01 MB"_s}));
    QCOMPARE(l2.pieces[1].pos.x(), p.columnX(50));
    QCOMPARE(l2.pieces[2].pos.x(), p.columnX(92));
    // An empty line after each row: the next row starts two lines below.
    QCOMPARE(pedacos(linhas[primeira + 2]).first(), u"ção.txt"_s);
    QCOMPARE(linhas[primeira + 2].y - l2.y, 2 * p.textHeight());
    // The statistics block: the count label as the disc list wrote it; then the footer.
    const int est = int(t.indexOf(u"Estatísticas"_s));
    // The statistics come after the rows; 132 underscores frame the count line.
    QVERIFY(est > t.indexOf(u"a<b>.jpg"_s));
    QCOMPARE(t.mid(est, 4), QStringList({u"Estatísticas"_s, QString(132, u'_'),
                                         u"Este cd/dvd possuí 2 arquivos."_s, QString(132, u'_')}));
    QVERIFY(t.contains(output::siteFornecedor()));
}

void SaidasCatalogoTest::scanPrintoutAndPageBreak() {
    // The page is only 5000 high, so 40 rows need several pages.
    PrintRecorder rec(QSizeF(11185, 5000));
    QList<ArquivoDeTeste> muitos;
    for (int i = 0; i < 40; ++i)
        muitos << ArquivoDeTeste{QStringLiteral("f%1.txt").arg(i, 2, 10, QLatin1Char('0')), 0};
    f->criar(muitos);
    QVERIFY(f->escolherDisco());
    f->w->cmdverificar->click();
    f->w->cmdiimprimir->click();
    QVERIFY(f->env.messages.shown.isEmpty());
    QCOMPARE(rec.documents.size(), 1);
    const auto& d = rec.documents[0];
    QVERIFY(d.ended);
    // More than two pages were numbered.
    QVERIFY(numeroPagina > 2);
    // Each page of rows carries the book header; every file is printed once, at columns 0, 90
    // and 108, and no row starts at or beyond the page limit.
    const QStringList t = pecas(d);
    // The book header is printed once on each numbered page, and the recorder saw at least that
    // many pages.
    QCOMPARE(t.count(u"NOME DO LIVRO"_s), int(numeroPagina));
    QVERIFY(d.pages >= numeroPagina);
    auto& p = platform::printer();
    p.setFontSize(11);
    int vistos = 0;
    for (const PrintedLine& l : rec.lines()) {
        if (l.pieces.isEmpty() || !l.pieces[0].text.endsWith(u".txt"_s))
            continue;
        ++vistos;
        QCOMPARE(pedacos(l).mid(1), QStringList({u"Arquivo TXT"_s, u"0,00 MB"_s}));
        QCOMPARE(l.pieces[1].pos.x(), p.columnX(90));
        QCOMPARE(l.pieces[2].pos.x(), p.columnX(108));
        // Every row starts above the bottom 1000 of the 5000-high page, so rows that don't fit
        // move to the next page.
        QVERIFY(l.y < 5000 - 1000);
    }
    QCOMPARE(vistos, 40);
    QVERIFY(t.contains(u"Você tem 40 arquivos neste cd-rom/dvd-rom"_s));
}

void SaidasCatalogoTest::printoutChecksAndFailures() {
    PrintRecorder rec;
    listarDisco();
    // The files still show, but no title is chosen after the titles reload.
    f->w->cmdlistam->click();
    f->w->cmdcimprimir->click();
    QCOMPARE(f->textos(), QStringList{u"Selecione um cd-rom/dvd-rom!"_s});
    QVERIFY(rec.documents.isEmpty());

    // A failure mid-way: the document is dropped and the message names the printer.
    f->w->lstcds->setCurrentRow(0);
    // Makes the recorder fail part way through the document, after the first drawing calls
    // succeed.
    rec.failAfterDraws = 5;
    f->w->cmdcimprimir->click();
    QCOMPARE(f->textos().last(),
             u"Ocorreu um erro ao tentar imprimir verifique se a impressora está ligada e "
             "conectada ao seu computador!"_s);
    QCOMPARE(f->env.messages.shown.last().title, u"Erro"_s);
    QVERIFY(rec.documents.last().aborted);
    // After the abort no printer document stays open, so a later print can start a new one.
    QVERIFY(!platform::printer().documentOpen());

    // -1 stops the mid-way failure and noPrinter makes printing fail for lack of a printer. This
    // message lacks the final "!" of the mid-way one, and the window must not be left busy.
    rec.failAfterDraws = -1;
    rec.noPrinter = true;
    varrer();
    f->w->cmdiimprimir->click();
    QCOMPARE(f->textos().last(),
             u"Ocorreu um erro ao tentar imprimir verifique se a impressora está ligada e "
             "conectada ao seu computador"_s);
    QVERIFY(!f->w->ocupado());
}

PANDORIM_TEST_MAIN(SaidasCatalogoTest)
#include "test_saidas_catalogo.moc"
