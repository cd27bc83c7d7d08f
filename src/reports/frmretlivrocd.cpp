/*
 * Builds one filter window holding two stacked panels: one for discs over table cadcd, one for
 * books over table livros. Each panel has a date range and three text criteria. CARREGARCD and
 * carregarlivro fill a panel's combo boxes from its table, and mostrarPainel brings that panel
 * forward. A panel's button turns its criteria into a relatorios::Consulta, runs it with the
 * matching SELECT and turns each record into a row of cells for its result window, closing this
 * window only after that has succeeded.
 */
#include "reports/frmretlivrocd.h"

#include "comum/conexao.h"
#include "platform/db/recordset.h"
#include "platform/kit/background.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/inputhelpers.h"
#include "platform/kit/widgets.h"
#include "platform/services.h"
#include "platform/values.h"
#include "records/registro.h"
#include "reports/filtros.h"
#include "reports/frmcdresult.h"
#include "reports/frmlivroresult.h"
#include "reports/relatorios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The column order here fixes the indices celulasCd reads: Data is 0, titulo is 1, and the other
// eleven follow, 13 columns in all.
const QString kSelecionarCds =
    QStringLiteral("SELECT Data, titulo, artista, tipo, conteudo, genero, direcao, classificacao, "
                   "idioma, ano, duracao, dist, comentario FROM cadcd");
// Ten columns, read by index in celulasLivro: Data is 0, isbn 1, titulo 2, then seven more.
const QString kSelecionarLivros =
    QStringLiteral("SELECT Data, isbn, titulo, autor, editora, genero, idioma, ano, paginas, "
                   "comentarios FROM livros");

// Registration date, then the title as stored (it names the record), the others as shown.
QStringList celulasCd(const db::Recordset& rs) {
    QStringList c;
    c.reserve(13);
    c << registro::celulaData(rs.value(0)) << rs.value(1).toString();
    // Columns 2 to 12, so the loop bound equals the column count of kSelecionarCds; a column added
    // to that SELECT needs this bound and the reserve above raised with it.
    for (int i = 2; i < 13; ++i)
        c << registro::celulaTexto(rs.value(i));
    return c;
}

// The same scheme for a book: the date cell, the ISBN as a formatted cell, the title raw at index
// 2, then columns 3 to 9 formatted, matching the ten columns of kSelecionarLivros.
QStringList celulasLivro(const db::Recordset& rs) {
    QStringList c;
    c.reserve(10);
    c << registro::celulaData(rs.value(0)) << registro::celulaTexto(rs.value(1))
      << rs.value(2).toString();
    for (int i = 3; i < 10; ++i)
        c << registro::celulaTexto(rs.value(i));
    return c;
}

// Makes the bold 12-point heading that opens each panel, under the object name passed in.
QLabel* titulo(QWidget* pai, const char* nome, const QString& texto) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(12);
    l->setFont(f);
    return l;
}

// Empties each box's item list and its edit text, so a reload does not add to the lists of a
// previous load.
void esvaziar(std::initializer_list<QComboBox*> caixas) {
    for (QComboBox* c : caixas) {
        c->clear();
        c->setEditText(QString());
    }
}

} // namespace

// Both panels are built the same way: blocoDatas adds the date check box with its two pickers, and
// criterio adds a check box, a caption and a combo box. Only the names and texts differ.
frmretlivrocd::frmretlivrocd(QWidget* parent) : kit::Form(parent) {
    setObjectName(QStringLiteral("frmretlivrocd"));
    setWindowTitle(relatorios::kTituloFiltro);
    resize(480, 420);
    // Both panels lie on the same cell, each covering the whole window.
    auto* grade = new QGridLayout(this);
    // No margins, so each panel reaches the window's edges.
    grade->setContentsMargins(0, 0, 0, 0);

    piccd = new QWidget(this);
    piccd->setObjectName(QStringLiteral("piccd"));
    auto* vcd = new QVBoxLayout(piccd);
    Label1 = titulo(piccd, "Label1", QStringLiteral("Relatórios de CD/DVD/VHS"));
    vcd->addWidget(Label1);
    relatorios::blocoDatas(piccd, vcd, chkdatacd, "chkdatacd",
                           QStringLiteral("Filtrar dados por data"), cbodata1cd, "cbodata1cd",
                           cbodata2cd, "cbodata2cd");
    cboartistacd = relatorios::criterio(piccd, vcd, chkartistacd, "chkartistacd",
                                        QStringLiteral("Filtrar dados por artista/elenco"),
                                        "cboartistacd", QStringLiteral("Artista/Elenco:"));
    cbogravcd = relatorios::criterio(piccd, vcd, chkgravcd, "chkgravcd",
                                     QStringLiteral("Filtrar dados por gravadora/distribuidora"),
                                     "cbogravcd", QStringLiteral("Gravadora/Distribuidora:"));
    cbogenerocd = relatorios::criterio(piccd, vcd, chkgenerocd, "chkgenerocd",
                                       QStringLiteral("Filtrar dados por gênero"), "cbogenerocd",
                                       QStringLiteral("Gênero:"));
    vcd->addStretch(1);
    cmdnatelacd = kit::newButton(piccd, "cmdnatelacd", relatorios::kVisualizar);
    vcd->addWidget(cmdnatelacd, 0, Qt::AlignRight);

    piclivro = new QWidget(this);
    piclivro->setObjectName(QStringLiteral("piclivro"));
    auto* vliv = new QVBoxLayout(piclivro);
    Label11 = titulo(piclivro, "Label11", QStringLiteral("Relatórios de Livros"));
    vliv->addWidget(Label11);
    relatorios::blocoDatas(piclivro, vliv, chkdataliv, "chkdataliv",
                           QStringLiteral("Filtrar dados por data"), cbodata1liv, "cbodata1liv",
                           cbodata2liv, "cbodata2liv");
    cboautorliv = relatorios::criterio(piclivro, vliv, chkautorliv, "chkautorliv",
                                       QStringLiteral("Filtrar dados por Autor"), "cboautorliv",
                                       QStringLiteral("Autor:"));
    cboeditoraliv = relatorios::criterio(piclivro, vliv, chkeditoraliv, "chkeditoraliv",
                                         QStringLiteral("Filtrar dados por editora"),
                                         "cboeditoraliv", QStringLiteral("Editora:"));
    cbogeneroliv = relatorios::criterio(piclivro, vliv, chkgeneroliv, "chkgeneroliv",
                                        QStringLiteral("Filtrar dados por gênero"), "cbogeneroliv",
                                        QStringLiteral("Gênero:"));
    vliv->addStretch(1);
    cmdnatelaliv = kit::newButton(piclivro, "cmdnatelaliv", relatorios::kVisualizar);
    vliv->addWidget(cmdnatelaliv, 0, Qt::AlignRight);

    // The panels are opaque: the one on top hides the other.
    for (QWidget* painel : {piccd, piclivro}) {
        painel->setAutoFillBackground(true);
        // Hidden until mostrarPainel shows one, so a window opened without an opener shows no
        // panel.
        painel->setVisible(false);
        // Both go in cell 0,0. Among siblings, piclivro, created later, starts above piccd until
        // raise changes the order.
        grade->addWidget(painel, 0, 0);
    }

    connect(cmdnatelacd, &QPushButton::clicked, this, [this] { cmdnatelacd_Click(); });
    connect(cmdnatelaliv, &QPushButton::clicked, this, [this] { cmdnatelaliv_Click(); });
}

// Both panels get the background whether or not they are visible, so whichever is shown later
// already has it.
void frmretlivrocd::loadEvent() {
    kit::paintBackground(piccd);
    kit::paintBackground(piclivro);
}

// Showing first and raising second puts the panel above its sibling, even when it was already
// visible beneath it.
void frmretlivrocd::mostrarPainel(QWidget* painel) {
    painel->setVisible(true);
    painel->raise();
}

// The boxes are emptied before the connection is checked. If no connection can be opened,
// preencherListas reads nothing and the boxes stay empty rather than keeping old lists.
void frmretlivrocd::CARREGARCD() {
    esvaziar({cboartistacd, cbogenerocd, cbogravcd});
    // The connection the last operation left; one is opened when none is open.
    relatorios::garantirConexao();
    // Each pair is a box and the cadcd column its list comes from; dist feeds the distributor box.
    relatorios::preencherListas(
        QStringLiteral("cadcd"),
        {{cboartistacd, "artista"}, {cbogenerocd, "genero"}, {cbogravcd, "dist"}});
}

// Here the connection is opened anew before the boxes are emptied. A failure to open still leaves
// them empty, because preencherListas then reads nothing.
void frmretlivrocd::carregarlivro() {
    abrirConexao();
    esvaziar({cboautorliv, cbogeneroliv, cboeditoraliv});
    relatorios::preencherListas(
        QStringLiteral("livros"),
        {{cboautorliv, "autor"}, {cboeditoraliv, "editora"}, {cbogeneroliv, "genero"}});
}

// concluir receives the query, the SELECT, the row reader, the no-result text and the count
// message with %1 in it. This window closes only when concluir returns true.
void frmretlivrocd::cmdnatelacd_Click() {
    relatorios::Consulta consulta;
    // When criterioDatas returns false, nothing is queried and the window stays open.
    if (!relatorios::criterioDatas(this, consulta, chkdatacd, cbodata1cd, cbodata2cd,
                                   QStringLiteral("Data")))
        return;
    // Files of older versions may hold no value at all (NULL) in these columns: such a record
    // compares as empty text, so an empty criterion lists it as it lists every other.
    consulta.contem(QStringLiteral("IFNULL(artista, '')"), cboartistacd->currentText());
    // All three criteria are added even when their boxes are unticked. An unticked box has an
    // empty combo (governar clears it), so its pattern is "%%" and excludes nothing. Typing Ana
    // instead gives "%Ana%", which keeps only distributors containing it.
    consulta.contem(QStringLiteral("IFNULL(dist, '')"), cbogravcd->currentText());
    consulta.contem(QStringLiteral("IFNULL(genero, '')"), cbogenerocd->currentText());

    if (!relatorios::concluir<frmcdresult>(
            consulta, kSelecionarCds,
            [](db::Recordset& rs) { return relatorios::lerLinhas(rs, celulasCd); }, kNenhumCd,
            QStringLiteral("Você tem %1 CDs, DVDs, VHS no período informado.")))
        return;
    kit::unloadForm(this);
}

// Takes the same steps as cmdnatelacd_Click, but runs the query itself. On a failed open it shows
// the error and keeps the window.
void frmretlivrocd::cmdnatelaliv_Click() {
    relatorios::Consulta consulta;
    if (!relatorios::criterioDatas(this, consulta, chkdataliv, cbodata1liv, cbodata2liv,
                                   QStringLiteral("Data")))
        return;
    // As for a disc: a missing author, publisher or genre compares as empty text.
    consulta.contem(QStringLiteral("IFNULL(autor, '')"), cboautorliv->currentText());
    consulta.contem(QStringLiteral("IFNULL(editora, '')"), cboeditoraliv->currentText());
    consulta.contem(QStringLiteral("IFNULL(genero, '')"), cbogeneroliv->currentText());

    // A connection is opened anew for this query, on the conexao that rs.open then uses.
    abrirConexao();
    db::Recordset rs;
    if (!rs.open(conexao, consulta.sql(kSelecionarLivros), consulta.parametros())) {
        registro::mostrarErro(registro::kErro, rs.lastError());
        return;
    }
    // Shown even when nothing matched: the count then reads 0.
    const QList<QStringList> linhas = relatorios::lerLinhas(rs, celulasLivro);
    // The count in the label is the number of rows read: 3 rows give "Você tem no total 3 livros
    // cadastrados".
    relatorios::preencherResultado(kit::showForm<frmlivroresult>(), linhas,
                                   QStringLiteral("Você tem no total ") +
                                       QString::number(linhas.size()) +
                                       QStringLiteral(" livros cadastrados"));
    // Closed only after the result window has been filled.
    kit::unloadForm(this);
}
