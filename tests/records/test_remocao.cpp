// The remove and edit openers of the seven record kinds, driven as the user does (a click on
// the list row, a click on the toolbar button) and checked against the messages shown, the
// list's cells and the stored rows: what a removal asks and removes, what happens with no row
// selected, and a record that another copy of the program removed meanwhile.

#include "comum/conexao.h"
#include "tiposfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace testing_support;
using namespace Qt::StringLiterals;
using platform::MsgAnswer;
using platform::MsgIcon;

namespace {

const QString kPerguntaPadrao =
    u"Tem certeza que deseja remover o item selecionado do banco de dados?"_s;
const QString kNaoExiste =
    u"Ocorreu o seguinte erro: O registro não existe mais no banco de dados."_s;
const QString kNadaSelecionado =
    u"Ocorreu o seguinte erro: Nenhum item está selecionado na lista."_s;

} // namespace

class RemocaoTest : public QObject {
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

    void removeAsksThenDeletesOnlyTheSelectedRow_data();
    void removeAsksThenDeletesOnlyTheSelectedRow();
    void nothingSelectedRemovesAndOpensNothing_data();
    void nothingSelectedRemovesAndOpensNothing();
    void removalOfARowRemovedMeanwhile_data();
    void removalOfARowRemovedMeanwhile();
    void removalOnAClosedConnection_data();
    void removalOnAClosedConnection();
    void saveOfARecordRemovedMeanwhile_data();
    void saveOfARecordRemovedMeanwhile();

private:
    void mostrarPainel(const TipoRegistro& t) { t.mostrarPainel(w); }
    void remover(const TipoRegistro& t, MsgAnswer resposta) {
        env->messages.clear();
        env->messages.answers = {resposta};
        clicarBotao(w->*t.barra, "remover");
    }
    QVariantMap registro(const TipoRegistro& t, qint64 chave) { return t.ler(banco, chave); }
    // Shows part of the list the way the kind's panel filters it: a removal lists every record
    // again. The label the full list shows, or "" for a kind without a filter.
    QString filtrar(const TipoRegistro& t);

    std::unique_ptr<TestEnvironment> env;
    std::shared_ptr<db::Connection> banco;
    frmprincipal* w = nullptr;
};

QString RemocaoTest::filtrar(const TipoRegistro& t) {
    if (t.tabela == u"agenda"_s) {
        QTest::keyClicks(w->txtbuscacontato, u"b"_s);
        return u"Exibindo todos os contatos"_s;
    }
    if (t.tabela == u"compromisso"_s) {
        w->cbodata1comp->setText(u"20/12/2026"_s);
        w->cbodata2comp->setText(u"20/12/2026"_s);
        QTest::mouseClick(w->cmdverificarcomp, Qt::LeftButton);
        return u"Exibindo todos os compromissos"_s;
    }
    return QString();
}

void RemocaoTest::removeAsksThenDeletesOnlyTheSelectedRow_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QStringList>("nomes");
    QTest::addColumn<int>("selecionado");
    QTest::addColumn<QString>("pergunta");
    // The list's column of names after the removal, cell by cell.
    QTest::addColumn<QStringList>("depois");

    // A filter is shown: the one matching row is removed and every contact listed again.
    QTest::newRow("contatos") << indiceDoTipo("contatos")
                              << QStringList{u"Ana"_s, u"Bia"_s, u"Caio"_s} << 1 << kPerguntaPadrao
                              << QStringList{u"Ana "_s, u"Caio "_s};
    // A range of dates is shown; the removal lists every appointment again.
    QTest::newRow("compromissos") << indiceDoTipo("compromissos")
                                  << QStringList{u"hoje"_s, u"depois"_s} << 1 << kPerguntaPadrao
                                  << QStringList{u"hoje"_s};
    // Titles that differ by case only are separate notes.
    QTest::newRow("anotações")
        << indiceDoTipo("anotações") << QStringList{u"Ana"_s, u"Bia"_s, u"BIA"_s, u"Caio"_s} << 2
        << u"Tem certeza que deseja remover a anotação de título BIA do banco de dados?"_s
        << QStringList{u"Ana"_s, u"Bia"_s, u"Caio"_s};
    QTest::newRow("senhas") << indiceDoTipo("senhas")
                            << QStringList{u"Correio"_s, u"Banco"_s, u"banco"_s} << 1
                            << u"Tem certeza que deseja remover a senha Banco do banco de dados?"_s
                            << QStringList{u"Correio"_s, u"banco"_s};
    // The title cell with its blank: two blanks before "do banco"; the namesake stays.
    QTest::newRow("livros")
        << indiceDoTipo("livros") << QStringList{u"Senhora"_s, u"D'Ouro"_s, u"D'Ouro"_s} << 1
        << u"Tem certeza que deseja remover o livro D'Ouro  do banco de dados?"_s
        << QStringList{u"Senhora "_s, u"D'Ouro "_s};
    QTest::newRow("cds") << indiceDoTipo("cds") << QStringList{u"Ana's"_s, u"  Bia  "_s, u"bia"_s}
                         << 1
                         << u"Tem certeza que deseja remover o CD/DVD/VHS Bia  do banco de dados?"_s
                         << QStringList{u"Ana's "_s, u"bia "_s};
    // A title with an apostrophe is removed like any other.
    QTest::newRow("cds, apóstrofo")
        << indiceDoTipo("cds") << QStringList{u"Ana's"_s, u"bia"_s} << 0
        << u"Tem certeza que deseja remover o CD/DVD/VHS Ana's  do banco de dados?"_s
        << QStringList{u"bia "_s};
    // Twins: only the selected one goes.
    QTest::newRow("contas")
        << indiceDoTipo("contas") << QStringList{u"Seguro d'Auto"_s, u"Seguro d'Auto"_s, u"Outro"_s}
        << 1 << u"Tem certeza que deseja remover a conta Seguro d'Auto do banco de dados?"_s
        << QStringList{u"Seguro d'Auto"_s, u"Outro"_s};
}

void RemocaoTest::removeAsksThenDeletesOnlyTheSelectedRow() {
    QFETCH(int, tipo);
    QFETCH(QStringList, nomes);
    QFETCH(int, selecionado);
    QFETCH(QString, pergunta);
    QFETCH(QStringList, depois);
    const TipoRegistro& t = tiposRegistro()[tipo];
    kit::RecordList* l = w->*t.lista;
    QList<qint64> chaves;
    for (const QString& nome : nomes)
        chaves << t.semear(banco, nome);
    const qint64 alvo = chaves[selecionado];
    if (t.tabela == u"compromisso"_s)
        banco->execute(u"UPDATE compromisso SET Data = '2026/12/20' WHERE rowid = ?"_s, {alvo});
    mostrarPainel(t);
    const QString todos = filtrar(t);
    if (!todos.isEmpty())
        QCOMPARE(l->rowCount(), 1);
    const int linhas = l->rowCount();
    clicarLinha(l, alvo);

    // No: the question, and nothing changes.
    remover(t, MsgAnswer::No);
    QCOMPARE(env->messages.shown.size(), 1);
    const auto& p = env->messages.shown[0];
    QCOMPARE(p.icon, MsgIcon::Question);
    QCOMPARE(p.title, t.tituloPergunta);
    QCOMPARE(p.text, pergunta);
    QCOMPARE(p.buttons, platform::MsgButtons::YesNo);
    QCOMPARE(contarLinhas(banco, t.tabela), static_cast<int>(nomes.size()));
    QCOMPARE(l->rowCount(), linhas);

    // Yes: the success message; the selected record alone is gone and the list read again.
    remover(t, MsgAnswer::Yes);
    QCOMPARE(env->messages.shown.size(), 2);
    QCOMPARE(env->messages.shown[1].icon, MsgIcon::Information);
    QCOMPARE(env->messages.shown[1].title, u"Info"_s);
    QCOMPARE(env->messages.shown[1].text, t.sucesso);
    QCOMPARE(contarLinhas(banco, t.tabela), static_cast<int>(nomes.size()) - 1);
    QVERIFY(registro(t, alvo).isEmpty());
    for (qint64 c : chaves)
        QVERIFY(c == alvo || !registro(t, c).isEmpty());
    QCOMPARE(colunaDaLista(l, t.colunaLista), depois);
    QCOMPARE(linhaDaChave(l, alvo), -1);
    if (!todos.isEmpty())
        QCOMPARE(
            w->findChild<QLabel*>(t.tabela == u"agenda"_s ? u"lblcontato"_s : u"lblcompromissos"_s)
                ->text(),
            todos);
    if (t.tabela == u"anotacoes"_s) // numbered afresh
        QCOMPARE(colunaDaLista(l, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
}

void RemocaoTest::nothingSelectedRemovesAndOpensNothing_data() {
    linhasPorTipo();
}

// An empty list, then rows of which the user ctrl+clicked the highlighted one off: nothing is
// asked, removed or opened; some kinds say that nothing is selected.
void RemocaoTest::nothingSelectedRemovesAndOpensNothing() {
    QFETCH(int, tipo);
    const TipoRegistro& t = tiposRegistro()[tipo];
    kit::RecordList* l = w->*t.lista;
    auto nadaAconteceu = [&] {
        if (t.erroSemSelecao) {
            QCOMPARE(env->messages.shown.size(), 1);
            QCOMPARE(env->messages.shown[0].icon, MsgIcon::Critical);
            QCOMPARE(env->messages.shown[0].title, u"Erro"_s);
            QCOMPARE(env->messages.shown[0].text, kNadaSelecionado);
        } else {
            QCOMPARE(env->messages.shown.size(), 0);
        }
        clicarBotao(w->*t.barra, "editar");
        QCOMPARE(janelaDeEdicao(w), nullptr);
        QCOMPARE(env->messages.shown.size(), t.erroSemSelecao ? 1 : 0);
    };
    mostrarPainel(t);
    QCOMPARE(l->rowCount(), 0);
    remover(t, MsgAnswer::Yes);
    nadaAconteceu();
    if (QTest::currentTestFailed())
        return;

    // Another panel and back: the list is read again.
    const qint64 chave = t.semear(banco, u"Fica"_s);
    QTest::mouseClick(w->cmdferramentas, Qt::LeftButton);
    mostrarPainel(t);
    QCOMPARE(l->rowCount(), 1);
    clicarLinha(l, chave);
    QCOMPARE(l->selectedRow(), 0);
    clicarLinha(l, chave, Qt::ControlModifier);
    QCOMPARE(l->selectedRow(), -1);
    remover(t, MsgAnswer::Yes);
    nadaAconteceu();
    QCOMPARE(contarLinhas(banco, t.tabela), 1);
}

void RemocaoTest::removalOfARowRemovedMeanwhile_data() {
    linhasPorTipo();
}

// Another copy of the program removed the selected record: the question, then the "Erro"
// message, never the success; nothing else is removed and the list is read again.
void RemocaoTest::removalOfARowRemovedMeanwhile() {
    QFETCH(int, tipo);
    const TipoRegistro& t = tiposRegistro()[tipo];
    kit::RecordList* l = w->*t.lista;
    const qint64 primeira = t.semear(banco, u"Primeira"_s);
    const qint64 nota = t.semear(banco, u"Nota"_s);
    mostrarPainel(t);
    clicarLinha(l, nota);
    QCOMPARE(l->cell(l->selectedRow(), t.colunaLista).trimmed(), u"Nota"_s);
    banco->execute(u"DELETE FROM "_s + t.tabela + u" WHERE rowid = ?"_s, {nota});
    const QVariantMap antes = registro(t, primeira);
    remover(t, MsgAnswer::Yes);
    QCOMPARE(env->messages.shown.size(), 2);
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Question);
    QCOMPARE(env->messages.shown[1].icon, MsgIcon::Critical);
    QCOMPARE(env->messages.shown[1].title, u"Erro"_s);
    QCOMPARE(env->messages.shown[1].text, kNaoExiste);
    QCOMPARE(env->messages.count(u"Info"_s), 0);
    QCOMPARE(contarLinhas(banco, t.tabela), 1);
    QCOMPARE(registro(t, primeira), antes);
    QCOMPARE(colunaDaLista(l, t.colunaLista, true), QStringList{u"Primeira"_s});
}

void RemocaoTest::removalOnAClosedConnection_data() {
    linhasPorTipo();
}

// The connection the last loader left open was closed meanwhile: the kinds that remove on it
// fail and keep the record; the kinds that open their own remove it.
void RemocaoTest::removalOnAClosedConnection() {
    QFETCH(int, tipo);
    const TipoRegistro& t = tiposRegistro()[tipo];
    // Another panel and back: the list is read again.
    const qint64 chave = t.semear(banco, u"Fica"_s);
    QTest::mouseClick(w->cmdferramentas, Qt::LeftButton);
    mostrarPainel(t);
    clicarLinha(w->*t.lista, chave);
    conexao->close();
    remover(t, MsgAnswer::Yes);
    if (t.abreConexao) {
        QCOMPARE(env->messages.count(u"Info"_s), 1);
        QVERIFY(registro(t, chave).isEmpty());
    } else {
        QCOMPARE(env->messages.count(u"Erro"_s), 1);
        QCOMPARE(env->messages.count(u"Info"_s), 0);
        QVERIFY(!registro(t, chave).isEmpty());
    }
}

void RemocaoTest::saveOfARecordRemovedMeanwhile_data() {
    linhasPorTipo();
}

// The entry window was opened on a record that another copy of the program then removed: the
// save shows the kind's "Erro" message, the window stays open as typed, nothing is written and
// the list no longer shows the record.
void RemocaoTest::saveOfARecordRemovedMeanwhile() {
    QFETCH(int, tipo);
    const TipoRegistro& t = tiposRegistro()[tipo];
    const qint64 primeira = t.semear(banco, u"Primeira"_s);
    const qint64 sumiu = t.semear(banco, u"Sumiu"_s);
    mostrarPainel(t);
    clicarLinha(w->*t.lista, sumiu);
    clicarBotao(w->*t.barra, "editar");
    QWidget* f = janelaDeEdicao(w);
    QVERIFY(f);
    banco->execute(u"DELETE FROM "_s + t.tabela + u" WHERE rowid = ?"_s, {sumiu});
    const QVariantMap antes = registro(t, primeira);
    auto* campo = f->findChild<QWidget*>(QString::fromLatin1(t.campoEditavel));
    QVERIFY(campo);
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(campo, u"novo"_s);
    QCOMPARE(textoDe(campo), u"novo"_s);
    env->messages.clear();
    salvarJanela(f);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Critical);
    QCOMPARE(env->messages.shown[0].title, u"Erro"_s);
    QCOMPARE(env->messages.shown[0].text,
             t.erroSalvar + u"O registro não existe mais no banco de dados."_s);
    QCOMPARE(janelaDeEdicao(w), f);
    QCOMPARE(textoDe(campo), u"novo"_s);
    QCOMPARE(contarLinhas(banco, t.tabela), 1);
    QCOMPARE(registro(t, primeira), antes);
    QCOMPARE(colunaDaLista(w->*t.lista, t.colunaLista, true), QStringList{u"Primeira"_s});
}

PANDORIM_TEST_MAIN(RemocaoTest)
#include "test_remocao.moc"
