// The main window's controls: the menu column and the nine section panels.
#include "comum/configuracoes.h"
#include "comum/ordenacao.h"
#include "platform/kit/background.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/elidedlabel.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/recordlist.h"
#include "platform/kit/widgets.h"
#include "shell/colunas.h"
#include "shell/frmprincipal.h"
#include "shell/procedimentos.h"
#include "shell/tabelas.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Makes a label owned by pai; the name is read as Latin-1 and becomes the object name that
// findChild and the units use to reach it.
QLabel* novoRotulo(QWidget* pai, const char* nome, const QString& texto) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

// Puts a panel's sort options in a titled group box added to the panel's column and returns the
// box's row layout. Radio buttons added to that row are reparented to the box, so the options of
// one panel exclude each other and not those of other panels.
QHBoxLayout* linhaDeOpcoes(QVBoxLayout* coluna, QWidget* painel) {
    auto* grupo = new QGroupBox(QStringLiteral(" Organizados por:"), painel);
    auto* linha = new QHBoxLayout(grupo);
    coluna->addWidget(grupo);
    return linha;
}

} // namespace

// Every button of the window is made here, whether in the menu column, the start panel, a section
// or the tools. It is registered in botoes under its object name, and its click goes to clicar
// with that name, which picks a section, a utility, a window opener or a fixed action.
QPushButton* frmprincipal::novoBotao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // A repeated name would replace the earlier button in botoes, so mostrarSecao would then
    // enable or disable only the later one.
    botoes.insert(b->objectName(), b);
    const QString n = b->objectName();
    // The name is captured by value, and the window is the connection's context, so the connection
    // ends with the window.
    connect(b, &QPushButton::clicked, this, [this, n] { clicar(n); });
    return b;
}

// Builds the left column in grid cell (0, 0). It has to run before montarPaineis, because
// novaLista looks up the section buttons in botoes to name the lists.
void frmprincipal::montarMenu(QGridLayout* grade) {
    auto* coluna = new QWidget(this);
    coluna->setObjectName(QStringLiteral("menuprincipal"));
    // The column keeps a fixed width; the panels' cell takes the rest, since montarPaineis gives
    // column 1 the stretch.
    coluna->setFixedWidth(180);
    auto* v = new QVBoxLayout(coluna);
    v->setContentsMargins(6, 6, 6, 6);
    Label1 = novoRotulo(coluna, "Label1", QStringLiteral(".:: Menu Principal ::."));
    Label1->setAlignment(Qt::AlignCenter);
    v->addWidget(Label1);
    // Each row names the member that receives its button, so the members are set in the table's
    // order, which is also the order of the buttons from top to bottom.
    struct B {
        QPushButton** campo;
        const char* nome;
        const char* texto;
    };
    // "&&" is the original caption's way to show one "&" on a button.
    const B lista[] = {
        {&cmdinicial, "cmdinicial", "Tela Inicial"},
        {&cmdagenda, "cmdagenda", "Agenda de contatos"},
        {&cmdcompromissos, "cmdcompromissos", "Compromissos"},
        {&cmdanotacoes, "cmdanotacoes", "Anotações"},
        {&cmdsenhas, "cmdsenhas", "Senhas"},
        {&cmdmidia, "cmdmidia", "Controle de mídia"},
        {&cmdlivros, "cmdlivros", "Organizador de livros"},
        {&cmdcd, "cmdcd", "Organizador de CD"},
        {&cmdcontas, "cmdcontas", "Lucros && Despesas"},
        {&cmdrelatorio, "cmdrelatorio", "Relatórios"},
        {&cmdferramentas, "cmdferramentas", "Ferramentas"},
        {&cmdconfig, "cmdconfig", "Configurações"},
        {&cmdcomprar, "cmdcomprar", "Faça uma Doação"},
        {&cmdmanual, "cmdmanual", "Manual do software"},
        {&cmdsobre, "cmdsobre", "Sobre"},
        {&cmdfinalizar, "cmdfinalizar", "Finalizar software"},
    };
    for (const B& b : lista) {
        *b.campo = novoBotao(coluna, b.nome, QString::fromUtf8(b.texto));
        (*b.campo)->setMinimumHeight(26);
        v->addWidget(*b.campo);
    }
    v->addStretch(1);
    // Placeholder only: carregarInicio replaces it with today's long date. Word wrap keeps a long
    // date within the column's 180 pixels.
    lbldata = novoRotulo(coluna, "lbldata", QStringLiteral("segunda-feira, 1 de janeiro de 2007"));
    lbldata->setWordWrap(true);
    lbldata->setAlignment(Qt::AlignCenter);
    v->addWidget(lbldata);
    grade->addWidget(coluna, 0, 0);
}

// Panels are children of the window itself. montarPaineis places them, and mostrarSecao and
// painelVisivel find them again with findChild by this object name.
QWidget* frmprincipal::novoPainel(const char* nome) {
    auto* p = new QWidget(this);
    p->setObjectName(QString::fromLatin1(nome));
    return p;
}

// A toolbar gets its buttons from the shell table entry for the toolbar's name; a name the table
// does not know gives an empty toolbar.
QToolBar* frmprincipal::novaToolbar(QWidget* painel, const char* nome) {
    auto* t = new QToolBar(painel);
    t->setObjectName(QString::fromLatin1(nome));
    t->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each button runs the procedure of its own row, as the popup menus' items do.
    if (const auto* lista = shell::listaPorToolbar(t->objectName())) {
        for (const auto& b : lista->botoes) {
            QAction* a = t->addAction(b.texto);
            // Each action is named as the toolbar's name, an underscore and the button's key,
            // which keeps the actions of one toolbar distinct by name.
            a->setObjectName(t->objectName() + QLatin1Char('_') + b.chave);
            a->setToolTip(b.dica);
            const shell::Procedimento p = b.procedimento;
            connect(a, &QAction::triggered, this, [p] { shell::chamar(p); });
        }
    }
    return t;
}

// A list whose name the shell table knows gets the table's columns (passed through
// colunasDaLista), an accessible name, and double-click and right-click wiring. Any other name
// gives a bare list with none of these.
kit::RecordList* frmprincipal::novaLista(QWidget* painel, const char* nome) {
    auto* l = new kit::RecordList(painel);
    l->setObjectName(QString::fromLatin1(nome));
    if (const auto* def = shell::listaPorNome(l->objectName())) {
        l->setColumnLayout(shell::colunasDaLista(l->objectName(), def->colunas));
        // Read by its section's name: the list has no caption of its own.
        for (const auto& secao : shell::secoes())
            if (QPushButton* b = botoes.value(secao.botao);
                b && secao.painel == painel->objectName())
                l->setAccessibleName(b->text().replace(QStringLiteral("&&"), QStringLiteral("&")));
        // A double-click runs the table's edit procedure; a right-click pops up the table's named
        // menu of frmmenus at the mouse pointer.
        ligarLista(l, def->editar, def->menu);
    }
    return l;
}

QRadioButton* frmprincipal::novaOpcao(QWidget* painel, const char* nome, const QString& texto,
                                      shell::Procedimento carregador) {
    auto* o = new QRadioButton(texto, painel);
    o->setObjectName(QString::fromLatin1(nome));
    // An option's click only reloads its panel's list, which reads the option chosen.
    connect(o, &QRadioButton::toggled, this, [carregador](bool marcado) {
        if (marcado)
            shell::chamar(carregador);
    });
    return o;
}

QProgressBar* frmprincipal::novaBarra(QWidget* painel, const char* nome) {
    auto* b = new QProgressBar(painel);
    b->setObjectName(QString::fromLatin1(nome));
    // Progress runs from 0 to 100 and starts empty, with no text, in a thin bar.
    b->setRange(0, 100);
    b->setValue(0);
    b->setTextVisible(false);
    b->setMaximumHeight(12);
    b->hide(); // shown by a list save while it writes
    return b;
}

// Lays the nine panels over one another in cell (0, 0) of an inner grid. Which panel shows is
// decided by mostrarSecao, which hides all but one; painelVisivel treats more than one visible
// panel as the design state.
void frmprincipal::montarPaineis(QGridLayout* grade) {
    auto* area = new QGridLayout;
    area->setContentsMargins(0, 0, 0, 0);
    picprincipal = novoPainel("picprincipal");
    picagenda = novoPainel("picagenda");
    piccompromissos = novoPainel("piccompromissos");
    picanotacoes = novoPainel("picanotacoes");
    picsenha = novoPainel("picsenha");
    piclivros = novoPainel("piclivros");
    piccds = novoPainel("piccds");
    piccontas = novoPainel("piccontas");
    picferramentas = novoPainel("picferramentas");
    // All nine lie on one area; at design time every one is visible.
    for (QWidget* p : {picprincipal, picagenda, piccompromissos, picanotacoes, picsenha, piclivros,
                       piccds, piccontas, picferramentas})
        area->addWidget(p, 0, 0);
    picBg = new QWidget(this);
    picBg->setObjectName(QStringLiteral("picBg"));
    // picBg stays hidden and outside the panels' area.
    picBg->hide();
    // The start screen and the tools are built now; the seven list sections when first
    // needed (montarSecoes).
    montarTelaInicial();
    // Only the start panel and the tools get their controls now, so the start panel's two lists
    // exist before any other section is built.
    montarFerramentas();
    // The background picture is decoded on a worker thread meanwhile (preloadBackground).
    for (QWidget* p : {picprincipal, picagenda, piccompromissos, picanotacoes, picsenha, piclivros,
                       piccds, piccontas, picferramentas})
        kit::paintBackground(p);
    grade->addLayout(area, 0, 1);
    // Column 1 takes all extra width, so resizing the window widens the panels and never the menu
    // column.
    grade->setColumnStretch(1, 1);
}

// Builds the seven list sections once. The flag is set before building, so a call made while they
// are being built returns at once and does not build them twice.
void frmprincipal::montarSecoes() {
    if (secoesMontadas)
        return;
    secoesMontadas = true;
    montarContatos();
    montarCompromissos();
    montarAnotacoes();
    montarSenhas();
    montarLivros();
    montarCds();
    montarContas();
    // The filter discards typed keys in the criterion box; it can be installed only here, because
    // the box exists only once montarContatos has run.
    cbotipocontato->installEventFilter(this);
    // Each change of the search text goes to txtbuscacontato_Change. A text that is blank after
    // trimming reloads every contact; any other text filters the list.
    connect(txtbuscacontato, &QLineEdit::textChanged, this, [this] { txtbuscacontato_Change(); });
    connect(lstsenhas, &kit::RecordList::headerClicked, this,
            [this](int coluna) { ordenarLista(9, 10, lstsenhas, coluna + 1); });
    // The options selected when the window opens; no list loads for them now.
    for (QRadioButton* o : {optnome, optdatacomp, optdataliv, opdatacd, optdataconta}) {
        // The blocker lasts one iteration, so setChecked emits no toggled signal and no loader
        // runs. Each list loads only when its section is shown or something asks for it.
        const QSignalBlocker bloqueio(o);
        o->setChecked(true);
    }
}

// The start panel: the month's appointments and birthdays, each list under its own title, and a
// footer with the donation text, a donation button and the vendor's link.
void frmprincipal::montarTelaInicial() {
    auto* v = new QVBoxLayout(picprincipal);
    auto* tituloComp = new QLabel(QStringLiteral(" > Compromissos do mês"), picprincipal);
    lstcompmes = novaLista(picprincipal, "lstcompmes");
    // The title label is the list's buddy, so its mnemonic gives the list the focus.
    tituloComp->setBuddy(lstcompmes);
    v->addWidget(tituloComp);
    v->addWidget(lstcompmes, 1);
    auto* tituloNiver = new QLabel(QStringLiteral(" > Aniversariantes do mês"), picprincipal);
    lstnivermes = novaLista(picprincipal, "lstnivermes");
    tituloNiver->setBuddy(lstnivermes);
    v->addWidget(tituloNiver);
    v->addWidget(lstnivermes, 1);
    auto* rodape = new QHBoxLayout;
    lblregistro = novoRotulo(
        picprincipal, "lblregistro",
        QStringLiteral("Este software é gratuito. Ajude a mantê-lo e a melhorá-lo com uma "
                       "doação."));
    lblregistro->setWordWrap(true);
    rodape->addWidget(lblregistro, 1);
    // cmdcomprar2 goes through clicar just as cmdcomprar does, and both open the site's "/" page.
    cmdcomprar2 = novoBotao(picprincipal, "cmdcomprar2", QStringLiteral("Faça uma doação"));
    rodape->addWidget(cmdcomprar2);
    // imgsite is a label, not a button. The window's event filter turns a left-button release on
    // it into clicar("imgsite"), which opens the vendor site with no path added.
    imgsite = novoRotulo(picprincipal, "imgsite", QStringLiteral("<b>quintavo.example</b>"));
    imgsite->setCursor(Qt::PointingHandCursor);
    imgsite->setToolTip(configuracoes::kSiteFornecedor);
    imgsite->setAccessibleName(QStringLiteral("Página do fornecedor"));
    imgsite->installEventFilter(this);
    rodape->addWidget(imgsite);
    v->addLayout(rodape);
}

// The contacts panel: toolbar, search row, list, sort options, status label and save bar, in that
// order from top to bottom.
void frmprincipal::montarContatos() {
    auto* v = new QVBoxLayout(picagenda);
    tbrcontato = novaToolbar(picagenda, "tbrcontato");
    v->addWidget(tbrcontato);
    auto* busca = new QHBoxLayout;
    auto* rotuloBusca = new QLabel(QStringLiteral("Buscar por:"), picagenda);
    cbotipocontato = new QComboBox(picagenda);
    cbotipocontato->setObjectName(QStringLiteral("cbotipocontato"));
    cbotipocontato->setEditable(false); // only an item of the list can be chosen
    cbotipocontato->addItems({QStringLiteral("Nome do contato"), QStringLiteral("Grupo do contato"),
                              QStringLiteral("País"), QStringLiteral("Estado"),
                              QStringLiteral("Cidade"), QStringLiteral("Bairro"),
                              QStringLiteral("Data de nascimento")});
    // The first criterion, "Nome do contato", is the one selected at start.
    cbotipocontato->setCurrentIndex(0);
    rotuloBusca->setBuddy(cbotipocontato);
    // As long a text as a line edit takes by default; the kit's box cuts a longer paste at
    // once, where Qt's own limit would copy the pasted text once per character it keeps.
    txtbuscacontato = kit::newLineEdit(picagenda, "txtbuscacontato", 32767);
    txtbuscacontato->setToolTip(QStringLiteral("Os dados são filtrados assim que digitados"));
    txtbuscacontato->setAccessibleName(QStringLiteral("Texto da busca"));
    busca->addWidget(rotuloBusca);
    busca->addWidget(cbotipocontato);
    busca->addWidget(txtbuscacontato, 1);
    v->addLayout(busca);
    lstcontato = novaLista(picagenda, "lstcontato");
    v->addWidget(lstcontato, 1);
    auto* opcoes = linhaDeOpcoes(v, picagenda);
    // Every contact option reloads through carregarContatos, which reads which option is checked.
    const auto c = shell::Procedimento::carregarContatos;
    opcoes->addWidget(optnome =
                          novaOpcao(picagenda, "optnome", QStringLiteral("Nome do contato"), c));
    opcoes->addWidget(opttipo =
                          novaOpcao(picagenda, "opttipo", QStringLiteral("Tipo de contato"), c));
    opcoes->addWidget(optpais = novaOpcao(picagenda, "optpais", QStringLiteral("País"), c));
    opcoes->addWidget(optestado = novaOpcao(picagenda, "optestado", QStringLiteral("Estado"), c));
    opcoes->addWidget(optcidade = novaOpcao(picagenda, "optcidade", QStringLiteral("Cidade"), c));
    opcoes->addWidget(optbairro = novaOpcao(picagenda, "optbairro", QStringLiteral("Bairro"), c));
    // It shows the search text as typed: however long, it never widens the window.
    lblcontato =
        kit::newValueLabel(picagenda, "lblcontato", QStringLiteral("Exibindo todos os contatos"));
    v->addWidget(lblcontato);
    barracontato = novaBarra(picagenda, "barracontato");
    v->addWidget(barracontato);
}

// The appointments panel. Between its toolbar and its list is a date-range filter row with two
// date pickers and two buttons.
void frmprincipal::montarCompromissos() {
    auto* v = new QVBoxLayout(piccompromissos);
    tbrcompromissos = novaToolbar(piccompromissos, "tbrcompromissos");
    v->addWidget(tbrcompromissos);
    auto* filtro = new QHBoxLayout;
    cbodata1comp = new kit::DatePicker(piccompromissos);
    cbodata1comp->setObjectName(QStringLiteral("cbodata1comp"));
    cbodata2comp = new kit::DatePicker(piccompromissos);
    cbodata2comp->setObjectName(QStringLiteral("cbodata2comp"));
    auto* de = new QLabel(QStringLiteral("Verificar entre as datas:"), piccompromissos);
    de->setBuddy(cbodata1comp);
    auto* ate = new QLabel(QStringLiteral("e"), piccompromissos);
    ate->setBuddy(cbodata2comp);
    // Both buttons act through clicar: cmdverificarcomp runs filtrarCompromissos and cmdtudocomp
    // runs carregarCompromissos.
    cmdverificarcomp = novoBotao(piccompromissos, "cmdverificarcomp", QStringLiteral("Verificar"));
    cmdtudocomp = novoBotao(piccompromissos, "cmdtudocomp", QStringLiteral("Mostrar Tudo"));
    filtro->addWidget(de);
    filtro->addWidget(cbodata1comp);
    filtro->addWidget(ate);
    filtro->addWidget(cbodata2comp);
    filtro->addWidget(cmdverificarcomp);
    filtro->addWidget(cmdtudocomp);
    filtro->addStretch(1);
    v->addLayout(filtro);
    lstcompromisso = novaLista(piccompromissos, "lstcompromisso");
    v->addWidget(lstcompromisso, 1);
    auto* opcoes = linhaDeOpcoes(v, piccompromissos);
    const auto c = shell::Procedimento::carregarCompromissos;
    opcoes->addWidget(optdatacomp = novaOpcao(piccompromissos, "optdatacomp",
                                              QStringLiteral("Data do compromisso"), c));
    opcoes->addWidget(opttitulocomp = novaOpcao(piccompromissos, "opttitulocomp",
                                                QStringLiteral("Título do compromisso"), c));
    opcoes->addWidget(optlocalcomp = novaOpcao(piccompromissos, "optlocalcomp",
                                               QStringLiteral("Local do compromisso"), c));
    // The label starts with no text.
    lblcompromissos = novoRotulo(piccompromissos, "lblcompromissos", QString());
    v->addWidget(lblcompromissos);
    barracompromissos = novaBarra(piccompromissos, "barracompromissos");
    v->addWidget(barracompromissos);
}

// The notes panel has only a toolbar, a list and a save bar; with no sort options, no loader is
// tied to an option here.
void frmprincipal::montarAnotacoes() {
    auto* v = new QVBoxLayout(picanotacoes);
    tbranotacao = novaToolbar(picanotacoes, "tbranotacao");
    v->addWidget(tbranotacao);
    lstanotacoes = novaLista(picanotacoes, "lstanotacoes");
    v->addWidget(lstanotacoes, 1);
    barraanotacoes = novaBarra(picanotacoes, "barraanotacoes");
    v->addWidget(barraanotacoes);
}

// The passwords panel has no sort options and no save bar. Clicks on the list's header sort it,
// through the connection made in montarSecoes.
void frmprincipal::montarSenhas() {
    auto* v = new QVBoxLayout(picsenha);
    tbrsenhas = novaToolbar(picsenha, "tbrsenhas");
    v->addWidget(tbrsenhas);
    lstsenhas = novaLista(picsenha, "lstsenhas");
    // Column 1 is hidden; the senhas popup's "Mostrar/ocultar senhas" item runs alternarSenhas.
    lstsenhas->setColumnMasked(1, true); // until the popup menu asks to show them
    v->addWidget(lstsenhas, 1);
}

// The books panel: toolbar, list, six sort options that each reload through carregarLivros, and a
// save bar.
void frmprincipal::montarLivros() {
    auto* v = new QVBoxLayout(piclivros);
    tbrlivros = novaToolbar(piclivros, "tbrlivros");
    v->addWidget(tbrlivros);
    lstlivros = novaLista(piclivros, "lstlivros");
    v->addWidget(lstlivros, 1);
    auto* opcoes = linhaDeOpcoes(v, piclivros);
    const auto c = shell::Procedimento::carregarLivros;
    opcoes->addWidget(
        optdataliv = novaOpcao(piclivros, "optdataliv", QStringLiteral("Data de cadastro"), c));
    opcoes->addWidget(
        opttituloliv = novaOpcao(piclivros, "opttituloliv", QStringLiteral("Título do livro"), c));
    opcoes->addWidget(optisbn = novaOpcao(piclivros, "optisbn", QStringLiteral("ISBN"), c));
    opcoes->addWidget(optautorliv =
                          novaOpcao(piclivros, "optautorliv", QStringLiteral("Autor"), c));
    opcoes->addWidget(opteditora =
                          novaOpcao(piclivros, "opteditora", QStringLiteral("Editora"), c));
    opcoes->addWidget(optgenero = novaOpcao(piclivros, "optgenero", QStringLiteral("Gênero"), c));
    barralivros = novaBarra(piclivros, "barralivros");
    v->addWidget(barralivros);
}

// The CD panel follows the books layout, with six options that each reload through carregarCds.
void frmprincipal::montarCds() {
    auto* v = new QVBoxLayout(piccds);
    tbrcds = novaToolbar(piccds, "tbrcds");
    v->addWidget(tbrcds);
    lstcds = novaLista(piccds, "lstcds");
    v->addWidget(lstcds, 1);
    auto* opcoes = linhaDeOpcoes(v, piccds);
    const auto c = shell::Procedimento::carregarCds;
    opcoes->addWidget(opdatacd =
                          novaOpcao(piccds, "opdatacd", QStringLiteral("Data de cadastro"), c));
    opcoes->addWidget(opttitulocd = novaOpcao(piccds, "opttitulocd", QStringLiteral("Título"), c));
    opcoes->addWidget(optartistacd =
                          novaOpcao(piccds, "optartistacd", QStringLiteral("Artista/Elenco"), c));
    opcoes->addWidget(opttipocd = novaOpcao(piccds, "opttipocd", QStringLiteral("Tipo"), c));
    opcoes->addWidget(optconteudocd =
                          novaOpcao(piccds, "optconteudocd", QStringLiteral("Conteúdo"), c));
    opcoes->addWidget(optgenerocd = novaOpcao(piccds, "optgenerocd", QStringLiteral("Gênero"), c));
    barracds = novaBarra(piccds, "barracds");
    v->addWidget(barracds);
}

// The accounts panel: toolbar, list, five options that each reload through carregarContas, a
// wrapping status label and a save bar.
void frmprincipal::montarContas() {
    auto* v = new QVBoxLayout(piccontas);
    tbrlucrodesp = novaToolbar(piccontas, "tbrlucrodesp");
    v->addWidget(tbrlucrodesp);
    lstlucrodesp = novaLista(piccontas, "lstlucrodesp");
    v->addWidget(lstlucrodesp, 1);
    auto* opcoes = linhaDeOpcoes(v, piccontas);
    const auto c = shell::Procedimento::carregarContas;
    opcoes->addWidget(
        optdataconta = novaOpcao(piccontas, "optdataconta", QStringLiteral("Data de cadastro"), c));
    opcoes->addWidget(opttipoconta =
                          novaOpcao(piccontas, "opttipoconta", QStringLiteral("Tipo de conta"), c));
    opcoes->addWidget(
        optcliforn = novaOpcao(piccontas, "optcliforn", QStringLiteral("Cliente/Fornecedor"), c));
    opcoes->addWidget(optvenc = novaOpcao(piccontas, "optvenc", QStringLiteral("Vencimento"), c));
    opcoes->addWidget(optestatusconta =
                          novaOpcao(piccontas, "optestatusconta", QStringLiteral("Estatus"), c));
    lblestatuslc = novoRotulo(piccontas, "lblestatuslc", QString());
    lblestatuslc->setWordWrap(true);
    v->addWidget(lblestatuslc);
    barralucrodesp = novaBarra(piccontas, "barralucrodesp");
    v->addWidget(barralucrodesp);
}

// The tools panel. The left column has fixed buttons, which clicar maps to built-in windows or to
// the backup prompt. The right column has one button for each entry of shell::utilitarios(), in
// that table's order.
void frmprincipal::montarFerramentas() {
    auto* h = new QHBoxLayout(picferramentas);
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(new QLabel(QStringLiteral("Recursos adicionais"), picferramentas));
    esquerda->addWidget(cmdimagens = novoBotao(picferramentas, "cmdimagens",
                                               QStringLiteral("Visualizador de Imagens")));
    esquerda->addWidget(
        cmdcapas = novoBotao(picferramentas, "cmdcapas", QStringLiteral("Criador de Capas")));
    esquerda->addWidget(cmdcal = novoBotao(picferramentas, "cmdcal", QStringLiteral("Calendário")));
    esquerda->addWidget(cmdmp3 =
                            novoBotao(picferramentas, "cmdmp3", QStringLiteral("Encoder de MP3")));
    esquerda->addWidget(cmdbackup = novoBotao(picferramentas, "cmdbackup",
                                              QStringLiteral("Geranciador de Backup")));
    esquerda->addStretch(1);
    auto* direita = new QVBoxLayout;
    direita->addWidget(new QLabel(QStringLiteral("Softwares do windows"), picferramentas));
    // The i-th utility's button is stored in the i-th field, so the fields are filled in the order
    // of shell::utilitarios().
    QPushButton** campos[] = {&cmdcalc,  &cmdnotepad,  &cmdnetmeeting, &cmddos,
                              &cmdpaint, &cmdvolume,   &cmdregistro,   &cmdmsconfig,
                              &cmdtask,  &cmdservices, &cmdareatrab};
    int i = 0;
    for (const auto& u : shell::utilitarios()) {
        // The note about the Windows editions is placed just before the cmdtask button, and before
        // no other.
        if (u.botao == QLatin1String("cmdtask"))
            direita->addWidget(
                new QLabel(QStringLiteral("Somente Windows XP/2000/NT e 2003"), picferramentas));
        // The temporary Latin-1 copy lives through the call, and novoBotao copies the name into
        // the object name at once. A click reaches clicar, which finds the name among the
        // utilities and starts the first program that findProgram returns.
        QPushButton* b = novoBotao(picferramentas, u.botao.toLatin1().constData(), u.texto);
        *campos[i++] = b;
        direita->addWidget(b);
    }
    direita->addStretch(1);
    h->addLayout(esquerda);
    h->addLayout(direita);
    // The trailing stretch keeps both columns at their natural widths against the left edge.
    h->addStretch(1);
}
