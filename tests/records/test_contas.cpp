// The income and expense kind end to end: the real main window and the real entry window,
// driven through their named controls, checked against the rows of lucrodesp, the cells of
// lstlucrodesp and the totals of lblestatuslc.

#include "comum/conexao.h"
#include "environment.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/form.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/recordlist.h"
#include "records/contas.h"
#include "records/frmcadlucrodesp.h"
#include "registrofixture.h"
#include "shell/frmprincipal.h"
#include "shell/procedimentos.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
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

// The eight columns semear writes, in the order semearLinha receives them. The table also has a
// código column, which addRoundTrip expects to equal the new row's rowid.
const QStringList kColunas = {u"Data"_s,  u"tipo"_s,    u"descricao"_s,  u"cliforn"_s,
                              u"valor"_s, u"estatus"_s, u"Vencimento"_s, u"informacoes"_s};

// Start of the message listing blank fields. Each missing field follows after "\r\n".
const QString kEmBranco = QStringLiteral("Os seguintes dados estão em branco: \r\n");

QString legenda(const QString& d, const QString& p, const QString& dr, const QString& r,
                const QString& rr, const QString& rp) {
    // The order is expense total, paid and remaining, then after "\r\n" income total, received and
    // remaining. Remaining is total minus the concluded entries: for example 1.100,50 − 1.000,50 =
    // 100,00.
    return u"Total de despesa: "_s + d + u" - Total pago: "_s + p + u" - Total restante: "_s + dr +
           u"\r\n Total de receita: "_s + r + u" - Total recebido: "_s + rr +
           u" - Total restante: "_s + rp;
}

} // namespace

// Covers the income and expense part of the main window and its entry window. The totals label
// lblestatuslc is checked alongside the rows and the list cells.
class ContasTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listCellsTotalsAndMarking();
    void orderOptions_data();
    void orderOptions();
    void totalsReportOverflow();
    void addRoundTrip();
    void blankFieldsAreListed_data();
    void blankFieldsAreListed();
    void amountThatDoesNotReadIsNeverStored_data();
    void amountThatDoesNotReadIsNeverStored();
    void amountKeyRules_data();
    void amountKeyRules();
    void amountShortcutsAndPaste();
    void amountFocusFormatting_data();
    void amountFocusFormatting();
    void tabbingThroughEmptyAmountStoresZero();
    void statusTakesNoTyping();
    void editFillsAndKeepsTheRowToTheByte();
    void editTurnsExpenseIntoIncomeOnOneRowOnly();
    void editOpenerOnAGoneEntry();
    void openersShareTheWindow();

private:
    // Adds a row straight to the data file; unnamed columns get an ordinary expense's values.
    qint64 semear(const QVariantMap& campos);
    // SELECT * brings back every column, código included, so comparing two maps covers the whole
    // row.
    QVariantMap linha(qint64 rowid);
    int contar();
    QStringList descricoes();
    int linhaDe(qint64 rowid);
    void toolbar(const char* chave);
    frmcadlucrodesp* abrirAdicao();
    // Reloads before selecting, so that freshly seeded rows can be found in the list.
    frmcadlucrodesp* abrirEdicao(qint64 rowid);
    // Fills every required field of a new entry.
    void preencher(frmcadlucrodesp* f, const QString& descricao, const QString& valor);
    void salvar(frmcadlucrodesp* f) { f->cmdok->click(); }

    std::unique_ptr<TestEnvironment> env;
    std::shared_ptr<db::Connection> banco;
    frmprincipal* w = nullptr;
};

void ContasTest::init() {
    env = std::make_unique<TestEnvironment>();
    QVERIFY2(abrirBanco(banco, *env), qPrintable(banco->lastError()));
    w = abrirPrincipal(*env);
}

void ContasTest::cleanup() {
    fecharJanelas<frmcadlucrodesp>();
    encerrar(banco, env);
}

qint64 ContasTest::semear(const QVariantMap& campos) {
    // Unnamed columns get the values of a pending expense of 10,00, registered 2026/12/01 and due
    // 2026/12/20. A QVariant() passed in campos stores NULL instead of the default.
    const QVariantMap padrao = {{u"Data"_s, u"2026/12/01"_s},       {u"tipo"_s, u"DESPESA"_s},
                                {u"descricao"_s, u"Conta"_s},       {u"cliforn"_s, u" "_s},
                                {u"valor"_s, u"10,00"_s},           {u"estatus"_s, u"Pendente"_s},
                                {u"Vencimento"_s, u"2026/12/20"_s}, {u"informacoes"_s, u" "_s}};
    return semearLinha(banco, QStringLiteral("lucrodesp"), kColunas,
                       comPadroes(kColunas, campos, padrao));
}

QVariantMap ContasTest::linha(qint64 rowid) {
    return lerLinha(banco, QStringLiteral("SELECT * FROM lucrodesp WHERE rowid = ?"), rowid);
}

int ContasTest::contar() {
    return contarLinhas(banco, QStringLiteral("lucrodesp"));
}

QStringList ContasTest::descricoes() {
    return colunaDaLista(w->lstlucrodesp, 2);
}

int ContasTest::linhaDe(qint64 rowid) {
    return linhaDaChave(w->lstlucrodesp, rowid);
}

void ContasTest::toolbar(const char* chave) {
    acionar(w->tbrlucrodesp, chave);
}

frmcadlucrodesp* ContasTest::abrirAdicao() {
    toolbar("novo");
    return kit::loadedForm<frmcadlucrodesp>();
}

frmcadlucrodesp* ContasTest::abrirEdicao(qint64 rowid) {
    shell::chamar(shell::Procedimento::carregarContas);
    w->lstlucrodesp->setCurrentRow(linhaDe(rowid));
    toolbar("editar");
    return kit::loadedForm<frmcadlucrodesp>();
}

void ContasTest::preencher(frmcadlucrodesp* f, const QString& descricao, const QString& valor) {
    f->txtdescricao->setText(descricao);
    f->txtvalor->setText(valor);
    // Stored as 2026/12/10 and 2027/01/05.
    f->txtdata->setText(u"10/12/2026"_s);
    f->txtvencimento->setText(u"05/01/2027"_s);
}

// Checks the cells, both sets of totals and the red marking. The test also checks that an edit
// with no new selection acts on the last listed row, and that an empty table gives zero totals.
void ContasTest::listCellsTotalsAndMarking() {
    const qint64 a = semear({{u"Data"_s, u"2026/12/14"_s}, // registered today, due another day
                             {u"descricao"_s, u"  Aluguel d'Ajuda "_s},
                             {u"cliforn"_s, u"  Imobiliária  "_s},
                             {u"valor"_s, u"100"_s},
                             {u"Vencimento"_s, u"2026/12/20"_s}});
    semear(
        {{u"tipo"_s, u"despesa"_s}, {u"estatus"_s, u"Concluído"_s}, {u"valor"_s, u"1.000,50"_s}});
    const qint64 c =
        semear({{u"estatus"_s, u"PENDENTE"_s}, {u"valor"_s, u"abc"_s}}); // added to no total
    const qint64 d = semear({{u"tipo"_s, u"RECEITA"_s},
                             {u"estatus"_s, u"Concluído"_s},
                             {u"valor"_s, u"R$ 2.000,00"_s},
                             {u"Vencimento"_s, u"2026/12/14"_s}}); // due today
    semear({{u"tipo"_s, u"receita"_s}, {u"estatus"_s, u"pendente"_s}, {u"valor"_s, u"300,25"_s}});
    // Without a type: income; without a status: received.
    const qint64 f =
        semear({{u"tipo"_s, QVariant()}, {u"estatus"_s, QVariant()}, {u"valor"_s, u"5,00"_s}});
    const qint64 g =
        semear({{u"tipo"_s, u"Outro"_s}, {u"valor"_s, QVariant()}, {u"cliforn"_s, QVariant()}});

    QTest::mouseClick(w->cmdcontas, Qt::LeftButton);
    QCOMPARE(w->lstlucrodesp->rowCount(), 7);
    // The cell columns are date, type, description, client, amount, due date and status. The
    // client loses its leading blanks and keeps one trailing blank, and "100" is shown as "R$
    // 100,00".
    const QStringList celulasA = {u"14/12/2026"_s,   u"DESPESA"_s,   u"  Aluguel d'Ajuda "_s,
                                  u"Imobiliária "_s, u"R$ 100,00"_s, u"20/12/2026"_s,
                                  u"Pendente"_s};
    for (int c = 0; c < celulasA.size(); ++c)
        QCOMPARE(w->lstlucrodesp->cell(linhaDe(a), c), celulasA[c]);
    QCOMPARE(w->lstlucrodesp->cell(linhaDe(d), 4), u"R$ 2.000,00"_s);
    QCOMPARE(w->lstlucrodesp->cell(linhaDe(f), 1), QString());
    QCOMPARE(w->lstlucrodesp->cell(linhaDe(g), 3), u" "_s);
    QCOMPARE(w->lstlucrodesp->cell(linhaDe(g), 4), QString());
    QCOMPARE(w->lstlucrodesp->cell(linhaDe(c), 4), u"abc"_s); // shown as it is

    // Expenses: 100 + 1.000,50 = 1.100,50, of which 1.000,50 is concluded, and "abc" is not
    // counted. Income: 2.000,00 + 300,25 + 5,00 = 2.305,25, of which 2.005,00 is received, leaving
    // 300,25.
    QCOMPARE(w->lblestatuslc->text(), legenda(u"R$ 1.100,50"_s, u"R$ 1.000,50"_s, u"R$ 100,00"_s,
                                              u"R$ 2.305,25"_s, u"R$ 2.005,00"_s, u"R$ 300,25"_s));

    // Only the entry due today is red; the last row is left selected.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(w->lstlucrodesp->rowBackground(i),
                 i == linhaDe(d) ? QColor(255, 0, 0) : QColor(255, 255, 255));
    QCOMPARE(w->lstlucrodesp->currentRow(), 6);
    // a has the latest registration date, 2026/12/14, while the others keep 2026/12/01.
    QCOMPARE(linhaDe(a), 6); // ordered by the registration date
    // So an edit without a new selection acts on the last entry listed.
    toolbar("editar");
    // chave holds the rowid of the entry the window is editing.
    QCOMPARE(kit::loadedForm<frmcadlucrodesp>()->chave, a);

    // An empty table: an empty list and six zeros.
    banco->execute(u"DELETE FROM lucrodesp"_s);
    // Reloads through the procedure directly, without a button.
    shell::chamar(shell::Procedimento::carregarContas);
    QCOMPARE(w->lstlucrodesp->rowCount(), 0);
    const QString zero = u"R$ 0,00"_s;
    QCOMPARE(w->lblestatuslc->text(), legenda(zero, zero, zero, zero, zero, zero));
}

// Worked orders. By registration date: r2 (01/15), r3 (02/10), r1 (03/01). By due date: r1
// (01/05), r2 (01/10), r3 (06/01). By type, the two expenses come first, with r1 before r3.
// Clients and statuses sort alphabetically without regard to case or accents.
void ContasTest::orderOptions_data() {
    QTest::addColumn<QString>("opcao");
    QTest::addColumn<QStringList>("ordem");
    QTest::newRow("data") << u"optdataconta"_s << QStringList{u"r2"_s, u"r3"_s, u"r1"_s};
    QTest::newRow("tipo") << u"opttipoconta"_s << QStringList{u"r1"_s, u"r3"_s, u"r2"_s};
    QTest::newRow("cliforn") << u"optcliforn"_s << QStringList{u"r2"_s, u"r1"_s, u"r3"_s};
    QTest::newRow("vencimento") << u"optvenc"_s << QStringList{u"r1"_s, u"r2"_s, u"r3"_s};
    QTest::newRow("nenhuma das quatro: estatus")
        << u"optestatusconta"_s << QStringList{u"r3"_s, u"r2"_s, u"r1"_s};
}

// Another option is checked first, so the click really changes the selection. The totals label
// must read the same before and after.
void ContasTest::orderOptions() {
    QFETCH(QString, opcao);
    QFETCH(QStringList, ordem);
    semear({{u"descricao"_s, u"r1"_s},
            {u"Data"_s, u"2026/03/01"_s},
            {u"tipo"_s, u"DESPESA"_s},
            {u"cliforn"_s, u"beta "_s},
            {u"Vencimento"_s, u"2026/01/05"_s},
            {u"estatus"_s, u"Pendente"_s}});
    semear({{u"descricao"_s, u"r2"_s},
            {u"Data"_s, u"2026/01/15"_s},
            {u"tipo"_s, u"RECEITA"_s},
            {u"cliforn"_s, u"Álvaro "_s},
            {u"Vencimento"_s, u"2026/01/10"_s},
            {u"estatus"_s, u"Concluído"_s}});
    semear({{u"descricao"_s, u"r3"_s},
            {u"Data"_s, u"2026/02/10"_s},
            {u"tipo"_s, u"DESPESA"_s},
            {u"cliforn"_s, u"Carla "_s},
            {u"Vencimento"_s, u"2026/06/01"_s},
            {u"estatus"_s, u"Atrasado"_s}});
    auto* o = w->findChild<QRadioButton*>(opcao);
    QVERIFY(o);
    (opcao == u"optvenc"_s ? w->optcliforn : w->optvenc)->setChecked(true);
    const QString antes = w->lblestatuslc->text();
    o->click(); // the option's own handler reloads the list
    QCOMPARE(descricoes(), ordem);
    QCOMPARE(w->lblestatuslc->text(), antes); // the totals do not depend on the order
}

// Two expenses of 500.000.000.000.000,00 each overflow the expense total and its remaining. The
// concluded 1,00 and the income of 2,00 are still totalled normally.
void ContasTest::totalsReportOverflow() {
    // Each amount fits; their sum does not.
    const QString enorme = u"500.000.000.000.000,00"_s;
    semear({{u"valor"_s, enorme}});
    semear({{u"valor"_s, enorme}});
    semear({{u"valor"_s, u"1,00"_s}, {u"estatus"_s, u"Concluído"_s}});
    semear({{u"tipo"_s, u"RECEITA"_s}, {u"valor"_s, u"2,00"_s}, {u"estatus"_s, u"Concluído"_s}});
    shell::chamar(shell::Procedimento::carregarContas);
    // The first listed row is the first seeded huge amount, shown with the currency symbol.
    QCOMPARE(w->lstlucrodesp->cell(0, 4), u"R$ "_s + enorme);
    QCOMPARE(w->lblestatuslc->text(),
             legenda(contas::kForaDoLimite, u"R$ 1,00"_s, contas::kForaDoLimite, u"R$ 2,00"_s,
                     u"R$ 2,00"_s, u"R$ 0,00"_s));
    // The same in the other direction.
    banco->execute(u"UPDATE lucrodesp SET valor = '-' || valor WHERE valor = ?"_s, {enorme});
    shell::chamar(shell::Procedimento::carregarContas);
    QVERIFY(w->lblestatuslc->text().startsWith(u"Total de despesa: "_s + contas::kForaDoLimite));
}

// Checks the defaults of a new window: an expense, no dates, Pendente status, focus on the amount,
// and the one stored client offered. It then saves an income entry and compares the whole stored
// row.
void ContasTest::addRoundTrip() {
    semear({{u"cliforn"_s, u"Padaria "_s}});
    auto* f = abrirAdicao();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), u"Adicionar lucros/despesas"_s);
    QCOMPARE(f->cmdok->text(), u"Adicionar despesa"_s);
    QCOMPARE(f->cmdcancelar->text(), u"Cancelar"_s);
    QVERIFY(f->optdesp->isChecked());
    QVERIFY(!f->txtdata->hasDate() && !f->txtvencimento->hasDate());
    QCOMPARE(f->cboestatus->currentText(), u"Pendente"_s);
    QCOMPARE(f->txtvalor->toolTip(), u"Digite o valor"_s);
    QCOMPARE(f->cboestatus->toolTip(), u"Estatus da operação"_s);
    QCOMPARE(f->txtcliforn->count(), 1);
    QCOMPARE(f->txtcliforn->itemText(0), u"Padaria "_s);
    QCOMPARE(f->focusWidget(), f->txtvalor);

    // The OK caption follows the type option both ways.
    f->optrec->click();
    QCOMPARE(f->cmdok->text(), u"Adicionar receita"_s);
    f->optdesp->click();
    QCOMPARE(f->cmdok->text(), u"Adicionar despesa"_s);
    f->optrec->click();
    preencher(f, u"  Venda d'O Sítio  "_s, u"R$ 1.234,5"_s);
    f->txtcliforn->setEditText(u"  Cliente X "_s);
    f->txtinfo->setText(u" pago em 2x "_s);
    f->cboestatus->setCurrentIndex(1);
    salvar(f);

    QCOMPARE(env->messages.shown.size(), 0);
    QVERIFY(!kit::loadedForm<frmcadlucrodesp>());
    QCOMPARE(contar(), 2);
    const qint64 nova = banco->scalar(u"SELECT max(rowid) FROM lucrodesp"_s).toLongLong();
    const QVariantMap r = linha(nova);
    // The description is stored fully trimmed. The client and the info field get one trailing
    // blank. "R$ 1.234,5" loses its symbol and gains a second decimal. Status index 1 is
    // "Concluído".
    const QVariantMap esperado = {{u"código"_s, nova},
                                  {u"Data"_s, u"2026/12/10"_s},
                                  {u"tipo"_s, u"RECEITA"_s},
                                  {u"descricao"_s, u"Venda d'O Sítio"_s},
                                  {u"cliforn"_s, u"Cliente X "_s},
                                  {u"valor"_s, u"1.234,50"_s},
                                  {u"estatus"_s, u"Concluído"_s},
                                  {u"Vencimento"_s, u"2027/01/05"_s},
                                  {u"informacoes"_s, u"pago em 2x "_s}};
    QCOMPARE(r, esperado);
    // The list was rebuilt and carries the new row.
    QCOMPARE(w->lstlucrodesp->rowCount(), 2);
    QCOMPARE(w->lstlucrodesp->cell(linhaDe(nova), 4), u"R$ 1.234,50"_s);
    QVERIFY(w->lblestatuslc->text().contains(u"Total recebido: R$ 1.234,50"_s));
}

// Blank fields are listed in a fixed order: Descrição, Valor, Data, Vencimento. A field that holds
// only blanks counts as blank.
void ContasTest::blankFieldsAreListed_data() {
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("datas");
    QTest::addColumn<QString>("lista");
    QTest::newRow("todos") << ""
                           << "" << false << "\r\nDescrição\r\nValor\r\nData\r\nVencimento";
    QTest::newRow("só a descrição") << ""
                                    << "5,00" << true << "\r\nDescrição";
    QTest::newRow("brancos") << "   "
                             << "  " << true << "\r\nDescrição\r\nValor";
    QTest::newRow("só as datas") << "x"
                                 << "5,00" << false << "\r\nData\r\nVencimento";
}

// In every case the save is refused with one message, the window stays loaded with the text as
// typed, and nothing is stored.
void ContasTest::blankFieldsAreListed() {
    QFETCH(QString, descricao);
    QFETCH(QString, valor);
    QFETCH(bool, datas);
    QFETCH(QString, lista);
    auto* f = abrirAdicao();
    preencher(f, descricao, valor);
    if (!datas) {
        f->txtdata->clear();
        f->txtvencimento->clear();
    }
    salvar(f);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Exclamation);
    QCOMPARE(env->messages.shown[0].title, u"Erro"_s);
    QCOMPARE(env->messages.shown[0].text, kEmBranco + lista);
    QCOMPARE(kit::loadedForm<frmcadlucrodesp>(), f);
    QCOMPARE(f->txtdescricao->text(), descricao);
    QCOMPARE(contar(), 0);
}

// Four amounts that cannot be read on a new entry, and one on an edit. The edit case keeps the
// stored description so that only the amount is at fault.
void ContasTest::amountThatDoesNotReadIsNeverStored_data() {
    QTest::addColumn<bool>("edicao");
    QTest::addColumn<QString>("valor");
    QTest::newRow("letras") << false << "abc";
    QTest::newRow("grupos errados") << false << "1.2.3,45";
    QTest::newRow("ponto no fim") << false << "12,3.";
    QTest::newRow("além do limite") << false << "9.999.999.999.999.999,00";
    QTest::newRow("edição") << true << "12..5";
}

void ContasTest::amountThatDoesNotReadIsNeverStored() {
    QFETCH(bool, edicao);
    QFETCH(QString, valor);
    const qint64 c = semear({{u"descricao"_s, u"Luz"_s}});
    const QVariantMap antes = linha(c);
    auto* f = edicao ? abrirEdicao(c) : abrirAdicao();
    QVERIFY(f);
    preencher(f, edicao ? f->txtdescricao->text() : u"Água"_s, valor);
    f->txtvalor_LostFocus(); // what the box shows when OK is pressed: left as it is
    QCOMPARE(f->txtvalor->text(), valor);
    salvar(f);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Exclamation);
    QCOMPARE(env->messages.shown[0].title, u"Erro"_s);
    QCOMPARE(env->messages.shown[0].text, u"O valor digitado não é um valor válido!"_s);
    QCOMPARE(kit::loadedForm<frmcadlucrodesp>(), f);
    QCOMPARE(contar(), 1);
    QCOMPARE(linha(c), antes);
    // The writers themselves refuse it too.
    f->addespesa();
    f->edreceita();
    QCOMPARE(env->messages.shown.size(), 3);
    QCOMPARE(contar(), 1);
    QCOMPARE(linha(c), antes);
}

// Worked key rules. A digit is refused only where the decimal part already has two digits: after
// "12,34" or right after its comma. With three pasted decimals, a digit is accepted. A second
// comma is refused. A period is refused after the comma but taken freely before it. Letters, minus
// and space are refused. Backspace and Delete work as usual.
void ContasTest::amountKeyRules_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("depois");
    QTest::newRow("terceira decimal") << "12,34" << 5 << int(Qt::Key_5) << "12,34";
    QTest::newRow("logo após a vírgula") << "12,34" << 3 << int(Qt::Key_5) << "12,34";
    QTest::newRow("ponto nas decimais") << "12,34" << 4 << int(Qt::Key_Period) << "12,34";
    QTest::newRow("antes da vírgula") << "12,34" << 2 << int(Qt::Key_5) << "125,34";
    QTest::newRow("no início") << "12,34" << 0 << int(Qt::Key_9) << "912,34";
    QTest::newRow("segunda decimal") << "12,3" << 4 << int(Qt::Key_4) << "12,34";
    QTest::newRow("colado com três decimais") << "12,345" << 6 << int(Qt::Key_6) << "12,3456";
    QTest::newRow("segunda vírgula no fim") << "12,34" << 5 << int(Qt::Key_Comma) << "12,34";
    QTest::newRow("vírgula no início") << "12" << 0 << int(Qt::Key_Comma) << ",12";
    QTest::newRow("vírgula") << "1.234" << 5 << int(Qt::Key_Comma) << "1.234,";
    QTest::newRow("ponto") << "1" << 1 << int(Qt::Key_Period) << "1.";
    QTest::newRow("pontos à vontade") << "1.." << 3 << int(Qt::Key_Period) << "1...";
    QTest::newRow("letra") << "12" << 2 << int(Qt::Key_A) << "12";
    QTest::newRow("menos") << "12" << 0 << int(Qt::Key_Minus) << "12";
    QTest::newRow("espaço") << "12" << 2 << int(Qt::Key_Space) << "12";
    QTest::newRow("backspace nas decimais") << "12,34" << 5 << int(Qt::Key_Backspace) << "12,3";
    QTest::newRow("delete") << "12,34" << 0 << int(Qt::Key_Delete) << "2,34";
}

void ContasTest::amountKeyRules() {
    QFETCH(QString, texto);
    QFETCH(int, cursor);
    QFETCH(int, tecla);
    QFETCH(QString, depois);
    auto* f = abrirAdicao();
    // The text is set directly, so only the one typed key passes through the box's rules.
    f->txtvalor->setText(texto);
    f->txtvalor->setCursorPosition(cursor);
    QTest::keyClick(f->txtvalor, Qt::Key(tecla));
    QCOMPARE(f->txtvalor->text(), depois);
}

void ContasTest::amountShortcutsAndPaste() {
    auto* f = abrirAdicao();
    // Puts text in the clipboard so the paste shortcut has something to paste.
    QGuiApplication::clipboard()->setText(u"99"_s);
    // The clipboard works: the description box pastes with Ctrl+V.
    QTest::keyClick(f->txtdescricao, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f->txtdescricao->text(), u"99"_s);
    f->txtvalor->setText(u"1"_s);
    // In the amount box, Ctrl+V leaves the text as it was, and Return neither saves nor closes the
    // window.
    QTest::keyClick(f->txtvalor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(f->txtvalor, Qt::Key_Return);
    QCOMPARE(f->txtvalor->text(), u"1"_s);
    QCOMPARE(kit::loadedForm<frmcadlucrodesp>(), f);
    QCOMPARE(contar(), 0);
    // Caret keys move as ever.
    QTest::keyClick(f->txtvalor, Qt::Key_Home);
    QTest::keyClick(f->txtvalor, Qt::Key_2);
    QCOMPARE(f->txtvalor->text(), u"21"_s);
}

// On entering, the symbol is dropped and a readable amount is regrouped with two decimals:
// "1234,5" becomes "1.234,50". On leaving, "R$ " is added in front, and an empty box becomes "R$
// 0,00". Unreadable text such as "1.2" is left as it is both ways.
void ContasTest::amountFocusFormatting_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("entrando");
    QTest::addColumn<QString>("saindo");
    QTest::newRow("vazio") << ""
                           << ""
                           << "R$ 0,00";
    QTest::newRow("sem grupos") << "1234,5"
                                << "1.234,50"
                                << "R$ 1.234,50";
    QTest::newRow("com símbolo") << "R$ 1.234,50"
                                 << "1.234,50"
                                 << "R$ 1.234,50";
    QTest::newRow("só decimais") << ",5"
                                 << "0,50"
                                 << "R$ 0,50";
    QTest::newRow("começa com ponto") << ".5"
                                      << ".5"
                                      << "R$ 0,00";
    QTest::newRow("ilegível") << "1.2"
                              << "1.2"
                              << "1.2";
    QTest::newRow("grande") << "1234567"
                            << "1.234.567,00"
                            << "R$ 1.234.567,00";
}

void ContasTest::amountFocusFormatting() {
    QFETCH(QString, texto);
    QFETCH(QString, entrando);
    QFETCH(QString, saindo);
    auto* f = abrirAdicao();
    f->txtvalor->setText(texto);
    f->txtvalor_GotFocus();
    QCOMPARE(f->txtvalor->text(), entrando);
    // The raw text is set again, so the leaving handler sees the input rather than the entering
    // result.
    f->txtvalor->setText(texto);
    f->txtvalor_LostFocus();
    QCOMPARE(f->txtvalor->text(), saindo);
}

void ContasTest::tabbingThroughEmptyAmountStoresZero() {
    auto* f = abrirAdicao();
    f->activateWindow();
    // Focus moves only inside the active window, so the test waits for it before relying on focus.
    QVERIFY(QTest::qWaitForWindowActive(f));
    QCOMPARE(QApplication::focusWidget(), f->txtvalor);
    QTest::keyClick(f->txtvalor, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f->txtdata->lineEdit()); // the next in tab order
    QCOMPARE(f->txtvalor->text(), u"R$ 0,00"_s);
    // Coming back takes the currency symbol away for editing.
    f->txtvalor->setFocus(Qt::BacktabFocusReason);
    QCOMPARE(f->txtvalor->text(), u"0,00"_s);
    // Another window taking the focus is no leaving of the box.
    f->txtvalor->setText(u""_s);
    // Deactivating the window must not run the leaving formatting: the emptied box stays empty.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(f->txtvalor->text(), QString());
    f->txtvalor->setText(u"R$ 0,00"_s);
    preencher(f, u"Troco"_s, f->txtvalor->text());
    salvar(f);
    QCOMPARE(env->messages.shown.size(), 0);
    // "R$ 0,00" is stored without its symbol.
    QCOMPARE(banco->scalar(u"SELECT valor FROM lucrodesp"_s).toString(), u"0,00"_s);
}

// The status box refuses typed text and Backspace. It holds exactly two items, and only arrow keys
// move between them.
void ContasTest::statusTakesNoTyping() {
    auto* f = abrirAdicao();
    QTest::keyClicks(f->cboestatus, u"Xyz"_s);
    QTest::keyClick(f->cboestatus, Qt::Key_Backspace);
    QCOMPARE(f->cboestatus->currentText(), u"Pendente"_s);
    QCOMPARE(f->cboestatus->count(), 2);
    QCOMPARE(f->cboestatus->itemText(1), u"Concluído"_s);
    // Chosen from the list it changes.
    QTest::keyClick(f->cboestatus, Qt::Key_Down);
    QCOMPARE(f->cboestatus->currentText(), u"Concluído"_s);
}

// The edit window trims stored text for display and disables the description box. Two saves with
// no changes must leave the row exactly as it was read.
void ContasTest::editFillsAndKeepsTheRowToTheByte() {
    const qint64 c = semear({{u"Data"_s, u"2026/11/30"_s},
                             {u"tipo"_s, u"DESPESA"_s},
                             {u"descricao"_s, u"  Aluguel 50% d'Ajuda "_s},
                             {u"cliforn"_s, u"Imobiliária "_s},
                             {u"valor"_s, u"1.234,50"_s},
                             {u"estatus"_s, u"Concluído"_s},
                             {u"Vencimento"_s, u"2026/12/05"_s},
                             {u"informacoes"_s, u"pago em dinheiro "_s}});
    const QVariantMap antes = linha(c);
    auto* f = abrirEdicao(c);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), u"Editar lucros/despesas"_s);
    QCOMPARE(f->cmdok->text(), u"Editar despesa"_s);
    QVERIFY(f->optdesp->isChecked());
    QCOMPARE(f->txtdata->text(), u"30/11/2026"_s);
    QCOMPARE(f->txtdescricao->text(), u"  Aluguel 50% d'Ajuda "_s);
    QVERIFY(!f->txtdescricao->isEnabled());
    QCOMPARE(f->txtvalor->text(), u"1.234,50"_s);
    QCOMPARE(f->txtcliforn->currentText(), u"Imobiliária"_s);
    QCOMPARE(f->txtinfo->text(), u"pago em dinheiro"_s);
    QCOMPARE(f->txtvencimento->text(), u"05/12/2026"_s);
    QCOMPARE(f->cboestatus->currentText(), u"Concluído"_s);
    for (int vez = 0; vez < 2; ++vez) {
        f = abrirEdicao(c);
        salvar(f);
        QVERIFY(!kit::loadedForm<frmcadlucrodesp>());
        QCOMPARE(linha(c), antes);
    }
    QCOMPARE(env->messages.shown.size(), 0);

    // An income entry opens as income; a status the list does not hold comes back as stored.
    const qint64 r = semear({{u"tipo"_s, u"receita"_s}, {u"estatus"_s, u"Parcial"_s}});
    f = abrirEdicao(r);
    QVERIFY(f->optrec->isChecked());
    QCOMPARE(f->cmdok->text(), u"Editar receita"_s);
    // A status that is not in the box's list is shown as stored, and saving keeps it.
    QCOMPARE(f->cboestatus->currentText(), u"Parcial"_s);
    salvar(f);
    QCOMPARE(linha(r)[u"estatus"_s].toString(), u"Parcial"_s);
    // The lower-case type is written back as "RECEITA".
    QCOMPARE(linha(r)[u"tipo"_s].toString(), u"RECEITA"_s);

    // With no rows the edit opener does nothing.
    banco->execute(u"DELETE FROM lucrodesp"_s);
    shell::chamar(shell::Procedimento::carregarContas);
    toolbar("editar");
    // With an empty list the edit action loads no window.
    QVERIFY(!kit::loadedForm<frmcadlucrodesp>());
}

// b differs from a only in case, and c is an exact twin of a. Changing b to income must leave both
// untouched.
void ContasTest::editTurnsExpenseIntoIncomeOnOneRowOnly() {
    const qint64 a = semear({{u"descricao"_s, u"Luz"_s}, {u"valor"_s, u"80,00"_s}});
    const qint64 b =
        semear({{u"descricao"_s, u"LUZ"_s}, {u"valor"_s, u"90,00"_s}}); // same but for case
    const qint64 c = semear({{u"descricao"_s, u"Luz"_s}, {u"valor"_s, u"95,00"_s}}); // a twin
    const QVariantMap outraA = linha(a);
    const QVariantMap outraC = linha(c);
    auto* f = abrirEdicao(b);
    f->optrec->click();
    QCOMPARE(f->cmdok->text(), u"Editar receita"_s);
    f->txtvalor->setText(u"91,5"_s);
    f->txtcliforn->setEditText(u"Companhia"_s);
    salvar(f);
    QCOMPARE(env->messages.shown.size(), 0);
    QCOMPARE(contar(), 3);
    QCOMPARE(linha(a), outraA);
    QCOMPARE(linha(c), outraC);
    QCOMPARE(linha(b)[u"tipo"_s].toString(), u"RECEITA"_s);
    // "91,5" is stored as "91,50", and the client gets its trailing blank. The disabled
    // description keeps its stored case.
    QCOMPARE(linha(b)[u"valor"_s].toString(), u"91,50"_s);
    QCOMPARE(linha(b)[u"cliforn"_s].toString(), u"Companhia "_s);
    QCOMPARE(linha(b)[u"descricao"_s].toString(), u"LUZ"_s);
    QCOMPARE(w->lstlucrodesp->cell(linhaDe(b), 1), u"RECEITA"_s);
}

// The opener itself finding the row gone: edit mode as an expense, and a save that fails
// rather than rewriting the entry the window showed before.
void ContasTest::editOpenerOnAGoneEntry() {
    const qint64 d = semear({{u"descricao"_s, u"Antes"_s}, {u"tipo"_s, u"RECEITA"_s}});
    const qint64 e = semear({{u"descricao"_s, u"Sumiu"_s}});
    auto* f = abrirEdicao(d);
    QCOMPARE(f->cmdok->text(), u"Editar receita"_s);
    // Selects e and then deletes it, so the opener's lookup finds no row.
    w->lstlucrodesp->setCurrentRow(linhaDe(e));
    banco->execute(u"DELETE FROM lucrodesp WHERE rowid = ?"_s, {e});
    const QVariantMap antes = linha(d);
    // The already loaded window is reused. It switches to editing an expense but keeps d's fields.
    toolbar("editar");
    QCOMPARE(f->windowTitle(), u"Editar lucros/despesas"_s);
    QCOMPARE(f->cmdok->text(), u"Editar despesa"_s);
    QVERIFY(f->optdesp->isChecked());
    QCOMPARE(f->txtdescricao->text(), u"Antes"_s); // the fields stay
    env->messages.clear();
    salvar(f);
    // The save fails with one error and must not rewrite d, whose fields the window still shows.
    QCOMPARE(env->messages.count(u"Erro"_s), 1);
    QCOMPARE(linha(d), antes);
    QCOMPARE(contar(), 1);
}

// SQLite gives the highest rowid again once its row is gone: a window or a list row read
// before must not then rewrite or remove the entry that took it.
void ContasTest::openersShareTheWindow() {
    semear({{u"descricao"_s, u"A"_s}, {u"cliforn"_s, u"Loja "_s}});
    const qint64 b = semear(
        {{u"descricao"_s, u"B"_s}, {u"cliforn"_s, u"Mercado "_s}, {u"tipo"_s, u"RECEITA"_s}});
    auto* f = abrirAdicao();
    f->txtinfo->setText(u"digitado"_s);
    // Two places are already stored, one per seeded row.
    QCOMPARE(f->txtcliforn->count(), 2);
    // The edit opener switches the open window and fills it; the list gets its values again.
    shell::chamar(shell::Procedimento::carregarContas);
    w->lstlucrodesp->setCurrentRow(linhaDe(b));
    toolbar("editar");
    QCOMPARE(kit::loadedForm<frmcadlucrodesp>(), f);
    QCOMPARE(f->windowTitle(), u"Editar lucros/despesas"_s);
    QCOMPARE(f->cmdok->text(), u"Editar receita"_s);
    // The edit opener appends the places again, giving 4, and the add opener below appends them
    // once more, giving 6.
    QCOMPARE(f->txtcliforn->count(), 4);
    QCOMPARE(f->txtdescricao->text(), u"B"_s);
    // Back to adding: the window keeps its fields, starts as an expense again and takes a
    // description of its own.
    toolbar("novo");
    QCOMPARE(f->windowTitle(), u"Adicionar lucros/despesas"_s);
    QCOMPARE(f->cmdok->text(), u"Adicionar despesa"_s);
    QVERIFY(f->optdesp->isChecked());
    QVERIFY(f->txtdescricao->isEnabled());
    QCOMPARE(f->txtdescricao->text(), u"B"_s);
    QCOMPARE(f->txtcliforn->count(), 6);
    f->txtdescricao->setText(u"C"_s);
    // The save inserts a new expense. B, whose values the window held, keeps its description.
    salvar(f);
    QCOMPARE(contar(), 3);
    QCOMPARE(banco->scalar(u"SELECT tipo FROM lucrodesp WHERE descricao = 'C'"_s).toString(),
             u"DESPESA"_s);
    QCOMPARE(linha(b)[u"descricao"_s].toString(), u"B"_s);

    // Cancel writes nothing.
    f = abrirAdicao();
    preencher(f, u"Nada"_s, u"1,00"_s);
    // Cancel unloads the window without writing, so the count stays at 3.
    QTest::mouseClick(f->cmdcancelar, Qt::LeftButton);
    QVERIFY(!kit::loadedForm<frmcadlucrodesp>());
    QCOMPARE(contar(), 3);
}

PANDORIM_TEST_MAIN(ContasTest)
#include "test_contas.moc"
