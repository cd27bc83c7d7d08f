// The books kind end to end: the real main window and the real entry window, driven through
// their named controls, checked against the rows of the data file and the cells of lstlivros.

#include "comum/conexao.h"
#include "environment.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/form.h"
#include "platform/kit/inputhelpers.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/recordlist.h"
#include "records/frmcadlivro.h"
#include "records/livros.h"
#include "registrofixture.h"
#include "shell/frmprincipal.h"
#include "shell/procedimentos.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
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

// Column names that semear writes to the livros table. Their order matches list cells 1 to 10,
// after the hidden código in cell 0, as sectionButtonListsEveryColumn checks. The código column is
// not among them, so each seeded row gets its key from the data file.
const QStringList kColunasLivros = {u"Data"_s,    u"isbn"_s,       u"titulo"_s, u"autor"_s,
                                    u"editora"_s, u"genero"_s,     u"idioma"_s, u"ano"_s,
                                    u"paginas"_s, u"comentarios"_s};

// The text the edit opener's error ends with when the selected book is no longer in the data file.
// editOpenerOnAGoneBook expects it after the prefix "Ocorreu o seguinte erro: ".
const QString kSemRegistro = QStringLiteral("O registro não existe mais no banco de dados.");

// Collects every item text of a combo in index order, so comparisons see both duplicates and
// order; a combo with no items gives an empty list.
QStringList itens(const QComboBox* c) {
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

// Takes the list by value and sorts that copy case-sensitively. It is used where the combo's item
// order comes from the data file and is not under test.
QStringList ordenados(QStringList l) {
    l.sort();
    return l;
}

} // namespace

// Qt Test calls init before each test slot and cleanup after it, so every slot gets a new
// TestEnvironment, data file connection and main window. The private helpers read and write the
// livros table directly, so checks do not go through the window being tested.
class LivrosTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sectionButtonListsEveryColumn();
    void keyColumnHiddenAndTitlesWhole();
    void orderOptions_data();
    void orderOptions();
    void addRoundTrip();
    void editFillsTheWindowAndKeepsTheRowToTheByte();
    void editWritesOnlyTheSelectedBook();
    void addOpenerOverAnEditAddsANewRow();
    void blankTitleIsRefused_data();
    void blankTitleIsRefused();
    void editOpenerOnAGoneBook();
    void combosListStoredValues();
    void focusColourAndEnter();
    void dataFileThatDoesNotOpen();

private:
    // Adds a row straight to the data file; unnamed columns get the form the window writes.
    qint64 semear(const QVariantMap& campos);
    // Reads one row by código, rowCount-style lookups by código, and list titles, so tests can
    // compare the data file with the list.
    QVariantMap linha(qint64 codigo);
    int contar();
    QStringList titulosDaLista();
    int linhaDe(qint64 codigo);
    frmcadlivro* abrirAdicao();
    frmcadlivro* abrirEdicao(qint64 codigo);
    void toolbar(const char* chave);
    void salvar(frmcadlivro* f);

    // Tests use the environment to read back shown messages, the data file path and today's date;
    // w is null until init has opened the main window.
    std::unique_ptr<TestEnvironment> env;
    std::shared_ptr<db::Connection> banco;
    frmprincipal* w = nullptr;
};

// If the data file does not open, QVERIFY2 fails the current slot before the main window is made.
void LivrosTest::init() {
    env = std::make_unique<TestEnvironment>();
    QVERIFY2(abrirBanco(banco, *env), qPrintable(banco->lastError()));
    w = abrirPrincipal(*env);
}

// Entry windows are closed before the connection and environment are ended. Slots such as
// blankTitleIsRefused leave a frmcadlivro open on purpose.
void LivrosTest::cleanup() {
    fecharJanelas<frmcadlivro>();
    encerrar(banco, env);
}

// Columns not in campos get their default through comPadroes, and Data defaults to 2026/01/10.
// Stored dates use the yyyy/MM/dd form. A caller that passes Data as "" gets an empty date rather
// than the default, as b in sectionButtonListsEveryColumn does.
qint64 LivrosTest::semear(const QVariantMap& campos) {
    return semearLinha(banco, QStringLiteral("livros"), kColunasLivros,
                       comPadroes(kColunasLivros, campos, {{u"Data"_s, u"2026/01/10"_s}}));
}

// SELECT * puts every column, código included, into the map. The column name is quoted because it
// has an accent. Comparing two such maps whole is how tests check a row is unchanged.
QVariantMap LivrosTest::linha(qint64 codigo) {
    return lerLinha(banco, QStringLiteral("SELECT * FROM livros WHERE \"código\" = ?"), codigo);
}

int LivrosTest::contar() {
    return contarLinhas(banco, QStringLiteral("livros"));
}

// Cell 3 of lstlivros holds the title (0 código, 1 Data, 2 isbn, 3 titulo).
QStringList LivrosTest::titulosDaLista() {
    return colunaDaLista(w->lstlivros, 3, true);
}

// Maps a código to its current list row through the row key, because the row order depends on the
// selected order option.
int LivrosTest::linhaDe(qint64 codigo) {
    return linhaDaChave(w->lstlivros, codigo);
}

// Triggers the tbrlivros action named by chave, such as "novo" or "editar".
void LivrosTest::toolbar(const char* chave) {
    acionar(w->tbrlivros, chave);
}

// Returns the frmcadlivro the opener loaded, or null when none is loaded, which tests then check
// with QVERIFY.
frmcadlivro* LivrosTest::abrirAdicao() {
    toolbar("novo");
    return kit::loadedForm<frmcadlivro>();
}

// Reloads the list first so rows seeded since the last load are there, then makes the book the
// current row. The edit opener works on the current row, not on a código passed to it.
frmcadlivro* LivrosTest::abrirEdicao(qint64 codigo) {
    shell::chamar(shell::Procedimento::carregarLivros);
    w->lstlivros->setCurrentRow(linhaDe(codigo));
    toolbar("editar");
    return kit::loadedForm<frmcadlivro>();
}

// cmdinserir is the save button in both modes; only its label changes between "Adicionar livro"
// and "Editar livro".
void LivrosTest::salvar(frmcadlivro* f) {
    QTest::mouseClick(f->cmdinserir, Qt::LeftButton);
}

// Trailing blanks in the seeded values show how cells are filled. Most cells come out as stored.
// The title "  Dom Casmurro" shows as "Dom Casmurro ": leading blanks dropped, one trailing blank.
// The date 2025/03/07 shows as 07/03/2025.
void LivrosTest::sectionButtonListsEveryColumn() {
    const qint64 a = semear({{u"Data"_s, u"2025/03/07"_s},
                             {u"isbn"_s, u" 978-85 "_s},
                             {u"titulo"_s, u"  Dom Casmurro"_s},
                             {u"autor"_s, u"Machado de Assis "_s},
                             {u"editora"_s, u"Garnier "_s},
                             {u"genero"_s, u"Romance "_s},
                             {u"idioma"_s, u"Português "_s},
                             {u"ano"_s, u"1899 "_s},
                             {u"paginas"_s, u"256 "_s},
                             {u"comentarios"_s, u"Capitu\tBento "_s}});
    // b checks the empty cases: a NULL autor (cell 4) and an empty Data (cell 1).
    const qint64 b =
        semear({{u"titulo"_s, u"Vazio"_s}, {u"autor"_s, QVariant()}, {u"Data"_s, u""_s}});
    QTest::mouseClick(w->cmdlivros, Qt::LeftButton);
    QVERIFY(w->piclivros->isVisible());
    QCOMPARE(w->lstlivros->rowCount(), 2);
    const int la = linhaDe(a);
    const QStringList esperado = {QString::number(a), u"07/03/2025"_s,        u"978-85 "_s,
                                  u"Dom Casmurro "_s, u"Machado de Assis "_s, u"Garnier "_s,
                                  u"Romance "_s,      u"Português "_s,        u"1899 "_s,
                                  u"256 "_s,          u"Capitu\tBento "_s};
    // kColunas counts the hidden código as well, so it is 11 for the ten seeded columns.
    QCOMPARE(livros::kColunas, esperado.size());
    for (int c = 0; c < esperado.size(); ++c)
        QCOMPARE(w->lstlivros->cell(la, c), esperado[c]);
    // A NULL shows one blank, an empty date an empty cell.
    const int lb = linhaDe(b);
    QCOMPARE(w->lstlivros->cell(lb, 4), u" "_s);
    QCOMPARE(w->lstlivros->cell(lb, 1), QString());
    QCOMPARE(w->lstlivros->currentRow(), 0);

    // A reload of an empty table empties the list and shows no message.
    banco->execute(u"DELETE FROM livros"_s);
    shell::chamar(shell::Procedimento::carregarLivros);
    QCOMPARE(w->lstlivros->rowCount(), 0);
    QCOMPARE(env->messages.shown.size(), 0);
}

// The window is shown and exposed so that the header and cell geometry are real rather than
// zero-sized.
void LivrosTest::keyColumnHiddenAndTitlesWhole() {
    const QString titulo = QStringLiteral("Memórias Póstumas de Brás Cubas");
    semear({{u"titulo"_s, titulo}, {u"autor"_s, u"Machado de Assis"_s}});
    w->show();
    QTest::mouseClick(w->cmdlivros, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    kit::RecordList* l = w->lstlivros;
    // The código is there for the openers, not for the eye, and a reload keeps it so.
    QVERIFY(l->isColumnHidden(0));
    QVERIFY(!l->cell(0, 0).isEmpty());
    shell::chamar(shell::Procedimento::carregarLivros);
    QVERIFY(l->isColumnHidden(0));
    // Besides being hidden, column 0 has a section size of 0 after a reload.
    QCOMPARE(l->header()->sectionSize(0), 0);
    // A long title fits its column whole.
    const QRect celula = l->visualRect(l->model()->index(0, 3));
    QVERIFY(celula.isValid());
    // The title cell must be at least 8 pixels wider than the text's advance. The failure message
    // prints the width actually found.
    QVERIFY2(celula.width() >= l->fontMetrics().horizontalAdvance(l->cell(0, 3)) + 8,
             qPrintable(QString::number(celula.width())));
}

// Expected title order for each radio option, from the four rows orderOptions seeds. Examples: by
// date, 2023/06/15 Ébano comes before 2024/02/01 andaime, then 2024/12/31 Zebra and 2025/01/01
// Casa. By ISBN, "1 " < "2 " < "2a " < "3 " gives Zebra, Casa, Ébano, andaime. The título, autor,
// editora and gênero rows put lower case and accented initials among the rest alphabetically, such
// as Ana, Bia, carla, Élio.
void LivrosTest::orderOptions_data() {
    QTest::addColumn<QString>("opcao");
    QTest::addColumn<QStringList>("titulos");
    QTest::newRow("data") << u"optdataliv"_s
                          << QStringList{u"Ébano"_s, u"andaime"_s, u"Zebra"_s, u"Casa"_s};
    QTest::newRow("título") << u"opttituloliv"_s
                            << QStringList{u"andaime"_s, u"Casa"_s, u"Ébano"_s, u"Zebra"_s};
    QTest::newRow("isbn") << u"optisbn"_s
                          << QStringList{u"Zebra"_s, u"Casa"_s, u"Ébano"_s, u"andaime"_s};
    QTest::newRow("autor") << u"optautorliv"_s
                           << QStringList{u"Casa"_s, u"Zebra"_s, u"andaime"_s, u"Ébano"_s};
    QTest::newRow("editora") << u"opteditora"_s
                             << QStringList{u"andaime"_s, u"Ébano"_s, u"Zebra"_s, u"Casa"_s};
    QTest::newRow("gênero, nenhuma das cinco")
        << u"optgenero"_s << QStringList{u"Casa"_s, u"andaime"_s, u"Zebra"_s, u"Ébano"_s};
}

// Each seeded value except the title ends in a blank, the form the window writes.
void LivrosTest::orderOptions() {
    QFETCH(QString, opcao);
    QFETCH(QStringList, titulos);
    semear({{u"titulo"_s, u"Zebra"_s},
            {u"Data"_s, u"2024/12/31"_s},
            {u"isbn"_s, u"1 "_s},
            {u"autor"_s, u"Bia "_s},
            {u"editora"_s, u"Ómega "_s},
            {u"genero"_s, u"conto "_s}});
    semear({{u"titulo"_s, u"andaime"_s},
            {u"Data"_s, u"2024/02/01"_s},
            {u"isbn"_s, u"3 "_s},
            {u"autor"_s, u"carla "_s},
            {u"editora"_s, u"Alfa "_s},
            {u"genero"_s, u"Biografia "_s}});
    semear({{u"titulo"_s, u"Casa"_s},
            {u"Data"_s, u"2025/01/01"_s},
            {u"isbn"_s, u"2 "_s},
            {u"autor"_s, u"Ana "_s},
            {u"editora"_s, u"zeta "_s},
            {u"genero"_s, u"Ação "_s}});
    semear({{u"titulo"_s, u"Ébano"_s},
            {u"Data"_s, u"2023/06/15"_s},
            {u"isbn"_s, u"2a "_s},
            {u"autor"_s, u"Élio "_s},
            {u"editora"_s, u"beta "_s},
            {u"genero"_s, u"Ficção "_s}});
    auto* o = w->findChild<QRadioButton*>(opcao);
    QVERIFY(o);
    QVERIFY(w->optdataliv->isChecked()); // the option selected when the window opens
    // optdataliv is already checked when the window opens, so for that row the list is reloaded
    // directly instead of by a click.
    if (o != w->optdataliv)
        o->click(); // the option's own handler reloads the list
    else
        shell::chamar(shell::Procedimento::carregarLivros);
    QCOMPARE(titulosDaLista(), titulos);
}

// Add mode end to end: the window's initial state, then a save, then what the data file and the
// list hold, then a cancel.
void LivrosTest::addRoundTrip() {
    auto* f = abrirAdicao();
    QVERIFY(f);
    QVERIFY(f->isVisible());
    QCOMPARE(f->windowTitle(), u"Cadastrar livro"_s);
    QCOMPARE(f->cmdinserir->text(), u"Adicionar livro"_s);
    QCOMPARE(f->cmdcancelar->text(), u"Cancelar"_s);
    QCOMPARE(f->txtcodigo->text(), u"Automático"_s);
    QVERIFY(f->txtcodigo->isReadOnly());
    // 14/12/2026 is the date the test environment gives as today; addOpenerOverAnEditAddsANewRow
    // expects the same day.
    QCOMPARE(f->cbodata->text(), u"14/12/2026"_s); // today
    QCOMPARE(itens(f->cboidioma),
             (QStringList{u"Português"_s, u"Inglês"_s, u"Francês"_s, u"Alemão"_s, u"Espanhol"_s,
                          u"Italiano"_s, u"Japonês"_s, u"Outros"_s}));
    QCOMPARE(f->cboidioma->currentText(), QString());
    QVERIFY(f->hasBackground());

    // keyClicks types into txtitulo like a user; the other fields are set directly.
    QTest::keyClicks(f->txtitulo, u"  O'Neill: Dramas  "_s);
    f->txtisbn->setText(u" 85-01 "_s);
    f->cboautor->setEditText(u"Eugene O'Neill"_s);
    f->cboidioma->setCurrentIndex(f->cboidioma->findText(u"Inglês"_s));
    f->txtpaginas->setText(u"trezentas"_s); // free text
    // Quotes, a semicolon and a comment marker in a field come back unchanged, and the table still
    // holds one row afterwards.
    f->txtinformacoes->setText(u"') ; DROP TABLE livros; --"_s);
    f->cbodata->setText(u"05/02/2020"_s);
    salvar(f);

    // A successful save closes the window and shows exactly one Information message.
    QVERIFY(!kit::loadedForm<frmcadlivro>());
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Information);
    QCOMPARE(env->messages.shown[0].title, u"Info"_s);
    QCOMPARE(env->messages.shown[0].text, u"Livro cadastrado com sucesso!"_s);
    QCOMPARE(contar(), 1);
    // The table was empty before, so the largest código is the new row.
    const qint64 codigo = banco->scalar(u"SELECT max(\"código\") FROM livros"_s).toLongLong();
    const QVariantMap r = linha(codigo);
    // The title is stored exactly as typed, blanks and all. The other fields are stored trimmed
    // plus one trailing blank: " 85-01 " becomes "85-01 " and "Eugene O'Neill" becomes "Eugene
    // O'Neill ". Fields left empty store a single blank.
    QCOMPARE(r[u"titulo"_s].toString(), u"  O'Neill: Dramas  "_s); // as typed
    QCOMPARE(r[u"Data"_s].toString(), u"2020/02/05"_s);
    QCOMPARE(r[u"isbn"_s].toString(), u"85-01 "_s);
    QCOMPARE(r[u"autor"_s].toString(), u"Eugene O'Neill "_s);
    QCOMPARE(r[u"idioma"_s].toString(), u"Inglês "_s);
    QCOMPARE(r[u"paginas"_s].toString(), u"trezentas "_s);
    QCOMPARE(r[u"comentarios"_s].toString(), u"') ; DROP TABLE livros; -- "_s);
    for (const char* vazio : {"editora", "genero", "ano"})
        QCOMPARE(r[QString::fromUtf8(vazio)].toString(), u" "_s);
    // The list was rebuilt and shows the new book.
    QCOMPARE(w->lstlivros->rowCount(), 1);
    // The list shows the stored title without its leading blanks and with one trailing blank.
    QCOMPARE(w->lstlivros->cell(0, 3), u"O'Neill: Dramas "_s);
    QCOMPARE(w->lstlivros->rowKey(0).toLongLong(), codigo);

    // Cancel writes nothing; the next opener loads a fresh window.
    f = abrirAdicao();
    f->txtitulo->setText(u"Cancelado"_s);
    QTest::mouseClick(f->cmdcancelar, Qt::LeftButton);
    QVERIFY(!kit::loadedForm<frmcadlivro>());
    QCOMPARE(contar(), 1);
    f = abrirAdicao();
    QCOMPARE(f->txtitulo->text(), QString());
}

// Saving an edit window with no change must leave every column equal to the seeded row, including
// a title of over 300 characters. The window shows each stored value without its trailing blank.
void LivrosTest::editFillsTheWindowAndKeepsTheRowToTheByte() {
    const QString longo = QStringLiteral("Grande Sertão: Veredas ") + QString(300, QChar(u'á'));
    const qint64 c = semear({{u"Data"_s, u"2019/11/30"_s},
                             {u"isbn"_s, u"978 "_s},
                             {u"titulo"_s, longo},
                             {u"autor"_s, u"Guimarães Rosa "_s},
                             {u"editora"_s, u"José Olympio "_s},
                             {u"genero"_s, u"Romance "_s},
                             {u"idioma"_s, u"Português "_s},
                             {u"ano"_s, u"1956 "_s},
                             {u"paginas"_s, u"608 "_s},
                             {u"comentarios"_s, u"d'Riobaldo "_s}});
    const QVariantMap antes = linha(c);
    auto* f = abrirEdicao(c);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), u"Editar livro"_s);
    QCOMPARE(f->cmdinserir->text(), u"Editar livro"_s);
    QCOMPARE(f->txtcodigo->text(), QString::number(c));
    QCOMPARE(f->cbodata->text(), u"30/11/2019"_s);
    QCOMPARE(f->txtisbn->text(), u"978"_s);
    QCOMPARE(f->txtitulo->text(), longo);
    QVERIFY(f->txtitulo->isEnabled());
    QCOMPARE(f->cboautor->currentText(), u"Guimarães Rosa"_s);
    QCOMPARE(f->cboeditora->currentText(), u"José Olympio"_s);
    QCOMPARE(f->cbogenero->currentText(), u"Romance"_s);
    QCOMPARE(f->cboidioma->currentText(), u"Português"_s);
    QCOMPARE(f->txtano->text(), u"1956"_s);
    QCOMPARE(f->txtpaginas->text(), u"608"_s);
    QCOMPARE(f->txtinformacoes->text(), u"d'Riobaldo"_s);
    salvar(f);
    QVERIFY(!kit::loadedForm<frmcadlivro>());
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].text, u"Livro editado com sucesso!"_s);
    QCOMPARE(env->messages.shown[0].title, u"Info"_s);
    QCOMPARE(linha(c), antes);
    // Twice, through the double click of the list this time.
    shell::chamar(shell::Procedimento::carregarLivros);
    w->lstlivros->setCurrentRow(linhaDe(c));
    emit w->lstlivros->rowDoubleClicked(linhaDe(c));
    f = kit::loadedForm<frmcadlivro>();
    QVERIFY(f);
    salvar(f);
    QCOMPARE(linha(c), antes);
}

// Two books share a title, so the edit must write by código. Book a stays equal while b gets the
// new title, a trimmed editora with one blank, and an empty Data from the cleared picker.
void LivrosTest::editWritesOnlyTheSelectedBook() {
    const qint64 a = semear({{u"titulo"_s, u"Iracema"_s}});
    const qint64 b = semear({{u"titulo"_s, u"Iracema"_s}}); // two books with one title
    const QVariantMap outro = linha(a);
    auto* f = abrirEdicao(b);
    f->txtitulo->setText(u"Iracema (2ª ed.)"_s);
    f->cboeditora->setEditText(u"  Ática  "_s);
    f->cbodata->clear(); // a picker without a date stores none
    salvar(f);
    QCOMPARE(contar(), 2);
    QCOMPARE(linha(a), outro);
    QCOMPARE(linha(b)[u"titulo"_s].toString(), u"Iracema (2ª ed.)"_s);
    QCOMPARE(linha(b)[u"editora"_s].toString(), u"Ática "_s);
    QCOMPARE(linha(b)[u"Data"_s].toString(), u""_s);
    QCOMPARE(w->lstlivros->cell(linhaDe(b), 3), u"Iracema (2ª ed.) "_s);
}

// adicionarLivro over an open edit window reuses the same window and switches it to add mode. Only
// the date is reset to today, and the save inserts a new row from the fields still shown; the
// edited book's Data is not touched.
void LivrosTest::addOpenerOverAnEditAddsANewRow() {
    const qint64 c = semear(
        {{u"titulo"_s, u"Memórias"_s}, {u"autor"_s, u"Machado "_s}, {u"Data"_s, u"2001/01/01"_s}});
    auto* f = abrirEdicao(c);
    adicionarLivro();
    QCOMPARE(kit::loadedForm<frmcadlivro>(), f);
    QCOMPARE(f->cmdinserir->text(), u"Adicionar livro"_s);
    QCOMPARE(f->windowTitle(), u"Cadastrar livro"_s);
    QCOMPARE(f->cbodata->text(), u"14/12/2026"_s); // only the date is reset
    QCOMPARE(f->txtitulo->text(), u"Memórias"_s);
    salvar(f);
    QCOMPARE(contar(), 2);
    QCOMPARE(linha(c)[u"Data"_s].toString(), u"2001/01/01"_s);
    const qint64 novo = banco->scalar(u"SELECT max(\"código\") FROM livros"_s).toLongLong();
    QVERIFY(novo != c);
    QCOMPARE(linha(novo)[u"autor"_s].toString(), u"Machado "_s);
    QCOMPARE(linha(novo)[u"Data"_s].toString(), u"2026/12/14"_s);
}

// Empty or all-blank titles, in add and in edit mode.
void LivrosTest::blankTitleIsRefused_data() {
    QTest::addColumn<bool>("edicao");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("adição, vazio") << false << "";
    QTest::newRow("adição, brancos") << false << "   ";
    QTest::newRow("edição, brancos") << true << "  ";
}

// The window must be active so that the focus moved to txtano, and then back to txtitulo by the
// refusal, can be checked. The message title is "Adicionar" in edit mode as well.
void LivrosTest::blankTitleIsRefused() {
    QFETCH(bool, edicao);
    QFETCH(QString, titulo);
    const qint64 c = semear({{u"titulo"_s, u"Sagarana"_s}});
    const QVariantMap antes = linha(c);
    auto* f = edicao ? abrirEdicao(c) : abrirAdicao();
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowActive(f));
    f->txtitulo->setText(titulo);
    f->cboautor->setEditText(u"Rosa"_s);
    f->txtano->setFocus();
    salvar(f);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].text, u"O título do livro deve ser informado!"_s);
    QCOMPARE(env->messages.shown[0].title, u"Adicionar"_s);
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Exclamation);
    QCOMPARE(kit::loadedForm<frmcadlivro>(), f); // still open, as typed
    QCOMPARE(f->cboautor->currentText(), u"Rosa"_s);
    QVERIFY(f->txtitulo->hasFocus());
    QCOMPARE(contar(), 1);
    QCOMPARE(linha(c), antes);
}

// Removed before the edit opener ran (the list still shows it): the window switches to edit
// mode, the message tells why, no field is filled and no list is added to; saving that
// window (no código) fails the same way and adds nothing.
void LivrosTest::editOpenerOnAGoneBook() {
    // The book is made current and then deleted, so the list still points to a row the data file
    // no longer holds.
    const qint64 d = semear({{u"titulo"_s, u"Dora"_s}, {u"genero"_s, u"Juvenil "_s}});
    shell::chamar(shell::Procedimento::carregarLivros);
    w->lstlivros->setCurrentRow(linhaDe(d));
    banco->execute(u"DELETE FROM livros"_s);
    env->messages.clear();
    toolbar("editar");
    auto* f = kit::loadedForm<frmcadlivro>();
    QVERIFY(f);
    QCOMPARE(f->cmdinserir->text(), u"Editar livro"_s);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].text, u"Ocorreu o seguinte erro: "_s + kSemRegistro);
    QCOMPARE(f->txtcodigo->text(), u"Automático"_s);
    QCOMPARE(f->txtitulo->text(), QString());
    // No stored values were added to the genre combo, since the window was not filled.
    QCOMPARE(f->cbogenero->count(), 0);

    env->messages.clear();
    f->txtitulo->setText(u"Dora"_s);
    // With no código in the window, the save fails with "Erro" and inserts no row.
    salvar(f);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].title, u"Erro"_s);
    QCOMPARE(contar(), 0);
}

// The combos are filled from stored values, trailing blank included. Each opener adds each value
// once: "Romance " and "Alencar " are stored twice but appear once, and the NULL editora is left
// out.
void LivrosTest::combosListStoredValues() {
    semear({{u"titulo"_s, u"A"_s},
            {u"genero"_s, u"Romance "_s},
            {u"autor"_s, u"Alencar "_s},
            {u"editora"_s, u"X "_s}});
    semear({{u"titulo"_s, u"B"_s},
            {u"genero"_s, u"Conto "_s},
            {u"autor"_s, u"Alencar "_s},
            {u"editora"_s, QVariant()}});
    semear({{u"titulo"_s, u"C"_s},
            {u"genero"_s, u"Romance "_s},
            {u"autor"_s, u"Assis "_s},
            {u"editora"_s, u"X "_s}});
    auto* f = abrirAdicao();
    QCOMPARE(ordenados(itens(f->cbogenero)), (QStringList{u"Conto "_s, u"Romance "_s}));
    QCOMPARE(ordenados(itens(f->cboautor)), (QStringList{u"Alencar "_s, u"Assis "_s}));
    QCOMPARE(itens(f->cboeditora), (QStringList{u"X "_s})); // NULL left out
    QCOMPARE(f->cbogenero->currentText(), QString());       // the text is not touched
    QCOMPARE(itens(f->cboidioma).size(), 8);                // the fixed list only
    // A second opener adds them again; an edit opener keeps the book's texts.
    const qint64 c =
        banco->scalar(u"SELECT \"código\" FROM livros WHERE titulo = 'C'"_s).toLongLong();
    abrirEdicao(c);
    // The second opener adds the same values again, so each genre now appears twice. The current
    // text shows the book's value without its blank.
    QCOMPARE(ordenados(itens(f->cbogenero)),
             (QStringList{u"Conto "_s, u"Conto "_s, u"Romance "_s, u"Romance "_s}));
    QCOMPARE(f->cbogenero->currentText(), u"Romance"_s);
    QCOMPARE(f->cboautor->currentText(), u"Assis"_s);
    // Picking an item and saving stores the same value.
    f->cbogenero->setCurrentIndex(f->cbogenero->findText(u"Conto "_s));
    salvar(f);
    QCOMPARE(linha(c)[u"genero"_s].toString(), u"Conto "_s);
}

// The ten inputs are listed in tab order, and entradas() must return them by these object names.
void LivrosTest::focusColourAndEnter() {
    auto* f = abrirAdicao();
    QVERIFY(QTest::qWaitForWindowActive(f));
    const QList<QWidget*> entradas = f->entradas();
    const QStringList nomes = {u"txtisbn"_s,    u"cbodata"_s,       u"txtitulo"_s,  u"cboautor"_s,
                               u"cboeditora"_s, u"cbogenero"_s,     u"cboidioma"_s, u"txtpaginas"_s,
                               u"txtano"_s,     u"txtinformacoes"_s};
    QCOMPARE(entradas.size(), nomes.size());
    for (int i = 0; i < entradas.size(); ++i)
        QCOMPARE(entradas[i]->objectName(), nomes[i]);

    // Enter walks the ten inputs in tab order and ends on the OK button; the focused input is
    // light yellow, the one left white again.
    f->txtisbn->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < entradas.size(); ++i) {
        QWidget* atual = entradas[i];
        QCOMPARE(kit::inputBackground(atual), QColor(255, 255, 192));
        if (i > 0)
            QCOMPARE(kit::inputBackground(entradas[i - 1]), QColor(255, 255, 255));
        // Enter goes to the focused widget, which can be an inner part of a combo or picker. That
        // is why the next check also accepts any widget inside the next input.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (i + 1 < entradas.size())
            QVERIFY2(entradas[i + 1]->hasFocus() ||
                         entradas[i + 1]->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(nomes[i + 1]));
    }
    // After the last input, Enter lands on cmdinserir; the loop pressed Enter ten times without
    // saving.
    QVERIFY(f->cmdinserir->hasFocus());
    QCOMPARE(kit::inputBackground(f->txtinformacoes), QColor(255, 255, 255));
    // Enter saved nothing on the way.
    QCOMPARE(kit::loadedForm<frmcadlivro>(), f);
    QCOMPARE(env->messages.shown.size(), 0);
    QCOMPARE(contar(), 0);
    // The code box is not one of them: Tab passes it on without colouring it.
    QCOMPARE(kit::inputBackground(f->txtcodigo), QColor(212, 208, 200));
    f->txtcodigo->setFocus(Qt::TabFocusReason);
    QCOMPARE(kit::inputBackground(f->txtcodigo), QColor(212, 208, 200));
    QTest::keyClick(f->txtcodigo, Qt::Key_Tab);
    QVERIFY(f->txtisbn->hasFocus());
}

// One book is loaded first, so the empty list after the reload comes from the failure.
void LivrosTest::dataFileThatDoesNotOpen() {
    semear({{u"titulo"_s, u"Inocência"_s}});
    shell::chamar(shell::Procedimento::carregarLivros);
    QCOMPARE(w->lstlivros->rowCount(), 1);
    // Joins every shown message as "title: text" for the failure message of the QVERIFY2 below.
    auto avisos = [this] {
        QStringList t;
        for (const auto& m : env->messages.shown)
            t << m.title + u": "_s + m.text;
        return t;
    };
    // A data file that does not open: the connection routine reports it, then the loader.
    QVERIFY(QFile::remove(env->dataFile()));
    shell::chamar(shell::Procedimento::carregarLivros);
    QCOMPARE(w->lstlivros->rowCount(), 0);
    QCOMPARE(env->messages.shown.size(), 2);
    QCOMPARE(env->messages.shown[0].title, u"Erro Fatal"_s);
    QCOMPARE(env->messages.shown[1].title, u"Erro"_s);
    QVERIFY2(env->messages.shown[1].text.startsWith(u"Ocorreu o seguinte erro: "_s),
             qPrintable(avisos().join(u'\n')));
    QCOMPARE(env->messages.shown[1].icon, MsgIcon::Critical);

    // The add opener's lists: the window opens, the failure is told once.
    env->messages.clear();
    // The add opener still opens its window when its value lists cannot be read. It shows one
    // "Erro" and leaves the genre combo empty.
    auto* f = abrirAdicao();
    QVERIFY(f);
    QCOMPARE(env->messages.count(u"Erro"_s), 1);
    QCOMPARE(f->cbogenero->count(), 0);
}

PANDORIM_TEST_MAIN(LivrosTest)
#include "test_livros.moc"
