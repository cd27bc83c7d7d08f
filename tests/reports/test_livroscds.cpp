// The book and CD/DVD/VHS reports of frmretlivrocd, driven through their named controls over
// rows written straight into the data file; checked against the cells and count labels of
// frmlivroresult and frmcdresult and the messages shown.

#include "comum/conexao.h"
#include "environment.h"
#include "platform/db/connection.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/form.h"
#include "platform/kit/recordlist.h"
#include "registrofixture.h"
#include "reports/abridores.h"
#include "reports/frmcdresult.h"
#include "reports/frmlivroresult.h"
#include "reports/frmretlivrocd.h"
#include "reports/relatorios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace testing_support;
using platform::MsgIcon;

namespace {

// Returns the cell texts of row r, left to right, so a whole result row can be compared with one
// list.
QStringList linha(const kit::RecordList* l, int r) {
    return linhaDaLista(l, r);
}

// Returns the texts of column c from the top row down. The tests read column 1 for CD titles and
// column 2 for book titles, in the order the rows were stored.
QStringList coluna(const kit::RecordList* l, int c) {
    return colunaDaLista(l, c);
}

} // namespace

// Each slot gets a new environment and a newly opened data file from init, and cleanup closes
// both, so rows seeded by one slot never reach the next one.
class LivrosCdsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void cdReport_data();
    void cdReport();
    void cdCells();
    void bookReport_data();
    void bookReport();
    void bookCells();
    void missingDate_data();
    void missingDate();
    void bookPanelFillsOnAFreshConnection();

private:
    // Writes one row into the table, using the map's keys as column names. A QVariant() value is
    // written as NULL, not as an empty string. A failed insert fails the test with the
    // connection's last error, but because QVERIFY2 only returns from this helper, the calling
    // slot keeps running.
    void semear(const QString& tabela, const QVariantMap& campos);
    void semearCds();
    void semearLivros();
    // Ticks each criterion whose text is not empty and types the text.
    void criterios(const QList<std::tuple<QCheckBox*, QComboBox*, QString>>& lista);

    // Captures the messages shown, answers the file dialogs and records opened files; each slot
    // replaces it with a new one in init.
    std::unique_ptr<TestEnvironment> env;
    // The connection used only to seed rows; the panels under test open their own connection
    // through the shared one.
    std::shared_ptr<db::Connection> banco;
};

// Opens the data file that the seeding writes into. If it fails, the test reports the connection's
// last error.
void LivrosCdsTest::init() {
    env = std::make_unique<TestEnvironment>();
    QVERIFY2(abrirBanco(banco, *env), qPrintable(banco->lastError()));
}

// Closes the windows before the connection and the environment go, so no window is left over the
// file that filled it.
void LivrosCdsTest::cleanup() {
    fecharTodasJanelas();
    encerrar(banco, env);
}

void LivrosCdsTest::semear(const QString& tabela, const QVariantMap& campos) {
    QVERIFY2(inserir(banco, tabela, campos.keys(), campos.values()),
             qPrintable(banco->lastError()));
}

// Stores dates as year/month/day, and the reports show them as day/month/year. Trailing and
// leading spaces are kept here so the cell tests can see how the report formats them.
void LivrosCdsTest::semearCds() {
    semear(u"cadcd"_s, {{u"Data"_s, u"2026/01/10"_s},
                        {u"titulo"_s, u"Abbey "_s},
                        {u"artista"_s, u"Banda A "_s},
                        {u"tipo"_s, u"CD "_s},
                        {u"conteudo"_s, QString::fromUtf8("MÚSICA ")},
                        {u"genero"_s, u"Rock "_s},
                        {u"direcao"_s, QVariant()},
                        {u"classificacao"_s, u"Livre "_s},
                        {u"idioma"_s, QString::fromUtf8("Inglês ")},
                        {u"ano"_s, u"1969 "_s},
                        {u"duracao"_s, u"  47"_s},
                        {u"dist"_s, u"Selo 1 "_s},
                        {u"comentario"_s, u"obs "_s}});
    // The only DVD and the only row dated 2025. Its distributor holds a "%" and its genre is
    // "Drama ", which the percent and date-and-genre cases rely on.
    semear(u"cadcd"_s, {{u"Data"_s, u"2025/06/01"_s},
                        {u"titulo"_s, u"Filme X"_s},
                        {u"artista"_s, u"Elenco "_s},
                        {u"tipo"_s, u"DVD"_s},
                        {u"genero"_s, u"Drama "_s},
                        {u"dist"_s, u"Dist 100% "_s}});
    // A file of an older version, or a row another program wrote, may hold no value (NULL)
    // where our windows store "".
    semear(u"cadcd"_s, {{u"Data"_s, u"2026/02/01"_s},
                        {u"titulo"_s, u"Sem artista"_s},
                        {u"artista"_s, QVariant()},
                        {u"genero"_s, u"Rock "_s},
                        {u"dist"_s, u"Selo 1 "_s}});
    // Dated 2024, so it falls outside every date range in the table. With artist, genre and
    // distributor all NULL, only the case with no criteria lists it.
    semear(u"cadcd"_s, {{u"Data"_s, u"2024/04/04"_s},
                        {u"titulo"_s, u"Avulso"_s},
                        {u"artista"_s, QVariant()},
                        {u"genero"_s, QVariant()},
                        {u"dist"_s, QVariant()}});
}

// Two books share the date 2025/12/01, so a one-day range finds both. Two books share the genre
// "Romance ". The third book has NULL author, publisher and genre, which bookCells uses to count
// the combo entries.
void LivrosCdsTest::semearLivros() {
    semear(u"livros"_s, {{u"Data"_s, u"2026/03/05"_s},
                         {u"isbn"_s, u"978-1 "_s},
                         {u"titulo"_s, u"Dom Casmurro"_s},
                         {u"autor"_s, u"Machado "_s},
                         {u"editora"_s, u"Garnier "_s},
                         {u"genero"_s, u"Romance "_s},
                         {u"idioma"_s, QString::fromUtf8("Português ")},
                         {u"ano"_s, u"1899 "_s},
                         {u"paginas"_s, u"256 "_s},
                         {u"comentarios"_s, QVariant()}});
    semear(u"livros"_s, {{u"Data"_s, u"2025/12/01"_s},
                         {u"titulo"_s, u"A hora da estrela"_s},
                         {u"autor"_s, u"Clarice "_s},
                         {u"editora"_s, u"Rocco "_s},
                         {u"genero"_s, u"Romance "_s}});
    semear(u"livros"_s, {{u"Data"_s, u"2025/12/01"_s},
                         {u"titulo"_s, u"Sem autor"_s},
                         {u"autor"_s, QVariant()},
                         {u"editora"_s, QVariant()},
                         {u"genero"_s, QVariant()}});
}

// An empty text leaves that criterion unticked, which is how a data row says "no filter". The
// checkbox is clicked before the keys are typed, and QCOMPARE confirms the keys reached the
// combo's edit text. This way a combo that ignored input fails here and not later in the report.
void LivrosCdsTest::criterios(const QList<std::tuple<QCheckBox*, QComboBox*, QString>>& lista) {
    for (const auto& [caixa, combo, texto] : lista) {
        if (texto.isEmpty())
            continue;
        caixa->click();
        QTest::keyClicks(combo, texto);
        QCOMPARE(combo->currentText(), texto);
    }
}

// Each row gives a date range, three typed criteria and the titles expected in stored order. An
// empty list means the "nothing found" message. "banda" finds "Banda A ", so the match ignores
// case and looks for a substring. "R_ck" finds both "Rock " rows. "O'Brien" must run without an
// error and match nothing. The two date ranges catch the 2026 rows, and with "drama" added the
// 2025 row. The criteria combine as AND.
void LivrosCdsTest::cdReport_data() {
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QString>("artista");
    QTest::addColumn<QString>("dist");
    QTest::addColumn<QString>("genero");
    QTest::addColumn<QStringList>("titulos");
    // "Sem artista" has no artist, "Avulso" no artist, distributor or genre: an empty
    // criterion lists them, a typed one never matches a missing value.
    QTest::newRow("sem critérios")
        << ""
        << ""
        << ""
        << "" << u""_s << QStringList{u"Abbey "_s, u"Filme X"_s, u"Sem artista"_s, u"Avulso"_s};
    QTest::newRow("artista") << ""
                             << ""
                             << "banda"
                             << "" << u""_s << QStringList{u"Abbey "_s};
    QTest::newRow("distribuidora com %") << ""
                                         << ""
                                         << ""
                                         << "100%" << u""_s << QStringList{u"Filme X"_s};
    QTest::newRow("gênero com _") << ""
                                  << ""
                                  << ""
                                  << "" << u"R_ck"_s << QStringList{u"Abbey "_s, u"Sem artista"_s};
    QTest::newRow("apóstrofo") << ""
                               << ""
                               << "O'Brien"
                               << ""
                               << "" << QStringList{};
    QTest::newRow("datas") << "01/01/2026"
                           << "31/12/2026"
                           << ""
                           << "" << u""_s << QStringList{u"Abbey "_s, u"Sem artista"_s};
    QTest::newRow("datas e gênero") << "01/01/2025"
                                    << "31/12/2026"
                                    << ""
                                    << "" << u"drama"_s << QStringList{u"Filme X"_s};
}

// The criteria are set through the panel's own controls, then the on-screen button runs the query.
// On a match, the panel closes and the result window takes over. On no match, the panel stays
// open.
void LivrosCdsTest::cdReport() {
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QString, artista);
    QFETCH(QString, dist);
    QFETCH(QString, genero);
    QFETCH(QStringList, titulos);
    semearCds();
    abrirRelatorioCds();
    auto* f = kit::loadedForm<frmretlivrocd>();
    // The date criterion is ticked only when the row gives a start date. Both pickers are given
    // day/month/year text.
    if (!de.isEmpty()) {
        f->chkdatacd->click();
        f->cbodata1cd->setText(de);
        f->cbodata2cd->setText(ate);
    }
    criterios({{f->chkartistacd, f->cboartistacd, artista},
               {f->chkgravcd, f->cbogravcd, dist},
               {f->chkgenerocd, f->cbogenerocd, genero}});
    QTest::mouseClick(f->cmdnatelacd, Qt::LeftButton);
    // No match: exactly one Information message with the fixed text, the panel still loaded and no
    // result window created.
    if (titulos.isEmpty()) {
        QCOMPARE(env->messages.shown.size(), 1);
        QCOMPARE(env->messages.shown[0].icon, MsgIcon::Information);
        QCOMPARE(env->messages.shown[0].text, QStringLiteral("Nenhum CD/DVD/VHS encontrado"));
        QVERIFY(kit::loadedForm<frmretlivrocd>());
        QVERIFY(!kit::loadedForm<frmcdresult>());
        return;
    }
    QVERIFY(env->messages.shown.isEmpty());
    QVERIFY(!kit::loadedForm<frmretlivrocd>());
    auto* r = kit::loadedForm<frmcdresult>();
    QVERIFY(r && r->isVisible());
    // The titles must arrive in the order they were stored, and the count label must give the
    // number of rows, e.g. 2 for the "datas" row.
    QCOMPARE(coluna(r->lstlista, 1), titulos);
    QCOMPARE(
        r->lbltotal->text(),
        QStringLiteral("Você tem %1 CDs, DVDs, VHS no período informado.").arg(titulos.size()));
}

// The cell texts show the formatting. Titles are left as stored ("Abbey ", "Filme X"). The other
// text columns are trimmed and given one trailing space: "  47" becomes "47 ", "DVD" becomes "DVD
// ", and a NULL direção becomes " ".
void LivrosCdsTest::cdCells() {
    semearCds();
    abrirRelatorioCds();
    auto* f = kit::loadedForm<frmretlivrocd>();
    QTest::mouseClick(f->cmdnatelacd, Qt::LeftButton);
    auto* r = kit::loadedForm<frmcdresult>();
    QVERIFY(r);
    QCOMPARE(r->lstlista->columnCount(), 13);
    QCOMPARE(r->lstlista->headerText(0), QStringLiteral("Data cad."));
    QCOMPARE(linha(r->lstlista, 0),
             (QStringList{u"10/01/2026"_s, u"Abbey "_s, u"Banda A "_s, u"CD "_s, u"MÚSICA "_s,
                          u"Rock "_s, u" "_s, u"Livre "_s, u"Inglês "_s, u"1969 "_s, u"47 "_s,
                          u"Selo 1 "_s, u"obs "_s}));
    QCOMPARE(linha(r->lstlista, 1).mid(0, 5),
             (QStringList{u"01/06/2025"_s, u"Filme X"_s, u"Elenco "_s, u"DVD "_s, u" "_s}));

    // A later report clears the open window's rows first.
    abrirRelatorioCds();
    f = kit::loadedForm<frmretlivrocd>();
    // These calls set the criterion directly, without the simulated clicks and typing that
    // criterios uses.
    f->chkgenerocd->setChecked(true);
    f->cbogenerocd->setEditText(QStringLiteral("Drama"));
    QTest::mouseClick(f->cmdnatelacd, Qt::LeftButton);
    // The window already open is the one refilled, not a second one. Only the Drama row remains,
    // so the earlier rows were removed.
    QCOMPARE(kit::loadedForm<frmcdresult>(), r);
    QCOMPARE(coluna(r->lstlista, 1), QStringList{u"Filme X"_s});

    // Nothing found while the window is open: its rows give way to the message.
    abrirRelatorioCds();
    f = kit::loadedForm<frmretlivrocd>();
    f->chkgenerocd->setChecked(true);
    f->cbogenerocd->setEditText(QStringLiteral("Jazz"));
    QTest::mouseClick(f->cmdnatelacd, Qt::LeftButton);
    // With no match, the open window is emptied and its label takes the panel's nothing-found
    // text, while the panel stays open for new criteria.
    QCOMPARE(r->lstlista->rowCount(), 0);
    QCOMPARE(r->lbltotal->text(), frmretlivrocd::kNenhumCd);
    QVERIFY(kit::loadedForm<frmretlivrocd>());
}

// The columns match the CD table. "machado" finds "Machado ". "Rocco" with "Rom" needs both
// criteria to hold. A range from 01/12/2025 to 01/12/2025 includes its end day, so both books of
// that date appear. "Ass'is" checks that an apostrophe runs without an error.
void LivrosCdsTest::bookReport_data() {
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QString>("autor");
    QTest::addColumn<QString>("editora");
    QTest::addColumn<QString>("genero");
    QTest::addColumn<QStringList>("titulos");
    // "Sem autor" has no author, publisher or genre: an empty criterion lists it, a typed one
    // never matches a missing value.
    QTest::newRow("sem critérios")
        << ""
        << ""
        << ""
        << "" << u""_s << QStringList{u"Dom Casmurro"_s, u"A hora da estrela"_s, u"Sem autor"_s};
    QTest::newRow("autor") << ""
                           << ""
                           << "machado"
                           << "" << u""_s << QStringList{u"Dom Casmurro"_s};
    QTest::newRow("editora e gênero") << ""
                                      << ""
                                      << ""
                                      << "Rocco" << u"Rom"_s << QStringList{u"A hora da estrela"_s};
    QTest::newRow("datas") << "01/12/2025"
                           << "01/12/2025"
                           << ""
                           << "" << u""_s << QStringList{u"A hora da estrela"_s, u"Sem autor"_s};
    // Nothing found: the window is shown all the same, with no rows.
    QTest::newRow("nenhum") << ""
                            << ""
                            << "Ass'is"
                            << ""
                            << "" << QStringList{};
}

// Unlike the CD report, this one shows no message when nothing matches. The result window always
// opens, and its label counts the rows, including 0.
void LivrosCdsTest::bookReport() {
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QString, autor);
    QFETCH(QString, editora);
    QFETCH(QString, genero);
    QFETCH(QStringList, titulos);
    semearLivros();
    abrirRelatorioLivros();
    auto* f = kit::loadedForm<frmretlivrocd>();
    if (!de.isEmpty()) {
        f->chkdataliv->click();
        f->cbodata1liv->setText(de);
        f->cbodata2liv->setText(ate);
    }
    criterios({{f->chkautorliv, f->cboautorliv, autor},
               {f->chkeditoraliv, f->cboeditoraliv, editora},
               {f->chkgeneroliv, f->cbogeneroliv, genero}});
    QTest::mouseClick(f->cmdnatelaliv, Qt::LeftButton);
    QVERIFY(env->messages.shown.isEmpty());
    QVERIFY(!kit::loadedForm<frmretlivrocd>());
    auto* r = kit::loadedForm<frmlivroresult>();
    QVERIFY(r && r->isVisible());
    // Column 2 holds the title, because column 1 is the ISBN (see bookCells).
    QCOMPARE(coluna(r->lstlista, 2), titulos);
    QCOMPARE(r->lbltotal->text(),
             QStringLiteral("Você tem no total %1 livros cadastrados").arg(titulos.size()));
}

// Ten columns. The title stays as stored, the ISBN keeps its trailing space, and the NULL
// comentários cell shows " ".
void LivrosCdsTest::bookCells() {
    semearLivros();
    abrirRelatorioLivros();
    QTest::mouseClick(kit::loadedForm<frmretlivrocd>()->cmdnatelaliv, Qt::LeftButton);
    auto* r = kit::loadedForm<frmlivroresult>();
    QVERIFY(r);
    QCOMPARE(r->lstlista->columnCount(), 10);
    QCOMPARE(linha(r->lstlista, 0), (QStringList{u"05/03/2026"_s, u"978-1 "_s, u"Dom Casmurro"_s,
                                                 u"Machado "_s, u"Garnier "_s, u"Romance "_s,
                                                 u"Português "_s, u"1899 "_s, u"256 "_s, u" "_s}));
    // The panel's combo boxes were filled with the stored values, once each.
    abrirRelatorioLivros();
    auto* f = kit::loadedForm<frmretlivrocd>();
    // The authors combo holds two entries, Machado and Clarice, because the NULL author is left
    // out. The genres combo holds one because both books store "Romance ".
    QCOMPARE(f->cboautorliv->count(), 2);
    QCOMPARE(f->cbogeneroliv->count(), 1);
    QCOMPARE(f->cbogeneroliv->itemText(0), QStringLiteral("Romance "));
    // A third opening still finds two authors, so reopening the panel does not add the stored
    // values again.
    abrirRelatorioLivros();
    QCOMPARE(f->cboautorliv->count(), 2);
}

// Runs the same missing-date check once on the CD panel and once on the book panel.
void LivrosCdsTest::missingDate_data() {
    QTest::addColumn<bool>("cd");
    QTest::newRow("cd") << true;
    QTest::newRow("livro") << false;
}

// The date criterion is ticked but only the end picker gets a date. Running the report must then
// give one Exclamation message titled "Erro" with the shared missing-date text. The panel stays
// open and no result window opens.
void LivrosCdsTest::missingDate() {
    QFETCH(bool, cd);
    semearCds();
    semearLivros();
    cd ? abrirRelatorioCds() : abrirRelatorioLivros();
    auto* f = kit::loadedForm<frmretlivrocd>();
    QCheckBox* caixa = cd ? f->chkdatacd : f->chkdataliv;
    kit::DatePicker* fim = cd ? f->cbodata2cd : f->cbodata2liv;
    caixa->click();
    fim->setText(QStringLiteral("01/01/2026"));
    QTest::mouseClick(cd ? f->cmdnatelacd : f->cmdnatelaliv, Qt::LeftButton);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Exclamation);
    QCOMPARE(env->messages.shown[0].title, QStringLiteral("Erro"));
    QCOMPARE(env->messages.shown[0].text, relatorios::kDataFaltando);
    QVERIFY(kit::loadedForm<frmretlivrocd>());
    QVERIFY(!kit::loadedForm<frmcdresult>() && !kit::loadedForm<frmlivroresult>());
    // Clearing the tick empties both pickers; ticking again asks for both anew.
    caixa->click();
    QVERIFY(!fim->hasDate() && !fim->isEnabled());
    caixa->click();
    QTest::mouseClick(cd ? f->cmdnatelacd : f->cmdnatelaliv, Qt::LeftButton);
    QCOMPARE(env->messages.shown.size(), 2);
}

// Seeds first and then closes the shared connection, so the panel must open a connection itself to
// fill its combos. The two publishers, Garnier and Rocco, are listed; the NULL one is not.
void LivrosCdsTest::bookPanelFillsOnAFreshConnection() {
    semearLivros();
    fecharConexao();
    abrirRelatorioLivros();
    QVERIFY(conexao && conexao->isOpen());
    QCOMPARE(kit::loadedForm<frmretlivrocd>()->cboeditoraliv->count(), 2);
    // The CD panel takes whatever connection is open, or opens one.
    fecharConexao();
    // The CD panel, also opened after the shared connection was closed, must find or open a
    // connection without showing any message.
    abrirRelatorioCds();
    QVERIFY(conexao && conexao->isOpen());
    QVERIFY(env->messages.shown.isEmpty());
}

PANDORIM_TEST_MAIN(LivrosCdsTest)
#include "test_livroscds.moc"
