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

using namespace Qt::StringLiterals;

using namespace testing_support;
using platform::MsgAnswer;
using platform::MsgIcon;

class RegistroTest : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a fresh TestEnvironment and an open global connection here, and cleanup
    // closes and drops both, so rows seeded by one test never reach the next.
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
    // Seeds an appointment with a fixed date and an hour stored with a trailing blank, and returns
    // its rowid, the only handle on a row of this keyless table.
    qint64 compromisso(const QString& titulo) {
        conexao->execute(u"INSERT INTO compromisso (Data, hora, titulo) VALUES ('2026/12/14', "
                         "'10:00 ', ?)"_s,
                         {titulo});
        return conexao->lastInsertRowId();
    }
    // The removal test reads a missing row's title as an empty string, so an empty result stands
    // for a row that is gone.
    QString titulo(qint64 rowid) {
        return conexao->scalar(u"SELECT titulo FROM compromisso WHERE rowid = ?"_s, {rowid})
            .toString();
    }
    int contar() { return conexao->scalar(u"SELECT count(*) FROM compromisso"_s).toInt(); }

    std::unique_ptr<TestEnvironment> env;
};

// The rows cover null, empty, blank-only, padded and tab-ended text, a valid date, an impossible
// date, a blank-padded date and a non-text number.
void RegistroTest::cells_data() {
    QTest::addColumn<QVariant>("guardado");
    QTest::newRow("nulo") << QVariant();
    QTest::newRow("vazio") << QVariant(u""_s);
    QTest::newRow("um branco") << QVariant(u" "_s);
    QTest::newRow("forma guardada") << QVariant(u"São Paulo "_s);
    QTest::newRow("sem branco") << QVariant(u"SP"_s);
    QTest::newRow("brancos a mais") << QVariant(u"  SP  "_s);
    QTest::newRow("tab no fim") << QVariant(u"a\t "_s);
    QTest::newRow("data") << QVariant(u"1980/05/17"_s);
    QTest::newRow("data inválida") << QVariant(u"2026/02/31"_s);
    QTest::newRow("data com brancos") << QVariant(u" 1980/5/7 "_s);
    QTest::newRow("número") << QVariant(qlonglong(42));
}

// The registro cell helpers must match the values helpers for every row; the date is compared
// after readText, so celulaData must read the stored value as text before parsing it.
void RegistroTest::cells() {
    QFETCH(QVariant, guardado);
    QCOMPARE(registro::celulaTexto(guardado), values::shownText(guardado));
    QCOMPARE(registro::celulaData(guardado), values::shownDate(values::readText(guardado)));
}

// Auto-exclusivity is off so each radio can be checked on its own; the entry with a null button is
// the fallback when none is checked.
void RegistroTest::order() {
    QRadioButton a, b;
    a.setAutoExclusive(false);
    b.setAutoExclusive(false);
    // Data carries false and gets no COLLATE PTBR, unlike the others; rowid is always appended as
    // a tie-breaker, e.g. nothing checked gives "[titulo] COLLATE PTBR, rowid".
    const QList<registro::Ordem> ordens = {{&a, "Data", false}, {&b, "local"}, {nullptr, "titulo"}};
    QCOMPARE(registro::ordenarPor(ordens), u"[titulo] COLLATE PTBR, rowid"_s);
    b.setChecked(true);
    QCOMPARE(registro::ordenarPor(ordens), u"[local] COLLATE PTBR, rowid"_s);
    a.setChecked(true); // the first selected wins
    QCOMPARE(registro::ordenarPor(ordens), u"[Data], rowid"_s);
}

void RegistroTest::loaderFillsRowsAndKeys() {
    const qint64 x = compromisso(u"Xadrez"_s);
    const qint64 y = compromisso(u"yoga"_s);
    kit::RecordList lista;
    // The stale "velha" row shows that the loader clears the list before filling it.
    lista.addRow(u"velha"_s);
    std::shared_ptr<db::Recordset> global;
    // Query column 0 (rowid) becomes each row's key; columns 1 and 2 become list cells 0 and 1.
    auto celulas = [](registro::Linha& c) {
        c.bruto(1);
        c.textoLivre(2);
    };
    QVERIFY(registro::carregarLista(&lista, global,
                                    u"SELECT rowid, titulo, hora FROM compromisso ORDER BY "
                                    "titulo COLLATE PTBR DESC"_s,
                                    {}, 0, celulas));
    // With DESC under PTBR collation, "yoga" sorts before "Xadrez", so row 0 carries key y and row
    // 1 carries key x.
    QCOMPARE(lista.rowCount(), 2);
    QCOMPARE(lista.cell(0, 0), u"yoga"_s);
    QCOMPARE(lista.cell(1, 1), u"10:00 "_s);
    QCOMPARE(lista.rowKey(0).toLongLong(), y);
    QCOMPARE(lista.rowKey(1).toLongLong(), x);
    QCOMPARE(lista.currentRow(), 0);
    // The rows went straight into the list: the kind's recordset was replaced and holds none.
    QVERIFY(global && !global->isOpen());
    QCOMPARE(registro::chaveSelecionada(&lista).toLongLong(), y);
    // With no current row, chaveSelecionada returns an invalid QVariant rather than a key.
    lista.setCurrentRow(-1);
    QVERIFY(!registro::chaveSelecionada(&lista).isValid());

    // A query that cannot run leaves the list empty.
    QString erro;
    // A failing query returns false, leaves no rows and puts the database error, which names the
    // table, into erro.
    QVERIFY(!registro::carregarLista(&lista, global, u"SELECT * FROM naoexiste"_s, {}, 0, celulas,
                                     &erro));
    QCOMPARE(lista.rowCount(), 0);
    QVERIFY(erro.contains(u"naoexiste"_s));
}

void RegistroTest::writersActOnOneRowOfAKeylessTable() {
    std::shared_ptr<db::Recordset> global;
    QString erro;
    // inserir returns the new rowid, and b > a checks the second insert landed after the first.
    const qint64 a = registro::inserir(
        global, u"compromisso"_s, {{u"titulo"_s, u"Dentista"_s}, {u"hora"_s, u"9:00 "_s}}, &erro);
    const qint64 b =
        registro::inserir(global, u"compromisso"_s, {{u"titulo"_s, u"dentista"_s}}, &erro);
    QVERIFY2(a > 0 && b > a, qPrintable(erro));
    QVERIFY(!global); // closed and released after a write

    // The update is keyed by rowid on b alone, so a, whose title differs only by case, must stay
    // unchanged.
    QVERIFY(registro::alterar(global, u"compromisso"_s, u"rowid"_s, b, {{u"titulo"_s, u"Médico"_s}},
                              &erro));
    QCOMPARE(titulo(a), u"Dentista"_s);
    QCOMPARE(titulo(b), u"Médico"_s);

    // A row that is gone: a failure with its description, and no row written.
    QVERIFY(!registro::alterar(global, u"compromisso"_s, u"rowid"_s, b + 10,
                               {{u"titulo"_s, u"X"_s}}, &erro));
    QCOMPARE(erro, u"O registro não existe mais no banco de dados."_s);
    QCOMPARE(contar(), 2);
    // An unknown column: nothing written either.
    erro.clear();
    // An unknown column makes inserir return a negative value with a non-empty error, and contar
    // shows no partial row was written.
    QVERIFY(registro::inserir(global, u"compromisso"_s,
                              {{u"titulo"_s, u"Y"_s}, {u"naoexiste"_s, u"1"_s}}, &erro) < 0);
    QVERIFY(!erro.isEmpty());
    QCOMPARE(contar(), 2);
}

void RegistroTest::removerByRowid() {
    const qint64 a = compromisso(u"Reunião"_s);
    const qint64 b = compromisso(u"Reunião"_s);
    kit::RecordList lista;
    int recargas = 0;
    // The Remocao fields set the question, its title, the success text and the reload callback;
    // abrirConexaoAntes makes remover open the connection itself.
    registro::Remocao r;
    r.lista = &lista;
    r.tabela = u"compromisso"_s;
    r.colunaChave = u"rowid"_s;
    r.pergunta = u"Remover a reunião?"_s;
    r.tituloPergunta = registro::kTituloConfirmar;
    r.sucesso = u"Removido!"_s;
    r.recarregar = [&recargas] { ++recargas; };
    r.abrirConexaoAntes = true;

    // Nothing selected: this shape reports it.
    registro::remover(r);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Critical);
    QVERIFY(env->messages.shown[0].text.startsWith(u"Ocorreu o seguinte erro: "_s));

    lista.addRow(u"Reunião"_s);
    lista.setRowKey(0, b);
    env->messages.clear();
    // The queued Yes answers the confirmation, which is shown before the success message and the
    // reload.
    env->messages.answers = {MsgAnswer::Yes};
    registro::remover(r);
    QCOMPARE(env->messages.shown[0].title, u"Confirmar?"_s);
    QCOMPARE(env->messages.shown[0].text, u"Remover a reunião?"_s);
    QCOMPARE(env->messages.shown[1].text, u"Removido!"_s);
    QCOMPARE(recargas, 1);
    QVERIFY(!conexao->isOpen()); // closed after the delete
    // The connection is reopened only so the checks below can read the table.
    abrirConexao();
    // Both rows share a title, so keeping a proves the delete matched b's rowid and not the title.
    QCOMPARE(titulo(a), u"Reunião"_s); // the other row with the same title stays
    QVERIFY(titulo(b).isEmpty());
}

void RegistroTest::comboFillerKeepsTheText() {
    compromisso(u"a"_s);
    // The stored value keeps its trailing blank, which the combo must show unchanged.
    conexao->execute(u"UPDATE compromisso SET \"local\" = 'Sala 1 '"_s);
    QComboBox editavel;
    editavel.setEditable(true);
    QVERIFY(registro::preencherCombo(&editavel, u"compromisso"_s, u"local"_s));
    QCOMPARE(editavel.count(), 1);
    QCOMPARE(editavel.itemText(0), u"Sala 1 "_s);
    // Filling an editable combo adds items but leaves its edit text empty.
    QCOMPARE(editavel.currentText(), QString());
    // An unknown column returns false and leaves the existing item in place.
    QVERIFY(!registro::preencherCombo(&editavel, u"compromisso"_s, u"naoexiste"_s));
    QCOMPARE(editavel.count(), 1);
}

PANDORIM_TEST_MAIN(RegistroTest)
#include "test_registro.moc"
