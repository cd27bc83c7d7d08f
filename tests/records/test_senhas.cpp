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

using namespace Qt::StringLiterals;

using namespace testing_support;
using platform::MsgAnswer;
using platform::MsgIcon;

namespace {

// The start of the critical error text shown when a save fails. Only the prefix is fixed, because
// the rest of the message carries the error detail, so checks use startsWith.
const QString kErroIncluir = QStringLiteral("Ocorreu o seguinte erro ao tentar incluír os dados: ");

// Every text Qt's message handler receives while it is installed.
QStringList registrados;
// Appends every text it receives, whatever its type or context, so passwordsReachNoLogNorMessage
// can scan all of them. It is a free function with a global list because qInstallMessageHandler
// takes a plain function pointer.
void registrar(QtMsgType, const QMessageLogContext&, const QString& texto) {
    registrados << texto;
}

} // namespace

// Each slot runs against a fresh environment, database and main window built in init and torn down
// in cleanup, so rows seeded by one slot never reach another.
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
    // Writes a row straight into senhas, bypassing the entry window, and returns its rowid. The
    // one-space defaults match what the window stores for an empty password or comment (see the
    // second row of add_data).
    qint64 semear(const QVariant& descricao, const QVariant& senha = QStringLiteral(" "),
                  const QVariant& adicionais = QStringLiteral(" "));
    // Returns descricao, senha and adicionais in that order, so it can be compared directly with a
    // QVariantList of expected values.
    QVariantList linha(qint64 rowid);
    int contar();
    QStringList lista(int coluna);
    // Maps a rowid to its current row in lstsenhas. This is needed because header clicks and saves
    // reorder the rows.
    int linhaDe(qint64 rowid);
    void toolbar(const char* chave);
    frmcadsenhas* abrirAdicao();
    frmcadsenhas* abrirEdicao(qint64 rowid);
    // The same button both adds and edits. editModeWithoutAnOpenerWritesNothing relies on the
    // window choosing the mode by this button's text.
    void salvar(frmcadsenhas* f) { QTest::mouseClick(f->cmdok, Qt::LeftButton); }

    // Owned per test: created in init and handed to encerrar in cleanup together with banco.
    std::unique_ptr<TestEnvironment> env;
    std::shared_ptr<db::Connection> banco;
    // The main window opened by abrirPrincipal in init; its list and toolbar are the entry points
    // of most tests.
    frmprincipal* w = nullptr;
};

void SenhasTest::init() {
    env = std::make_unique<TestEnvironment>();
    // Fails the slot at once, with the driver's error, if the database cannot be opened; nothing
    // after it would be meaningful.
    QVERIFY2(abrirBanco(banco, *env), qPrintable(banco->lastError()));
    w = abrirPrincipal(*env);
}

void SenhasTest::cleanup() {
    // Restores the default handler first, so a slot that failed while registrar was installed does
    // not keep capturing output into later slots.
    qInstallMessageHandler(nullptr);
    // Closes any entry window left open by a failed or refused save before the database goes away.
    fecharJanelas<frmcadsenhas>();
    encerrar(banco, env);
}

qint64 SenhasTest::semear(const QVariant& descricao, const QVariant& senha,
                          const QVariant& adicionais) {
    return semearLinha(banco, QStringLiteral("senhas"),
                       {u"descricao"_s, u"senha"_s, u"adicionais"_s},
                       {descricao, senha, adicionais});
}

QVariantList SenhasTest::linha(qint64 rowid) {
    return lerValores(banco, u"SELECT descricao, senha, adicionais FROM senhas WHERE rowid = ?"_s,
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
    // Returns null when the "novo" action loads no window, so callers check with QVERIFY before
    // touching controls.
    toolbar("novo");
    return kit::loadedForm<frmcadsenhas>();
}

frmcadsenhas* SenhasTest::abrirEdicao(qint64 rowid) {
    // Reloads the list first, so rows seeded directly into the table are present. It then selects
    // the row by rowid, because descriptions may repeat.
    shell::chamar(shell::Procedimento::carregarSenhas);
    w->lstsenhas->setCurrentRow(linhaDe(rowid));
    toolbar("editar");
    return kit::loadedForm<frmcadsenhas>();
}

// The expected cells encode the list's rule. Column 0 is shown as stored, and null gives an empty
// cell. Columns 1 and 2 lose surrounding spaces and end in one space, so "  ABC-123  " shows as
// "ABC-123 " and null as " ". Tabs and newlines stay, so "\tlinha 1\nlinha 2  " shows as "\tlinha
// 1\nlinha 2 ".
void SenhasTest::listShowsEveryColumn() {
    const qint64 a = semear(u"  Editor de texto "_s, u"  ABC-123  "_s, QVariant());
    const qint64 b = semear(QVariant(), QVariant(), u"\tlinha 1\nlinha 2  "_s);
    QTest::mouseClick(w->cmdsenhas, Qt::LeftButton);
    QCOMPARE(w->lstsenhas->columnCount(), 3);
    QCOMPARE(lista(0), (QStringList{u"  Editor de texto "_s, u""_s})); // as stored
    QCOMPARE(lista(1), (QStringList{u"ABC-123 "_s, u" "_s}));
    QCOMPARE(lista(2), (QStringList{u" "_s, u"\tlinha 1\nlinha 2 "_s}));
    QCOMPARE(w->lstsenhas->rowKey(0).toLongLong(), a);
    QCOMPARE(w->lstsenhas->rowKey(1).toLongLong(), b);
    // After a load, the first row is selected, so toolbar actions have a target.
    QCOMPARE(w->lstsenhas->currentRow(), 0);

    // An empty table gives an empty list.
    banco->execute(u"DELETE FROM senhas"_s);
    // The list does not follow the table by itself; it has to be reloaded to reflect the DELETE.
    shell::chamar(shell::Procedimento::carregarSenhas);
    QCOMPARE(w->lstsenhas->rowCount(), 0);
}

// guardado is the stored triple. The description is kept exactly, while password and comment lose
// surrounding spaces and gain one trailing space. For example, "  s3nh@  " becomes "s3nh@ " and ""
// becomes " ". Only spaces are trimmed, so " nota\n " becomes "nota\n " and "\t" becomes "\t ".
// The quote, percent and underscore row checks these characters are stored literally.
void SenhasTest::add_data() {
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("comentario");
    QTest::addColumn<QVariantList>("guardado");
    QTest::newRow("brancos em volta")
        << "  Editor  "
        << "  s3nh@  " << u" nota\n "_s << QVariantList{u"  Editor  "_s, u"s3nh@ "_s, u"nota\n "_s};
    QTest::newRow("senha e comentário vazios")
        << "Serial d'Office"
        << "" << u""_s << QVariantList{u"Serial d'Office"_s, u" "_s, u" "_s};
    QTest::newRow("caracteres de padrão")
        << "100%_ok"
        << "a'b%c" << u"\t"_s << QVariantList{u"100%_ok"_s, u"a'b%c "_s, u"\t "_s};
}

void SenhasTest::add() {
    QFETCH(QString, descricao);
    QFETCH(QString, senha);
    QFETCH(QString, comentario);
    QFETCH(QVariantList, guardado);
    auto* f = abrirAdicao();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), u"Cadastrar nova senha/serial"_s);
    QCOMPARE(f->cmdok->text(), u"Adicionar senha/serial"_s);
    QCOMPARE(f->txtsenha->echoMode(), QLineEdit::Password); // masked until asked
    // The description is typed key by key, so it passes through the box's own key handling; the
    // other fields are set directly.
    QTest::keyClicks(f->txtdescricao, descricao);
    f->txtsenha->setText(senha);
    f->txtcomentario->setPlainText(comentario);
    salvar(f);

    // A successful add closes the window and shows no message.
    QVERIFY(!kit::loadedForm<frmcadsenhas>());
    QCOMPARE(env->messages.shown.size(), 0); // no success message
    QCOMPARE(contar(), 1);
    // senhas has no key, so the new row is found as the largest rowid; the table holds only this
    // one row.
    const qint64 rowid = banco->scalar(u"SELECT max(rowid) FROM senhas"_s).toLongLong();
    QCOMPARE(linha(rowid), guardado);
    QCOMPARE(lista(0), QStringList{descricao});
    QCOMPARE(w->lstsenhas->rowKey(0).toLongLong(), rowid);
}

void SenhasTest::blankDescriptionIsRefused_data() {
    QTest::addColumn<QString>("descricao");
    QTest::newRow("vazia") << "";
    QTest::newRow("brancos") << "   ";
}

// Both an empty description and one of spaces alone are refused with the same exclamation message.
void SenhasTest::blankDescriptionIsRefused() {
    QFETCH(QString, descricao);
    auto* f = abrirAdicao();
    f->txtdescricao->setText(descricao);
    f->txtsenha->setText(u"segredo"_s);
    salvar(f);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].text, u"A descrição da senha deve ser digitado!"_s);
    QCOMPARE(env->messages.shown[0].title, u"Erro"_s);
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Exclamation);
    // After a refusal the window stays open with what was typed, and nothing is written. Cancel
    // then closes it, still without writing.
    QCOMPARE(kit::loadedForm<frmcadsenhas>(), f);
    QCOMPARE(f->txtsenha->text(), u"segredo"_s);
    QCOMPARE(contar(), 0);

    QTest::mouseClick(f->cmdcancelar, Qt::LeftButton);
    QVERIFY(!kit::loadedForm<frmcadsenhas>());
    QCOMPARE(contar(), 0);
}

// The row is saved twice, unchanged. The edit window removes the trailing stored space from the
// password and comment ("XYZ-99 " shows as "XYZ-99"), and saving appends it back, so the row stays
// identical and spaces never pile up. The no-break space before the trailing space is kept,
// because only plain spaces are trimmed.
void SenhasTest::editShowsTrimmedValuesAndKeepsTheRow() {
    const qint64 s =
        semear(u"  Antivírus "_s, u"XYZ-99 "_s, QStringLiteral("chave\tlicença\u00a0 "));
    const QVariantList antes = linha(s);
    for (int vez = 0; vez < 2; ++vez) {
        auto* f = abrirEdicao(s);
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), u"Editar senha"_s);
        QCOMPARE(f->cmdok->text(), u"Editar senha"_s);
        QCOMPARE(f->txtdescricao->text(), u"  Antivírus "_s);
        // The description cannot be changed in edit mode; it is shown exactly as stored, leading
        // spaces included.
        QVERIFY(!f->txtdescricao->isEnabled());
        QCOMPARE(f->txtsenha->text(), u"XYZ-99"_s);
        QCOMPARE(kit::plainText(f->txtcomentario), QStringLiteral("chave\tlicença\u00a0"));
        salvar(f);
        QVERIFY(!kit::loadedForm<frmcadsenhas>());
        QCOMPARE(linha(s), antes);
    }
    QCOMPARE(env->messages.shown.size(), 0);

    // With no rows in the list the edit opener does nothing.
    banco->execute(u"DELETE FROM senhas"_s);
    shell::chamar(shell::Procedimento::carregarSenhas);
    // With no row selected, the edit action must not open a window.
    toolbar("editar");
    QVERIFY(!kit::loadedForm<frmcadsenhas>());
}

// The descriptions differ only in case, contain pattern characters, or repeat exactly ("D'Arc"
// twice), so any match by description would also hit a neighbour. Each edit must change only the
// row with that rowid. For example, after i = 1, rows 0 and 1 hold "nova0 " and "nova1 " while
// rows 2 to 5 still hold "velha ".
void SenhasTest::editWritesOnlyTheSelectedEntry() {
    const QStringList descricoes = {u"Office"_s, u"OFFICE"_s, u"Of%"_s,
                                    u"O_fice"_s, u"D'Arc"_s,  u"D'Arc"_s};
    QList<qint64> rowids;
    for (const QString& d : descricoes)
        rowids << semear(d, u"velha "_s);
    for (int i = 0; i < rowids.size(); ++i) {
        auto* f = abrirEdicao(rowids[i]);
        QVERIFY(f);
        QCOMPARE(f->txtdescricao->text(), descricoes[i]);
        f->txtsenha->setText(QStringLiteral("nova%1").arg(i));
        f->txtcomentario->setPlainText(u"obs"_s);
        salvar(f);
        for (int j = 0; j < rowids.size(); ++j) {
            const QVariantList esperado =
                j <= i ? QVariantList{descricoes[j], QStringLiteral("nova%1 ").arg(j), u"obs "_s}
                       : QVariantList{descricoes[j], u"velha "_s, u" "_s};
            QCOMPARE(linha(rowids[j]), esperado);
        }
    }
}

// A window switched to edit mode without an edit opener has nothing to rewrite.
void SenhasTest::editModeWithoutAnOpenerWritesNothing() {
    const qint64 c = semear(u"Correio"_s, u"outra "_s);
    auto* f = abrirAdicao();
    f->txtdescricao->setText(u"Correio"_s);
    // Puts an add window into edit mode by its button text alone, so there is no selected row to
    // rewrite. The save is expected to fail with the critical "incluír" error and leave the seeded
    // row as it was.
    f->cmdok->setText(u"Editar senha"_s);
    salvar(f);
    QCOMPARE(env->messages.shown.size(), 1);
    QVERIFY(env->messages.shown[0].text.startsWith(kErroIncluir));
    QCOMPARE(env->messages.shown[0].title, u"Erro"_s);
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Critical);
    QCOMPARE(kit::loadedForm<frmcadsenhas>(), f); // still open, as typed
    QCOMPARE(linha(c), (QVariantList{u"Correio"_s, u"outra "_s, u" "_s}));
}

// Rows first appear in the order read. The first click on column 0 reverses them, and a row added
// afterwards ("Zeta") is placed by that same direction rather than appended.
void SenhasTest::headerOrderSurvivesSavesAndRemovals() {
    semear(u"banco"_s, u"b2 "_s);
    semear(u"Álvaro"_s, u"a9 "_s);
    const qint64 c = semear(u"correio"_s, u"a1 "_s);
    shell::chamar(shell::Procedimento::carregarSenhas);
    QCOMPARE(lista(0), (QStringList{u"banco"_s, u"Álvaro"_s, u"correio"_s})); // as read
    emit w->lstsenhas->headerClicked(0); // the first click reverses the list's direction
    QCOMPARE(lista(0), (QStringList{u"correio"_s, u"banco"_s, u"Álvaro"_s}));

    auto* f = abrirAdicao();
    f->txtdescricao->setText(u"Zeta"_s);
    f->txtsenha->setText(u"c3"_s);
    salvar(f);
    QCOMPARE(lista(0), (QStringList{u"Zeta"_s, u"correio"_s, u"banco"_s, u"Álvaro"_s}));

    // Sorting by password gives a1, a9, b2, c3. Removing the "correio" row (a1) then leaves column
    // 0 as Álvaro, banco, Zeta, which shows the sort survives the removal.
    emit w->lstsenhas->headerClicked(1); // by password, ascending
    QCOMPARE(lista(1), (QStringList{u"a1 "_s, u"a9 "_s, u"b2 "_s, u"c3 "_s}));
    w->lstsenhas->setCurrentRow(linhaDe(c));
    // Queues the answer to the removal's confirmation; without it the row would not be removed.
    env->messages.answers = {MsgAnswer::Yes};
    toolbar("remover");
    QCOMPARE(lista(0), (QStringList{u"Álvaro"_s, u"banco"_s, u"Zeta"_s}));
    // The keys travel with their rows.
    for (int i = 0; i < w->lstsenhas->rowCount(); ++i)
        QCOMPARE(linha(w->lstsenhas->rowKey(i).toLongLong()).value(0).toString(),
                 w->lstsenhas->cell(i, 0));
}

// The masked cell shows eight bullets although "Segr3do-7731" has twelve characters, so its length
// is not revealed either. ouvido joins the accessible text and the display text so that one check
// covers both. cell() still returns the stored value.
void SenhasTest::passwordsMaskedUntilTheUserAsks() {
    const qint64 a = semear(u"Cofre"_s, u"Segr3do-7731"_s);
    semear(u"Vazio"_s, QVariant());
    w->show();
    QTest::mouseClick(w->cmdsenhas, Qt::LeftButton);
    const auto mostrado = [this](int linha) {
        return w->lstsenhas->model()->index(linha, 1).data(Qt::DisplayRole).toString();
    };
    const auto ouvido = [this](int linha) {
        const QModelIndex i = w->lstsenhas->model()->index(linha, 1);
        return w->lstsenhas->model()->data(i, Qt::AccessibleTextRole).toString() + u"|"_s +
               w->lstsenhas->model()->data(i, Qt::DisplayRole).toString();
    };
    // The list shows and reads dots, never the password; an empty one stays empty.
    QCOMPARE(mostrado(linhaDe(a)), QString(8, QChar(0x2022)));
    QVERIFY(!ouvido(linhaDe(a)).contains(u"Segr3do"_s));
    QCOMPARE(w->lstsenhas->cell(linhaDe(a), 1), u"Segr3do-7731 "_s);
    // There are two rows, so 1 - linhaDe(a) is the "Vazio" row, whose null password shows as empty
    // rather than as bullets.
    QCOMPARE(mostrado(1 - linhaDe(a)), QString());

    // The popup menu shows them in clear, and hides them again; a reload keeps the choice.
    auto* menus = kit::form<frmmenus>();
    QAction* alternar = menus->findChild<QAction*>(u"mnumostrarsenhas"_s);
    QVERIFY(alternar);
    // The popup menu action toggles clear display; the choice persists across a reload until it is
    // triggered again.
    alternar->trigger();
    QCOMPARE(mostrado(linhaDe(a)), u"Segr3do-7731 "_s);
    shell::chamar(shell::Procedimento::carregarSenhas);
    QCOMPARE(mostrado(linhaDe(a)), u"Segr3do-7731 "_s);
    alternar->trigger();
    QCOMPARE(mostrado(linhaDe(a)), QString(8, QChar(0x2022)));

    // The entry window masks the box until "Mostrar senha" is ticked; the password is stored
    // as typed.
    auto* f = abrirEdicao(a);
    QVERIFY(f);
    QCOMPARE(f->txtsenha->echoMode(), QLineEdit::Password);
    // Toggles the check box once by mouse and once by Space, checking that each path switches the
    // echo mode.
    QTest::mouseClick(f->chkmostrarsenha, Qt::LeftButton, {},
                      f->chkmostrarsenha->rect().bottomLeft() + QPoint(8, -4));
    QCOMPARE(f->txtsenha->echoMode(), QLineEdit::Normal);
    QTest::keyClick(f->chkmostrarsenha, Qt::Key_Space);
    QCOMPARE(f->txtsenha->echoMode(), QLineEdit::Password);
    f->txtsenha->setFocus();
    f->txtsenha->selectAll();
    // Replaces the selected text by typing. The stored value keeps the inner space and gains the
    // one trailing space.
    QTest::keyClicks(f->txtsenha, u"n0v@ Senha"_s);
    salvar(f);
    QCOMPARE(linha(a).value(1).toString(), u"n0v@ Senha "_s);
}

// Runs an add, an unchanged edit, an edit whose row was deleted underneath it (a failing save),
// and a removal, while capturing every log text. None of them, nor any message shown, may contain
// the password.
void SenhasTest::passwordsReachNoLogNorMessage() {
    const QString segredo = QStringLiteral("Segr3do-Unico-7731");
    registrados.clear();
    qInstallMessageHandler(registrar);
    auto* f = abrirAdicao();
    f->txtdescricao->setText(u"Cofre"_s);
    f->txtsenha->setText(segredo);
    salvar(f);
    const qint64 s = banco->scalar(u"SELECT max(rowid) FROM senhas"_s).toLongLong();
    f = abrirEdicao(s);
    QCOMPARE(f->txtsenha->text(), segredo);
    salvar(f);
    // A failing save and a removal.
    f = abrirEdicao(s);
    banco->execute(u"DELETE FROM senhas"_s);
    salvar(f);
    // The failing save leaves the window open, so it is unloaded before seeding again.
    kit::unloadForm(f);
    // Seeded with the trailing space, the same way the window stores passwords, so the removal
    // acts on a realistic row.
    semear(u"Cofre"_s, segredo + u" "_s);
    shell::chamar(shell::Procedimento::carregarSenhas);
    env->messages.answers = {MsgAnswer::Yes};
    toolbar("remover");
    // Uninstalled before the checks, so the failure texts printed by QVERIFY2 are not themselves
    // captured.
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
