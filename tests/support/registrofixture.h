#pragma once
// What the tests of the record kinds and of the reports share: a connection of the test's own
// on the program's data file (to put rows in and read them back), the main window started quietly,
// and readers for a record list and a toolbar of the main window.
//
//     QVERIFY2(abrirBanco(banco, *env), qPrintable(banco->lastError()));   // in init()
//     w = abrirPrincipal(*env);
//     const qint64 id = semearLinha(banco, "livros", {"titulo"}, {"Dom Casmurro"});
//     QCOMPARE(contarLinhas(banco, "livros"), 1);
//     acionar(w->tbrlivros, "novo");                     // the action tbrlivros_novo
//     clicarNaBarra(w->tbrlivros, "Novo livro");         // its button, clicked on screen
//     fecharJanelas<frmcadlivro>();                      // in cleanup(), then encerrar()
//     encerrar(banco, env);

#include "acessivel.h"
#include "comum/conexao.h"
#include "environment.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/kit/form.h"
#include "platform/kit/recordlist.h"
#include "shell/frmprincipal.h"

#include <QAction>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <memory>

namespace testing_support {

// Opens a second connection on the test's data file; false with the reason in lastError().
inline bool abrirBanco(std::shared_ptr<db::Connection>& banco, const TestEnvironment& env) {
    banco = std::make_shared<db::Connection>();
    return banco->open(env.dataFile(), chaveBanco());
}

// The main window, loaded, shown and past its start-up as a user finds it: its first frame
// drawn, the connection open and the first panel loaded.
inline frmprincipal* iniciarPrincipal() {
    auto* w = kit::form<frmprincipal>();
    QSignalSpy inicio(w, &frmprincipal::primeiroPainelCarregado);
    w->show();
    if (!inicio.wait(20000))
        qWarning("a janela principal não concluiu o início");
    return w;
}

// The main window, started on the tools panel (no start-up screen in the way).
inline frmprincipal* abrirPrincipal(TestEnvironment& env) {
    env.settings.set(QStringLiteral("Quintavor"), QStringLiteral("configurações"),
                     QStringLiteral("TelaInicio"), QStringLiteral("Ferramentas"));
    return iniciarPrincipal();
}

// Unloads the entry window and then the main window, and lets their deletions happen.
template <class Entrada> void fecharJanelas() {
    if (auto* f = kit::loadedForm<Entrada>())
        kit::unloadForm(f);
    if (auto* p = kit::loadedForm<frmprincipal>())
        kit::unloadForm(p);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Unloads every window and lets their deletions happen.
inline void fecharTodasJanelas() {
    kit::unloadAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Closes the program's connection and the test's own, then drops the environment.
inline void encerrar(std::shared_ptr<db::Connection>& banco,
                     std::unique_ptr<TestEnvironment>& env) {
    fecharConexao();
    banco.reset();
    env.reset();
}

// INSERT INTO tabela (colunas) VALUES (?, ...), the values bound.
inline bool inserir(const std::shared_ptr<db::Connection>& banco, const QString& tabela,
                    const QStringList& colunas, const QVariantList& valores) {
    QStringList marcas;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        marcas << QStringLiteral("?");
    return banco->execute(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(tabela, colunas.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
        valores);
}

// Inserts a row the test cannot go on without; gives its rowid.
inline qint64 semearLinha(const std::shared_ptr<db::Connection>& banco, const QString& tabela,
                          const QStringList& colunas, const QVariantList& valores) {
    if (!inserir(banco, tabela, colunas, valores))
        qFatal("semear: %s", qPrintable(banco->lastError()));
    return banco->lastInsertRowId();
}

// The value of each column: the one given, else the default, else a single space (the form
// the entry windows write for an empty field).
inline QVariantList comPadroes(const QStringList& colunas, const QVariantMap& campos,
                               const QVariantMap& padroes = {}) {
    QVariantList valores;
    for (const QString& c : colunas) {
        if (campos.contains(c))
            valores << campos.value(c);
        else if (padroes.contains(c))
            valores << padroes.value(c);
        else
            valores << QStringLiteral(" ");
    }
    return valores;
}

// The first row a query with one bound key gives, by column name; empty when there is none.
inline QVariantMap lerLinha(const std::shared_ptr<db::Connection>& banco, const QString& sql,
                            const QVariant& chave) {
    db::Recordset rs;
    rs.open(banco, sql, {chave});
    QVariantMap m;
    if (rs.eof())
        return m;
    for (int i = 0; i < rs.fieldCount(); ++i)
        m.insert(rs.fieldName(i), rs.value(i));
    return m;
}

// The same row's values in the order of the query's columns; empty when there is none.
inline QVariantList lerValores(const std::shared_ptr<db::Connection>& banco, const QString& sql,
                               const QVariant& chave) {
    db::Recordset rs;
    rs.open(banco, sql, {chave});
    QVariantList l;
    if (rs.eof())
        return l;
    for (int i = 0; i < rs.fieldCount(); ++i)
        l << rs.value(i);
    return l;
}

inline int contarLinhas(const std::shared_ptr<db::Connection>& banco, const QString& tabela) {
    return banco->scalar(QStringLiteral("SELECT count(*) FROM ") + tabela).toInt();
}

// One column of a record list, top to bottom; trimmed when asked.
inline QStringList colunaDaLista(const kit::RecordList* l, int coluna, bool aparar = false) {
    QStringList t;
    for (int i = 0; i < l->rowCount(); ++i)
        t << (aparar ? l->cell(i, coluna).trimmed() : l->cell(i, coluna));
    return t;
}

// One row of a record list, left to right.
inline QStringList linhaDaLista(const kit::RecordList* l, int linha) {
    QStringList t;
    for (int c = 0; c < l->columnCount(); ++c)
        t << l->cell(linha, c);
    return t;
}

// The list row holding the key; -1 when none does.
inline int linhaDaChave(const kit::RecordList* l, qint64 chave) {
    for (int i = 0; i < l->rowCount(); ++i)
        if (l->rowKey(i).toLongLong() == chave)
            return i;
    return -1;
}

// Clicks, with the mouse, the toolbar button that shows the text, as the user finds it; the
// button must be on screen, and no other button of the toolbar may show the same text.
inline void clicarNaBarra(QToolBar* barra, const QString& texto) {
    QAction* achada = nullptr;
    for (QAction* a : barra->actions()) {
        if (a->text() != texto)
            continue;
        QVERIFY2(!achada, qPrintable(QStringLiteral("dois botões \"%1\"").arg(texto)));
        achada = a;
    }
    QVERIFY2(achada, qPrintable(QStringLiteral("nenhum botão \"%1\"").arg(texto)));
    QWidget* botao = barra->widgetForAction(achada);
    QVERIFY2(botao && botao->isVisible(), qPrintable(texto));
    QTest::mouseClick(botao, Qt::LeftButton, {}, botao->rect().center());
}

// The message a date field shows for text that is no date, the field named by its caption.
inline QString mensagemDataInvalida(const QString& legenda, const QString& texto) {
    return legenda + QStringLiteral(": \"") + texto +
           QStringLiteral("\" não é uma data válida.\nDigite a data como dd/mm/aaaa.");
}

// Triggers the toolbar's action <toolbar name>_<chave>, as a click on the button does.
inline void acionar(QToolBar* barra, const char* chave) {
    auto* acao = barra->findChild<QAction*>(barra->objectName() + QLatin1Char('_') +
                                            QString::fromLatin1(chave));
    QVERIFY(acao);
    acao->trigger();
}

} // namespace testing_support
