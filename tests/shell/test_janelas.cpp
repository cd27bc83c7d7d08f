/*
 * Qt Test cases for the smaller windows and helpers of both programs: the progress window's cancel
 * flag, the stay-on-top switch, opening local files, the calendar, the control resizer driven by
 * tags, and a check that every button a screen reader meets has a name. A static table maps each
 * window's name to a function that opens it and to the panel buttons clicked in turn. The data
 * function turns each table entry into one row. The name check walks the accessible tree of the
 * shown window, fills empty date fields, and visits every tab page and then each panel in turn,
 * collecting the paths of buttons with no name. init makes a fresh test environment before each
 * case, and cleanup unloads every form while that environment still stands, then drops it.
 */
#include "backup/frmprincipal.h"
#include "comum/ajudantes.h"
#include "comum/frmcarregando.h"
#include "environment.h"
#include "media/frmcapa.h"
#include "media/frmcontrolemidia.h"
#include "media/frmeditar.h"
#include "media/frmimagem.h"
#include "media/frmmp3enc.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/form.h"
#include "records/frmcadanotacoes.h"
#include "records/frmcadcd.h"
#include "records/frmcadcompromisso.h"
#include "records/frmcadcontato.h"
#include "records/frmcadlivro.h"
#include "records/frmcadlucrodesp.h"
#include "records/frmcadsenhas.h"
#include "reports/abridores.h"
#include "reports/frmcdresult.h"
#include "reports/frmcompresult.h"
#include "reports/frmcontatoresult.h"
#include "reports/frmlivroresult.h"
#include "reports/frmlucrodespresult.h"
#include "reports/frmrelatorios.h"
#include "reports/frmretcomp.h"
#include "reports/frmretcontato.h"
#include "reports/frmretlivrocd.h"
#include "reports/frmretlucrodesp.h"
#include "shell/controlresizer.h"
#include "shell/frmcalendario.h"
#include "shell/frmconfig.h"
#include "shell/frmprincipal.h"
#include "shell/tabelas.h"

#include <QAccessible>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

using namespace testing_support;

namespace {

// The windows of both programs as the user meets them: how one is opened, and the buttons
// that switch its panels, clicked in turn. The hidden window of the popup menus is never
// shown and is not here.
struct Janela {
    // Opens and shows the window, in some rows by the clicks a user would make, and returns the
    // widget to check.
    std::function<QWidget*()> abrir;
    // Object names of QPushButtons clicked in order after the first check. It is empty where
    // nothing is switched.
    QStringList paineis;
};

// Built once, on the first call, by the lambda, and kept for the life of the program. std::map
// keeps the rows sorted by name.
const std::map<QString, Janela>& janelas() {
    static const std::map<QString, Janela> t = [] {
        std::map<QString, Janela> j;
        QStringList secoes;
        // The main window's panel buttons come from the sections table, so a new section is
        // covered without editing this list.
        for (const auto& s : shell::secoes())
            secoes << s.botao;
        j[u"frmprincipal"_s] = {[] { return kit::showForm<frmprincipal>(); }, secoes};
        j[u"frmcadcontato"_s] = {[] { return kit::showForm<frmcadcontato>(); }, {}};
        j[u"frmcadcompromisso"_s] = {[] { return kit::showForm<frmcadcompromisso>(); }, {}};
        j[u"frmcadanotacoes"_s] = {[] { return kit::showForm<frmcadanotacoes>(); }, {}};
        j[u"frmcadsenhas"_s] = {[] { return kit::showForm<frmcadsenhas>(); }, {}};
        j[u"frmcadlivro"_s] = {[] { return kit::showForm<frmcadlivro>(); }, {}};
        j[u"frmcadcd"_s] = {[] { return kit::showForm<frmcadcd>(); }, {}};
        j[u"frmcadlucrodesp"_s] = {[] { return kit::showForm<frmcadlucrodesp>(); }, {}};
        j[u"frmcalendario"_s] = {[] { return kit::showForm<frmcalendario>(); }, {}};
        // The calendar that drops down from a date field.
        j[u"calendario do campo de data"_s] = {[]() -> QWidget* {
                                                   // Opens the appointment form and clicks its date
                                                   // field's calendar button. The popup's own window is
                                                   // what gets returned and checked.
                                                   auto* f = kit::showForm<frmcadcompromisso>();
                                                   QTest::mouseClick(f->cbodata->calendarButton(),
                                                                     Qt::LeftButton);
                                                   return f->cbodata->calendar()->window();
                                               },
                                               {}};
        j[u"frmconfig"_s] = {[] {
                                 auto* f = kit::showForm<frmconfig>();
                                 // carregar fills the settings window before it is checked.
                                 f->carregar();
                                 return f;
                             },
                             {}};
        j[u"frmcarregando"_s] = {[] { return kit::showForm<frmcarregando>(); }, {}};
        j[u"frmadicionando"_s] = {[] { return kit::showForm<frmadicionando>(); }, {}};
        j[u"frmcontrolemidia"_s] = {
            [] { return kit::showForm<frmcontrolemidia>(); },
            {u"cmdlistam"_s, u"cmdincluirm"_s, u"cmdlocalizarm"_s, u"cmdprincipalm"_s}};
        j[u"frmeditar"_s] = {[] { return kit::showForm<frmeditar>(); }, {}};
        j[u"frmcapa"_s] = {[] { return kit::showForm<frmcapa>(); }, {}};
        j[u"frmimagem"_s] = {[] { return kit::showForm<frmimagem>(); }, {}};
        j[u"frmmp3enc"_s] = {[] { return kit::showForm<frmmp3enc>(); }, {}};
        j[u"frmrelatorios"_s] = {[] { return kit::showForm<frmrelatorios>(); }, {}};
        // A filter window as its report button opens it: filled, on the report's panel.
        j[u"frmretcontato"_s] = {[] {
                                     abrirRelatorioContatos();
                                     return kit::loadedForm<frmretcontato>();
                                 },
                                 {}};
        j[u"frmretcomp"_s] = {[] {
                                  abrirRelatorioCompromissos();
                                  return kit::loadedForm<frmretcomp>();
                              },
                              {}};
        j[u"frmretlucrodesp"_s] = {[] {
                                       abrirRelatorioContas();
                                       return kit::loadedForm<frmretlucrodesp>();
                                   },
                                   {}};
        // One filter window serves both books and CDs, so the two report openers give two rows.
        j[u"frmretlivrocd livros"_s] = {[] {
                                            abrirRelatorioLivros();
                                            return kit::loadedForm<frmretlivrocd>();
                                        },
                                        {}};
        j[u"frmretlivrocd cds"_s] = {[] {
                                         abrirRelatorioCds();
                                         return kit::loadedForm<frmretlivrocd>();
                                     },
                                     {}};
        j[u"frmcontatoresult"_s] = {[] { return kit::showForm<frmcontatoresult>(); }, {}};
        j[u"frmcompresult"_s] = {[] { return kit::showForm<frmcompresult>(); }, {}};
        j[u"frmlucrodespresult"_s] = {[] { return kit::showForm<frmlucrodespresult>(); }, {}};
        j[u"frmlivroresult"_s] = {[] { return kit::showForm<frmlivroresult>(); }, {}};
        j[u"frmcdresult"_s] = {[] { return kit::showForm<frmcdresult>(); }, {}};
        // The backup program's main window, in its own namespace, gets the same check.
        j[u"tresorin frmprincipal"_s] = {[] { return kit::showForm<tresorin::frmprincipal>(); },
                                         {}};
        return j;
    }();
    return t;
}

// Where a control sits: the names of it and its parents up to the window.
QString caminho(const QObject* o) {
    QStringList nomes;
    for (; o && !(o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow()); o = o->parent())
        nomes.prepend(o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                                : o->objectName());
    return nomes.join(u'/');
}

// The buttons a screen reader meets in the window as it is shown, with no name to read.
void botoesSemNome(QAccessibleInterface* i, QStringList& semNome) {
    // Invisible nodes are skipped along with their whole subtree, so buttons on hidden pages are
    // not reported in this pass.
    if (!i || !i->isValid() || i->state().invisible)
        return;
    const QAccessible::Role papel = i->role();
    // Plain, menu and drop-down buttons count. A name made only of spaces counts as no name.
    if ((papel == QAccessible::Button || papel == QAccessible::ButtonMenu ||
         papel == QAccessible::ButtonDropDown) &&
        i->text(QAccessible::Name).trimmed().isEmpty())
        semNome << caminho(i->object());
    for (int c = 0; c < i->childCount(); ++c)
        botoesSemNome(i->child(c), semNome);
}

// The same for the window as shown, once its empty date fields are given a date (a date
// field's clear button shows only then).
void botoesSemNome(QWidget* janela, QStringList& semNome) {
    // Hidden pickers stay empty in this pass. They are filled when a later tab or panel shows them
    // and this is called again.
    for (kit::DatePicker* data : janela->findChildren<kit::DatePicker*>()) {
        if (data->isVisible() && !data->hasDate())
            QTest::keyClicks(data->lineEdit(), u"14/12/2026"_s);
    }
    botoesSemNome(QAccessible::queryAccessibleInterface(janela), semNome);
}

// The same in every page of the window's tab controls, each shown by a click on its tab.
QStringList botoesSemNome(QWidget* janela) {
    QStringList semNome;
    botoesSemNome(janela, semNome);
    // The tab bars are collected once, but each bar's visibility is checked when its turn comes,
    // after the earlier bars' clicks.
    for (QTabBar* abas : janela->findChildren<QTabBar*>()) {
        if (!abas->isVisible())
            continue;
        for (int a = 0; a < abas->count(); ++a) {
            // Clicks the centre of each tab instead of setting the index, so a tab a user could
            // not open shows up as a failure entry.
            QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(a).center());
            if (abas->currentIndex() != a)
                semNome << caminho(abas) + u" (a aba %1 não abriu)"_s.arg(a);
            // The whole window is checked again on each page, so a button seen on several pages is
            // found several times. removeDuplicates below keeps one entry for each.
            botoesSemNome(janela, semNome);
        }
    }
    semNome.removeDuplicates();
    return semNome;
}

} // namespace

class JanelasTest : public QObject {
    Q_OBJECT
private slots:
    // Each case gets a new environment.
    void init() { env = std::make_unique<TestEnvironment>(); }
    // The windows close while the test's environment stands: what a window saves as it closes
    // (the settings window its start screen) goes to the test's settings.
    void cleanup() {
        kit::unloadAllForms();
        // The deferred deletes are flushed before the environment is dropped, so no window object
        // outlives it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        env.reset();
    }
    void cancelClosesProgressWindowAndRaisesFlag();
    void fixarJanelaStates();
    void abrirArquivoOpensLocalFile();
    void calendarOpensOnToday();
    void resizer_data();
    void resizer();
    void resizerNotInitialised();
    void resizerMinimisedThenRestored();
    void everyShownButtonHasAName_data();
    void everyShownButtonHasAName();

private:
    std::unique_ptr<TestEnvironment> env;
};

void JanelasTest::cancelClosesProgressWindowAndRaisesFlag() {
    // cancelarCarregamento is a global flag. Resetting it first means only this click can set it.
    cancelarCarregamento = false;
    QPointer<frmcarregando> f = kit::showForm<frmcarregando>();
    QVERIFY(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The label is changed so that the next load can be seen to return it to its design text.
    f->Label1->setText(u"Procurando ..."_s);
    QTest::mouseClick(f->cmdcancelar, Qt::LeftButton);
    QVERIFY(cancelarCarregamento);
    QVERIFY(!kit::loadedForm<frmcarregando>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f.isNull());
    // The next use loads it anew, in its design state.
    auto* g = kit::form<frmcarregando>();
    QCOMPARE(g->Label1->text(), u"Carregando arquivos ..."_s);
    QCOMPARE(g->progressobarra->value(), 0);
    kit::unloadForm(g);

    // The insert window's Cancel does nothing.
    cancelarCarregamento = false;
    auto* a = kit::showForm<frmadicionando>();
    QTest::mouseClick(a->cancelar, Qt::LeftButton);
    QVERIFY(!cancelarCarregamento);
    // The insert window's Cancel neither sets the flag nor unloads the window.
    QVERIFY(kit::loadedForm<frmadicionando>());
    kit::unloadForm(a);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void JanelasTest::fixarJanelaStates() {
    QWidget w;
    w.show();
    // Only the lowercase "ativo" sets stay-on-top; "Ativo" leaves it off. The window stays visible
    // after each change even though changing a Qt widget's window flags hides it.
    fixarJanela(u"Ativo"_s, &w);
    QVERIFY(!w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    fixarJanela(u"desativo"_s, &w);
    QVERIFY(!w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    fixarJanela(u"ativo"_s, &w);
    QVERIFY(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(w.isVisible());
    fixarJanela(u"desativo"_s, &w);
    QVERIFY(!w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(w.isVisible());
}

void JanelasTest::abrirArquivoOpensLocalFile() {
    // abrirArquivo hands a local path to the desktop shell as a file URL. The spaces in the name
    // survive the conversion.
    abrirArquivo(u"/tmp/lista de contatos.html"_s, nullptr);
    QCOMPARE(env->shell.opened.size(), 1);
    QCOMPARE(env->shell.opened[0], QUrl::fromLocalFile(u"/tmp/lista de contatos.html"_s));
}

void JanelasTest::calendarOpensOnToday() {
    auto* c = kit::showForm<frmcalendario>();
    // The calendar opens on the current day as the test environment gives it.
    QCOMPARE(c->Calendar1->selectedDate(), QDate(2026, 12, 14));
    QCOMPARE(c->windowTitle(), u"Calendário"_s);
    kit::unloadForm(c);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void JanelasTest::resizer_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("novaLargura");
    QTest::addColumn<QRect>("antes");
    QTest::addColumn<QRect>("depois");
    // The window starts 800 wide and holds a control at x=100 with width 200. Tag 2 moves it by
    // the full change in width: to 500 at 1200 and to -200 at 500. Tag 1 moves it to 150 at 1200,
    // tag 3 moves it to 0 at 500, and x.1 widens it to 300. An empty tag or an all-letter tag
    // leaves it untouched.
    const QRect r(100, 50, 200, 40);
    QTest::newRow("1 cresce") << "1" << 1200 << r << QRect(150, 50, 200, 40);
    QTest::newRow("2 cresce") << "2" << 1200 << r << QRect(500, 50, 200, 40);
    QTest::newRow("3 encolhe") << "3" << 500 << r << QRect(0, 50, 200, 40);
    QTest::newRow("2 encolhe") << "2" << 500 << r << QRect(-200, 50, 200, 40);
    QTest::newRow("largura 1") << "x.1" << 1200 << r << QRect(100, 50, 300, 40);
    QTest::newRow("sem tag") << "" << 1200 << r << r;
    QTest::newRow("letras") << "abcd" << 1200 << r << r;
}

void JanelasTest::resizer() {
    QFETCH(QString, tag);
    QFETCH(int, novaLargura);
    QFETCH(QRect, antes);
    QFETCH(QRect, depois);
    QWidget janela;
    janela.resize(800, 600);
    auto* c = new QLabel(&janela);
    c->setGeometry(antes);
    c->setProperty("tag", tag);
    ControlResizer r;
    // InitResizer records the window's width, and later resizes are measured from it.
    r.InitResizer(&janela);
    QCOMPARE(r.origWidth, 800);
    janela.resize(novaLargura, 600);
    // After each resize the recorded width becomes the new width, so the next resize is measured
    // from here.
    r.FormResized(&janela);
    QCOMPARE(c->geometry(), depois);
    QCOMPARE(r.origWidth, novaLargura);
    // No row, including the one with letters, raises a message.
    QVERIFY(env->messages.shown.isEmpty());
}

void JanelasTest::resizerNotInitialised() {
    QWidget janela;
    auto* c = new QLabel(&janela);
    c->setGeometry(10, 10, 50, 20);
    c->setProperty("tag", u"2222"_s);
    ControlResizer r;
    // Calling FormResized before InitResizer shows one exclamation message with the error text and
    // moves nothing.
    r.FormResized(&janela);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].text,
             u"Ocorreu o seguinte erro: 80000\r\nInitiate resize module before resizing"_s);
    QCOMPARE(env->messages.shown[0].icon, platform::MsgIcon::Exclamation);
    QCOMPARE(c->geometry(), QRect(10, 10, 50, 20));
}

void JanelasTest::resizerMinimisedThenRestored() {
    QWidget janela;
    janela.resize(800, 600);
    auto* c = new QLabel(&janela);
    c->setGeometry(100, 100, 50, 20);
    c->setProperty("tag", u"22"_s);
    ControlResizer r;
    r.InitResizer(&janela);
    r.wasMinimized = true; // a resize notice came while minimised
    janela.resize(900, 700);
    r.FormResized(&janela); // restored to the normal state: nothing moves
    QCOMPARE(c->geometry(), QRect(100, 100, 50, 20));
    // That resize clears the flag, so the next resize acts.
    QVERIFY(!r.wasMinimized);
    // Two resizes in a row: the second is measured from the first.
    r.InitResizer(&janela);
    janela.resize(1000, 700);
    r.FormResized(&janela);
    janela.resize(1050, 750);
    r.FormResized(&janela);
    QCOMPARE(c->geometry(), QRect(250, 150, 50, 20));
}

void JanelasTest::everyShownButtonHasAName_data() {
    QTest::addColumn<QString>("janela");
    // One row for each table entry, named by its key.
    for (const auto& [nome, janela] : janelas())
        QTest::newRow(qPrintable(nome)) << nome;
}

// A screen reader reads every button it meets by a name: its caption, or for a button that
// shows only a picture, a short name of its own.
void JanelasTest::everyShownButtonHasAName() {
    QFETCH(QString, janela);
    const Janela& j = janelas().at(janela);
    // A QPointer, so a panel click that closes the window makes the QVERIFY after it fail instead
    // of touching a deleted widget.
    QPointer<QWidget> w = j.abrir();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCoreApplication::processEvents();
    QStringList semNome = botoesSemNome(w);
    for (const QString& botao : j.paineis) {
        auto* b = w->findChild<QPushButton*>(botao);
        // A button named in the table must exist and be visible, or the row fails and names it.
        QVERIFY2(b && b->isVisible(), qPrintable(botao));
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(w);
        // Each panel is checked after its switch, because its buttons were invisible and skipped
        // before.
        semNome << botoesSemNome(w);
    }
    semNome.removeDuplicates();
    // On failure the message lists the path of every button with no name.
    QVERIFY2(semNome.isEmpty(), qPrintable(semNome.join(u", "_s)));
}

PANDORIM_TEST_MAIN(JanelasTest)
#include "test_janelas.moc"
