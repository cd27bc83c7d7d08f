#include "comum/conexao.h"
#include "datafiles.h"
#include "environment.h"
#include "media/frmcontrolemidia.h"
#include "noaccess.h"
#include "platform/db/connection.h"
#include "platform/db/keycache.h"
#include "platform/kit/form.h"
#include "platform/kit/recordlist.h"
#include "records/telainicial.h"
#include "registrofixture.h"
#include "shell/frmprincipal.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

using namespace Qt::StringLiterals;

using namespace testing_support;

namespace {

const QColor kVermelho(255, 0, 0);
const QColor kBranco(255, 255, 255);

struct Compromisso {
    const char* data;
    const char* titulo;
};

struct Contato {
    const char* nome;
    const char* nascimento; // nullptr: NULL
};

void semear(TestEnvironment& env, const QList<Compromisso>& compromissos,
            const QList<Contato>& contatos, const QString& arquivo = {}) {
    db::Connection c;
    QVERIFY2(c.open(arquivo.isEmpty() ? env.dataFile() : arquivo, chaveBanco()),
             qPrintable(c.lastError()));
    for (const auto& k : compromissos)
        QVERIFY2(c.execute(u"INSERT INTO compromisso (Data, hora, titulo, local, descricao) "
                           "VALUES (?, ?, ?, ?, ?)"_s,
                           {QString::fromUtf8(k.data), u" 10:30 "_s, QString::fromUtf8(k.titulo),
                            u"Escritório "_s, u"x "_s}),
                 qPrintable(c.lastError()));
    for (const auto& p : contatos)
        QVERIFY2(
            c.execute(u"INSERT INTO agenda (nome, nascimento, tel2, email) VALUES (?, ?, ?, ?)"_s,
                      {QString::fromUtf8(p.nome),
                       p.nascimento ? QVariant(QString::fromUtf8(p.nascimento)) : QVariant(),
                       u"(11) 5555-0000"_s, u" a@b.example "_s}),
            qPrintable(c.lastError()));
}

QStringList coluna(const kit::RecordList* l, int c) {
    QStringList t;
    for (int i = 0; i < l->rowCount(); ++i)
        t << l->cell(i, c);
    return t;
}

QList<bool> marcadas(const kit::RecordList* l) {
    QList<bool> m;
    for (int i = 0; i < l->rowCount(); ++i)
        m << (l->rowBackground(i) == kVermelho);
    return m;
}

// The rows of the start panel's lists at the moment the main window is first exposed; then
// runs `aoExpor`, before the window sees the event.
class LinhasAoExpor : public QObject {
public:
    explicit LinhasAoExpor(frmprincipal* w, std::function<void()> aoExpor = {})
        : janela(w), aoExpor(std::move(aoExpor)) {
        qApp->installEventFilter(this);
    }
    int compromissos = -1, aniversarios = -1;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Expose && compromissos < 0 && janela->windowHandle() &&
            objeto == janela->windowHandle() && janela->windowHandle()->isExposed()) {
            compromissos = janela->lstcompmes->rowCount();
            aniversarios = janela->lstnivermes->rowCount();
            if (aoExpor)
                aoExpor();
        }
        if (evento->type() == QEvent::Paint && objeto == janela->lstcompmes->viewport())
            ++pinturasDaLista;
        if (evento->type() == QEvent::Paint && objeto == janela->lstcompmes->verticalScrollBar())
            ++pinturasDaBarra;
        return false;
    }

public:
    int pinturasDaLista = 0; // of the appointments' list
    int pinturasDaBarra = 0; // of its vertical scroll bar

private:
    frmprincipal* janela;
    std::function<void()> aoExpor;
};

// Runs `aoPintar` as the window paints for the first time.
class PrimeiraPintura : public QObject {
public:
    PrimeiraPintura(QWidget* w, std::function<void()> aoPintar)
        : janela(w), aoPintar(std::move(aoPintar)) {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto == janela && evento->type() == QEvent::Paint && aoPintar)
            std::exchange(aoPintar, {})();
        return false;
    }

private:
    QWidget* janela;
    std::function<void()> aoPintar;
};

QStringList cabecalhos(const kit::RecordList* l) {
    QStringList t;
    for (int i = 0; i < l->columnCount(); ++i)
        t << l->headerText(i);
    return t;
}

// Notes the steps of the month's reading and holds its worker at one step, each time it gets
// there, until the test lets it go once (liberar) or the reading is stopped (Parando). A hold
// gives up after a while, so that a fault fails the test instead of hanging it.
class Etapas {
public:
    explicit Etapas(EtapaDoMes segurar) : segurar(segurar) {}
    void anotar(EtapaDoMes e) {
        std::unique_lock<std::mutex> lk(m);
        vistas << e;
        if (e == EtapaDoMes::Parando)
            ++liberacoes;
        if (e == segurar) {
            ++segurados;
            cv.notify_all();
            if (cv.wait_for(lk, std::chrono::seconds(20), [this] { return liberacoes > 0; }))
                --liberacoes;
        }
        cv.notify_all();
    }
    void liberar() {
        const std::lock_guard<std::mutex> g(m);
        ++liberacoes;
        cv.notify_all();
    }
    // How many times a worker got to the step held.
    int vezesSegurado() {
        const std::lock_guard<std::mutex> g(m);
        return segurados;
    }
    QList<EtapaDoMes> lista() {
        const std::lock_guard<std::mutex> g(m);
        return vistas;
    }

private:
    const EtapaDoMes segurar;
    std::mutex m;
    std::condition_variable cv;
    QList<EtapaDoMes> vistas;
    int segurados = 0;
    int liberacoes = 0;
};

} // namespace

class TelaInicialTest : public QObject {
    Q_OBJECT
private slots:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() {
        if (auto* f = kit::loadedForm<frmprincipal>())
            kit::unloadForm(f);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The window and its reading are gone: nothing calls the observer any more.
        observarLeituraDoMes(nullptr);
        etapas.reset();
        fecharConexao();
        env.reset();
    }
    void appointmentsOfTheMonth();
    void startPanelFillsAfterTheFirstFrame_data();
    void startPanelFillsAfterTheFirstFrame();
    void rowsReadAheadGiveWayToLaterWrites();
    void rowsReadAreTakenWithoutTheEventLoop();
    void readyStartShowsInTheFirstFrame_data();
    void readyStartShowsInTheFirstFrame();
    void startWhileTheKeyIsDerived();
    void readingBegunBeforeTheWindow_data();
    void readingBegunBeforeTheWindow();
    void sectionChosenBeforeTheKeyIsReady_data();
    void sectionChosenBeforeTheKeyIsReady();
    void sectionClickedDuringTheMonthReading();
    void closingDuringTheMonthReading_data();
    void closingDuringTheMonthReading();
    void newerReadingReplacesOneUnderWay();
    void birthdaysOfTheMonth();
    void networkPathWithDotDotAfterAFolderLink();
    void readOnlyFileShowsThePanel_data();
    void readOnlyFileShowsThePanel();
    void emptyMonth();
    void failedQueryLeavesListsEmpty();
    void mudarCorCells_data();
    void mudarCorCells();
    void mudarCorColumnText_data();
    void mudarCorColumnText();
    void mudarCorManyRows();

private:
    // Observes the month's reading from now on, holding its worker at `segurar`.
    void observar(EtapaDoMes segurar);

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<Etapas> etapas;
};

void TelaInicialTest::observar(EtapaDoMes segurar) {
    etapas = std::make_unique<Etapas>(segurar);
    observarLeituraDoMes([e = etapas.get()](EtapaDoMes x) { e->anotar(x); });
}

// The start at the default panel lists December's appointments of every year, in date order.
void TelaInicialTest::appointmentsOfTheMonth() {
    semear(*env,
           {{"2026/12/15", "amanhã"},
            {"2027/01/14", "mês que vem"},
            {"2026/12/14", "hoje"},
            {"2026/11/12", "novembro, dia 12"},
            {"2020/12/14", "outro ano"},
            {"2026/12/01", "início do mês"},
            {"2026/12/xx", "sem data"},
            {"14/12/2025", "digitada"},
            {"2026/12/32", "dia 32"}},
           {});
    if (QTest::currentTestFailed())
        return;
    auto* w = iniciarPrincipal();
    QVERIFY(!w->picprincipal->isHidden());
    const kit::RecordList* l = w->lstcompmes;
    QCOMPARE(cabecalhos(l), QStringList({u"Data"_s, u"Hora"_s, u"Título do compromisso"_s,
                                         u"Local"_s, u"Estatus"_s}));
    QCOMPARE(l->columnWidth(2), kit::RecordList::twipsToPixels(2640));
    // By the stored text: a date typed as the lists show it, and one that is no date, have
    // their places among the others.
    QCOMPARE(coluna(l, 2), QStringList({u"digitada "_s, u"outro ano "_s, u"início do mês "_s,
                                        u"hoje "_s, u"amanhã "_s, u"dia 32 "_s, u"sem data "_s}));
    QCOMPARE(coluna(l, 0), QStringList({u"14/12/2025"_s, u"14/12/2020"_s, u"01/12/2026"_s,
                                        u"14/12/2026"_s, u"15/12/2026"_s, u""_s, u""_s}));
    QCOMPARE(coluna(l, 4), QStringList({u"-365 dias"_s, u"-2191 dias"_s, u"-13 dias"_s, u"0 dias"_s,
                                        u"1 dias"_s, u""_s, u""_s}));
    QCOMPARE(l->cell(0, 1), u"10:30 "_s);
    QCOMPARE(l->cell(0, 3), u"Escritório "_s);
    // Only today's own date is red, not the same day of another year; the others are white.
    QCOMPARE(marcadas(l), QList<bool>({false, false, false, true, false, false, false}));
    QCOMPARE(l->rowBackground(0), kBranco);
    QCOMPARE(l->currentRow(), 6);
    // The rows carry their rowid; the recordsets are released, the connection stays open.
    QVERIFY(l->rowKey(0).isValid());
    QVERIFY(l->rowKey(0) != l->rowKey(1));
    QVERIFY(!rsCompromisso);
    QVERIFY(!rsAgenda);
    QVERIFY(conexao && conexao->isOpen());
    QVERIFY(env->messages.shown.isEmpty());

    // A second run rebuilds the lists instead of adding to them.
    carregarTelaInicial();
    QTRY_VERIFY(!w->lendoMes);
    QCOMPARE(l->rowCount(), 7);
    QCOMPARE(l->currentRow(), 6);
}

// A network path typed with ".." after a link to a folder names the file the system opens,
// beside the link's target: the panel shows that file's rows and every action uses it, while a
// data file where the text alone would lead stays unseen and untouched.
void TelaInicialTest::networkPathWithDotDotAfterAFolderLink() {
    const QString pasta = env->scratch(u"pasta"_s);
    QVERIFY(QDir().mkpath(pasta + u"/rede/sub"_s));
    QVERIFY(QFile::link(pasta + u"/rede/sub"_s, pasta + u"/atalho"_s));
    const QString daRede = pasta + u"/rede/dados.mdb"_s, outro = pasta + u"/dados.mdb"_s;
    QVERIFY(TestEnvironment::copyFreshDataFile(daRede));
    QVERIFY(TestEnvironment::copyFreshDataFile(outro));
    semear(*env, {{"2026/12/15", "da rede"}}, {{"Rita", "1980/12/20"}}, daRede);
    semear(*env, {{"2026/12/16", "do outro arquivo"}}, {{"Otto", "1980/12/21"}}, outro);
    if (QTest::currentTestFailed())
        return;
    QFile f(outro);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray outroAntes = f.readAll();
    f.close();
    env->settings.set(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s,
                      pasta + u"/atalho/../dados.mdb"_s);

    auto* w = iniciarPrincipal();
    QCOMPARE(coluna(w->lstcompmes, 2), QStringList({u"da rede "_s}));
    QCOMPARE(coluna(w->lstnivermes, 0), QStringList({u"Rita"_s}));
    abrirConexao();
    QVERIFY(env->messages.shown.isEmpty());
    QCOMPARE(conexao->path(), daRede);
    QVERIFY(conexao->execute(u"INSERT INTO senhas (descricao) VALUES ('nova')"_s));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), outroAntes);
}

void TelaInicialTest::readOnlyFileShowsThePanel_data() {
    QTest::addColumn<int>("versao");
    QTest::newRow("versão 3") << 3;
    QTest::newRow("versão 4, com os índices dos meses") << 4;
}

// A data file this user may only read, in a folder they may write, is used as it is: no
// message, nothing written, and the panel lists the month's rows.
void TelaInicialTest::readOnlyFileShowsThePanel() {
    QFETCH(int, versao);
    semear(*env, {{"2026/12/15", "amanhã"}, {"2026/11/15", "novembro"}}, {{"Carla", "1990/12/14"}});
    if (QTest::currentTestFailed())
        return;
    if (versao == 4)
        QVERIFY(markWithMonthIndexes(env->dataFile(), chaveBanco()));
    QFile f(env->dataFile());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    NoAccess semEscrita(env->dataFile(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    if (!semEscrita.applied())
        QSKIP("não foi possível tirar a permissão de gravação");

    auto* w = iniciarPrincipal();
    QCOMPARE(coluna(w->lstcompmes, 2), QStringList({u"amanhã "_s}));
    QCOMPARE(coluna(w->lstnivermes, 0), QStringList({u"Carla"_s}));
    abrirConexao();
    QVERIFY2(env->messages.shown.isEmpty(), qPrintable(env->messages.shown.value(0).text));
    QVERIFY(conexao && conexao->isOpen());
    QCOMPARE(conexao->schemaVersion(), versao);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), antes);
}

void TelaInicialTest::startPanelFillsAfterTheFirstFrame_data() {
    QTest::addColumn<bool>("lidasAoExpor");
    QTest::addColumn<int>("mais"); // more appointments of the month: the list scrolls
    QTest::newRow("lidas depois do primeiro quadro") << false << 0;
    QTest::newRow("lidas ao expor a janela") << true << 0;
    QTest::newRow("muitas, lidas ao expor a janela") << true << 60;
}

// The window never waits long for the start panel's rows: they are read from the moment the
// window is built, and with that reading held in its scans the window still comes into view,
// its lists empty; the rows follow. Rows whose reading ends as the first frame is about to be
// drawn are in that frame, the lists painted once: the frame waits a little for them. So is the
// scroll bar that comes with many rows.
void TelaInicialTest::startPanelFillsAfterTheFirstFrame() {
    QFETCH(bool, lidasAoExpor);
    QFETCH(int, mais);
    QList<Compromisso> compromissos = {{"2026/12/15", "amanhã"}};
    for (int i = 0; i < mais; ++i)
        compromissos.append(Compromisso{"2026/12/20", "mais um"});
    semear(*env, compromissos, {{"Carla", "2026/12/14"}});
    if (QTest::currentTestFailed())
        return;
    QVERIFY(db::pendingDerivation(arquivoBanco(), chaveBanco()).isFinished());
    // Long enough for the scan let go at the Expose to end on any machine.
    const auto espera = definirEsperaNoPrimeiroQuadro(lidasAoExpor ? std::chrono::seconds(20)
                                                                   : std::chrono::milliseconds(8));
    const auto restaurar = qScopeGuard([espera] { definirEsperaNoPrimeiroQuadro(espera); });
    observar(EtapaDoMes::Lendo);
    auto* w = kit::form<frmprincipal>();
    QVERIFY(!w->picprincipal->isHidden());
    QTRY_COMPARE(etapas->vezesSegurado(), 1);
    LinhasAoExpor aoExpor(w, [&] {
        if (lidasAoExpor)
            etapas->liberar();
    });
    int naPrimeiraPintura = -1;
    PrimeiraPintura pintura(w, [&] { naPrimeiraPintura = w->lstcompmes->rowCount(); });
    QSignalSpy inicio(w, &frmprincipal::primeiroPainelCarregado);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(aoExpor.compromissos, 0);
    QCOMPARE(aoExpor.aniversarios, 0);
    QTRY_VERIFY(naPrimeiraPintura >= 0);
    QCOMPARE(naPrimeiraPintura, lidasAoExpor ? 1 + mais : 0);
    if (!lidasAoExpor)
        etapas->liberar();
    QTRY_COMPARE(inicio.count(), 1);
    QCOMPARE(coluna(w->lstcompmes, 2).first(), u"amanhã "_s);
    QCOMPARE(w->lstcompmes->rowCount(), 1 + mais);
    QCOMPARE(coluna(w->lstnivermes, 0), QStringList({u"Carla"_s}));
    QVERIFY(conexao && conexao->isOpen());
    QVERIFY(env->messages.shown.isEmpty());
    if (lidasAoExpor) {
        QTest::qWait(100);
        QCOMPARE(aoExpor.pinturasDaLista, 1);
        QCOMPARE(w->lstcompmes->verticalScrollBar()->isVisible(), mais > 0);
        QCOMPARE(aoExpor.pinturasDaBarra, mais > 0 ? 1 : 0);
    }
}

// Rows read ahead as the window loads are the start's rows only while nothing was written
// since: a write in between (here, by another program) makes the start read again. The rows
// are in view (and the birthday list too) before the window shows.
void TelaInicialTest::rowsReadAheadGiveWayToLaterWrites() {
    semear(*env, {{"2026/12/15", "amanhã"}}, {{"Carla", "2026/12/14"}});
    if (QTest::currentTestFailed())
        return;
    QVERIFY(db::pendingDerivation(arquivoBanco(), chaveBanco()).isFinished());
    auto* w = kit::form<frmprincipal>();
    QTRY_COMPARE(coluna(w->lstcompmes, 2), QStringList({u"amanhã "_s}));
    QCOMPARE(coluna(w->lstnivermes, 0), QStringList({u"Carla"_s}));
    semear(*env, {{"2026/12/14", "hoje"}}, {});
    QSignalSpy inicio(w, &frmprincipal::primeiroPainelCarregado);
    w->show();
    QTRY_COMPARE(inicio.count(), 1);
    QCOMPARE(coluna(w->lstcompmes, 2), QStringList({u"hoje "_s, u"amanhã "_s}));
    QCOMPARE(marcadas(w->lstcompmes), QList<bool>({true, false}));
    QCOMPARE(w->lstcompmes->currentRow(), 1);
    QCOMPARE(coluna(w->lstnivermes, 0), QStringList({u"Carla"_s}));
    QVERIFY(!w->lendoMes);
}

// The rows of a reading whose scans are over can be taken into the lists at once, before the
// queued call that hands them over runs: as the window is being mapped, its start panel then
// finishes with them. Before the scans end, nothing is taken.
void TelaInicialTest::rowsReadAreTakenWithoutTheEventLoop() {
    semear(*env, {{"2026/12/15", "amanhã"}}, {{"Carla", "2026/12/14"}});
    if (QTest::currentTestFailed())
        return;
    observar(EtapaDoMes::Lidos);
    auto* w = kit::form<frmprincipal>();
    QTRY_COMPARE(etapas->vezesSegurado(), 1);
    tomarMesLido();
    QCOMPARE(w->lstcompmes->rowCount(), 0);
    etapas->liberar();
    // No event is processed meanwhile: the queued call stays queued.
    const QDeadlineTimer prazo(std::chrono::seconds(20));
    while (w->lstcompmes->rowCount() == 0 && !prazo.hasExpired()) {
        tomarMesLido();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    QCOMPARE(coluna(w->lstcompmes, 2), QStringList({u"amanhã "_s}));
    QCOMPARE(coluna(w->lstnivermes, 0), QStringList({u"Carla"_s}));
    QCOMPARE(marcadas(w->lstnivermes), QList<bool>({true}));
}

void TelaInicialTest::readyStartShowsInTheFirstFrame_data() {
    QTest::addColumn<QString>("tela");
    QTest::addColumn<bool>("noPrimeiroQuadro");
    QTest::newRow("tela inicial") << u"Tela Inicial"_s << true;
    QTest::newRow("agenda") << u"Agenda de Contato"_s << false;
}

// With the key and the month's rows ready before the window shows, the start panel is done
// before its first Expose, while the window is being mapped: that frame shows the final panel,
// with no second painting. A section's whole list still loads after the frame, which never
// waits for it.
void TelaInicialTest::readyStartShowsInTheFirstFrame() {
    QFETCH(QString, tela);
    QFETCH(bool, noPrimeiroQuadro);
    semear(*env, {{"2026/12/15", "amanhã"}}, {{"Carla", "2026/12/14"}});
    if (QTest::currentTestFailed())
        return;
    env->settings.set(u"Quintavor"_s, u"configurações"_s, u"TelaInicio"_s, tela);
    QVERIFY(db::pendingDerivation(arquivoBanco(), chaveBanco()).isFinished());
    auto* w = kit::form<frmprincipal>();
    if (noPrimeiroQuadro)
        QTRY_COMPARE(coluna(w->lstcompmes, 2), QStringList({u"amanhã "_s}));
    QSignalSpy inicio(w, &frmprincipal::primeiroPainelCarregado);
    int naPrimeiraPintura = -1, aoExpor = -1;
    auto* pintura = new PrimeiraPintura(w, [&] { naPrimeiraPintura = int(inicio.count()); });
    LinhasAoExpor exposicao(w, [&] { aoExpor = int(inicio.count()); });
    w->show();
    QTRY_VERIFY(naPrimeiraPintura >= 0);
    QCOMPARE(naPrimeiraPintura, noPrimeiroQuadro ? 1 : 0);
    QCOMPARE(aoExpor, noPrimeiroQuadro ? 1 : 0);
    QTRY_COMPARE(inicio.count(), 1);
    QVERIFY(conexao && conexao->isOpen());
    if (!noPrimeiroQuadro)
        QCOMPARE(colunaDaLista(w->lstcontato, 1, true), QStringList({u"Carla"_s}));
    QVERIFY(env->messages.shown.isEmpty());
    delete pintura;
}

// At program start the key is derived on a worker thread: the window is there at once with
// the start panel, which fills as soon as the key is ready, with the same rows.
void TelaInicialTest::startWhileTheKeyIsDerived() {
    semear(*env, {{"2026/12/15", "amanhã"}, {"2027/01/14", "mês que vem"}}, {});
    if (QTest::currentTestFailed())
        return;
    db::clearKeyCache();
    db::deriveInBackground(arquivoBanco(), chaveBanco());
    QVERIFY(!db::pendingDerivation(arquivoBanco(), chaveBanco()).isFinished());
    auto* w = kit::form<frmprincipal>();
    QVERIFY(!w->picprincipal->isHidden());
    QVERIFY(w->picagenda->isHidden());
    QVERIFY(!w->cmdinicial->isEnabled());
    QVERIFY(w->lbldata->text().contains(u"2026"_s));
    w->show();
    QTRY_COMPARE(coluna(w->lstcompmes, 2), QStringList({u"amanhã "_s}));
    QVERIFY(conexao && conexao->isOpen());
    QVERIFY(env->messages.shown.isEmpty());
    QVERIFY(db::pendingDerivation(arquivoBanco(), chaveBanco()).isFinished());
}

void TelaInicialTest::readingBegunBeforeTheWindow_data() {
    QTest::addColumn<bool>("lidasAntes");
    QTest::addColumn<bool>("outroDia");
    QTest::newRow("lidas antes da janela") << true << false;
    QTest::newRow("lidas depois") << false << false;
    QTest::newRow("de outro dia") << true << true;
}

// The month's reading begun as the program starts, before the main window exists, is the
// window's own: its rows go into the lists whether they were read before the window was built
// (there in its first frame, not before it shows) or after. One begun on another day gives
// way to a reading of today.
void TelaInicialTest::readingBegunBeforeTheWindow() {
    QFETCH(bool, lidasAntes);
    QFETCH(bool, outroDia);
    semear(*env, {{"2026/12/15", "amanhã"}}, {{"Carla", "2026/12/14"}});
    if (QTest::currentTestFailed())
        return;
    observar(EtapaDoMes::Lendo);
    if (outroDia)
        env->clock.fixed = env->clock.fixed.addDays(-1);
    lerMesAoIniciar();
    QTRY_COMPARE(etapas->vezesSegurado(), 1);
    if (lidasAntes) {
        etapas->liberar();
        QTRY_VERIFY(mesLidoSemJanela());
    }
    env->clock.fixed = QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7));
    auto* w = kit::form<frmprincipal>();
    QSignalSpy inicio(w, &frmprincipal::primeiroPainelCarregado);
    if (outroDia) {
        // Today's reading, begun as the window loads.
        QTRY_COMPARE(etapas->vezesSegurado(), 2);
        etapas->liberar();
    } else if (!lidasAntes) {
        QCOMPARE(w->lstcompmes->rowCount(), 0);
        etapas->liberar();
    }
    // Rows read before the window are not taken while it is built.
    if (lidasAntes && !outroDia)
        QCOMPARE(w->lstcompmes->rowCount(), 0);
    int naPrimeiraPintura = -1;
    PrimeiraPintura pintura(w, [&] { naPrimeiraPintura = w->lstcompmes->rowCount(); });
    w->show();
    QTRY_COMPARE(inicio.count(), 1);
    if (lidasAntes && !outroDia)
        QCOMPARE(naPrimeiraPintura, 1);
    QCOMPARE(coluna(w->lstcompmes, 2), QStringList({u"amanhã "_s}));
    QCOMPARE(coluna(w->lstcompmes, 4), QStringList({u"1 dias"_s}));
    QCOMPARE(coluna(w->lstnivermes, 0), QStringList({u"Carla"_s}));
    QCOMPARE(marcadas(w->lstnivermes), QList<bool>({true}));
    QCOMPARE(etapas->vezesSegurado(), outroDia ? 2 : 1);
    QVERIFY(!w->lendoMes);
    QVERIFY(env->messages.shown.isEmpty());
}

void TelaInicialTest::sectionChosenBeforeTheKeyIsReady_data() {
    QTest::addColumn<QString>("tela");
    QTest::addColumn<bool>("catalogo");
    QTest::newRow("tela inicial") << "Tela Inicial" << false;
    QTest::newRow("controle de midia") << "Controle de Mídia" << true;
}

// A section chosen by the user before the key is ready keeps its own list: the start
// panel's loader does not take over when the key arrives. The catalogue window, which is no
// section, still opens.
void TelaInicialTest::sectionChosenBeforeTheKeyIsReady() {
    QFETCH(QString, tela);
    QFETCH(bool, catalogo);
    semear(*env, {{"2026/12/15", "amanhã"}}, {});
    if (QTest::currentTestFailed())
        return;
    env->settings.set(u"Quintavor"_s, u"configurações"_s, u"TelaInicio"_s, tela);
    db::clearKeyCache();
    db::deriveInBackground(arquivoBanco(), chaveBanco());
    auto* w = kit::showForm<frmprincipal>();
    QSignalSpy inicio(w, &frmprincipal::primeiroPainelCarregado);
    QTest::mouseClick(w->cmdagenda, Qt::LeftButton);
    QVERIFY(!w->picagenda->isHidden());
    QVERIFY(w->picprincipal->isHidden());
    QVERIFY(!kit::loadedForm<frmcontrolemidia>());
    QTRY_VERIFY(db::pendingDerivation(arquivoBanco(), chaveBanco()).isFinished());
    QTRY_COMPARE(inicio.count(), 1);
    QCOMPARE(bool(kit::loadedForm<frmcontrolemidia>()), catalogo);
    QVERIFY(!w->picagenda->isHidden());
    QVERIFY(w->picprincipal->isHidden());
    // (The start panel, hidden, may hold the rows read ahead as the window loaded.)
    QVERIFY(env->messages.shown.isEmpty());
}

// The month's reading runs off the main thread: a section clicked while it is held in the middle
// of its scans shows its own rows at once; the start panel's rows come when the reading ends.
void TelaInicialTest::sectionClickedDuringTheMonthReading() {
    semear(*env, {{"2026/12/15", "amanhã"}, {"2026/12/14", "hoje"}},
           {{"Eva", "1985/11/12"}, {"Carla", "2026/12/14"}});
    if (QTest::currentTestFailed())
        return;
    observar(EtapaDoMes::Lendo);
    auto* w = kit::showForm<frmprincipal>();
    QSignalSpy inicio(w, &frmprincipal::primeiroPainelCarregado);
    QTRY_COMPARE(etapas->vezesSegurado(), 1);
    // The start has taken the reading (begun as the window loaded) as its own.
    QTRY_VERIFY(w->lendoMes);
    QTest::mouseClick(w->cmdagenda, Qt::LeftButton);
    QVERIFY(!w->picagenda->isHidden());
    QCOMPARE(colunaDaLista(w->lstcontato, 1, true), QStringList({u"Carla"_s, u"Eva"_s}));
    QCOMPARE(w->lstcompmes->rowCount(), 0);
    QCOMPARE(w->lstnivermes->rowCount(), 0);
    QVERIFY(w->lendoMes);
    QCOMPARE(inicio.count(), 0);

    etapas->liberar();
    QTRY_COMPARE(inicio.count(), 1);
    QVERIFY(!w->lendoMes);
    QCOMPARE(coluna(w->lstcompmes, 2), QStringList({u"hoje "_s, u"amanhã "_s}));
    QCOMPARE(coluna(w->lstcompmes, 4), QStringList({u"0 dias"_s, u"1 dias"_s}));
    QCOMPARE(marcadas(w->lstcompmes), QList<bool>({true, false}));
    QCOMPARE(w->lstcompmes->currentRow(), 1);
    QCOMPARE(coluna(w->lstnivermes, 0), QStringList({u"Carla"_s}));
    QCOMPARE(marcadas(w->lstnivermes), QList<bool>({true}));
    QCOMPARE(etapas->lista(), QList<EtapaDoMes>({EtapaDoMes::Lendo, EtapaDoMes::Lidos}));
    // The section chosen stays in view.
    QVERIFY(!w->picagenda->isHidden());
    QVERIFY(w->picprincipal->isHidden());
    QVERIFY(env->messages.shown.isEmpty());
}

void TelaInicialTest::closingDuringTheMonthReading_data() {
    QTest::addColumn<EtapaDoMes>("segurar");
    QTest::newRow("no meio das varreduras") << EtapaDoMes::Lendo;
    QTest::newRow("linhas lidas, não entregues") << EtapaDoMes::Lidos;
}

// Closing the main window while the month's reading is under way stops the reading there: the
// window goes, the worker is waited for, and its rows are never handed over.
void TelaInicialTest::closingDuringTheMonthReading() {
    QFETCH(EtapaDoMes, segurar);
    semear(*env, {{"2026/12/15", "amanhã"}}, {{"Carla", "2026/12/14"}});
    if (QTest::currentTestFailed())
        return;
    observar(segurar);
    QPointer<frmprincipal> w = kit::showForm<frmprincipal>();
    QTRY_COMPARE(etapas->vezesSegurado(), 1);
    QTest::mouseClick(w->cmdfinalizar, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.isNull());
    QVERIFY(!kit::loadedForm<frmprincipal>());
    QCOMPARE(etapas->lista().last(), EtapaDoMes::Parando);
    QCOMPARE(etapas->lista().count(EtapaDoMes::Lidos), segurar == EtapaDoMes::Lidos ? 1 : 0);
    QCoreApplication::processEvents();
    QVERIFY(!conexao || !conexao->isOpen());
    QVERIFY(env->messages.shown.isEmpty());
}

// A second call while a reading is under way (the panel loaded again) ends with the rows of the
// newest reading: those of the older one, read before a new appointment was saved, never show.
void TelaInicialTest::newerReadingReplacesOneUnderWay() {
    semear(*env, {{"2026/12/15", "amanhã"}}, {});
    if (QTest::currentTestFailed())
        return;
    auto* w = iniciarPrincipal();
    QCOMPARE(w->lstcompmes->rowCount(), 1);
    observar(EtapaDoMes::Lidos);
    carregarTelaInicial();
    QTRY_COMPARE(etapas->vezesSegurado(), 1);
    semear(*env, {{"2026/12/20", "novo"}}, {});
    carregarTelaInicial();
    QTRY_COMPARE(etapas->vezesSegurado(), 2);
    QCoreApplication::processEvents();
    QCOMPARE(w->lstcompmes->rowCount(), 0);
    QVERIFY(w->lendoMes);
    etapas->liberar();
    QTRY_VERIFY(!w->lendoMes);
    QCOMPARE(coluna(w->lstcompmes, 2), QStringList({u"amanhã "_s, u"novo "_s}));
    QCOMPARE(etapas->lista(),
             QList<EtapaDoMes>({EtapaDoMes::Lendo, EtapaDoMes::Lidos, EtapaDoMes::Parando,
                                EtapaDoMes::Lendo, EtapaDoMes::Lidos}));
}

void TelaInicialTest::birthdaysOfTheMonth() {
    semear(*env, {},
           {{"Bruno", "1980/12/20"},
            {"  Carla  ", "2026/12/14"},
            {"Davi", "1990/12/14"},
            {"Ana", "1975/12/30"},
            {"Eva", "1985/11/12"},
            {"Sem data", nullptr},
            {"Fábio", "2001/12/01"}});
    env->settings.set(u"Quintavor"_s, u"configurações"_s, u"TelaInicio"_s, u"Ferramentas"_s);
    auto* w = kit::form<frmprincipal>();
    QCOMPARE(w->lstnivermes->rowCount(), 0);
    carregarTelaInicial();
    QTRY_VERIFY(!w->lendoMes);
    const kit::RecordList* l = w->lstnivermes;
    QCOMPARE(cabecalhos(l),
             QStringList({u"Nome do contato"_s, u"Telefone"_s, u"E-mail"_s, u"Data nasc"_s}));
    QCOMPARE(l->columnWidth(0), kit::RecordList::twipsToPixels(3240));
    // By the whole birth date: the older contact first, whatever the day.
    QCOMPARE(coluna(l, 0),
             QStringList({u"Ana"_s, u"Bruno"_s, u"Davi"_s, u"Fábio"_s, u"  Carla  "_s}));
    QCOMPARE(coluna(l, 3), QStringList({u"30/12/1975"_s, u"20/12/1980"_s, u"14/12/1990"_s,
                                        u"01/12/2001"_s, u"14/12/2026"_s}));
    QCOMPARE(l->cell(0, 1), u"(11) 5555-0000 "_s);
    QCOMPARE(l->cell(0, 2), u"a@b.example "_s);
    // Davi's birthday is today, but only Carla was born today.
    QCOMPARE(marcadas(l), QList<bool>({false, false, false, false, true}));
    QCOMPARE(l->currentRow(), 4);
    QVERIFY(l->rowKey(4).toLongLong() > 0);
    QVERIFY(!rsAgenda);
}

void TelaInicialTest::emptyMonth() {
    semear(*env, {{"2026/11/30", "novembro"}}, {{"Eva", "1985/11/12"}});
    auto* w = iniciarPrincipal();
    for (const kit::RecordList* l : {w->lstcompmes, w->lstnivermes}) {
        QCOMPARE(l->rowCount(), 0);
        QCOMPARE(l->currentRow(), -1);
    }
    QCOMPARE(w->lstcompmes->columnCount(), 5);
    QCOMPARE(w->lstnivermes->columnCount(), 4);
    QVERIFY(env->messages.shown.isEmpty());
}

// A data file that cannot be opened: the connection routine's own message only, and the
// rows of the last load are gone.
void TelaInicialTest::failedQueryLeavesListsEmpty() {
    semear(*env, {{"2026/12/14", "hoje"}}, {{"Carla", "2026/12/14"}});
    auto* w = iniciarPrincipal();
    QCOMPARE(w->lstcompmes->rowCount(), 1);
    QCOMPARE(w->lstnivermes->rowCount(), 1);
    env->settings.set(u"Quintavor"_s, u"Configurações"_s, u"ChaveBanco"_s, u"outra chave"_s);
    env->messages.clear();
    carregarTelaInicial();
    QCOMPARE(w->lstcompmes->rowCount(), 0);
    QCOMPARE(w->lstnivermes->rowCount(), 0);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].title, u"Erro Fatal"_s);
    QVERIFY(!rsCompromisso);
    QVERIFY(!rsAgenda);
}

void TelaInicialTest::mudarCorCells_data() {
    QTest::addColumn<QString>("celula");
    QTest::addColumn<bool>("vermelha");
    QTest::newRow("shown today") << "14/12/2026" << true;
    QTest::newRow("stored today") << "2026/12/14" << true;
    QTest::newRow("blanks around") << " 14/12/2026 " << true;
    QTest::newRow("stored, blank after") << "2026/12/14 " << true;
    QTest::newRow("another year") << "14/12/2025" << false;
    QTest::newRow("tomorrow") << "15/12/2026" << false;
    QTest::newRow("not a date") << "hoje" << false;
    QTest::newRow("impossible date") << "31/02/2026" << false;
    QTest::newRow("empty") << "" << false;
}

void TelaInicialTest::mudarCorCells() {
    QFETCH(QString, celula);
    QFETCH(bool, vermelha);
    kit::RecordList l;
    l.setColumns({{u"Data"_s, 1440}, {u"Descrição"_s, 1440}, {u"Vencimento"_s, 1440}});
    for (int i = 0; i < 3; ++i) {
        l.addRow(QStringLiteral("01/12/2026"));
        l.setCell(i, 2, i == 1 ? celula : QStringLiteral("01/12/2026"));
    }
    MudarCor(l, QStringLiteral("2"));
    QCOMPARE(l.rowBackground(1), vermelha ? kVermelho : kBranco);
    QCOMPARE(l.rowBackground(0), kBranco);
    QCOMPARE(l.currentRow(), 2);
}

void TelaInicialTest::mudarCorColumnText_data() {
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<int>("vermelha"); // the red row; -1: none, and no colours at all
    QTest::newRow("item text") << "0" << 0;
    QTest::newRow("sub-item") << "1" << 1;
    QTest::newRow("not a number") << "x" << -1;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("past the columns") << "2" << -1;
}

// Rows coloured by an earlier marking lose their colours when the column text is wrong.
void TelaInicialTest::mudarCorColumnText() {
    QFETCH(QString, coluna);
    QFETCH(int, vermelha);
    kit::RecordList l;
    l.setColumns({{u"A"_s, 1440}, {u"B"_s, 1440}});
    l.addRow(QStringLiteral("14/12/2026"));
    l.setCell(0, 1, QStringLiteral("01/12/2026"));
    l.addRow(QStringLiteral("01/12/2026"));
    l.setCell(1, 1, QStringLiteral("14/12/2026"));
    l.setRowBackground(0, Qt::blue);
    l.setRowBackground(1, Qt::blue);
    MudarCor(l, coluna);
    for (int i = 0; i < 2; ++i) {
        const QColor esperada = vermelha < 0 ? QColor() : i == vermelha ? kVermelho : kBranco;
        QCOMPARE(l.rowBackground(i), esperada);
    }
}

// Well past 32,767 rows: every row is marked and the last one is selected.
void TelaInicialTest::mudarCorManyRows() {
    kit::RecordList l;
    l.setColumns({{u"Data"_s, 1440}});
    const int n = 40000;
    for (int i = 0; i < n; ++i)
        l.addRow(i == n - 1 || i == 32767 ? QStringLiteral("14/12/2026")
                                          : QStringLiteral("13/12/2026"));
    MudarCor(l, QStringLiteral("0"));
    QCOMPARE(l.rowBackground(0), kBranco);
    QCOMPARE(l.rowBackground(32766), kBranco);
    QCOMPARE(l.rowBackground(32767), kVermelho);
    QCOMPARE(l.rowBackground(32768), kBranco);
    QCOMPARE(l.rowBackground(n - 1), kVermelho);
    QCOMPARE(l.currentRow(), n - 1);

    // An empty list is left as it is.
    kit::RecordList vazia;
    MudarCor(vazia, QStringLiteral("0"));
    QCOMPARE(vazia.currentRow(), -1);
}

PANDORIM_TEST_MAIN(TelaInicialTest)
#include "test_telainicial.moc"
