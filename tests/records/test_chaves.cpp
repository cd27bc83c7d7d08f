// Every record kind acts on the one record its list row names, even while another copy of the
// program changes the same file; and a list row that is not selected is no row at all.

#include "busytime.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/form.h"
#include "platform/kit/lineedit.h"
#include "shell/procedimentos.h"
#include "tiposfixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

using namespace testing_support;
using platform::MsgAnswer;
using platform::MsgIcon;

using Tipo = TipoRegistro;

class ChavesTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        env = std::make_unique<TestEnvironment>();
        QVERIFY2(abrirBanco(banco, *env), qPrintable(banco->lastError()));
        w = abrirPrincipal(*env);
    }
    void cleanup() {
        fecharTodasJanelas();
        encerrar(banco, env);
    }

    void staleRowNeverReachesAnotherRecord_data();
    void staleRowNeverReachesAnotherRecord();
    void deselectedRowIsNoRow_data();
    void deselectedRowIsNoRow();
    void editOpenerUnderAHeldFileSaysWhy_data();
    void editOpenerUnderAHeldFileSaysWhy();
    void editOpenerUnderAHeldFileLeavesAnOpenWindow_data();
    void editOpenerUnderAHeldFileLeavesAnOpenWindow();

private:
    qint64 semear(const Tipo& t, const QString& nome) { return t.semear(banco, nome); }
    // What B's record holds, key and all, so that a change by A shows.
    QVariantMap registro(const Tipo& t, qint64 chave) { return t.ler(banco, chave); }
    void mostrarPainel(const Tipo& t) { t.mostrarPainel(w); }
    void clicarLinha(const Tipo& t, qint64 chave, Qt::KeyboardModifiers teclas = {}) {
        testing_support::clicarLinha(w->*t.lista, chave, teclas);
    }
    QWidget* janelaDeEdicao() { return testing_support::janelaDeEdicao(w); }
    void salvar(QWidget* f) { salvarJanela(f); }
    int criticos() const {
        int n = 0;
        for (const auto& m : env->messages.shown)
            n += m.icon == MsgIcon::Critical && m.title == QLatin1String("Erro");
        return n;
    }

    // Where another program holds the file here, it holds it for the whole action.
    const ShortBusyTime espera;
    std::unique_ptr<TestEnvironment> env;
    std::shared_ptr<db::Connection> banco;
    frmprincipal* w = nullptr;
};

void ChavesTest::staleRowNeverReachesAnotherRecord_data() {
    linhasPorTipo();
}

// Copy A of the program lists a record; copy B (the test's own connection) removes it and adds
// one of the same name, as the last row of the table. A's stale removal, stale edit opener and
// stale save each show the error and leave B's record as B wrote it.
void ChavesTest::staleRowNeverReachesAnotherRecord() {
    QFETCH(int, tipo);
    const Tipo& t = tiposRegistro()[tipo];
    semear(t, u"Primeiro"_s);
    const qint64 velho = semear(t, u"Aluguel"_s);
    mostrarPainel(t);
    // B removes the record and adds one of the same name, which takes a new key.
    auto substituir = [&](qint64 chave) {
        banco->execute(u"DELETE FROM "_s + t.tabela + u" WHERE \"código\" = ?"_s, {chave});
        return semear(t, u"Aluguel"_s);
    };

    // Removal.
    clicarLinha(t, velho);
    const qint64 deB = substituir(velho);
    QVERIFY(deB > velho); // a removed key is never given again
    const QVariantMap escrito = registro(t, deB);
    env->messages.clear();
    env->messages.answers = {MsgAnswer::Yes};
    acionar(w->*t.barra, "remover");
    QCOMPARE(criticos(), 1);
    QCOMPARE(env->messages.count(u"Info"_s), 0);
    QCOMPARE(registro(t, deB), escrito);
    QCOMPARE(contarLinhas(banco, t.tabela), 2);

    // Edit opener: the refused removal listed B's record; B replaces it again.
    clicarLinha(t, deB);
    const qint64 deNovoB = substituir(deB);
    const QVariantMap escritoDeNovo = registro(t, deNovoB);
    env->messages.clear();
    acionar(w->*t.barra, "editar");
    if (QWidget* f = janelaDeEdicao()) {
        t.preencher(f);
        salvar(f);
    }
    QVERIFY(criticos() >= 1);
    QCOMPARE(registro(t, deNovoB), escritoDeNovo);
    QCOMPARE(contarLinhas(banco, t.tabela), 2);
    fecharTodasJanelas();

    // Save: the window was opened on a record that B then replaced.
    w = abrirPrincipal(*env);
    mostrarPainel(t);
    clicarLinha(t, deNovoB);
    acionar(w->*t.barra, "editar");
    QWidget* f = janelaDeEdicao();
    QVERIFY(f);
    const qint64 terceiro = substituir(deNovoB);
    QVERIFY(terceiro > deNovoB);
    const QVariantMap deNovo = registro(t, terceiro);
    env->messages.clear();
    t.preencher(f); // a seeded record leaves required fields empty
    salvar(f);
    QCOMPARE(criticos(), 1);
    QCOMPARE(registro(t, terceiro), deNovo);
    QCOMPARE(contarLinhas(banco, t.tabela), 2);
}

void ChavesTest::deselectedRowIsNoRow_data() {
    staleRowNeverReachesAnotherRecord_data();
}

// The user ctrl+clicks the highlighted row off: the row stays current but is not selected,
// and Editar and Remover act on nothing.
void ChavesTest::deselectedRowIsNoRow() {
    QFETCH(int, tipo);
    const Tipo& t = tiposRegistro()[tipo];
    const qint64 chave = semear(t, u"Aluguel"_s);
    mostrarPainel(t);
    kit::RecordList* l = w->*t.lista;
    clicarLinha(t, chave);
    QCOMPARE(l->selectedRow(), 0);
    clicarLinha(t, chave, Qt::ControlModifier);
    QCOMPARE(l->selectedRow(), -1);
    QCOMPARE(l->currentRow(), 0);

    env->messages.clear();
    env->messages.answers = {MsgAnswer::Yes};
    acionar(w->*t.barra, "remover");
    acionar(w->*t.barra, "editar");
    QCOMPARE(janelaDeEdicao(), nullptr);
    for (const auto& m : env->messages.shown)
        QVERIFY2(m.icon != MsgIcon::Question && m.title != QLatin1String("Info"),
                 qPrintable(m.text)); // nothing asked, nothing removed
    QCOMPARE(contarLinhas(banco, t.tabela), 1);
}

void ChavesTest::editOpenerUnderAHeldFileSaysWhy_data() {
    staleRowNeverReachesAnotherRecord_data();
}

// Another program holds the file under its write lock while the user opens a record to edit:
// the opener waits the engine's time, then says the file is in use, and shows no empty record
// that a save would call gone.
void ChavesTest::editOpenerUnderAHeldFileSaysWhy() {
    QFETCH(int, tipo);
    const Tipo& t = tiposRegistro()[tipo];
    const qint64 chave = semear(t, u"Aluguel"_s);
    mostrarPainel(t);
    clicarLinha(t, chave);
    QVERIFY(banco->execute(u"BEGIN EXCLUSIVE"_s));
    env->messages.clear();
    acionar(w->*t.barra, "editar");
    QVERIFY(banco->rollback());

    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Critical);
    QCOMPARE(env->messages.shown[0].title, u"Erro"_s);
    QCOMPARE(env->messages.shown[0].text,
             u"Ocorreu o seguinte erro: O arquivo está em uso por outro programa. Espere um pouco "
             "e tente de novo."_s);
    // No window is left open on nothing, which a save would call a record that is gone.
    QCOMPARE(janelaDeEdicao(), nullptr);
    QCOMPARE(contarLinhas(banco, t.tabela), 1);
}

void ChavesTest::editOpenerUnderAHeldFileLeavesAnOpenWindow_data() {
    staleRowNeverReachesAnotherRecord_data();
}

// The entry window is open, adding a record, when the user opens another record to edit while
// the file is held: the window keeps its mode and what was typed into it.
void ChavesTest::editOpenerUnderAHeldFileLeavesAnOpenWindow() {
    QFETCH(int, tipo);
    const Tipo& t = tiposRegistro()[tipo];
    const qint64 chave = semear(t, u"Aluguel"_s);
    mostrarPainel(t);
    clicarBotao(w->*t.barra, "novo");
    QWidget* f = janelaDeEdicao();
    QVERIFY(f);
    QWidget* campo = campoDe<QWidget>(f, t.campoEditavel);
    QTest::keyClicks(campo, u"12"_s);
    const QString digitado = textoDe(campo);
    const QString titulo = f->windowTitle();
    clicarLinha(t, chave);
    QVERIFY(banco->execute(u"BEGIN EXCLUSIVE"_s));
    env->messages.clear();
    acionar(w->*t.barra, "editar");
    QVERIFY(banco->rollback());

    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(janelaDeEdicao(), f);
    QCOMPARE(f->windowTitle(), titulo);
    QCOMPARE(textoDe(campo), digitado);
}

PANDORIM_TEST_MAIN(ChavesTest)
#include "test_chaves.moc"
