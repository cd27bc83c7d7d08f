// The notes kind end to end: the real main window and the real entry window, driven through
// their named controls, checked against the rows of anotacoes and the cells of lstanotacoes.
// The table has no key: every row is known by its rowid.

#include "comum/conexao.h"
#include "environment.h"
#include "layouts.h"
#include "noaccess.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/kit/form.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/recordlist.h"
#include "platform/kit/widgets.h"
#include "records/anotacoes.h"
#include "records/frmcadanotacoes.h"
#include "records/registro.h"
#include "registrofixture.h"
#include "shell/frmprincipal.h"
#include "shell/procedimentos.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>

#include <optional>

using namespace Qt::StringLiterals;

using namespace testing_support;
using platform::MsgAnswer;
using platform::MsgIcon;

namespace {

const QString kErroIncluir = QStringLiteral("Ocorreu o seguinte erro ao tentar incluír os dados: ");

} // namespace

class AnotacoesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listNumbersTheRows();
    void add_data();
    void add();
    void blankTitleIsRefused_data();
    void blankTitleIsRefused();
    void editFillsTheWindowAndKeepsTheRow();
    void longPasteWithoutBlanksIsKeptWhole();
    void editWritesOnlyTheSelectedNote();
    void editOpenerOnAGoneNote();
    void openersOnAnOpenWindow();
    void saveIntoAFileThatCannotBeWrittenSaysWhy_data();
    void saveIntoAFileThatCannotBeWrittenSaysWhy();

private:
    qint64 semear(const QVariant& titulo, const QVariant& texto = QStringLiteral(" "));
    QVariantList linha(qint64 rowid);
    int contar();
    QStringList lista(int coluna);
    int linhaDe(qint64 rowid);
    void toolbar(const char* chave);
    frmcadanotacoes* abrirAdicao();
    frmcadanotacoes* abrirEdicao(qint64 rowid);
    void salvar(frmcadanotacoes* f) { QTest::mouseClick(f->cmdok, Qt::LeftButton); }

    std::unique_ptr<TestEnvironment> env;
    std::shared_ptr<db::Connection> banco;
    frmprincipal* w = nullptr;
};

void AnotacoesTest::init() {
    env = std::make_unique<TestEnvironment>();
    QVERIFY2(abrirBanco(banco, *env), qPrintable(banco->lastError()));
    w = abrirPrincipal(*env);
}

void AnotacoesTest::cleanup() {
    fecharJanelas<frmcadanotacoes>();
    encerrar(banco, env);
}

qint64 AnotacoesTest::semear(const QVariant& titulo, const QVariant& texto) {
    return semearLinha(banco, QStringLiteral("anotacoes"), {u"titulo"_s, u"anotacoes"_s},
                       {titulo, texto});
}

QVariantList AnotacoesTest::linha(qint64 rowid) {
    return lerValores(banco, u"SELECT titulo, anotacoes FROM anotacoes WHERE rowid = ?"_s, rowid);
}

int AnotacoesTest::contar() {
    return contarLinhas(banco, QStringLiteral("anotacoes"));
}

QStringList AnotacoesTest::lista(int coluna) {
    return colunaDaLista(w->lstanotacoes, coluna);
}

int AnotacoesTest::linhaDe(qint64 rowid) {
    return linhaDaChave(w->lstanotacoes, rowid);
}

void AnotacoesTest::toolbar(const char* chave) {
    acionar(w->tbranotacao, chave);
}

frmcadanotacoes* AnotacoesTest::abrirAdicao() {
    toolbar("novo");
    return kit::loadedForm<frmcadanotacoes>();
}

frmcadanotacoes* AnotacoesTest::abrirEdicao(qint64 rowid) {
    shell::chamar(shell::Procedimento::carregarAnotacoes);
    w->lstanotacoes->setCurrentRow(linhaDe(rowid));
    toolbar("editar");
    return kit::loadedForm<frmcadanotacoes>();
}

void AnotacoesTest::listNumbersTheRows() {
    const qint64 a = semear(u"  Compras  "_s, u"leite "_s);
    const qint64 b = semear(QVariant());
    const qint64 c = semear(u"Férias"_s, u"praia "_s);
    QTest::mouseClick(w->cmdanotacoes, Qt::LeftButton);
    QCOMPARE(lista(0), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    // The title exactly as stored; the note's text is not listed.
    QCOMPARE(lista(1), (QStringList{u"  Compras  "_s, u""_s, u"Férias"_s}));
    QCOMPARE(w->lstanotacoes->columnCount(), 2);
    QCOMPARE(w->lstanotacoes->rowKey(0).toLongLong(), a);
    QCOMPARE(w->lstanotacoes->rowKey(1).toLongLong(), b);
    QCOMPARE(w->lstanotacoes->rowKey(2).toLongLong(), c);
    QCOMPARE(w->lstanotacoes->currentRow(), 0);

    // An empty table gives an empty list.
    banco->execute(u"DELETE FROM anotacoes"_s);
    shell::chamar(shell::Procedimento::carregarAnotacoes);
    QCOMPARE(w->lstanotacoes->rowCount(), 0);
}

void AnotacoesTest::add_data() {
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("guardado");
    QTest::newRow("brancos em volta") << "  Compras  "
                                      << "leite\npão  "
                                      << "leite\npão ";
    QTest::newRow("texto vazio") << "Receita d'Ana"
                                 << ""
                                 << " ";
    QTest::newRow("só brancos") << "50% _off"
                                << "   "
                                << " ";
    QTest::newRow("tab e quebra") << "Tab"
                                  << "  \tinício\n\n  "
                                  << "\tinício\n\n ";
}

void AnotacoesTest::add() {
    QFETCH(QString, titulo);
    QFETCH(QString, texto);
    QFETCH(QString, guardado);
    auto* f = abrirAdicao();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), u"Cadastrar nova anotação"_s);
    QCOMPARE(f->cmdok->text(), u"Adicionar anotação"_s);
    QVERIFY(f->txttitulo->isEnabled());
    QCOMPARE(f->txttitulo->text(), QString());
    QTest::keyClicks(f->txttitulo, titulo);
    f->txtanotacoes->setPlainText(texto);
    salvar(f);

    QVERIFY(!kit::loadedForm<frmcadanotacoes>());
    QCOMPARE(env->messages.shown.size(), 0);
    QCOMPARE(contar(), 1);
    const qint64 rowid = banco->scalar(u"SELECT max(rowid) FROM anotacoes"_s).toLongLong();
    QCOMPARE(linha(rowid), (QVariantList{titulo, guardado}));
    QCOMPARE(lista(1), QStringList{titulo});
    QCOMPARE(w->lstanotacoes->rowKey(0).toLongLong(), rowid);
}

void AnotacoesTest::blankTitleIsRefused_data() {
    QTest::addColumn<QString>("titulo");
    QTest::newRow("vazio") << "";
    QTest::newRow("brancos") << "    ";
}

void AnotacoesTest::blankTitleIsRefused() {
    QFETCH(QString, titulo);
    auto* f = abrirAdicao();
    f->txttitulo->setText(titulo);
    f->txtanotacoes->setPlainText(u"texto"_s);
    salvar(f);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].text, u"O título da anotação deve ser digitado!"_s);
    QCOMPARE(env->messages.shown[0].title, u"Erro"_s);
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Exclamation);
    QCOMPARE(kit::loadedForm<frmcadanotacoes>(), f); // still open, as typed
    QCOMPARE(f->txtanotacoes->toPlainText(), u"texto"_s);
    QCOMPARE(contar(), 0);

    // Cancel closes it and writes nothing.
    QTest::mouseClick(f->cmdcancelar, Qt::LeftButton);
    QVERIFY(!kit::loadedForm<frmcadanotacoes>());
    QCOMPARE(contar(), 0);
}

void AnotacoesTest::editFillsTheWindowAndKeepsTheRow() {
    const QString longo = QStringLiteral("D'Arc ") + QString(40000, QChar(u'á'));
    const qint64 n = semear(u"  Ideias  "_s, QStringLiteral("linha 1\n\tlinha\u00a02 "));
    const qint64 l = semear(longo, u"x "_s);
    const QVariantList antes = linha(n);
    for (int vez = 0; vez < 2; ++vez) {
        auto* f = abrirEdicao(n);
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), u"Editar Anotação"_s);
        QCOMPARE(f->cmdok->text(), u"Editar anotação"_s);
        QCOMPARE(f->txttitulo->text(), u"  Ideias  "_s);
        QVERIFY(!f->txttitulo->isEnabled());
        // The text as stored, with its blank: the save trims it and adds one again.
        QCOMPARE(kit::plainText(f->txtanotacoes), QStringLiteral("linha 1\n\tlinha\u00a02 "));
        salvar(f);
        QVERIFY(!kit::loadedForm<frmcadanotacoes>());
        QCOMPARE(linha(n), antes);
    }
    // A title longer than a line box takes by default is neither cut nor changed.
    auto* f = abrirEdicao(l);
    QCOMPARE(f->txttitulo->text(), longo);
    salvar(f);
    QCOMPARE(linha(l), (QVariantList{longo, u"x "_s}));
    QCOMPARE(env->messages.shown.size(), 0);

    // With no rows in the list the edit opener does nothing.
    banco->execute(u"DELETE FROM anotacoes"_s);
    shell::chamar(shell::Procedimento::carregarAnotacoes);
    toolbar("editar");
    QVERIFY(!kit::loadedForm<frmcadanotacoes>());
}

// A long link or encoded text pasted with Ctrl+V: one word of 1 MB, far wider than the box. The
// box breaks it into lines where it must, the window keeps its size, and the note keeps every
// character, saved and opened again.
void AnotacoesTest::longPasteWithoutBlanksIsKeptWhole() {
    const QString letras = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"_s;
    QString texto;
    texto.reserve(1 << 20);
    for (int i = 0; texto.size() < (1 << 20); ++i)
        texto += letras.at(i * 7 % letras.size());
    auto* f = abrirAdicao();
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    assentarLayouts();
    const QSize tamanho = f->size();
    QTest::keyClicks(f->txttitulo, u"Chave"_s);

    f->txtanotacoes->setFocus();
    QApplication::clipboard()->setText(texto);
    QTest::keyClick(f->txtanotacoes, Qt::Key_V, Qt::ControlModifier);
    assentarLayouts();
    QCOMPARE(kit::plainText(f->txtanotacoes), texto);
    QCOMPARE(f->txtanotacoes->horizontalScrollBar()->maximum(), 0); // no line wider than the box
    QVERIFY(f->txtanotacoes->document()->lineCount() > texto.size() / 200);
    QCOMPARE(f->size(), tamanho);

    salvar(f);
    QVERIFY(!kit::loadedForm<frmcadanotacoes>());
    const qint64 rowid = banco->scalar(u"SELECT max(rowid) FROM anotacoes"_s).toLongLong();
    QCOMPARE(linha(rowid), (QVariantList{u"Chave"_s, texto + u" "_s}));
    f = abrirEdicao(rowid);
    QCOMPARE(kit::plainText(f->txtanotacoes), texto + u" "_s);
    QCOMPARE(env->messages.shown.size(), 0);
}

void AnotacoesTest::editWritesOnlyTheSelectedNote() {
    // Titles that are equal but for case, and titles that a LIKE pattern or a quote would
    // mix up with others.
    const QStringList titulos = {u"Mercado"_s, u"MERCADO"_s, u"Mer%"_s,
                                 u"Me_cado"_s, u"O'Brien"_s, u"O'Brien"_s};
    QList<qint64> rowids;
    for (const QString& t : titulos)
        rowids << semear(t, u"antes "_s);
    for (int i = 0; i < rowids.size(); ++i) {
        auto* f = abrirEdicao(rowids[i]);
        QVERIFY(f);
        QCOMPARE(f->txttitulo->text(), titulos[i]);
        f->txtanotacoes->setPlainText(QStringLiteral("depois %1").arg(i));
        salvar(f);
        for (int j = 0; j < rowids.size(); ++j)
            QCOMPARE(linha(rowids[j]),
                     (QVariantList{titulos[j], j <= i ? QStringLiteral("depois %1 ").arg(j)
                                                      : QStringLiteral("antes ")}));
    }
    QCOMPARE(lista(1), titulos);
}

// The row vanishes between the list and the edit opener: the window opens locked, with
// nothing to rewrite, and its save touches no other note.
void AnotacoesTest::editOpenerOnAGoneNote() {
    const qint64 m = semear(u"Nota"_s, u"texto "_s);
    shell::chamar(shell::Procedimento::carregarAnotacoes);
    w->lstanotacoes->setCurrentRow(linhaDe(m));
    banco->execute(u"DELETE FROM anotacoes WHERE rowid = ?"_s, {m});
    toolbar("editar");
    auto* f = kit::loadedForm<frmcadanotacoes>();
    QVERIFY(f);
    QCOMPARE(f->cmdok->text(), u"Editar anotação"_s);
    QVERIFY(!f->txttitulo->isEnabled());
    QCOMPARE(f->txttitulo->text(), QString());
    const qint64 outra = semear(u"Outra"_s, u"dela "_s);
    f->txtanotacoes->setPlainText(u"novo"_s);
    salvar(f);
    QCOMPARE(env->messages.shown.size(), 1);
    QVERIFY(env->messages.shown[0].text.startsWith(kErroIncluir));
    QCOMPARE(env->messages.shown[0].title, u"Erro"_s);
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Critical);
    QCOMPARE(kit::loadedForm<frmcadanotacoes>(), f); // still open, as typed
    QCOMPARE(linha(outra), (QVariantList{u"Outra"_s, u"dela "_s}));
}

void AnotacoesTest::openersOnAnOpenWindow() {
    const qint64 a = semear(u"Ana"_s, u"a "_s);
    const qint64 b = semear(u"Bia"_s, u"b "_s);
    auto* f = abrirAdicao();
    f->txtanotacoes->setPlainText(u"rascunho"_s);
    // The edit opener switches the same window to edit mode and fills it.
    QCOMPARE(abrirEdicao(a), f);
    QCOMPARE(f->cmdok->text(), u"Editar anotação"_s);
    QCOMPARE(f->txttitulo->text(), u"Ana"_s);
    QCOMPARE(f->txtanotacoes->toPlainText(), u"a "_s);
    // Another edit opener moves the window to the other note.
    QCOMPARE(abrirEdicao(b), f);
    QCOMPARE(f->txttitulo->text(), u"Bia"_s);
    // The add opener switches the mode back and keeps the fields and the locked title.
    toolbar("novo");
    QCOMPARE(f->cmdok->text(), u"Adicionar anotação"_s);
    QCOMPARE(f->windowTitle(), u"Cadastrar nova anotação"_s);
    QVERIFY(!f->txttitulo->isEnabled());
    salvar(f);
    QCOMPARE(contar(), 3);
    QCOMPARE(linha(b), (QVariantList{u"Bia"_s, u"b "_s}));
    QCOMPARE(lista(1), (QStringList{u"Ana"_s, u"Bia"_s, u"Bia"_s}));
}

void AnotacoesTest::saveIntoAFileThatCannotBeWrittenSaysWhy_data() {
    QTest::addColumn<QString>("caso"); // the file may only be read, or its folder may not be
                                       // written, or another program holds the file
    QTest::addColumn<QString>("motivo");
    QTest::newRow("arquivo só de leitura")
        << u"arquivo"_s
        << u"O arquivo só pode ser lido: ele, a sua pasta ou o disco não permite gravação. Peça "
           "permissão de gravação a quem cuida deste computador ou da rede."_s;
    // The file may be written, but not the journal the engine makes beside it.
    QTest::newRow("pasta sem permissão de gravação")
        << u"pasta"_s
        << u"Você não tem permissão para ler ou gravar o arquivo ou a sua pasta. Peça essa "
           "permissão a quem cuida deste computador ou da rede."_s;
    // The save waits out the engine's busy timeout first.
    QTest::newRow("travado por outro programa")
        << u"travado"_s
        << u"O arquivo está em uso por outro programa. Espere um pouco e tente de novo."_s;
}

// A save the data file refuses tells the user why, in Portuguese, after the window's own text;
// the window stays open with what was typed, and the file keeps its rows.
void AnotacoesTest::saveIntoAFileThatCannotBeWrittenSaysWhy() {
    QFETCH(QString, caso);
    QFETCH(QString, motivo);
    const qint64 antiga = semear(u"Antiga"_s, u"guardada "_s);
    auto* f = abrirAdicao();
    QVERIFY(f);
    QTest::keyClicks(f->txttitulo, u"Compras"_s);
    QTest::keyClicks(f->txtanotacoes, u"leite e cafe"_s);

    // The program's connection is opened again at the save, on the file as it is then.
    fecharConexao();
    const bool travado = caso == u"travado"_s;
    std::optional<NoAccess> semEscrita;
    if (travado) {
        QVERIFY(banco->begin()); // a write lock, held until rolled back
    } else if (caso == u"arquivo"_s) {
        semEscrita.emplace(env->dataFile(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    } else {
        semEscrita.emplace(env->programFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                     QFileDevice::ReadGroup |
                                                     QFileDevice::ExeGroup);
    }
    if (semEscrita && !semEscrita->applied())
        QSKIP("não foi possível tirar a permissão de gravação");
    salvar(f);
    semEscrita.reset();
    if (travado)
        QVERIFY(banco->rollback());

    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].title, u"Erro"_s);
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Critical);
    QCOMPARE(env->messages.shown[0].text, kErroIncluir + motivo);
    QCOMPARE(kit::loadedForm<frmcadanotacoes>(), f); // still open, as typed
    QCOMPARE(f->txttitulo->text(), u"Compras"_s);
    QCOMPARE(f->txtanotacoes->toPlainText(), u"leite e cafe"_s);
    QCOMPARE(contar(), 1);
    QCOMPARE(linha(antiga), (QVariantList{u"Antiga"_s, u"guardada "_s}));
}

PANDORIM_TEST_MAIN(AnotacoesTest)
#include "test_anotacoes.moc"
