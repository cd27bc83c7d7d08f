// The catalog window: its design (menu strip, four panels, controls), the panel switching and
// the drive selector. The operations of each panel live in the controlemidia_*.cpp units.

#include "media/frmcontrolemidia.h"

#include "comum/conexao.h"
#include "media/controlemidia_interno.h"
#include "media/seletorunidades.h"

#include "platform/kit/inputhelpers.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/recordlist.h"
#include "platform/kit/widgets.h"
#include "platform/services.h"
#include "platform/volumes.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The data-type choices offered in both the include and the search combos; novaComboDados looks
// the given text up here.
const QStringList kTiposDados = {QStringLiteral("Programas"), QStringLiteral("Backup"),
                                 QStringLiteral("Músicas"), QStringLiteral("VideoClips"),
                                 QStringLiteral("Misto")};

// Item data role holding whether a selector entry is a system location. The next role up,
// kPapelSistema + 1, marks folders the user added through the folder dialog, and atualizarUnidades
// keeps those entries across refreshes.
constexpr int kPapelSistema = Qt::UserRole + 1;

QPushButton* novoBotao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

// Labels use plain text, so catalog titles and help text are never read as rich text; the object
// name is set only when one is given.
QLabel* novoRotulo(QWidget* pai, const QString& texto, const char* nome = nullptr) {
    auto* l = new QLabel(texto, pai);
    l->setTextFormat(Qt::PlainText);
    if (nome)
        l->setObjectName(QString::fromLatin1(nome));
    return l;
}

// Panel headings are bold and 4 points above the label's default size.
QLabel* tituloPainel(QWidget* pai, const QString& texto) {
    QLabel* l = novoRotulo(pai, texto);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    l->setFont(f);
    return l;
}

QFrame* novoPainel(QWidget* pai, const char* nome) {
    auto* p = new QFrame(pai);
    p->setObjectName(QString::fromLatin1(nome));
    p->setFrameShape(QFrame::StyledPanel);
    return p;
}

// Line edits get the kit focus highlight; the optional text is the initial content, such as the
// sample title in the include panel.
kit::LineEdit* novaCaixa(QWidget* pai, const char* nome, const QString& texto = QString()) {
    auto* c = new kit::LineEdit(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setText(texto);
    kit::highlightFocus(c);
    return c;
}

QComboBox* novaComboDados(QWidget* pai, const char* nome, const QString& texto) {
    QComboBox* c = kit::newComboBox(pai, nome);
    c->addItems(kTiposDados);
    // For text missing from kTiposDados, such as the empty text given to the search combo, indexOf
    // returns -1 and no item is chosen. setEditText then puts the text in the edit field, where
    // the combo has one.
    c->setCurrentIndex(int(kTiposDados.indexOf(texto)));
    c->setEditText(texto);
    kit::highlightFocus(c);
    return c;
}

// A caption above a control; the caption is the control's buddy.
void rotular(QVBoxLayout* v, QWidget* pai, const QString& texto, QWidget* campo) {
    QLabel* l = novoRotulo(pai, texto);
    l->setBuddy(campo);
    v->addWidget(l);
    v->addWidget(campo);
}

kit::RecordList* novaLista(QWidget* pai, const char* nome,
                           const QList<QPair<QString, int>>& colunas) {
    // Each column is a title and a width, and every record list also gets the catalog's icons.
    auto* l = new kit::RecordList(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setColumns(colunas);
    media::interno::usarIconesDoCatalogo(*l);
    return l;
}

// Columns of the disc contents and of the search results (widths in twips).
const QList<QPair<QString, int>> kColunasArquivos = {
    {QStringLiteral("Nome do Arquivo"), 3540}, {QStringLiteral("Título do CD"), 2640},
    {QStringLiteral("Comentarios"), 3140},     {QStringLiteral("Tipo de dados"), 1540},
    {QStringLiteral("Tipo de Mídia"), 1540},   {QStringLiteral("Local do arquivo"), 5840},
    {QStringLiteral("Tamanho"), 1440},         {QStringLiteral("Data da criação"), 1540}};

// Sets the Button palette colour and turns on autofill so the colour shows behind the button;
// mostrarPainel uses this to mark the active menu entry.
void colorir(QPushButton* b, const QColor& cor) {
    QPalette p = b->palette();
    p.setColor(QPalette::Button, cor);
    b->setPalette(p);
    b->setAutoFillBackground(true);
}

} // namespace

frmcontrolemidia::Operacao::Operacao(frmcontrolemidia* w) : w_(w) {
    // Only the first Operacao on a window is accepted and sets emOperacao; one created while the
    // flag is set is refused and leaves the flag alone. A null window is never accepted.
    aceita_ = w && !w->emOperacao;
    if (aceita_)
        w->emOperacao = true;
}

frmcontrolemidia::Operacao::~Operacao() {
    // Only an accepted guard clears the flag, so a refused nested one cannot end the running
    // operation early.
    if (!aceita_ || !w_)
        return;
    w_->emOperacao = false;
    // A disc reload asked for during the operation runs once, posted with a zero timer so it
    // starts after the current call stack unwinds rather than inside this operation.
    if (w_->recarregarDisco) {
        w_->recarregarDisco = false;
        // The lambda holds its own pointer copy and checks vivo, because the window may be closed
        // or unloading before the timer fires.
        QTimer::singleShot(0, w_.data(), [w = w_] {
            if (vivo(w))
                w->lstcds_Click();
        });
    }
}

bool frmcontrolemidia::vivo(const QPointer<frmcontrolemidia>& w) {
    // A window counts as alive only while it still exists and isUnloading is false, so callbacks
    // resuming after a dialog or posted event skip a window being closed.
    return w && !w->isUnloading();
}

frmcontrolemidia::frmcontrolemidia(QWidget* parent) : kit::Form(parent) {
    setObjectName(QStringLiteral("frmcontrolemidia"));
    setWindowTitle(QStringLiteral("Controle de arquivos em CD e DVD"));
    resize(980, 640);

    // The menu panel sits on the left, and the four content panels share one column on the right,
    // where only one is visible at a time.
    auto* h = new QHBoxLayout(this);
    picmenu = novoPainel(this, "picmenu");
    auto* menu = new QVBoxLayout(picmenu);
    montarMenu(menu);
    h->addWidget(picmenu);

    auto* paineis = new QVBoxLayout;
    // The panels are built before the connects below, which use their buttons; montarIncluir also
    // fills the drive selector right away.
    montarPrincipal();
    montarIncluir();
    montarLista();
    montarLocalizar();
    for (QFrame* p : {picprincipal, piclista, picincluir, piclocalizar})
        paineis->addWidget(p, 1);
    h->addLayout(paineis, 1);

    // The start state matches what mostrarPainel(cmdprincipalm) would set: the main panel shown
    // and its menu button coloured active.
    picprincipal->setVisible(true);
    for (QFrame* p : {piclista, picincluir, piclocalizar})
        p->setVisible(false);
    colorir(cmdprincipalm, kCorAtivo);
    for (QPushButton* b : {cmdlistam, cmdincluirm, cmdlocalizarm})
        colorir(b, kCorInativo);

    connect(cmdprincipalm, &QPushButton::clicked, this, [this] { cmdprincipalm_Click(); });
    connect(cmdlistam, &QPushButton::clicked, this, [this] { cmdlistam_Click(); });
    connect(cmdincluirm, &QPushButton::clicked, this, [this] { cmdincluirm_Click(); });
    connect(cmdlocalizarm, &QPushButton::clicked, this, [this] { cmdlocalizarm_Click(); });

    connect(cmdiinluir, &QPushButton::clicked, this, [this] { cmdiinluir_Click(); });
    connect(cmdverificar, &QPushButton::clicked, this, [this] { cmdverificar_Click(); });
    connect(cmdihtml, &QPushButton::clicked, this, [this] { cmdihtml_Click(); });
    connect(cmditxt, &QPushButton::clicked, this, [this] { cmditxt_Click(); });
    connect(cmdiimprimir, &QPushButton::clicked, this, [this] { cmdiimprimir_Click(); });

    // A mouse press makes the item current before it selects it: the title is read once the
    // selection follows, for the mouse and the keyboard alike.
    connect(lstcds, &QListWidget::itemSelectionChanged, this, [this] {
        // While preenchendoTitulos is set, selection changes do not load a disc, so refilling the
        // title list triggers no loads.
        if (!preenchendoTitulos)
            lstcds_Click();
    });
    connect(cmdcremover, &QPushButton::clicked, this, [this] { cmdcremover_Click(); });
    connect(cmdeditarcd, &QPushButton::clicked, this, [this] { cmdeditarcd_Click(); });
    connect(cmdcsalvarhtml, &QPushButton::clicked, this, [this] { cmdcsalvarhtml_Click(); });
    connect(cmdcsalvartxt, &QPushButton::clicked, this, [this] { cmdcsalvartxt_Click(); });
    connect(cmdcimprimir, &QPushButton::clicked, this, [this] { cmdcimprimir_Click(); });

    connect(cmdlocalizar, &QPushButton::clicked, this, [this] { cmdlocalizar_Click(); });
    connect(cmdlexibirtudo, &QPushButton::clicked, this, [this] { cmdlexibirtudo_Click(); });
    connect(cmdllimpar, &QPushButton::clicked, this, [this] { cmdllimpar_Click(); });

    // The file names the search looks in are read meanwhile, on a thread of their own.
    nomesMantidos = std::make_unique<media::catalogo::NomesMantidos>(arquivoBanco(), chaveBanco());
}

frmcontrolemidia::~frmcontrolemidia() = default;

void frmcontrolemidia::montarMenu(QVBoxLayout* v) {
    v->addWidget(novoRotulo(picmenu, QStringLiteral("..:: Menu ::..")));
    cmdprincipalm = novoBotao(picmenu, "cmdprincipalm", QStringLiteral("Menu Principal"));
    cmdlistam = novoBotao(picmenu, "cmdlistam", QStringLiteral("Lista de CD/DVD"));
    cmdincluirm = novoBotao(picmenu, "cmdincluirm", QStringLiteral("Incluír CD/DVD"));
    cmdlocalizarm = novoBotao(picmenu, "cmdlocalizarm", QStringLiteral("Localizar Arquivo"));
    for (QPushButton* b : {cmdprincipalm, cmdlistam, cmdincluirm, cmdlocalizarm})
        v->addWidget(b);
    // The stretch keeps the menu buttons packed at the top of the panel.
    v->addStretch(1);
}

void frmcontrolemidia::montarPrincipal() {
    picprincipal = novoPainel(this, "picprincipal");
    auto* v = new QVBoxLayout(picprincipal);
    v->addWidget(tituloPainel(picprincipal, QStringLiteral("Menu Principal")));
    // Help bodies keep leading spaces inside the label text as an indent: eight for most entries
    // and seven for one.
    const QString oito = QString(8, QLatin1Char(' '));
    const QString sete = QString(7, QLatin1Char(' '));
    const QList<QPair<QString, QString>> ajudas = {
        {QStringLiteral("Informações:"),
         oito + QStringLiteral(
                    "Este recurso do software permite que você cadastre todos os seus arquivos "
                    "que estão em CD e/ou DVD no banco de dados do software, tornando assim mais "
                    "fácil sua localização quando necessário. Abaixo há mais informações sobre a "
                    "função de cada botão do menu.")},
        {QStringLiteral("Lista de CD/DVD:"),
         sete + QStringLiteral("Está tela mostra todos os cd's/dvd's cadastrados no banco de "
                               "dados é onde você pode, remover e/ou imprimir um CD/DVD")},
        {QStringLiteral("Incluír CD/DVD:"),
         oito + QStringLiteral(
                    "Permite que você cadastre todos os arquivos de um determinado cd/dvd, basta "
                    "inserir o cd/dvd no driver, clicar neste botão, cadastrar um nome para o "
                    "cd-rom que o software automaticamente cadastra todos os arquivos contidos "
                    "nele.")},
        {QStringLiteral("Localizar arquivo:"),
         oito + QStringLiteral(
                    "Permite que você localize um determinado arquivo que foi anteriormente "
                    "cadastrado utilizando o botão ''Incluír CD/DVD'', o software irá mostrar "
                    "onde o arquivo se encontra, ou seja, em qual CD/DVD.")}};
    // Each help entry becomes a bold heading label followed by a word-wrapped body label.
    for (const auto& [cabeca, texto] : ajudas) {
        QLabel* c = novoRotulo(picprincipal, cabeca);
        QFont f = c->font();
        f.setBold(true);
        c->setFont(f);
        v->addWidget(c);
        QLabel* t = novoRotulo(picprincipal, texto);
        t->setWordWrap(true);
        v->addWidget(t);
    }
    v->addStretch(1);
}

void frmcontrolemidia::montarIncluir() {
    picincluir = novoPainel(this, "picincluir");
    auto* v = new QVBoxLayout(picincluir);
    v->addWidget(tituloPainel(picincluir, QStringLiteral("Incluír CD/DVD")));

    auto* linha = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    driverlocal = new media::SeletorUnidades(picincluir, [this] {
        // The selector's refresh callback is skipped while emOperacao is set, so the entries are
        // not rebuilt during a running operation.
        if (!emOperacao)
            atualizarUnidades();
    });
    driverlocal->setObjectName(QStringLiteral("driverlocal"));
    rotular(esquerda, picincluir, QStringLiteral("Selecione o local:"), driverlocal);
    // The title box starts with a sample title as real text, not as a placeholder.
    txtititulo = novaCaixa(picincluir, "txtititulo", QStringLiteral("Título do cd/dvd"));
    rotular(esquerda, picincluir, QStringLiteral("Título do CD:"), txtititulo);
    cboidados = novaComboDados(picincluir, "cboidados", QStringLiteral("Misto"));
    rotular(esquerda, picincluir, QStringLiteral("Tipo de dados:"), cboidados);
    txticomentario = novaCaixa(picincluir, "txticomentario");
    rotular(esquerda, picincluir, QStringLiteral("Comentários:"), txticomentario);
    esquerda->addStretch(1);
    linha->addLayout(esquerda);

    auto* botoes = new QVBoxLayout;
    cmdiinluir = novoBotao(picincluir, "cmdiinluir", QStringLiteral("ADICIONAR CD/DVD"));
    cmdverificar = novoBotao(picincluir, "cmdverificar", QStringLiteral("Verificar"));
    cmdihtml = novoBotao(picincluir, "cmdihtml", QStringLiteral("Gerar lista em HTML"));
    cmditxt = novoBotao(picincluir, "cmditxt", QStringLiteral("Gerar lista em TXT"));
    cmdiimprimir = novoBotao(picincluir, "cmdiimprimir", QStringLiteral("Imprimir lista"));
    for (QPushButton* b : {cmdiinluir, cmdverificar, cmdihtml, cmditxt, cmdiimprimir})
        botoes->addWidget(b);
    botoes->addStretch(1);
    linha->addLayout(botoes);
    v->addLayout(linha);

    lstarquivoinc = novaLista(picincluir, "lstarquivoinc",
                              {{QStringLiteral("Nome do arquivo"), 3240},
                               {QStringLiteral("Tamanho"), 1640},
                               {QStringLiteral("Tipo"), 1440},
                               {QStringLiteral("Local do arquivo"), 5440}});
    lstarquivoinc->setAccessibleName(QStringLiteral("Arquivos encontrados"));
    v->addWidget(lstarquivoinc, 1);
    lblstat = novoRotulo(picincluir, QString(), "lblstat");
    v->addWidget(lblstat);

    // The selector is filled before the index-change connection exists, so this first fill never
    // reaches unidadeMudou; later refills are shielded by preenchendoUnidades.
    atualizarUnidades();
    connect(driverlocal, &QComboBox::currentIndexChanged, this, [this](int i) { unidadeMudou(i); });
}

void frmcontrolemidia::montarLista() {
    piclista = novoPainel(this, "piclista");
    auto* v = new QVBoxLayout(piclista);
    v->addWidget(tituloPainel(piclista, QStringLiteral("Lista de CD/DVD")));
    auto* linha = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    lstcds = new QListWidget(piclista);
    lstcds->setObjectName(QStringLiteral("lstcds"));
    lstcds->setSelectionMode(QAbstractItemView::SingleSelection);
    rotular(esquerda, piclista, QStringLiteral("Lista de cd/dvd"), lstcds);
    linha->addLayout(esquerda, 1);

    auto* direita = new QVBoxLayout;
    lstcdsarquivos = novaLista(piclista, "lstcdsarquivos", kColunasArquivos);
    lstcdsarquivos->setFont(QFont(QStringLiteral("Tahoma"), 9));
    rotular(direita, piclista, QStringLiteral("Lista de arquivos no cd/dvd escolhido"),
            lstcdsarquivos);
    lblarquivosnocd = novoRotulo(piclista, QString(), "lblarquivosnocd");
    direita->addWidget(lblarquivosnocd);
    linha->addLayout(direita, 3);
    v->addLayout(linha, 1);

    auto* botoes = new QHBoxLayout;
    cmdcremover = novoBotao(piclista, "cmdcremover", QStringLiteral("Remover cd/dvd da lista"));
    cmdeditarcd = novoBotao(piclista, "cmdeditarcd", QStringLiteral("Editar dados do cd/dvd"));
    cmdcsalvarhtml = novoBotao(piclista, "cmdcsalvarhtml", QStringLiteral("Salvar lista em HTML"));
    cmdcsalvartxt = novoBotao(piclista, "cmdcsalvartxt", QStringLiteral("Salvar lista em TXT"));
    cmdcimprimir = novoBotao(piclista, "cmdcimprimir", QStringLiteral("Imprimir lista"));
    for (QPushButton* b : {cmdcremover, cmdeditarcd, cmdcsalvarhtml, cmdcsalvartxt, cmdcimprimir})
        botoes->addWidget(b);
    v->addLayout(botoes);
}

void frmcontrolemidia::montarLocalizar() {
    piclocalizar = novoPainel(this, "piclocalizar");
    auto* v = new QVBoxLayout(piclocalizar);
    v->addWidget(tituloPainel(piclocalizar, QStringLiteral("Localizar Arquivo")));
    auto* linha = new QHBoxLayout;
    auto* c1 = new QVBoxLayout;
    txtltitulo = novaCaixa(piclocalizar, "txtltitulo");
    rotular(c1, piclocalizar, QStringLiteral("Título do CD:"), txtltitulo);
    txtlcomentarios = novaCaixa(piclocalizar, "txtlcomentarios");
    rotular(c1, piclocalizar, QStringLiteral("Comentários:"), txtlcomentarios);
    auto* c2 = new QVBoxLayout;
    cboldados = novaComboDados(piclocalizar, "cboldados", QString());
    rotular(c2, piclocalizar, QStringLiteral("Tipo de dados:"), cboldados);
    txtlnome = novaCaixa(piclocalizar, "txtlnome");
    rotular(c2, piclocalizar, QStringLiteral("Nome do arquivo:"), txtlnome);
    auto* botoes = new QVBoxLayout;
    cmdlocalizar = novoBotao(piclocalizar, "cmdlocalizar", QStringLiteral("Localizar"));
    cmdlexibirtudo = novoBotao(piclocalizar, "cmdlexibirtudo", QStringLiteral("Exibir Tudo"));
    cmdllimpar = novoBotao(piclocalizar, "cmdllimpar", QStringLiteral("Limpar"));
    for (QPushButton* b : {cmdlocalizar, cmdlexibirtudo, cmdllimpar})
        botoes->addWidget(b);
    linha->addLayout(c1, 1);
    linha->addLayout(c2, 1);
    linha->addLayout(botoes);
    v->addLayout(linha);

    lstlocalizar = novaLista(piclocalizar, "lstlocalizar", kColunasArquivos);
    lstlocalizar->setFont(QFont(QStringLiteral("Tahoma"), 9));
    rotular(v, piclocalizar, QStringLiteral("Resultado da busca:"), lstlocalizar);
    // Only the result list grows with the panel, while the search fields keep their size.
    v->setStretchFactor(lstlocalizar, 1);
}

// ---- Panel switching

void frmcontrolemidia::mostrarPainel(QPushButton* botao) {
    // Shows the panel paired with the given button, hides the other three, and colours that button
    // active and the rest inactive. A button not in the list hides all four.
    const QList<QPair<QPushButton*, QFrame*>> pares = {{cmdprincipalm, picprincipal},
                                                       {cmdlistam, piclista},
                                                       {cmdincluirm, picincluir},
                                                       {cmdlocalizarm, piclocalizar}};
    for (const auto& [b, p] : pares)
        p->setVisible(b == botao);
    for (const auto& [b, p] : pares)
        colorir(b, b == botao ? kCorAtivo : kCorInativo);
}

void frmcontrolemidia::cmdprincipalm_Click() {
    mostrarPainel(cmdprincipalm);
}

void frmcontrolemidia::cmdlistam_Click() {
    mostrarPainel(cmdlistam);
    // listaDEcd is called on every switch to this panel, not just the first.
    listaDEcd();
}

void frmcontrolemidia::cmdincluirm_Click() {
    mostrarPainel(cmdincluirm);
    // Discs come and go: the selector lists the volumes mounted now.
    if (!emOperacao)
        atualizarUnidades();
}

void frmcontrolemidia::cmdlocalizarm_Click() {
    mostrarPainel(cmdlocalizarm);
}

// Lets other code open the list panel exactly as a click on its menu button would, including the
// listaDEcd call.
void frmcontrolemidia::carregarlista() {
    cmdlistam_Click();
}

void frmcontrolemidia::carregarloc() {
    cmdlocalizarm_Click();
}

// ---- Drive selector

void frmcontrolemidia::atualizarUnidades() {
    // The chosen location is remembered so it can be reselected after the rebuild; when nothing is
    // chosen yet, the platform's current root is targeted instead.
    const QString antes = localEscolhido();
    // Folders chosen through "Outra pasta…" stay on offer.
    QList<QPair<QString, bool>> escolhidas;
    // User-added folders are recognised by the kPapelSistema + 1 flag and saved with their system
    // flag before clear() drops every entry.
    for (int i = 0; i < driverlocal->count(); ++i) {
        if (driverlocal->itemData(i, kPapelSistema + 1).toBool())
            escolhidas << qMakePair(driverlocal->itemData(i).toString(),
                                    driverlocal->itemData(i, kPapelSistema).toBool());
    }
    // preenchendoUnidades silences unidadeMudou while clear, addItem and setCurrentIndex fire
    // index changes, so a rebuild cannot open the folder dialog.
    preenchendoUnidades = true;
    driverlocal->clear();
    // After the rebuild the order is mounted volumes, then saved folders, then the Outra pasta
    // entry last, which is how unidadeMudou recognises it.
    for (const platform::Volume& v : platform::volumes().volumes()) {
        driverlocal->addItem(v.name, v.rootPath);
        driverlocal->setItemData(driverlocal->count() - 1, v.system, kPapelSistema);
    }
    for (const auto& [pasta, sistema] : escolhidas) {
        driverlocal->addItem(pasta, pasta);
        driverlocal->setItemData(driverlocal->count() - 1, sistema, kPapelSistema);
        driverlocal->setItemData(driverlocal->count() - 1, true, kPapelSistema + 1);
    }
    driverlocal->addItem(kOutraPasta);
    const QString alvo = antes.isEmpty() ? platform::volumes().currentRoot() : antes;
    const int i = driverlocal->findData(alvo);
    // If the remembered location is no longer listed, the first entry is chosen. unidadeAnterior
    // follows the choice, so a cancelled folder dialog returns to it.
    driverlocal->setCurrentIndex(i >= 0 ? i : 0);
    unidadeAnterior = driverlocal->currentIndex();
    preenchendoUnidades = false;
}

void frmcontrolemidia::unidadeMudou(int indice) {
    if (preenchendoUnidades)
        return;
    // Any index but the last is an ordinary choice and becomes the one to return to; only the
    // last, Outra pasta, opens the dialog.
    if (indice != driverlocal->count() - 1) {
        unidadeAnterior = indice;
        return;
    }
    // "Outra pasta…": a folder chosen in the dialog becomes an entry of its own.
    QPointer<frmcontrolemidia> self(this);
    // The dialog can let events run, so the window may close meanwhile; self is checked before any
    // member is touched.
    const QString pasta = platform::fileDialog().folder(QStringLiteral("Selecione o local:"), this);
    if (!vivo(self))
        return;
    preenchendoUnidades = true;
    // An empty answer from a cancel goes back to the previous entry, so Outra pasta never stays
    // selected.
    if (pasta.isEmpty()) {
        driverlocal->setCurrentIndex(unidadeAnterior);
    } else {
        // A folder already listed is just selected. A new one is inserted before Outra pasta with
        // the added-folder mark and its isSystemRoot flag; with two volumes it goes to index 2 and
        // Outra pasta moves to 3.
        int i = driverlocal->findData(pasta);
        if (i < 0) {
            i = driverlocal->count() - 1;
            driverlocal->insertItem(i, pasta, pasta);
            driverlocal->setItemData(i, platform::isSystemRoot(pasta), kPapelSistema);
            driverlocal->setItemData(i, true, kPapelSistema + 1);
        }
        driverlocal->setCurrentIndex(i);
        unidadeAnterior = i;
    }
    preenchendoUnidades = false;
}

QString frmcontrolemidia::localEscolhido() const {
    // Returns the current entry's data: the root path of a volume or the folder itself. Outra
    // pasta carries no data and gives an empty string.
    return driverlocal->currentData().toString();
}

bool frmcontrolemidia::localDoSistema() const {
    // A location counts as a system one when its entry was flagged so, or when its path is itself
    // a system root, which also covers entries never flagged.
    return driverlocal->currentData(kPapelSistema).toBool() ||
           platform::isSystemRoot(localEscolhido());
}
