// Another data file put in place while the program is open: a backup restored by the backup
// program (renamed over the data file, or copied into it in place), the settings naming
// another file, or another program rewriting the rows of the open file. A key read from a list or a
// window before acts only on the record the user saw: where the new file holds another record under
// it, nothing is removed, opened or written, the user is told and the list shows the new file, and
// the next try works. Where it holds the same record, everything works in one try.

#include "comum/conexao.h"
#include "datafiles.h"
#include "platform/db/copy.h"
#include "platform/values.h"
#include "records/registro.h"
#include "tiposfixture.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

using namespace testing_support;
using platform::MsgAnswer;
using platform::MsgIcon;

using Tipo = TipoRegistro;

namespace {

ino_t inodeDe(const QString& caminho) {
    struct stat st {};
    return ::stat(QFile::encodeName(caminho).constData(), &st) == 0 ? st.st_ino : 0;
}

// How the other file takes the data file's place.
enum class Troca {
    Renomeado,      // a backup renamed over the data file (4 KB pages)
    PrimeiraVersao, // the same, of 1 KB pages and the first version: converted when opened
    NoLugar,        // a backup of the same page size copied into the open data file
    Configuracao,   // the settings name another data file
    OutroPrograma,  // another program (the engine's shell) rewrites the rows in the open file
};

// The column the kind's typed-into control (Tipo::campoEditavel) shows.
QString colunaDoCampo(const Tipo& t) {
    const QHash<QString, QString> colunas = {
        {u"txtnome"_s, u"nome"_s},           {u"txthora"_s, u"hora"_s},
        {u"txtanotacoes"_s, u"anotacoes"_s}, {u"txtsenha"_s, u"senha"_s},
        {u"txtitulo"_s, u"titulo"_s},        {u"txtinfo"_s, u"informacoes"_s}};
    return colunas.value(QString::fromLatin1(t.campoEditavel));
}

// A record of the kind named `nome` (its typed-into control holding `texto` where that is
// another column), the kind's defaults elsewhere; under the key `chave` when one is given.
struct Registro {
    QString nome;
    QString texto;
    qint64 chave = -1;
};

// The quoted column names of the record, and their values.
std::pair<QStringList, QVariantList> camposDe(const Tipo& t, const Registro& r) {
    QVariantMap campos = {{t.coluna, r.nome}};
    if (colunaDoCampo(t) != t.coluna)
        campos.insert(colunaDoCampo(t), r.texto);
    QStringList colunas = t.colunas;
    QVariantList valores = comPadroes(colunas, campos, t.padroes);
    if (r.chave >= 0) {
        colunas << u"código"_s;
        valores << r.chave;
    }
    QStringList nomes;
    for (const QString& c : colunas)
        nomes << QLatin1Char('"') + c + QLatin1Char('"');
    return {nomes, valores};
}

qint64 semearEm(const std::shared_ptr<db::Connection>& banco, const Tipo& t, const Registro& r) {
    const auto [nomes, valores] = camposDe(t, r);
    return semearLinha(banco, t.tabela, nomes, valores);
}

// The record as an INSERT for the engine's shell (the test's own values, none of them typed).
QString insercao(const Tipo& t, const Registro& r) {
    const auto [nomes, valores] = camposDe(t, r);
    QStringList literais;
    for (const QVariant& v : valores) {
        if (!v.isValid() || v.isNull())
            literais << u"NULL"_s;
        else if (v.typeId() == QMetaType::QString)
            literais << QLatin1Char('\'') + v.toString().replace(u"'"_s, u"''"_s) +
                            QLatin1Char('\'');
        else
            literais << v.toString();
    }
    return u"INSERT INTO "_s + t.tabela + u" ("_s + nomes.join(u", "_s) + u") VALUES ("_s +
           literais.join(u", "_s) + u");\n"_s;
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

// Closes an entry window with its cancel button (cmdcancelar, or cmdsair).
void fecharJanela(QWidget* f) {
    auto* sair = campoDe<QPushButton>(f, "cmdcancelar");
    if (!sair)
        sair = campoDe<QPushButton>(f, "cmdsair");
    QVERIFY(sair);
    QTest::mouseClick(sair, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

const QString kAluguel = u"Aluguel"_s;
const QString kTextoAluguel = u"texto antigo"_s;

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

    void removalNeverTakesAnotherRecord_data();
    void removalNeverTakesAnotherRecord();
    void editOpenerNeverOpensAnotherRecord_data();
    void editOpenerNeverOpensAnotherRecord();
    void openWindowNeverOverwritesAnotherRecord_data();
    void openWindowNeverOverwritesAnotherRecord();
    void sameRecordIsEditedAndRemovedInOneTry_data();
    void sameRecordIsEditedAndRemovedInOneTry();
    void removalRefusedByASwapWorksOnTheNextTry_data();
    void removalRefusedByASwapWorksOnTheNextTry();

private:
    // "Aluguel" in the data file, listed and clicked; its key.
    qint64 listarAluguel(const Tipo& t) {
        const qint64 chave = semearEm(banco, t, {kAluguel, kTextoAluguel});
        t.mostrarPainel(w);
        clicarLinha(w->*t.lista, chave);
        return chave;
    }
    // Another data file holding `registros` takes the data file's place, the way `como` says.
    void trocar(Troca como, const Tipo& t, const QList<Registro>& registros) {
        const QString outro = env->scratch(u"outro.mdb"_s);
        QVERIFY(makeDataFile(outro, como == Troca::PrimeiraVersao ? 1024 : 4096));
        auto c = std::make_shared<db::Connection>();
        QVERIFY2(c->open(outro, chaveBanco()), qPrintable(c->lastError()));
        for (const Registro& r : registros)
            semearEm(c, t, r);
        c->close();
        switch (como) {
        case Troca::Renomeado:
        case Troca::PrimeiraVersao:
            QCOMPARE(std::rename(QFile::encodeName(outro).constData(),
                                 QFile::encodeName(env->dataFile()).constData()),
                     0);
            break;
        case Troca::NoLugar: {
            const ino_t antes = inodeDe(env->dataFile());
            const db::CopyResult r = db::restoreDatabase(outro, env->dataFile(), chaveBanco());
            QVERIFY2(r.status == db::CopyStatus::Copied, qPrintable(r.error));
            QCOMPARE(inodeDe(env->dataFile()), antes); // the open file takes the copy
            break;
        }
        case Troca::Configuracao:
            env->settings.set(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s, outro);
            break;
        case Troca::OutroPrograma: {
            QString sql = u"PRAGMA key = '%1';\nPRAGMA cipher_page_size = 4096;\nBEGIN;\n"
                          "DELETE FROM %2;\n"_s.arg(chaveBanco(), t.tabela);
            for (const Registro& r : registros)
                sql += insercao(t, r);
            sql += u"COMMIT;\n"_s;
            QProcess shell;
            shell.start(u"sqlcipher"_s, {u"-init"_s, u"/dev/null"_s, u"-bail"_s, env->dataFile()});
            QVERIFY(shell.waitForStarted());
            shell.write(sql.toUtf8());
            shell.closeWriteChannel();
            QVERIFY(shell.waitForFinished(20000));
            const QByteArray erros = shell.readAllStandardError();
            QVERIFY2(shell.exitCode() == 0 && erros.isEmpty(), erros.constData());
            break;
        }
        }
        env->messages.clear();
    }
    // "Aluguel" listed and clicked; then a file put in place (trocar) that holds "Luz" under its
    // key and "Aluguel", with `texto`, under another. The two keys.
    std::pair<qint64, qint64> listarETrocarPorLuz(const Tipo& t, Troca como, const QString& texto) {
        const qint64 chave = listarAluguel(t);
        const qint64 outraChave = chave + 5;
        trocar(como, t, {{u"Luz"_s, u"texto da luz"_s, chave}, {kAluguel, texto, outraChave}});
        return {chave, outraChave};
    }
    // The test's own connection on the data file the program uses now.
    void reler() {
        banco = std::make_shared<db::Connection>();
        QVERIFY2(banco->open(arquivoBanco(), chaveBanco()), qPrintable(banco->lastError()));
    }
    QStringList nomesListados(const Tipo& t) {
        QStringList nomes = colunaDaLista(w->*t.lista, t.colunaLista, true);
        nomes.sort();
        return nomes;
    }
    // The key of the list row that shows `nome`; -1 when none does.
    qint64 chaveListada(const Tipo& t, const QString& nome) {
        kit::RecordList* l = w->*t.lista;
        for (int i = 0; i < l->rowCount(); ++i)
            if (l->cell(i, t.colunaLista).trimmed() == nome)
                return l->rowKey(i).toLongLong();
        return -1;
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

void tiposETrocas(const QList<Troca>& trocas) {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("troca");
    const char* nomes[] = {"renomeado", "primeira versão", "no lugar", "configuração",
                           "outro programa"};
    for (int i = 0; i < tiposRegistro().size(); ++i) {
        for (Troca como : trocas)
            QTest::addRow("%s, %s", tiposRegistro()[i].nome, nomes[int(como)]) << i << int(como);
    }
}

const QString kOutroNaLista = u"Ocorreu o seguinte erro: "_s + registro::kItemMudou;

} // namespace

void ArquivoTrocadoTest::removalNeverTakesAnotherRecord_data() {
    tiposETrocas({Troca::Renomeado, Troca::NoLugar, Troca::Configuracao, Troca::OutroPrograma});
}

// The new file holds "Luz" under the key the list showed "Aluguel" with, and "Aluguel" under
// another: "Remover" on "Aluguel" removes nothing, says why and lists the new file; the next
// try, on that list, removes "Aluguel".
void ArquivoTrocadoTest::removalNeverTakesAnotherRecord() {
    QFETCH(int, tipo);
    QFETCH(int, troca);
    const Tipo& t = tiposRegistro()[tipo];
    const auto [chave, outraChave] = listarETrocarPorLuz(t, Troca(troca), kTextoAluguel);
    reler();
    const QVariantMap luz = t.ler(banco, chave);

    env->messages.answers = {MsgAnswer::Yes};
    clicarBotao(w->*t.barra, "remover");
    QCOMPARE(criticos(), QStringList{kOutroNaLista});
    QCOMPARE(env->messages.count(u"Info"_s), 0);
    QCOMPARE(t.ler(banco, chave), luz);
    QCOMPARE(contarLinhas(banco, t.tabela), 2);
    QCOMPARE(nomesListados(t), (QStringList{kAluguel, u"Luz"_s}));

    env->messages.clear();
    env->messages.answers = {MsgAnswer::Yes};
    clicarLinha(w->*t.lista, outraChave);
    clicarBotao(w->*t.barra, "remover");
    QCOMPARE(criticos(), QStringList());
    QCOMPARE(env->messages.count(u"Info"_s), 1);
    QVERIFY(t.ler(banco, outraChave).isEmpty());
    QCOMPARE(t.ler(banco, chave), luz);
    QCOMPARE(nomesListados(t), QStringList{u"Luz"_s});
}

void ArquivoTrocadoTest::editOpenerNeverOpensAnotherRecord_data() {
    tiposETrocas({Troca::Renomeado, Troca::NoLugar});
}

// "Editar" on the stale "Aluguel" opens no window on "Luz": it says why and lists the new file;
// the next try opens "Aluguel" as the new file holds it.
void ArquivoTrocadoTest::editOpenerNeverOpensAnotherRecord() {
    QFETCH(int, tipo);
    QFETCH(int, troca);
    const Tipo& t = tiposRegistro()[tipo];
    const auto [chave, outraChave] = listarETrocarPorLuz(t, Troca(troca), u"texto novo"_s);
    Q_UNUSED(chave);

    clicarBotao(w->*t.barra, "editar");
    QCOMPARE(criticos(), QStringList{kOutroNaLista});
    QCOMPARE(janelaDeEdicao(w), nullptr);
    QCOMPARE(nomesListados(t), (QStringList{kAluguel, u"Luz"_s}));

    env->messages.clear();
    clicarLinha(w->*t.lista, outraChave);
    clicarBotao(w->*t.barra, "editar");
    QCOMPARE(criticos(), QStringList());
    QWidget* f = janelaDeEdicao(w);
    QVERIFY(f);
    const QString esperado = colunaDoCampo(t) == t.coluna ? kAluguel : u"texto novo"_s;
    QCOMPARE(textoDe(campoDe<QWidget>(f, t.campoEditavel)).trimmed(), esperado);
}

void ArquivoTrocadoTest::openWindowNeverOverwritesAnotherRecord_data() {
    tiposETrocas({Troca::Renomeado, Troca::NoLugar, Troca::OutroPrograma});
}

// An entry window opened on "Aluguel" before the file was replaced: its save writes nothing over
// "Luz", which the new file holds under that key, says why, keeps what was typed and lists the
// new file. Closed, as the message says, the window opens again from "Aluguel" in the list at
// the first try, on the record as the new file holds it, and saves it.
void ArquivoTrocadoTest::openWindowNeverOverwritesAnotherRecord() {
    QFETCH(int, tipo);
    QFETCH(int, troca);
    const Tipo& t = tiposRegistro()[tipo];
    const qint64 chave = listarAluguel(t);
    clicarBotao(w->*t.barra, "editar");
    QWidget* f = janelaDeEdicao(w);
    QVERIFY(f);
    const qint64 outraChave = chave + 5;
    trocar(Troca(troca), t,
           {{u"Luz"_s, u"texto da luz"_s, chave}, {kAluguel, u"texto novo"_s, outraChave}});
    reler();
    const QVariantMap luz = t.ler(banco, chave);

    auto* campo = campoDe<QWidget>(f, t.campoEditavel);
    QVERIFY(campo);
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(campo, u"digitado"_s);
    salvarJanela(f);
    QCOMPARE(criticos(), QStringList{t.erroSalvar + registro::kRegistroMudou});
    QCOMPARE(janelaDeEdicao(w), f);
    QCOMPARE(textoDe(campo), u"digitado"_s);
    QCOMPARE(t.ler(banco, chave), luz);
    QCOMPARE(contarLinhas(banco, t.tabela), 2);

    fecharJanela(f);
    QCOMPARE(janelaDeEdicao(w), nullptr);
    env->messages.clear();
    clicarLinha(w->*t.lista, chaveListada(t, kAluguel));
    clicarBotao(w->*t.barra, "editar");
    QCOMPARE(criticos(), QStringList());
    f = janelaDeEdicao(w);
    QVERIFY(f);
    campo = campoDe<QWidget>(f, t.campoEditavel);
    QVERIFY(campo);
    const bool nomeado = colunaDoCampo(t) == t.coluna;
    QCOMPARE(textoDe(campo).trimmed(), nomeado ? kAluguel : u"texto novo"_s);
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(campo, u"editado"_s);
    salvarJanela(f);
    QCOMPARE(criticos(), QStringList());
    QCOMPARE(janelaDeEdicao(w), nullptr);
    QCOMPARE(values::trimSpaces(t.ler(banco, outraChave).value(colunaDoCampo(t)).toString()),
             u"editado"_s);
    QCOMPARE(t.ler(banco, chave), luz);
}

void ArquivoTrocadoTest::sameRecordIsEditedAndRemovedInOneTry_data() {
    tiposETrocas({Troca::Renomeado, Troca::PrimeiraVersao, Troca::NoLugar});
}

// The new file holds the very record the list showed under its key (a backup of the same data
// file): the edit opener shows it, its save writes it, and its removal takes it, each at the
// first try; the list shows the new file.
void ArquivoTrocadoTest::sameRecordIsEditedAndRemovedInOneTry() {
    QFETCH(int, tipo);
    QFETCH(int, troca);
    const Tipo& t = tiposRegistro()[tipo];
    const qint64 chave = listarAluguel(t);
    trocar(Troca(troca), t,
           {{kAluguel, kTextoAluguel, chave}, {u"Só no restaurado"_s, u"Só"_s, chave + 10}});

    clicarBotao(w->*t.barra, "editar");
    QWidget* f = janelaDeEdicao(w);
    QVERIFY(f);
    auto* campo = campoDe<QWidget>(f, t.campoEditavel);
    QVERIFY(campo);
    const bool nomeado = colunaDoCampo(t) == t.coluna;
    QCOMPARE(textoDe(campo).trimmed(), nomeado ? kAluguel : kTextoAluguel);
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(campo, u"editado"_s);
    salvarJanela(f);
    QCOMPARE(criticos(), QStringList());
    QCOMPARE(janelaDeEdicao(w), nullptr);
    reler();
    QCOMPARE(values::trimSpaces(t.ler(banco, chave).value(colunaDoCampo(t)).toString()),
             u"editado"_s);
    QStringList listados = {u"Só no restaurado"_s, nomeado ? u"editado"_s : kAluguel};
    listados.sort();
    QCOMPARE(nomesListados(t), listados);

    env->messages.clear();
    env->messages.answers = {MsgAnswer::Yes};
    clicarLinha(w->*t.lista, chave);
    clicarBotao(w->*t.barra, "remover");
    QCOMPARE(criticos(), QStringList());
    QCOMPARE(env->messages.count(u"Info"_s), 1);
    QVERIFY(t.ler(banco, chave).isEmpty());
    QCOMPARE(contarLinhas(banco, t.tabela), 1);
    QCOMPARE(nomesListados(t), QStringList{u"Só no restaurado"_s});
}

void ArquivoTrocadoTest::removalRefusedByASwapWorksOnTheNextTry_data() {
    linhasPorTipo();
}

// The file is replaced while the removal's question is on screen: the delete, already on its
// way to the old file, is refused and says to try again; trying again removes the row from
// the new file, which holds the same record.
void ArquivoTrocadoTest::removalRefusedByASwapWorksOnTheNextTry() {
    QFETCH(int, tipo);
    const Tipo& t = tiposRegistro()[tipo];
    const qint64 chave = listarAluguel(t);
    PerguntaComEspera mensagens;
    platform::install(&mensagens);
    mensagens.aoPerguntar = [&] {
        trocar(Troca::Renomeado, t,
               {{kAluguel, kTextoAluguel, chave}, {u"Só no restaurado"_s, u"Só"_s, chave + 10}});
    };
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
