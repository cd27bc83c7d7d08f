// The CD/DVD/VHS kind end to end: the real main window and the real entry window, driven
// through their named controls, checked against the rows of cadcd and the cells of lstcds.

#include "comum/conexao.h"
#include "environment.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/form.h"
#include "platform/kit/inputhelpers.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/recordlist.h"
#include "records/cds.h"
#include "records/frmcadcd.h"
#include "registrofixture.h"
#include "shell/frmprincipal.h"
#include "shell/procedimentos.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

using namespace testing_support;
using platform::MsgAnswer;
using platform::MsgIcon;

namespace {

const QStringList kColunasCadcd = {"Data",    "titulo",  "artista",       "tipo",   "conteudo",
                                   "genero",  "direcao", "classificacao", "idioma", "ano",
                                   "duracao", "dist",    "comentario"};

const QString kTituloObrigatorio = QStringLiteral("O título do CD/DVD/VHS deve ser digitado!");
const QString kCadastrado =
    QStringLiteral("Os dados foram cadastrados com sucesso no banco de dados!");
const QString kEditado = QStringLiteral("Os dados foram editados com sucesso no banco de dados!");

// Records, with every message, whether the entry window was still open and how many rows the
// list held at that moment.
class Observador : public FakeMessageBox {
public:
    MsgAnswer show(MsgIcon icon, const QString& title, const QString& text,
                   platform::MsgButtons buttons, QWidget* parent) override {
        janelaAberta << (kit::loadedForm<frmcadcd>() != nullptr);
        auto* w = kit::loadedForm<frmprincipal>();
        linhasDaLista << (w ? w->lstcds->rowCount() : -1);
        return FakeMessageBox::show(icon, title, text, buttons, parent);
    }
    QList<bool> janelaAberta;
    QList<int> linhasDaLista;
};

} // namespace

class CdsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sectionButtonListsEveryColumn();
    void orderOptions_data();
    void orderOptions();
    void addRoundTrip();
    void addWithDefaultsOnly();
    void editFillsTheWindow_data();
    void editFillsTheWindow();
    void editWithoutChangesKeepsTheRowToTheByte();
    void editWritesOnlyTheSelectedRecord();
    void blankTitleIsRefused_data();
    void blankTitleIsRefused();
    void addCaptionIsComparedWithCase();
    void editOpenerOnAGoneRecordKeepsTheWindow();
    void combosListStoredValues();
    void focusColours();
    void cancelWritesNothing();

private:
    // Adds a row straight to the data file; unnamed columns get the form the window writes.
    qint64 semear(const QVariantMap& campos);
    QVariantMap linha(qint64 codigo);
    int contar();
    QStringList titulosDaLista();
    int linhaDe(qint64 codigo);
    frmcadcd* abrirAdicao();
    frmcadcd* abrirEdicao(qint64 codigo);
    void toolbar(const char* chave);
    void salvar(frmcadcd* f);

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<Observador> mensagens; // in place of env->messages
    std::shared_ptr<db::Connection> banco;
    frmprincipal* w = nullptr;
};

void CdsTest::init() {
    env = std::make_unique<TestEnvironment>();
    mensagens = std::make_unique<Observador>();
    platform::install(mensagens.get());
    QVERIFY2(abrirBanco(banco, *env), qPrintable(banco->lastError()));
    w = abrirPrincipal(*env);
}

void CdsTest::cleanup() {
    fecharJanelas<frmcadcd>();
    encerrar(banco, env);
    mensagens.reset();
}

qint64 CdsTest::semear(const QVariantMap& campos) {
    return semearLinha(
        banco, QStringLiteral("cadcd"), kColunasCadcd,
        comPadroes(
            kColunasCadcd, campos,
            {{"Data", "2026/01/10"}, {"tipo", "CD"}, {"conteudo", QStringLiteral("MÚSICA")}}));
}

QVariantMap CdsTest::linha(qint64 codigo) {
    return lerLinha(banco, QStringLiteral("SELECT * FROM cadcd WHERE \"código\" = ?"), codigo);
}

int CdsTest::contar() {
    return contarLinhas(banco, QStringLiteral("cadcd"));
}

QStringList CdsTest::titulosDaLista() {
    return colunaDaLista(w->lstcds, 2, true);
}

int CdsTest::linhaDe(qint64 codigo) {
    return linhaDaChave(w->lstcds, codigo);
}

void CdsTest::toolbar(const char* chave) {
    acionar(w->tbrcds, chave);
}

frmcadcd* CdsTest::abrirAdicao() {
    toolbar("novo");
    return kit::loadedForm<frmcadcd>();
}

frmcadcd* CdsTest::abrirEdicao(qint64 codigo) {
    shell::chamar(shell::Procedimento::carregarCds);
    w->lstcds->setCurrentRow(linhaDe(codigo));
    toolbar("editar");
    return kit::loadedForm<frmcadcd>();
}

void CdsTest::salvar(frmcadcd* f) {
    QTest::mouseClick(f->cmdinserir, Qt::LeftButton);
}

void CdsTest::sectionButtonListsEveryColumn() {
    const qint64 a = semear({{"Data", "2026/03/07"},
                             {"titulo", "  Abbey Road  "},
                             {"artista", "The Beatles "},
                             {"tipo", "CD"},
                             {"conteudo", QStringLiteral("MÚSICA")},
                             {"genero", "Rock "},
                             {"direcao", "  G. Martin"},
                             {"classificacao", "Livre "},
                             {"idioma", "Inglês "},
                             {"ano", "1969 "},
                             {"duracao", "47 min "},
                             {"dist", "Apple "},
                             {"comentario", "Lado B\tclássico "}});
    const qint64 b = semear({{"titulo", "Sem dados"},
                             {"artista", QVariant()},
                             {"Data", ""},
                             {"tipo", "dvd"},
                             {"conteudo", QVariant()}});
    QTest::mouseClick(w->cmdcd, Qt::LeftButton);
    QVERIFY(w->piccds->isVisible());
    QCOMPARE(w->lstcds->rowCount(), 2);
    const int la = linhaDe(a);
    const QStringList esperado = {QString::number(a),
                                  "07/03/2026",
                                  "Abbey Road ",
                                  "The Beatles ",
                                  "CD ",
                                  "MÚSICA ",
                                  "Rock ",
                                  "G. Martin ",
                                  "Livre ",
                                  "Inglês ",
                                  "1969 ",
                                  "47 min ",
                                  "Apple ",
                                  "Lado B\tclássico "};
    QCOMPARE(cds::kColunas, int(esperado.size()));
    for (int c = 0; c < esperado.size(); ++c)
        QCOMPARE(w->lstcds->cell(la, c), esperado[c]);
    // NULLs show one blank, an empty date an empty cell, a word as stored (not translated).
    const int lb = linhaDe(b);
    QCOMPARE(w->lstcds->cell(lb, 1), QString());
    QCOMPARE(w->lstcds->cell(lb, 3), QString(" "));
    QCOMPARE(w->lstcds->cell(lb, 4), QString("dvd "));
    QCOMPARE(w->lstcds->cell(lb, 5), QString(" "));
    QCOMPARE(w->lstcds->rowKey(lb).toLongLong(), b);

    // An empty table gives an empty list.
    banco->execute("DELETE FROM cadcd");
    shell::chamar(shell::Procedimento::carregarCds);
    QCOMPARE(w->lstcds->rowCount(), 0);
}

void CdsTest::orderOptions_data() {
    QTest::addColumn<QString>("opcao");
    QTest::addColumn<QStringList>("titulos");
    QTest::newRow("data") << "opdatacd" << QStringList{"Cássia", "bossa", "Zé", "Álbum"};
    QTest::newRow("título") << "opttitulocd" << QStringList{"Álbum", "bossa", "Cássia", "Zé"};
    QTest::newRow("artista") << "optartistacd" << QStringList{"Zé", "Álbum", "Cássia", "bossa"};
    QTest::newRow("tipo") << "opttipocd" << QStringList{"Zé", "bossa", "Cássia", "Álbum"};
    QTest::newRow("conteúdo") << "optconteudocd" << QStringList{"Zé", "Álbum", "bossa", "Cássia"};
    QTest::newRow("gênero") << "optgenerocd" << QStringList{"Cássia", "Álbum", "Zé", "bossa"};
}

void CdsTest::orderOptions() {
    QFETCH(QString, opcao);
    QFETCH(QStringList, titulos);
    semear({{"titulo", "Zé"},
            {"Data", "2025/12/31"},
            {"artista", "Ana "},
            {"tipo", "CD"},
            {"conteudo", "FILME"},
            {"genero", "Pop "}});
    semear({{"titulo", "bossa"},
            {"Data", "2025/02/01"},
            {"artista", "Élis "},
            {"tipo", "CD"},
            {"conteudo", QStringLiteral("MÚSICA")},
            {"genero", "samba "}});
    semear({{"titulo", "Álbum"},
            {"Data", "2026/01/05"},
            {"artista", "Ária "},
            {"tipo", "VHS"},
            {"conteudo", "MISTO"},
            {"genero", "MPB "}});
    semear({{"titulo", "Cássia"},
            {"Data", "2024/06/30"},
            {"artista", "eduardo "},
            {"tipo", "DVD"},
            {"conteudo", "SHOW"},
            {"genero", "Axé "}});
    auto* o = w->findChild<QRadioButton*>(opcao);
    QVERIFY(o);
    // Another option first, so that the click changes it; its own handler reloads the list.
    (opcao == "opttipocd" ? w->opttitulocd : w->opttipocd)->setChecked(true);
    o->click();
    QCOMPARE(titulosDaLista(), titulos);
}

void CdsTest::addRoundTrip() {
    auto* f = abrirAdicao();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Adicionar CD/DVD/VHS"));
    QCOMPARE(f->cmdinserir->text(), QString("Adicionar CD/DVD/VHS"));
    QCOMPARE(f->cmdcancelar->text(), QString("Cancelar"));
    QCOMPARE(f->txtcodigo->text(), QString("Automático"));
    QVERIFY(f->txtcodigo->isReadOnly());
    QCOMPARE(f->cbodata->text(), QString("14/12/2026"));
    QVERIFY(f->optdvd->isChecked() && f->optshow->isChecked());
    QCOMPARE(f->Frame1->title(), QString("Tipo"));
    QCOMPARE(f->Frame2->title(), QString("Conteúdo"));
    QCOMPARE(f->cboidioma->count(), 3);
    QCOMPARE(f->cboidioma->itemText(2), QString("Frances"));
    for (QComboBox* c : {f->cboartista, f->cbodist, f->cbodiretor, f->cbogenero, f->cboidioma})
        QCOMPARE(c->currentText(), QString());
    for (QLineEdit* t : {static_cast<QLineEdit*>(f->txtitulo), static_cast<QLineEdit*>(f->txtano),
                         static_cast<QLineEdit*>(f->txtinformacoes)})
        QCOMPARE(t->text(), QString());

    QTest::keyClicks(f->txtitulo, "  Gal D'Costa  ");
    f->cbodata->setText("02/11/2025");
    f->cboartista->setEditText("  Gal Costa ");
    f->cbodist->setEditText("Philips");
    f->cbodiretor->setEditText("");
    f->cbogenero->setEditText("MPB");
    f->cboidioma->setCurrentIndex(0);
    f->txtclassificacao->setText("Livre");
    f->txtduracao->setText("40 min");
    f->txtano->setText(" 1973");
    f->txtinformacoes->setText("Índia,\tfaixa 1  ");
    f->optcd->setChecked(true);
    f->optmusica->setChecked(true);
    salvar(f);

    QVERIFY(!kit::loadedForm<frmcadcd>());
    QCOMPARE(contar(), 1);
    const qint64 codigo = banco->scalar("SELECT max(\"código\") FROM cadcd").toLongLong();
    const QVariantMap r = linha(codigo);
    QCOMPARE(r["Data"].toString(), QString("2025/11/02"));
    QCOMPARE(r["titulo"].toString(), QString("  Gal D'Costa  ")); // as typed
    QCOMPARE(r["artista"].toString(), QString("Gal Costa "));
    QCOMPARE(r["tipo"].toString(), QString("CD"));
    QCOMPARE(r["conteudo"].toString(), QString("MÚSICA"));
    QCOMPARE(r["genero"].toString(), QString("MPB "));
    QCOMPARE(r["direcao"].toString(), QString(" "));
    QCOMPARE(r["classificacao"].toString(), QString("Livre "));
    QCOMPARE(r["idioma"].toString(), QString("Português "));
    QCOMPARE(r["ano"].toString(), QString("1973 "));
    QCOMPARE(r["duracao"].toString(), QString("40 min "));
    QCOMPARE(r["dist"].toString(), QString("Philips "));
    QCOMPARE(r["comentario"].toString(), QString("Índia,\tfaixa 1 "));

    // The success message came while the window was open, the list already reloaded.
    QCOMPARE(mensagens->shown.size(), 1);
    QCOMPARE(mensagens->shown[0].icon, MsgIcon::Information);
    QCOMPARE(mensagens->shown[0].title, QString("Cadastro"));
    QCOMPARE(mensagens->shown[0].text, kCadastrado);
    QCOMPARE(mensagens->janelaAberta, QList<bool>{true});
    QCOMPARE(mensagens->linhasDaLista, QList<int>{1});
    QCOMPARE(w->lstcds->rowKey(0).toLongLong(), codigo);
    QCOMPARE(w->lstcds->cell(0, 2), QString("Gal D'Costa "));
}

void CdsTest::addWithDefaultsOnly() {
    // A record typed with the title only stores the window's defaults.
    auto* f = abrirAdicao();
    f->txtitulo->setText("Só o título");
    salvar(f);
    QCOMPARE(contar(), 1);
    const qint64 codigo = banco->scalar("SELECT max(\"código\") FROM cadcd").toLongLong();
    const QVariantMap r = linha(codigo);
    QCOMPARE(r["Data"].toString(), QString("2026/12/14"));
    QCOMPARE(r["tipo"].toString(), QString("DVD"));
    QCOMPARE(r["conteudo"].toString(), QString("SHOW"));
    for (const char* vazio : {"artista", "genero", "direcao", "classificacao", "idioma", "ano",
                              "duracao", "dist", "comentario"})
        QCOMPARE(r[vazio].toString(), QString(" "));

    // A date cleared by the user is stored empty, never made up.
    f = abrirAdicao();
    f->txtitulo->setText("Sem data");
    f->cbodata->clear();
    salvar(f);
    QCOMPARE(banco->scalar("SELECT Data FROM cadcd WHERE titulo = 'Sem data'").toString(),
             QString(""));
}

void CdsTest::editFillsTheWindow_data() {
    QTest::addColumn<QVariant>("tipo");
    QTest::addColumn<QVariant>("conteudo");
    QTest::addColumn<QString>("opcaoTipo");
    QTest::addColumn<QString>("opcaoConteudo");
    QTest::addColumn<QString>("tipoGravado");
    QTest::addColumn<QString>("conteudoGravado");
    QTest::newRow("maiúsculas") << QVariant("CD") << QVariant("FILME") << "optcd"
                                << "optfilme"
                                << "CD"
                                << "FILME";
    QTest::newRow("minúsculas") << QVariant("dvd") << QVariant("música") << "optdvd"
                                << "optmusica"
                                << "DVD"
                                << "MÚSICA";
    QTest::newRow("misto, vhs") << QVariant("Vhs") << QVariant("Misto") << "optvhs"
                                << "optmisto"
                                << "VHS"
                                << "MISTO";
    QTest::newRow("vazios") << QVariant("") << QVariant("") << "optvhs"
                            << "optshow"
                            << "VHS"
                            << "SHOW";
    QTest::newRow("nulos") << QVariant() << QVariant() << "optvhs"
                           << "optshow"
                           << "VHS"
                           << "SHOW";
    QTest::newRow("inesperados") << QVariant("Blu-ray") << QVariant("Podcast") << "optvhs"
                                 << "optshow"
                                 << "VHS"
                                 << "SHOW";
}

void CdsTest::editFillsTheWindow() {
    QFETCH(QVariant, tipo);
    QFETCH(QVariant, conteudo);
    QFETCH(QString, opcaoTipo);
    QFETCH(QString, opcaoConteudo);
    QFETCH(QString, tipoGravado);
    QFETCH(QString, conteudoGravado);
    const qint64 c = semear({{"Data", "2025/08/09"},
                             {"titulo", "Título"},
                             {"artista", " Elenco "},
                             {"tipo", tipo},
                             {"conteudo", conteudo},
                             {"genero", "Drama "},
                             {"direcao", "Diretora "},
                             {"classificacao", "14 anos "},
                             {"idioma", "Frances "},
                             {"ano", "2001 "},
                             {"duracao", "120 "},
                             {"dist", "Distribuidora "},
                             {"comentario", "Sinopse "}});
    // A window left with other options selected shows the record's options.
    auto* f = abrirAdicao();
    f->optcd->setChecked(true);
    f->optmisto->setChecked(true);
    f = abrirEdicao(c);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Editar CD/DVD/VHS"));
    QCOMPARE(f->cmdinserir->text(), QString("Editar CD/DVD/VHS"));
    QCOMPARE(f->txtcodigo->text(), QString::number(c));
    QCOMPARE(f->cbodata->text(), QString("09/08/2025"));
    QCOMPARE(f->txtitulo->text(), QString("Título"));
    QVERIFY(f->txtitulo->isEnabled() && !f->txtitulo->isReadOnly());
    QCOMPARE(f->cboartista->currentText(), QString("Elenco"));
    QCOMPARE(f->cbogenero->currentText(), QString("Drama"));
    QCOMPARE(f->cbodiretor->currentText(), QString("Diretora"));
    QCOMPARE(f->txtclassificacao->text(), QString("14 anos"));
    QCOMPARE(f->cboidioma->currentText(), QString("Frances"));
    QCOMPARE(f->txtano->text(), QString("2001"));
    QCOMPARE(f->txtduracao->text(), QString("120"));
    QCOMPARE(f->cbodist->currentText(), QString("Distribuidora"));
    QCOMPARE(f->txtinformacoes->text(), QString("Sinopse"));
    QVERIFY(f->findChild<QRadioButton*>(opcaoTipo)->isChecked());
    QVERIFY(f->findChild<QRadioButton*>(opcaoConteudo)->isChecked());

    salvar(f);
    QVERIFY(!kit::loadedForm<frmcadcd>());
    QCOMPARE(linha(c)["tipo"].toString(), tipoGravado);
    QCOMPARE(linha(c)["conteudo"].toString(), conteudoGravado);
    QCOMPARE(linha(c)["artista"].toString(), QString("Elenco "));
}

void CdsTest::editWithoutChangesKeepsTheRowToTheByte() {
    const QString tituloLongo = QStringLiteral("  O'Hara ") + QString(300, QChar(u'é')) + "  ";
    const qint64 c = semear({{"Data", "2024/02/29"},
                             {"titulo", tituloLongo},
                             {"artista", "Elenco "},
                             {"tipo", "VHS"},
                             {"conteudo", "FILME"},
                             {"genero", "Drama "},
                             {"direcao", "Fulana de Tal "},
                             {"classificacao", "16 anos "},
                             {"idioma", "Português "},
                             {"ano", "1990 "},
                             {"duracao", "1h30 "},
                             {"dist", "Dist "},
                             {"comentario", QStringLiteral("a\u00a0b ")}});
    // A date that is no date and a NULL are kept too.
    const qint64 d = semear({{"Data", "ontem"}, {"titulo", "Outro"}, {"genero", QVariant()}});
    for (const qint64 codigo : {c, d}) {
        const QVariantMap antes = linha(codigo);
        for (int vez = 0; vez < 2; ++vez) {
            auto* f = abrirEdicao(codigo);
            QVERIFY(f);
            salvar(f);
            QVERIFY(!kit::loadedForm<frmcadcd>());
            QVariantMap depois = linha(codigo);
            if (!antes["genero"].isValid()) // a NULL text reads and writes back as one blank
                QCOMPARE(depois.take("genero").toString(), QString(" "));
            QVariantMap esperado = antes;
            if (!antes["genero"].isValid())
                esperado.remove("genero");
            QCOMPARE(depois, esperado);
        }
    }
    QCOMPARE(linha(c)["titulo"].toString(), tituloLongo);
    // Every save told its success once the window had closed, the list already reloaded.
    QCOMPARE(mensagens->count("Cadastro"), 4);
    QCOMPARE(mensagens->shown.size(), 4);
    QCOMPARE(mensagens->shown[0].text, kEditado);
    QCOMPARE(mensagens->janelaAberta, (QList<bool>{false, false, false, false}));
    QCOMPARE(mensagens->linhasDaLista, (QList<int>{2, 2, 2, 2}));
}

void CdsTest::editWritesOnlyTheSelectedRecord() {
    const qint64 a = semear({{"titulo", "Kind of Blue"}});
    const qint64 b = semear({{"titulo", "Kind of Blue"}}); // the same title
    const QVariantMap outra = linha(a);
    auto* f = abrirEdicao(b);
    f->txtitulo->setText("Kind of Blue (remaster)"); // the title may change
    f->cbodata->setText("01/01/2000");
    f->optvhs->setChecked(true);
    salvar(f);
    QCOMPARE(contar(), 2);
    QCOMPARE(linha(a), outra);
    QCOMPARE(linha(b)["titulo"].toString(), QString("Kind of Blue (remaster)"));
    QCOMPARE(linha(b)["Data"].toString(), QString("2000/01/01"));
    QCOMPARE(linha(b)["tipo"].toString(), QString("VHS"));
    QCOMPARE(w->lstcds->cell(linhaDe(b), 2), QString("Kind of Blue (remaster) "));

    // With no rows, or no selected row, the edit opener opens nothing.
    w->lstcds->setCurrentRow(-1);
    toolbar("editar");
    QVERIFY(!kit::loadedForm<frmcadcd>());
    banco->execute("DELETE FROM cadcd");
    shell::chamar(shell::Procedimento::carregarCds);
    toolbar("editar");
    QVERIFY(!kit::loadedForm<frmcadcd>());
}

void CdsTest::blankTitleIsRefused_data() {
    QTest::addColumn<bool>("edicao");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("adição, vazio") << false << "";
    QTest::newRow("adição, brancos") << false << "    ";
    QTest::newRow("edição, brancos") << true << "  ";
}

void CdsTest::blankTitleIsRefused() {
    QFETCH(bool, edicao);
    QFETCH(QString, titulo);
    const qint64 c = semear({{"titulo", "Antigo"}});
    const QVariantMap antes = linha(c);
    auto* f = edicao ? abrirEdicao(c) : abrirAdicao();
    QVERIFY(f);
    f->txtitulo->setText(titulo);
    f->cbogenero->setEditText("Jazz");
    salvar(f);
    QCOMPARE(mensagens->shown.size(), 1);
    QCOMPARE(mensagens->shown[0].text, kTituloObrigatorio);
    QCOMPARE(mensagens->shown[0].title, QString("Erro"));
    QCOMPARE(mensagens->shown[0].icon, MsgIcon::Exclamation);
    QCOMPARE(kit::loadedForm<frmcadcd>(), f); // still open, as typed
    QCOMPARE(f->cbogenero->currentText(), QString("Jazz"));
    QCOMPARE(contar(), 1);
    QCOMPARE(linha(c), antes);
}

void CdsTest::addCaptionIsComparedWithCase() {
    // A caption that differs from the add text only in case edits: the window holds no
    // código, so nothing is written and the edit failure is shown.
    auto* f = abrirAdicao();
    f->txtitulo->setText("Novo");
    f->cmdinserir->setText("adicionar cd/dvd/vhs");
    salvar(f);
    QCOMPARE(contar(), 0);
    QCOMPARE(mensagens->shown.size(), 1);
    QCOMPARE(mensagens->shown[0].icon, MsgIcon::Critical);
    QCOMPARE(mensagens->shown[0].title, QString("Erro"));
    QVERIFY(
        mensagens->shown[0].text.startsWith("Ocorreu o seguinte erro ao tentar editar os dados: "));
    QCOMPARE(kit::loadedForm<frmcadcd>(), f);
}

// The edit opener on a row removed meanwhile leaves the window as it was (here, after a save
// that failed because its own record was gone: see test_remocao).
void CdsTest::editOpenerOnAGoneRecordKeepsTheWindow() {
    const qint64 c = semear({{"titulo", "Sumiu"}});
    const qint64 outro = semear({{"titulo", "Fica"}});
    auto* f = abrirEdicao(c);
    banco->execute("DELETE FROM cadcd WHERE \"código\" = ?", {c});
    f->txtitulo->setText("Sumiu de novo");
    salvar(f);
    QCOMPARE(mensagens->count("Erro"), 1);
    QCOMPARE(contar(), 1);

    shell::chamar(shell::Procedimento::carregarCds);
    w->lstcds->setCurrentRow(linhaDe(outro));
    banco->execute("DELETE FROM cadcd");
    toolbar("editar");
    QCOMPARE(kit::loadedForm<frmcadcd>(), f);
    QCOMPARE(f->txtitulo->text(), QString("Sumiu de novo"));
    QCOMPARE(f->txtcodigo->text(), QString::number(c));
}

void CdsTest::combosListStoredValues() {
    semear({{"titulo", "A"}, {"artista", "Elis "}, {"genero", "MPB "}, {"dist", "Philips "}});
    semear({{"titulo", "B"}, {"artista", "Elis "}, {"genero", "Jazz "}, {"dist", QVariant()}});
    auto itens = [](QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        l.sort();
        return l;
    };
    auto* f = abrirAdicao();
    QCOMPARE(itens(f->cboartista), (QStringList{"Elis "}));
    QCOMPARE(itens(f->cbogenero), (QStringList{"Jazz ", "MPB "}));
    QCOMPARE(itens(f->cbodist), (QStringList{"Philips "})); // NULL left out
    QCOMPARE(itens(f->cbodiretor), (QStringList{" "}));
    QCOMPARE(itens(f->cboidioma), (QStringList{"Frances", "Inglês", "Português"}));
    QCOMPARE(f->cboartista->currentText(), QString()); // the text is not touched
    // A second opener keeps what was typed and adds the values again.
    f->txtitulo->setText("digitado");
    adicionarCd();
    QCOMPARE(f->txtitulo->text(), QString("digitado"));
    QCOMPARE(itens(f->cbogenero), (QStringList{"Jazz ", "Jazz ", "MPB ", "MPB "}));
    QCOMPARE(itens(f->cboidioma).size(), 3);
    // Picking an item and saving stores the same value.
    f->cbogenero->setCurrentIndex(f->cbogenero->findText("Jazz "));
    salvar(f);
    QCOMPARE(banco->scalar("SELECT genero FROM cadcd WHERE titulo = 'digitado'").toString(),
             QString("Jazz "));
}

void CdsTest::focusColours() {
    auto* f = abrirAdicao();
    QVERIFY(QTest::qWaitForWindowActive(f));
    const QList<QWidget*> campos = {f->txtitulo,         f->cboartista, f->cbodist,
                                    f->cbodiretor,       f->cbogenero,  f->cboidioma,
                                    f->txtclassificacao, f->txtduracao, f->txtano,
                                    f->txtinformacoes,   f->txtcodigo};
    for (int i = 0; i + 1 < campos.size(); ++i) {
        campos[i]->setFocus(Qt::TabFocusReason);
        QVERIFY2(kit::inputBackground(campos[i]) == QColor(255, 255, 192),
                 qPrintable(campos[i]->objectName()));
        campos[i + 1]->setFocus(Qt::TabFocusReason);
        QVERIFY2(kit::inputBackground(campos[i]) == QColor(255, 255, 255),
                 qPrintable(campos[i]->objectName()));
    }
    // The code box has no focus colour: it stays grey.
    QVERIFY(f->txtcodigo->hasFocus());
    QCOMPARE(f->txtcodigo->palette().color(QPalette::Base), QColor(224, 224, 224));

    // The tab order runs from the code through the texts to the options.
    const QList<QWidget*> ordem = {f->txtcodigo,  f->cbodata,   f->txtitulo,
                                   f->cboartista, f->cbodist,   f->cbodiretor,
                                   f->cbogenero,  f->cboidioma, f->txtclassificacao,
                                   f->txtduracao, f->txtano,    f->txtinformacoes};
    f->txtcodigo->setFocus(Qt::TabFocusReason);
    for (QWidget* campo : ordem) {
        QVERIFY2(campo->hasFocus(), qPrintable(campo->objectName()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget()->parentWidget(), f->Frame1);
}

void CdsTest::cancelWritesNothing() {
    auto* f = abrirAdicao();
    f->txtitulo->setText("Cancelado");
    QTest::mouseClick(f->cmdcancelar, Qt::LeftButton);
    QVERIFY(!kit::loadedForm<frmcadcd>());
    QCOMPARE(contar(), 0);
    QCOMPARE(mensagens->shown.size(), 0);
    // The next opener loads the window afresh.
    f = abrirAdicao();
    QCOMPARE(f->txtitulo->text(), QString());
}

PANDORIM_TEST_MAIN(CdsTest)
#include "test_cds.moc"
