// A data file put in place while the program is open (a backup restored by the backup
// program, renamed over the data file) is the one every record kind reads and writes next: the
// edit opener shows the record as the new file holds it, a save keeps it, and a removal takes
// the row from the new file.

#include "comum/conexao.h"
#include "datafiles.h"
#include "platform/values.h"
#include "tiposfixture.h"

#include <QFile>
#include <QTest>

#include <cstdio>
#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

using namespace testing_support;
using platform::MsgAnswer;
using platform::MsgIcon;

using Tipo = TipoRegistro;

namespace {

// The column the kind's typed-into control (Tipo::campoEditavel) shows.
QString colunaDoCampo(const Tipo& t) {
    const QHash<QString, QString> colunas = {
        {u"txtnome"_s, u"nome"_s},           {u"txthora"_s, u"hora"_s},
        {u"txtanotacoes"_s, u"anotacoes"_s}, {u"txtsenha"_s, u"senha"_s},
        {u"txtitulo"_s, u"titulo"_s},        {u"txtinfo"_s, u"informacoes"_s}};
    return colunas.value(QString::fromLatin1(t.campoEditavel));
}

// A row of the kind: its naming column `nome`, the typed-into control's column `texto`, the
// kind's defaults elsewhere; with the key `chave` when one is given. Its key.
qint64 semearEm(const std::shared_ptr<db::Connection>& banco, const Tipo& t, const QString& nome,
                const QString& texto, qint64 chave = -1) {
    QVariantMap campos = {{t.coluna, nome}};
    campos.insert(colunaDoCampo(t), texto); // the text wins where both are one column
    QStringList colunas = t.colunas;
    QVariantList valores = comPadroes(colunas, campos, t.padroes);
    if (chave >= 0) {
        colunas << u"código"_s;
        valores << chave;
    }
    QStringList nomes;
    for (const QString& c : colunas)
        nomes << QLatin1Char('"') + c + QLatin1Char('"');
    return semearLinha(banco, t.tabela, nomes, valores);
}

// Answers like the fake, and runs `aoPerguntar` once, when the first Yes/No question shows:
// what happens while the user reads it.
class PerguntaComEspera : public FakeMessageBox {
public:
    platform::MsgAnswer show(platform::MsgIcon icon, const QString& title, const QString& text,
                             platform::MsgButtons buttons, QWidget* parent) override {
        if (buttons == platform::MsgButtons::YesNo && aoPerguntar)
            std::exchange(aoPerguntar, {})();
        return FakeMessageBox::show(icon, title, text, buttons, parent);
    }
    std::function<void()> aoPerguntar;
};

} // namespace

class ArquivoTrocadoTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        env = std::make_unique<TestEnvironment>();
        QVERIFY2(abrirBanco(banco, *env), qPrintable(banco->lastError()));
        w = abrirPrincipal(*env);
    }
    void cleanup() {
        platform::install(&env->messages);
        fecharTodasJanelas();
        encerrar(banco, env);
    }

    void editShowsTheRecordOfTheNewFile_data();
    void editShowsTheRecordOfTheNewFile();
    void removalTakesTheRowFromTheNewFile_data();
    void removalTakesTheRowFromTheNewFile();
    void removalRefusedByASwapWorksOnTheNextTry_data();
    void removalRefusedByASwapWorksOnTheNextTry();

private:
    // The list of the kind, shown from the data file as it is now; its row of `chave` clicked.
    void listarEClicar(const Tipo& t, qint64 chave) {
        t.mostrarPainel(w);
        clicarLinha(w->*t.lista, chave);
    }
    // A backup renamed over the data file: the record `chave` named "Aluguel" with the text
    // `texto`, and a record the open file does not have. Of 4 KB pages, or of 1 KB pages and
    // marked as the first version, which the program converts when it opens it (and so puts
    // yet another file in place).
    void restaurar(const Tipo& t, int paginas, qint64 chave, const QString& texto) {
        const QString copia = env->scratch(u"restaurado.mdb"_s);
        QVERIFY(makeDataFile(copia, paginas));
        auto outro = std::make_shared<db::Connection>();
        QVERIFY2(outro->open(copia, chaveBanco()), qPrintable(outro->lastError()));
        semearEm(outro, t, u"Aluguel"_s, texto, chave);
        semearEm(outro, t, u"Só no restaurado"_s, u"Só no restaurado"_s, chave + 10);
        outro->close();
        QCOMPARE(std::rename(QFile::encodeName(copia).constData(),
                             QFile::encodeName(env->dataFile()).constData()),
                 0);
        QCOMPARE(pageSizeOf(env->dataFile()), paginas);
    }
    // The record "Aluguel" with "texto antigo", listed and clicked; then the file restored
    // under the open window (restaurar, with "texto restaurado") and no message shown yet.
    qint64 listarETrocar(const Tipo& t, int paginas) {
        const qint64 chave = semearEm(banco, t, u"Aluguel"_s, u"texto antigo"_s);
        listarEClicar(t, chave);
        restaurar(t, paginas, chave, u"texto restaurado"_s);
        env->messages.clear();
        return chave;
    }
    // The test's own connection on the data file as it is now.
    void reler() { QVERIFY2(abrirBanco(banco, *env), qPrintable(banco->lastError())); }
    QStringList nomesListados(const Tipo& t) {
        QStringList nomes = colunaDaLista(w->*t.lista, t.colunaLista, true);
        nomes.sort();
        return nomes;
    }
    QStringList criticos() const {
        QStringList textos;
        for (const auto& m : env->messages.shown)
            if (m.icon == MsgIcon::Critical)
                textos << m.text;
        return textos;
    }

    std::unique_ptr<TestEnvironment> env;
    std::shared_ptr<db::Connection> banco;
    frmprincipal* w = nullptr;
};

namespace {

void tiposEPaginas() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("paginas");
    for (int i = 0; i < tiposRegistro().size(); ++i) {
        QTest::addRow("%s, 4 KB", tiposRegistro()[i].nome) << i << 4096;
        QTest::addRow("%s, 1 KB, primeira versão", tiposRegistro()[i].nome) << i << 1024;
    }
}

} // namespace

void ArquivoTrocadoTest::editShowsTheRecordOfTheNewFile_data() {
    tiposEPaginas();
}

// The list was read from the old file; the edit opener reads the record from the new one and
// the list shows what that file holds. Saving the window unchanged keeps the restored text.
void ArquivoTrocadoTest::editShowsTheRecordOfTheNewFile() {
    QFETCH(int, tipo);
    QFETCH(int, paginas);
    const Tipo& t = tiposRegistro()[tipo];
    const qint64 chave = listarETrocar(t, paginas);
    clicarBotao(w->*t.barra, "editar");
    QWidget* f = janelaDeEdicao(w);
    QVERIFY(f);
    QCOMPARE(textoDe(campoDe<QWidget>(f, t.campoEditavel)).trimmed(), u"texto restaurado"_s);
    const QStringList esperados = colunaDoCampo(t) == t.coluna
                                      ? QStringList{u"Só no restaurado"_s, u"texto restaurado"_s}
                                      : QStringList{u"Aluguel"_s, u"Só no restaurado"_s};
    QCOMPARE(nomesListados(t), esperados);

    salvarJanela(f);
    QCOMPARE(criticos(), QStringList());
    QCOMPARE(janelaDeEdicao(w), nullptr);
    reler();
    QCOMPARE(values::trimSpaces(t.ler(banco, chave).value(colunaDoCampo(t)).toString()),
             u"texto restaurado"_s);
    QCOMPARE(contarLinhas(banco, t.tabela), 2);
}

void ArquivoTrocadoTest::removalTakesTheRowFromTheNewFile_data() {
    tiposEPaginas();
}

// The removal deletes the record from the new file, by its key, and the list then shows what
// that file holds.
void ArquivoTrocadoTest::removalTakesTheRowFromTheNewFile() {
    QFETCH(int, tipo);
    QFETCH(int, paginas);
    const Tipo& t = tiposRegistro()[tipo];
    const qint64 chave = listarETrocar(t, paginas);
    env->messages.answers = {MsgAnswer::Yes};
    clicarBotao(w->*t.barra, "remover");
    QCOMPARE(criticos(), QStringList());
    QCOMPARE(env->messages.count(u"Info"_s), 1);
    reler();
    QVERIFY(t.ler(banco, chave).isEmpty());
    QCOMPARE(contarLinhas(banco, t.tabela), 1);
    QCOMPARE(nomesListados(t), QStringList{u"Só no restaurado"_s});
}

void ArquivoTrocadoTest::removalRefusedByASwapWorksOnTheNextTry_data() {
    linhasPorTipo();
}

// The file is replaced while the removal's question is on screen: the delete, already on its
// way to the old file, is refused and says to try again; trying again removes the row from
// the new file.
void ArquivoTrocadoTest::removalRefusedByASwapWorksOnTheNextTry() {
    QFETCH(int, tipo);
    const Tipo& t = tiposRegistro()[tipo];
    const qint64 chave = semearEm(banco, t, u"Aluguel"_s, u"texto antigo"_s);
    listarEClicar(t, chave);
    PerguntaComEspera mensagens;
    platform::install(&mensagens);
    mensagens.aoPerguntar = [&] { restaurar(t, 4096, chave, u"texto restaurado"_s); };
    mensagens.answers = {MsgAnswer::Yes};
    clicarBotao(w->*t.barra, "remover");
    QCOMPARE(mensagens.shown.size(), 2);
    QCOMPARE(mensagens.shown[1].title, u"Erro"_s);
    QCOMPARE(mensagens.shown[1].text, u"Ocorreu o seguinte erro: O arquivo foi movido ou trocado "
                                      "por outro enquanto estava aberto. Tente de novo."_s);
    reler();
    QCOMPARE(contarLinhas(banco, t.tabela), 2);

    mensagens.clear();
    mensagens.answers = {MsgAnswer::Yes};
    clicarBotao(w->*t.barra, "remover");
    QCOMPARE(mensagens.count(u"Erro"_s), 0);
    QCOMPARE(mensagens.count(u"Info"_s), 1);
    QVERIFY(t.ler(banco, chave).isEmpty());
    QCOMPARE(nomesListados(t), QStringList{u"Só no restaurado"_s});
}

PANDORIM_TEST_MAIN(ArquivoTrocadoTest)
#include "test_arquivotrocado.moc"
