#include "comum/ordenacao.h"
#include "environment.h"
#include "platform/kit/form.h"
#include "platform/kit/recordlist.h"
#include "shell/frmmenus.h"
#include "shell/frmprincipal.h"
#include "shell/procedimentos.h"
#include "shell/tabelas.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>

using namespace testing_support;

namespace {

QStringList ran;

void gravar(const std::vector<shell::Procedimento>& procedimentos) {
    for (shell::Procedimento p : procedimentos)
        shell::definir(p, [p] { ran << shell::nome(p); });
}

// Every procedure a toolbar, a menu or a list event can reach.
void gravarTudo() {
    using P = shell::Procedimento;
    ran.clear();
    std::vector<P> procedimentos = {P::carregarTelaInicial, P::filtrarContatos,
                                    P::abrirRelatorioContatos};
    for (const auto& l : shell::listasRegistro())
        for (const auto& a : l.acoes)
            procedimentos.push_back(a.second);
    for (P p : {P::carregarContatos, P::carregarCompromissos, P::carregarAnotacoes,
                P::carregarSenhas, P::carregarLivros, P::carregarCds, P::carregarContas})
        procedimentos.push_back(p);
    gravar(procedimentos);
}

QStringList colunaZero(kit::RecordList* l) {
    QStringList t;
    for (int i = 0; i < l->rowCount(); ++i)
        t << l->cell(i, 0);
    return t;
}

} // namespace

class ListasTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        env = std::make_unique<TestEnvironment>();
        gravarTudo();
        w = kit::form<frmprincipal>();
        ran.clear();
    }
    void cleanup() {
        if (auto* f = kit::loadedForm<frmprincipal>())
            kit::unloadForm(f);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell::restaurarProcedimentos();
        env.reset();
    }
    void toolbarKeys_data();
    void toolbarKeys();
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
    frmprincipal* w = nullptr;
};

void ListasTest::toolbarKeys_data() {
    QTest::addColumn<QString>("toolbar");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("procedimento");
    QTest::newRow("contato novo") << "tbrcontato"
                                  << "novo"
                                  << "adicionarContato";
    QTest::newRow("contato remover") << "tbrcontato"
                                     << "remover"
                                     << "removerContato";
    QTest::newRow("contato txt") << "tbrcontato"
                                 << "txt"
                                 << "exportarContatosTXT";
    QTest::newRow("comp html") << "tbrcompromissos"
                               << "html"
                               << "exportarCompromissosHTML";
    QTest::newRow("anot imprimir") << "tbranotacao"
                                   << "imprimir"
                                   << "imprimirAnotacoes";
    QTest::newRow("senha editar") << "tbrsenhas"
                                  << "editar"
                                  << "editarSenha";
    QTest::newRow("senha imprimir") << "tbrsenhas"
                                    << "imprimir"
                                    << "";
    QTest::newRow("livro html") << "tbrlivros"
                                << "html"
                                << "exportarLivrosHTML";
    QTest::newRow("cd imprimir") << "tbrcds"
                                 << "imprimir"
                                 << "imprimirCds";
    QTest::newRow("conta novo") << "tbrlucrodesp"
                                << "novo"
                                << "adicionarConta";
    QTest::newRow("outra caixa") << "tbrcontato"
                                 << "Novo"
                                 << "";
    QTest::newRow("desconhecida") << "tbrlivros"
                                  << "xyz"
                                  << "";
}

void ListasTest::toolbarKeys() {
    QFETCH(QString, toolbar);
    QFETCH(QString, key);
    QFETCH(QString, procedimento);
    w->toolbarClicked(toolbar, key);
    QCOMPARE(ran, procedimento.isEmpty() ? QStringList{} : QStringList{procedimento});
}

void ListasTest::toolbarButtonsAndColumns() {
    // The real toolbar button reaches the same procedure.
    auto* acao = w->tbrcds->findChild<QAction*>("tbrcds_remover");
    QVERIFY(acao);
    QCOMPARE(acao->text(), QString("Remover"));
    QCOMPARE(acao->toolTip(), QString("Remover o cd/dvd/vhs selecionado"));
    acao->trigger();
    QCOMPARE(ran, QStringList{"removerCd"});
    QCOMPARE(w->tbrsenhas->actions().size(), 3);
    QCOMPARE(w->lstcontato->columnCount(), 16);
    QCOMPARE(w->lstcontato->headerText(14), QString("E-mail"));
    QCOMPARE(w->lstlivros->headerText(9), QString("Nº de paginas"));
}

void ListasTest::rightButtonShowsTheKindsMenu() {
    w->show();
    // The list is empty: the menu still pops up.
    QTest::mousePress(w->lstcontato->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mousePress(w->lstcontato->viewport(), Qt::MiddleButton, {}, QPoint(5, 5));
    QVERIFY(!kit::loadedForm<frmmenus>() ||
            !kit::loadedForm<frmmenus>()->menu("mnucontato")->isVisible());
    QTest::mousePress(w->lstcontato->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    auto* menus = kit::loadedForm<frmmenus>();
    QVERIFY(menus);
    QVERIFY(!menus->isVisible());
    QTRY_VERIFY(menus->menu("mnucontato")->isVisible());
    QVERIFY(!menus->menu("mnusenhas")->isVisible());
    menus->menu("mnucontato")->hide();
}

void ListasTest::menuItemsCallTheToolbarsProcedures() {
    auto* menus = kit::form<frmmenus>();
    const QList<QPair<QString, QString>> itens = {{"mnueditarcontato", "editarContato"},
                                                  {"mnuretcontato", "abrirRelatorioContatos"},
                                                  {"mnuimprimircd", "imprimirCds"},
                                                  {"mnuremoversenha", "removerSenha"},
                                                  {"mnutxtlucrodesp", "exportarContasTXT"}};
    for (const auto& [item, proc] : itens) {
        ran.clear();
        auto* a = menus->findChild<QAction*>(item);
        QVERIFY2(a, qPrintable(item));
        a->trigger();
        QCOMPARE(ran, QStringList{proc});
    }
    QCOMPARE(menus->findChild<QAction*>("mnuimprimircd")->text(), QString("Imprimir listas"));
    QCOMPARE(menus->menu("mnusenhas")->actions().size(), 5);
    QCOMPARE(menus->menu("mnuanotacoes")->actions().size(), 7);
}

void ListasTest::doubleClickEdits() {
    const int r = w->lstanotacoes->addRow("1");
    w->lstanotacoes->setCell(r, 1, "Lembrete");
    emit w->lstanotacoes->rowDoubleClicked(r);
    QCOMPARE(ran, QStringList{"editarAnotacao"});
}

void ListasTest::searchBox() {
    QTest::keyClicks(w->txtbuscacontato, "an");
    QCOMPARE(ran, (QStringList{"filtrarContatos", "filtrarContatos"}));
    ran.clear();
    w->txtbuscacontato->setText("   ");
    w->txtbuscacontato->clear();
    QCOMPARE(ran, (QStringList{"carregarContatos", "carregarContatos"}));
    // Keys typed in the criterion box are discarded; choosing does not reload.
    ran.clear();
    QTest::keyClicks(w->cbotipocontato, "C");
    QCOMPARE(w->cbotipocontato->currentText(), QString("Nome do contato"));
    w->cbotipocontato->setCurrentIndex(4);
    QVERIFY(ran.isEmpty());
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
    const int r = w->lstcontato->addRow("1");
    w->lstcontato->setCell(r, 14, " " + texto + " ");
    w->lstcontato->setCell(r, 15, texto);
    w->lstcontato->setCurrentRow(r);
    w->sitecontato();
    if (site.isEmpty()) {
        QVERIFY(env->shell.opened.isEmpty());
    } else {
        QCOMPARE(env->shell.opened.size(), 1);
        QCOMPARE(env->shell.opened[0].toString(), site);
    }
    env->shell.opened.clear();
    w->emailcontato();
    QCOMPARE(env->shell.opened.size(), 1);
    QCOMPARE(env->shell.opened[0].scheme(), QString("mailto"));
    QCOMPARE(QString::fromLatin1(env->shell.opened[0].toEncoded()), email);
    QVERIFY(!env->shell.opened[0].hasQuery());
}

void ListasTest::sortByColumn() {
    auto* l = w->lstsenhas;
    auto preencher = [l] {
        l->clearRows();
        for (const auto& [d, s] : QList<QPair<QString, QString>>{
                 {"banco", "b2"}, {"Álvaro", "a9"}, {"correio", "a1"}, {"zeta", "c3"}}) {
            const int r = l->addRow(d);
            l->setCell(r, 1, s);
        }
    };
    preencher();
    emit l->headerClicked(0);
    QCOMPARE(colunaZero(l), (QStringList{"zeta", "correio", "banco", "Álvaro"}));
    QCOMPARE(l->header()->sortIndicatorSection(), 0);
    QCOMPARE(l->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    emit l->headerClicked(0);
    QCOMPARE(colunaZero(l), (QStringList{"Álvaro", "banco", "correio", "zeta"}));
    QCOMPARE(l->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    emit l->headerClicked(1); // another header continues the alternation
    QCOMPARE(colunaZero(l), (QStringList{"zeta", "banco", "Álvaro", "correio"}));
    QCOMPARE(l->header()->sortIndicatorSection(), 1);
    QCOMPARE(l->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(colunaOrdenacao, qint16(2));
    QCOMPARE(ordemOrdenacao, 1);
    // A reload keeps the order.
    preencher();
    reaplicarOrdenacao(l);
    QCOMPARE(colunaZero(l), (QStringList{"zeta", "banco", "Álvaro", "correio"}));
}

void ListasTest::sortNumbersAndDates() {
    kit::RecordList l;
    l.setColumns({{"N", 1000}, {"D", 1000}});
    definirEtiquetaColuna(&l, 0, "1");
    definirEtiquetaColuna(&l, 1, "2");
    for (const auto& [n, d] : QList<QPair<QString, QString>>{
             {"10", "01/02/2026"}, {"9", "31/01/2026"}, {"", ""}, {"1.000,5", "15/03/2025"}}) {
        const int r = l.addRow(n);
        l.setCell(r, 1, d);
    }
    ordenarLista(9, 10, &l, 1); // descending by number
    QCOMPARE(colunaZero(&l), (QStringList{"1.000,5", "10", "9", ""}));
    ordenarLista(9, 10, &l, 2); // ascending by date; an empty date comes first
    QStringList datas;
    for (int i = 0; i < l.rowCount(); ++i)
        datas << l.cell(i, 1);
    QCOMPARE(datas, (QStringList{"", "15/03/2025", "31/01/2026", "01/02/2026"}));
}

PANDORIM_TEST_MAIN(ListasTest)
#include "test_listas.moc"
