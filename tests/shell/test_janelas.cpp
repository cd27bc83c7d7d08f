#include "comum/ajudantes.h"
#include "comum/frmcarregando.h"
#include "environment.h"
#include "platform/kit/form.h"
#include "shell/controlresizer.h"
#include "shell/frmcalendario.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace testing_support;

class JanelasTest : public QObject {
    Q_OBJECT
private slots:
    void cancelClosesProgressWindowAndRaisesFlag();
    void fixarJanelaStates();
    void abrirArquivoOpensLocalFile();
    void calendarOpensOnToday();
    void resizer_data();
    void resizer();
    void resizerNotInitialised();
    void resizerMinimisedThenRestored();
};

void JanelasTest::cancelClosesProgressWindowAndRaisesFlag() {
    TestEnvironment env;
    cancelarCarregamento = false;
    QPointer<frmcarregando> f = kit::showForm<frmcarregando>();
    QVERIFY(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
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
    QVERIFY(kit::loadedForm<frmadicionando>());
    kit::unloadForm(a);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void JanelasTest::fixarJanelaStates() {
    TestEnvironment env;
    QWidget w;
    w.show();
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
    TestEnvironment env;
    abrirArquivo(u"/tmp/lista de contatos.html"_s, nullptr);
    QCOMPARE(env.shell.opened.size(), 1);
    QCOMPARE(env.shell.opened[0], QUrl::fromLocalFile(u"/tmp/lista de contatos.html"_s));
}

void JanelasTest::calendarOpensOnToday() {
    TestEnvironment env;
    auto* c = kit::showForm<frmcalendario>();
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
    TestEnvironment env;
    QWidget janela;
    janela.resize(800, 600);
    auto* c = new QLabel(&janela);
    c->setGeometry(antes);
    c->setProperty("tag", tag);
    ControlResizer r;
    r.InitResizer(&janela);
    QCOMPARE(r.origWidth, 800);
    janela.resize(novaLargura, 600);
    r.FormResized(&janela);
    QCOMPARE(c->geometry(), depois);
    QCOMPARE(r.origWidth, novaLargura);
    QVERIFY(env.messages.shown.isEmpty());
}

void JanelasTest::resizerNotInitialised() {
    TestEnvironment env;
    QWidget janela;
    auto* c = new QLabel(&janela);
    c->setGeometry(10, 10, 50, 20);
    c->setProperty("tag", u"2222"_s);
    ControlResizer r;
    r.FormResized(&janela);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].text,
             u"Ocorreu o seguinte erro: 80000\r\nInitiate resize module before resizing"_s);
    QCOMPARE(env.messages.shown[0].icon, platform::MsgIcon::Exclamation);
    QCOMPARE(c->geometry(), QRect(10, 10, 50, 20));
}

void JanelasTest::resizerMinimisedThenRestored() {
    TestEnvironment env;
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
    QVERIFY(!r.wasMinimized);
    // Two resizes in a row: the second is measured from the first.
    r.InitResizer(&janela);
    janela.resize(1000, 700);
    r.FormResized(&janela);
    janela.resize(1050, 750);
    r.FormResized(&janela);
    QCOMPARE(c->geometry(), QRect(250, 150, 50, 20));
}

PANDORIM_TEST_MAIN(JanelasTest)
#include "test_janelas.moc"
