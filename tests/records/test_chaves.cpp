// Every record kind acts on the one record its list row names, even while another copy of the
// program changes the same file; and a list row that is not selected is no row at all.

#include "platform/kit/datepicker.h"
#include "platform/kit/form.h"
#include "platform/kit/lineedit.h"
#include "registrofixture.h"
#include "shell/procedimentos.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

using namespace testing_support;
using platform::MsgAnswer;
using platform::MsgIcon;

namespace {

// One record kind as the user meets it: its section button, list, toolbar and entry window.
struct Tipo {
    QString tabela;
    QString coluna; // the column that names a record in the list
    QPushButton* frmprincipal::*secao;
    kit::RecordList* frmprincipal::*lista;
    QToolBar* frmprincipal::*barra;
    // Fills the required fields of an entry window (left empty by an edit opener that found
    // no record, or by a record seeded with one column), so that its save gets past the
    // field checks.
    std::function<void(QWidget*)> preencher;
};

template <class T> T* campo(QWidget* f, const char* nome) {
    return f->findChild<T*>(QString::fromLatin1(nome));
}

void texto(QWidget* f, const char* nome, const QString& valor) {
    if (auto* c = campo<QLineEdit>(f, nome))
        c->setText(valor);
}

const QList<QPair<const char*, Tipo>>& tipos() {
    static const QList<QPair<const char*, Tipo>> t = {
        {"contatos",
         {u"agenda"_s, u"nome"_s, &frmprincipal::cmdagenda, &frmprincipal::lstcontato,
          &frmprincipal::tbrcontato, [](QWidget* f) { texto(f, "txtnome", u"Zé"_s); }}},
        {"compromissos",
         {u"compromisso"_s, u"titulo"_s, &frmprincipal::cmdcompromissos,
          &frmprincipal::lstcompromisso, &frmprincipal::tbrcompromissos,
          [](QWidget* f) { texto(f, "txttitulo", u"Zé"_s); }}},
        {"anotações",
         {u"anotacoes"_s, u"titulo"_s, &frmprincipal::cmdanotacoes, &frmprincipal::lstanotacoes,
          &frmprincipal::tbranotacao, [](QWidget* f) { texto(f, "txttitulo", u"Zé"_s); }}},
        {"senhas",
         {u"senhas"_s, u"descricao"_s, &frmprincipal::cmdsenhas, &frmprincipal::lstsenhas,
          &frmprincipal::tbrsenhas, [](QWidget* f) { texto(f, "txtdescricao", u"Zé"_s); }}},
        {"livros",
         {u"livros"_s, u"titulo"_s, &frmprincipal::cmdlivros, &frmprincipal::lstlivros,
          &frmprincipal::tbrlivros, [](QWidget* f) { texto(f, "txtitulo", u"Zé"_s); }}},
        {"cds",
         {u"cadcd"_s, u"titulo"_s, &frmprincipal::cmdcd, &frmprincipal::lstcds,
          &frmprincipal::tbrcds, [](QWidget* f) { texto(f, "txtitulo", u"Zé"_s); }}},
        {"contas",
         {u"lucrodesp"_s, u"descricao"_s, &frmprincipal::cmdcontas, &frmprincipal::lstlucrodesp,
          &frmprincipal::tbrlucrodesp,
          [](QWidget* f) {
              texto(f, "txtdescricao", u"Zé"_s);
              texto(f, "txtvalor", u"10,00"_s);
              campo<kit::DatePicker>(f, "txtdata")->setDate(QDate(2024, 5, 1));
              campo<kit::DatePicker>(f, "txtvencimento")->setDate(QDate(2024, 5, 2));
          }}},
    };
    return t;
}

} // namespace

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

private:
    qint64 semear(const Tipo& t, const QString& nome) {
        return semearLinha(banco, t.tabela, {t.coluna}, {nome});
    }
    // What B's record holds, key and all, so that a change by A shows.
    QVariantMap registro(const Tipo& t, qint64 chave) {
        return lerLinha(banco, u"SELECT * FROM "_s + t.tabela + u" WHERE \"código\" = ?"_s, chave);
    }
    void mostrarPainel(const Tipo& t) {
        QTest::mouseClick(w->*t.secao, Qt::LeftButton);
        QVERIFY((w->*t.lista)->isVisible());
    }
    // Clicks a list row as the user does; with Ctrl, a click on the selected row unselects it.
    void clicarLinha(const Tipo& t, qint64 chave, Qt::KeyboardModifiers teclas = {}) {
        kit::RecordList* l = w->*t.lista;
        const int i = linhaDaChave(l, chave);
        QVERIFY(i >= 0);
        const QRect r = l->rowRect(i);
        // Near the row's left end: a wide row's middle may lie outside the viewport.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, teclas,
                          QPoint(r.left() + 8, r.center().y()));
    }
    QWidget* janelaDeEdicao() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top != w && top->isVisible() && qobject_cast<kit::Form*>(top))
                return top;
        }
        return nullptr;
    }
    void salvar(QWidget* f) {
        auto* ok = campo<QPushButton>(f, "cmdok");
        if (!ok)
            ok = campo<QPushButton>(f, "cmdinserir");
        QVERIFY(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
    }
    int criticos() const {
        int n = 0;
        for (const auto& m : env->messages.shown)
            n += m.icon == MsgIcon::Critical && m.title == QLatin1String("Erro");
        return n;
    }

    std::unique_ptr<TestEnvironment> env;
    std::shared_ptr<db::Connection> banco;
    frmprincipal* w = nullptr;
};

void ChavesTest::staleRowNeverReachesAnotherRecord_data() {
    QTest::addColumn<int>("tipo");
    for (int i = 0; i < tipos().size(); ++i)
        QTest::newRow(tipos()[i].first) << i;
}

// Copy A of the program lists a record; copy B (the test's own connection) removes it and adds
// one of the same name, as the last row of the table. A's stale removal, stale edit opener and
// stale save each show the error and leave B's record as B wrote it.
void ChavesTest::staleRowNeverReachesAnotherRecord() {
    QFETCH(int, tipo);
    const Tipo& t = tipos()[tipo].second;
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

    // Edit opener: the list still names the removed record (a reload would show B's).
    env->messages.clear();
    acionar(w->*t.barra, "editar");
    if (QWidget* f = janelaDeEdicao()) {
        t.preencher(f);
        salvar(f);
    }
    QVERIFY(criticos() >= 1);
    QCOMPARE(registro(t, deB), escrito);
    QCOMPARE(contarLinhas(banco, t.tabela), 2);
    fecharTodasJanelas();

    // Save: the window was opened on a record that B then replaced.
    w = abrirPrincipal(*env);
    mostrarPainel(t);
    clicarLinha(t, deB);
    acionar(w->*t.barra, "editar");
    QWidget* f = janelaDeEdicao();
    QVERIFY(f);
    const qint64 terceiro = substituir(deB);
    QVERIFY(terceiro > deB);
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
    const Tipo& t = tipos()[tipo].second;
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

PANDORIM_TEST_MAIN(ChavesTest)
#include "test_chaves.moc"
