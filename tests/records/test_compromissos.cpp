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

using namespace testing_support;
using platform::MsgAnswer;
using platform::MsgIcon;

namespace {

const QString kTodos = QStringLiteral("Exibindo todos os compromissos");
const QString kErroEditar = QStringLiteral("Ocorreu o seguinte erro ao tentar editar os dados: ");
const QColor kVermelho(255, 0, 0);
const QColor kBranco(255, 255, 255);

} // namespace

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
    qint64 semear(const QString& data, const QString& titulo, const QVariant& local = " ",
                  const QVariant& hora = " ", const QVariant& descricao = " ");
    QVariantMap linha(qint64 rowid);
    int contar();
    QStringList titulos();
    int linhaDe(qint64 rowid);
    void toolbar(const char* chave);
    frmcadcompromisso* abrirAdicao();
    frmcadcompromisso* abrirEdicao(qint64 rowid);
    void salvar(frmcadcompromisso* f) { QTest::mouseClick(f->cmdok, Qt::LeftButton); }

    std::unique_ptr<TestEnvironment> env;
    std::shared_ptr<db::Connection> banco;
    frmprincipal* w = nullptr;
};

void CompromissosTest::init() {
    env = std::make_unique<TestEnvironment>();
    QVERIFY2(abrirBanco(banco, *env), qPrintable(banco->lastError()));
    w = abrirPrincipal(*env);
}

void CompromissosTest::cleanup() {
    fecharJanelas<frmcadcompromisso>();
    encerrar(banco, env);
}

qint64 CompromissosTest::semear(const QString& data, const QString& titulo, const QVariant& local,
                                const QVariant& hora, const QVariant& descricao) {
    return semearLinha(banco, QStringLiteral("compromisso"),
                       {"Data", "hora", "titulo", "\"local\"", "descricao"},
                       {data, hora, titulo, local, descricao});
}

QVariantMap CompromissosTest::linha(qint64 rowid) {
    return lerLinha(banco,
                    "SELECT Data, hora, titulo, \"local\", descricao FROM compromisso "
                    "WHERE rowid = ?",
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

void CompromissosTest::listShowsEveryAppointment() {
    const qint64 hoje = semear("2026/12/14", "  Dentista  ", "Centro ", " 10:00  ");
    const qint64 passado = semear("2026/12/11", "Reunião", QVariant(), QVariant());
    const qint64 futuro = semear("2027/01/01", "Ano novo", "Praia ", "0h ");
    const qint64 semData = semear("", "Sem data");
    const qint64 estranha = semear("amanhã", "Data estranha");
    QTest::mouseClick(w->cmdcompromissos, Qt::LeftButton);
    QCOMPARE(w->lstcompromisso->rowCount(), 5);
    QCOMPARE(w->lblcompromissos->text(), kTodos);

    struct Esperado {
        qint64 rowid;
        QStringList celulas;
        QColor fundo;
    };
    const Esperado esperados[] = {
        {hoje, {"14/12/2026", "10:00 ", "  Dentista  ", "Centro ", "0 dias"}, kVermelho},
        {passado, {"11/12/2026", " ", "Reunião", " ", "-3 dias"}, kBranco},
        {futuro, {"01/01/2027", "0h ", "Ano novo", "Praia ", "18 dias"}, kBranco},
        {semData, {"", " ", "Sem data", " ", ""}, kBranco},
        {estranha, {"amanhã", " ", "Data estranha", " ", ""}, kBranco},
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
    banco->execute("DELETE FROM compromisso");
    QTest::mouseClick(w->cmdtudocomp, Qt::LeftButton);
    QCOMPARE(w->lstcompromisso->rowCount(), 0);
    QCOMPARE(w->lblcompromissos->text(), kTodos);
}

void CompromissosTest::orderOptions_data() {
    QTest::addColumn<QString>("opcao");
    QTest::addColumn<QStringList>("ordem");
    QTest::newRow("data") << "optdatacomp" << QStringList{"Caju", "banana", "Árvore", "amora"};
    QTest::newRow("título") << "opttitulocomp" << QStringList{"amora", "Árvore", "banana", "Caju"};
    QTest::newRow("local") << "optlocalcomp" << QStringList{"Árvore", "Caju", "banana", "amora"};
}

void CompromissosTest::orderOptions() {
    QFETCH(QString, opcao);
    QFETCH(QStringList, ordem);
    semear("2026/12/20", "banana", "Centro ");
    semear("2026/01/05", "Caju", "beira-mar ");
    semear("2027/03/01", "Árvore", "Área ");
    semear("2027/03/01", "amora", "Sul "); // same day: the older row first
    auto* o = w->findChild<QRadioButton*>(opcao);
    QVERIFY(o);
    // Another option first, so that the click changes it; then a range is shown: the
    // option lists everything again.
    (o == w->optdatacomp ? w->opttitulocomp : w->optdatacomp)->setChecked(true);
    w->cbodata1comp->setText("01/12/2026");
    w->cbodata2comp->setText("31/12/2026");
    QTest::mouseClick(w->cmdverificarcomp, Qt::LeftButton);
    QCOMPARE(titulos(), QStringList{"banana"});
    o->click();
    QCOMPARE(titulos(), ordem);
    QCOMPARE(w->lblcompromissos->text(), kTodos);
    QCOMPARE(w->cbodata1comp->text(), QString("01/12/2026")); // the pickers keep their dates
}

void CompromissosTest::filter_data() {
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QStringList>("titulos");
    QTest::addColumn<QString>("dias");
    QTest::newRow("ambas as pontas") << "10/12/2026"
                                     << "14/12/2026" << QStringList{"d10", "d14"} << "4";
    QTest::newRow("mês inteiro") << "01/12/2026"
                                 << "31/12/2026" << QStringList{"d10", "d14", "d15"} << "30";
    QTest::newRow("um dia") << "14/12/2026"
                            << "14/12/2026" << QStringList{"d14"} << "0";
    QTest::newRow("invertido") << "31/12/2026"
                               << "01/12/2026" << QStringList{} << "-30";
    QTest::newRow("anos") << "30/11/2026"
                          << "14/12/2027" << QStringList{"d30/11", "d10", "d14", "d15", "2027"}
                          << "379";
}

void CompromissosTest::filter() {
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QStringList, titulos);
    QFETCH(QString, dias);
    semear("2026/12/15", "d15");
    semear("2026/12/10", "d10");
    semear("2026/11/30", "d30/11");
    semear("", "sem data");
    semear("2027/12/14", "2027");
    const qint64 hoje = semear("2026/12/14", "d14");
    QTest::mouseClick(w->cmdcompromissos, Qt::LeftButton);
    w->cbodata1comp->setText(de);
    w->cbodata2comp->setText(ate);
    QTest::mouseClick(w->cmdverificarcomp, Qt::LeftButton);
    QCOMPARE(this->titulos(), titulos);
    QCOMPARE(w->lblcompromissos->text(),
             "Filtrando dados entre as datas de " + de + " e " + ate + " - " + dias + " dias");
    const int i = linhaDe(hoje);
    if (i >= 0) {
        QCOMPARE(w->lstcompromisso->cell(i, 4), QString("0 dias"));
        QCOMPARE(w->lstcompromisso->rowBackground(i), kVermelho);
    }
    QCOMPARE(env->messages.shown.size(), 0);
}

void CompromissosTest::filterNeedsBothDates() {
    semear("2026/12/14", "hoje");
    semear("2026/12/20", "depois");
    QTest::mouseClick(w->cmdcompromissos, Qt::LeftButton);
    for (const auto& [de, ate] : {std::pair{"", "31/12/2026"}, std::pair{"01/12/2026", ""}}) {
        env->messages.clear();
        w->cbodata1comp->setText(de);
        w->cbodata2comp->setText(ate);
        QTest::mouseClick(w->cmdverificarcomp, Qt::LeftButton);
        QCOMPARE(env->messages.shown.size(), 1);
        QCOMPARE(env->messages.shown[0].text, QString("As datas devem ser preenchidas!"));
        QCOMPARE(env->messages.shown[0].title, QString("Erro"));
        QCOMPARE(env->messages.shown[0].icon, MsgIcon::Exclamation);
        QCOMPARE(w->lstcompromisso->rowCount(), 2); // list and label as they were
        QCOMPARE(w->lblcompromissos->text(), kTodos);
    }
}

void CompromissosTest::addRoundTrip() {
    auto* f = abrirAdicao();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Cadastrar novo compromisso"));
    QCOMPARE(f->cmdok->text(), QString("Adicionar compromisso"));
    QCOMPARE(f->cbodata->text(), QString("14/12/2026")); // a new window starts on today
    QVERIFY(f->txttitulo->isEnabled());
    QCOMPARE(f->txttitulo->typingLimit(), 150);
    QCOMPARE(f->txthora->typingLimit(), 20);

    f->cbodata->setText("20/12/2026");
    QTest::keyClicks(f->txthora, "  14h30  ");
    QTest::keyClicks(f->txttitulo, "  Festa d'equipe  ");
    f->txtlocal->setEditText(" Sala\t2 ");
    f->txtdescricao->setPlainText("  pauta:\n- orçamento  ");
    salvar(f);

    QVERIFY(!kit::loadedForm<frmcadcompromisso>());
    QCOMPARE(env->messages.shown.size(), 0);
    QCOMPARE(contar(), 1);
    const qint64 rowid = banco->scalar("SELECT max(rowid) FROM compromisso").toLongLong();
    const QVariantMap r = linha(rowid);
    QCOMPARE(r["Data"].toString(), QString("2026/12/20"));
    QCOMPARE(r["hora"].toString(), QString("14h30 "));
    QCOMPARE(r["titulo"].toString(), QString("  Festa d'equipe  ")); // as typed
    QCOMPARE(r["local"].toString(), QString("Sala\t2 "));
    QCOMPARE(r["descricao"].toString(), QString("pauta:\n- orçamento "));
    // The list was rebuilt and shows it.
    QCOMPARE(w->lstcompromisso->rowCount(), 1);
    QCOMPARE(w->lstcompromisso->cell(0, 2), QString("  Festa d'equipe  "));
    QCOMPARE(w->lstcompromisso->cell(0, 4), QString("6 dias"));
    QCOMPARE(w->lstcompromisso->rowKey(0).toLongLong(), rowid);

    // Only the title is required: a picker without a date stores an empty date, empty fields a
    // blank. The same title again is a second appointment.
    for (int vez = 0; vez < 2; ++vez) {
        f = abrirAdicao();
        f->cbodata->clear();
        f->txttitulo->setText("Só título");
        salvar(f);
    }
    QCOMPARE(banco
                 ->scalar("SELECT count(*) FROM compromisso WHERE titulo = 'Só título' AND "
                          "Data = '' AND hora = ' ' AND \"local\" = ' ' AND descricao = ' '")
                 .toInt(),
             2);
    QCOMPARE(w->lstcompromisso->rowCount(), 3);
}

void CompromissosTest::blankTitleIsRefused_data() {
    QTest::addColumn<QString>("titulo");
    QTest::newRow("vazio") << "";
    QTest::newRow("brancos") << "     ";
}

void CompromissosTest::blankTitleIsRefused() {
    QFETCH(QString, titulo);
    auto* f = abrirAdicao();
    f->txttitulo->setText(titulo);
    f->txthora->setText("10h");
    salvar(f);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].text, QString("O título do compromisso deve ser preenchido!"));
    QCOMPARE(env->messages.shown[0].title, QString("Erro"));
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Exclamation);
    QCOMPARE(kit::loadedForm<frmcadcompromisso>(), f); // still open, as typed
    QCOMPARE(f->txthora->text(), QString("10h"));
    QCOMPARE(contar(), 0);
}

void CompromissosTest::editFillsTheWindowAndKeepsTheRow() {
    // Stored values the window would not write itself: a title longer than the box lets
    // anyone type, with blanks, an apostrophe and a LIKE wildcard; a date that is no date.
    const QString titulo = QStringLiteral(" O'Brien 100% ") + QString(200, QChar(u'á'));
    const qint64 c =
        semear("2026/12/14", titulo, "Sala 2 ", "10:00 ", QStringLiteral("linha 1\nlinha\u00a02 "));
    const qint64 estranha = semear("amanhã", "Data estranha", "X ", "9h ", "y ");
    const qint64 nula = semear(QString(), "Sem data");
    banco->execute("UPDATE compromisso SET Data = NULL WHERE rowid = ?", {nula});

    auto* f = abrirEdicao(c);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Editar compromisso"));
    QCOMPARE(f->cmdok->text(), QString("Editar compromisso"));
    QCOMPARE(f->txttitulo->text(), titulo);
    QVERIFY(!f->txttitulo->isEnabled());
    QCOMPARE(f->cbodata->text(), QString("14/12/2026"));
    QCOMPARE(f->txthora->text(), QString("10:00"));
    QCOMPARE(f->txtlocal->currentText(), QString("Sala 2"));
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
    f->txtdescricao->setPlainText("nova ");
    salvar(f);
    QCOMPARE(linha(c)["descricao"].toString(), QString("nova "));
    QCOMPARE(linha(c)["Data"].toString(), QString("2026/12/14"));
    QCOMPARE(linha(c)["titulo"].toString(), titulo);
    f = abrirEdicao(estranha);
    QVERIFY(!f->cbodata->hasDate());
    f->cbodata->setText("17/12/2026");
    salvar(f);
    QCOMPARE(linha(estranha)["Data"].toString(), QString("2026/12/17"));
    QCOMPARE(w->lstcompromisso->cell(linhaDe(estranha), 4), QString("3 dias"));
}

void CompromissosTest::duplicateTitlesAreSeparateAppointments() {
    const qint64 a = semear("2026/12/20", "Dentista", "A ");
    const qint64 b = semear("2026/12/21", "DENTISTA", "B ");
    const qint64 c = semear("2026/12/22", "Dentista", "C ");
    const QVariantMap antesA = linha(a);
    const QVariantMap antesC = linha(c);

    // The edit opener shows the selected appointment, and the save writes only it.
    auto* f = abrirEdicao(c);
    QCOMPARE(f->txtlocal->currentText(), QString("C"));
    QCOMPARE(f->cbodata->text(), QString("22/12/2026"));
    f->txthora->setText("8h");
    salvar(f);
    QCOMPARE(linha(c)["hora"].toString(), QString("8h "));
    QCOMPARE(linha(a), antesA);
    QCOMPARE(linha(b)["hora"].toString(), QString(" "));

    // The remover deletes only the selected one.
    w->lstcompromisso->setCurrentRow(linhaDe(a));
    env->messages.answers = {MsgAnswer::Yes};
    toolbar("remover");
    QVERIFY(linha(a).isEmpty());
    QVERIFY(!linha(b).isEmpty());
    QCOMPARE(linha(c)["local"].toString(), antesC["local"].toString());
    QCOMPARE(contar(), 2);
}

// The appointment was removed while its window was open (the save then fails: see
// test_remocao); another added since by another copy of the program is never touched.
void CompromissosTest::editOfAGoneAppointmentTouchesNoOther() {
    const qint64 a = semear("2026/12/20", "Dentista");
    auto* f = abrirEdicao(a);
    banco->execute("DELETE FROM compromisso");
    f->txthora->setText("9h");
    salvar(f);
    QCOMPARE(env->messages.count("Erro"), 1);

    const qint64 outra = semear("2026/12/25", "Natal", "Casa ");
    QVERIFY(outra > a); // a removed key is never given again
    const QVariantMap antes = linha(outra);
    env->messages.clear();
    salvar(f);
    QCOMPARE(env->messages.count("Erro"), 1);
    QCOMPARE(linha(outra), antes);
    kit::unloadForm(f);

    // A lookup that cannot run (the connection closed) opens the window empty, in edit
    // mode, and its save writes nothing.
    shell::chamar(shell::Procedimento::carregarCompromissos);
    conexao->close();
    env->messages.clear();
    toolbar("editar");
    f = kit::loadedForm<frmcadcompromisso>();
    QVERIFY(f);
    QCOMPARE(f->cmdok->text(), QString("Editar compromisso"));
    QVERIFY(f->txttitulo->text().isEmpty() && !f->txttitulo->isEnabled());
    QVERIFY(!f->linhaEditada().isValid());
    salvar(f);
    QCOMPARE(env->messages.count("Erro"), 1);
    QCOMPARE(linha(outra), antes);
}

void CompromissosTest::placesAndReopening() {
    semear("2026/12/20", "a", "Centro ");
    semear("2026/12/21", "b", "Praia ");
    semear("2026/12/22", "c", "Centro ");
    const qint64 d = semear("2026/12/23", "d", QVariant());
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
    QCOMPARE(itens(f->txtlocal), (QStringList{"Centro ", "Praia "}));
    f->txthora->setText("7h");
    toolbar("novo");
    QCOMPARE(kit::loadedForm<frmcadcompromisso>(), f);
    QCOMPARE(f->windowTitle(), QString("Cadastrar novo compromisso"));
    QCOMPARE(f->cmdok->text(), QString("Adicionar compromisso"));
    QCOMPARE(f->txthora->text(), QString("7h"));
    QCOMPARE(f->txttitulo->text(), QString("d"));
    QVERIFY(!f->txttitulo->isEnabled());
    QCOMPARE(itens(f->txtlocal), (QStringList{"Centro ", "Centro ", "Praia ", "Praia "}));
    QCOMPARE(f->txtlocal->currentText(), QString()); // the text is not touched

    // A place picked from the list is stored as the same place.
    f->txtlocal->setCurrentIndex(f->txtlocal->findText("Praia "));
    salvar(f);
    QCOMPARE(contar(), 5);
    QCOMPARE(banco->scalar("SELECT count(*) FROM compromisso WHERE \"local\" = 'Praia '").toInt(),
             2);
    // Cancel closes without writing; the next opener loads the window afresh.
    f = abrirAdicao();
    f->txttitulo->setText("não salvo");
    QTest::mouseClick(f->cmdsair, Qt::LeftButton);
    QVERIFY(!kit::loadedForm<frmcadcompromisso>());
    f = abrirAdicao();
    QVERIFY(f->txttitulo->text().isEmpty() && f->txttitulo->isEnabled());
    QCOMPARE(contar(), 5);
}

PANDORIM_TEST_MAIN(CompromissosTest)
#include "test_compromissos.moc"
