// The passwords and serials kind end to end: the real main window and the real entry window,
// driven through their named controls, checked against the rows of senhas and the cells of
// lstsenhas. The table has no key: every row is known by its rowid.

#include "comum/conexao.h"
#include "environment.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/kit/form.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/recordlist.h"
#include "platform/kit/widgets.h"
#include "records/frmcadsenhas.h"
#include "records/registro.h"
#include "records/senhas.h"
#include "registrofixture.h"
#include "shell/frmmenus.h"
#include "shell/frmprincipal.h"
#include "shell/procedimentos.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

using namespace testing_support;
using platform::MsgAnswer;
using platform::MsgIcon;

namespace {

const QString kErroIncluir = QStringLiteral("Ocorreu o seguinte erro ao tentar incluír os dados: ");

// Every text Qt's message handler receives while it is installed.
QStringList registrados;
void registrar(QtMsgType, const QMessageLogContext&, const QString& texto) {
    registrados << texto;
}

} // namespace

class SenhasTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listShowsEveryColumn();
    void add_data();
    void add();
    void blankDescriptionIsRefused_data();
    void blankDescriptionIsRefused();
    void editShowsTrimmedValuesAndKeepsTheRow();
    void editWritesOnlyTheSelectedEntry();
    void editModeWithoutAnOpenerWritesNothing();
    void headerOrderSurvivesSavesAndRemovals();
    void passwordsReachNoLogNorMessage();
    void passwordsMaskedUntilTheUserAsks();

private:
    qint64 semear(const QVariant& descricao, const QVariant& senha = QStringLiteral(" "),
                  const QVariant& adicionais = QStringLiteral(" "));
    QVariantList linha(qint64 rowid);
    int contar();
    QStringList lista(int coluna);
    int linhaDe(qint64 rowid);
    void toolbar(const char* chave);
    frmcadsenhas* abrirAdicao();
    frmcadsenhas* abrirEdicao(qint64 rowid);
    void salvar(frmcadsenhas* f) { QTest::mouseClick(f->cmdok, Qt::LeftButton); }

    std::unique_ptr<TestEnvironment> env;
    std::shared_ptr<db::Connection> banco;
    frmprincipal* w = nullptr;
};

void SenhasTest::init() {
    env = std::make_unique<TestEnvironment>();
    QVERIFY2(abrirBanco(banco, *env), qPrintable(banco->lastError()));
    w = abrirPrincipal(*env);
}

void SenhasTest::cleanup() {
    qInstallMessageHandler(nullptr);
    fecharJanelas<frmcadsenhas>();
    encerrar(banco, env);
}

qint64 SenhasTest::semear(const QVariant& descricao, const QVariant& senha,
                          const QVariant& adicionais) {
    return semearLinha(banco, QStringLiteral("senhas"), {"descricao", "senha", "adicionais"},
                       {descricao, senha, adicionais});
}

QVariantList SenhasTest::linha(qint64 rowid) {
    return lerValores(banco, "SELECT descricao, senha, adicionais FROM senhas WHERE rowid = ?",
                      rowid);
}

int SenhasTest::contar() {
    return contarLinhas(banco, QStringLiteral("senhas"));
}

QStringList SenhasTest::lista(int coluna) {
    return colunaDaLista(w->lstsenhas, coluna);
}

int SenhasTest::linhaDe(qint64 rowid) {
    return linhaDaChave(w->lstsenhas, rowid);
}

void SenhasTest::toolbar(const char* chave) {
    acionar(w->tbrsenhas, chave);
}

frmcadsenhas* SenhasTest::abrirAdicao() {
    toolbar("novo");
    return kit::loadedForm<frmcadsenhas>();
}

frmcadsenhas* SenhasTest::abrirEdicao(qint64 rowid) {
    shell::chamar(shell::Procedimento::carregarSenhas);
    w->lstsenhas->setCurrentRow(linhaDe(rowid));
    toolbar("editar");
    return kit::loadedForm<frmcadsenhas>();
}

void SenhasTest::listShowsEveryColumn() {
    const qint64 a = semear("  Editor de texto ", "  ABC-123  ", QVariant());
    const qint64 b = semear(QVariant(), QVariant(), "\tlinha 1\nlinha 2  ");
    QTest::mouseClick(w->cmdsenhas, Qt::LeftButton);
    QCOMPARE(w->lstsenhas->columnCount(), 3);
    QCOMPARE(lista(0), (QStringList{"  Editor de texto ", ""})); // as stored
    QCOMPARE(lista(1), (QStringList{"ABC-123 ", " "}));
    QCOMPARE(lista(2), (QStringList{" ", "\tlinha 1\nlinha 2 "}));
    QCOMPARE(w->lstsenhas->rowKey(0).toLongLong(), a);
    QCOMPARE(w->lstsenhas->rowKey(1).toLongLong(), b);
    QCOMPARE(w->lstsenhas->currentRow(), 0);

    // An empty table gives an empty list.
    banco->execute("DELETE FROM senhas");
    shell::chamar(shell::Procedimento::carregarSenhas);
    QCOMPARE(w->lstsenhas->rowCount(), 0);
}

void SenhasTest::add_data() {
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("comentario");
    QTest::addColumn<QVariantList>("guardado");
    QTest::newRow("brancos em volta")
        << "  Editor  "
        << "  s3nh@  "
        << " nota\n " << QVariantList{"  Editor  ", "s3nh@ ", "nota\n "};
    QTest::newRow("senha e comentário vazios") << "Serial d'Office"
                                               << ""
                                               << "" << QVariantList{"Serial d'Office", " ", " "};
    QTest::newRow("caracteres de padrão") << "100%_ok"
                                          << "a'b%c"
                                          << "\t" << QVariantList{"100%_ok", "a'b%c ", "\t "};
}

void SenhasTest::add() {
    QFETCH(QString, descricao);
    QFETCH(QString, senha);
    QFETCH(QString, comentario);
    QFETCH(QVariantList, guardado);
    auto* f = abrirAdicao();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Cadastrar nova senha/serial"));
    QCOMPARE(f->cmdok->text(), QString("Adicionar senha/serial"));
    QCOMPARE(f->txtsenha->echoMode(), QLineEdit::Password); // masked until asked
    QTest::keyClicks(f->txtdescricao, descricao);
    f->txtsenha->setText(senha);
    f->txtcomentario->setPlainText(comentario);
    salvar(f);

    QVERIFY(!kit::loadedForm<frmcadsenhas>());
    QCOMPARE(env->messages.shown.size(), 0); // no success message
    QCOMPARE(contar(), 1);
    const qint64 rowid = banco->scalar("SELECT max(rowid) FROM senhas").toLongLong();
    QCOMPARE(linha(rowid), guardado);
    QCOMPARE(lista(0), QStringList{descricao});
    QCOMPARE(w->lstsenhas->rowKey(0).toLongLong(), rowid);
}

void SenhasTest::blankDescriptionIsRefused_data() {
    QTest::addColumn<QString>("descricao");
    QTest::newRow("vazia") << "";
    QTest::newRow("brancos") << "   ";
}

void SenhasTest::blankDescriptionIsRefused() {
    QFETCH(QString, descricao);
    auto* f = abrirAdicao();
    f->txtdescricao->setText(descricao);
    f->txtsenha->setText("segredo");
    salvar(f);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].text, QString("A descrição da senha deve ser digitado!"));
    QCOMPARE(env->messages.shown[0].title, QString("Erro"));
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Exclamation);
    QCOMPARE(kit::loadedForm<frmcadsenhas>(), f);
    QCOMPARE(f->txtsenha->text(), QString("segredo"));
    QCOMPARE(contar(), 0);

    QTest::mouseClick(f->cmdcancelar, Qt::LeftButton);
    QVERIFY(!kit::loadedForm<frmcadsenhas>());
    QCOMPARE(contar(), 0);
}

void SenhasTest::editShowsTrimmedValuesAndKeepsTheRow() {
    const qint64 s = semear("  Antivírus ", "XYZ-99 ", QStringLiteral("chave\tlicença\u00a0 "));
    const QVariantList antes = linha(s);
    for (int vez = 0; vez < 2; ++vez) {
        auto* f = abrirEdicao(s);
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QString("Editar senha"));
        QCOMPARE(f->cmdok->text(), QString("Editar senha"));
        QCOMPARE(f->txtdescricao->text(), QString("  Antivírus "));
        QVERIFY(!f->txtdescricao->isEnabled());
        QCOMPARE(f->txtsenha->text(), QString("XYZ-99"));
        QCOMPARE(kit::plainText(f->txtcomentario), QStringLiteral("chave\tlicença\u00a0"));
        salvar(f);
        QVERIFY(!kit::loadedForm<frmcadsenhas>());
        QCOMPARE(linha(s), antes);
    }
    QCOMPARE(env->messages.shown.size(), 0);

    // With no rows in the list the edit opener does nothing.
    banco->execute("DELETE FROM senhas");
    shell::chamar(shell::Procedimento::carregarSenhas);
    toolbar("editar");
    QVERIFY(!kit::loadedForm<frmcadsenhas>());
}

void SenhasTest::editWritesOnlyTheSelectedEntry() {
    const QStringList descricoes = {"Office", "OFFICE", "Of%", "O_fice", "D'Arc", "D'Arc"};
    QList<qint64> rowids;
    for (const QString& d : descricoes)
        rowids << semear(d, "velha ");
    for (int i = 0; i < rowids.size(); ++i) {
        auto* f = abrirEdicao(rowids[i]);
        QVERIFY(f);
        QCOMPARE(f->txtdescricao->text(), descricoes[i]);
        f->txtsenha->setText(QStringLiteral("nova%1").arg(i));
        f->txtcomentario->setPlainText("obs");
        salvar(f);
        for (int j = 0; j < rowids.size(); ++j) {
            const QVariantList esperado =
                j <= i ? QVariantList{descricoes[j], QStringLiteral("nova%1 ").arg(j), "obs "}
                       : QVariantList{descricoes[j], "velha ", " "};
            QCOMPARE(linha(rowids[j]), esperado);
        }
    }
}

// A window switched to edit mode without an edit opener has nothing to rewrite.
void SenhasTest::editModeWithoutAnOpenerWritesNothing() {
    const qint64 c = semear("Correio", "outra ");
    auto* f = abrirAdicao();
    f->txtdescricao->setText("Correio");
    f->cmdok->setText("Editar senha");
    salvar(f);
    QCOMPARE(env->messages.shown.size(), 1);
    QVERIFY(env->messages.shown[0].text.startsWith(kErroIncluir));
    QCOMPARE(env->messages.shown[0].title, QString("Erro"));
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Critical);
    QCOMPARE(kit::loadedForm<frmcadsenhas>(), f); // still open, as typed
    QCOMPARE(linha(c), (QVariantList{"Correio", "outra ", " "}));
}

void SenhasTest::headerOrderSurvivesSavesAndRemovals() {
    semear("banco", "b2 ");
    semear("Álvaro", "a9 ");
    const qint64 c = semear("correio", "a1 ");
    shell::chamar(shell::Procedimento::carregarSenhas);
    QCOMPARE(lista(0), (QStringList{"banco", "Álvaro", "correio"})); // as read
    emit w->lstsenhas->headerClicked(0); // the first click reverses the list's direction
    QCOMPARE(lista(0), (QStringList{"correio", "banco", "Álvaro"}));

    auto* f = abrirAdicao();
    f->txtdescricao->setText("Zeta");
    f->txtsenha->setText("c3");
    salvar(f);
    QCOMPARE(lista(0), (QStringList{"Zeta", "correio", "banco", "Álvaro"}));

    emit w->lstsenhas->headerClicked(1); // by password, ascending
    QCOMPARE(lista(1), (QStringList{"a1 ", "a9 ", "b2 ", "c3 "}));
    w->lstsenhas->setCurrentRow(linhaDe(c));
    env->messages.answers = {MsgAnswer::Yes};
    toolbar("remover");
    QCOMPARE(lista(0), (QStringList{"Álvaro", "banco", "Zeta"}));
    // The keys travel with their rows.
    for (int i = 0; i < w->lstsenhas->rowCount(); ++i)
        QCOMPARE(linha(w->lstsenhas->rowKey(i).toLongLong()).value(0).toString(),
                 w->lstsenhas->cell(i, 0));
}

void SenhasTest::passwordsMaskedUntilTheUserAsks() {
    const qint64 a = semear("Cofre", "Segr3do-7731");
    semear("Vazio", QVariant());
    w->show();
    QTest::mouseClick(w->cmdsenhas, Qt::LeftButton);
    const auto mostrado = [this](int linha) {
        return w->lstsenhas->model()->index(linha, 1).data(Qt::DisplayRole).toString();
    };
    const auto ouvido = [this](int linha) {
        const QModelIndex i = w->lstsenhas->model()->index(linha, 1);
        return w->lstsenhas->model()->data(i, Qt::AccessibleTextRole).toString() + "|" +
               w->lstsenhas->model()->data(i, Qt::DisplayRole).toString();
    };
    // The list shows and reads dots, never the password; an empty one stays empty.
    QCOMPARE(mostrado(linhaDe(a)), QString(8, QChar(0x2022)));
    QVERIFY(!ouvido(linhaDe(a)).contains("Segr3do"));
    QCOMPARE(w->lstsenhas->cell(linhaDe(a), 1), QString("Segr3do-7731 "));
    QCOMPARE(mostrado(1 - linhaDe(a)), QString());

    // The popup menu shows them in clear, and hides them again; a reload keeps the choice.
    auto* menus = kit::form<frmmenus>();
    QAction* alternar = menus->findChild<QAction*>("mnumostrarsenhas");
    QVERIFY(alternar);
    alternar->trigger();
    QCOMPARE(mostrado(linhaDe(a)), QString("Segr3do-7731 "));
    shell::chamar(shell::Procedimento::carregarSenhas);
    QCOMPARE(mostrado(linhaDe(a)), QString("Segr3do-7731 "));
    alternar->trigger();
    QCOMPARE(mostrado(linhaDe(a)), QString(8, QChar(0x2022)));

    // The entry window masks the box until "Mostrar senha" is ticked; the password is stored
    // as typed.
    auto* f = abrirEdicao(a);
    QVERIFY(f);
    QCOMPARE(f->txtsenha->echoMode(), QLineEdit::Password);
    QTest::mouseClick(f->chkmostrarsenha, Qt::LeftButton, {},
                      f->chkmostrarsenha->rect().bottomLeft() + QPoint(8, -4));
    QCOMPARE(f->txtsenha->echoMode(), QLineEdit::Normal);
    QTest::keyClick(f->chkmostrarsenha, Qt::Key_Space);
    QCOMPARE(f->txtsenha->echoMode(), QLineEdit::Password);
    f->txtsenha->setFocus();
    f->txtsenha->selectAll();
    QTest::keyClicks(f->txtsenha, "n0v@ Senha");
    salvar(f);
    QCOMPARE(linha(a).value(1).toString(), QString("n0v@ Senha "));
}

void SenhasTest::passwordsReachNoLogNorMessage() {
    const QString segredo = QStringLiteral("Segr3do-Unico-7731");
    registrados.clear();
    qInstallMessageHandler(registrar);
    auto* f = abrirAdicao();
    f->txtdescricao->setText("Cofre");
    f->txtsenha->setText(segredo);
    salvar(f);
    const qint64 s = banco->scalar("SELECT max(rowid) FROM senhas").toLongLong();
    f = abrirEdicao(s);
    QCOMPARE(f->txtsenha->text(), segredo);
    salvar(f);
    // A failing save and a removal.
    f = abrirEdicao(s);
    banco->execute("DELETE FROM senhas");
    salvar(f);
    kit::unloadForm(f);
    semear("Cofre", segredo + " ");
    shell::chamar(shell::Procedimento::carregarSenhas);
    env->messages.answers = {MsgAnswer::Yes};
    toolbar("remover");
    qInstallMessageHandler(nullptr);

    QCOMPARE(contar(), 0);
    for (const QString& r : std::as_const(registrados))
        QVERIFY2(!r.contains(segredo), qPrintable(r));
    QVERIFY(env->messages.shown.size() >= 3);
    for (const auto& m : std::as_const(env->messages.shown))
        QVERIFY2(!m.text.contains(segredo), qPrintable(m.text));
}

PANDORIM_TEST_MAIN(SenhasTest)
#include "test_senhas.moc"
