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

using namespace testing_support;
using platform::MsgAnswer;
using platform::MsgIcon;

namespace {

const QStringList kColunasLivros = {"Data",   "isbn",   "titulo", "autor",   "editora",
                                    "genero", "idioma", "ano",    "paginas", "comentarios"};

const QString kSemRegistro = QStringLiteral("O registro não existe mais no banco de dados.");

QStringList itens(const QComboBox* c) {
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

QStringList ordenados(QStringList l) {
    l.sort();
    return l;
}

} // namespace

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
    QVariantMap linha(qint64 codigo);
    int contar();
    QStringList titulosDaLista();
    int linhaDe(qint64 codigo);
    frmcadlivro* abrirAdicao();
    frmcadlivro* abrirEdicao(qint64 codigo);
    void toolbar(const char* chave);
    void salvar(frmcadlivro* f);

    std::unique_ptr<TestEnvironment> env;
    std::shared_ptr<db::Connection> banco;
    frmprincipal* w = nullptr;
};

void LivrosTest::init() {
    env = std::make_unique<TestEnvironment>();
    QVERIFY2(abrirBanco(banco, *env), qPrintable(banco->lastError()));
    w = abrirPrincipal(*env);
}

void LivrosTest::cleanup() {
    fecharJanelas<frmcadlivro>();
    encerrar(banco, env);
}

qint64 LivrosTest::semear(const QVariantMap& campos) {
    return semearLinha(banco, QStringLiteral("livros"), kColunasLivros,
                       comPadroes(kColunasLivros, campos, {{"Data", "2026/01/10"}}));
}

QVariantMap LivrosTest::linha(qint64 codigo) {
    return lerLinha(banco, QStringLiteral("SELECT * FROM livros WHERE \"código\" = ?"), codigo);
}

int LivrosTest::contar() {
    return contarLinhas(banco, QStringLiteral("livros"));
}

QStringList LivrosTest::titulosDaLista() {
    return colunaDaLista(w->lstlivros, 3, true);
}

int LivrosTest::linhaDe(qint64 codigo) {
    return linhaDaChave(w->lstlivros, codigo);
}

void LivrosTest::toolbar(const char* chave) {
    acionar(w->tbrlivros, chave);
}

frmcadlivro* LivrosTest::abrirAdicao() {
    toolbar("novo");
    return kit::loadedForm<frmcadlivro>();
}

frmcadlivro* LivrosTest::abrirEdicao(qint64 codigo) {
    shell::chamar(shell::Procedimento::carregarLivros);
    w->lstlivros->setCurrentRow(linhaDe(codigo));
    toolbar("editar");
    return kit::loadedForm<frmcadlivro>();
}

void LivrosTest::salvar(frmcadlivro* f) {
    QTest::mouseClick(f->cmdinserir, Qt::LeftButton);
}

void LivrosTest::sectionButtonListsEveryColumn() {
    const qint64 a = semear({{"Data", "2025/03/07"},
                             {"isbn", " 978-85 "},
                             {"titulo", "  Dom Casmurro"},
                             {"autor", "Machado de Assis "},
                             {"editora", "Garnier "},
                             {"genero", "Romance "},
                             {"idioma", "Português "},
                             {"ano", "1899 "},
                             {"paginas", "256 "},
                             {"comentarios", "Capitu\tBento "}});
    const qint64 b = semear({{"titulo", "Vazio"}, {"autor", QVariant()}, {"Data", ""}});
    QTest::mouseClick(w->cmdlivros, Qt::LeftButton);
    QVERIFY(w->piclivros->isVisible());
    QCOMPARE(w->lstlivros->rowCount(), 2);
    const int la = linhaDe(a);
    const QStringList esperado = {
        QString::number(a), "07/03/2025", "978-85 ",    "Dom Casmurro ", "Machado de Assis ",
        "Garnier ",         "Romance ",   "Português ", "1899 ",         "256 ",
        "Capitu\tBento "};
    QCOMPARE(livros::kColunas, esperado.size());
    for (int c = 0; c < esperado.size(); ++c)
        QCOMPARE(w->lstlivros->cell(la, c), esperado[c]);
    // A NULL shows one blank, an empty date an empty cell.
    const int lb = linhaDe(b);
    QCOMPARE(w->lstlivros->cell(lb, 4), QString(" "));
    QCOMPARE(w->lstlivros->cell(lb, 1), QString());
    QCOMPARE(w->lstlivros->currentRow(), 0);

    banco->execute("DELETE FROM livros");
    shell::chamar(shell::Procedimento::carregarLivros);
    QCOMPARE(w->lstlivros->rowCount(), 0);
    QCOMPARE(env->messages.shown.size(), 0);
}

void LivrosTest::keyColumnHiddenAndTitlesWhole() {
    const QString titulo = QStringLiteral("Memórias Póstumas de Brás Cubas");
    semear({{"titulo", titulo}, {"autor", "Machado de Assis"}});
    w->show();
    QTest::mouseClick(w->cmdlivros, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    kit::RecordList* l = w->lstlivros;
    // The código is there for the openers, not for the eye, and a reload keeps it so.
    QVERIFY(l->isColumnHidden(0));
    QVERIFY(!l->cell(0, 0).isEmpty());
    shell::chamar(shell::Procedimento::carregarLivros);
    QVERIFY(l->isColumnHidden(0));
    QCOMPARE(l->header()->sectionSize(0), 0);
    // A long title fits its column whole.
    const QRect celula = l->visualRect(l->model()->index(0, 3));
    QVERIFY(celula.isValid());
    QVERIFY2(celula.width() >= l->fontMetrics().horizontalAdvance(l->cell(0, 3)) + 8,
             qPrintable(QString::number(celula.width())));
}

void LivrosTest::orderOptions_data() {
    QTest::addColumn<QString>("opcao");
    QTest::addColumn<QStringList>("titulos");
    QTest::newRow("data") << "optdataliv" << QStringList{"Ébano", "andaime", "Zebra", "Casa"};
    QTest::newRow("título") << "opttituloliv" << QStringList{"andaime", "Casa", "Ébano", "Zebra"};
    QTest::newRow("isbn") << "optisbn" << QStringList{"Zebra", "Casa", "Ébano", "andaime"};
    QTest::newRow("autor") << "optautorliv" << QStringList{"Casa", "Zebra", "andaime", "Ébano"};
    QTest::newRow("editora") << "opteditora" << QStringList{"andaime", "Ébano", "Zebra", "Casa"};
    QTest::newRow("gênero, nenhuma das cinco")
        << "optgenero" << QStringList{"Casa", "andaime", "Zebra", "Ébano"};
}

void LivrosTest::orderOptions() {
    QFETCH(QString, opcao);
    QFETCH(QStringList, titulos);
    semear({{"titulo", "Zebra"},
            {"Data", "2024/12/31"},
            {"isbn", "1 "},
            {"autor", "Bia "},
            {"editora", "Ómega "},
            {"genero", "conto "}});
    semear({{"titulo", "andaime"},
            {"Data", "2024/02/01"},
            {"isbn", "3 "},
            {"autor", "carla "},
            {"editora", "Alfa "},
            {"genero", "Biografia "}});
    semear({{"titulo", "Casa"},
            {"Data", "2025/01/01"},
            {"isbn", "2 "},
            {"autor", "Ana "},
            {"editora", "zeta "},
            {"genero", "Ação "}});
    semear({{"titulo", "Ébano"},
            {"Data", "2023/06/15"},
            {"isbn", "2a "},
            {"autor", "Élio "},
            {"editora", "beta "},
            {"genero", "Ficção "}});
    auto* o = w->findChild<QRadioButton*>(opcao);
    QVERIFY(o);
    QVERIFY(w->optdataliv->isChecked()); // the option selected when the window opens
    if (o != w->optdataliv)
        o->click(); // the option's own handler reloads the list
    else
        shell::chamar(shell::Procedimento::carregarLivros);
    QCOMPARE(titulosDaLista(), titulos);
}

void LivrosTest::addRoundTrip() {
    auto* f = abrirAdicao();
    QVERIFY(f);
    QVERIFY(f->isVisible());
    QCOMPARE(f->windowTitle(), QString("Cadastrar livro"));
    QCOMPARE(f->cmdinserir->text(), QString("Adicionar livro"));
    QCOMPARE(f->cmdcancelar->text(), QString("Cancelar"));
    QCOMPARE(f->txtcodigo->text(), QString("Automático"));
    QVERIFY(f->txtcodigo->isReadOnly());
    QCOMPARE(f->cbodata->text(), QString("14/12/2026")); // today
    QCOMPARE(itens(f->cboidioma), (QStringList{"Português", "Inglês", "Francês", "Alemão",
                                               "Espanhol", "Italiano", "Japonês", "Outros"}));
    QCOMPARE(f->cboidioma->currentText(), QString());
    QVERIFY(f->hasBackground());

    QTest::keyClicks(f->txtitulo, "  O'Neill: Dramas  ");
    f->txtisbn->setText(" 85-01 ");
    f->cboautor->setEditText("Eugene O'Neill");
    f->cboidioma->setCurrentIndex(f->cboidioma->findText("Inglês"));
    f->txtpaginas->setText("trezentas"); // free text
    f->txtinformacoes->setText("') ; DROP TABLE livros; --");
    f->cbodata->setText("05/02/2020");
    salvar(f);

    QVERIFY(!kit::loadedForm<frmcadlivro>());
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Information);
    QCOMPARE(env->messages.shown[0].title, QString("Info"));
    QCOMPARE(env->messages.shown[0].text, QString("Livro cadastrado com sucesso!"));
    QCOMPARE(contar(), 1);
    const qint64 codigo = banco->scalar("SELECT max(\"código\") FROM livros").toLongLong();
    const QVariantMap r = linha(codigo);
    QCOMPARE(r["titulo"].toString(), QString("  O'Neill: Dramas  ")); // as typed
    QCOMPARE(r["Data"].toString(), QString("2020/02/05"));
    QCOMPARE(r["isbn"].toString(), QString("85-01 "));
    QCOMPARE(r["autor"].toString(), QString("Eugene O'Neill "));
    QCOMPARE(r["idioma"].toString(), QString("Inglês "));
    QCOMPARE(r["paginas"].toString(), QString("trezentas "));
    QCOMPARE(r["comentarios"].toString(), QString("') ; DROP TABLE livros; -- "));
    for (const char* vazio : {"editora", "genero", "ano"})
        QCOMPARE(r[vazio].toString(), QString(" "));
    // The list was rebuilt and shows the new book.
    QCOMPARE(w->lstlivros->rowCount(), 1);
    QCOMPARE(w->lstlivros->cell(0, 3), QString("O'Neill: Dramas "));
    QCOMPARE(w->lstlivros->rowKey(0).toLongLong(), codigo);

    // Cancel writes nothing; the next opener loads a fresh window.
    f = abrirAdicao();
    f->txtitulo->setText("Cancelado");
    QTest::mouseClick(f->cmdcancelar, Qt::LeftButton);
    QVERIFY(!kit::loadedForm<frmcadlivro>());
    QCOMPARE(contar(), 1);
    f = abrirAdicao();
    QCOMPARE(f->txtitulo->text(), QString());
}

void LivrosTest::editFillsTheWindowAndKeepsTheRowToTheByte() {
    const QString longo = QStringLiteral("Grande Sertão: Veredas ") + QString(300, QChar(u'á'));
    const qint64 c = semear({{"Data", "2019/11/30"},
                             {"isbn", "978 "},
                             {"titulo", longo},
                             {"autor", "Guimarães Rosa "},
                             {"editora", "José Olympio "},
                             {"genero", "Romance "},
                             {"idioma", "Português "},
                             {"ano", "1956 "},
                             {"paginas", "608 "},
                             {"comentarios", "d'Riobaldo "}});
    const QVariantMap antes = linha(c);
    auto* f = abrirEdicao(c);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Editar livro"));
    QCOMPARE(f->cmdinserir->text(), QString("Editar livro"));
    QCOMPARE(f->txtcodigo->text(), QString::number(c));
    QCOMPARE(f->cbodata->text(), QString("30/11/2019"));
    QCOMPARE(f->txtisbn->text(), QString("978"));
    QCOMPARE(f->txtitulo->text(), longo);
    QVERIFY(f->txtitulo->isEnabled());
    QCOMPARE(f->cboautor->currentText(), QString("Guimarães Rosa"));
    QCOMPARE(f->cboeditora->currentText(), QString("José Olympio"));
    QCOMPARE(f->cbogenero->currentText(), QString("Romance"));
    QCOMPARE(f->cboidioma->currentText(), QString("Português"));
    QCOMPARE(f->txtano->text(), QString("1956"));
    QCOMPARE(f->txtpaginas->text(), QString("608"));
    QCOMPARE(f->txtinformacoes->text(), QString("d'Riobaldo"));
    salvar(f);
    QVERIFY(!kit::loadedForm<frmcadlivro>());
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].text, QString("Livro editado com sucesso!"));
    QCOMPARE(env->messages.shown[0].title, QString("Info"));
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

void LivrosTest::editWritesOnlyTheSelectedBook() {
    const qint64 a = semear({{"titulo", "Iracema"}});
    const qint64 b = semear({{"titulo", "Iracema"}}); // two books with one title
    const QVariantMap outro = linha(a);
    auto* f = abrirEdicao(b);
    f->txtitulo->setText("Iracema (2ª ed.)");
    f->cboeditora->setEditText("  Ática  ");
    f->cbodata->clear(); // a picker without a date stores none
    salvar(f);
    QCOMPARE(contar(), 2);
    QCOMPARE(linha(a), outro);
    QCOMPARE(linha(b)["titulo"].toString(), QString("Iracema (2ª ed.)"));
    QCOMPARE(linha(b)["editora"].toString(), QString("Ática "));
    QCOMPARE(linha(b)["Data"].toString(), QString(""));
    QCOMPARE(w->lstlivros->cell(linhaDe(b), 3), QString("Iracema (2ª ed.) "));
}

void LivrosTest::addOpenerOverAnEditAddsANewRow() {
    const qint64 c =
        semear({{"titulo", "Memórias"}, {"autor", "Machado "}, {"Data", "2001/01/01"}});
    auto* f = abrirEdicao(c);
    adicionarLivro();
    QCOMPARE(kit::loadedForm<frmcadlivro>(), f);
    QCOMPARE(f->cmdinserir->text(), QString("Adicionar livro"));
    QCOMPARE(f->windowTitle(), QString("Cadastrar livro"));
    QCOMPARE(f->cbodata->text(), QString("14/12/2026")); // only the date is reset
    QCOMPARE(f->txtitulo->text(), QString("Memórias"));
    salvar(f);
    QCOMPARE(contar(), 2);
    QCOMPARE(linha(c)["Data"].toString(), QString("2001/01/01"));
    const qint64 novo = banco->scalar("SELECT max(\"código\") FROM livros").toLongLong();
    QVERIFY(novo != c);
    QCOMPARE(linha(novo)["autor"].toString(), QString("Machado "));
    QCOMPARE(linha(novo)["Data"].toString(), QString("2026/12/14"));
}

void LivrosTest::blankTitleIsRefused_data() {
    QTest::addColumn<bool>("edicao");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("adição, vazio") << false << "";
    QTest::newRow("adição, brancos") << false << "   ";
    QTest::newRow("edição, brancos") << true << "  ";
}

void LivrosTest::blankTitleIsRefused() {
    QFETCH(bool, edicao);
    QFETCH(QString, titulo);
    const qint64 c = semear({{"titulo", "Sagarana"}});
    const QVariantMap antes = linha(c);
    auto* f = edicao ? abrirEdicao(c) : abrirAdicao();
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowActive(f));
    f->txtitulo->setText(titulo);
    f->cboautor->setEditText("Rosa");
    f->txtano->setFocus();
    salvar(f);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].text, QString("O título do livro deve ser informado!"));
    QCOMPARE(env->messages.shown[0].title, QString("Adicionar"));
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Exclamation);
    QCOMPARE(kit::loadedForm<frmcadlivro>(), f); // still open, as typed
    QCOMPARE(f->cboautor->currentText(), QString("Rosa"));
    QVERIFY(f->txtitulo->hasFocus());
    QCOMPARE(contar(), 1);
    QCOMPARE(linha(c), antes);
}

// Removed before the edit opener ran (the list still shows it): the window switches to edit
// mode, the message tells why, no field is filled and no list is added to; saving that
// window (no código) fails the same way and adds nothing.
void LivrosTest::editOpenerOnAGoneBook() {
    const qint64 d = semear({{"titulo", "Dora"}, {"genero", "Juvenil "}});
    shell::chamar(shell::Procedimento::carregarLivros);
    w->lstlivros->setCurrentRow(linhaDe(d));
    banco->execute("DELETE FROM livros");
    env->messages.clear();
    toolbar("editar");
    auto* f = kit::loadedForm<frmcadlivro>();
    QVERIFY(f);
    QCOMPARE(f->cmdinserir->text(), QString("Editar livro"));
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].text, "Ocorreu o seguinte erro: " + kSemRegistro);
    QCOMPARE(f->txtcodigo->text(), QString("Automático"));
    QCOMPARE(f->txtitulo->text(), QString());
    QCOMPARE(f->cbogenero->count(), 0);

    env->messages.clear();
    f->txtitulo->setText("Dora");
    salvar(f);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].title, QString("Erro"));
    QCOMPARE(contar(), 0);
}

void LivrosTest::combosListStoredValues() {
    semear({{"titulo", "A"}, {"genero", "Romance "}, {"autor", "Alencar "}, {"editora", "X "}});
    semear({{"titulo", "B"}, {"genero", "Conto "}, {"autor", "Alencar "}, {"editora", QVariant()}});
    semear({{"titulo", "C"}, {"genero", "Romance "}, {"autor", "Assis "}, {"editora", "X "}});
    auto* f = abrirAdicao();
    QCOMPARE(ordenados(itens(f->cbogenero)), (QStringList{"Conto ", "Romance "}));
    QCOMPARE(ordenados(itens(f->cboautor)), (QStringList{"Alencar ", "Assis "}));
    QCOMPARE(itens(f->cboeditora), (QStringList{"X "})); // NULL left out
    QCOMPARE(f->cbogenero->currentText(), QString());    // the text is not touched
    QCOMPARE(itens(f->cboidioma).size(), 8);             // the fixed list only
    // A second opener adds them again; an edit opener keeps the book's texts.
    const qint64 c = banco->scalar("SELECT \"código\" FROM livros WHERE titulo = 'C'").toLongLong();
    abrirEdicao(c);
    QCOMPARE(ordenados(itens(f->cbogenero)),
             (QStringList{"Conto ", "Conto ", "Romance ", "Romance "}));
    QCOMPARE(f->cbogenero->currentText(), QString("Romance"));
    QCOMPARE(f->cboautor->currentText(), QString("Assis"));
    // Picking an item and saving stores the same value.
    f->cbogenero->setCurrentIndex(f->cbogenero->findText("Conto "));
    salvar(f);
    QCOMPARE(linha(c)["genero"].toString(), QString("Conto "));
}

void LivrosTest::focusColourAndEnter() {
    auto* f = abrirAdicao();
    QVERIFY(QTest::qWaitForWindowActive(f));
    const QList<QWidget*> entradas = f->entradas();
    const QStringList nomes = {"txtisbn",    "cbodata",       "txtitulo",  "cboautor",
                               "cboeditora", "cbogenero",     "cboidioma", "txtpaginas",
                               "txtano",     "txtinformacoes"};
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
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (i + 1 < entradas.size())
            QVERIFY2(entradas[i + 1]->hasFocus() ||
                         entradas[i + 1]->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(nomes[i + 1]));
    }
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

void LivrosTest::dataFileThatDoesNotOpen() {
    semear({{"titulo", "Inocência"}});
    shell::chamar(shell::Procedimento::carregarLivros);
    QCOMPARE(w->lstlivros->rowCount(), 1);
    auto avisos = [this] {
        QStringList t;
        for (const auto& m : env->messages.shown)
            t << m.title + ": " + m.text;
        return t;
    };
    // A data file that does not open: the connection routine reports it, then the loader.
    QVERIFY(QFile::remove(env->dataFile()));
    shell::chamar(shell::Procedimento::carregarLivros);
    QCOMPARE(w->lstlivros->rowCount(), 0);
    QCOMPARE(env->messages.shown.size(), 2);
    QCOMPARE(env->messages.shown[0].title, QString("Erro Fatal"));
    QCOMPARE(env->messages.shown[1].title, QString("Erro"));
    QVERIFY2(env->messages.shown[1].text.startsWith("Ocorreu o seguinte erro: "),
             qPrintable(avisos().join('\n')));
    QCOMPARE(env->messages.shown[1].icon, MsgIcon::Critical);

    // The add opener's lists: the window opens, the failure is told once.
    env->messages.clear();
    auto* f = abrirAdicao();
    QVERIFY(f);
    QCOMPARE(env->messages.count("Erro"), 1);
    QCOMPARE(f->cbogenero->count(), 0);
}

PANDORIM_TEST_MAIN(LivrosTest)
#include "test_livros.moc"
