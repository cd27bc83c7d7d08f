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

using namespace testing_support;
using platform::MsgIcon;

namespace {

QStringList linha(const kit::RecordList* l, int r) {
    return linhaDaLista(l, r);
}

QStringList coluna(const kit::RecordList* l, int c) {
    return colunaDaLista(l, c);
}

} // namespace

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
    void semear(const QString& tabela, const QVariantMap& campos);
    void semearCds();
    void semearLivros();
    // Ticks each criterion whose text is not empty and types the text.
    void criterios(const QList<std::tuple<QCheckBox*, QComboBox*, QString>>& lista);

    std::unique_ptr<TestEnvironment> env;
    std::shared_ptr<db::Connection> banco;
};

void LivrosCdsTest::init() {
    env = std::make_unique<TestEnvironment>();
    QVERIFY2(abrirBanco(banco, *env), qPrintable(banco->lastError()));
}

void LivrosCdsTest::cleanup() {
    fecharTodasJanelas();
    encerrar(banco, env);
}

void LivrosCdsTest::semear(const QString& tabela, const QVariantMap& campos) {
    QVERIFY2(inserir(banco, tabela, campos.keys(), campos.values()),
             qPrintable(banco->lastError()));
}

void LivrosCdsTest::semearCds() {
    semear("cadcd", {{"Data", "2026/01/10"},
                     {"titulo", "Abbey "},
                     {"artista", "Banda A "},
                     {"tipo", "CD "},
                     {"conteudo", QString::fromUtf8("MÚSICA ")},
                     {"genero", "Rock "},
                     {"direcao", QVariant()},
                     {"classificacao", "Livre "},
                     {"idioma", QString::fromUtf8("Inglês ")},
                     {"ano", "1969 "},
                     {"duracao", "  47"},
                     {"dist", "Selo 1 "},
                     {"comentario", "obs "}});
    semear("cadcd", {{"Data", "2025/06/01"},
                     {"titulo", "Filme X"},
                     {"artista", "Elenco "},
                     {"tipo", "DVD"},
                     {"genero", "Drama "},
                     {"dist", "Dist 100% "}});
    semear("cadcd", {{"Data", "2026/02/01"},
                     {"titulo", "Sem artista"},
                     {"genero", "Rock "},
                     {"dist", "Selo 1 "}});
}

void LivrosCdsTest::semearLivros() {
    semear("livros", {{"Data", "2026/03/05"},
                      {"isbn", "978-1 "},
                      {"titulo", "Dom Casmurro"},
                      {"autor", "Machado "},
                      {"editora", "Garnier "},
                      {"genero", "Romance "},
                      {"idioma", QString::fromUtf8("Português ")},
                      {"ano", "1899 "},
                      {"paginas", "256 "},
                      {"comentarios", QVariant()}});
    semear("livros", {{"Data", "2025/12/01"},
                      {"titulo", "A hora da estrela"},
                      {"autor", "Clarice "},
                      {"editora", "Rocco "},
                      {"genero", "Romance "}});
}

void LivrosCdsTest::criterios(const QList<std::tuple<QCheckBox*, QComboBox*, QString>>& lista) {
    for (const auto& [caixa, combo, texto] : lista) {
        if (texto.isEmpty())
            continue;
        caixa->click();
        QTest::keyClicks(combo, texto);
        QCOMPARE(combo->currentText(), texto);
    }
}

void LivrosCdsTest::cdReport_data() {
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QString>("artista");
    QTest::addColumn<QString>("dist");
    QTest::addColumn<QString>("genero");
    QTest::addColumn<QStringList>("titulos");
    // The disc without an artist is never listed, whatever the boxes say.
    QTest::newRow("sem critérios") << ""
                                   << ""
                                   << ""
                                   << ""
                                   << "" << QStringList{"Abbey ", "Filme X"};
    QTest::newRow("artista") << ""
                             << ""
                             << "banda"
                             << ""
                             << "" << QStringList{"Abbey "};
    QTest::newRow("distribuidora com %") << ""
                                         << ""
                                         << ""
                                         << "100%"
                                         << "" << QStringList{"Filme X"};
    QTest::newRow("gênero com _") << ""
                                  << ""
                                  << ""
                                  << ""
                                  << "R_ck" << QStringList{"Abbey "};
    QTest::newRow("apóstrofo") << ""
                               << ""
                               << "O'Brien"
                               << ""
                               << "" << QStringList{};
    QTest::newRow("datas") << "01/01/2026"
                           << "31/12/2026"
                           << ""
                           << ""
                           << "" << QStringList{"Abbey "};
    QTest::newRow("datas e gênero") << "01/01/2025"
                                    << "31/12/2026"
                                    << ""
                                    << ""
                                    << "drama" << QStringList{"Filme X"};
}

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
    if (!de.isEmpty()) {
        f->chkdatacd->click();
        f->cbodata1cd->setText(de);
        f->cbodata2cd->setText(ate);
    }
    criterios({{f->chkartistacd, f->cboartistacd, artista},
               {f->chkgravcd, f->cbogravcd, dist},
               {f->chkgenerocd, f->cbogenerocd, genero}});
    QTest::mouseClick(f->cmdnatelacd, Qt::LeftButton);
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
    QCOMPARE(coluna(r->lstlista, 1), titulos);
    QCOMPARE(
        r->lbltotal->text(),
        QStringLiteral("Você tem %1 CDs, DVDs, VHS no período informado.").arg(titulos.size()));
}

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
             (QStringList{"10/01/2026", "Abbey ", "Banda A ", "CD ", "MÚSICA ", "Rock ", " ",
                          "Livre ", "Inglês ", "1969 ", "47 ", "Selo 1 ", "obs "}));
    QCOMPARE(linha(r->lstlista, 1).mid(0, 5),
             (QStringList{"01/06/2025", "Filme X", "Elenco ", "DVD ", " "}));

    // A later report clears the open window's rows first.
    abrirRelatorioCds();
    f = kit::loadedForm<frmretlivrocd>();
    f->chkgenerocd->setChecked(true);
    f->cbogenerocd->setEditText(QStringLiteral("Drama"));
    QTest::mouseClick(f->cmdnatelacd, Qt::LeftButton);
    QCOMPARE(kit::loadedForm<frmcdresult>(), r);
    QCOMPARE(coluna(r->lstlista, 1), QStringList{"Filme X"});

    // Nothing found while the window is open: its rows give way to the message.
    abrirRelatorioCds();
    f = kit::loadedForm<frmretlivrocd>();
    f->chkgenerocd->setChecked(true);
    f->cbogenerocd->setEditText(QStringLiteral("Jazz"));
    QTest::mouseClick(f->cmdnatelacd, Qt::LeftButton);
    QCOMPARE(r->lstlista->rowCount(), 0);
    QCOMPARE(r->lbltotal->text(), frmretlivrocd::kNenhumCd);
    QVERIFY(kit::loadedForm<frmretlivrocd>());
}

void LivrosCdsTest::bookReport_data() {
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QString>("autor");
    QTest::addColumn<QString>("editora");
    QTest::addColumn<QString>("genero");
    QTest::addColumn<QStringList>("titulos");
    QTest::newRow("sem critérios") << ""
                                   << ""
                                   << ""
                                   << ""
                                   << "" << QStringList{"Dom Casmurro", "A hora da estrela"};
    QTest::newRow("autor") << ""
                           << ""
                           << "machado"
                           << ""
                           << "" << QStringList{"Dom Casmurro"};
    QTest::newRow("editora e gênero") << ""
                                      << ""
                                      << ""
                                      << "Rocco"
                                      << "Rom" << QStringList{"A hora da estrela"};
    QTest::newRow("datas") << "01/12/2025"
                           << "01/12/2025"
                           << ""
                           << ""
                           << "" << QStringList{"A hora da estrela"};
    // Nothing found: the window is shown all the same, with no rows.
    QTest::newRow("nenhum") << ""
                            << ""
                            << "Ass'is"
                            << ""
                            << "" << QStringList{};
}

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
    QCOMPARE(coluna(r->lstlista, 2), titulos);
    QCOMPARE(r->lbltotal->text(),
             QStringLiteral("Você tem no total %1 livros cadastrados").arg(titulos.size()));
}

void LivrosCdsTest::bookCells() {
    semearLivros();
    abrirRelatorioLivros();
    QTest::mouseClick(kit::loadedForm<frmretlivrocd>()->cmdnatelaliv, Qt::LeftButton);
    auto* r = kit::loadedForm<frmlivroresult>();
    QVERIFY(r);
    QCOMPARE(r->lstlista->columnCount(), 10);
    QCOMPARE(linha(r->lstlista, 0),
             (QStringList{"05/03/2026", "978-1 ", "Dom Casmurro", "Machado ", "Garnier ",
                          "Romance ", "Português ", "1899 ", "256 ", " "}));
    // The panel's combo boxes were filled with the stored values, once each.
    abrirRelatorioLivros();
    auto* f = kit::loadedForm<frmretlivrocd>();
    QCOMPARE(f->cboautorliv->count(), 2);
    QCOMPARE(f->cbogeneroliv->count(), 1);
    QCOMPARE(f->cbogeneroliv->itemText(0), QStringLiteral("Romance "));
    abrirRelatorioLivros();
    QCOMPARE(f->cboautorliv->count(), 2);
}

void LivrosCdsTest::missingDate_data() {
    QTest::addColumn<bool>("cd");
    QTest::newRow("cd") << true;
    QTest::newRow("livro") << false;
}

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

void LivrosCdsTest::bookPanelFillsOnAFreshConnection() {
    semearLivros();
    fecharConexao();
    abrirRelatorioLivros();
    QVERIFY(conexao && conexao->isOpen());
    QCOMPARE(kit::loadedForm<frmretlivrocd>()->cboeditoraliv->count(), 2);
    // The CD panel takes whatever connection is open, or opens one.
    fecharConexao();
    abrirRelatorioCds();
    QVERIFY(conexao && conexao->isOpen());
    QVERIFY(env->messages.shown.isEmpty());
}

PANDORIM_TEST_MAIN(LivrosCdsTest)
#include "test_livroscds.moc"
