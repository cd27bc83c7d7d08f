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

using namespace Qt::StringLiterals;

using namespace testing_support;
using platform::MsgAnswer;
using platform::MsgIcon;

namespace {

// Column names in the order semearLinha and comPadroes take them. The list shows these thirteen
// after código, so the expected list row in sectionButtonListsEveryColumn has fourteen cells.
const QStringList kColunasCadcd = {u"Data"_s,      u"titulo"_s, u"artista"_s, u"tipo"_s,
                                   u"conteudo"_s,  u"genero"_s, u"direcao"_s, u"classificacao"_s,
                                   u"idioma"_s,    u"ano"_s,    u"duracao"_s, u"dist"_s,
                                   u"comentario"_s};

// The message texts are compared character for character with what the windows show, so accents
// and punctuation must match exactly.
const QString kTituloObrigatorio = QStringLiteral("O título do CD/DVD/VHS deve ser digitado!");
// Shown after an add; the edit counterpart below differs only in its verb.
const QString kCadastrado =
    QStringLiteral("Os dados foram cadastrados com sucesso no banco de dados!");
const QString kEditado = QStringLiteral("Os dados foram editados com sucesso no banco de dados!");

// Records, with every message, whether the entry window was still open and how many rows the
// list held at that moment.
class Observador : public FakeMessageBox {
public:
    // Takes its snapshot before handing the call to FakeMessageBox, so each entry describes the
    // moment the message appeared. The base class still records the message and supplies the
    // scripted answer.
    MsgAnswer show(MsgIcon icon, const QString& title, const QString& text,
                   platform::MsgButtons buttons, QWidget* parent) override {
        // True only while an entry window is loaded. This is how the tests tell a message shown
        // before the window closed from one shown after.
        janelaAberta << (kit::loadedForm<frmcadcd>() != nullptr);
        auto* w = kit::loadedForm<frmprincipal>();
        // The value is -1 when no main window is loaded, so a missing window cannot be mistaken
        // for an empty list.
        linhasDaLista << (w ? w->lstcds->rowCount() : -1);
        return FakeMessageBox::show(icon, title, text, buttons, parent);
    }
    // These two lists gain one entry per message, in the order the messages were shown, so entry i
    // belongs to the i-th message.
    QList<bool> janelaAberta;
    QList<int> linhasDaLista;
};

} // namespace

// Each private slot runs between init and cleanup, on a fresh environment, database and main
// window, so no test sees rows seeded by another.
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

    // Created first in init and destroyed by encerrar in cleanup.
    std::unique_ptr<TestEnvironment> env;
    // Installed in init and reset only after encerrar, so any message raised while shutting down
    // still has somewhere to go.
    std::unique_ptr<Observador> mensagens; // in place of env->messages
    std::shared_ptr<db::Connection> banco;
    // Not owned here. It is taken from abrirPrincipal and used only between init and cleanup.
    frmprincipal* w = nullptr;
};

// The order matters: the environment first, then the observer, so that messages shown while the
// database and main window open are already captured. QVERIFY2 leaves init early if the database
// cannot be opened.
void CdsTest::init() {
    env = std::make_unique<TestEnvironment>();
    mensagens = std::make_unique<Observador>();
    // From here on, the windows' messages reach mensagens, and the tests read mensagens->shown
    // rather than env->messages.
    platform::install(mensagens.get());
    QVERIFY2(abrirBanco(banco, *env), qPrintable(banco->lastError()));
    w = abrirPrincipal(*env);
}

// Entry windows are closed before the database is shut, so none is left holding the connection.
void CdsTest::cleanup() {
    fecharJanelas<frmcadcd>();
    encerrar(banco, env);
    mensagens.reset();
}

// Fills only the columns campos does not name. For example, semear({{titulo, "Sem dados"}, {tipo,
// "dvd"}, {conteudo, QVariant()}}) keeps the explicit "dvd" and the NULL, and takes Data
// 2026/01/10 from the defaults. The key returned is the new row's código.
qint64 CdsTest::semear(const QVariantMap& campos) {
    return semearLinha(banco, QStringLiteral("cadcd"), kColunasCadcd,
                       comPadroes(kColunasCadcd, campos,
                                  {{u"Data"_s, u"2026/01/10"_s},
                                   {u"tipo"_s, u"CD"_s},
                                   {u"conteudo"_s, QStringLiteral("MÚSICA")}}));
}

// Reads every column of one row by its quoted "código" key. The result serves as a
// before-and-after snapshot that tests compare whole.
QVariantMap CdsTest::linha(qint64 codigo) {
    return lerLinha(banco, QStringLiteral("SELECT * FROM cadcd WHERE \"código\" = ?"), codigo);
}

int CdsTest::contar() {
    return contarLinhas(banco, QStringLiteral("cadcd"));
}

// Column 2 of lstcds holds the title, as the cell checks below show: column 0 is the key and
// column 1 the date.
QStringList CdsTest::titulosDaLista() {
    return colunaDaLista(w->lstcds, 2, true);
}

// The row index depends on the chosen sort order, so tests always find a record's row by its key
// rather than by its position.
int CdsTest::linhaDe(qint64 codigo) {
    return linhaDaChave(w->lstcds, codigo);
}

// Fires the tbrcds action whose key is given, such as "novo" or "editar", as a user click would.
void CdsTest::toolbar(const char* chave) {
    acionar(w->tbrcds, chave);
}

// Returns the loaded entry window, or null if the action opened none.
frmcadcd* CdsTest::abrirAdicao() {
    toolbar("novo");
    return kit::loadedForm<frmcadcd>();
}

// The list is reloaded first, so rows seeded straight into the file since the last load are in
// lstcds before their row is selected.
frmcadcd* CdsTest::abrirEdicao(qint64 codigo) {
    shell::chamar(shell::Procedimento::carregarCds);
    w->lstcds->setCurrentRow(linhaDe(codigo));
    toolbar("editar");
    return kit::loadedForm<frmcadcd>();
}

// cmdinserir serves both add and edit. Its caption picks the mode, as addCaptionIsComparedWithCase
// shows.
void CdsTest::salvar(frmcadcd* f) {
    QTest::mouseClick(f->cmdinserir, Qt::LeftButton);
}

void CdsTest::sectionButtonListsEveryColumn() {
    // Every text carries stray blanks at the start or end, so the cells below show how the list
    // trims leading blanks and keeps one trailing blank.
    const qint64 a = semear({{u"Data"_s, u"2026/03/07"_s},
                             {u"titulo"_s, u"  Abbey Road  "_s},
                             {u"artista"_s, u"The Beatles "_s},
                             {u"tipo"_s, u"CD"_s},
                             {u"conteudo"_s, QStringLiteral("MÚSICA")},
                             {u"genero"_s, u"Rock "_s},
                             {u"direcao"_s, u"  G. Martin"_s},
                             {u"classificacao"_s, u"Livre "_s},
                             {u"idioma"_s, u"Inglês "_s},
                             {u"ano"_s, u"1969 "_s},
                             {u"duracao"_s, u"47 min "_s},
                             {u"dist"_s, u"Apple "_s},
                             {u"comentario"_s, u"Lado B\tclássico "_s}});
    // A row of edge cases: a NULL artist, an empty date, a lowercase type and a NULL content.
    const qint64 b = semear({{u"titulo"_s, u"Sem dados"_s},
                             {u"artista"_s, QVariant()},
                             {u"Data"_s, u""_s},
                             {u"tipo"_s, u"dvd"_s},
                             {u"conteudo"_s, QVariant()}});
    // Clicking cmdcd shows the piccds panel and loads the list, so the two seeded rows appear
    // without a further reload.
    QTest::mouseClick(w->cmdcd, Qt::LeftButton);
    QVERIFY(w->piccds->isVisible());
    QCOMPARE(w->lstcds->rowCount(), 2);
    const int la = linhaDe(a);
    // Traced example: "  Abbey Road  " becomes "Abbey Road ", "  G. Martin" becomes "G. Martin ",
    // and Data 2026/03/07 is shown as 07/03/2026. The inner tab survives untouched.
    const QStringList esperado = {
        QString::number(a), u"07/03/2026"_s, u"Abbey Road "_s, u"The Beatles "_s,     u"CD "_s,
        u"MÚSICA "_s,       u"Rock "_s,      u"G. Martin "_s,  u"Livre "_s,           u"Inglês "_s,
        u"1969 "_s,         u"47 min "_s,    u"Apple "_s,      u"Lado B\tclássico "_s};
    // The list has exactly as many columns as esperado: the key plus the thirteen stored columns.
    QCOMPARE(cds::kColunas, int(esperado.size()));
    for (int c = 0; c < esperado.size(); ++c)
        QCOMPARE(w->lstcds->cell(la, c), esperado[c]);
    // NULLs show one blank, an empty date an empty cell, a word as stored (not translated).
    const int lb = linhaDe(b);
    // An empty Data gives an empty cell, not a blank.
    QCOMPARE(w->lstcds->cell(lb, 1), QString());
    QCOMPARE(w->lstcds->cell(lb, 3), u" "_s);
    QCOMPARE(w->lstcds->cell(lb, 4), u"dvd "_s);
    QCOMPARE(w->lstcds->cell(lb, 5), u" "_s);
    // rowKey carries the código, which linhaDe and the edit opener rely on.
    QCOMPARE(w->lstcds->rowKey(lb).toLongLong(), b);

    // An empty table gives an empty list.
    banco->execute(u"DELETE FROM cadcd"_s);
    shell::chamar(shell::Procedimento::carregarCds);
    QCOMPARE(w->lstcds->rowCount(), 0);
}

// Four rows chosen so that each sort option gives a different order. The sort ignores case and
// accents: "Álbum" comes before "bossa", which comes before "Cássia".
void CdsTest::orderOptions_data() {
    QTest::addColumn<QString>("opcao");
    QTest::addColumn<QStringList>("titulos");
    // Ascending by date: 2024/06/30, 2025/02/01, 2025/12/31, 2026/01/05.
    QTest::newRow("data") << u"opdatacd"_s
                          << QStringList{u"Cássia"_s, u"bossa"_s, u"Zé"_s, u"Álbum"_s};
    QTest::newRow("título") << u"opttitulocd"_s
                            << QStringList{u"Álbum"_s, u"bossa"_s, u"Cássia"_s, u"Zé"_s};
    QTest::newRow("artista") << u"optartistacd"_s
                             << QStringList{u"Zé"_s, u"Álbum"_s, u"Cássia"_s, u"bossa"_s};
    // Zé and bossa are both CD. Zé, seeded first, stays ahead of bossa.
    QTest::newRow("tipo") << u"opttipocd"_s
                          << QStringList{u"Zé"_s, u"bossa"_s, u"Cássia"_s, u"Álbum"_s};
    QTest::newRow("conteúdo") << u"optconteudocd"_s
                              << QStringList{u"Zé"_s, u"Álbum"_s, u"bossa"_s, u"Cássia"_s};
    // By genre: Axé, MPB, Pop, samba.
    QTest::newRow("gênero") << u"optgenerocd"_s
                            << QStringList{u"Cássia"_s, u"Álbum"_s, u"Zé"_s, u"bossa"_s};
}

void CdsTest::orderOptions() {
    QFETCH(QString, opcao);
    QFETCH(QStringList, titulos);
    semear({{u"titulo"_s, u"Zé"_s},
            {u"Data"_s, u"2025/12/31"_s},
            {u"artista"_s, u"Ana "_s},
            {u"tipo"_s, u"CD"_s},
            {u"conteudo"_s, u"FILME"_s},
            {u"genero"_s, u"Pop "_s}});
    semear({{u"titulo"_s, u"bossa"_s},
            {u"Data"_s, u"2025/02/01"_s},
            {u"artista"_s, u"Élis "_s},
            {u"tipo"_s, u"CD"_s},
            {u"conteudo"_s, QStringLiteral("MÚSICA")},
            {u"genero"_s, u"samba "_s}});
    semear({{u"titulo"_s, u"Álbum"_s},
            {u"Data"_s, u"2026/01/05"_s},
            {u"artista"_s, u"Ária "_s},
            {u"tipo"_s, u"VHS"_s},
            {u"conteudo"_s, u"MISTO"_s},
            {u"genero"_s, u"MPB "_s}});
    semear({{u"titulo"_s, u"Cássia"_s},
            {u"Data"_s, u"2024/06/30"_s},
            {u"artista"_s, u"eduardo "_s},
            {u"tipo"_s, u"DVD"_s},
            {u"conteudo"_s, u"SHOW"_s},
            {u"genero"_s, u"Axé "_s}});
    // The option is found by the object name in the data row, so a renamed control fails here
    // rather than further on.
    auto* o = w->findChild<QRadioButton*>(opcao);
    QVERIFY(o);
    // Another option first, so that the click changes it; its own handler reloads the list.
    (opcao == u"opttipocd"_s ? w->opttitulocd : w->opttipocd)->setChecked(true);
    o->click();
    QCOMPARE(titulosDaLista(), titulos);
}

// Checks the fresh add window's captions and defaults, then types values into every field and
// checks the exact stored form of each.
void CdsTest::addRoundTrip() {
    auto* f = abrirAdicao();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), u"Adicionar CD/DVD/VHS"_s);
    QCOMPARE(f->cmdinserir->text(), u"Adicionar CD/DVD/VHS"_s);
    QCOMPARE(f->cmdcancelar->text(), u"Cancelar"_s);
    QCOMPARE(f->txtcodigo->text(), u"Automático"_s);
    QVERIFY(f->txtcodigo->isReadOnly());
    // The window shows dates as dd/MM/yyyy. The default 14/12/2026 is stored as 2026/12/14 in
    // addWithDefaultsOnly.
    QCOMPARE(f->cbodata->text(), u"14/12/2026"_s);
    // The add window starts on DVD and SHOW, not on semear's CD and MÚSICA defaults.
    QVERIFY(f->optdvd->isChecked() && f->optshow->isChecked());
    QCOMPARE(f->Frame1->title(), u"Tipo"_s);
    QCOMPARE(f->Frame2->title(), u"Conteúdo"_s);
    // Index 0 of cboidioma is stored as "Português ", as checked below; index 2 reads "Frances"
    // without an accent.
    QCOMPARE(f->cboidioma->count(), 3);
    QCOMPARE(f->cboidioma->itemText(2), u"Frances"_s);
    for (QComboBox* c : {f->cboartista, f->cbodist, f->cbodiretor, f->cbogenero, f->cboidioma})
        QCOMPARE(c->currentText(), QString());
    for (QLineEdit* t : {static_cast<QLineEdit*>(f->txtitulo), static_cast<QLineEdit*>(f->txtano),
                         static_cast<QLineEdit*>(f->txtinformacoes)})
        QCOMPARE(t->text(), QString());

    // Real key events go to the title box. The title is the one text stored exactly as typed,
    // leading and trailing blanks included.
    QTest::keyClicks(f->txtitulo, u"  Gal D'Costa  "_s);
    f->cbodata->setText(u"02/11/2025"_s);
    f->cboartista->setEditText(u"  Gal Costa "_s);
    f->cbodist->setEditText(u"Philips"_s);
    // An empty director is stored as a single blank, like every empty text.
    f->cbodiretor->setEditText(u""_s);
    f->cbogenero->setEditText(u"MPB"_s);
    f->cboidioma->setCurrentIndex(0);
    f->txtclassificacao->setText(u"Livre"_s);
    f->txtduracao->setText(u"40 min"_s);
    // " 1973" is stored as "1973 ": the leading blank is dropped and one trailing blank is added.
    f->txtano->setText(u" 1973"_s);
    // "Índia,\tfaixa 1  " is stored as "Índia,\tfaixa 1 ": the trailing blanks become one and the
    // inner tab stays.
    f->txtinformacoes->setText(u"Índia,\tfaixa 1  "_s);
    f->optcd->setChecked(true);
    f->optmusica->setChecked(true);
    salvar(f);

    QVERIFY(!kit::loadedForm<frmcadcd>());
    QCOMPARE(contar(), 1);
    // The table was empty, so the highest código is the row just added.
    const qint64 codigo = banco->scalar(u"SELECT max(\"código\") FROM cadcd"_s).toLongLong();
    const QVariantMap r = linha(codigo);
    QCOMPARE(r[u"Data"_s].toString(), u"2025/11/02"_s);
    QCOMPARE(r[u"titulo"_s].toString(), u"  Gal D'Costa  "_s); // as typed
    QCOMPARE(r[u"artista"_s].toString(), u"Gal Costa "_s);
    QCOMPARE(r[u"tipo"_s].toString(), u"CD"_s);
    QCOMPARE(r[u"conteudo"_s].toString(), u"MÚSICA"_s);
    QCOMPARE(r[u"genero"_s].toString(), u"MPB "_s);
    QCOMPARE(r[u"direcao"_s].toString(), u" "_s);
    QCOMPARE(r[u"classificacao"_s].toString(), u"Livre "_s);
    QCOMPARE(r[u"idioma"_s].toString(), u"Português "_s);
    QCOMPARE(r[u"ano"_s].toString(), u"1973 "_s);
    QCOMPARE(r[u"duracao"_s].toString(), u"40 min "_s);
    QCOMPARE(r[u"dist"_s].toString(), u"Philips "_s);
    QCOMPARE(r[u"comentario"_s].toString(), u"Índia,\tfaixa 1 "_s);

    // The success message came while the window was open, the list already reloaded.
    QCOMPARE(mensagens->shown.size(), 1);
    QCOMPARE(mensagens->shown[0].icon, MsgIcon::Information);
    QCOMPARE(mensagens->shown[0].title, u"Cadastro"_s);
    QCOMPARE(mensagens->shown[0].text, kCadastrado);
    QCOMPARE(mensagens->janelaAberta, QList<bool>{true});
    QCOMPARE(mensagens->linhasDaLista, QList<int>{1});
    QCOMPARE(w->lstcds->rowKey(0).toLongLong(), codigo);
    // The list trims the stored title "  Gal D'Costa  " to "Gal D'Costa ". The apostrophe passes
    // through both the write and the list.
    QCOMPARE(w->lstcds->cell(0, 2), u"Gal D'Costa "_s);
}

void CdsTest::addWithDefaultsOnly() {
    // A record typed with the title only stores the window's defaults.
    auto* f = abrirAdicao();
    f->txtitulo->setText(u"Só o título"_s);
    salvar(f);
    QCOMPARE(contar(), 1);
    const qint64 codigo = banco->scalar(u"SELECT max(\"código\") FROM cadcd"_s).toLongLong();
    const QVariantMap r = linha(codigo);
    // The untouched date control stores its default, in yyyy/MM/dd form.
    QCOMPARE(r[u"Data"_s].toString(), u"2026/12/14"_s);
    QCOMPARE(r[u"tipo"_s].toString(), u"DVD"_s);
    QCOMPARE(r[u"conteudo"_s].toString(), u"SHOW"_s);
    // Each of these nine columns was left empty and is stored as one blank.
    for (const QString& vazio : {u"artista"_s, u"genero"_s, u"direcao"_s, u"classificacao"_s,
                                 u"idioma"_s, u"ano"_s, u"duracao"_s, u"dist"_s, u"comentario"_s})
        QCOMPARE(r[vazio].toString(), u" "_s);

    // A date cleared by the user is stored empty, never made up.
    f = abrirAdicao();
    f->txtitulo->setText(u"Sem data"_s);
    f->cbodata->clear();
    salvar(f);
    QCOMPARE(banco->scalar(u"SELECT Data FROM cadcd WHERE titulo = 'Sem data'"_s).toString(),
             u""_s);
}

// Each row seeds the type and content, names the options the edit window must check, and gives
// what a save writes back. Matching ignores case. Empty, NULL and unknown values fall to VHS and
// SHOW, which differ from the add window's DVD and SHOW, and saving writes the option's upper-case
// word.
void CdsTest::editFillsTheWindow_data() {
    QTest::addColumn<QVariant>("tipo");
    QTest::addColumn<QVariant>("conteudo");
    QTest::addColumn<QString>("opcaoTipo");
    QTest::addColumn<QString>("opcaoConteudo");
    QTest::addColumn<QString>("tipoGravado");
    QTest::addColumn<QString>("conteudoGravado");
    QTest::newRow("maiúsculas") << QVariant(u"CD"_s) << QVariant(u"FILME"_s) << u"optcd"_s
                                << "optfilme"
                                << "CD"
                                << "FILME";
    QTest::newRow("minúsculas") << QVariant(u"dvd"_s) << QVariant(u"música"_s) << u"optdvd"_s
                                << "optmusica"
                                << "DVD"
                                << "MÚSICA";
    QTest::newRow("misto, vhs") << QVariant(u"Vhs"_s) << QVariant(u"Misto"_s) << u"optvhs"_s
                                << "optmisto"
                                << "VHS"
                                << "MISTO";
    QTest::newRow("vazios") << QVariant(u""_s) << QVariant(u""_s) << u"optvhs"_s << "optshow"
                            << "VHS"
                            << "SHOW";
    QTest::newRow("nulos") << QVariant() << QVariant() << "optvhs"
                           << "optshow"
                           << "VHS"
                           << "SHOW";
    QTest::newRow("inesperados") << QVariant(u"Blu-ray"_s) << QVariant(u"Podcast"_s) << u"optvhs"_s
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
    // The other fields carry leading or trailing blanks, so the window is seen to show them
    // trimmed.
    const qint64 c = semear({{u"Data"_s, u"2025/08/09"_s},
                             {u"titulo"_s, u"Título"_s},
                             {u"artista"_s, u" Elenco "_s},
                             {u"tipo"_s, tipo},
                             {u"conteudo"_s, conteudo},
                             {u"genero"_s, u"Drama "_s},
                             {u"direcao"_s, u"Diretora "_s},
                             {u"classificacao"_s, u"14 anos "_s},
                             {u"idioma"_s, u"Frances "_s},
                             {u"ano"_s, u"2001 "_s},
                             {u"duracao"_s, u"120 "_s},
                             {u"dist"_s, u"Distribuidora "_s},
                             {u"comentario"_s, u"Sinopse "_s}});
    // A window left with other options selected shows the record's options.
    auto* f = abrirAdicao();
    f->optcd->setChecked(true);
    f->optmisto->setChecked(true);
    // The window still open from the add is loaded with the record, so the checks below prove that
    // the record's options replace the CD and MISTO chosen above.
    f = abrirEdicao(c);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), u"Editar CD/DVD/VHS"_s);
    QCOMPARE(f->cmdinserir->text(), u"Editar CD/DVD/VHS"_s);
    QCOMPARE(f->txtcodigo->text(), QString::number(c));
    QCOMPARE(f->cbodata->text(), u"09/08/2025"_s);
    QCOMPARE(f->txtitulo->text(), u"Título"_s);
    QVERIFY(f->txtitulo->isEnabled() && !f->txtitulo->isReadOnly());
    // " Elenco " is shown as "Elenco". After the save it is stored as "Elenco ", so even an
    // unchanged edit moves a leading blank.
    QCOMPARE(f->cboartista->currentText(), u"Elenco"_s);
    QCOMPARE(f->cbogenero->currentText(), u"Drama"_s);
    QCOMPARE(f->cbodiretor->currentText(), u"Diretora"_s);
    QCOMPARE(f->txtclassificacao->text(), u"14 anos"_s);
    QCOMPARE(f->cboidioma->currentText(), u"Frances"_s);
    QCOMPARE(f->txtano->text(), u"2001"_s);
    QCOMPARE(f->txtduracao->text(), u"120"_s);
    QCOMPARE(f->cbodist->currentText(), u"Distribuidora"_s);
    QCOMPARE(f->txtinformacoes->text(), u"Sinopse"_s);
    QVERIFY(f->findChild<QRadioButton*>(opcaoTipo)->isChecked());
    QVERIFY(f->findChild<QRadioButton*>(opcaoConteudo)->isChecked());

    // Saving writes the normalised type and content, whatever case or value was seeded.
    salvar(f);
    QVERIFY(!kit::loadedForm<frmcadcd>());
    QCOMPARE(linha(c)[u"tipo"_s].toString(), tipoGravado);
    QCOMPARE(linha(c)[u"conteudo"_s].toString(), conteudoGravado);
    QCOMPARE(linha(c)[u"artista"_s].toString(), u"Elenco "_s);
}

void CdsTest::editWithoutChangesKeepsTheRowToTheByte() {
    // Leading blanks, an apostrophe and 300 accented letters. The title is written back as shown,
    // so all of it survives.
    const QString tituloLongo = QStringLiteral("  O'Hara ") + QString(300, QChar(u'é')) + u"  "_s;
    const qint64 c = semear({{u"Data"_s, u"2024/02/29"_s},
                             {u"titulo"_s, tituloLongo},
                             {u"artista"_s, u"Elenco "_s},
                             {u"tipo"_s, u"VHS"_s},
                             {u"conteudo"_s, u"FILME"_s},
                             {u"genero"_s, u"Drama "_s},
                             {u"direcao"_s, u"Fulana de Tal "_s},
                             {u"classificacao"_s, u"16 anos "_s},
                             {u"idioma"_s, u"Português "_s},
                             {u"ano"_s, u"1990 "_s},
                             {u"duracao"_s, u"1h30 "_s},
                             {u"dist"_s, u"Dist "_s},
                             {u"comentario"_s, QStringLiteral("a\u00a0b ")}});
    // A date that is no date and a NULL are kept too.
    const qint64 d =
        semear({{u"Data"_s, u"ontem"_s}, {u"titulo"_s, u"Outro"_s}, {u"genero"_s, QVariant()}});
    // Each record is opened and saved twice, and every column is compared against the first
    // snapshot, so a change that only appears on a second save shows too.
    for (const qint64 codigo : {c, d}) {
        const QVariantMap antes = linha(codigo);
        for (int vez = 0; vez < 2; ++vez) {
            auto* f = abrirEdicao(codigo);
            QVERIFY(f);
            salvar(f);
            QVERIFY(!kit::loadedForm<frmcadcd>());
            QVariantMap depois = linha(codigo);
            // take removes genero from depois, so the remaining columns compare unchanged.
            if (!antes[u"genero"_s].isValid()) // a NULL text reads and writes back as one blank
                QCOMPARE(depois.take(u"genero"_s).toString(), u" "_s);
            QVariantMap esperado = antes;
            if (!antes[u"genero"_s].isValid())
                esperado.remove(u"genero"_s);
            QCOMPARE(depois, esperado);
        }
    }
    QCOMPARE(linha(c)[u"titulo"_s].toString(), tituloLongo);
    // Every save told its success once the window had closed, the list already reloaded.
    QCOMPARE(mensagens->count(u"Cadastro"_s), 4);
    QCOMPARE(mensagens->shown.size(), 4);
    QCOMPARE(mensagens->shown[0].text, kEditado);
    // Unlike an add, each edit message came after the window had closed.
    QCOMPARE(mensagens->janelaAberta, (QList<bool>{false, false, false, false}));
    // The list already held both rows when each message appeared.
    QCOMPARE(mensagens->linhasDaLista, (QList<int>{2, 2, 2, 2}));
}

void CdsTest::editWritesOnlyTheSelectedRecord() {
    // Two records with the same title, so the write must find its row by código and not by title.
    const qint64 a = semear({{u"titulo"_s, u"Kind of Blue"_s}});
    const qint64 b = semear({{u"titulo"_s, u"Kind of Blue"_s}}); // the same title
    const QVariantMap outra = linha(a);
    auto* f = abrirEdicao(b);
    f->txtitulo->setText(u"Kind of Blue (remaster)"_s); // the title may change
    f->cbodata->setText(u"01/01/2000"_s);
    f->optvhs->setChecked(true);
    salvar(f);
    QCOMPARE(contar(), 2);
    QCOMPARE(linha(a), outra);
    QCOMPARE(linha(b)[u"titulo"_s].toString(), u"Kind of Blue (remaster)"_s);
    // 01/01/2000 is stored as 2000/01/01.
    QCOMPARE(linha(b)[u"Data"_s].toString(), u"2000/01/01"_s);
    QCOMPARE(linha(b)[u"tipo"_s].toString(), u"VHS"_s);
    QCOMPARE(w->lstcds->cell(linhaDe(b), 2), u"Kind of Blue (remaster) "_s);

    // With no rows, or no selected row, the edit opener opens nothing.
    w->lstcds->setCurrentRow(-1);
    toolbar("editar");
    QVERIFY(!kit::loadedForm<frmcadcd>());
    banco->execute(u"DELETE FROM cadcd"_s);
    shell::chamar(shell::Procedimento::carregarCds);
    toolbar("editar");
    QVERIFY(!kit::loadedForm<frmcadcd>());
}

// An empty title, four blanks in add mode and two blanks in edit mode. A title of blanks only
// counts as no title.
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
    // The record is seeded in both modes, so the checks below also show that an add writes no row.
    const qint64 c = semear({{u"titulo"_s, u"Antigo"_s}});
    const QVariantMap antes = linha(c);
    auto* f = edicao ? abrirEdicao(c) : abrirAdicao();
    QVERIFY(f);
    f->txtitulo->setText(titulo);
    // A second typed field, so the refusal is seen to keep everything typed, not just the title.
    f->cbogenero->setEditText(u"Jazz"_s);
    salvar(f);
    QCOMPARE(mensagens->shown.size(), 1);
    QCOMPARE(mensagens->shown[0].text, kTituloObrigatorio);
    QCOMPARE(mensagens->shown[0].title, u"Erro"_s);
    // One warning with the Exclamation icon, titled "Erro". The window stays loaded, the row count
    // stays at the seeded one and the seeded row is unchanged.
    QCOMPARE(mensagens->shown[0].icon, MsgIcon::Exclamation);
    QCOMPARE(kit::loadedForm<frmcadcd>(), f); // still open, as typed
    QCOMPARE(f->cbogenero->currentText(), u"Jazz"_s);
    QCOMPARE(contar(), 1);
    QCOMPARE(linha(c), antes);
}

void CdsTest::addCaptionIsComparedWithCase() {
    // A caption that differs from the add text only in case edits: the window holds no
    // código, so nothing is written and the edit failure is shown.
    auto* f = abrirAdicao();
    f->txtitulo->setText(u"Novo"_s);
    // The caption differs only in case, which is enough to leave add mode.
    f->cmdinserir->setText(u"adicionar cd/dvd/vhs"_s);
    salvar(f);
    QCOMPARE(contar(), 0);
    QCOMPARE(mensagens->shown.size(), 1);
    QCOMPARE(mensagens->shown[0].icon, MsgIcon::Critical);
    QCOMPARE(mensagens->shown[0].title, u"Erro"_s);
    // Only the prefix is fixed; the rest of the text is the error detail.
    QVERIFY(mensagens->shown[0].text.startsWith(
        u"Ocorreu o seguinte erro ao tentar editar os dados: "_s));
    QCOMPARE(kit::loadedForm<frmcadcd>(), f);
}

// The edit opener on a row removed meanwhile leaves the window as it was (here, after a save
// that failed because its own record was gone: see test_remocao).
void CdsTest::editOpenerOnAGoneRecordKeepsTheWindow() {
    const qint64 c = semear({{u"titulo"_s, u"Sumiu"_s}});
    // A second record, so the list still has a row to select in the second half.
    const qint64 outro = semear({{u"titulo"_s, u"Fica"_s}});
    auto* f = abrirEdicao(c);
    // The record is removed behind the window's back before the save.
    banco->execute(u"DELETE FROM cadcd WHERE \"código\" = ?"_s, {c});
    f->txtitulo->setText(u"Sumiu de novo"_s);
    salvar(f);
    // One error, and only the other record is left.
    QCOMPARE(mensagens->count(u"Erro"_s), 1);
    QCOMPARE(contar(), 1);

    shell::chamar(shell::Procedimento::carregarCds);
    w->lstcds->setCurrentRow(linhaDe(outro));
    // Everything is deleted after the row is selected, so editar reaches a record that is gone.
    // The open window keeps the typed title and the old código.
    banco->execute(u"DELETE FROM cadcd"_s);
    toolbar("editar");
    QCOMPARE(kit::loadedForm<frmcadcd>(), f);
    QCOMPARE(f->txtitulo->text(), u"Sumiu de novo"_s);
    QCOMPARE(f->txtcodigo->text(), QString::number(c));
}

// The combos list the values already stored. Both rows share the artist "Elis ", which is listed
// once; the NULL distributor is left out.
void CdsTest::combosListStoredValues() {
    semear({{u"titulo"_s, u"A"_s},
            {u"artista"_s, u"Elis "_s},
            {u"genero"_s, u"MPB "_s},
            {u"dist"_s, u"Philips "_s}});
    semear({{u"titulo"_s, u"B"_s},
            {u"artista"_s, u"Elis "_s},
            {u"genero"_s, u"Jazz "_s},
            {u"dist"_s, QVariant()}});
    // Sorted, so the checks do not depend on the order the combos fill in.
    auto itens = [](QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        l.sort();
        return l;
    };
    auto* f = abrirAdicao();
    QCOMPARE(itens(f->cboartista), (QStringList{u"Elis "_s}));
    QCOMPARE(itens(f->cbogenero), (QStringList{u"Jazz "_s, u"MPB "_s}));
    QCOMPARE(itens(f->cbodist), (QStringList{u"Philips "_s})); // NULL left out
    // No director was seeded, so comPadroes filled both rows with the blank the window writes, and
    // that blank is the only item.
    QCOMPARE(itens(f->cbodiretor), (QStringList{u" "_s}));
    QCOMPARE(itens(f->cboidioma), (QStringList{u"Frances"_s, u"Inglês"_s, u"Português"_s}));
    QCOMPARE(f->cboartista->currentText(), QString()); // the text is not touched
    // A second opener keeps what was typed and adds the values again.
    f->txtitulo->setText(u"digitado"_s);
    // adicionarCd is called directly while the window is open, as a second opener. It keeps the
    // typed title but adds the stored values a second time, so each genre appears twice; the three
    // languages do not grow.
    adicionarCd();
    QCOMPARE(f->txtitulo->text(), u"digitado"_s);
    QCOMPARE(itens(f->cbogenero), (QStringList{u"Jazz "_s, u"Jazz "_s, u"MPB "_s, u"MPB "_s}));
    QCOMPARE(itens(f->cboidioma).size(), 3);
    // Picking an item and saving stores the same value.
    f->cbogenero->setCurrentIndex(f->cbogenero->findText(u"Jazz "_s));
    salvar(f);
    QCOMPARE(banco->scalar(u"SELECT genero FROM cadcd WHERE titulo = 'digitado'"_s).toString(),
             u"Jazz "_s);
}

void CdsTest::focusColours() {
    auto* f = abrirAdicao();
    // Waits until the window is active, because focus changes only take effect in an active
    // window.
    QVERIFY(QTest::qWaitForWindowActive(f));
    const QList<QWidget*> campos = {f->txtitulo,         f->cboartista, f->cbodist,
                                    f->cbodiretor,       f->cbogenero,  f->cboidioma,
                                    f->txtclassificacao, f->txtduracao, f->txtano,
                                    f->txtinformacoes,   f->txtcodigo};
    // The loop stops one short of the end: each field must be yellow while focused and white once
    // focus moves to the next field. txtcodigo, the last entry, only ever receives focus.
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
    // A Tab from the last text lands inside Frame1, the Tipo options.
    QCOMPARE(QApplication::focusWidget()->parentWidget(), f->Frame1);
}

void CdsTest::cancelWritesNothing() {
    auto* f = abrirAdicao();
    f->txtitulo->setText(u"Cancelado"_s);
    // Cancel closes the window without a write or a message.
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
