// The income and expense report of frmretlucrodesp, driven through its named controls over
// entries written straight into lucrodesp; checked against the cells and the six totals of
// frmlucrodespresult and the messages shown.

#include "comum/conexao.h"
#include "environment.h"
#include "platform/db/connection.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/form.h"
#include "platform/kit/recordlist.h"
#include "records/contas.h"
#include "registrofixture.h"
#include "reports/abridores.h"
#include "reports/frmlucrodespresult.h"
#include "reports/frmretlucrodesp.h"
#include "reports/relatorios.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace testing_support;
using platform::MsgIcon;

namespace {

// Builds the expected totals label. Expense total, paid and expense remaining come first; then,
// after "\r\n", income total, received and income remaining, each already formatted as "R$ …".
QString legenda(const QString& d, const QString& p, const QString& dr, const QString& r,
                const QString& rr, const QString& rp) {
    return QStringLiteral("Total de despesa: ") + d + QStringLiteral(" - Total pago: ") + p +
           QStringLiteral(" - Total restante: ") + dr + QStringLiteral("\r\n Total de receita: ") +
           r + QStringLiteral(" - Total recebido: ") + rr + QStringLiteral(" - Total restante: ") +
           rp;
}

QStringList linha(const kit::RecordList* l, int r) {
    return linhaDaLista(l, r);
}

QStringList coluna(const kit::RecordList* l, int c) {
    return colunaDaLista(l, c);
}

} // namespace

// Each slot gets a fresh environment and database. The report windows are opened per slot through
// abrirRelatorioContas and all closed in cleanup.
class ContasRelatorioTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void designState();
    void report_data();
    void report();
    void cells();
    void missingDates();
    void noRows_data();
    void noRows();
    void typingInTheKindChangesNothing();
    void earlierRowsGiveWay();
    void queryFailureIsReported();
    void closedConnectionIsOpened();
    void totalsReportOverflow();

private:
    // Values follow the column order given in the comment above. A failed insert stops the slot
    // with the driver's error.
    void semear(const QVariantList& valores);
    void semearTudo();
    // Opens the window, fills the period and runs the report.
    frmretlucrodesp* rodar(const QString& de, const QString& ate, const char* base = nullptr,
                           const char* status = nullptr, const QString& conta = QString());

    std::unique_ptr<TestEnvironment> env;
    std::shared_ptr<db::Connection> banco;
};

void ContasRelatorioTest::init() {
    env = std::make_unique<TestEnvironment>();
    QVERIFY2(abrirBanco(banco, *env), qPrintable(banco->lastError()));
}

void ContasRelatorioTest::cleanup() {
    fecharTodasJanelas();
    encerrar(banco, env);
}

// Data, tipo, descricao, cliforn, valor, estatus, Vencimento.
void ContasRelatorioTest::semear(const QVariantList& valores) {
    QVERIFY2(inserir(banco, QStringLiteral("lucrodesp"),
                     {QStringLiteral("Data"), QStringLiteral("tipo"), QStringLiteral("descricao"),
                      QStringLiteral("cliforn"), QStringLiteral("valor"), QStringLiteral("estatus"),
                      QStringLiteral("Vencimento")},
                     valores),
             qPrintable(banco->lastError()));
}

// With the period 01/12/2026 to 31/12/2026 by registration date, this gives five rows; Salário is
// registered in November. Expenses are 1.234,50 + 100,00 = 1.334,50, with 100,00 paid and 1.234,50
// remaining. Income is only Aluguel's 250,00: Venda is not a number and Brinde has no value.
// Nothing is received, so 250,00 remains.
void ContasRelatorioTest::semearTudo() {
    semear({QStringLiteral("2026/12/01"), QStringLiteral("DESPESA"), QStringLiteral("Luz"),
            QStringLiteral("Cia "), QStringLiteral("1.234,50"), QStringLiteral("Pendente"),
            QStringLiteral("2026/12/20")});
    semear({QStringLiteral("2026/12/05"), QStringLiteral("DESPESA"), QString::fromUtf8("Água"),
            QStringLiteral("  Sabesp"), QStringLiteral("100,00"), QString::fromUtf8("Concluído"),
            QStringLiteral("2027/01/10")});
    semear({QStringLiteral("2026/11/20"), QStringLiteral("RECEITA"), QString::fromUtf8("Salário"),
            QStringLiteral("Firma "), QStringLiteral("5.000,00"), QString::fromUtf8("Concluído"),
            QStringLiteral("2026/12/05")});
    // Not a number: listed as stored, counted nowhere. Any kind but "despesa" is income.
    semear({QStringLiteral("2026/12/12"), QStringLiteral("Outro"), QStringLiteral("Venda"),
            QStringLiteral(" "), QStringLiteral("abc"), QStringLiteral("pendente"),
            QStringLiteral("2026/12/31")});
    semear({QStringLiteral("2026/12/13"), QStringLiteral("RECEITA"), QStringLiteral("Aluguel"),
            QStringLiteral("Ana "), QStringLiteral("250,00"), QStringLiteral("Pendente"),
            QVariant()});
    semear({QStringLiteral("2026/12/14"), QStringLiteral("RECEITA"), QStringLiteral("Brinde"),
            QStringLiteral("Bia "), QVariant(), QString::fromUtf8("Concluído"),
            QStringLiteral("2026/12/14")});
}

// Clicks radio buttons by object name and picks the account by its text. A wrong name gives a null
// pointer, so the names must match the window's controls.
frmretlucrodesp* ContasRelatorioTest::rodar(const QString& de, const QString& ate, const char* base,
                                            const char* status, const QString& conta) {
    abrirRelatorioContas();
    auto* f = kit::loadedForm<frmretlucrodesp>();
    f->cbodatainicialp->setText(de);
    f->cbodatafinalp->setText(ate);
    if (base)
        f->findChild<QRadioButton*>(QString::fromLatin1(base))->click();
    if (status)
        f->findChild<QRadioButton*>(QString::fromLatin1(status))->click();
    if (!conta.isEmpty())
        f->cboconta->setCurrentIndex(f->cboconta->findText(conta));
    QTest::mouseClick(f->cmdnatela, Qt::LeftButton);
    // Flushes deferred deletions, so a window closed with deleteLater is really gone before
    // loadedForm is asked about it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return f;
}

// Checks the defaults (registration date, all statuses, "DESPESAS E RECEITAS" among three choices,
// no start date). It also checks that clicking in one radio group leaves the other group's choice
// alone.
void ContasRelatorioTest::designState() {
    abrirRelatorioContas();
    auto* f = kit::loadedForm<frmretlucrodesp>();
    QVERIFY(f && f->isVisible());
    QCOMPARE(f->windowTitle(), QStringLiteral("Relatório personalizado"));
    QCOMPARE(f->Frame9->title(), QStringLiteral("Baseado em:"));
    QVERIFY(f->optdatacadp->isChecked() && !f->optvenccadp->isChecked());
    QVERIFY(f->opttodosp->isChecked());
    // The two groups are independent.
    f->optpendentesp->click();
    QVERIFY(f->optdatacadp->isChecked());
    f->optvenccadp->click();
    QVERIFY(f->optpendentesp->isChecked());
    QCOMPARE(f->cboconta->currentText(), QStringLiteral("DESPESAS E RECEITAS"));
    QCOMPARE(f->cboconta->count(), 3);
    QVERIFY(!f->cbodatainicialp->hasDate() && f->cbodatainicialp->isEnabled());
}

// By due date, December holds Luz (20/12), Salário (05/12), Venda (31/12) and Brinde (14/12). Água
// falls due in January and Aluguel has no due date. So expenses are 1.234,50, all remaining, and
// income is Salário's 5.000,00, all received. The single-day row shows both ends of the period are
// included.
void ContasRelatorioTest::report_data() {
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("conta");
    QTest::addColumn<QStringList>("descricoes");
    QTest::addColumn<QString>("totais");
    QTest::newRow("todos, cadastro")
        << "01/12/2026"
        << "31/12/2026"
        << ""
        << "" << QStringLiteral("")
        << QStringList{QStringLiteral("Luz"), QStringLiteral("Água"), QStringLiteral("Venda"),
                       QStringLiteral("Aluguel"), QStringLiteral("Brinde")}
        << legenda(QStringLiteral("R$ 1.334,50"), QStringLiteral("R$ 100,00"),
                   QStringLiteral("R$ 1.234,50"), QStringLiteral("R$ 250,00"),
                   QStringLiteral("R$ 0,00"), QStringLiteral("R$ 250,00"));
    QTest::newRow("pendentes e receitas")
        << "01/12/2026"
        << "31/12/2026"
        << ""
        << "optpendentesp" << QStringLiteral("RECEITAS") << QStringList{QStringLiteral("Aluguel")}
        << legenda(QStringLiteral("R$ 0,00"), QStringLiteral("R$ 0,00"), QStringLiteral("R$ 0,00"),
                   QStringLiteral("R$ 250,00"), QStringLiteral("R$ 0,00"),
                   QStringLiteral("R$ 250,00"));
    QTest::newRow("concluídas e despesas")
        << "01/12/2026"
        << "31/12/2026"
        << ""
        << "optconcluidosp" << QStringLiteral("DESPESAS") << QStringList{QStringLiteral("Água")}
        << legenda(QStringLiteral("R$ 100,00"), QStringLiteral("R$ 100,00"),
                   QStringLiteral("R$ 0,00"), QStringLiteral("R$ 0,00"), QStringLiteral("R$ 0,00"),
                   QStringLiteral("R$ 0,00"));
    QTest::newRow("vencimento") << "01/12/2026"
                                << "31/12/2026"
                                << "optvenccadp"
                                << "" << QStringLiteral("")
                                << QStringList{QStringLiteral("Luz"), QStringLiteral("Salário"),
                                               QStringLiteral("Venda"), QStringLiteral("Brinde")}
                                << legenda(
                                       QStringLiteral("R$ 1.234,50"), QStringLiteral("R$ 0,00"),
                                       QStringLiteral("R$ 1.234,50"), QStringLiteral("R$ 5.000,00"),
                                       QStringLiteral("R$ 5.000,00"), QStringLiteral("R$ 0,00"));
    QTest::newRow("um dia só") << "13/12/2026"
                               << "13/12/2026"
                               << ""
                               << "" << QStringLiteral("") << QStringList{QStringLiteral("Aluguel")}
                               << legenda(QStringLiteral("R$ 0,00"), QStringLiteral("R$ 0,00"),
                                          QStringLiteral("R$ 0,00"), QStringLiteral("R$ 250,00"),
                                          QStringLiteral("R$ 0,00"), QStringLiteral("R$ 250,00"));
}

void ContasRelatorioTest::report() {
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QString, base);
    QFETCH(QString, status);
    QFETCH(QString, conta);
    QFETCH(QStringList, descricoes);
    QFETCH(QString, totais);
    semearTudo();
    rodar(de, ate, base.isEmpty() ? nullptr : qPrintable(base),
          status.isEmpty() ? nullptr : qPrintable(status), conta);
    QVERIFY(env->messages.shown.isEmpty());
    // A successful run closes the filter window and shows the result window with no message.
    QVERIFY(!kit::loadedForm<frmretlucrodesp>());
    auto* r = kit::loadedForm<frmlucrodespresult>();
    QVERIFY(r && r->isVisible());
    QCOMPARE(coluna(r->lstlista, 2), descricoes);
    QCOMPARE(r->lbltotal->text(), totais);
}

// Starting in November brings in all six rows. Stored dates like "2026/12/01" show as
// "01/12/2026", and numbers gain "R$ ". The non-number "abc" shows unchanged. Client names lose
// leading spaces and end in one space, so "  Sabesp" becomes "Sabesp ".
void ContasRelatorioTest::cells() {
    semearTudo();
    rodar(QStringLiteral("01/11/2026"), QStringLiteral("31/12/2026"), "optdatacadp");
    auto* r = kit::loadedForm<frmlucrodespresult>();
    QVERIFY(r);
    QCOMPARE(r->lstlista->rowCount(), 6);
    QCOMPARE(
        linha(r->lstlista, 0),
        (QStringList{QStringLiteral("01/12/2026"), QStringLiteral("DESPESA"), QStringLiteral("Luz"),
                     QStringLiteral("Cia "), QStringLiteral("R$ 1.234,50"),
                     QStringLiteral("20/12/2026"), QStringLiteral("Pendente")}));
    QCOMPARE(
        linha(r->lstlista, 1),
        (QStringList{QStringLiteral("05/12/2026"), QStringLiteral("DESPESA"),
                     QStringLiteral("Água"), QStringLiteral("Sabesp "), QStringLiteral("R$ 100,00"),
                     QStringLiteral("10/01/2027"), QStringLiteral("Concluído")}));
    // The registration date leads the row also when the period is over the due date.
    QCOMPARE(r->lstlista->cell(2, 0), QStringLiteral("20/11/2026"));
    QCOMPARE(linha(r->lstlista, 3),
             (QStringList{QStringLiteral("12/12/2026"), QStringLiteral("Outro"),
                          QStringLiteral("Venda"), QStringLiteral(" "), QStringLiteral("abc"),
                          QStringLiteral("31/12/2026"), QStringLiteral("pendente")}));
    // Aluguel, in row 4, has no due date, and Brinde, in row 5, has no value; both show empty
    // cells rather than zeros.
    QCOMPARE(r->lstlista->cell(4, 5), QString());
    QCOMPARE(r->lstlista->cell(5, 4), QString());
    QCOMPARE(r->lstlista->headerText(4), QStringLiteral("Valor"));
}

void ContasRelatorioTest::missingDates() {
    semearTudo();
    // An empty end date is refused with an exclamation message. The filter window stays open with
    // the start date as typed.
    auto* f = rodar(QStringLiteral("01/12/2026"), QStringLiteral(""));
    QCOMPARE(env->messages.shown.size(), 1);
    const ShownMessage m = env->messages.shown[0];
    QCOMPARE(m.icon, MsgIcon::Exclamation);
    QCOMPARE(m.title, QStringLiteral("Erro"));
    QCOMPARE(m.text, QStringLiteral("A data inicial e a data final devem ser definidas!"));
    QCOMPARE(kit::loadedForm<frmretlucrodesp>(), f);
    // The result window takes the zero totals without being shown.
    auto* r = kit::loadedForm<frmlucrodespresult>();
    // The result window is loaded but hidden, and its label uses a different zero form ("R$
    // 00,00") from the one legenda builds.
    QVERIFY(r && !r->isVisible());
    QCOMPARE(r->lbltotal->text(),
             QStringLiteral("Total de cadastros no período: 0 cadastros - Total de despesas: "
                            "R$ 00,00 - Total pago: R$ 00,00 - Total pendente: R$ 00,00"));
    QCOMPARE(f->cbodatainicialp->text(), QStringLiteral("01/12/2026"));
}

void ContasRelatorioTest::noRows_data() {
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::newRow("período vazio") << "01/01/2020"
                                   << "31/12/2020";
    // An inverted period is not swapped: it matches nothing, exactly like a period with no
    // entries.
    QTest::newRow("datas invertidas") << "31/12/2026"
                                      << "01/12/2026";
}

void ContasRelatorioTest::noRows() {
    QFETCH(QString, de);
    QFETCH(QString, ate);
    semearTudo();
    auto* f = rodar(de, ate);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Information);
    QCOMPARE(env->messages.shown[0].title, QStringLiteral("Info"));
    QCOMPARE(env->messages.shown[0].text,
             QStringLiteral("A pesquisa não retornou resultados, verifique se existem realmente "
                            "cadastros entre as datas definidas"));
    QCOMPARE(kit::loadedForm<frmretlucrodesp>(), f);
    // With no rows, an information message is shown, the filter window stays, and no result window
    // is created.
    QVERIFY(!kit::loadedForm<frmlucrodespresult>());
}

void ContasRelatorioTest::typingInTheKindChangesNothing() {
    abrirRelatorioContas();
    auto* f = kit::loadedForm<frmretlucrodesp>();
    f->cboconta->setFocus();
    // Typed letters and Space do not change the kind, even "R" and "D", which begin other choices;
    // only picking an index does.
    QTest::keyClicks(f->cboconta, QStringLiteral("RD"));
    QTest::keyClick(f->cboconta, Qt::Key_Space);
    QCOMPARE(f->cboconta->currentText(), QStringLiteral("DESPESAS E RECEITAS"));
    // Picking from the list still works.
    f->cboconta->setCurrentIndex(2);
    QCOMPARE(f->cboconta->currentText(), QStringLiteral("RECEITAS"));
    QTest::keyClicks(f->cboconta, QStringLiteral("D"));
    QCOMPARE(f->cboconta->currentText(), QStringLiteral("RECEITAS"));
}

void ContasRelatorioTest::earlierRowsGiveWay() {
    semearTudo();
    rodar(QStringLiteral("01/12/2026"), QStringLiteral("31/12/2026"));
    auto* r = kit::loadedForm<frmlucrodespresult>();
    QCOMPARE(r->lstlista->rowCount(), 5);
    rodar(QStringLiteral("01/11/2026"), QStringLiteral("30/11/2026"));
    // A second run reuses the same result window and replaces its rows instead of adding to them.
    // Five December rows give way to November's single Salário row.
    QCOMPARE(kit::loadedForm<frmlucrodespresult>(), r);
    QCOMPARE(coluna(r->lstlista, 2), QStringList{QStringLiteral("Salário")});
    QCOMPARE(r->lbltotal->text(),
             legenda(QStringLiteral("R$ 0,00"), QStringLiteral("R$ 0,00"),
                     QStringLiteral("R$ 0,00"), QStringLiteral("R$ 5.000,00"),
                     QStringLiteral("R$ 5.000,00"), QStringLiteral("R$ 0,00")));
}

void ContasRelatorioTest::queryFailureIsReported() {
    semearTudo();
    abrirConexao();
    // Renaming the table makes the report's query fail.
    QVERIFY(banco->execute(QStringLiteral("ALTER TABLE lucrodesp RENAME TO contas_velhas")));
    // A connection opened before the change still knows the old name: open a new one.
    abrirConexao();
    auto* f = rodar(QStringLiteral("01/12/2026"), QStringLiteral("31/12/2026"));
    QCOMPARE(env->messages.shown.size(), 1);
    // The failure is shown as a critical "Erro" message starting with "Ocorreu o seguinte erro: ".
    // The filter window stays and no result window appears.
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Critical);
    QCOMPARE(env->messages.shown[0].title, QStringLiteral("Erro"));
    QVERIFY2(env->messages.shown[0].text.startsWith(QStringLiteral("Ocorreu o seguinte erro: ")),
             qPrintable(env->messages.shown[0].text));
    QCOMPARE(kit::loadedForm<frmretlucrodesp>(), f);
    QVERIFY(!kit::loadedForm<frmlucrodespresult>());
}

void ContasRelatorioTest::closedConnectionIsOpened() {
    semearTudo();
    // With the shared connection closed and null, running the report must open it again and still
    // list the five December rows.
    fecharConexao();
    QVERIFY(!conexao);
    rodar(QStringLiteral("01/12/2026"), QStringLiteral("31/12/2026"));
    QVERIFY(env->messages.shown.isEmpty());
    QCOMPARE(kit::loadedForm<frmlucrodespresult>()->lstlista->rowCount(), 5);
}

void ContasRelatorioTest::totalsReportOverflow() {
    // Two such expenses are summed. The expense total and the expense remaining then show
    // contas::kForaDoLimite instead of a number, while each row's cell still shows its own
    // formatted value.
    const QString enorme = QStringLiteral("900.000.000.000.000,00");
    semear({QStringLiteral("2026/12/01"), QStringLiteral("DESPESA"), QStringLiteral("A"),
            QStringLiteral(" "), enorme, QStringLiteral("Pendente"), QStringLiteral("2026/12/01")});
    semear({QStringLiteral("2026/12/02"), QStringLiteral("DESPESA"), QStringLiteral("B"),
            QStringLiteral(" "), enorme, QStringLiteral("Pendente"), QStringLiteral("2026/12/02")});
    rodar(QStringLiteral("01/12/2026"), QStringLiteral("31/12/2026"));
    auto* r = kit::loadedForm<frmlucrodespresult>();
    QVERIFY(r);
    QCOMPARE(r->lbltotal->text(), legenda(contas::kForaDoLimite, QStringLiteral("R$ 0,00"),
                                          contas::kForaDoLimite, QStringLiteral("R$ 0,00"),
                                          QStringLiteral("R$ 0,00"), QStringLiteral("R$ 0,00")));
    QCOMPARE(r->lstlista->cell(0, 4), QStringLiteral("R$ 900.000.000.000.000,00"));
}

PANDORIM_TEST_MAIN(ContasRelatorioTest)
#include "test_contas.moc"
