// The appointments kind end to end: the real main window and the real entry window, driven
// through their named controls, checked against the rows of the data file and the cells of
// lstcompromisso. The clock stands at 14/12/2026.

#include "comum/conexao.h"
#include "environment.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/form.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/recordlist.h"
#include "platform/kit/widgets.h"
#include "records/compromissos.h"
#include "records/frmcadcompromisso.h"
#include "records/registro.h"
#include "registrofixture.h"
#include "shell/frmprincipal.h"
#include "shell/procedimentos.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

using namespace Qt::StringLiterals;

using namespace testing_support;
using platform::MsgAnswer;
using platform::MsgIcon;

namespace {

// Label text the main window shows whenever no date range is applied. The tests expect it after
// listing everything, after an empty table, after a refused filter and after an order option is
// clicked.
const QString kTodos = QStringLiteral("Exibindo todos os compromissos");
const QString kErroEditar = QStringLiteral("Ocorreu o seguinte erro ao tentar editar os dados: ");
// Background of a listed appointment dated today. Every other row, including rows with an empty or
// unreadable date, is expected to have kBranco.
const QColor kVermelho(255, 0, 0);
const QColor kBranco(255, 255, 255);

} // namespace

// Drives the appointments part of the main window and its entry window through their named
// controls. Each test checks the results against rows read back over the test's own connection,
// banco.
class CompromissosTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listShowsEveryAppointment();
    void orderOptions_data();
    void orderOptions();
    void filter_data();
    void filter();
    void filterNeedsBothDates();
    void addRoundTrip();
    void blankTitleIsRefused_data();
    void blankTitleIsRefused();
    void editFillsTheWindowAndKeepsTheRow();
    void duplicateTitlesAreSeparateAppointments();
    void editOfAGoneAppointmentTouchesNoOther();
    void placesAndReopening();

private:
    // The defaults put a single blank in local, hora and descricao. That is what the entry window
    // itself stores for an empty field, as addRoundTrip checks.
    qint64 semear(const QString& data, const QString& titulo, const QVariant& local = u" "_s,
                  const QVariant& hora = u" "_s, const QVariant& descricao = u" "_s);
    // Returns the five stored columns of the row with this rowid. After the remover has deleted
    // that row, the map comes back empty.
    QVariantMap linha(qint64 rowid);
    int contar();
    // Column 2 of lstcompromisso holds the title, so this gives the titles in the order the list
    // shows them.
    QStringList titulos();
    // Gives the list row whose key is this rowid. Callers treat a negative result as "not listed".
    int linhaDe(qint64 rowid);
    // Triggers the toolbar action named by chave. The keys used here are "novo", "editar" and
    // "remover".
    void toolbar(const char* chave);
    frmcadcompromisso* abrirAdicao();
    // Reloads the list first, so that a row seeded since the last load can be found and selected.
    // The edit action then acts on whichever row is current.
    frmcadcompromisso* abrirEdicao(qint64 rowid);
    // A successful save unloads the window. A refused one leaves it loaded with the fields as
    // typed.
    void salvar(frmcadcompromisso* f) { QTest::mouseClick(f->cmdok, Qt::LeftButton); }

    std::unique_ptr<TestEnvironment> env;
    std::shared_ptr<db::Connection> banco;
    frmprincipal* w = nullptr;
};

// The order matters: the environment comes first, then the connection, then the main window.
// QVERIFY2 stops the test with the connection's own error text if the data file cannot be opened.
void CompromissosTest::init() {
    env = std::make_unique<TestEnvironment>();
    QVERIFY2(abrirBanco(banco, *env), qPrintable(banco->lastError()));
    w = abrirPrincipal(*env);
}

// Closes any entry window a failed check left open, before encerrar releases banco and env. That
// way no window carries over into the next test function.
void CompromissosTest::cleanup() {
    fecharJanelas<frmcadcompromisso>();
    encerrar(banco, env);
}

qint64 CompromissosTest::semear(const QString& data, const QString& titulo, const QVariant& local,
                                const QVariant& hora, const QVariant& descricao) {
    // The date is stored as yyyy/MM/dd. The list shows it as dd/MM/yyyy, so "2026/12/14" becomes
    // "14/12/2026".
    return semearLinha(banco, QStringLiteral("compromisso"),
                       {u"Data"_s, u"hora"_s, u"titulo"_s, u"\"local\""_s, u"descricao"_s},
                       {data, hora, titulo, local, descricao});
}

QVariantMap CompromissosTest::linha(qint64 rowid) {
    return lerLinha(banco,
                    u"SELECT Data, hora, titulo, \"local\", descricao FROM compromisso "
                    "WHERE rowid = ?"_s,
                    rowid);
}

int CompromissosTest::contar() {
    return contarLinhas(banco, QStringLiteral("compromisso"));
}

QStringList CompromissosTest::titulos() {
    return colunaDaLista(w->lstcompromisso, 2);
}

int CompromissosTest::linhaDe(qint64 rowid) {
    return linhaDaChave(w->lstcompromisso, rowid);
}

void CompromissosTest::toolbar(const char* chave) {
    acionar(w->tbrcompromissos, chave);
}

frmcadcompromisso* CompromissosTest::abrirAdicao() {
    toolbar("novo");
    return kit::loadedForm<frmcadcompromisso>();
}

frmcadcompromisso* CompromissosTest::abrirEdicao(qint64 rowid) {
    shell::chamar(shell::Procedimento::carregarCompromissos);
    w->lstcompromisso->setCurrentRow(linhaDe(rowid));
    toolbar("editar");
    return kit::loadedForm<frmcadcompromisso>();
}

// Covers five kinds of date in one list: today, past, future, empty and unreadable. Rows are found
// by rowid, so only the cell contents and colours are checked, not the order.
void CompromissosTest::listShowsEveryAppointment() {
    // The hour " 10:00  " is listed as "10:00 ", with its leading blanks dropped and only one
    // blank left at the end. The title keeps its blanks as stored.
    const qint64 hoje = semear(u"2026/12/14"_s, u"  Dentista  "_s, u"Centro "_s, u" 10:00  "_s);
    // A NULL hour and a NULL place are both listed as a single blank.
    const qint64 passado = semear(u"2026/12/11"_s, u"Reunião"_s, QVariant(), QVariant());
    const qint64 futuro = semear(u"2027/01/01"_s, u"Ano novo"_s, u"Praia "_s, u"0h "_s);
    const qint64 semData = semear(u""_s, u"Sem data"_s);
    const qint64 estranha = semear(u"amanhã"_s, u"Data estranha"_s);
    QTest::mouseClick(w->cmdcompromissos, Qt::LeftButton);
    QCOMPARE(w->lstcompromisso->rowCount(), 5);
    QCOMPARE(w->lblcompromissos->text(), kTodos);

    struct Esperado {
        qint64 rowid;
        QStringList celulas;
        QColor fundo;
    };
    // The last cell counts days from the clock's 14/12/2026. 11/12 gives -3, and 01/01/2027 gives
    // 17 days to the end of December plus 1, which is 18. An empty or unreadable date leaves both
    // the date and the day count as stored or empty.
    const Esperado esperados[] = {
        {hoje,
         {u"14/12/2026"_s, u"10:00 "_s, u"  Dentista  "_s, u"Centro "_s, u"0 dias"_s},
         kVermelho},
        {passado, {u"11/12/2026"_s, u" "_s, u"Reunião"_s, u" "_s, u"-3 dias"_s}, kBranco},
        {futuro, {u"01/01/2027"_s, u"0h "_s, u"Ano novo"_s, u"Praia "_s, u"18 dias"_s}, kBranco},
        {semData, {u""_s, u" "_s, u"Sem data"_s, u" "_s, u""_s}, kBranco},
        {estranha, {u"amanhã"_s, u" "_s, u"Data estranha"_s, u" "_s, u""_s}, kBranco},
    };
    for (const Esperado& e : esperados) {
        const int i = linhaDe(e.rowid);
        QVERIFY(i >= 0);
        for (int c = 0; c < 5; ++c)
            QCOMPARE(w->lstcompromisso->cell(i, c), e.celulas[c]);
        QCOMPARE(w->lstcompromisso->rowBackground(i), e.fundo);
    }
    // The today marking leaves the last row selected.
    QCOMPARE(w->lstcompromisso->currentRow(), 4);

    // An empty table gives an empty list and the same label.
    banco->execute(u"DELETE FROM compromisso"_s);
    // cmdtudocomp lists everything too. It gives the same label even when there are no rows.
    QTest::mouseClick(w->cmdtudocomp, Qt::LeftButton);
    QCOMPARE(w->lstcompromisso->rowCount(), 0);
    QCOMPARE(w->lblcompromissos->text(), kTodos);
}

// Worked orders. By date, Caju (2026/01/05) comes before banana (2026/12/20), then the two
// 2027/03/01 rows in the order they were inserted. Titles and places sort without regard to case
// or accents: amora, Árvore, banana, Caju; Área, beira-mar, Centro, Sul.
void CompromissosTest::orderOptions_data() {
    QTest::addColumn<QString>("opcao");
    QTest::addColumn<QStringList>("ordem");
    QTest::newRow("data") << u"optdatacomp"_s
                          << QStringList{u"Caju"_s, u"banana"_s, u"Árvore"_s, u"amora"_s};
    QTest::newRow("título") << u"opttitulocomp"_s
                            << QStringList{u"amora"_s, u"Árvore"_s, u"banana"_s, u"Caju"_s};
    QTest::newRow("local") << u"optlocalcomp"_s
                           << QStringList{u"Árvore"_s, u"Caju"_s, u"banana"_s, u"amora"_s};
}

// Sets up a December range that shows only banana, then clicks the option. The clicked option must
// list all four rows in its own order and put the "all" label back.
void CompromissosTest::orderOptions() {
    QFETCH(QString, opcao);
    QFETCH(QStringList, ordem);
    semear(u"2026/12/20"_s, u"banana"_s, u"Centro "_s);
    semear(u"2026/01/05"_s, u"Caju"_s, u"beira-mar "_s);
    semear(u"2027/03/01"_s, u"Árvore"_s, u"Área "_s);
    semear(u"2027/03/01"_s, u"amora"_s, u"Sul "_s); // same day: the older row first
    auto* o = w->findChild<QRadioButton*>(opcao);
    QVERIFY(o);
    // Another option first, so that the click changes it; then a range is shown: the
    // option lists everything again.
    (o == w->optdatacomp ? w->opttitulocomp : w->optdatacomp)->setChecked(true);
    w->cbodata1comp->setText(u"01/12/2026"_s);
    w->cbodata2comp->setText(u"31/12/2026"_s);
    // The range includes both ends. Of the four rows, only banana (2026/12/20) falls inside
    // December 2026.
    QTest::mouseClick(w->cmdverificarcomp, Qt::LeftButton);
    QCOMPARE(titulos(), QStringList{u"banana"_s});
    // A real click on an option that is not checked fires its handler. That handler is what
    // reloads the list.
    o->click();
    QCOMPARE(titulos(), ordem);
    QCOMPARE(w->lblcompromissos->text(), kTodos);
    QCOMPARE(w->cbodata1comp->text(), u"01/12/2026"_s); // the pickers keep their dates
}

// The label's day count is ate minus de. 10→14 December gives 4, and a whole month gives 30. An
// inverted range gives -30 and an empty list. 30/11/2026 to 14/12/2027 gives 365 + 14 = 379.
void CompromissosTest::filter_data() {
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QStringList>("titulos");
    QTest::addColumn<QString>("dias");
    QTest::newRow("ambas as pontas")
        << "10/12/2026" << u"14/12/2026"_s << QStringList{u"d10"_s, u"d14"_s} << u"4"_s;
    QTest::newRow("mês inteiro") << "01/12/2026" << u"31/12/2026"_s
                                 << QStringList{u"d10"_s, u"d14"_s, u"d15"_s} << u"30"_s;
    QTest::newRow("um dia") << "14/12/2026" << u"14/12/2026"_s << QStringList{u"d14"_s} << u"0"_s;
    QTest::newRow("invertido") << "31/12/2026"
                               << "01/12/2026" << QStringList{} << "-30";
    QTest::newRow("anos") << "30/11/2026" << u"14/12/2027"_s
                          << QStringList{u"d30/11"_s, u"d10"_s, u"d14"_s, u"d15"_s, u"2027"_s}
                          << "379";
}

// Rows are seeded out of date order. Each expected title list is in date order, and the row
// without a date never matches any range.
void CompromissosTest::filter() {
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QStringList, titulos);
    QFETCH(QString, dias);
    semear(u"2026/12/15"_s, u"d15"_s);
    semear(u"2026/12/10"_s, u"d10"_s);
    semear(u"2026/11/30"_s, u"d30/11"_s);
    semear(u""_s, u"sem data"_s);
    semear(u"2027/12/14"_s, u"2027"_s);
    const qint64 hoje = semear(u"2026/12/14"_s, u"d14"_s);
    QTest::mouseClick(w->cmdcompromissos, Qt::LeftButton);
    w->cbodata1comp->setText(de);
    w->cbodata2comp->setText(ate);
    QTest::mouseClick(w->cmdverificarcomp, Qt::LeftButton);
    QCOMPARE(this->titulos(), titulos);
    QCOMPARE(w->lblcompromissos->text(), u"Filtrando dados entre as datas de "_s + de + u" e "_s +
                                             ate + u" - "_s + dias + u" dias"_s);
    // When today's row falls inside the range, it keeps its "0 dias" cell and its red background
    // under the filter as well.
    const int i = linhaDe(hoje);
    if (i >= 0) {
        QCOMPARE(w->lstcompromisso->cell(i, 4), u"0 dias"_s);
        QCOMPARE(w->lstcompromisso->rowBackground(i), kVermelho);
    }
    // No range produces a message, not even the inverted one.
    QCOMPARE(env->messages.shown.size(), 0);
}

// Each pass leaves one picker empty. The search must refuse with one message and leave the two
// listed rows and the label untouched.
void CompromissosTest::filterNeedsBothDates() {
    semear(u"2026/12/14"_s, u"hoje"_s);
    semear(u"2026/12/20"_s, u"depois"_s);
    QTest::mouseClick(w->cmdcompromissos, Qt::LeftButton);
    for (const auto& [de, ate] : {std::pair{"", "31/12/2026"}, std::pair{"01/12/2026", ""}}) {
        // The message log is cleared on each pass, so the count of one applies to that pass alone.
        env->messages.clear();
        w->cbodata1comp->setText(QString::fromUtf8(de));
        w->cbodata2comp->setText(QString::fromUtf8(ate));
        QTest::mouseClick(w->cmdverificarcomp, Qt::LeftButton);
        QCOMPARE(env->messages.shown.size(), 1);
        QCOMPARE(env->messages.shown[0].text, u"As datas devem ser preenchidas!"_s);
        QCOMPARE(env->messages.shown[0].title, u"Erro"_s);
        QCOMPARE(env->messages.shown[0].icon, MsgIcon::Exclamation);
        QCOMPARE(w->lstcompromisso->rowCount(), 2); // list and label as they were
        QCOMPARE(w->lblcompromissos->text(), kTodos);
    }
}

// First checks the new window's captions, its date defaulting to the clock's day, and the typing
// limits of the title (150) and hour (20) boxes. It then saves a full entry and reads the stored
// row back.
void CompromissosTest::addRoundTrip() {
    auto* f = abrirAdicao();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), u"Cadastrar novo compromisso"_s);
    QCOMPARE(f->cmdok->text(), u"Adicionar compromisso"_s);
    QCOMPARE(f->cbodata->text(), u"14/12/2026"_s); // a new window starts on today
    QVERIFY(f->txttitulo->isEnabled());
    QCOMPARE(f->txttitulo->typingLimit(), 150);
    QCOMPARE(f->txthora->typingLimit(), 20);

    f->cbodata->setText(u"20/12/2026"_s);
    // Typed keys pass through the box's own limits and handlers, which setText would bypass.
    QTest::keyClicks(f->txthora, u"  14h30  "_s);
    QTest::keyClicks(f->txttitulo, u"  Festa d'equipe  "_s);
    f->txtlocal->setEditText(u" Sala\t2 "_s);
    f->txtdescricao->setPlainText(u"  pauta:\n- orçamento  "_s);
    salvar(f);

    QVERIFY(!kit::loadedForm<frmcadcompromisso>());
    QCOMPARE(env->messages.shown.size(), 0);
    QCOMPARE(contar(), 1);
    const qint64 rowid = banco->scalar(u"SELECT max(rowid) FROM compromisso"_s).toLongLong();
    const QVariantMap r = linha(rowid);
    QCOMPARE(r[u"Data"_s].toString(), u"2026/12/20"_s);
    // Every field except the title is trimmed and then given one trailing blank. So "  14h30  "
    // becomes "14h30 ", and a tab inside a value is kept.
    QCOMPARE(r[u"hora"_s].toString(), u"14h30 "_s);
    QCOMPARE(r[u"titulo"_s].toString(), u"  Festa d'equipe  "_s); // as typed
    QCOMPARE(r[u"local"_s].toString(), u"Sala\t2 "_s);
    QCOMPARE(r[u"descricao"_s].toString(), u"pauta:\n- orçamento "_s);
    // The list was rebuilt and shows it.
    QCOMPARE(w->lstcompromisso->rowCount(), 1);
    QCOMPARE(w->lstcompromisso->cell(0, 2), u"  Festa d'equipe  "_s);
    // 20/12 minus the clock's 14/12 gives 6 days.
    QCOMPARE(w->lstcompromisso->cell(0, 4), u"6 dias"_s);
    // The list row's key is the rowid of the stored row.
    QCOMPARE(w->lstcompromisso->rowKey(0).toLongLong(), rowid);

    // Only the title is required: a picker without a date stores an empty date, empty fields a
    // blank. The same title again is a second appointment.
    for (int vez = 0; vez < 2; ++vez) {
        f = abrirAdicao();
        f->cbodata->clear();
        f->txttitulo->setText(u"Só título"_s);
        salvar(f);
    }
    QCOMPARE(banco
                 ->scalar(u"SELECT count(*) FROM compromisso WHERE titulo = 'Só título' AND "
                          "Data = '' AND hora = ' ' AND \"local\" = ' ' AND descricao = ' '"_s)
                 .toInt(),
             2);
    QCOMPARE(w->lstcompromisso->rowCount(), 3);
}

void CompromissosTest::blankTitleIsRefused_data() {
    QTest::addColumn<QString>("titulo");
    QTest::newRow("vazio") << "";
    QTest::newRow("brancos") << "     ";
}

// A title that is empty or all blanks is refused. The window stays loaded with the other field as
// typed, and nothing is stored.
void CompromissosTest::blankTitleIsRefused() {
    QFETCH(QString, titulo);
    auto* f = abrirAdicao();
    f->txttitulo->setText(titulo);
    f->txthora->setText(u"10h"_s);
    salvar(f);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].text, u"O título do compromisso deve ser preenchido!"_s);
    QCOMPARE(env->messages.shown[0].title, u"Erro"_s);
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Exclamation);
    QCOMPARE(kit::loadedForm<frmcadcompromisso>(), f); // still open, as typed
    QCOMPARE(f->txthora->text(), u"10h"_s);
    QCOMPARE(contar(), 0);
}

void CompromissosTest::editFillsTheWindowAndKeepsTheRow() {
    // Stored values the window would not write itself: a title longer than the box lets
    // anyone type, with blanks, an apostrophe and a LIKE wildcard; a date that is no date.
    const QString titulo = QStringLiteral(" O'Brien 100% ") + QString(200, QChar(u'á'));
    const qint64 c = semear(u"2026/12/14"_s, titulo, u"Sala 2 "_s, u"10:00 "_s,
                            QStringLiteral("linha 1\nlinha\u00a02 "));
    const qint64 estranha = semear(u"amanhã"_s, u"Data estranha"_s, u"X "_s, u"9h "_s, u"y "_s);
    const qint64 nula = semear(QString(), u"Sem data"_s);
    // Sets the column to a real SQL NULL for this row, which the round trip below must keep.
    banco->execute(u"UPDATE compromisso SET Data = NULL WHERE rowid = ?"_s, {nula});

    auto* f = abrirEdicao(c);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), u"Editar compromisso"_s);
    QCOMPARE(f->cmdok->text(), u"Editar compromisso"_s);
    QCOMPARE(f->txttitulo->text(), titulo);
    QVERIFY(!f->txttitulo->isEnabled());
    QCOMPARE(f->cbodata->text(), u"14/12/2026"_s);
    // For display, the edit window drops the single trailing blank that saving adds. So "10:00 "
    // shows as "10:00", and the non-breaking space inside the description is kept.
    QCOMPARE(f->txthora->text(), u"10:00"_s);
    QCOMPARE(f->txtlocal->currentText(), u"Sala 2"_s);
    QCOMPARE(kit::plainText(f->txtdescricao), QStringLiteral("linha 1\nlinha\u00a02"));

    // Saved without changes, twice: every row stays to the byte.
    for (const qint64 rowid : {c, estranha, nula}) {
        const QVariantMap antes = linha(rowid);
        for (int vez = 0; vez < 2; ++vez) {
            f = abrirEdicao(rowid);
            QVERIFY(f);
            salvar(f);
            QVERIFY(!kit::loadedForm<frmcadcompromisso>());
            QCOMPARE(linha(rowid), antes);
        }
    }
    QCOMPARE(env->messages.shown.size(), 0);

    // A change of description keeps the rest; a new date replaces even a strange one.
    f = abrirEdicao(c);
    f->txtdescricao->setPlainText(u"nova "_s);
    salvar(f);
    QCOMPARE(linha(c)[u"descricao"_s].toString(), u"nova "_s);
    QCOMPARE(linha(c)[u"Data"_s].toString(), u"2026/12/14"_s);
    QCOMPARE(linha(c)[u"titulo"_s].toString(), titulo);
    f = abrirEdicao(estranha);
    // An unreadable stored date leaves the picker without a date. Picking one then replaces the
    // stored text.
    QVERIFY(!f->cbodata->hasDate());
    f->cbodata->setText(u"17/12/2026"_s);
    salvar(f);
    QCOMPARE(linha(estranha)[u"Data"_s].toString(), u"2026/12/17"_s);
    // The list is rebuilt after the save: 17/12 minus 14/12 gives 3 days.
    QCOMPARE(w->lstcompromisso->cell(linhaDe(estranha), 4), u"3 dias"_s);
}

// Three titles equal apart from case, one of them an exact twin. Editing and removing must touch
// only the selected row, whatever its title.
void CompromissosTest::duplicateTitlesAreSeparateAppointments() {
    const qint64 a = semear(u"2026/12/20"_s, u"Dentista"_s, u"A "_s);
    const qint64 b = semear(u"2026/12/21"_s, u"DENTISTA"_s, u"B "_s);
    const qint64 c = semear(u"2026/12/22"_s, u"Dentista"_s, u"C "_s);
    const QVariantMap antesA = linha(a);
    const QVariantMap antesC = linha(c);

    // The edit opener shows the selected appointment, and the save writes only it.
    auto* f = abrirEdicao(c);
    QCOMPARE(f->txtlocal->currentText(), u"C"_s);
    QCOMPARE(f->cbodata->text(), u"22/12/2026"_s);
    f->txthora->setText(u"8h"_s);
    salvar(f);
    // The typed "8h" is stored with the usual trailing blank.
    QCOMPARE(linha(c)[u"hora"_s].toString(), u"8h "_s);
    QCOMPARE(linha(a), antesA);
    QCOMPARE(linha(b)[u"hora"_s].toString(), u" "_s);

    // The remover deletes only the selected one.
    w->lstcompromisso->setCurrentRow(linhaDe(a));
    // Queues a Yes for the confirmation the remover asks before it deletes.
    env->messages.answers = {MsgAnswer::Yes};
    toolbar("remover");
    QVERIFY(linha(a).isEmpty());
    QVERIFY(!linha(b).isEmpty());
    QCOMPARE(linha(c)[u"local"_s].toString(), antesC[u"local"_s].toString());
    QCOMPARE(contar(), 2);
}

// The appointment was removed while its window was open (the save then fails: see
// test_remocao); another added since by another copy of the program is never touched.
void CompromissosTest::editOfAGoneAppointmentTouchesNoOther() {
    const qint64 a = semear(u"2026/12/20"_s, u"Dentista"_s);
    auto* f = abrirEdicao(a);
    // Deletes every row while the edit window is still open.
    banco->execute(u"DELETE FROM compromisso"_s);
    f->txthora->setText(u"9h"_s);
    salvar(f);
    QCOMPARE(env->messages.count(u"Erro"_s), 1);

    const qint64 outra = semear(u"2026/12/25"_s, u"Natal"_s, u"Casa "_s);
    QVERIFY(outra > a); // a removed key is never given again
    const QVariantMap antes = linha(outra);
    env->messages.clear();
    // A second save from the same window, now that another row exists, still fails with one error.
    // It must leave that newer row exactly as it was seeded.
    salvar(f);
    QCOMPARE(env->messages.count(u"Erro"_s), 1);
    QCOMPARE(linha(outra), antes);
    // The failed saves left the window loaded, so it is unloaded by hand.
    kit::unloadForm(f);

    // A lookup that cannot run (the connection closed) says why and opens no window.
    shell::chamar(shell::Procedimento::carregarCompromissos);
    // conexao is the program's connection, separate from banco. After it is closed, banco can
    // still read the row back below.
    conexao->close();
    env->messages.clear();
    toolbar("editar");
    QCOMPARE(kit::loadedForm<frmcadcompromisso>(), nullptr);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].text,
             u"Ocorreu o seguinte erro: A conexão com o banco de dados está fechada."_s);
    QCOMPARE(linha(outra), antes);
}

// The place box lists the distinct places already stored. The NULL place of d is not among them,
// and "Centro " appears only once on first load.
void CompromissosTest::placesAndReopening() {
    semear(u"2026/12/20"_s, u"a"_s, u"Centro "_s);
    semear(u"2026/12/21"_s, u"b"_s, u"Praia "_s);
    semear(u"2026/12/22"_s, u"c"_s, u"Centro "_s);
    const qint64 d = semear(u"2026/12/23"_s, u"d"_s, QVariant());
    // Sorted, so that only the box's contents are compared and not the order it lists them in.
    auto itens = [](QComboBox* caixa) {
        QStringList l;
        for (int i = 0; i < caixa->count(); ++i)
            l << caixa->itemText(i);
        l.sort();
        return l;
    };
    // Opened to edit, then to add before saving: the same window switches to adding but keeps
    // its fields and its locked title, and the places come a second time.
    auto* f = abrirEdicao(d);
    QCOMPARE(itens(f->txtlocal), (QStringList{u"Centro "_s, u"Praia "_s}));
    f->txthora->setText(u"7h"_s);
    toolbar("novo");
    QCOMPARE(kit::loadedForm<frmcadcompromisso>(), f);
    QCOMPARE(f->windowTitle(), u"Cadastrar novo compromisso"_s);
    QCOMPARE(f->cmdok->text(), u"Adicionar compromisso"_s);
    QCOMPARE(f->txthora->text(), u"7h"_s);
    QCOMPARE(f->txttitulo->text(), u"d"_s);
    QVERIFY(!f->txttitulo->isEnabled());
    // The add opener fills the place list again without clearing it, so every place now appears
    // twice.
    QCOMPARE(itens(f->txtlocal),
             (QStringList{u"Centro "_s, u"Centro "_s, u"Praia "_s, u"Praia "_s}));
    QCOMPARE(f->txtlocal->currentText(), QString()); // the text is not touched

    // A place picked from the list is stored as the same place.
    f->txtlocal->setCurrentIndex(f->txtlocal->findText(u"Praia "_s));
    salvar(f);
    QCOMPARE(contar(), 5);
    QCOMPARE(
        banco->scalar(u"SELECT count(*) FROM compromisso WHERE \"local\" = 'Praia '"_s).toInt(), 2);
    // Cancel closes without writing; the next opener loads the window afresh.
    f = abrirAdicao();
    f->txttitulo->setText(u"não salvo"_s);
    QTest::mouseClick(f->cmdsair, Qt::LeftButton);
    QVERIFY(!kit::loadedForm<frmcadcompromisso>());
    f = abrirAdicao();
    QVERIFY(f->txttitulo->text().isEmpty() && f->txttitulo->isEnabled());
    QCOMPARE(contar(), 5);
}

PANDORIM_TEST_MAIN(CompromissosTest)
#include "test_compromissos.moc"
