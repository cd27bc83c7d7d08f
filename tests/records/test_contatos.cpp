// The contacts kind end to end: the real main window and the real entry window, driven
// through their named controls, checked against the rows of the data file and the cells of
// lstcontato.

#include "comum/conexao.h"
#include "environment.h"
#include "layouts.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/elidedlabel.h"
#include "platform/kit/form.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/recordlist.h"
#include "records/contatos.h"
#include "records/frmcadcontato.h"
#include "registrofixture.h"
#include "shell/frmprincipal.h"
#include "shell/procedimentos.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

using namespace Qt::StringLiterals;

using namespace testing_support;
using platform::MsgAnswer;
using platform::MsgIcon;

namespace {

// Column order for semear: each name here is written in this order, and comPadroes fills any
// column a test leaves out, so every seeded row has all seventeen columns.
const QStringList kColunasAgenda = {
    u"nome"_s,   u"tipo"_s,   u"cpf"_s,    u"nascimento"_s, u"grupo"_s,     u"pais"_s,
    u"estado"_s, u"cidade"_s, u"bairro"_s, u"endereco"_s,   u"tel"_s,       u"tel2"_s,
    u"cel"_s,    u"email"_s,  u"site"_s,   u"local"_s,      u"adicionais"_s};

// Exact text the entry window must show for a blank name; blankNameIsRefused compares the shown
// message against it character for character.
const QString kObrigatorio = QStringLiteral("O nome do contato é de preenchimento obrigatório!");

} // namespace

// Each private slot runs between init and cleanup, so every test starts with a fresh environment,
// a freshly opened data connection and a new main window, and no rows seeded by another test.
class ContatosTest : public QObject {
    Q_OBJECT
private slots:
    // Opens the connection before the main window; a failed open stops the test with the
    // connection's own last error as the message.
    void init();
    // Closes any entry window left open first (blankNameIsRefused and
    // editModeWithoutAnOpenerWritesNothing leave one open on purpose), then encerrar tears down
    // banco and env.
    void cleanup();

    void sectionButtonListsEveryColumn();
    void orderOptions_data();
    void orderOptions();
    void addRoundTrip();
    void editFillsTheWindow();
    void editWithoutChangesKeepsTheRowToTheByte();
    void editWritesOnlyTheSelectedContact();
    void blankNameIsRefused_data();
    void blankNameIsRefused();
    void editModeWithoutAnOpenerWritesNothing();
    void photoPicker();
    void combosListStoredValues();
    void typedValueIsNotCompletedFromTheList();
    void filter_data();
    void filter();
    void longSearchTextKeepsTheWindowSize_data();
    void longSearchTextKeepsTheWindowSize();
    void longPhotoPathStillLoadsThePhoto();
    void removedTopCodeIsNotReused();

private:
    // Adds a row straight to the data file; unnamed columns get the form the window writes.
    qint64 semear(const QVariantMap& campos);
    // Whole row as a map keyed by column name; tests compare two of these with QCOMPARE to prove a
    // save changed nothing at all.
    QVariantMap linha(qint64 codigo);
    int contar();
    QStringList nomesDaLista();
    // Row index in lstcontato whose key is the given código; tests look rows up by key because the
    // row order follows the chosen sort option, not the seeding order.
    int linhaDe(qint64 codigo);
    frmcadcontato* abrirAdicao();
    // Opens the entry window on an existing row: the list is reloaded first so a row seeded
    // straight into the file is in lstcontato, that row is selected, and the edit action acts on
    // the selection.
    frmcadcontato* abrirEdicao(qint64 codigo);
    void toolbar(const char* chave);
    // Saves as the user does, by clicking cmdok; on success the window closes, on refusal it stays
    // loaded.
    void salvar(frmcadcontato* f);

    // Owns the per-test environment; the message and file-dialog fakes read in tests
    // (messages.shown, files.answers) live on it.
    std::unique_ptr<TestEnvironment> env;
    std::shared_ptr<db::Connection> banco;
    // The real main window for this test; its lstcontato, lblcontato, tbrcontato and search
    // controls are what the tests drive and read.
    frmprincipal* w = nullptr;
};

void ContatosTest::init() {
    env = std::make_unique<TestEnvironment>();
    QVERIFY2(abrirBanco(banco, *env), qPrintable(banco->lastError()));
    w = abrirPrincipal(*env);
}

void ContatosTest::cleanup() {
    fecharJanelas<frmcadcontato>();
    encerrar(banco, env);
}

// The "local" column is passed quoted; the three defaults match what an untouched add window
// stores (tipo "f", empty nascimento, local "Label3", see addRoundTrip), so
// semear({{"nome","Bia"}}) writes a row like one added through the window.
qint64 ContatosTest::semear(const QVariantMap& campos) {
    QStringList colunas;
    for (const QString& c : kColunasAgenda)
        colunas << (c == u"local"_s ? QStringLiteral("\"local\"") : c);
    return semearLinha(
        banco, QStringLiteral("agenda"), colunas,
        comPadroes(kColunasAgenda, campos,
                   {{u"tipo"_s, u"f"_s}, {u"nascimento"_s, QString()}, {u"local"_s, u"Label3"_s}}));
}

QVariantMap ContatosTest::linha(qint64 codigo) {
    // The código column name is quoted and the key is passed as a bound value.
    return lerLinha(banco, QStringLiteral("SELECT * FROM agenda WHERE \"código\" = ?"), codigo);
}

int ContatosTest::contar() {
    return contarLinhas(banco, QStringLiteral("agenda"));
}

QStringList ContatosTest::nomesDaLista() {
    return colunaDaLista(w->lstcontato, 1, true);
}

int ContatosTest::linhaDe(qint64 codigo) {
    return linhaDaChave(w->lstcontato, codigo);
}

void ContatosTest::toolbar(const char* chave) {
    acionar(w->tbrcontato, chave);
}

frmcadcontato* ContatosTest::abrirAdicao() {
    // The "novo" action opens the entry window; loadedForm then returns it, and the tests check it
    // with QVERIFY before use.
    toolbar("novo");
    return kit::loadedForm<frmcadcontato>();
}

frmcadcontato* ContatosTest::abrirEdicao(qint64 codigo) {
    shell::chamar(shell::Procedimento::carregarContatos);
    w->lstcontato->setCurrentRow(linhaDe(codigo));
    toolbar("editar");
    return kit::loadedForm<frmcadcontato>();
}

void ContatosTest::salvar(frmcadcontato* f) {
    QTest::mouseClick(f->cmdok, Qt::LeftButton);
}

void ContatosTest::sectionButtonListsEveryColumn() {
    // Every value carries a stray blank so the list's handling of blanks shows cell by cell: the
    // name "  Ana  " must appear as "Ana ", cpf " 12 " as "12 ", and the other fields keep their
    // one trailing blank.
    const qint64 a = semear({{u"nome"_s, u"  Ana  "_s},
                             {u"tipo"_s, u"f"_s},
                             {u"grupo"_s, u"Amigos "_s},
                             {u"cpf"_s, u" 12 "_s},
                             {u"nascimento"_s, u"1980/05/17"_s},
                             {u"pais"_s, u"Brasil "_s},
                             {u"estado"_s, u"SP "_s},
                             {u"cidade"_s, u"São Paulo "_s},
                             {u"bairro"_s, u"Sé "_s},
                             {u"endereco"_s, u"Rua A "_s},
                             {u"tel"_s, u"01000-000 "_s},
                             {u"tel2"_s, u"1234 "_s},
                             {u"cel"_s, u"9999 "_s},
                             {u"email"_s, u"a@x.example "_s},
                             {u"site"_s, u"x.example "_s}});
    // An upper-case "F" and a NULL group, to check how the list shows a type other than lower-case
    // "f" and a missing value.
    const qint64 b = semear({{u"nome"_s, u"Bia"_s}, {u"tipo"_s, u"F"_s}, {u"grupo"_s, QVariant()}});
    QTest::mouseClick(w->cmdagenda, Qt::LeftButton);
    QCOMPARE(w->lstcontato->rowCount(), 2);
    QCOMPARE(w->lblcontato->text(), u"Exibindo todos os contatos"_s);
    const int la = linhaDe(a);
    // Column 0 holds the código as text, which is also how filter matches rows to their keys.
    QCOMPARE(w->lstcontato->cell(la, 0), QString::number(a));
    // Worked row: "1980/05/17" is shown as "17/05/1980" in column 5, and tipo "f" as "Pessoa
    // Física" in column 2.
    const QStringList esperado = {
        QString::number(a), u"Ana "_s,       u"Pessoa Física"_s, u"Amigos "_s,
        u"12 "_s,           u"17/05/1980"_s, u"Brasil "_s,       u"SP "_s,
        u"São Paulo "_s,    u"Sé "_s,        u"Rua A "_s,        u"01000-000 "_s,
        u"1234 "_s,         u"9999 "_s,      u"a@x.example "_s,  u"x.example "_s};
    for (int c = 0; c < esperado.size(); ++c)
        QCOMPARE(w->lstcontato->cell(la, c), esperado[c]);
    // "F" is not "f"; a NULL shows one blank; an empty birth date an empty cell.
    const int lb = linhaDe(b);
    // Only lower-case "f" shows as a person in the list, though the entry window reads "F" as a
    // person (editFillsTheWindow).
    QCOMPARE(w->lstcontato->cell(lb, 2), u"Pessoa Jurídica"_s);
    QCOMPARE(w->lstcontato->cell(lb, 3), u" "_s);
    QCOMPARE(w->lstcontato->cell(lb, 5), QString());
    QCOMPARE(w->lstcontato->currentRow(), 0); // a filled list has a selected row

    // An empty table gives an empty list and the same label.
    banco->execute(u"DELETE FROM agenda"_s);
    shell::chamar(shell::Procedimento::carregarContatos);
    QCOMPARE(w->lstcontato->rowCount(), 0);
    QCOMPARE(w->lblcontato->text(), u"Exibindo todos os contatos"_s);
}

// Each row names a radio button and the name order it must give. By name, "Álvaro, bruno, Carlos,
// Zé" shows case and accents ignored; by tipo, the two "f" rows (Zé, Carlos) come before the two
// "j" rows, each pair in seeding order; by cidade, "Águas" sorts first; by bairro, "A, b, c, D"
// ignores case.
void ContatosTest::orderOptions_data() {
    QTest::addColumn<QString>("opcao");
    QTest::addColumn<QStringList>("nomes");
    QTest::newRow("nome") << u"optnome"_s
                          << QStringList{u"Álvaro"_s, u"bruno"_s, u"Carlos"_s, u"Zé"_s};
    QTest::newRow("tipo") << u"opttipo"_s
                          << QStringList{u"Zé"_s, u"Carlos"_s, u"bruno"_s, u"Álvaro"_s};
    QTest::newRow("cidade") << u"optcidade"_s
                            << QStringList{u"Zé"_s, u"Carlos"_s, u"bruno"_s, u"Álvaro"_s};
    QTest::newRow("bairro") << u"optbairro"_s
                            << QStringList{u"bruno"_s, u"Álvaro"_s, u"Zé"_s, u"Carlos"_s};
}

void ContatosTest::orderOptions() {
    QFETCH(QString, opcao);
    QFETCH(QStringList, nomes);
    semear({{u"nome"_s, u"Zé"_s},
            {u"tipo"_s, u"f"_s},
            {u"cidade"_s, u"Águas "_s},
            {u"bairro"_s, u"c "_s}});
    semear({{u"nome"_s, u"bruno"_s},
            {u"tipo"_s, u"j"_s},
            {u"cidade"_s, u"Curitiba "_s},
            {u"bairro"_s, u"A "_s}});
    semear({{u"nome"_s, u"Carlos"_s},
            {u"tipo"_s, u"f"_s},
            {u"cidade"_s, u"Belém "_s},
            {u"bairro"_s, u"D "_s}});
    semear({{u"nome"_s, u"Álvaro"_s},
            {u"tipo"_s, u"j"_s},
            {u"cidade"_s, u"Recife "_s},
            {u"bairro"_s, u"b "_s}});
    // Looks the option up by object name, so a renamed button fails here rather than silently
    // testing another one.
    auto* o = w->findChild<QRadioButton*>(opcao);
    QVERIFY(o);
    w->optestado->setChecked(true); // another option first, so that a click changes it
    o->click();                     // the option's own handler reloads the list
    QCOMPARE(nomesDaLista(), nomes);
}

void ContatosTest::addRoundTrip() {
    // The checks up to the first save are the state of a fresh add window: first tab shown, no
    // birth date, person type, and both hidden labels holding "Label3".
    auto* f = abrirAdicao();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), u"Cadastrar novo contato"_s);
    QCOMPARE(f->cmdok->text(), u"Adicionar contato"_s);
    QCOMPARE(f->XTab1->count(), 2);
    QCOMPARE(f->XTab1->tabText(0), u"Dados pessoais"_s);
    QCOMPARE(f->XTab1->currentIndex(), 0);
    QVERIFY(!f->cbonascimento->hasDate()); // no birthday today for every new contact
    QVERIFY(f->optcpf->isChecked());
    QCOMPARE(f->lbllocal->text(), u"Label3"_s);
    QCOMPARE(f->lblcodigo->text(), u"Label3"_s);
    QVERIFY(f->lbllocal->isHidden() && f->lblcodigo->isHidden());

    // Values with blanks, apostrophes, a tab and a line break, to show the stored form below.
    QTest::keyClicks(f->txtnome, u"  Joana D'Arc  "_s);
    f->txtcpf->setText(u" 123.456 "_s);
    f->cbogrupo->setEditText(u"Amigos"_s);
    f->txtcidade->setEditText(u"São Paulo"_s);
    f->txtendereco->setText(u"Rua d'Ajuda,\t1"_s);
    f->txtadicionais->setPlainText(u"linha 1\nlinha 2  "_s);
    f->optcnpj->setChecked(true);
    salvar(f);

    // A successful add closes the window and shows no message.
    QVERIFY(!kit::loadedForm<frmcadcontato>());
    QCOMPARE(env->messages.shown.size(), 0);
    QCOMPARE(contar(), 1);
    // The new contact is the row with the highest código, since the table was empty before.
    const qint64 codigo = banco->scalar(u"SELECT max(\"código\") FROM agenda"_s).toLongLong();
    const QVariantMap r = linha(codigo);
    // Stored form, as traced: the name is trimmed on both sides ("Joana D'Arc"); other text fields
    // are trimmed and get one trailing blank (" 123.456 " becomes "123.456 ", "Amigos" becomes
    // "Amigos "); inner tabs, line breaks and apostrophes are kept; CNPJ stores tipo "j".
    QCOMPARE(r[u"nome"_s].toString(), u"Joana D'Arc"_s);
    QCOMPARE(r[u"tipo"_s].toString(), u"j"_s);
    QCOMPARE(r[u"cpf"_s].toString(), u"123.456 "_s);
    QCOMPARE(r[u"nascimento"_s].toString(), u""_s);
    QCOMPARE(r[u"grupo"_s].toString(), u"Amigos "_s);
    QCOMPARE(r[u"cidade"_s].toString(), u"São Paulo "_s);
    QCOMPARE(r[u"endereco"_s].toString(), u"Rua d'Ajuda,\t1 "_s);
    QCOMPARE(r[u"adicionais"_s].toString(), u"linha 1\nlinha 2 "_s);
    QCOMPARE(r[u"local"_s].toString(), u"Label3"_s);
    // Fields left empty are stored as a single blank, not as an empty string or NULL.
    for (const char* vazio : {"pais", "estado", "bairro", "tel", "tel2", "cel", "email", "site"})
        QCOMPARE(r[QString::fromUtf8(vazio)].toString(), u" "_s);
    // The list was rebuilt and shows the new contact.
    QCOMPARE(w->lstcontato->rowCount(), 1);
    // The list cell shows the stored name with one trailing blank, "Joana D'Arc ".
    QCOMPARE(w->lstcontato->cell(0, 1), u"Joana D'Arc "_s);
    QCOMPARE(w->lstcontato->rowKey(0).toLongLong(), codigo);

    // A birth date picked is stored "yyyy/mm/dd".
    f = abrirAdicao();
    f->txtnome->setText(u"Bia"_s);
    // Dates are entered day first and stored year first: "07/03/1981" becomes "1981/03/07".
    f->cbonascimento->setText(u"07/03/1981"_s);
    salvar(f);
    QCOMPARE(banco->scalar(u"SELECT nascimento FROM agenda WHERE nome = 'Bia'"_s).toString(),
             u"1981/03/07"_s);
}

void ContatosTest::editFillsTheWindow() {
    // Padded values, to show the reverse of the stored form when the window is filled: names,
    // combos, e-mail and notes come back trimmed, cpf exactly as stored, and "1975/12/01" as
    // "01/12/1975".
    const qint64 c = semear({{u"nome"_s, u"  Rui  "_s},
                             {u"tipo"_s, u"F"_s},
                             {u"cpf"_s, u"  99 "_s},
                             {u"nascimento"_s, u"1975/12/01"_s},
                             {u"grupo"_s, u"Trabalho "_s},
                             {u"estado"_s, u"RJ "_s},
                             {u"email"_s, u"rui@x.example "_s},
                             {u"adicionais"_s, u"nota "_s}});
    auto* f = abrirEdicao(c);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), u"Editar contato"_s);
    QCOMPARE(f->cmdok->text(), u"Editar contato"_s);
    QCOMPARE(f->txtnome->text(), u"Rui"_s);
    QCOMPARE(f->txtcpf->text(), u"  99 "_s); // as stored
    QCOMPARE(f->cbonascimento->text(), u"01/12/1975"_s);
    QCOMPARE(f->cbogrupo->currentText(), u"Trabalho"_s);
    QCOMPARE(f->txtestado->currentText(), u"RJ"_s);
    QCOMPARE(f->txtemail->text(), u"rui@x.example"_s);
    QCOMPARE(f->txtadicionais->toPlainText(), u"nota"_s);
    QCOMPARE(f->lblcodigo->text(), QString::number(c));
    QVERIFY(f->optcpf->isChecked()); // "F" reads as a person

    // With no rows in the list the edit opener does nothing.
    kit::unloadForm(f);
    banco->execute(u"DELETE FROM agenda"_s);
    shell::chamar(shell::Procedimento::carregarContatos);
    toolbar("editar");
    QVERIFY(!kit::loadedForm<frmcadcontato>());
}

void ContatosTest::editWithoutChangesKeepsTheRowToTheByte() {
    // A stored name longer than the box lets anyone type, apostrophes, a no-break space.
    const QString nomeLongo = QStringLiteral("Joana D'Arc ") + QString(240, QChar(u'á'));
    const qint64 c = semear({{u"nome"_s, nomeLongo},
                             {u"tipo"_s, u"f"_s},
                             {u"cpf"_s, u"123 "_s},
                             {u"nascimento"_s, u"1980/05/17"_s},
                             {u"grupo"_s, u"Amigos "_s},
                             {u"pais"_s, u"Brasil "_s},
                             {u"estado"_s, u"SP "_s},
                             {u"cidade"_s, u"São Paulo "_s},
                             {u"bairro"_s, u"Sé "_s},
                             {u"endereco"_s, u"Rua d'Ajuda, 1 "_s},
                             {u"tel"_s, u"01000-000 "_s},
                             {u"tel2"_s, u"1234 "_s},
                             {u"cel"_s, u"9999 "_s},
                             {u"email"_s, u"j@x.example "_s},
                             {u"site"_s, u"x.example "_s},
                             {u"local"_s, u"/nao/existe/foto.jpg"_s},
                             {u"adicionais"_s, QStringLiteral("linha 1\nlinha\u00a02 ")}});
    const QVariantMap antes = linha(c);
    // Two rounds: the first proves a save without changes rewrites the row unchanged, including
    // the missing photo path and the no-break space in the notes; the second proves the row the
    // first save wrote round-trips too.
    for (int vez = 0; vez < 2; ++vez) {
        auto* f = abrirEdicao(c);
        QVERIFY(f);
        QCOMPARE(f->txtnome->text(), nomeLongo);
        salvar(f);
        QVERIFY(!kit::loadedForm<frmcadcontato>());
        QCOMPARE(linha(c), antes);
    }
    QCOMPARE(env->messages.shown.size(), 0);
}

void ContatosTest::editWritesOnlyTheSelectedContact() {
    // Two names differing only in case: the save must pick its row by código, so the row "Ana"
    // must stay unchanged while "ana" is edited.
    const qint64 a = semear({{u"nome"_s, u"Ana"_s}});
    const qint64 b = semear({{u"nome"_s, u"ana"_s}}); // the same name but for case
    const QVariantMap outra = linha(a);
    auto* f = abrirEdicao(b);
    f->txtnome->setText(u"  Ana Clara "_s);
    f->txtpais->setEditText(u"Portugal"_s);
    f->optcnpj->setChecked(true);
    salvar(f);
    QCOMPARE(contar(), 2);
    QCOMPARE(linha(a), outra);
    // The edited row follows the stored form: name trimmed, country with one trailing blank, CNPJ
    // as "j"; the list cell is refreshed as "Ana Clara ".
    QCOMPARE(linha(b)[u"nome"_s].toString(), u"Ana Clara"_s);
    QCOMPARE(linha(b)[u"pais"_s].toString(), u"Portugal "_s);
    QCOMPARE(linha(b)[u"tipo"_s].toString(), u"j"_s);
    QCOMPARE(w->lstcontato->cell(linhaDe(b), 1), u"Ana Clara "_s);
}

// Empty and all-blank names in add mode, and an all-blank name in edit mode; each must be refused
// alike.
void ContatosTest::blankNameIsRefused_data() {
    QTest::addColumn<bool>("edicao");
    QTest::addColumn<QString>("nome");
    QTest::newRow("adição, vazio") << false << "";
    QTest::newRow("adição, brancos") << false << "    ";
    QTest::newRow("edição, brancos") << true << "  ";
}

void ContatosTest::blankNameIsRefused() {
    QFETCH(bool, edicao);
    QFETCH(QString, nome);
    // A seeded row, so that the row count and that row's bytes show whether the refused save wrote
    // anything in either mode.
    const qint64 c = semear({{u"nome"_s, u"Rui"_s}});
    const QVariantMap antes = linha(c);
    auto* f = edicao ? abrirEdicao(c) : abrirAdicao();
    QVERIFY(f);
    f->txtnome->setText(nome);
    f->txtcidade->setEditText(u"Natal"_s);
    salvar(f);
    // One message, with title "Erro" and the critical icon; the window stays open with the other
    // typed values intact, and the file is unchanged.
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].text, kObrigatorio);
    QCOMPARE(env->messages.shown[0].title, u"Erro"_s);
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Critical);
    QCOMPARE(kit::loadedForm<frmcadcontato>(), f); // still open, as typed
    QCOMPARE(f->txtcidade->currentText(), u"Natal"_s);
    QCOMPARE(contar(), 1);
    QCOMPARE(linha(c), antes);
}

// A window switched to edit mode without an edit opener holds no código: the save fails.
void ContatosTest::editModeWithoutAnOpenerWritesNothing() {
    // The add window with cmdok's caption changed to the edit caption: the save then takes the
    // edit path, which has no código from an opener, so it shows the error prefix, writes no row
    // and leaves the window open.
    auto* f = abrirAdicao();
    f->txtnome->setText(u"Rui"_s);
    f->cmdok->setText(u"Editar contato"_s);
    salvar(f);
    QCOMPARE(env->messages.shown.size(), 1);
    QVERIFY(env->messages.shown[0].text.startsWith(
        u"Ocorreu o seguinte erro ao tentar cadastrar os dados: "_s));
    QCOMPARE(env->messages.shown[0].title, u"Erro"_s);
    QCOMPARE(contar(), 0);
    QCOMPARE(kit::loadedForm<frmcadcontato>(), f);
}

void ContatosTest::photoPicker() {
    // A real 8x8 red bitmap, plus a text file named .jpg, so the picker can be given one file that
    // loads and one that does not.
    const QString foto = env->scratch(u"foto.bmp"_s);
    QImage imagem(8, 8, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    QVERIFY(imagem.save(foto));
    const QString falsa = env->scratch(u"texto.jpg"_s);
    {
        QFile t(falsa);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("não é imagem");
    }
    // The placeholder picture, compared whole against img1 to tell it from any loaded photo.
    const QImage padrao = frmcadcontato::fotoPadrao().toImage();

    auto* f = abrirAdicao();
    f->txtnome->setText(u"Com foto"_s);
    // One queued answer per click on img1: the fake .jpg, then an empty answer standing for a
    // cancelled dialog, then the real bitmap.
    env->files.answers = {falsa, QString(), foto};
    QTest::mouseClick(f->img1, Qt::LeftButton); // not a picture: nothing changes
    // The first click opened the dialog exactly once, with this title and the "|"-separated filter
    // string.
    QCOMPARE(env->files.calls.size(), 1);
    QCOMPARE(env->files.calls[0].title, u"Carregar imagem do contato"_s);
    QCOMPARE(env->files.calls[0].filter, u"Arquivos de imagens|*.bmp;*.jpg;*.gif"_s);
    QCOMPARE(f->lbllocal->text(), u"Label3"_s);
    QCOMPARE(f->img1->pixmap().toImage(), padrao);
    QTest::mouseClick(f->img1, Qt::LeftButton); // cancelled: nothing changes
    QCOMPARE(f->lbllocal->text(), u"Label3"_s);
    QTest::mouseClick(f->img1, Qt::LeftButton);
    // A picked file sets lbllocal to its full path and img1 to its picture; that path is what the
    // save stores in "local".
    QCOMPARE(f->lbllocal->text(), foto);
    QCOMPARE(f->img1->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
    salvar(f);
    const qint64 comFoto = banco->scalar(u"SELECT max(\"código\") FROM agenda"_s).toLongLong();
    QCOMPARE(linha(comFoto)[u"local"_s].toString(), foto);

    // The photo comes back with the edit; a contact whose photo is gone shows the
    // placeholder, not the photo shown before, and keeps its path when saved.
    const qint64 semArquivo =
        semear({{u"nome"_s, u"Sem arquivo"_s}, {u"local"_s, u"/sumiu/foto.bmp"_s}});
    // Reopening the saved contact reloads the red photo from its stored path.
    f = abrirEdicao(comFoto);
    QCOMPARE(f->img1->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
    // The second contact's file does not exist: the window shows the placeholder, keeps the stored
    // path in lbllocal, and the save writes that path back unchanged.
    f = abrirEdicao(semArquivo);
    QCOMPARE(f->img1->pixmap().toImage(), padrao);
    QCOMPARE(f->lbllocal->text(), u"/sumiu/foto.bmp"_s);
    salvar(f);
    QCOMPARE(linha(semArquivo)[u"local"_s].toString(), u"/sumiu/foto.bmp"_s);
}

void ContatosTest::combosListStoredValues() {
    // SP and Amigos appear twice and one group is NULL, to show how the combo lists build from
    // stored values.
    semear({{u"nome"_s, u"A"_s}, {u"estado"_s, u"SP "_s}, {u"grupo"_s, u"Amigos "_s}});
    semear({{u"nome"_s, u"B"_s}, {u"estado"_s, u"RJ "_s}, {u"grupo"_s, u"Amigos "_s}});
    semear({{u"nome"_s, u"C"_s}, {u"estado"_s, u"SP "_s}, {u"grupo"_s, QVariant()}});
    // Sorted copy of a combo's items, so the checks do not depend on the order the items were
    // added.
    auto itens = [](QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        l.sort();
        return l;
    };
    auto* f = abrirAdicao();
    // Each stored value is listed once and as stored, with its trailing blank; the NULL group is
    // left out; the bairro column, never given a value, lists a single blank.
    QCOMPARE(itens(f->txtestado), (QStringList{u"RJ "_s, u"SP "_s}));
    QCOMPARE(itens(f->cbogrupo), (QStringList{u"Amigos "_s})); // NULL left out
    QCOMPARE(itens(f->txtbairro), (QStringList{u" "_s}));
    // Filling the list leaves the edit text empty, so a new contact starts with no state.
    QCOMPARE(f->txtestado->currentText(), QString()); // the text is not touched
    // A second opener adds them again.
    adicionarContato();
    QCOMPARE(itens(f->txtestado), (QStringList{u"RJ "_s, u"RJ "_s, u"SP "_s, u"SP "_s}));
    // Picking an item and saving stores the same value.
    f->txtnome->setText(u"D"_s);
    // Picking "RJ " with its blank and saving stores "RJ " with a single blank, not two.
    f->txtestado->setCurrentIndex(f->txtestado->findText(u"RJ "_s));
    salvar(f);
    QCOMPARE(banco->scalar(u"SELECT estado FROM agenda WHERE nome = 'D'"_s).toString(), u"RJ "_s);
}

// A value typed into a combo box is stored as typed, even when a stored value begins with it:
// the list offers values, it never lengthens what the user typed.
void ContatosTest::typedValueIsNotCompletedFromTheList() {
    semear({{u"nome"_s, u"A"_s},
            {u"grupo"_s, u"Família "_s},
            {u"pais"_s, u"Brasil "_s},
            {u"estado"_s, u"SP "_s},
            {u"cidade"_s, u"Santos Dumont "_s},
            {u"bairro"_s, u"Centro Histórico "_s}});
    // The window must be active so the typed keys and Tab reach the focused combo as real key
    // presses would.
    auto* f = abrirAdicao();
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    QTest::keyClicks(f->txtnome, u"B"_s);
    // Each typed text is the start of a stored value, and "fam" also differs in case from "Família
    // ".
    const std::pair<QComboBox*, QString> digitados[] = {{f->cbogrupo, u"fam"_s},
                                                        {f->txtpais, u"Bra"_s},
                                                        {f->txtestado, u"S"_s},
                                                        {f->txtcidade, u"Santos"_s},
                                                        {f->txtbairro, u"Centro"_s}};
    for (const auto& [caixa, texto] : digitados) {
        // Shows the page holding the box before focusing it; a box on a hidden page could not take
        // the focus.
        f->XTab1->setCurrentWidget(caixa->parentWidget());
        caixa->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(caixa, texto);
        QTest::keyClick(caixa, Qt::Key_Tab); // leaves the box as the user does
        QCOMPARE(caixa->currentText(), texto);
    }
    salvar(f);
    QCOMPARE(env->messages.shown.size(), 0);
    // Each value is stored as typed plus one trailing blank, e.g. "fam" becomes "fam ".
    QCOMPARE(lerValores(banco,
                        u"SELECT grupo, pais, estado, cidade, bairro FROM agenda WHERE nome = ?"_s,
                        u"B"_s),
             (QVariantList{u"fam "_s, u"Bra "_s, u"S "_s, u"Santos "_s, u"Centro "_s}));
}

// Criterion indexes used: 0 name, 1 group, 4 city, 6 birth date. Matching starts at the beginning
// of the field ("ana" misses "Mariana"), ignores case, but not accents ("alv" misses "ÁLVARO").
// The user's "%" and "_" act as wildcards ("_na" finds "Ana Maria"). Dates match the stored
// "yyyy/mm/dd" form, so "1980" finds two rows and "17/05" none. Expected names are in name order.
void ContatosTest::filter_data() {
    QTest::addColumn<int>("criterio"); // index in cbotipocontato
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("nomes");
    QTest::newRow("ana") << 0 << u"ana"_s << QStringList{u"Ana Maria"_s, u"ANALIA"_s};
    QTest::newRow("brancos em volta")
        << 0 << u"  ana "_s << QStringList{u"Ana Maria"_s, u"ANALIA"_s};
    QTest::newRow("acento") << 0 << u"álv"_s << QStringList{u"ÁLVARO"_s};
    QTest::newRow("sem acento não acha") << 0 << "alv" << QStringList{};
    QTest::newRow("apóstrofo") << 0 << u"o'b"_s << QStringList{u"O'Brien"_s};
    QTest::newRow("% do usuário") << 0 << u"%ria"_s << QStringList{u"Ana Maria"_s, u"Mariana"_s};
    QTest::newRow("_ do usuário") << 0 << u"_na"_s << QStringList{u"Ana Maria"_s, u"ANALIA"_s};
    QTest::newRow("nada") << 0 << "xyz" << QStringList{};
    QTest::newRow("injeção") << 0 << "') OR 1=1 --" << QStringList{};
    QTest::newRow("grupo") << 1 << u"fam"_s << QStringList{u"Mariana"_s, u"O'Brien"_s};
    QTest::newRow("cidade") << 4 << u"são"_s << QStringList{u"ANALIA"_s};
    QTest::newRow("nascimento ano") << 6 << u"1980"_s << QStringList{u"ÁLVARO"_s, u"Ana Maria"_s};
    QTest::newRow("nascimento dia/mês") << 6 << "17/05" << QStringList{};
}

void ContatosTest::filter() {
    QFETCH(int, criterio);
    QFETCH(QString, texto);
    QFETCH(QStringList, nomes);
    // Five rows, with "Família "/"família " and accented capitals, to exercise the data rows
    // above.
    semear({{u"nome"_s, u"Mariana"_s}, {u"grupo"_s, u"Família "_s}});
    semear({{u"nome"_s, u"Ana Maria"_s},
            {u"nascimento"_s, u"1980/05/17"_s},
            {u"grupo"_s, u"Amigos "_s}});
    semear({{u"nome"_s, u"ANALIA"_s},
            {u"cidade"_s, u"São Paulo "_s},
            {u"nascimento"_s, u"1979/05/17"_s}});
    semear({{u"nome"_s, u"ÁLVARO"_s}, {u"nascimento"_s, u"1980/01/02"_s}});
    semear({{u"nome"_s, u"O'Brien"_s}, {u"grupo"_s, u"família "_s}});
    shell::chamar(shell::Procedimento::carregarContatos);
    // The full list's cells, to compare with the filtered rows.
    QHash<QString, QStringList> completas;
    for (int i = 0; i < w->lstcontato->rowCount(); ++i) {
        QStringList celulas;
        for (int c = 0; c < contatos::kColunas; ++c)
            celulas << w->lstcontato->cell(i, c);
        completas.insert(celulas[0], celulas);
    }

    // The criterion is set before the text, because setting the text is what runs the filter.
    w->cbotipocontato->setCurrentIndex(criterio);
    w->txtbuscacontato->setText(texto); // the box's own change handler filters
    QCOMPARE(nomesDaLista(), nomes);
    // The label names the criterion's caption and repeats the text exactly as typed, blanks
    // included, e.g. "Filtrando dados por Nome do contato -   ana ".
    QCOMPARE(w->lblcontato->text(), QStringLiteral("Filtrando dados por ") +
                                        w->cbotipocontato->currentText() + u" - "_s + texto);
    for (int i = 0; i < w->lstcontato->rowCount(); ++i) {
        QStringList celulas;
        for (int c = 0; c < contatos::kColunas; ++c)
            celulas << w->lstcontato->cell(i, c);
        QCOMPARE(celulas, completas.value(celulas[0]));
        QCOMPARE(w->lstcontato->rowKey(i).toString(), celulas[0]);
    }
    QCOMPARE(contar(), 5); // the search only reads
}

// A long text typed or pasted into the search box shows cut short in lblcontato: the main
// window keeps its size, and the list holds the contacts that match.
void ContatosTest::longSearchTextKeepsTheWindowSize_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("colar");   // pasted with Ctrl+V, else typed key by key
    QTest::addColumn<QString>("nome"); // of the one contact found
    // Builds a name of at least 400 characters by appending " de Souza0", " de Souza1" and so on
    // to "Ana Maria".
    QString nome = u"Ana Maria"_s;
    for (int i = 0; nome.size() < 400; ++i)
        nome += u" de Souza"_s + QString::number(i);
    // Typing the first 300 characters matches only the long name, since the 9-character "Ana
    // Maria" cannot start with them.
    QTest::newRow("300 caracteres digitados") << nome.left(300) << false << nome;
    // The user's "%" stands for any text: 1 MB of it still finds the long name.
    QTest::newRow("1 MB colado") << nome + QString(1 << 20, u'%') << true << nome;
}

void ContatosTest::longSearchTextKeepsTheWindowSize() {
    QFETCH(QString, texto);
    QFETCH(bool, colar);
    QFETCH(QString, nome);
    semear({{u"nome"_s, u"Ana Maria"_s}});
    const qint64 longo = semear({{u"nome"_s, nome}});
    QTest::mouseClick(w->cmdagenda, Qt::LeftButton);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Layouts are settled before the window size, minimum size hint and elision are read, and
    // again after the text, so the sizes compared are final.
    assentarLayouts();
    auto* rotulo = qobject_cast<kit::ElidedLabel*>(w->lblcontato);
    QVERIFY(rotulo);
    QVERIFY(!rotulo->isElided());
    const QSize tamanho = w->size();
    const QSize minimo = w->minimumSizeHint();

    w->txtbuscacontato->setFocus();
    if (colar) {
        QApplication::clipboard()->setText(texto);
        QTest::keyClick(w->txtbuscacontato, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(w->txtbuscacontato, texto);
    }
    assentarLayouts();
    // The box may end up holding less than was sent; the later checks use what the box holds.
    QVERIFY(texto.startsWith(w->txtbuscacontato->text()));
    QCOMPARE(w->lstcontato->rowCount(), 1);
    QCOMPARE(w->lstcontato->rowKey(0).toLongLong(), longo);
    // The label keeps the whole text for the saves and printouts that read it.
    QCOMPARE(w->lblcontato->text(),
             u"Filtrando dados por Nome do contato - "_s + w->txtbuscacontato->text());
    QCOMPARE(w->size(), tamanho);
    QCOMPARE(w->minimumSizeHint(), minimo);
    QVERIFY(rotulo->isElided()); // the whole text is its tooltip
}

// The hidden lbllocal holds the photo's whole path, however long: it loads the photo and is
// stored as it is.
void ContatosTest::longPhotoPathStillLoadsThePhoto() {
    // A folder path grown past 400 characters, created with every level so the bitmap can be saved
    // in it.
    QString pasta = env->scratch(u"fotos"_s);
    for (int i = 0; pasta.size() < 400; ++i)
        pasta += u"/uma pasta de nome comprido "_s + QString::number(i);
    QVERIFY(QDir().mkpath(pasta));
    const QString foto = pasta + u"/retrato.bmp"_s;
    QImage imagem(8, 8, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    QVERIFY(imagem.save(foto));

    auto* f = abrirAdicao();
    assentarLayouts();
    const QSize tamanho = f->size();
    f->txtnome->setText(u"Longo"_s);
    env->files.answers = {foto};
    QTest::mouseClick(f->img1, Qt::LeftButton);
    assentarLayouts();
    QCOMPARE(f->lbllocal->text(), foto);
    QCOMPARE(f->img1->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
    // Putting the long path into the hidden lbllocal must not grow the window.
    QCOMPARE(f->size(), tamanho);
    salvar(f);
    const qint64 codigo = banco->scalar(u"SELECT max(\"código\") FROM agenda"_s).toLongLong();
    QCOMPARE(linha(codigo)[u"local"_s].toString(), foto);
    // Editing the saved row loads the photo from the long stored path.
    f = abrirEdicao(codigo);
    QCOMPARE(f->img1->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
}

void ContatosTest::removedTopCodeIsNotReused() {
    // Two contacts added through the window, so the highest código comes from the window's own
    // numbering.
    for (const char* nome : {"Ana", "Bia"}) {
        auto* f = abrirAdicao();
        f->txtnome->setText(QString::fromUtf8(nome));
        salvar(f);
    }
    const qint64 topo = banco->scalar(u"SELECT max(\"código\") FROM agenda"_s).toLongLong();
    w->lstcontato->setCurrentRow(linhaDe(topo));
    // The queued Yes answers the removal's question, so the row with the highest código is
    // removed.
    env->messages.answers = {MsgAnswer::Yes};
    toolbar("remover");
    QCOMPARE(contar(), 1);
    auto* f = abrirAdicao();
    f->txtnome->setText(u"Caio"_s);
    salvar(f);
    // The next new contact gets the removed top código plus one: with Ana 1 and Bia 2, removing 2
    // gives Caio 3, not 2.
    QCOMPARE(banco->scalar(u"SELECT \"código\" FROM agenda WHERE nome = 'Caio'"_s).toLongLong(),
             topo + 1);
}

PANDORIM_TEST_MAIN(ContatosTest)
#include "test_contatos.moc"
