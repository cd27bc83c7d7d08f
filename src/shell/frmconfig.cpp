/*
 * Builds the settings window and stores each choice in the handler of the control that changed;
 * the start-with-session choice also goes into a registry value. The constructor lays out the
 * controls and puts them in a fixed starting state, and only then connects the handlers. As a
 * result, carregar, by setting the controls from the stored values, runs the handlers of just
 * those option buttons and that check box whose state it changes. Each helper below names its
 * control so that the control's objectName matches the member it is stored in.
 */
#include "shell/frmconfig.h"

#include "comum/conexao.h"
#include "comum/configuracoes.h"
#include "platform/kit/optionbutton.h"
#include "platform/services.h"
#include "shell/modregistro.h"
#include "shell/tabelas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Sections of the settings: "configurações" and "Configurações" are one section.
const QString kSecao = QStringLiteral("configurações");
// The start-with-session setting lives in a subsection of its own.
const QString kSecaoIniciar = QStringLiteral("configurações/iniciar");

const QString kTelaInicio = QStringLiteral("TelaInicio");
const QString kBackupAoSair = QStringLiteral("BackupAoSair");
const QString kBLocal = QStringLiteral("BLocal");
const QString kEmRede = QStringLiteral("EmRede");
const QString kAtivo = QStringLiteral("Ativo");

// The stored yes/no texts; anything other than kSim reads as no.
const QString kSim = QStringLiteral("sim");
const QString kNao = QStringLiteral("nao");

// The start-with-session entry.
const QString kChaveRun =
    QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUN");
const QString kValorRun = QStringLiteral("Pandorim1");

// The path set by definirCaminhoPrograma; empty means none is set.
QString programaDefinido;

QString ler(const QString& secao, const QString& chave, const QString& padrao) {
    return platform::settings().get(platform::kAppMain, secao, chave, padrao);
}

void gravar(const QString& secao, const QString& chave, const QString& valor) {
    platform::settings().set(platform::kAppMain, secao, chave, valor);
}

// The data file's path in the program folder, shown when no network location is stored.
QString arquivoLocal() {
    return platform::programFolder().file(conexao_config::kArquivo);
}

// EmRede is on when its text reads as the number 1 ("1", " 1", "1.0").
bool lidoComoUm(const QString& texto) {
    // Parsed with the C locale, whatever the user's locale; "2" or text that is not a number reads
    // as off.
    bool ok = false;
    const double n = QLocale::c().toDouble(texto.trimmed(), &ok);
    return ok && n == 1.0;
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

QRadioButton* opcao(QWidget* pai, const char* nome, const QString& texto) {
    auto* o = new QRadioButton(texto, pai);
    o->setObjectName(QString::fromLatin1(nome));
    return o;
}

QLineEdit* caixa(QWidget* pai, const char* nome) {
    auto* t = new QLineEdit(pai);
    t->setObjectName(QString::fromLatin1(nome));
    return t;
}

// setBuddy ties the label to its control, which takes the focus through the label's shortcut key
// if its text has one.
QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto, QWidget* dono) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setBuddy(dono);
    return l;
}

} // namespace

// Used by optsimi_Click when it writes the start-with-session entry.
QString caminhoPrograma() {
    if (!programaDefinido.isEmpty())
        return programaDefinido;
    return QCoreApplication::applicationFilePath();
}

void definirCaminhoPrograma(const QString& caminho) {
    programaDefinido = caminho;
}

frmconfig::frmconfig(QWidget* parent) : kit::Form(parent) {
    setObjectName(QStringLiteral("frmconfig"));
    setWindowTitle(QStringLiteral("Configurações do software"));
    auto* v = new QVBoxLayout(this);

    // Start panel. The text box of the combo box takes no typing: only an item of the list
    // can be picked (arrow keys or the list).
    cboinicio = new QComboBox(this);
    cboinicio->setObjectName(QStringLiteral("cboinicio"));
    cboinicio->setEditable(true);
    cboinicio->lineEdit()->setReadOnly(true);
    cboinicio->setInsertPolicy(QComboBox::NoInsert);
    for (const auto& t : shell::telasInicio())
        cboinicio->addItem(t.valor);
    // Index 0 is the first start panel listed by shell::telasInicio, shown until carregar picks
    // the stored one.
    cboinicio->setCurrentIndex(0);
    Label1 = rotulo(this, "Label1", QStringLiteral("Ao iniciar ir direto para:"), cboinicio);
    auto* linhaInicio = new QHBoxLayout;
    linhaInicio->addWidget(Label1);
    linhaInicio->addWidget(cboinicio, 1);
    v->addLayout(linhaInicio);

    // Backup copy on exit.
    Frame1 = new QGroupBox(QStringLiteral("Backup automático ao finalizar o software?"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    optsimb = opcao(Frame1, "optsimb", QStringLiteral("SIM"));
    optnaob = opcao(Frame1, "optnaob", QStringLiteral("NÃO"));
    txtlocal = caixa(Frame1, "txtlocal");
    cmdlocal = botao(Frame1, "cmdlocal", QStringLiteral("..."));
    cmdlocal->setAccessibleName(QStringLiteral("Escolher local do backup"));
    Label2 = rotulo(Frame1, "Label2", QStringLiteral("Local:"), txtlocal);
    auto* g1 = new QGridLayout(Frame1);
    g1->addWidget(optsimb, 0, 0);
    g1->addWidget(optnaob, 0, 1);
    g1->addWidget(Label2, 1, 0);
    g1->addWidget(txtlocal, 1, 1);
    g1->addWidget(cmdlocal, 1, 2);
    g1->setColumnStretch(1, 1);
    v->addWidget(Frame1);

    // Start with the desktop session.
    Frame2 = new QGroupBox(QStringLiteral("Iniciar o software junto com o windows?"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    optsimi = opcao(Frame2, "optsimi", QStringLiteral("SIM"));
    optnaoi = opcao(Frame2, "optnaoi", QStringLiteral("NÃO"));
    auto* h2 = new QHBoxLayout(Frame2);
    h2->addWidget(optsimi);
    h2->addWidget(optnaoi);
    h2->addStretch(1);
    v->addWidget(Frame2);

    // Data file on a network share.
    chkrede = new QCheckBox(QStringLiteral("Trabalhar em rede"), this);
    chkrede->setObjectName(QStringLiteral("chkrede"));
    txtbd = caixa(this, "txtbd");
    cmdlocalbd = botao(this, "cmdlocalbd", QStringLiteral("..."));
    cmdlocalbd->setAccessibleName(QStringLiteral("Escolher banco de dados em rede"));
    Label3 = rotulo(this, "Label3", QStringLiteral("Local do bando de dados:"), txtbd);
    cmdtestabd = botao(this, "cmdtestabd", QStringLiteral("Testar local"));
    auto* linhaBd = new QHBoxLayout;
    linhaBd->addWidget(Label3);
    linhaBd->addWidget(txtbd, 1);
    linhaBd->addWidget(cmdlocalbd);
    v->addWidget(chkrede);
    v->addLayout(linhaBd);
    v->addStretch(1);

    cmdsair = botao(this, "cmdsair", QStringLiteral("Sair"));
    auto* linhaBotoes = new QHBoxLayout;
    linhaBotoes->addWidget(cmdtestabd);
    linhaBotoes->addStretch(1);
    linhaBotoes->addWidget(cmdsair);
    v->addLayout(linhaBotoes);
    resize(520, 340);

    // The state of a freshly loaded window, set before the handlers are connected.
    optnaob->setChecked(true);
    optnaoi->setChecked(true);
    // chkrede starts checked, so the first carregar runs chkrede_Click only when the stored
    // setting is off.
    chkrede->setChecked(true);

    // FocusOut events are caught in eventFilter, which saves the choice.
    cboinicio->installEventFilter(this);
    // Saved also when an item is chosen: closing the window by its close box takes no focus
    // away from the combo box.
    connect(cboinicio, &QComboBox::activated, this, [this] { cboinicio_LostFocus(); });
    kit::onChosen(optsimb, this, [this] { optsimb_Click(); });
    kit::onChosen(optnaob, this, [this] { optnaob_Click(); });
    kit::onChosen(optsimi, this, [this] { optsimi_Click(); });
    kit::onChosen(optnaoi, this, [this] { optnaoi_Click(); });
    connect(chkrede, &QCheckBox::toggled, this, [this] { chkrede_Click(); });
    connect(cmdlocal, &QPushButton::clicked, this, [this] { cmdlocal_Click(); });
    connect(cmdlocalbd, &QPushButton::clicked, this, [this] { cmdlocalbd_Click(); });
    connect(cmdtestabd, &QPushButton::clicked, this, [this] { cmdtestabd_Click(); });
    // Sair only unloads the window; every change has already been stored.
    connect(cmdsair, &QPushButton::clicked, this, [this] { kit::unloadForm(this); });
}

void frmconfig::carregar() {
    // If the stored value is "sim", checking optsimi runs optsimi_Click, which rewrites the
    // registry entry with caminhoPrograma() and stores "sim" again. On a fresh window a stored
    // "nao" changes nothing, since optnaoi is already checked.
    if (ler(kSecaoIniciar, kAtivo, kNao) == kSim)
        optsimi->setChecked(true);
    else
        optnaoi->setChecked(true);

    // The same holds for the backup option. The path box and its button are enabled here as well,
    // because no handler runs when the state is unchanged.
    const bool backup = ler(kSecao, kBackupAoSair, kNao) == kSim;
    if (backup)
        optsimb->setChecked(true);
    else
        optnaob->setChecked(true);
    txtlocal->setEnabled(backup);
    cmdlocal->setEnabled(backup);

    // With no stored path, the default backup path comes from configuracoes::bLocalPadrao.
    txtlocal->setText(ler(kSecao, kBLocal, configuracoes::bLocalPadrao()));

    const QString tela = ler(kSecao, kTelaInicio, QStringLiteral("Tela Inicial"));
    // A stored text that is not among the items gives index -1, so no item is current; setEditText
    // still shows the stored text in the box.
    cboinicio->setCurrentIndex(cboinicio->findText(tela));
    cboinicio->setEditText(tela);

    // Going from on to off runs chkrede_Click, which stores "0" and the no-network marker and
    // shows the local file; txtbd's text is then set again below.
    const bool rede = lidoComoUm(ler(conexao_config::kSecao, kEmRede, QStringLiteral("0")));
    chkrede->setChecked(rede);
    txtbd->setEnabled(rede);
    cmdlocalbd->setEnabled(rede);

    const QString redeLocal =
        ler(conexao_config::kSecao, conexao_config::kRedeLocal, conexao_config::kSemRede);
    // The stored network path is shown unless it equals the no-network marker, in which case the
    // local data file's path is shown.
    txtbd->setText(redeLocal != conexao_config::kSemRede ? redeLocal : arquivoLocal());
}

bool frmconfig::eventFilter(QObject* watched, QEvent* event) {
    // The list of the combo box taking the focus is not the combo box losing it.
    if (watched == cboinicio && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        cboinicio_LostFocus();
    // The event always goes on to the base filter; saving does not consume it.
    return kit::Form::eventFilter(watched, event);
}

void frmconfig::cboinicio_LostFocus() {
    // Stores the visible text, which can only be a list item or the text carregar put there.
    gravar(kSecao, kTelaInicio, cboinicio->currentText());
}

void frmconfig::optsimb_Click() {
    txtlocal->setEnabled(true);
    cmdlocal->setEnabled(true);
    gravar(kSecao, kBackupAoSair, kSim);
}

void frmconfig::optnaob_Click() {
    txtlocal->setEnabled(false);
    cmdlocal->setEnabled(false);
    gravar(kSecao, kBackupAoSair, kNao);
}

// An empty path means the dialog was cancelled; the box and the setting keep their values.
void frmconfig::cmdlocal_Click() {
    const QString arquivo = platform::fileDialog().saveFile(
        QStringLiteral("Definir local do banco de dados"),
        QStringLiteral("Arquivo de banco de dados(.mdb)|*.mdb"), this);
    if (arquivo.isEmpty())
        return;
    txtlocal->setText(arquivo);
    gravar(kSecao, kBLocal, arquivo);
}

void frmconfig::optsimi_Click() {
    // Points the start-with-session entry at the program path, then records the choice in the
    // settings.
    gravarValorRegistro(kChaveRun, kValorRun, caminhoPrograma());
    gravar(kSecaoIniciar, kAtivo, kSim);
}

void frmconfig::optnaoi_Click() {
    // The entry stays, switched off.
    gravarValorRegistro(kChaveRun, kValorRun, QString());
    gravar(kSecaoIniciar, kAtivo, kNao);
}

void frmconfig::chkrede_Click() {
    // Switching off stores "0" and the no-network marker, and shows the local file's path in the
    // disabled box.
    if (!chkrede->isChecked()) {
        gravar(conexao_config::kSecao, kEmRede, QStringLiteral("0"));
        gravar(conexao_config::kSecao, conexao_config::kRedeLocal, conexao_config::kSemRede);
        txtbd->setText(arquivoLocal());
        txtbd->setEnabled(false);
        cmdlocalbd->setEnabled(false);
    } else {
        // Switching on stores the box's current text as the network location as it stands, without
        // testing it.
        gravar(conexao_config::kSecao, kEmRede, QStringLiteral("1"));
        gravar(conexao_config::kSecao, conexao_config::kRedeLocal, txtbd->text());
        txtbd->setEnabled(true);
        cmdlocalbd->setEnabled(true);
    }
}

void frmconfig::cmdlocalbd_Click() {
    const QString arquivo = platform::fileDialog().openFile(
        QStringLiteral("Abrir Banco de dados em rede"),
        QStringLiteral("Arquivos de Banco de dados do software|*.mdb"), this);
    // A cancelled dialog leaves the box and the stored network location as they were.
    if (arquivo.isEmpty())
        return;
    txtbd->setText(arquivo);
    // The chosen file becomes the network location at once, without a test; cmdtestabd checks it
    // only when pressed.
    gravar(conexao_config::kSecao, conexao_config::kRedeLocal, txtbd->text());
}

void frmconfig::cmdtestabd_Click() {
    // A connection of its own, opened with the data file's rules and key: a missing file is
    // never created, and conexao and the settings stay as they are.
    if (testarBanco(txtbd->text())) {
        platform::messageBox().show(
            platform::MsgIcon::Information, QStringLiteral("Teste de banco de dados"),
            QStringLiteral("Teste relizado com sucesso!"), platform::MsgButtons::Ok, this);
    } else {
        platform::messageBox().show(
            platform::MsgIcon::Critical, QStringLiteral("Erro"),
            QStringLiteral("Não foi possível conectar-se ao banco de dados da rede!"),
            platform::MsgButtons::Ok, this);
    }
}
