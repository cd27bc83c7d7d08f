#include "environment.h"
#include "platform/kit/background.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/form.h"
#include "platform/kit/inputhelpers.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/optionbutton.h"
#include "platform/kit/recordlist.h"
#include "platform/kit/widgets.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

using namespace testing_support;

namespace {

// What the test windows did, in order: "load A", "unload A", ...
QStringList journal;

// The constructor builds the design; the load steps change it, so a reload shows whether
// both ran again.
template <const char* Name> class LoggedForm : public kit::Form {
public:
    LoggedForm() { label = new QLabel(QStringLiteral("design"), this); }
    QLabel* label;

protected:
    void loadEvent() override {
        journal << QStringLiteral("load ") + QString::fromLatin1(Name);
        label->setText(label->text() + QStringLiteral(" loaded"));
    }
    void unloadEvent() override {
        journal << QStringLiteral("unload ") + QString::fromLatin1(Name);
    }
};

constexpr char kA[] = "A";
constexpr char kB[] = "B";
constexpr char kC[] = "C";
using FormA = LoggedForm<kA>;
using FormB = LoggedForm<kB>;
using FormC = LoggedForm<kC>;

// Its construction and its load steps reach the window through the registry, as procedures
// called from a load handler do.
class SelfReachingForm : public kit::Form {
public:
    SelfReachingForm() { builtReached = kit::form<SelfReachingForm>() == this; }
    bool builtReached = false;
    bool loadReached = false;

protected:
    void loadEvent() override {
        journal << QStringLiteral("load self");
        kit::form<SelfReachingForm>()->setWindowTitle(QStringLiteral("filled while loading"));
        loadReached = kit::loadedForm<SelfReachingForm>() == this;
    }
};

// Its unload steps unload every other window, as the main window's do.
class MainForm : public kit::Form {
protected:
    void unloadEvent() override {
        journal << QStringLiteral("unload main");
        kit::unloadAllForms();
        journal << QStringLiteral("main done");
    }
};

class RefusingForm : public kit::Form {
protected:
    bool queryUnload() override {
        journal << QStringLiteral("refuse");
        return false;
    }
};

class IgnoringForm : public kit::Form {
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

class DroppableEdit : public kit::LineEdit {
public:
    using kit::LineEdit::LineEdit;
    void drop(QDropEvent* event) { dropEvent(event); }
};

void runDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Where each line shown by `box` starts in its text, and how long it is.
QList<QPair<int, int>> shownLines(QPlainTextEdit* box) {
    QList<QPair<int, int>> lines;
    QAbstractTextDocumentLayout* layout = box->document()->documentLayout();
    for (QTextBlock b = box->document()->firstBlock(); b.isValid(); b = b.next()) {
        layout->blockBoundingRect(b); // lays the block out
        for (int i = 0; i < b.layout()->lineCount(); ++i) {
            const QTextLine line = b.layout()->lineAt(i);
            lines.append({b.position() + line.textStart(), line.textLength()});
        }
    }
    return lines;
}

QImage snapshot(QWidget* w) {
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class KitTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void backgroundPictureLoads();

    void registryLoadsOnceAndReloadsAfterUnload();
    void loadStepsReachTheWindowBeingLoaded();
    void closeBoxUnloadsUnlessRefused();
    void writingAfterTheUserClosedIsSafe();
    void unloadAllGoesBackwardsAndStopsAtARefusal();
    void unloadAllGoesBackwardsAndStopsAtARefusal_data();

    void backgroundFromTheProgramFolder();
    void panelPictureHidesTheWindowBehind_data();
    void panelPictureHidesTheWindowBehind();

    void lineEditLimitsTypingOnly();
    void multiLineBoxWrapsAsWordWrap_data();
    void multiLineBoxWrapsAsWordWrap();

    void datePickerEmptyAndSet_data();
    void datePickerEmptyAndSet();
    void datePickerUserEditing();
    void datePickerTypedThenSaved_data();
    void datePickerTypedThenSaved();
    void datePickerCalendar();
    void screenReadersHearCaptionsAndValues();

    void recordListRowsKeysAndColumns();
    void recordListCurrentRowAndSorting();
    void recordListMouse();
    void recordListKeyboardWithHiddenKeyColumn();

    void focusHighlightAndEnter();
    void optionButtonRunsOnlyOnChange();
};

void KitTest::init() {
    journal.clear();
}

void KitTest::cleanup() {
    // Windows a test left loaded (refusing ones included) go, so tests stay apart.
    const QList<QWidget*> left = kit::loadedForms();
    for (QWidget* w : left)
        delete w;
    runDeferredDeletes();
    QVERIFY(kit::loadedForms().isEmpty());
}

void KitTest::registryLoadsOnceAndReloadsAfterUnload() {
    QVERIFY(!kit::loadedForm<FormA>());
    FormA* first = kit::form<FormA>();
    QCOMPARE(kit::form<FormA>(), first);
    QCOMPARE(kit::loadedForm<FormA>(), first);
    QVERIFY(!first->isVisible()); // loaded, not shown
    QCOMPARE(kit::showForm<FormA>(), first);
    QVERIFY(first->isVisible());
    QCOMPARE(journal, QStringList({QStringLiteral("load A")}));
    first->label->setText(QStringLiteral("changed"));

    QPointer<FormA> guard(first);
    kit::unloadForm(first);
    QCOMPARE(journal, QStringList({QStringLiteral("load A"), QStringLiteral("unload A")}));
    // Forgotten at once, destroyed when the event loop next runs.
    QVERIFY(!kit::loadedForm<FormA>());
    QVERIFY(kit::loadedForms().isEmpty());
    QVERIFY(!guard.isNull());
    runDeferredDeletes();
    QVERIFY(guard.isNull());

    FormA* second = kit::form<FormA>();
    QCOMPARE(journal, QStringList({QStringLiteral("load A"), QStringLiteral("unload A"),
                                   QStringLiteral("load A")}));
    QCOMPARE(second->label->text(), QStringLiteral("design loaded")); // design and load afresh

    kit::unloadForm(nullptr); // ignored
    QCOMPARE(kit::loadedForms().size(), 1);
}

void KitTest::loadStepsReachTheWindowBeingLoaded() {
    SelfReachingForm* w = kit::form<SelfReachingForm>();
    QVERIFY(w->builtReached);
    QVERIFY(w->loadReached);
    QCOMPARE(w->windowTitle(), QStringLiteral("filled while loading"));
    QCOMPARE(journal, QStringList({QStringLiteral("load self")}));
    QCOMPARE(kit::loadedForms(), QList<QWidget*>({w}));
}

void KitTest::closeBoxUnloadsUnlessRefused() {
    FormA* a = kit::showForm<FormA>();
    QVERIFY(QTest::qWaitForWindowExposed(a));
    QPointer<FormA> guard(a);
    QVERIFY(a->windowHandle()->close()); // what the window system does for the close box
    QCOMPARE(journal, QStringList({QStringLiteral("load A"), QStringLiteral("unload A")}));
    QVERIFY(!kit::loadedForm<FormA>());
    runDeferredDeletes();
    QVERIFY(guard.isNull());

    // A window that refuses, in either way, stays loaded and visible.
    RefusingForm* refusing = kit::showForm<RefusingForm>();
    IgnoringForm* ignoring = kit::showForm<IgnoringForm>();
    QVERIFY(QTest::qWaitForWindowExposed(ignoring));
    refusing->windowHandle()->close();
    ignoring->windowHandle()->close();
    kit::unloadForm(ignoring);
    runDeferredDeletes();
    QCOMPARE(kit::loadedForm<RefusingForm>(), refusing);
    QCOMPARE(kit::loadedForm<IgnoringForm>(), ignoring);
    QVERIFY(refusing->isVisible() && ignoring->isVisible());
    QCOMPARE(journal.count(QStringLiteral("refuse")), 1);
}

void KitTest::writingAfterTheUserClosedIsSafe() {
    // A long operation drives a progress window that the user closes half-way.
    kit::showForm<FormB>();
    for (int i = 0; i < 5; ++i) {
        if (i == 2)
            kit::loadedForm<FormB>()->close();
        runDeferredDeletes(); // the events the operation lets run
        if (auto* progress = kit::loadedForm<FormB>())
            progress->label->setText(QString::number(i));
    }
    QVERIFY(!kit::loadedForm<FormB>());

    // Reaching it through form<W>() after the close loads it again, hidden, from its design.
    FormB* again = kit::form<FormB>();
    again->label->setText(QStringLiteral("4"));
    QVERIFY(!again->isVisible());
    QCOMPARE(journal, QStringList({QStringLiteral("load B"), QStringLiteral("unload B"),
                                   QStringLiteral("load B")}));
}

void KitTest::unloadAllGoesBackwardsAndStopsAtARefusal_data() {
    QTest::addColumn<bool>("withRefusal");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("stillLoaded");
    QTest::newRow("all unload") << false
                                << QStringList(
                                       {QStringLiteral("load A"), QStringLiteral("load B"),
                                        QStringLiteral("load C"), QStringLiteral("unload main"),
                                        QStringLiteral("unload C"), QStringLiteral("unload B"),
                                        QStringLiteral("unload A"), QStringLiteral("main done")})
                                << 0;
    // B is loaded after the refusing window; A before it stays loaded as well.
    QTest::newRow("refusal stops")
        << true
        << QStringList({QStringLiteral("load A"), QStringLiteral("load B"),
                        QStringLiteral("load C"), QStringLiteral("unload main"),
                        QStringLiteral("unload C"), QStringLiteral("unload B"),
                        QStringLiteral("refuse"), QStringLiteral("main done")})
        << 2;
}

void KitTest::unloadAllGoesBackwardsAndStopsAtARefusal() {
    QFETCH(bool, withRefusal);
    QFETCH(QStringList, expected);
    QFETCH(int, stillLoaded);
    MainForm* main = kit::showForm<MainForm>();
    kit::form<FormA>();
    if (withRefusal)
        kit::form<RefusingForm>();
    kit::form<FormB>();
    kit::form<FormC>();
    const QList<QWidget*> order = kit::loadedForms();
    QCOMPARE(order.size(), withRefusal ? 5 : 4);
    QCOMPARE(order.first(), main);
    QCOMPARE(order.last(), kit::loadedForm<FormC>());

    QVERIFY(QTest::qWaitForWindowExposed(main));
    main->windowHandle()->close();
    QCOMPARE(journal, expected);
    QVERIFY(!kit::loadedForm<MainForm>());
    QCOMPARE(kit::loadedForms().size(), stillLoaded);
    QCOMPARE(kit::loadedForm<FormA>() != nullptr, withRefusal);
}

void KitTest::backgroundFromTheProgramFolder() {
    TestEnvironment env;
    const QString file = env.programFolder() + QStringLiteral("/fundo.gif");
    const QImage picture = QImage(file).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!picture.isNull());

    auto* form = kit::form<FormA>();
    form->label->hide();
    form->resize(picture.size());
    QWidget panel;
    panel.resize(picture.size());
    const QImage plainForm = snapshot(form);
    const QImage plainPanel = snapshot(&panel);

    QVERIFY(form->loadBackground());
    QVERIFY(form->hasBackground());
    QVERIFY(kit::paintBackground(&panel));
    QVERIFY(kit::hasPaintedBackground(&panel));
    QCOMPARE(snapshot(form), picture);
    QCOMPARE(snapshot(&panel), picture);
    QVERIFY(snapshot(form) != plainForm);

    // Scaled to a window of another size: the corners still come from the picture.
    form->resize(picture.width() * 2, picture.height() * 2);
    const QImage big = snapshot(form);
    QCOMPARE(big.size(), picture.size() * 2);
    QVERIFY(big != plainForm.scaled(big.size()));
    // A panel's first size is scaled on a worker thread before its first paint, a later one as
    // it paints: both are the smooth scaling of the picture.
    for (const QSize tamanho : {QSize(700, 530), QSize(500, 350)}) {
        panel.resize(tamanho);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(snapshot(&panel),
                 picture.scaled(tamanho, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    panel.resize(picture.size());

    QVERIFY(QFile::remove(file));
    QVERIFY(!form->loadBackground());
    QVERIFY(!form->hasBackground());
    QVERIFY(!kit::paintBackground(&panel));
    QVERIFY(!kit::hasPaintedBackground(&panel));
    form->resize(picture.size());
    QCOMPARE(snapshot(form), plainForm);
    QCOMPARE(snapshot(&panel), plainPanel);

    // Something that is no picture is as good as a missing one.
    QFile bad(file);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("GIF89a not really");
    bad.close();
    QVERIFY(!form->loadBackground());
    QVERIFY(!kit::paintBackground(&panel));
}

namespace {

// A window that paints itself magenta and keeps the area of its last paint.
class PaintedWindow : public QWidget {
public:
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* event) override {
        painted = event->region();
        QPainter(this).fillRect(rect(), Qt::magenta);
    }
};

} // namespace

// A panel whose picture covers it spares the window behind from painting that area; a picture
// with transparent parts, or none, lets the window show through.
void KitTest::panelPictureHidesTheWindowBehind_data() {
    QTest::addColumn<QString>("figura"); // "" leaves no picture file
    QTest::addColumn<bool>("cobre");
    QTest::newRow("figura sem transparência") << QStringLiteral("opaca") << true;
    QTest::newRow("figura com transparência") << QStringLiteral("transparente") << false;
    QTest::newRow("sem figura") << QString() << false;
}

void KitTest::panelPictureHidesTheWindowBehind() {
    QFETCH(QString, figura);
    QFETCH(bool, cobre);
    TestEnvironment env;
    const QString file = env.programFolder() + QStringLiteral("/fundo.gif");
    if (figura.isEmpty()) {
        QVERIFY(QFile::remove(file));
    } else if (figura == QLatin1String("transparente")) {
        QImage comFuro = QImage(file).convertToFormat(QImage::Format_ARGB32);
        QRect furo(0, 0, comFuro.width() / 4, comFuro.height() / 4);
        furo.moveCenter(comFuro.rect().center());
        comFuro.fill(Qt::transparent); // then the picture again, but for a hole in its middle
        QPainter pintor(&comFuro);
        pintor.setClipRegion(QRegion(comFuro.rect()).subtracted(furo));
        pintor.drawImage(0, 0, QImage(file));
        pintor.end();
        QVERIFY(comFuro.save(file, "PNG")); // read by its contents, whatever the name
    }

    PaintedWindow window;
    window.resize(300, 200);
    auto* panel = new QWidget(&window);
    const QRect area(20, 20, 200, 150);
    panel->setGeometry(area);
    QCOMPARE(kit::paintBackground(panel), !figura.isEmpty());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.repaint();
    QCOMPARE(window.painted.intersects(area), !cobre);
    QVERIFY(window.painted.contains(QPoint(5, 5)));

    // What the user sees in the panel: the picture, or the window where the picture has a hole
    // or is missing.
    const QImage tela = snapshot(&window);
    const QPoint meio = area.center();
    QCOMPARE(tela.pixelColor(meio) == QColor(Qt::magenta), figura != QLatin1String("opaca"));
    if (!figura.isEmpty())
        QVERIFY(tela.pixelColor(area.topLeft()) != QColor(Qt::magenta));
}

// The kit's multi-line box lays its lines out itself, to be quick with words far wider than
// the box; they must be the very lines that Qt's word wrapping gives, after a paste, after
// typing inside a long word and after a resize.
void KitTest::multiLineBoxWrapsAsWordWrap_data() {
    QTest::addColumn<QString>("text");
    const QString longo = QString(3000, QLatin1Char('x'));
    QString palavras;
    for (int i = 0; palavras.size() < 3000; ++i)
        palavras += QStringLiteral("palavra%1 ").arg(i * 37 % 1000);
    QTest::newRow("palavras") << palavras;
    QTest::newRow("só uma palavra longa") << longo;
    QTest::newRow("palavra longa entre palavras")
        << palavras.left(200) + longo + QLatin1Char(' ') + palavras.left(300);
    QTest::newRow("duas palavras longas")
        << longo + QLatin1Char(' ') + QString(700, QLatin1Char('y')) + QStringLiteral("\nfim");
    QTest::newRow("link com barras")
        << QStringLiteral("https://exemplo.com.br/") + QString(900, QLatin1Char('a')) +
               QStringLiteral("/b?c=") + QString(900, QLatin1Char('d'));
    QTest::newRow("espaço fixo, tab e hífen oculto")
        << QString(500, QLatin1Char('m')) + QChar(0x00A0) + QString(500, QLatin1Char('n')) +
               QLatin1Char('\t') + QString(400, QLatin1Char('o')) + QChar(0x00AD) +
               QString(400, QLatin1Char('p'));
    // Longer than a long word, yet one narrow character: it fits on one line.
    QTest::newRow("acentos combinados")
        << palavras.left(30) + QLatin1Char('e') + QString(400, QChar(0x0301)) + palavras.left(300);
    QString ideogramas;
    for (int i = 0; i < 1500; ++i)
        ideogramas += QChar(0x4E00 + i * 13 % 2000);
    QTest::newRow("ideogramas") << ideogramas;
}

void KitTest::multiLineBoxWrapsAsWordWrap() {
    QFETCH(QString, text);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    QPlainTextEdit* box = kit::newPlainTextEdit(&window, "txtnota");
    auto* qt = new QPlainTextEdit(&window);
    qt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(box);
    layout->addWidget(qt);
    window.resize(900, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(box->viewport()->width(), qt->viewport()->width());

    const auto same = [&] {
        QApplication::processEvents();
        QCOMPARE(kit::plainText(box), kit::plainText(qt));
        QCOMPARE(shownLines(box), shownLines(qt));
        QCOMPARE(box->document()->lineCount(), qt->document()->lineCount());
        QCOMPARE(box->verticalScrollBar()->maximum(), qt->verticalScrollBar()->maximum());
        QCOMPARE(box->horizontalScrollBar()->maximum(), 0);
    };
    QApplication::clipboard()->setText(text);
    for (QPlainTextEdit* b : {box, qt}) {
        b->setFocus();
        QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
    }
    same();
    QVERIFY(box->document()->lineCount() > 1);
    for (QPlainTextEdit* b : {box, qt}) {
        QTextCursor c = b->textCursor();
        c.setPosition(text.size() / 2);
        b->setTextCursor(c);
        QTest::keyClicks(b, QStringLiteral("ab cd"));
    }
    same();
    window.resize(500, 300);
    same();
}

void KitTest::lineEditLimitsTypingOnly() {
    QWidget window;
    auto* edit = new DroppableEdit(&window);
    new QLineEdit(&window);
    edit->setTypingLimit(50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    edit->setFocus();

    const QString stored = QString(300, QLatin1Char('x'));
    edit->setText(stored);
    QCOMPARE(edit->text(), stored); // a stored text is never cut
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("abc"));
    QCOMPARE(edit->text(), stored); // but typing cannot make it longer
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text().size(), 299);
    QTest::keyClick(edit, Qt::Key_A);
    QCOMPARE(edit->text(), stored.left(299)); // what was deleted cannot be typed back
    edit->setSelection(0, 2);
    QTest::keyClicks(edit,
                     QStringLiteral("ab")); // typing over a selection takes its place; no more fits
    QCOMPARE(edit->text(), QStringLiteral("a") + stored.left(297));

    // Typing a selection over stays within the longer of the limit and the present text.
    edit->selectAll();
    QTest::keyClicks(edit, QString(60, QLatin1Char('y')));
    QCOMPARE(edit->text(), QString(50, QLatin1Char('y')));

    // Pasting is cut to what fits.
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("12345"));
    QGuiApplication::clipboard()->setText(QString(100, QLatin1Char('p')));
    QTest::keySequence(edit, QKeySequence::Paste);
    QCOMPARE(edit->text(), QStringLiteral("12345") + QString(45, QLatin1Char('p')));
    QCOMPARE(edit->room(), 0);

    // So is the Paste of the context menu, and a drop.
    edit->clear();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                edit->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(edit, &menuEvent);
    QMenu* menu = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
            menu = m;
    QVERIFY(menu);
    QAction* paste = nullptr; // the item that shows the Paste shortcut
    const QString pasteKeys = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* a : menu->actions())
        if (a->text().endsWith(QLatin1Char('\t') + pasteKeys))
            paste = a;
    QVERIFY(paste);
    paste->trigger();
    menu->close();
    QCOMPARE(edit->text(), QString(50, QLatin1Char('p')));
    edit->setText(QString(40, QLatin1Char('k')));
    QMimeData dragged;
    dragged.setText(QString(30, QLatin1Char('d')));
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    edit->drop(&drop); // as a drag from another program ends
    QCOMPARE(edit->text().size(), 50);
    QCOMPARE(edit->text().count(QLatin1Char('d')), 10);

    // Input methods are held back as well.
    edit->clear();
    QTest::keyClicks(edit, QString(48, QLatin1Char('z')));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("ção!"));
    QCoreApplication::sendEvent(edit, &commit);
    QCOMPARE(edit->text(), QString(48, QLatin1Char('z')) + QStringLiteral("çã"));

    // No limit: typing and setting are free.
    edit->setTypingLimit(0);
    edit->setText(stored);
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("abc"));
    QCOMPARE(edit->text(), stored + QStringLiteral("abc"));
}

void KitTest::datePickerEmptyAndSet_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("full") << "14/12/2026"
                          << "14/12/2026" << QDate(2026, 12, 14);
    QTest::newRow("short day and month") << "1/2/2026"
                                         << "01/02/2026" << QDate(2026, 2, 1);
    QTest::newRow("leap day") << "29/02/2028"
                              << "29/02/2028" << QDate(2028, 2, 29);
    QTest::newRow("no slashes") << "14122026"
                                << "14/12/2026" << QDate(2026, 12, 14);
    QTest::newRow("blanks around") << " 05/06/2027 "
                                   << "05/06/2027" << QDate(2027, 6, 5);
    QTest::newRow("empty") << ""
                           << "" << QDate();
    QTest::newRow("no such day") << "31/02/2026"
                                 << "" << QDate();
    QTest::newRow("not leap") << "29/02/2027"
                              << "" << QDate();
    QTest::newRow("month 13") << "01/13/2026"
                              << "" << QDate();
    QTest::newRow("stored form") << "2026/12/14"
                                 << "" << QDate();
    QTest::newRow("two-digit year") << "14/12/26"
                                    << "" << QDate();
    QTest::newRow("words") << "amanhã"
                           << "" << QDate();
}

void KitTest::datePickerEmptyAndSet() {
    QFETCH(QString, input);
    QFETCH(QString, text);
    QFETCH(QDate, date);
    kit::DatePicker picker;
    QVERIFY(!picker.hasDate());
    QCOMPARE(picker.text(), QString());
    QVERIFY(picker.date().isNull());

    // From a picker holding another date, so that "no date" must really clear it.
    picker.setDate(QDate(2000, 1, 1));
    QSignalSpy changed(&picker, &kit::DatePicker::dateChanged);
    picker.setText(input);
    QCOMPARE(picker.text(), text);
    QCOMPARE(picker.date(), date);
    QCOMPARE(picker.hasDate(), date.isValid());
    QCOMPARE(picker.lineEdit()->text(), text); // what the user sees
    QCOMPARE(changed.count(), 1);

    picker.setText(input); // the same again is no change
    QCOMPARE(changed.count(), 1);
    picker.clear();
    QVERIFY(!picker.hasDate());
    QCOMPARE(picker.text(), QString());
    QCOMPARE(changed.count(), date.isValid() ? 2 : 1);
}

void KitTest::datePickerUserEditing() {
    TestEnvironment env;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* picker = new kit::DatePicker;
    auto* other = new QLineEdit;
    layout->addWidget(picker);
    layout->addWidget(other);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy changed(picker, &kit::DatePicker::dateChanged);

    picker->setFocus();
    QVERIFY(picker->lineEdit()->hasFocus());
    QTest::keyClicks(picker->lineEdit(), QStringLiteral("5/3/2027"));
    QCOMPARE(picker->date(), QDate(2027, 3, 5));
    QTest::keyClick(picker->lineEdit(), Qt::Key_Return);
    QCOMPARE(picker->lineEdit()->text(), QStringLiteral("05/03/2027"));

    // Letters cannot be typed; a date left half-typed goes back to the last whole one, and the
    // user is told.
    picker->lineEdit()->selectAll();
    QTest::keyClicks(picker->lineEdit(), QStringLiteral("x1/1"));
    QCOMPARE(picker->lineEdit()->text(), QStringLiteral("1/1"));
    QCOMPARE(picker->date(), QDate(2027, 3, 5));
    other->setFocus(Qt::TabFocusReason);
    QCOMPARE(picker->lineEdit()->text(), QStringLiteral("05/03/2027"));
    QCOMPARE(env.messages.shown.size(), 1);
    // Going to another window puts the date back too, without a message over that window.
    picker->setFocus(Qt::TabFocusReason);
    picker->lineEdit()->selectAll();
    QTest::keyClicks(picker->lineEdit(), QStringLiteral("31/02/2027"));
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(picker->lineEdit(), &away);
    QCOMPARE(picker->lineEdit()->text(), QStringLiteral("05/03/2027"));
    QCOMPARE(env.messages.shown.size(), 1);

    // The user can empty it.
    picker->setFocus();
    picker->lineEdit()->selectAll();
    QTest::keyClick(picker->lineEdit(), Qt::Key_Delete);
    QVERIFY(!picker->hasDate());
    QCOMPARE(picker->text(), QString());
    QCOMPARE(changed.count(), 2);

    picker->setBackgroundColor(QColor(1, 2, 3));
    QCOMPARE(picker->backgroundColor(), QColor(1, 2, 3));
}

// The user types into a picker that holds a date and then clicks a save button, whose handler
// reads the picker: it gets the date the field shows, and text that is no date is never dropped
// without a word.
void KitTest::datePickerTypedThenSaved_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("warned");
    QTest::newRow("whole date") << "5/3/2027"
                                << "05/03/2027" << false;
    QTest::newRow("without slashes") << "05032027"
                                     << "05/03/2027" << false;
    QTest::newRow("no such day") << "31/02/1990"
                                 << "01/05/2020" << true;
    QTest::newRow("not leap") << "29/02/2027"
                              << "01/05/2020" << true;
    QTest::newRow("half typed") << "01/02/19"
                                << "01/05/2020" << true;
    QTest::newRow("digits short of a date") << "010219"
                                            << "01/05/2020" << true;
    QTest::newRow("emptied") << ""
                             << "" << false;
}

void KitTest::datePickerTypedThenSaved() {
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(bool, warned);
    TestEnvironment env;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* caption = new QLabel(QStringLiteral("Data de cadastro"), &window);
    auto* picker = new kit::DatePicker(&window);
    caption->setBuddy(picker);
    auto* save = new QPushButton(QStringLiteral("OK"), &window);
    layout->addWidget(caption);
    layout->addWidget(picker);
    layout->addWidget(save);
    QStringList reads;
    QObject::connect(save, &QPushButton::clicked, &window, [&] { reads << picker->text(); });
    picker->setDate(QDate(2020, 5, 1));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    picker->setFocus(Qt::TabFocusReason);
    picker->lineEdit()->selectAll(); // typed over the date it shows
    if (typed.isEmpty())
        QTest::keyClick(picker->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(picker->lineEdit(), typed);
    QTest::mouseClick(save, Qt::LeftButton);

    QCOMPARE(reads, QStringList{saved});
    QCOMPARE(picker->lineEdit()->text(), saved); // the field shows what was saved
    QCOMPARE(env.messages.shown.size(), warned ? 1 : 0);
    if (warned) {
        const auto& m = env.messages.shown.front();
        QCOMPARE(m.title, QStringLiteral("Data inválida"));
        QVERIFY2(m.text.contains(typed) && m.text.contains(QStringLiteral("Data de cadastro")),
                 qPrintable(m.text));
    }
}

void KitTest::datePickerCalendar() {
    TestEnvironment env; // today is 14/12/2026
    kit::DatePicker picker;
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QTest::mouseClick(picker.calendarButton(), Qt::LeftButton);
    QVERIFY(picker.isCalendarShown());
    QCOMPARE(picker.calendar()->selectedDate(), QDate(2026, 12, 14)); // no date: opens on today
    emit picker.calendar()->clicked(QDate(2026, 12, 25));
    QVERIFY(!picker.isCalendarShown());
    QCOMPARE(picker.text(), QStringLiteral("25/12/2026"));

    picker.showCalendar();
    QCOMPARE(picker.calendar()->selectedDate(), QDate(2026, 12, 25)); // opens on its date
}

void KitTest::screenReadersHearCaptionsAndValues() {
    const auto nome = [](QObject* o) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
        return i ? i->text(QAccessible::Name) : QStringLiteral("(none)");
    };
    QWidget janela;
    auto* v = new QVBoxLayout(&janela);
    auto* rotulo = new QLabel(QStringLiteral("Vencimento / pgto:"), &janela);
    auto* comRotulo = new kit::DatePicker(&janela);
    rotulo->setBuddy(comRotulo);
    auto* semRotulo = new kit::DatePicker(&janela);
    auto* valor =
        new QLabel(QStringLiteral("Você tem 3 contato(s) no período informado."), &janela);
    v->addWidget(rotulo);
    v->addWidget(comRotulo);
    v->addWidget(semRotulo);
    v->addWidget(valor);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    // The typed field of a picker is read by its caption; one without a caption by "Data".
    QCOMPARE(nome(comRotulo->lineEdit()), QStringLiteral("Vencimento / pgto:"));
    QCOMPARE(nome(semRotulo->lineEdit()), QStringLiteral("Data"));
    // The buttons that show only a picture: the field's clear button, the calendar's button
    // and, in the calendar, the buttons to the previous and next month.
    const auto limpar = comRotulo->lineEdit()->findChildren<QToolButton*>();
    QCOMPARE(limpar.size(), 1);
    QCOMPARE(nome(limpar.front()), QStringLiteral("Limpar data"));
    QCOMPARE(limpar.front()->toolTip(), QStringLiteral("Limpar data"));
    QCOMPARE(nome(comRotulo->calendarButton()), QStringLiteral("Abrir calendário"));
    QCOMPARE(nome(comRotulo->calendar()->findChild<QToolButton*>(
                 QStringLiteral("qt_calendar_prevmonth"))),
             QStringLiteral("Mês anterior"));
    QCOMPARE(nome(comRotulo->calendar()->findChild<QToolButton*>(
                 QStringLiteral("qt_calendar_nextmonth"))),
             QStringLiteral("Próximo mês"));
    // A label that shows a value is read by the value.
    QCOMPARE(nome(valor), valor->text());
    valor->setText(QStringLiteral("Nenhum"));
    QCOMPARE(nome(valor), QStringLiteral("Nenhum"));
}

void KitTest::recordListRowsKeysAndColumns() {
    kit::RecordList list;
    list.setColumns({{QStringLiteral("Data"), 1500},
                     {QStringLiteral("Hora"), 1000},
                     {QStringLiteral("Título"), 3000}});
    QCOMPARE(list.columnCount(), 3);
    QCOMPARE(list.headerText(2), QStringLiteral("Título"));
    QCOMPARE(list.columnWidth(0), 100);
    QCOMPARE(list.columnWidth(2), 200);
    list.setColumnsMm({{QStringLiteral("Código"), 2540}, {QStringLiteral("Nome"), 1270}});
    QCOMPARE(list.columnCount(), 2);
    QCOMPARE(list.columnWidth(0), 96);
    QCOMPARE(list.columnWidth(1), 48);

    QCOMPARE(list.addRow(QStringLiteral("7")), 0);
    QCOMPARE(list.addRow(QStringLiteral("9")), 1);
    list.setCell(1, 1, QStringLiteral("Maria "));
    list.setRowKey(1, 9);
    list.setRowBackground(1, QColor(255, 0, 0));
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(list.cell(1, 0), QStringLiteral("9"));
    QCOMPARE(list.cell(1, 1), QStringLiteral("Maria ")); // as set, blank included
    QCOMPARE(list.cell(0, 1), QString());
    QCOMPARE(list.rowKey(1), QVariant(9));
    QVERIFY(!list.rowKey(0).isValid());
    QCOMPARE(list.rowBackground(1), QColor(255, 0, 0));
    QVERIFY(!list.rowBackground(0).isValid());
    list.setRowBackground(1, QColor());
    QVERIFY(!list.rowBackground(1).isValid());

    // Out of range: nothing happens and nothing is read.
    list.setCell(5, 0, QStringLiteral("x"));
    list.setRowKey(-1, 1);
    QCOMPARE(list.cell(5, 0), QString());
    QCOMPARE(list.cell(-1, 0), QString());
    QVERIFY(!list.rowKey(2).isValid());
    QCOMPARE(list.rowCount(), 2);

    list.clearRows();
    QCOMPARE(list.rowCount(), 0);
    QCOMPARE(list.columnCount(), 2); // the headers stay
    QCOMPARE(list.currentRow(), -1);
    QVERIFY(!list.isSortingEnabled());
    QVERIFY(list.verticalHeader()->isHidden()); // no row numbers, no tree: a plain list
}

void KitTest::recordListCurrentRowAndSorting() {
    kit::RecordList list;
    list.setColumns({{QStringLiteral("Descrição"), 1500}, {QStringLiteral("Senha"), 1500}});
    QCOMPARE(list.currentRow(), -1);
    const QStringList names = {QStringLiteral("banco"), QStringLiteral("Água"),
                               QStringLiteral("casa"), QStringLiteral("abelha"),
                               QStringLiteral("Banco")};
    for (int i = 0; i < names.size(); ++i) {
        list.addRow(names[i]);
        list.setCell(i, 1, QString::number(i));
        list.setRowKey(i, i * 10);
    }
    QCOMPARE(list.currentRow(), 0); // the first row added is selected
    QCOMPARE(list.selectionModel()->selectedRows().size(), 1);
    list.setCurrentRow(2);
    QCOMPARE(list.currentRow(), 2);
    QCOMPARE(list.currentKey(), QVariant(20));

    list.sortRows(0, Qt::AscendingOrder);
    QStringList sorted;
    for (int i = 0; i < list.rowCount(); ++i)
        sorted << list.cell(i, 0);
    // Without regard to case or accents; equal texts keep their order.
    QCOMPARE(sorted,
             QStringList({QStringLiteral("abelha"), QStringLiteral("Água"), QStringLiteral("banco"),
                          QStringLiteral("Banco"), QStringLiteral("casa")}));
    QCOMPARE(list.rowKey(1), QVariant(10)); // keys and cells travel with their rows
    QCOMPARE(list.cell(1, 1), QStringLiteral("1"));
    QCOMPARE(list.currentKey(), QVariant(20)); // "casa" is still the current row
    QCOMPARE(list.currentRow(), 4);

    list.sortRows(1, Qt::DescendingOrder,
                  [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    QCOMPARE(list.cell(0, 1), QStringLiteral("4"));
    QCOMPARE(list.cell(4, 1), QStringLiteral("0"));
    list.setSortArrow(1, Qt::DescendingOrder);
    QVERIFY(list.header()->isSortIndicatorShown());
    QCOMPARE(list.header()->sortIndicatorSection(), 1);

    list.setCurrentRow(-1);
    QCOMPARE(list.currentRow(), -1);
    QVERIFY(!list.currentKey().isValid());
}

void KitTest::recordListMouse() {
    kit::RecordList list;
    list.setColumns({{QStringLiteral("A"), 1500}, {QStringLiteral("B"), 1500}});
    list.resize(300, 300);
    list.addRow(QStringLiteral("um"));
    list.addRow(QStringLiteral("dois"));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy doubles(&list, &kit::RecordList::rowDoubleClicked);
    QSignalSpy rights(&list, &kit::RecordList::rightClicked);
    QSignalSpy headers(&list, &kit::RecordList::headerClicked);

    const QPoint second = list.rowRect(1).center();
    const QPoint empty(10, list.viewport()->height() - 5);
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, second);
    QCOMPARE(rights.count(), 1);
    QCOMPARE(rights[0][0].toInt(), 1);
    QCOMPARE(rights[0][1].toPoint(), list.viewport()->mapToGlobal(second));
    QCOMPARE(list.currentRow(), 1); // the right button selects the row first
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, empty);
    QCOMPARE(rights[1][0].toInt(), -1);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
    QTest::mouseClick(list.viewport(), Qt::MiddleButton, {}, second);
    QCOMPARE(rights.count(), 2);

    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, empty);
    QCOMPARE(doubles.count(), 2);
    QCOMPARE(doubles[0][0].toInt(), 1);
    QCOMPARE(doubles[1][0].toInt(), -1);
    QCOMPARE(list.rowCount(), 2); // nothing edited, nothing moved

    const QHeaderView* header = list.header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    QCOMPARE(headers.count(), 1);
    QCOMPARE(headers[0][0].toInt(), 1);
    QCOMPARE(list.cell(0, 0), QStringLiteral("um")); // a header click does not sort
}

// The books and CDs lists keep their código in a hidden first column: the arrow keys still
// move the selection through the rows, after filling, after setCurrentRow and after sorting.
void KitTest::recordListKeyboardWithHiddenKeyColumn() {
    kit::RecordList list;
    list.setColumnLayout({{QStringLiteral("Código"), 0, false},
                          {QStringLiteral("Título"), 1500},
                          {QStringLiteral("Autor"), 1500}});
    list.addRows({{QStringLiteral("7"), QStringLiteral("Cuca"), QStringLiteral("x")},
                  {QStringLiteral("8"), QStringLiteral("Arara"), QStringLiteral("y")},
                  {QStringLiteral("9"), QStringLiteral("Bule"), QStringLiteral("z")}},
                 {7, 8, 9});
    list.resize(300, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    list.setFocus(Qt::TabFocusReason);
    QCOMPARE(list.selectedRow(), 0);

    const auto key = [&](Qt::Key k) {
        QTest::keyClick(&list, k);
        return qMakePair(list.selectedRow(), list.currentKey().toInt());
    };
    QCOMPARE(key(Qt::Key_Down), qMakePair(1, 8));
    QCOMPARE(key(Qt::Key_End), qMakePair(2, 9));
    QCOMPARE(key(Qt::Key_Up), qMakePair(1, 8));
    QCOMPARE(key(Qt::Key_Home), qMakePair(0, 7));

    list.setCurrentRow(2);
    QCOMPARE(key(Qt::Key_Up), qMakePair(1, 8));
    list.sortRows(1, Qt::AscendingOrder); // Arara, Bule, Cuca: 8 is now the first row
    QCOMPARE(list.selectedRow(), 0);
    QCOMPARE(key(Qt::Key_Down), qMakePair(1, 9));
}

void KitTest::focusHighlightAndEnter() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* text = new QLineEdit;
    auto* editableCombo = new QComboBox;
    editableCombo->setEditable(true);
    auto* listCombo = new QComboBox;
    listCombo->addItems({QStringLiteral("um"), QStringLiteral("dois")});
    auto* picker = new kit::DatePicker;
    auto* memo = new QPlainTextEdit;
    auto* last = new QLineEdit;
    const QList<QWidget*> inputs = {text, editableCombo, listCombo, picker, memo, last};
    for (QWidget* w : inputs) {
        layout->addWidget(w);
        kit::highlightFocus(w);
        kit::highlightFocus(w); // twice is once
        kit::enterMovesToNext(w);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    for (int i = 0; i + 1 < inputs.size(); ++i) {
        QWidget* w = inputs[i];
        w->setFocus(Qt::TabFocusReason);
        QVERIFY2(kit::inputBackground(w) == kit::kFocusColor, w->metaObject()->className());
        inputs[i + 1]->setFocus(Qt::TabFocusReason);
        QVERIFY2(kit::inputBackground(w) == kit::kBlurColor, w->metaObject()->className());
        QCOMPARE(kit::inputBackground(inputs[i + 1]), kit::kFocusColor);
    }
    QCOMPARE(listCombo->palette().color(QPalette::Button), kit::kBlurColor);

    // Enter moves on through the tab order, the date picker and both combo boxes included.
    text->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(editableCombo->hasFocus());
    QTest::keyClicks(editableCombo, QStringLiteral("novo"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QVERIFY(listCombo->hasFocus());
    QCOMPARE(editableCombo->count(), 0); // Enter added no item
    QCOMPARE(editableCombo->currentText(), QStringLiteral("novo"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(picker->lineEdit()->hasFocus());
    QCOMPARE(kit::inputBackground(picker), kit::kFocusColor);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(memo->hasFocus());
    // In a multi-line box Enter starts a new line.
    QTest::keyClicks(memo, QStringLiteral("a"));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("b"));
    QVERIFY(memo->hasFocus());
    QCOMPARE(memo->toPlainText(), QStringLiteral("a\nb"));
}

void KitTest::optionButtonRunsOnlyOnChange() {
    QWidget box;
    auto* first = new QRadioButton(&box);
    auto* second = new QRadioButton(&box);
    first->setChecked(true);
    int runs = 0;
    kit::onChosen(second, &box, [&runs] { ++runs; });
    second->setChecked(true); // by code: runs
    second->setChecked(true); // no change: does not
    QCOMPARE(runs, 1);
    first->setChecked(true); // second loses its check: does not
    QCOMPARE(runs, 1);
    second->click();
    QCOMPARE(runs, 2);
}

void KitTest::backgroundPictureLoads() {
    TestEnvironment env;
    QImage img(env.programFolder() + QStringLiteral("/fundo.gif"));
    QVERIFY(!img.isNull());
    QCOMPARE(img.size(), QSize(640, 480));
}

PANDORIM_TEST_MAIN(KitTest)
#include "test_kit.moc"
