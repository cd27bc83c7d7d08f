// The catalog window's saved lists and printouts: the files of the chosen disc and the files
// of the last scan, written through the fake save dialog and printed on the recording surface.

#include "catalogofixture.h"
#include "output/modimpressao.h"
#include "printrecorder.h"

#include <QLabel>
#include <QListWidget>

using namespace testing_support;
using platform::MsgIcon;

namespace {

const QString kVazia = QStringLiteral("A lista de arquivos está vazia!");
const QString kSalva = QStringLiteral("Lista salva com sucesso!");
const QString kTitulo = QStringLiteral("RELATÓRIO DE ARQUIVOS EM CD-ROM/DVD-ROM");

// The lines of a saved file, which must be Windows-1252 with CR LF after every line.
QStringList lerLinhas(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<sem arquivo>")};
    const QByteArray bytes = f.readAll();
    if (!bytes.endsWith("\r\n") || bytes.count('\n') != bytes.count("\r\n"))
        return {QStringLiteral("<fins de linha errados>")};
    QStringList linhas = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    linhas.removeLast();
    return linhas;
}

QStringList cabecaHtml() {
    return {"<html>",
            "<head>",
            "<meta http-equiv='Content-Language' content='pt-br'>",
            "<meta http-equiv='Content-Type' content='text/html; charset=windows-1252'>",
            "<title>Lista de Arquivos do cd/dvd</title>",
            "<style fprolloverstyle>A:hover {color: red; font-weight: bold}",
            "</style>",
            "<body topmargin='0' leftmargin='0' rightmargin='0' bottommargin='0' "
            "marginwidth='0' marginheight='0'>",
            "<table border='1' width='100%' height='50'>",
            "<tr>",
            "<td bgcolor='#99CCFF'>",
            "<p align='center'>",
            "<font face='Courier' style='font-size: 20pt; font-style: italic'><b>",
            "Lista de Arquivos do CD/DVD</b></font></td>",
            "</tr>",
            "</table>",
            "<table border='1' width='100%'>",
            "<tr>"};
}

QStringList celulasCabecalho(const QStringList& legendas) {
    QStringList out;
    for (const QString& l : legendas)
        out << "<td bgcolor='#008080'><font color='#FFFFFF'><b>" + l + "</b></font></td>";
    out << "</tr>";
    return out;
}

QStringList pe() {
    const QString site = output::siteFornecedor();
    return {"</table>",
            "</table>",
            "<table border='1' width='100%' height='50'>",
            "<tr>",
            "<td bgcolor='#99CCFF'>",
            "<p align='center'>",
            "<font face='Courier' style='font-size: 14pt'>Gerado com o Velmaro<br>",
            output::kDireitosAutor + "<br>",
            "<a href='" + site + "'>" + site + "</a> </font></td>",
            "</tr>",
            "</table>",
            "</body>",
            "</html>"};
}

QStringList peTexto() {
    return {QString(135, '-'),
            "Gerado em segunda-feira, 14 de dezembro de 2026 às 09:05:07",
            "",
            "Velmaro",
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
    QString salvar(const QString& nome);

    std::unique_ptr<CatalogoFixture> f;
};

void SaidasCatalogoTest::init() {
    f = std::make_unique<CatalogoFixture>();
}

void SaidasCatalogoTest::cleanup() {
    f.reset();
}

void SaidasCatalogoTest::listarDisco() {
    f->semear("Fotos & <cia>", {"a<b>.jpg", "ção.txt"}, "Misto", "praia & sol");
    f->w->cmdlistam->click();
    QVERIFY(f->clicarTitulo("Fotos & <cia>"));
    QCOMPARE(f->w->lstcdsarquivos->rowCount(), 2);
}

void SaidasCatalogoTest::varrer() {
    f->criar({{"um.txt", 1048576}, {"p/dois.mp3", 0}, {"p/q/tres.zip", 0}});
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

void SaidasCatalogoTest::discHtml() {
    listarDisco();
    f->w->lstcdsarquivos->setCurrentRow(0);
    const QString arquivo = salvar("disco.html");
    f->w->cmdcsalvarhtml->click();
    QCOMPARE(f->env.files.calls.size(), 1);
    QCOMPARE(f->env.files.calls[0].kind, QString("save"));
    QCOMPARE(f->env.files.calls[0].title, QString("Define o local para salvar o arquivo"));
    QCOMPARE(f->env.files.calls[0].filter, QString("Arquivos HTML(*.html)|*.html"));
    QCOMPARE(f->textos(), QStringList{kSalva});
    QCOMPARE(f->env.messages.shown[0].title, QString("Info"));
    QCOMPARE(f->env.messages.shown[0].icon, MsgIcon::Information);

    // The cells are escaped: a file name is data, never markup.
    const QStringList esperado =
        cabecaHtml() +
        celulasCabecalho({"Nome do arquivo", "Titulo do cd", "Comentários", "Tipo de dados",
                          "Local do arquivo"}) +
        QStringList{"<tr><td>a&lt;b&gt;.jpg</td><td>Fotos &amp; &lt;cia&gt;</td><td>praia &amp; "
                    "sol</td><td>Misto</td><td>/media/disco/a&lt;b&gt;.jpg</td>",
                    "</tr>",
                    "<tr><td>ção.txt</td><td>Fotos &amp; &lt;cia&gt;</td><td>praia &amp; "
                    "sol</td><td>Misto</td><td>/media/disco/ção.txt</td>",
                    "</tr>"} +
        pe();
    QCOMPARE(lerLinhas(arquivo), esperado);
    QCOMPARE(f->w->lstcdsarquivos->currentRow(), 1); // the last row written stays selected
}

void SaidasCatalogoTest::discText() {
    listarDisco();
    const QString arquivo = salvar("disco.txt");
    f->w->cmdcsalvartxt->click();
    QCOMPARE(f->env.files.calls[0].filter, QString("Arquivos de texto|*.txt"));
    QCOMPARE(f->textos(), QStringList{kSalva});
    QStringList esperado = {"LISTA DE ARQUIVOS DO CD/DVD", "Relatório gerado em TXT",
                            QString(135, '-')};
    for (const char* nome : {"a<b>.jpg", "ção.txt"}) {
        const QString n = QString::fromUtf8(nome);
        esperado << " Nome do arquivo: " + n + "  -  Título do cd: Fotos & <cia>"
                 << " Comentários: praia & sol - Tipo de dados: Misto"
                 << " Tipo de mídia: Arquivo " + n.right(3).toUpper() + " - Tamanho: 0,01 MB"
                 << " Local do arquivo: /media/disco/" + n << "  ";
    }
    esperado += peTexto();
    QCOMPARE(lerLinhas(arquivo), esperado);
}

void SaidasCatalogoTest::scanHtmlAndText() {
    varrer();
    const QString html = salvar("varredura.html");
    f->w->cmdihtml->click();
    const QString txt = salvar("varredura.txt");
    f->w->cmditxt->click();
    QCOMPARE(f->textos(), QStringList({kSalva, kSalva}));

    kit::RecordList* l = f->w->lstarquivoinc;
    QStringList linhasHtml, linhasTxt;
    for (int i = 0; i < 3; ++i) {
        linhasHtml << "<tr><td>" + l->cell(i, 0) + "</td><td>" + l->cell(i, 1) + "</td><td>" +
                          l->cell(i, 2) + "</td><td>" + l->cell(i, 3) + "</td>"
                   << "</tr>";
        linhasTxt << " Nome do arquivo: " + l->cell(i, 0) + "  -  Tamanho: " + l->cell(i, 1)
                  << " Tipo de arquivo: " + l->cell(i, 2) << " Local do arquivo: " + l->cell(i, 3)
                  << "  ";
    }
    QCOMPARE(l->cell(0, 1), QString("1,00 MB"));
    QCOMPARE(lerLinhas(html), cabecaHtml() +
                                  celulasCabecalho({"Nome do arquivo", "Tamanho", "Tipo de arquivo",
                                                    "Local do arquivo"}) +
                                  linhasHtml + pe());
    QCOMPARE(lerLinhas(txt), QStringList({"LISTA DE ARQUIVOS DO CD/DVD", "Relatório gerado em TXT",
                                          QString(135, '-')}) +
                                 linhasTxt + peTexto());
}

void SaidasCatalogoTest::emptyListsAndCancel() {
    // Every output of an empty list is refused, but the disc's page, which has its headers.
    f->w->cmdcsalvartxt->click();
    f->w->cmdcimprimir->click();
    f->w->cmdihtml->click();
    f->w->cmditxt->click();
    f->w->cmdiimprimir->click();
    QCOMPARE(f->textos(), QStringList(5, kVazia));
    QCOMPARE(f->env.messages.shown[0].icon, MsgIcon::Exclamation);
    QVERIFY(f->env.files.calls.isEmpty());
    const QString arquivo = salvar("vazia.html");
    f->w->cmdcsalvarhtml->click();
    QCOMPARE(f->textos().last(), kSalva);
    QCOMPARE(lerLinhas(arquivo),
             cabecaHtml() +
                 celulasCabecalho({"Nome do arquivo", "Titulo do cd", "Comentários",
                                   "Tipo de dados", "Local do arquivo"}) +
                 pe());

    // A cancelled dialog writes nothing and says nothing.
    listarDisco();
    f->env.messages.clear();
    f->w->cmdcsalvartxt->click();
    QVERIFY(f->env.messages.shown.isEmpty());
    QCOMPARE(f->env.files.calls.size(), 2);
}

void SaidasCatalogoTest::saveFailureIsNoSuccess() {
    listarDisco();
    f->env.files.answers.push_back(f->env.scratch("nao-existe/disco.txt"));
    f->w->cmdcsalvartxt->click();
    QCOMPARE(f->env.messages.shown.size(), 1);
    QCOMPARE(f->env.messages.shown[0].title, QString("Erro"));
    QCOMPARE(f->env.messages.shown[0].icon, MsgIcon::Critical);
    QVERIFY(f->textos()[0].startsWith("Ocorreu o seguinte erro: "));
}

void SaidasCatalogoTest::discPrintout() {
    PrintRecorder rec;
    listarDisco();
    f->w->lstcdsarquivos->setCurrentRow(0);
    f->w->cmdcimprimir->click();
    QVERIFY(f->env.messages.shown.isEmpty());
    QCOMPARE(rec.documents.size(), 1);
    QVERIFY(rec.documents[0].ended);
    QCOMPARE(numeroPagina, 1.0);
    QCOMPARE(tituloRelatorio, kTitulo);
    QCOMPARE(platform::printer().font().name, QString("Arial"));
    QCOMPARE(f->w->lstcdsarquivos->currentRow(), 1);

    const auto linhas = rec.lines();
    const QStringList t = pecas(rec.documents[0]);
    QVERIFY(t.contains(kTitulo));
    QVERIFY(t.contains("TÍTULO DO CD/DVD")); // the disc header's captions
    const int primeira = linhaQueComeca(linhas, "a<b>.jpg");
    QVERIFY(primeira > 0);
    auto& p = platform::printer();
    p.setFontSize(11);
    const PrintedLine& l1 = linhas[primeira];
    QCOMPARE(pedacos(l1), QStringList({"a<b>.jpg", "Fotos & <cia>"}));
    QCOMPARE(l1.pieces[1].pos.x(), p.columnX(92));
    QCOMPARE(l1.pieces[0].font.size, 11.0);
    const PrintedLine& l2 = linhas[primeira + 1];
    QCOMPARE(pedacos(l2), QStringList({"Tipo de dados: Misto", "Tipo de mídia: Arquivo JPG",
                                       "Tamanho: 0,01 MB"}));
    QCOMPARE(l2.pieces[1].pos.x(), p.columnX(50));
    QCOMPARE(l2.pieces[2].pos.x(), p.columnX(92));
    // An empty line after each row: the next row starts two lines below.
    QCOMPARE(pedacos(linhas[primeira + 2]).first(), QString("ção.txt"));
    QCOMPARE(linhas[primeira + 2].y - l2.y, 2 * p.textHeight());
    // The statistics block: the count label as the disc list wrote it; then the footer.
    const int est = int(t.indexOf("Estatísticas"));
    QVERIFY(est > t.indexOf("a<b>.jpg"));
    QCOMPARE(t.mid(est, 4), QStringList({"Estatísticas", QString(132, '_'),
                                         "Este cd/dvd possuí 2 arquivos.", QString(132, '_')}));
    QVERIFY(t.contains(output::siteFornecedor()));
}

void SaidasCatalogoTest::scanPrintoutAndPageBreak() {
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
    QVERIFY(numeroPagina > 2);
    // Each page of rows carries the book header; every file is printed once, at columns 0, 90
    // and 108, and no row starts at or beyond the page limit.
    const QStringList t = pecas(d);
    QCOMPARE(t.count("NOME DO LIVRO"), int(numeroPagina));
    QVERIFY(d.pages >= numeroPagina);
    auto& p = platform::printer();
    p.setFontSize(11);
    int vistos = 0;
    for (const PrintedLine& l : rec.lines()) {
        if (l.pieces.isEmpty() || !l.pieces[0].text.endsWith(".txt"))
            continue;
        ++vistos;
        QCOMPARE(pedacos(l).mid(1), QStringList({"Arquivo TXT", "0,00 MB"}));
        QCOMPARE(l.pieces[1].pos.x(), p.columnX(90));
        QCOMPARE(l.pieces[2].pos.x(), p.columnX(108));
        QVERIFY(l.y < 5000 - 1000);
    }
    QCOMPARE(vistos, 40);
    QVERIFY(t.contains("Você tem 40 arquivos neste cd-rom/dvd-rom"));
}

void SaidasCatalogoTest::printoutChecksAndFailures() {
    PrintRecorder rec;
    listarDisco();
    // The files still show, but no title is chosen after the titles reload.
    f->w->cmdlistam->click();
    f->w->cmdcimprimir->click();
    QCOMPARE(f->textos(), QStringList{"Selecione um cd-rom/dvd-rom!"});
    QVERIFY(rec.documents.isEmpty());

    // A failure mid-way: the document is dropped and the message names the printer.
    f->w->lstcds->setCurrentRow(0);
    rec.failAfterDraws = 5;
    f->w->cmdcimprimir->click();
    QCOMPARE(f->textos().last(),
             QString("Ocorreu um erro ao tentar imprimir verifique se a impressora está ligada e "
                     "conectada ao seu computador!"));
    QCOMPARE(f->env.messages.shown.last().title, QString("Erro"));
    QVERIFY(rec.documents.last().aborted);
    QVERIFY(!platform::printer().documentOpen());

    rec.failAfterDraws = -1;
    rec.noPrinter = true;
    varrer();
    f->w->cmdiimprimir->click();
    QCOMPARE(f->textos().last(),
             QString("Ocorreu um erro ao tentar imprimir verifique se a impressora está ligada e "
                     "conectada ao seu computador"));
    QVERIFY(!f->w->ocupado());
}

PANDORIM_TEST_MAIN(SaidasCatalogoTest)
#include "test_saidas_catalogo.moc"
