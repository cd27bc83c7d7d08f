// The shared record-keeping helpers on their own, on a table without a key (compromisso),
// where rows are known only by their rowid.

#include "comum/conexao.h"
#include "environment.h"
#include "platform/kit/recordlist.h"
#include "platform/values.h"
#include "records/registro.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTest>

using namespace testing_support;
using platform::MsgAnswer;
using platform::MsgIcon;

class RegistroTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        env = std::make_unique<TestEnvironment>();
        abrirConexao();
    }
    void cleanup() {
        fecharConexao();
        env.reset();
    }
    void cells_data();
    void cells();
    void order();
    void loaderFillsRowsAndKeys();
    void writersActOnOneRowOfAKeylessTable();
    void removerByRowid();
    void comboFillerKeepsTheText();

private:
    qint64 compromisso(const QString& titulo) {
        conexao->execute("INSERT INTO compromisso (Data, hora, titulo) VALUES ('2026/12/14', "
                         "'10:00 ', ?)",
                         {titulo});
        return conexao->lastInsertRowId();
    }
    QString titulo(qint64 rowid) {
        return conexao->scalar("SELECT titulo FROM compromisso WHERE rowid = ?", {rowid})
            .toString();
    }
    int contar() { return conexao->scalar("SELECT count(*) FROM compromisso").toInt(); }

    std::unique_ptr<TestEnvironment> env;
};

void RegistroTest::cells_data() {
    QTest::addColumn<QVariant>("guardado");
    QTest::newRow("nulo") << QVariant();
    QTest::newRow("vazio") << QVariant(QString(""));
    QTest::newRow("um branco") << QVariant(QString(" "));
    QTest::newRow("forma guardada") << QVariant(QString("São Paulo "));
    QTest::newRow("sem branco") << QVariant(QString("SP"));
    QTest::newRow("brancos a mais") << QVariant(QString("  SP  "));
    QTest::newRow("tab no fim") << QVariant(QString("a\t "));
    QTest::newRow("data") << QVariant(QString("1980/05/17"));
    QTest::newRow("data inválida") << QVariant(QString("2026/02/31"));
    QTest::newRow("data com brancos") << QVariant(QString(" 1980/5/7 "));
    QTest::newRow("número") << QVariant(qlonglong(42));
}

void RegistroTest::cells() {
    QFETCH(QVariant, guardado);
    QCOMPARE(registro::celulaTexto(guardado), values::shownText(guardado));
    QCOMPARE(registro::celulaData(guardado), values::shownDate(values::readText(guardado)));
}

void RegistroTest::order() {
    QRadioButton a, b;
    a.setAutoExclusive(false);
    b.setAutoExclusive(false);
    const QList<registro::Ordem> ordens = {{&a, "Data", false}, {&b, "local"}, {nullptr, "titulo"}};
    QCOMPARE(registro::ordenarPor(ordens), QString("[titulo] COLLATE PTBR, rowid"));
    b.setChecked(true);
    QCOMPARE(registro::ordenarPor(ordens), QString("[local] COLLATE PTBR, rowid"));
    a.setChecked(true); // the first selected wins
    QCOMPARE(registro::ordenarPor(ordens), QString("[Data], rowid"));
}

void RegistroTest::loaderFillsRowsAndKeys() {
    const qint64 x = compromisso("Xadrez");
    const qint64 y = compromisso("yoga");
    kit::RecordList lista;
    lista.addRow("velha");
    std::shared_ptr<db::Recordset> global;
    auto celulas = [](registro::Linha& c) {
        c.bruto(1);
        c.textoLivre(2);
    };
    QVERIFY(registro::carregarLista(&lista, global,
                                    "SELECT rowid, titulo, hora FROM compromisso ORDER BY "
                                    "titulo COLLATE PTBR DESC",
                                    {}, 0, celulas));
    QCOMPARE(lista.rowCount(), 2);
    QCOMPARE(lista.cell(0, 0), QString("yoga"));
    QCOMPARE(lista.cell(1, 1), QString("10:00 "));
    QCOMPARE(lista.rowKey(0).toLongLong(), y);
    QCOMPARE(lista.rowKey(1).toLongLong(), x);
    QCOMPARE(lista.currentRow(), 0);
    // The rows went straight into the list: the kind's recordset was replaced and holds none.
    QVERIFY(global && !global->isOpen());
    QCOMPARE(registro::chaveSelecionada(&lista).toLongLong(), y);
    lista.setCurrentRow(-1);
    QVERIFY(!registro::chaveSelecionada(&lista).isValid());

    // A query that cannot run leaves the list empty.
    QString erro;
    QVERIFY(
        !registro::carregarLista(&lista, global, "SELECT * FROM naoexiste", {}, 0, celulas, &erro));
    QCOMPARE(lista.rowCount(), 0);
    QVERIFY(erro.contains("naoexiste"));
}

void RegistroTest::writersActOnOneRowOfAKeylessTable() {
    std::shared_ptr<db::Recordset> global;
    QString erro;
    const qint64 a = registro::inserir(global, "compromisso",
                                       {{"titulo", "Dentista"}, {"hora", "9:00 "}}, &erro);
    const qint64 b = registro::inserir(global, "compromisso", {{"titulo", "dentista"}}, &erro);
    QVERIFY2(a > 0 && b > a, qPrintable(erro));
    QVERIFY(!global); // closed and released after a write

    QVERIFY(registro::alterar(global, "compromisso", "rowid", b, {{"titulo", "Médico"}}, &erro));
    QCOMPARE(titulo(a), QString("Dentista"));
    QCOMPARE(titulo(b), QString("Médico"));

    // A row that is gone: a failure with its description, and no row written.
    QVERIFY(!registro::alterar(global, "compromisso", "rowid", b + 10, {{"titulo", "X"}}, &erro));
    QCOMPARE(erro, QString("O registro não existe mais no banco de dados."));
    QCOMPARE(contar(), 2);
    // An unknown column: nothing written either.
    erro.clear();
    QVERIFY(registro::inserir(global, "compromisso", {{"titulo", "Y"}, {"naoexiste", "1"}}, &erro) <
            0);
    QVERIFY(!erro.isEmpty());
    QCOMPARE(contar(), 2);
}

void RegistroTest::removerByRowid() {
    const qint64 a = compromisso("Reunião");
    const qint64 b = compromisso("Reunião");
    kit::RecordList lista;
    int recargas = 0;
    registro::Remocao r;
    r.lista = &lista;
    r.tabela = "compromisso";
    r.colunaChave = "rowid";
    r.pergunta = "Remover a reunião?";
    r.tituloPergunta = registro::kTituloConfirmar;
    r.sucesso = "Removido!";
    r.recarregar = [&recargas] { ++recargas; };
    r.abrirConexaoAntes = true;

    // Nothing selected: this shape reports it.
    registro::remover(r);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Critical);
    QVERIFY(env->messages.shown[0].text.startsWith("Ocorreu o seguinte erro: "));

    lista.addRow("Reunião");
    lista.setRowKey(0, b);
    env->messages.clear();
    env->messages.answers = {MsgAnswer::Yes};
    registro::remover(r);
    QCOMPARE(env->messages.shown[0].title, QString("Confirmar?"));
    QCOMPARE(env->messages.shown[0].text, QString("Remover a reunião?"));
    QCOMPARE(env->messages.shown[1].text, QString("Removido!"));
    QCOMPARE(recargas, 1);
    QVERIFY(!conexao->isOpen()); // closed after the delete
    abrirConexao();
    QCOMPARE(titulo(a), QString("Reunião")); // the other row with the same title stays
    QVERIFY(titulo(b).isEmpty());
}

void RegistroTest::comboFillerKeepsTheText() {
    compromisso("a");
    conexao->execute("UPDATE compromisso SET \"local\" = 'Sala 1 '");
    QComboBox editavel;
    editavel.setEditable(true);
    QVERIFY(registro::preencherCombo(&editavel, "compromisso", "local"));
    QCOMPARE(editavel.count(), 1);
    QCOMPARE(editavel.itemText(0), QString("Sala 1 "));
    QCOMPARE(editavel.currentText(), QString());
    QVERIFY(!registro::preencherCombo(&editavel, "compromisso", "naoexiste"));
    QCOMPARE(editavel.count(), 1);
}

PANDORIM_TEST_MAIN(RegistroTest)
#include "test_registro.moc"
