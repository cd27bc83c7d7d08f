/*
 * Qt Test cases for the main window. Each case builds the window through the kit form calls and
 * swaps its loaders and openers for recorders, so it can see which of them ran. It then drives the
 * window with clicks and settings inside a test environment that captures messages, launched
 * programs and opened URLs. The cases cover the start panel chosen from settings, switching
 * sections, building the list sections only after the first frame, maximising on a small display,
 * a fatal error for a data file that cannot be opened, the copy made on exit, the hand-over to the
 * backup manager, the tool and web links, and a session that ends while a modal message is open.
 * cleanup runs after each case, unloads the window and puts the real procedures back, so no case
 * sees the window or recorders of the one before.
 */
#include "comum/conexao.h"
#include "datafiles.h"
#include "environment.h"
#include "platform/kit/form.h"
#include "platform/kit/recordlist.h"
#include "records/frmcadcontato.h"
#include "registrofixture.h"
#include "shell/app.h"
#include "shell/controlresizer.h"
#include "shell/frmprincipal.h"
#include "shell/procedimentos.h"
#include "shell/tabelas.h"
#include "writelimit.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <utility>

using namespace Qt::StringLiterals;

using namespace testing_support;

namespace {

// Names of the replaced procedures in the order they ran. The lambdas installed by gravarChamadas
// fill it, and the cases compare it with a row's expected list. It is global, so every case that
// reads it must clear it first.
QStringList ran;

// Every loader and opener of the main window records that it ran instead of working.
void gravarChamadas() {
    // Cleared first so names recorded by an earlier case or an earlier window cannot leak into
    // this case's comparison.
    ran.clear();
    using P = shell::Procedimento;
    // Each lambda captures its procedure by value, so the recorded name is the one it replaced.
    // shell::restaurarProcedimentos in cleanup puts the real procedures back.
    for (P p :
         {P::carregarTelaInicial, P::carregarContatos, P::carregarCompromissos,
          P::carregarAnotacoes, P::carregarSenhas, P::carregarLivros, P::carregarCds,
          P::carregarContas, P::abrirFrmcontrolemidia, P::abrirFrmconfig, P::abrirFrmrelatorios})
        shell::definir(p, [p] { ran << shell::nome(p); });
}

// Reads a whole file as bytes so the exit-copy cases can compare a file before and after. A file
// that cannot be opened reads as an empty array.
QByteArray conteudo(const QString& caminho) {
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Unloads the main window if one is loaded, so the next kit::form or kit::showForm call builds a
// new window whose sections start unbuilt.
void fecharTudo() {
    if (auto* w = kit::loadedForm<frmprincipal>())
        kit::unloadForm(w);
    // Delivers the pending deferred deletes so the unloaded window object is really gone. The
    // cases only test a QPointer for null after a step like this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class FrmPrincipalTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this after every case, failed ones included, so a window or recorder left by
    // one case cannot reach the next.
    void cleanup() {
        fecharTudo();
        shell::restaurarProcedimentos();
    }
    void startPanel_data();
    void startPanel();
    void sectionButtonSwitchesPanelAndReloads();
    void sectionsComeAfterTheFirstFrame();
    void displayMode_data();
    void displayMode();
    void unopenableDataFileGivesOneFatalError();
    void exitCopy_data();
    void exitCopy();
    void backupHandOver();
    void toolsAndWebLinks();
    void sessionEndWhileAMessageIsOpen();
};

// Each row gives the stored start-screen value, the panel that should be visible (empty for none),
// the section button that should be disabled, and the procedures that should run after the first
// frame. "Senhas" shows picsenha, disables cmdsenhas and runs carregarSenhas. The lowercase "tela
// inicial" and an unknown value leave no panel chosen and run nothing.
void FrmPrincipalTest::startPanel_data() {
    QTest::addColumn<QString>("valor"); // "<absent>" stores nothing
    QTest::addColumn<QString>("painel");
    QTest::addColumn<QString>("desativado");
    QTest::addColumn<QStringList>("chamadas");
    QTest::newRow("ausente") << "<absent>"
                             << "picprincipal" << u"cmdinicial"_s
                             << QStringList{u"carregarTelaInicial"_s};
    QTest::newRow("Senhas") << "Senhas"
                            << "picsenha" << u"cmdsenhas"_s << QStringList{u"carregarSenhas"_s};
    QTest::newRow("outra caixa") << "tela inicial"
                                 << ""
                                 << "" << QStringList{};
    QTest::newRow("desconhecido") << "xyz"
                                  << ""
                                  << "" << QStringList{};
    // The media entry opens its own window instead of switching a panel, so no panel is visible
    // and no section button is disabled.
    QTest::newRow("midia") << "Controle de Mídia"
                           << "" << u""_s << QStringList{u"abrirFrmcontrolemidia"_s};
    // The tools panel has no loader: its button is disabled, but nothing is recorded.
    QTest::newRow("ferramentas") << "Ferramentas"
                                 << "picferramentas"
                                 << "cmdferramentas" << QStringList{};
    QTest::newRow("contas") << "Lucros e Despesas"
                            << "piccontas" << u"cmdcontas"_s << QStringList{u"carregarContas"_s};
}

void FrmPrincipalTest::startPanel() {
    QFETCH(QString, valor);
    QFETCH(QString, painel);
    QFETCH(QString, desativado);
    QFETCH(QStringList, chamadas);
    TestEnvironment env;
    // The absent row writes nothing, so the window finds no stored value at all rather than an
    // empty one.
    if (valor != u"<absent>"_s)
        env.settings.set(u"Quintavor"_s, u"configurações"_s, u"TelaInicio"_s, valor);
    // The recorders must be in place before the window is built, because building it already sets
    // up the loader that runs after the first frame.
    gravarChamadas();
    auto* w = kit::form<frmprincipal>();
    // The panel switches at once; its loader (or the start action) waits for the first frame.
    QVERIFY(ran.isEmpty());
    // With no panel chosen, painelVisivel is null and none of the section panels is explicitly
    // hidden.
    if (painel.isEmpty()) {
        QCOMPARE(w->painelVisivel(), nullptr);
        for (const auto& s : shell::secoes())
            QVERIFY2(!w->findChild<QWidget*>(s.painel)->isHidden(), qPrintable(s.painel));
    } else {
        QVERIFY(w->painelVisivel());
        QCOMPARE(w->painelVisivel()->objectName(), painel);
    }
    // Only the button named in the row is disabled. An empty desativado means every section button
    // stays enabled.
    for (const QString& b : shell::ordemBotoesSecao())
        QCOMPARE(w->findChild<QPushButton*>(b)->isEnabled(), b != desativado);
    // The date label is already filled when the window is built, before it is shown.
    QCOMPARE(w->lbldata->text(), u"segunda-feira, 14 de dezembro de 2026"_s);
    // The sections not shown at start come with their first state when first needed.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // QTRY_COMPARE keeps running the event loop until the list matches or the wait times out, so
    // the loader queued for after the first frame gets its chance to run.
    QTRY_COMPARE(ran, chamadas);
    // Builds the lazily made sections so their first state can be checked. Before this,
    // cbotipocontato may still be null, which is why it is verified first.
    w->montarSecoes();
    QVERIFY(w->cbotipocontato);
    QCOMPARE(w->cbotipocontato->count(), 7);
    QCOMPARE(w->cbotipocontato->currentText(), u"Nome do contato"_s);
    QCOMPARE(w->lblcontato->text(), u"Exibindo todos os contatos"_s);
    // No row may raise a message box, not even an unknown start value.
    QVERIFY(env.messages.shown.isEmpty());
}

void FrmPrincipalTest::sectionButtonSwitchesPanelAndReloads() {
    TestEnvironment env;
    env.settings.set(u"Quintavor"_s, u"configurações"_s, u"TelaInicio"_s, u"Agenda de Contato"_s);
    gravarChamadas();
    auto* w = kit::form<frmprincipal>();
    // Cleared again so the list holds only what the clicks below cause.
    ran.clear();
    // A real mouse click on the button widget. The later steps use clicar, which is given the
    // button's name as a string.
    QTest::mouseClick(w->cmdlivros, Qt::LeftButton);
    QCOMPARE(w->painelVisivel()->objectName(), u"piclivros"_s);
    QVERIFY(!w->cmdlivros->isEnabled());
    QVERIFY(w->cmdagenda->isEnabled());
    // Switching sections reloads the new panel before mouseClick returns, with no event loop turn
    // needed.
    QCOMPARE(ran, QStringList{u"carregarLivros"_s});
    ran.clear();
    w->clicar(u"cmdferramentas"_s);
    QCOMPARE(w->painelVisivel()->objectName(), u"picferramentas"_s);
    // The tools panel has no loader, so switching to it records nothing.
    QVERIFY(ran.isEmpty());
    // cmdconfig opens the settings window through its opener and leaves the tools panel in view.
    w->clicar(u"cmdconfig"_s);
    QCOMPARE(ran, QStringList{u"abrirFrmconfig"_s});
    QCOMPARE(w->painelVisivel()->objectName(), u"picferramentas"_s);
}

// The window comes into view with the start screen and the tools; the seven list sections
// are built when a click or a unit first needs them, never by the start itself.
void FrmPrincipalTest::sectionsComeAfterTheFirstFrame() {
    TestEnvironment env;
    gravarChamadas();
    auto* w = kit::form<frmprincipal>();
    // The start screen's lists and the tools buttons exist as soon as the window is built, while
    // the section lists are still null.
    QVERIFY(w->lstcompmes && w->lstnivermes && w->cmdbackup);
    QVERIFY(!w->lstcontato && !w->lstlucrodesp);
    // Counts emissions of the signal sent once the first panel has loaded after showing. Exactly
    // one is expected.
    QSignalSpy inicio(w, &frmprincipal::primeiroPainelCarregado);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTRY_COMPARE(inicio.size(), 1);
    // One more event pass, so any work queued behind the signal can run. The section lists must
    // still be missing after it.
    QCoreApplication::processEvents();
    QVERIFY(!w->lstcontato && !w->lstlucrodesp);
    QCOMPARE(w->painelVisivel(), w->picprincipal);
    // The first click on a section builds them all, with their first state.
    QTest::mouseClick(w->cmdcontas, Qt::LeftButton);
    QVERIFY(w->lstlucrodesp && !w->lstlucrodesp->isHidden());
    // The contacts list is built too, with its 16 columns, even though its panel is not the one
    // shown.
    QCOMPARE(w->lstcontato->columnCount(), 16);
    QCOMPARE(w->cbotipocontato->currentText(), u"Nome do contato"_s);
    // Both the contact name option and the account date option start checked.
    QVERIFY(w->optnome->isChecked() && w->optdataconta->isChecked());
    QCOMPARE(w->painelVisivel(), w->piccontas);
    // The panel of another section stays hidden.
    QVERIFY(w->picagenda->isHidden());
    fecharTudo();

    // A section button clicked before that frame builds the panel it shows, then loads it.
    w = kit::showForm<frmprincipal>();
    // There is no wait for exposure here, so the click below lands before the first frame.
    ran.clear();
    QVERIFY(!w->lstcontato);
    QTest::mouseClick(w->cmdagenda, Qt::LeftButton);
    QCOMPARE(w->painelVisivel(), w->picagenda);
    QVERIFY(w->lstcontato && !w->lstcontato->isHidden());
    QCOMPARE(ran, QStringList{u"carregarContatos"_s});
    // After events run, the first-frame work must not build the contacts list a second time:
    // exactly one RecordList with that name may exist.
    QCoreApplication::processEvents();
    QCOMPARE(w->findChildren<kit::RecordList*>(u"lstcontato"_s).size(), 1);
    fecharTudo();

    // So does a unit that reaches a section's controls.
    w = kit::form<frmprincipal>();
    // paineis::livros() reaches the books section from outside the window. It builds the section
    // and returns the same list pointer the window now holds.
    QVERIFY(!w->lstlivros);
    const PainelLivros* livros = paineis::livros();
    QVERIFY(livros && livros->lstlivros);
    QCOMPARE(livros->lstlivros, w->lstlivros);
}

// Only the 800x600 display maximises the window and gets a control resizer. 1024x768 and 1280x1024
// stay unmaximised with no resizer.
void FrmPrincipalTest::displayMode_data() {
    QTest::addColumn<QSize>("tela");
    QTest::addColumn<bool>("maximizada");
    QTest::newRow("800x600") << QSize(800, 600) << true;
    QTest::newRow("1024x768") << QSize(1024, 768) << false;
    QTest::newRow("1280x1024") << QSize(1280, 1024) << false;
}

void FrmPrincipalTest::displayMode() {
    QFETCH(QSize, tela);
    QFETCH(bool, maximizada);
    TestEnvironment env;
    env.display.size = tela;
    gravarChamadas();
    auto* w = kit::form<frmprincipal>();
    QCOMPARE(w->windowState().testFlag(Qt::WindowMaximized), maximizada);
    // resizer is a pointer that exists only in the maximised case. When it exists, it must already
    // be initialised against the window.
    QCOMPARE(bool(w->resizer), maximizada);
    if (maximizada)
        QVERIFY(w->resizer->initialized);
}

void FrmPrincipalTest::unopenableDataFileGivesOneFatalError() {
    TestEnvironment env;
    // Points the data file setting at a file that does not exist in the scratch folder.
    env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s,
                     env.scratch(u"nao-existe.mdb"_s));
    // iniciarPrincipal still returns a window after the failure.
    auto* w = iniciarPrincipal();
    QVERIFY(w);
    QCOMPARE(env.messages.count(u"Erro Fatal"_s), 1);
    // The fatal error is the only message shown: no second message follows it.
    QCOMPARE(env.messages.shown.size(), 1);
    // The failed path is not kept; the setting now holds SemRede.
    QCOMPARE(env.settings.get(u"Quintavor"_s, u"configurações"_s, u"RedeLocal"_s), u"SemRede"_s);
    // The failed open must not create the missing file.
    QVERIFY(!QFile::exists(env.scratch(u"nao-existe.mdb"_s)));
}

// Rows vary the exit-backup setting, the copy's target and an injected failure. Each row then says
// whether a copy should exist and how many Erro messages are expected. Only the lowercase "sim"
// turns the copy on; "Sim" and "SIM" leave no copy. A missing target folder gives one error.
// Targeting the local data file or the network file in use copies nothing and raises nothing. A
// hot journal left behind still gives a whole copy. A full disk gives one error and keeps the
// older copy.
void FrmPrincipalTest::exitCopy_data() {
    QTest::addColumn<QString>("backupAoSair");
    QTest::addColumn<QString>("destino"); // "scratch", "missing", "self", "in use"
    QTest::addColumn<QString>("falha");   // "", "diario" (hot journal), "disco" (full disk)
    QTest::addColumn<bool>("copiado");
    QTest::addColumn<int>("erros");
    QTest::newRow("sim") << "sim"
                         << "scratch"
                         << "" << true << 0;
    QTest::newRow("Sim") << "Sim"
                         << "scratch"
                         << "" << false << 0;
    QTest::newRow("SIM") << "SIM"
                         << "scratch"
                         << "" << false << 0;
    QTest::newRow("pasta ausente") << "sim"
                                   << "missing"
                                   << "" << false << 1;
    QTest::newRow("o proprio arquivo") << "sim"
                                       << "self"
                                       << "" << false << 0;
    // The network file in use named as the copy's target: the older local file must not
    // overwrite it.
    QTest::newRow("arquivo em uso") << "sim"
                                    << "in use"
                                    << "" << false << 0;
    QTest::newRow("diario quente") << "sim"
                                   << "scratch"
                                   << "diario" << true << 0;
    QTest::newRow("disco cheio") << "sim"
                                 << "scratch"
                                 << "disco" << false << 1;
}

void FrmPrincipalTest::exitCopy() {
    QFETCH(QString, backupAoSair);
    QFETCH(QString, destino);
    QFETCH(QString, falha);
    QFETCH(bool, copiado);
    QFETCH(int, erros);
    TestEnvironment env;
    gravarChamadas();
    // The data file in use lies elsewhere; the exit copy still takes the program folder's.
    const QString rede = env.scratch(u"rede.mdb"_s);
    // A fresh data file at the network path, separate from the local data file the exit copy is
    // made from.
    QVERIFY(TestEnvironment::copyFreshDataFile(rede));
    // Notes go into the local data file: 300 in the full-disk row, which makes that file larger,
    // and 3 otherwise, the row count a good copy must carry.
    QVERIFY(insertNotes(env.dataFile(), falha == u"disco"_s ? 300 : 3));
    // Snapshots taken before exit, so the self and in-use rows can show those files kept every
    // byte.
    const QByteArray local = conteudo(env.dataFile());
    const QByteArray emUso = conteudo(rede);
    if (falha == u"diario"_s) // a program killed mid commit left its journal behind
        QVERIFY(leaveHotJournal(env.dataFile(), 200));
    // RedeLocal makes the network file the one in use, while BLocal below names the copy's target.
    env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s, rede);
    env.settings.set(u"Quintavor"_s, u"configurações"_s, u"BackupAoSair"_s, backupAoSair);
    QString alvo = env.scratch(u"copia.mdb"_s);
    if (destino == u"missing"_s)
        alvo = env.scratch(u"nao/existe/copia.mdb"_s);
    else if (destino == u"self"_s)
        alvo = env.dataFile();
    else if (destino == u"in use"_s)
        alvo = rede;
    env.settings.set(u"Quintavor"_s, u"configurações"_s, u"BLocal"_s, alvo);
    // An older copy, kept whole when the new one fails.
    QByteArray antigo;
    if (falha == u"disco"_s) {
        // Only the full-disk row starts with an existing copy at the target, and its bytes must
        // survive the failed write.
        QVERIFY(makeDataFile(alvo));
        antigo = conteudo(alvo);
    }

    // A QPointer, so the test can see the window object deleted after exit.
    QPointer<frmprincipal> w = kit::form<frmprincipal>();
    {
        // WriteLimit lives only for this block, so the full-disk row's 64 KiB cap covers just the
        // exit click. Every other row passes RLIM_INFINITY.
        WriteLimit limite(falha == u"disco"_s ? 64 * 1024 : RLIM_INFINITY);
        // The finish click runs the whole exit, copy included, before it returns.
        QTest::mouseClick(w->cmdfinalizar, Qt::LeftButton);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.isNull());
    QVERIFY(!kit::loadedForm<frmprincipal>());
    QCOMPARE(env.messages.count(u"Erro"_s), erros);
    // The file compared depends on the row. The self and in-use targets must keep their earlier
    // bytes, and the full-disk target must keep its older copy. Otherwise the copy exists exactly
    // when the row says so.
    if (destino == u"self"_s)
        QCOMPARE(conteudo(env.dataFile()), local);
    else if (destino == u"in use"_s)
        QCOMPARE(conteudo(rede), emUso);
    else if (falha == u"disco"_s)
        QCOMPARE(conteudo(alvo), antigo);
    else
        QCOMPARE(QFile::exists(alvo), copiado);
    if (copiado) {
        // A whole copy of what was committed, read with the key text.
        QCOMPARE(integrity(alvo), u"ok"_s);
        // Both the copy and the source must pass the integrity check and hold the 3 committed
        // rows. This holds even in the hot-journal row.
        QCOMPARE(rowCount(alvo), 3LL);
        QCOMPARE(integrity(env.dataFile()), u"ok"_s);
        QCOMPARE(rowCount(env.dataFile()), 3LL);
    }
    // No temporary file whose name contains .copia may be left in the scratch folder, hidden ones
    // included, whether the copy worked or failed.
    QCOMPARE(QDir(env.scratch(u""_s)).entryList(QDir::Files | QDir::Hidden).filter(u".copia"_s),
             QStringList());
    // Exit leaves the database connection either gone or closed.
    QVERIFY(!conexao || !conexao->isOpen());
}

void FrmPrincipalTest::backupHandOver() {
    TestEnvironment env;
    gravarChamadas();
    QPointer<frmprincipal> w = kit::form<frmprincipal>();
    using platform::MsgAnswer;

    // No: nothing changes.
    env.messages.answers = {MsgAnswer::No};
    // The test message box returns the answers queued in env.messages.answers in place of a user.
    w->clicar(u"cmdbackup"_s);
    QCOMPARE(env.messages.count(u"Manutenção do banco de dados"_s), 1);
    QVERIFY(env.launcher.started.isEmpty());
    QVERIFY(kit::loadedForm<frmprincipal>());

    // Yes, but the backup manager is missing: the main window stays.
    env.messages.answers = {MsgAnswer::Yes};
    w->clicar(u"cmdbackup"_s);
    // With Yes but no program in the folder, one Erro message appears and nothing is launched.
    QCOMPARE(env.messages.count(u"Erro"_s), 1);
    QVERIFY(kit::loadedForm<frmprincipal>());

    // Yes with the backup manager in the program folder: it starts and the window goes.
    QFile prog(env.programFolder() + u"/tresorin"_s);
    QVERIFY(prog.open(QIODevice::WriteOnly));
    prog.write("#!/bin/sh\n");
    prog.close();
    // Adds owner-execute so the file counts as a program that can be run.
    prog.setPermissions(prog.permissions() | QFileDevice::ExeOwner);
    env.messages.answers = {MsgAnswer::Yes};
    w->clicar(u"cmdbackup"_s);
    QCOMPARE(env.launcher.started.size(), 1);
    // The backup manager is started from the program folder, with no arguments.
    QCOMPARE(env.launcher.started[0].program, env.programFolder() + u"/tresorin"_s);
    QVERIFY(env.launcher.started[0].arguments.isEmpty());
    // After a successful hand-over the window is deleted, which shows once the deferred deletes
    // run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.isNull());
}

void FrmPrincipalTest::toolsAndWebLinks() {
    TestEnvironment env;
    gravarChamadas();
    auto* w = kit::form<frmprincipal>();
    // Only these names count as installed. The calculator resolves to galculator even though xcalc
    // is listed too, so the window's own order of candidates decides which one runs.
    env.launcher.onPath = {u"xcalc"_s, u"galculator"_s, u"xterm"_s};
    w->clicar(u"cmdcalc"_s);
    w->clicar(u"cmdnetmeeting"_s); // nothing on Linux stands for it
    w->clicar(u"cmdpaint"_s);      // none of its programs is installed
    w->clicar(u"cmddos"_s);
    // Four tool clicks start two programs: the buttons with no installed candidate start nothing.
    QCOMPARE(env.launcher.started.size(), 2);
    // Programs are started by their full path under /usr/bin.
    QCOMPARE(env.launcher.started[0].program, u"/usr/bin/galculator"_s);
    QCOMPARE(env.launcher.started[1].program, u"/usr/bin/xterm"_s);

    // Each link click and the logo click opens one URL through the desktop shell, recorded in
    // order. Two buttons open the same address, and the logo's address has no trailing slash.
    w->clicar(u"cmdcomprar"_s);
    w->clicar(u"cmdmanual"_s);
    w->clicar(u"cmdsobre"_s);
    w->clicar(u"cmdcomprar2"_s);
    QTest::mouseClick(w->imgsite, Qt::LeftButton);
    const QList<QUrl> esperado = {QUrl(u"https://quintavo.example/"_s),
                                  QUrl(u"https://quintavo.example/produtos/tolvane/manual.aspx"_s),
                                  QUrl(u"https://quintavo.example/produtos/tolvane"_s),
                                  QUrl(u"https://quintavo.example/"_s),
                                  QUrl(u"https://quintavo.example"_s)};
    QCOMPARE(env.shell.opened, esperado);
}

namespace {

// The program's message box holds a real modal dialog open with its own event loop; this one
// does too, and runs `durante` while it is up.
class CaixaModal : public platform::MessageBox {
public:
    // Work to run once, when the next dialog is up. std::exchange empties it as the timer is set,
    // so a later message does not run it again.
    std::function<void()> durante;
    // The title of every message shown, in order.
    QStringList titulos;
    // Replaces the program's message box for one case. It ignores the icon, text and buttons, and
    // answers Yes only if the dialog is accepted.
    platform::MsgAnswer show(platform::MsgIcon, const QString& title, const QString&,
                             platform::MsgButtons, QWidget*) override {
        titulos << title;
        QDialog caixa;
        caixa.setModal(true);
        if (durante)
            QTimer::singleShot(0, &caixa, std::exchange(durante, {}));
        // A user would answer it in the end.
        QTimer::singleShot(2000, &caixa, &QDialog::reject);
        // A dialog rejected by the timer, or closed any other way than accepting, answers No.
        return caixa.exec() == QDialog::Accepted ? platform::MsgAnswer::Yes
                                                 : platform::MsgAnswer::No;
    }
};

} // namespace

// The session ends while a message is open inside a save handler: the message is closed, the
// windows stay until the handler has returned, then the program ends the usual way.
void FrmPrincipalTest::sessionEndWhileAMessageIsOpen() {
    TestEnvironment env;
    // Starting on the tools panel means the contacts section is built only by the click below.
    env.settings.set(u"Quintavor"_s, u"configurações"_s, u"TelaInicio"_s, u"Ferramentas"_s);
    CaixaModal caixa;
    // Installs the modal box in place of the environment's recorder. The recorder is put back at
    // the end of the case.
    platform::install(&caixa);
    auto* w = kit::showForm<frmprincipal>();
    QTest::mouseClick(w->cmdagenda, Qt::LeftButton);
    // Fires the contacts toolbar's "novo" action, which opens the contact form checked below.
    acionar(w->tbrcontato, "novo");
    auto* f = kit::loadedForm<frmcadcontato>();
    QVERIFY(f);
    bool janelasDuranteAMensagem = false;
    // Runs inside the Erro dialog's event loop. It ends the session, then records whether both
    // windows are still loaded at that moment.
    caixa.durante = [&] {
        shell::encerrarSessao();
        janelasDuranteAMensagem =
            kit::loadedForm<frmcadcontato>() == f && kit::loadedForm<frmprincipal>() == w;
    };
    QTest::mouseClick(f->cmdok, Qt::LeftButton); // no name: "Erro", held open
    QCOMPARE(caixa.titulos, QStringList{u"Erro"_s});
    // Both windows were still loaded while the message was open.
    QVERIFY(janelasDuranteAMensagem);
    // QTRY_VERIFY is needed because the windows go only after the save handler has returned to the
    // event loop.
    QTRY_VERIFY(!kit::loadedForm<frmprincipal>());
    QVERIFY(!kit::loadedForm<frmcadcontato>());
    // Ending the session also drops the connection.
    QVERIFY(!conexao);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Puts the recording box back before caixa, a local, is destroyed.
    platform::install(&env.messages);
}
PANDORIM_TEST_MAIN(FrmPrincipalTest)
#include "test_frmprincipal.moc"
