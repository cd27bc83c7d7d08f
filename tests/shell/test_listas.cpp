/*
 * Tests for the main window's record lists: toolbar buttons, the right-button menus, double
 * clicks, the contact search box, the contact site and e-mail actions, and column sorting. Before
 * the window is shown, every procedure a list can reach is replaced by a recorder that appends its
 * name to `ran`. Each test therefore checks which procedure a widget reaches without running it.
 * Cleanup unloads the window, flushes deferred deletes, restores the program's procedures and
 * drops the environment, in that order. The sorting tests call the sorting routines directly and
 * check the shared sort column and order they leave behind.
 */
#include "comum/ordenacao.h"
#include "environment.h"
#include "platform/kit/form.h"
#include "platform/kit/recordlist.h"
#include "registrofixture.h"
#include "shell/frmmenus.h"
#include "shell/frmprincipal.h"
#include "shell/ligacoes.h"
#include "shell/procedimentos.h"
#include "shell/tabelas.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

using namespace Qt::StringLiterals;

using namespace testing_support;

namespace {

// Names of recorded procedures, in call order. The list is shared by every test: init clears it,
// and tests clear it again before each action they check.
QStringList ran;

// `p` is captured by value, so each recorder keeps its own procedure after the loop moves on. A
// procedure listed twice is simply given the same recorder again.
void gravar(const std::vector<shell::Procedimento>& procedimentos) {
    for (shell::Procedimento p : procedimentos)
        shell::definir(p, [p] { ran << shell::nome(p); });
}

// Every procedure a toolbar, a menu or a list event can reach.
void gravarTudo() {
    using P = shell::Procedimento;
    ran.clear();
    // These procedures belong to no list's buttons: the start screen, the contact filter and the
    // contact report.
    std::vector<P> procedimentos = {P::carregarTelaInicial, P::filtrarContatos,
                                    P::abrirRelatorioContatos};
    // Every button of every registered list is added. A button added to `listasRegistro` is then
    // recorded without editing this function.
    for (const auto& l : shell::listasRegistro())
        for (const auto& b : l.botoes)
            procedimentos.push_back(b.procedimento);
    // Each section's loader is recorded too, so reloads (such as clearing the search box) show up
    // in `ran` instead of running.
    for (P p : {P::carregarContatos, P::carregarCompromissos, P::carregarAnotacoes,
                P::carregarSenhas, P::carregarLivros, P::carregarCds, P::carregarContas})
        procedimentos.push_back(p);
    gravar(procedimentos);
}

// Cell texts of column 0, top to bottom. A list with no rows gives an empty list.
QStringList colunaZero(kit::RecordList* l) {
    QStringList t;
    for (int i = 0; i < l->rowCount(); ++i)
        t << l->cell(i, 0);
    return t;
}

} // namespace

// Each slot runs against a fresh `TestEnvironment` and a shown main window whose sections are
// already built.
class ListasTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        env = std::make_unique<TestEnvironment>();
        // Recorders go in before the window is shown, so any procedure the window runs while
        // opening is recorded rather than run.
        gravarTudo();
        // Shown, with its sections built as the first click on one builds them.
        w = kit::showForm<frmprincipal>();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->montarSecoes();
        // A non-null contact list proves `montarSecoes` built the sections.
        QVERIFY(w->lstcontato);
        // Whatever opening the window recorded is dropped, so each test sees only its own actions.
        ran.clear();
    }
    void cleanup() {
        if (auto* f = kit::loadedForm<frmprincipal>())
            kit::unloadForm(f);
        // Deferred deletes are flushed so the window is really destroyed before the real
        // procedures come back and the environment goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell::restaurarProcedimentos();
        env.reset();
    }
    void everyProcedureIsRegisteredOnce();
    void toolbarButtonsRunTheirProcedures_data();
    void toolbarButtonsRunTheirProcedures();
    void addButtonsOpenTheirEntryWindows();
    void toolbarButtonsAndColumns();
    void rightButtonShowsTheKindsMenu();
    void menuItemsCallTheToolbarsProcedures();
    void doubleClickEdits();
    void searchBox();
    void contactAddresses_data();
    void contactAddresses();
    void sortByColumn();
    void sortNumbersAndDates();

private:
    std::unique_ptr<TestEnvironment> env;
    // Not deleted here; cleanup unloads it through kit.
    frmprincipal* w = nullptr;
};

// Each procedure has exactly one function: one left out still compiles and leaves its buttons
// and menu items dead; one given twice leaves it to the order of the lines which one runs.
void ListasTest::everyProcedureIsRegisteredOnce() {
    // Number of non-empty functions registered per procedure name.
    QHash<QString, int> vezes;
    shell::registrarProcedimentos([&vezes](shell::Procedimento p, const shell::Acao& acao) {
        vezes[shell::nome(p)] += acao ? 1 : 0;
    });
    QStringList faltam, repetidos;
    for (shell::Procedimento p : shell::todosProcedimentos()) {
        if (vezes.value(shell::nome(p)) == 0)
            faltam << shell::nome(p);
        else if (vezes.value(shell::nome(p)) > 1)
            repetidos << shell::nome(p);
    }
    QCOMPARE(faltam, QStringList{});
    QCOMPARE(repetidos, QStringList{});
    // "nenhum" must never be registered at all, not even with a null action, since any call
    // inserts its key.
    QVERIFY(!vezes.contains(u"nenhum"_s));
}

// Each row names a section button, its toolbar, the captions left to right, and the procedure each
// caption's click records. `textos` and `procedimentos` line up by index.
void ListasTest::toolbarButtonsRunTheirProcedures_data() {
    QTest::addColumn<QString>("secao");
    QTest::addColumn<QString>("toolbar");
    QTest::addColumn<QStringList>("textos");        // left to right
    QTest::addColumn<QStringList>("procedimentos"); // run by each one's click
    QTest::newRow("contatos") << u"cmdagenda"_s << u"tbrcontato"_s
                              << QStringList{u"Adicionar"_s, u"Editar"_s,        u"Remover"_s,
                                             u"Imprimir"_s,  u"Salvar / HTML"_s, u"Salvar / TXT"_s}
                              << QStringList{u"adicionarContato"_s,     u"editarContato"_s,
                                             u"removerContato"_s,       u"imprimirContatos"_s,
                                             u"exportarContatosHTML"_s, u"exportarContatosTXT"_s};
    QTest::newRow("compromissos")
        << u"cmdcompromissos"_s << u"tbrcompromissos"_s
        << QStringList{u"Novo"_s,           u"Editar"_s,         u"Remover"_s,
                       u"Imprimir lista"_s, u"Salvar em HTML"_s, u"Salvar em TXT"_s}
        << QStringList{u"adicionarCompromisso"_s,     u"editarCompromisso"_s,
                       u"removerCompromisso"_s,       u"imprimirCompromissos"_s,
                       u"exportarCompromissosHTML"_s, u"exportarCompromissosTXT"_s};
    QTest::newRow("anotações") << u"cmdanotacoes"_s << u"tbranotacao"_s
                               << QStringList{u"Nova anotação"_s, u"Editar anotação"_s,
                                              u"Remover"_s,       u"Imprimir lista"_s,
                                              u"Salvar / HTML"_s, u"Salvar / TXT"_s}
                               << QStringList{
                                      u"adicionarAnotacao"_s,     u"editarAnotacao"_s,
                                      u"removerAnotacao"_s,       u"imprimirAnotacoes"_s,
                                      u"exportarAnotacoesHTML"_s, u"exportarAnotacoesTXT"_s};
    // Passwords have only three buttons; toolbarButtonsAndColumns checks the same count.
    QTest::newRow("senhas") << u"cmdsenhas"_s << u"tbrsenhas"_s
                            << QStringList{u"Nova senha"_s, u"Editar senha"_s, u"Remover senha"_s}
                            << QStringList{u"adicionarSenha"_s, u"editarSenha"_s,
                                           u"removerSenha"_s};
    QTest::newRow("livros") << u"cmdlivros"_s << u"tbrlivros"_s
                            << QStringList{u"Novo livro"_s,    u"Editar livro"_s,
                                           u"Remover livro"_s, u"Imprimir lista"_s,
                                           u"Salvar / HTML"_s, u"Salvar / TXT"_s}
                            << QStringList{u"adicionarLivro"_s,     u"editarLivro"_s,
                                           u"removerLivro"_s,       u"imprimirLivros"_s,
                                           u"exportarLivrosHTML"_s, u"exportarLivrosTXT"_s};
    QTest::newRow("cds") << u"cmdcd"_s << u"tbrcds"_s
                         << QStringList{u"Adicionar"_s, u"Editar"_s,        u"Remover"_s,
                                        u"Imprimir"_s,  u"Salvar / HTML"_s, u"Salvar / TXT"_s}
                         << QStringList{u"adicionarCd"_s,     u"editarCd"_s,
                                        u"removerCd"_s,       u"imprimirCds"_s,
                                        u"exportarCdsHTML"_s, u"exportarCdsTXT"_s};
    QTest::newRow("contas") << u"cmdcontas"_s << u"tbrlucrodesp"_s
                            << QStringList{u"Adicionar"_s, u"Editar"_s,        u"Remover"_s,
                                           u"Imprimir"_s,  u"Salvar / HTML"_s, u"Salvar / TXT"_s}
                            << QStringList{u"adicionarConta"_s,     u"editarConta"_s,
                                           u"removerConta"_s,       u"imprimirContas"_s,
                                           u"exportarContasHTML"_s, u"exportarContasTXT"_s};
}

// The user opens the section and clicks each button of its toolbar, found by its caption: each
// runs its own procedure once, and the toolbar holds no other button.
void ListasTest::toolbarButtonsRunTheirProcedures() {
    QFETCH(QString, secao);
    QFETCH(QString, toolbar);
    QFETCH(QStringList, textos);
    QFETCH(QStringList, procedimentos);
    // Clicking the section button is what makes its toolbar visible.
    QTest::mouseClick(w->findChild<QPushButton*>(secao), Qt::LeftButton);
    auto* barra = w->findChild<QToolBar*>(toolbar);
    QVERIFY(barra && barra->isVisible());
    QStringList mostrados;
    for (const QAction* a : barra->actions())
        mostrados << a->text();
    // Compared whole, so an extra, missing or reordered action fails.
    QCOMPARE(mostrados, textos);
    for (qsizetype i = 0; i < textos.size(); ++i) {
        ran.clear();
        clicarNaBarra(barra, textos[i]);
        // `clicarNaBarra` may already have failed the test. Stopping here keeps the comparison
        // below from reporting a second, misleading failure.
        if (QTest::currentTestFailed())
            return;
        // Exactly one entry: the procedure ran once, and nothing else ran.
        QCOMPARE(ran, QStringList{procedimentos[i]});
    }
}

// With the program's own procedures, the add button of each toolbar opens its kind's entry
// window.
void ListasTest::addButtonsOpenTheirEntryWindows() {
    // The recorders from init are dropped, so the add buttons really open windows.
    shell::restaurarProcedimentos();
    // Pointers to members let one table name the widgets of whichever `w` init created.
    const struct {
        QPushButton* frmprincipal::*secao;
        QToolBar* frmprincipal::*barra;
        QString texto;
        QString janela;
    } linhas[] = {
        {&frmprincipal::cmdagenda, &frmprincipal::tbrcontato, u"Adicionar"_s, u"frmcadcontato"_s},
        {&frmprincipal::cmdcompromissos, &frmprincipal::tbrcompromissos, u"Novo"_s,
         u"frmcadcompromisso"_s},
        {&frmprincipal::cmdanotacoes, &frmprincipal::tbranotacao, u"Nova anotação"_s,
         u"frmcadanotacoes"_s},
        {&frmprincipal::cmdsenhas, &frmprincipal::tbrsenhas, u"Nova senha"_s, u"frmcadsenhas"_s},
        {&frmprincipal::cmdlivros, &frmprincipal::tbrlivros, u"Novo livro"_s, u"frmcadlivro"_s},
        {&frmprincipal::cmdcd, &frmprincipal::tbrcds, u"Adicionar"_s, u"frmcadcd"_s},
        {&frmprincipal::cmdcontas, &frmprincipal::tbrlucrodesp, u"Adicionar"_s,
         u"frmcadlucrodesp"_s},
    };
    for (const auto& l : linhas) {
        QTest::mouseClick(w->*l.secao, Qt::LeftButton);
        clicarNaBarra(w->*l.barra, l.texto);
        if (QTest::currentTestFailed())
            return;
        QStringList abertas;
        // Collect visible kit forms other than the main window.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != w && top->isVisible() && qobject_cast<kit::Form*>(top))
                abertas << top->objectName();
        // Exactly one window must be open, and it must be that kind's entry window.
        QCOMPARE(abertas, QStringList{l.janela});
        // Every opened form is unloaded and deleted, so the next row starts with none open.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<kit::Form*>(top); f && f != w && f->isVisible())
                kit::unloadForm(f);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void ListasTest::toolbarButtonsAndColumns() {
    // The real toolbar button reaches the same procedure.
    auto* acao = w->tbrcds->findChild<QAction*>(u"tbrcds_remover"_s);
    QVERIFY(acao);
    QCOMPARE(acao->text(), u"Remover"_s);
    QCOMPARE(acao->toolTip(), u"Remover o cd/dvd/vhs selecionado"_s);
    // `trigger` bypasses the widget yet still reaches the recorder.
    acao->trigger();
    QCOMPARE(ran, QStringList{u"removerCd"_s});
    QCOMPARE(w->tbrsenhas->actions().size(), 3);
    // Sixteen columns. Column 14 is the e-mail, and contactAddresses uses 15 as the site.
    QCOMPARE(w->lstcontato->columnCount(), 16);
    QCOMPARE(w->lstcontato->headerText(14), u"E-mail"_s);
    QCOMPARE(w->lstlivros->headerText(9), u"Nº de paginas"_s);
    // A screen reader names each list by its section, not by one of its columns.
    const QList<QPair<kit::RecordList*, QString>> nomes = {
        {w->lstcontato, u"Agenda de contatos"_s},   {w->lstcompromisso, u"Compromissos"_s},
        {w->lstanotacoes, u"Anotações"_s},          {w->lstsenhas, u"Senhas"_s},
        {w->lstlivros, u"Organizador de livros"_s}, {w->lstcds, u"Organizador de CD"_s},
        {w->lstlucrodesp, u"Lucros & Despesas"_s}};
    for (const auto& [lista, nome] : nomes)
        QCOMPARE(QAccessible::queryAccessibleInterface(lista)->text(QAccessible::Name), nome);
}

void ListasTest::rightButtonShowsTheKindsMenu() {
    w->show();
    // The list is empty: the menu still pops up.
    QTest::mousePress(w->lstcontato->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mousePress(w->lstcontato->viewport(), Qt::MiddleButton, {}, QPoint(5, 5));
    // `frmmenus` may not be loaded yet, so its absence also counts as no menu shown.
    QVERIFY(!kit::loadedForm<frmmenus>() ||
            !kit::loadedForm<frmmenus>()->menu(u"mnucontato"_s)->isVisible());
    QTest::mousePress(w->lstcontato->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    auto* menus = kit::loadedForm<frmmenus>();
    QVERIFY(menus);
    // Only the menu pops up; the `frmmenus` form itself stays hidden.
    QVERIFY(!menus->isVisible());
    // The popup may appear only after events run, hence the wait.
    QTRY_VERIFY(menus->menu(u"mnucontato"_s)->isVisible());
    QVERIFY(!menus->menu(u"mnusenhas"_s)->isVisible());
    // Hidden so the popup does not linger into cleanup.
    menus->menu(u"mnucontato"_s)->hide();
}

void ListasTest::menuItemsCallTheToolbarsProcedures() {
    // `kit::form` loads `frmmenus` if it is not loaded yet.
    auto* menus = kit::form<frmmenus>();
    // Pairs of menu action object name and the procedure it must record. Menu items reuse the
    // toolbars' procedures, and the report item reaches `abrirRelatorioContatos`.
    const QList<QPair<QString, QString>> itens = {{u"mnueditarcontato"_s, u"editarContato"_s},
                                                  {u"mnuretcontato"_s, u"abrirRelatorioContatos"_s},
                                                  {u"mnuimprimircd"_s, u"imprimirCds"_s},
                                                  {u"mnuremoversenha"_s, u"removerSenha"_s},
                                                  {u"mnutxtlucrodesp"_s, u"exportarContasTXT"_s}};
    for (const auto& [item, proc] : itens) {
        ran.clear();
        auto* a = menus->findChild<QAction*>(item);
        // The item's name goes into the failure message.
        QVERIFY2(a, qPrintable(item));
        a->trigger();
        QCOMPARE(ran, QStringList{proc});
    }
    QCOMPARE(menus->findChild<QAction*>(u"mnuimprimircd"_s)->text(), u"Imprimir listas"_s);
    QCOMPARE(menus->menu(u"mnusenhas"_s)->actions().size(), 5);
    QCOMPARE(menus->menu(u"mnuanotacoes"_s)->actions().size(), 7);
}

void ListasTest::doubleClickEdits() {
    // `addRow` returns the new row's index; its argument is the column 0 text.
    const int r = w->lstanotacoes->addRow(u"1"_s);
    w->lstanotacoes->setCell(r, 1, u"Lembrete"_s);
    // The signal is emitted directly, as a double click would emit it, with no mouse involved.
    emit w->lstanotacoes->rowDoubleClicked(r);
    QCOMPARE(ran, QStringList{u"editarAnotacao"_s});
}

void ListasTest::searchBox() {
    // Two keys are two text changes, so the filter runs once per key.
    QTest::keyClicks(w->txtbuscacontato, u"an"_s);
    QCOMPARE(ran, (QStringList{u"filtrarContatos"_s, u"filtrarContatos"_s}));
    ran.clear();
    // A blank text and then an empty one each reload the whole list instead of filtering: two
    // reloads.
    w->txtbuscacontato->setText(u"   "_s);
    w->txtbuscacontato->clear();
    QCOMPARE(ran, (QStringList{u"carregarContatos"_s, u"carregarContatos"_s}));
    // Keys typed in the criterion box are discarded; choosing does not reload.
    ran.clear();
    QTest::keyClicks(w->cbotipocontato, u"C"_s);
    QCOMPARE(w->cbotipocontato->currentText(), u"Nome do contato"_s);
    // Choosing a criterion by index records nothing.
    w->cbotipocontato->setCurrentIndex(4);
    QVERIFY(ran.isEmpty());
    // The keyboard still leaves it: Tab goes on to the search text.
    w->clicar(u"cmdagenda"_s);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->cbotipocontato->setFocus();
    QVERIFY(w->cbotipocontato->hasFocus());
    QTest::keyClick(w->cbotipocontato, Qt::Key_Tab);
    QVERIFY(w->txtbuscacontato->hasFocus());
    w->cbotipocontato->setFocus();
    // Backtab only has to leave the combo; where focus lands is not checked.
    QTest::keyClick(w->cbotipocontato, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(!w->cbotipocontato->hasFocus());
}

void ListasTest::contactAddresses_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("site");  // "" = nothing opened
    QTest::addColumn<QString>("email"); // the mailto address opened
    QTest::newRow("vazio") << ""
                           << ""
                           << "mailto:";
    QTest::newRow("sem esquema") << "www.x.com.br"
                                 << "http://www.x.com.br"
                                 << "mailto:www.x.com.br";
    QTest::newRow("https") << "https://x"
                           << "https://x"
                           << "mailto:https://x";
    QTest::newRow("programa local") << "/usr/bin/xterm"
                                    << ""
                                    << "mailto:/usr/bin/xterm";
    QTest::newRow("javascript") << "javascript:x"
                                << ""
                                << "mailto:javascript:x";
    QTest::newRow("parametros") << "a@b?attach=x"
                                << "http://a@b?attach=x"
                                << "mailto:a@b%3Fattach=x";
    QTest::newRow("porta") << "www.x.com.br:8080/a"
                           << "http://www.x.com.br:8080/a"
                           << "mailto:www.x.com.br:8080/a";
}

void ListasTest::contactAddresses() {
    QFETCH(QString, texto);
    QFETCH(QString, site);
    QFETCH(QString, email);
    // No row selected: nothing opens.
    w->emailcontato();
    w->sitecontato();
    QVERIFY(env->shell.opened.isEmpty());
    const int r = w->lstcontato->addRow(u"1"_s);
    // The e-mail cell is padded with blanks, but the expected address has none: the blanks are
    // trimmed.
    w->lstcontato->setCell(r, 14, u" "_s + texto + u" "_s);
    w->lstcontato->setCell(r, 15, texto);
    w->lstcontato->setCurrentRow(r);
    w->sitecontato();
    // An empty expected site means the shell must open nothing at all.
    if (site.isEmpty()) {
        QVERIFY(env->shell.opened.isEmpty());
    } else {
        QCOMPARE(env->shell.opened.size(), 1);
        QCOMPARE(env->shell.opened[0].toString(), site);
    }
    env->shell.opened.clear();
    w->emailcontato();
    QCOMPARE(env->shell.opened.size(), 1);
    QCOMPARE(env->shell.opened[0].scheme(), u"mailto"_s);
    QCOMPARE(QString::fromLatin1(env->shell.opened[0].toEncoded()), email);
    // With "?" encoded, a parameter such as "attach" cannot pass as a query.
    QVERIFY(!env->shell.opened[0].hasQuery());
}

void ListasTest::sortByColumn() {
    auto* l = w->lstsenhas;
    // Refills the same four rows in unsorted order; reused below to check that a reload keeps the
    // sort.
    auto preencher = [l] {
        l->clearRows();
        for (const auto& [d, s] : QList<QPair<QString, QString>>{{u"banco"_s, u"b2"_s},
                                                                 {u"Álvaro"_s, u"a9"_s},
                                                                 {u"correio"_s, u"a1"_s},
                                                                 {u"zeta"_s, u"c3"_s}}) {
            const int r = l->addRow(d);
            l->setCell(r, 1, s);
        }
    };
    preencher();
    // The first click on a header sorts descending.
    emit l->headerClicked(0);
    QCOMPARE(colunaZero(l), (QStringList{u"zeta"_s, u"correio"_s, u"banco"_s, u"Álvaro"_s}));
    QCOMPARE(l->header()->sortIndicatorSection(), 0);
    QCOMPARE(l->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    emit l->headerClicked(0);
    QCOMPARE(colunaZero(l), (QStringList{u"Álvaro"_s, u"banco"_s, u"correio"_s, u"zeta"_s}));
    QCOMPARE(l->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    // Column 1 descending: c3, b2, a9, a1 gives zeta, banco, Álvaro, correio.
    emit l->headerClicked(1); // another header continues the alternation
    QCOMPARE(colunaZero(l), (QStringList{u"zeta"_s, u"banco"_s, u"Álvaro"_s, u"correio"_s}));
    QCOMPARE(l->header()->sortIndicatorSection(), 1);
    QCOMPARE(l->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    // The shared state holds 2 for section 1, a one-based column, and 1 for descending.
    QCOMPARE(colunaOrdenacao, qint16(2));
    QCOMPARE(ordemOrdenacao, 1);
    // A reload keeps the order.
    preencher();
    // Applies the saved column and order to the freshly filled rows.
    reaplicarOrdenacao(l);
    QCOMPARE(colunaZero(l), (QStringList{u"zeta"_s, u"banco"_s, u"Álvaro"_s, u"correio"_s}));
}

void ListasTest::sortNumbersAndDates() {
    // A standalone list, outside the window.
    kit::RecordList l;
    l.setColumns({{u"N"_s, 1000}, {u"D"_s, 1000}});
    definirEtiquetaColuna(&l, 0, u"1"_s);
    definirEtiquetaColuna(&l, 1, u"2"_s);
    for (const auto& [n, d] : QList<QPair<QString, QString>>{{u"10"_s, u"01/02/2026"_s},
                                                             {u"9"_s, u"31/01/2026"_s},
                                                             {u""_s, u""_s},
                                                             {u"1.000,5"_s, u"15/03/2025"_s}}) {
        const int r = l.addRow(n);
        l.setCell(r, 1, d);
    }
    // Read as numbers: "1.000,5" is 1000.5 (period for thousands, comma for decimals), so it tops
    // 10. "9" falls below "10", unlike text order, and the empty cell goes last.
    ordenarLista(9, 10, &l, 1); // descending by number
    QCOMPARE(colunaZero(&l), (QStringList{u"1.000,5"_s, u"10"_s, u"9"_s, u""_s}));
    // Read as day/month/year dates: 15/03/2025, 31/01/2026, 01/02/2026, though text order would
    // put "01/02/2026" first.
    ordenarLista(9, 10, &l, 2); // ascending by date; an empty date comes first
    QStringList datas;
    for (int i = 0; i < l.rowCount(); ++i)
        datas << l.cell(i, 1);
    QCOMPARE(datas, (QStringList{u""_s, u"15/03/2025"_s, u"31/01/2026"_s, u"01/02/2026"_s}));
}

PANDORIM_TEST_MAIN(ListasTest)
#include "test_listas.moc"
