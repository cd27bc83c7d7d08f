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

using namespace testing_support;
using platform::MsgAnswer;
using platform::MsgIcon;

namespace {

const QStringList kColunas = {"Data",  "tipo",    "descricao",  "cliforn",
                              "valor", "estatus", "Vencimento", "informacoes"};

const QString kEmBranco = QStringLiteral("Os seguintes dados estão em branco: \r\n");

QString legenda(const QString& d, const QString& p, const QString& dr, const QString& r,
                const QString& rr, const QString& rp) {
    return "Total de despesa: " + d + " - Total pago: " + p + " - Total restante: " + dr +
           "\r\n Total de receita: " + r + " - Total recebido: " + rr + " - Total restante: " + rp;
}

} // namespace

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
    QVariantMap linha(qint64 rowid);
    int contar();
    QStringList descricoes();
    int linhaDe(qint64 rowid);
    void toolbar(const char* chave);
    frmcadlucrodesp* abrirAdicao();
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
    const QVariantMap padrao = {{"Data", "2026/12/01"},       {"tipo", "DESPESA"},
                                {"descricao", "Conta"},       {"cliforn", " "},
                                {"valor", "10,00"},           {"estatus", "Pendente"},
                                {"Vencimento", "2026/12/20"}, {"informacoes", " "}};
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
    f->txtdata->setText("10/12/2026");
    f->txtvencimento->setText("05/01/2027");
}

void ContasTest::listCellsTotalsAndMarking() {
    const qint64 a = semear({{"Data", "2026/12/14"}, // registered today, due another day
                             {"descricao", "  Aluguel d'Ajuda "},
                             {"cliforn", "  Imobiliária  "},
                             {"valor", "100"},
                             {"Vencimento", "2026/12/20"}});
    semear({{"tipo", "despesa"}, {"estatus", "Concluído"}, {"valor", "1.000,50"}});
    const qint64 c = semear({{"estatus", "PENDENTE"}, {"valor", "abc"}}); // added to no total
    const qint64 d = semear({{"tipo", "RECEITA"},
                             {"estatus", "Concluído"},
                             {"valor", "R$ 2.000,00"},
                             {"Vencimento", "2026/12/14"}}); // due today
    semear({{"tipo", "receita"}, {"estatus", "pendente"}, {"valor", "300,25"}});
    // Without a type: income; without a status: received.
    const qint64 f = semear({{"tipo", QVariant()}, {"estatus", QVariant()}, {"valor", "5,00"}});
    const qint64 g = semear({{"tipo", "Outro"}, {"valor", QVariant()}, {"cliforn", QVariant()}});

    QTest::mouseClick(w->cmdcontas, Qt::LeftButton);
    QCOMPARE(w->lstlucrodesp->rowCount(), 7);
    const QStringList celulasA = {"14/12/2026",   "DESPESA",   "  Aluguel d'Ajuda ",
                                  "Imobiliária ", "R$ 100,00", "20/12/2026",
                                  "Pendente"};
    for (int c = 0; c < celulasA.size(); ++c)
        QCOMPARE(w->lstlucrodesp->cell(linhaDe(a), c), celulasA[c]);
    QCOMPARE(w->lstlucrodesp->cell(linhaDe(d), 4), QString("R$ 2.000,00"));
    QCOMPARE(w->lstlucrodesp->cell(linhaDe(f), 1), QString());
    QCOMPARE(w->lstlucrodesp->cell(linhaDe(g), 3), QString(" "));
    QCOMPARE(w->lstlucrodesp->cell(linhaDe(g), 4), QString());
    QCOMPARE(w->lstlucrodesp->cell(linhaDe(c), 4), QString("abc")); // shown as it is

    QCOMPARE(w->lblestatuslc->text(), legenda("R$ 1.100,50", "R$ 1.000,50", "R$ 100,00",
                                              "R$ 2.305,25", "R$ 2.005,00", "R$ 300,25"));

    // Only the entry due today is red; the last row is left selected.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(w->lstlucrodesp->rowBackground(i),
                 i == linhaDe(d) ? QColor(255, 0, 0) : QColor(255, 255, 255));
    QCOMPARE(w->lstlucrodesp->currentRow(), 6);
    QCOMPARE(linhaDe(a), 6); // ordered by the registration date
    // So an edit without a new selection acts on the last entry listed.
    toolbar("editar");
    QCOMPARE(kit::loadedForm<frmcadlucrodesp>()->chave, a);

    // An empty table: an empty list and six zeros.
    banco->execute("DELETE FROM lucrodesp");
    shell::chamar(shell::Procedimento::carregarContas);
    QCOMPARE(w->lstlucrodesp->rowCount(), 0);
    const QString zero = "R$ 0,00";
    QCOMPARE(w->lblestatuslc->text(), legenda(zero, zero, zero, zero, zero, zero));
}

void ContasTest::orderOptions_data() {
    QTest::addColumn<QString>("opcao");
    QTest::addColumn<QStringList>("ordem");
    QTest::newRow("data") << "optdataconta" << QStringList{"r2", "r3", "r1"};
    QTest::newRow("tipo") << "opttipoconta" << QStringList{"r1", "r3", "r2"};
    QTest::newRow("cliforn") << "optcliforn" << QStringList{"r2", "r1", "r3"};
    QTest::newRow("vencimento") << "optvenc" << QStringList{"r1", "r2", "r3"};
    QTest::newRow("nenhuma das quatro: estatus")
        << "optestatusconta" << QStringList{"r3", "r2", "r1"};
}

void ContasTest::orderOptions() {
    QFETCH(QString, opcao);
    QFETCH(QStringList, ordem);
    semear({{"descricao", "r1"},
            {"Data", "2026/03/01"},
            {"tipo", "DESPESA"},
            {"cliforn", "beta "},
            {"Vencimento", "2026/01/05"},
            {"estatus", "Pendente"}});
    semear({{"descricao", "r2"},
            {"Data", "2026/01/15"},
            {"tipo", "RECEITA"},
            {"cliforn", "Álvaro "},
            {"Vencimento", "2026/01/10"},
            {"estatus", "Concluído"}});
    semear({{"descricao", "r3"},
            {"Data", "2026/02/10"},
            {"tipo", "DESPESA"},
            {"cliforn", "Carla "},
            {"Vencimento", "2026/06/01"},
            {"estatus", "Atrasado"}});
    auto* o = w->findChild<QRadioButton*>(opcao);
    QVERIFY(o);
    (opcao == "optvenc" ? w->optcliforn : w->optvenc)->setChecked(true);
    const QString antes = w->lblestatuslc->text();
    o->click(); // the option's own handler reloads the list
    QCOMPARE(descricoes(), ordem);
    QCOMPARE(w->lblestatuslc->text(), antes); // the totals do not depend on the order
}

void ContasTest::totalsReportOverflow() {
    // Each amount fits; their sum does not.
    const QString enorme = "500.000.000.000.000,00";
    semear({{"valor", enorme}});
    semear({{"valor", enorme}});
    semear({{"valor", "1,00"}, {"estatus", "Concluído"}});
    semear({{"tipo", "RECEITA"}, {"valor", "2,00"}, {"estatus", "Concluído"}});
    shell::chamar(shell::Procedimento::carregarContas);
    QCOMPARE(w->lstlucrodesp->cell(0, 4), "R$ " + enorme);
    QCOMPARE(w->lblestatuslc->text(),
             legenda(contas::kForaDoLimite, "R$ 1,00", contas::kForaDoLimite, "R$ 2,00", "R$ 2,00",
                     "R$ 0,00"));
    // The same in the other direction.
    banco->execute("UPDATE lucrodesp SET valor = '-' || valor WHERE valor = ?", {enorme});
    shell::chamar(shell::Procedimento::carregarContas);
    QVERIFY(w->lblestatuslc->text().startsWith("Total de despesa: " + contas::kForaDoLimite));
}

void ContasTest::addRoundTrip() {
    semear({{"cliforn", "Padaria "}});
    auto* f = abrirAdicao();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Adicionar lucros/despesas"));
    QCOMPARE(f->cmdok->text(), QString("Adicionar despesa"));
    QCOMPARE(f->cmdcancelar->text(), QString("Cancelar"));
    QVERIFY(f->optdesp->isChecked());
    QVERIFY(!f->txtdata->hasDate() && !f->txtvencimento->hasDate());
    QCOMPARE(f->cboestatus->currentText(), QString("Pendente"));
    QCOMPARE(f->txtvalor->toolTip(), QString("Digite o valor"));
    QCOMPARE(f->cboestatus->toolTip(), QString("Estatus da operação"));
    QCOMPARE(f->txtcliforn->count(), 1);
    QCOMPARE(f->txtcliforn->itemText(0), QString("Padaria "));
    QCOMPARE(f->focusWidget(), f->txtvalor);

    f->optrec->click();
    QCOMPARE(f->cmdok->text(), QString("Adicionar receita"));
    f->optdesp->click();
    QCOMPARE(f->cmdok->text(), QString("Adicionar despesa"));
    f->optrec->click();
    preencher(f, "  Venda d'O Sítio  ", "R$ 1.234,5");
    f->txtcliforn->setEditText("  Cliente X ");
    f->txtinfo->setText(" pago em 2x ");
    f->cboestatus->setCurrentIndex(1);
    salvar(f);

    QCOMPARE(env->messages.shown.size(), 0);
    QVERIFY(!kit::loadedForm<frmcadlucrodesp>());
    QCOMPARE(contar(), 2);
    const qint64 nova = banco->scalar("SELECT max(rowid) FROM lucrodesp").toLongLong();
    const QVariantMap r = linha(nova);
    const QVariantMap esperado = {{"código", nova},
                                  {"Data", "2026/12/10"},
                                  {"tipo", "RECEITA"},
                                  {"descricao", "Venda d'O Sítio"},
                                  {"cliforn", "Cliente X "},
                                  {"valor", "1.234,50"},
                                  {"estatus", "Concluído"},
                                  {"Vencimento", "2027/01/05"},
                                  {"informacoes", "pago em 2x "}};
    QCOMPARE(r, esperado);
    // The list was rebuilt and carries the new row.
    QCOMPARE(w->lstlucrodesp->rowCount(), 2);
    QCOMPARE(w->lstlucrodesp->cell(linhaDe(nova), 4), QString("R$ 1.234,50"));
    QVERIFY(w->lblestatuslc->text().contains("Total recebido: R$ 1.234,50"));
}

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
    QCOMPARE(env->messages.shown[0].title, QString("Erro"));
    QCOMPARE(env->messages.shown[0].text, kEmBranco + lista);
    QCOMPARE(kit::loadedForm<frmcadlucrodesp>(), f);
    QCOMPARE(f->txtdescricao->text(), descricao);
    QCOMPARE(contar(), 0);
}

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
    const qint64 c = semear({{"descricao", "Luz"}});
    const QVariantMap antes = linha(c);
    auto* f = edicao ? abrirEdicao(c) : abrirAdicao();
    QVERIFY(f);
    preencher(f, edicao ? f->txtdescricao->text() : "Água", valor);
    f->txtvalor_LostFocus(); // what the box shows when OK is pressed: left as it is
    QCOMPARE(f->txtvalor->text(), valor);
    salvar(f);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Exclamation);
    QCOMPARE(env->messages.shown[0].title, QString("Erro"));
    QCOMPARE(env->messages.shown[0].text, QString("O valor digitado não é um valor válido!"));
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
    f->txtvalor->setText(texto);
    f->txtvalor->setCursorPosition(cursor);
    QTest::keyClick(f->txtvalor, Qt::Key(tecla));
    QCOMPARE(f->txtvalor->text(), depois);
}

void ContasTest::amountShortcutsAndPaste() {
    auto* f = abrirAdicao();
    QGuiApplication::clipboard()->setText("99");
    // The clipboard works: the description box pastes with Ctrl+V.
    QTest::keyClick(f->txtdescricao, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f->txtdescricao->text(), QString("99"));
    f->txtvalor->setText("1");
    QTest::keyClick(f->txtvalor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(f->txtvalor, Qt::Key_Return);
    QCOMPARE(f->txtvalor->text(), QString("1"));
    QCOMPARE(kit::loadedForm<frmcadlucrodesp>(), f);
    QCOMPARE(contar(), 0);
    // Caret keys move as ever.
    QTest::keyClick(f->txtvalor, Qt::Key_Home);
    QTest::keyClick(f->txtvalor, Qt::Key_2);
    QCOMPARE(f->txtvalor->text(), QString("21"));
}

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
    f->txtvalor->setText(texto);
    f->txtvalor_LostFocus();
    QCOMPARE(f->txtvalor->text(), saindo);
}

void ContasTest::tabbingThroughEmptyAmountStoresZero() {
    auto* f = abrirAdicao();
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    QCOMPARE(QApplication::focusWidget(), f->txtvalor);
    QTest::keyClick(f->txtvalor, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f->txtdata->lineEdit()); // the next in tab order
    QCOMPARE(f->txtvalor->text(), QString("R$ 0,00"));
    // Coming back takes the currency symbol away for editing.
    f->txtvalor->setFocus(Qt::BacktabFocusReason);
    QCOMPARE(f->txtvalor->text(), QString("0,00"));
    // Another window taking the focus is no leaving of the box.
    f->txtvalor->setText("");
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(f->txtvalor->text(), QString());
    f->txtvalor->setText("R$ 0,00");
    preencher(f, "Troco", f->txtvalor->text());
    salvar(f);
    QCOMPARE(env->messages.shown.size(), 0);
    QCOMPARE(banco->scalar("SELECT valor FROM lucrodesp").toString(), QString("0,00"));
}

void ContasTest::statusTakesNoTyping() {
    auto* f = abrirAdicao();
    QTest::keyClicks(f->cboestatus, "Xyz");
    QTest::keyClick(f->cboestatus, Qt::Key_Backspace);
    QCOMPARE(f->cboestatus->currentText(), QString("Pendente"));
    QCOMPARE(f->cboestatus->count(), 2);
    QCOMPARE(f->cboestatus->itemText(1), QString("Concluído"));
    // Chosen from the list it changes.
    QTest::keyClick(f->cboestatus, Qt::Key_Down);
    QCOMPARE(f->cboestatus->currentText(), QString("Concluído"));
}

void ContasTest::editFillsAndKeepsTheRowToTheByte() {
    const qint64 c = semear({{"Data", "2026/11/30"},
                             {"tipo", "DESPESA"},
                             {"descricao", "  Aluguel 50% d'Ajuda "},
                             {"cliforn", "Imobiliária "},
                             {"valor", "1.234,50"},
                             {"estatus", "Concluído"},
                             {"Vencimento", "2026/12/05"},
                             {"informacoes", "pago em dinheiro "}});
    const QVariantMap antes = linha(c);
    auto* f = abrirEdicao(c);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Editar lucros/despesas"));
    QCOMPARE(f->cmdok->text(), QString("Editar despesa"));
    QVERIFY(f->optdesp->isChecked());
    QCOMPARE(f->txtdata->text(), QString("30/11/2026"));
    QCOMPARE(f->txtdescricao->text(), QString("  Aluguel 50% d'Ajuda "));
    QVERIFY(!f->txtdescricao->isEnabled());
    QCOMPARE(f->txtvalor->text(), QString("1.234,50"));
    QCOMPARE(f->txtcliforn->currentText(), QString("Imobiliária"));
    QCOMPARE(f->txtinfo->text(), QString("pago em dinheiro"));
    QCOMPARE(f->txtvencimento->text(), QString("05/12/2026"));
    QCOMPARE(f->cboestatus->currentText(), QString("Concluído"));
    for (int vez = 0; vez < 2; ++vez) {
        f = abrirEdicao(c);
        salvar(f);
        QVERIFY(!kit::loadedForm<frmcadlucrodesp>());
        QCOMPARE(linha(c), antes);
    }
    QCOMPARE(env->messages.shown.size(), 0);

    // An income entry opens as income; a status the list does not hold comes back as stored.
    const qint64 r = semear({{"tipo", "receita"}, {"estatus", "Parcial"}});
    f = abrirEdicao(r);
    QVERIFY(f->optrec->isChecked());
    QCOMPARE(f->cmdok->text(), QString("Editar receita"));
    QCOMPARE(f->cboestatus->currentText(), QString("Parcial"));
    salvar(f);
    QCOMPARE(linha(r)["estatus"].toString(), QString("Parcial"));
    QCOMPARE(linha(r)["tipo"].toString(), QString("RECEITA"));

    // With no rows the edit opener does nothing.
    banco->execute("DELETE FROM lucrodesp");
    shell::chamar(shell::Procedimento::carregarContas);
    toolbar("editar");
    QVERIFY(!kit::loadedForm<frmcadlucrodesp>());
}

void ContasTest::editTurnsExpenseIntoIncomeOnOneRowOnly() {
    const qint64 a = semear({{"descricao", "Luz"}, {"valor", "80,00"}});
    const qint64 b = semear({{"descricao", "LUZ"}, {"valor", "90,00"}}); // same but for case
    const qint64 c = semear({{"descricao", "Luz"}, {"valor", "95,00"}}); // a twin
    const QVariantMap outraA = linha(a);
    const QVariantMap outraC = linha(c);
    auto* f = abrirEdicao(b);
    f->optrec->click();
    QCOMPARE(f->cmdok->text(), QString("Editar receita"));
    f->txtvalor->setText("91,5");
    f->txtcliforn->setEditText("Companhia");
    salvar(f);
    QCOMPARE(env->messages.shown.size(), 0);
    QCOMPARE(contar(), 3);
    QCOMPARE(linha(a), outraA);
    QCOMPARE(linha(c), outraC);
    QCOMPARE(linha(b)["tipo"].toString(), QString("RECEITA"));
    QCOMPARE(linha(b)["valor"].toString(), QString("91,50"));
    QCOMPARE(linha(b)["cliforn"].toString(), QString("Companhia "));
    QCOMPARE(linha(b)["descricao"].toString(), QString("LUZ"));
    QCOMPARE(w->lstlucrodesp->cell(linhaDe(b), 1), QString("RECEITA"));
}

// The opener itself finding the row gone: edit mode as an expense, and a save that fails
// rather than rewriting the entry the window showed before.
void ContasTest::editOpenerOnAGoneEntry() {
    const qint64 d = semear({{"descricao", "Antes"}, {"tipo", "RECEITA"}});
    const qint64 e = semear({{"descricao", "Sumiu"}});
    auto* f = abrirEdicao(d);
    QCOMPARE(f->cmdok->text(), QString("Editar receita"));
    w->lstlucrodesp->setCurrentRow(linhaDe(e));
    banco->execute("DELETE FROM lucrodesp WHERE rowid = ?", {e});
    const QVariantMap antes = linha(d);
    toolbar("editar");
    QCOMPARE(f->windowTitle(), QString("Editar lucros/despesas"));
    QCOMPARE(f->cmdok->text(), QString("Editar despesa"));
    QVERIFY(f->optdesp->isChecked());
    QCOMPARE(f->txtdescricao->text(), QString("Antes")); // the fields stay
    env->messages.clear();
    salvar(f);
    QCOMPARE(env->messages.count("Erro"), 1);
    QCOMPARE(linha(d), antes);
    QCOMPARE(contar(), 1);
}

// SQLite gives the highest rowid again once its row is gone: a window or a list row read
// before must not then rewrite or remove the entry that took it.
void ContasTest::openersShareTheWindow() {
    semear({{"descricao", "A"}, {"cliforn", "Loja "}});
    const qint64 b = semear({{"descricao", "B"}, {"cliforn", "Mercado "}, {"tipo", "RECEITA"}});
    auto* f = abrirAdicao();
    f->txtinfo->setText("digitado");
    QCOMPARE(f->txtcliforn->count(), 2);
    // The edit opener switches the open window and fills it; the list gets its values again.
    shell::chamar(shell::Procedimento::carregarContas);
    w->lstlucrodesp->setCurrentRow(linhaDe(b));
    toolbar("editar");
    QCOMPARE(kit::loadedForm<frmcadlucrodesp>(), f);
    QCOMPARE(f->windowTitle(), QString("Editar lucros/despesas"));
    QCOMPARE(f->cmdok->text(), QString("Editar receita"));
    QCOMPARE(f->txtcliforn->count(), 4);
    QCOMPARE(f->txtdescricao->text(), QString("B"));
    // Back to adding: the window keeps its fields, starts as an expense again and takes a
    // description of its own.
    toolbar("novo");
    QCOMPARE(f->windowTitle(), QString("Adicionar lucros/despesas"));
    QCOMPARE(f->cmdok->text(), QString("Adicionar despesa"));
    QVERIFY(f->optdesp->isChecked());
    QVERIFY(f->txtdescricao->isEnabled());
    QCOMPARE(f->txtdescricao->text(), QString("B"));
    QCOMPARE(f->txtcliforn->count(), 6);
    f->txtdescricao->setText("C");
    salvar(f);
    QCOMPARE(contar(), 3);
    QCOMPARE(banco->scalar("SELECT tipo FROM lucrodesp WHERE descricao = 'C'").toString(),
             QString("DESPESA"));
    QCOMPARE(linha(b)["descricao"].toString(), QString("B"));

    // Cancel writes nothing.
    f = abrirAdicao();
    preencher(f, "Nada", "1,00");
    QTest::mouseClick(f->cmdcancelar, Qt::LeftButton);
    QVERIFY(!kit::loadedForm<frmcadlucrodesp>());
    QCOMPARE(contar(), 3);
}

PANDORIM_TEST_MAIN(ContasTest)
#include "test_contas.moc"
