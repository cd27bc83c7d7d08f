/*
 * Builds the contact entry window: a photo frame on the left and two tabs of fields on the right.
 * Hidden labels lblcodigo and lbllocal hold the código under edit and the photo's path. The event
 * filter turns a click or a Space key press on img1 into img1_Click, which asks for a picture and
 * stores its path in lbllocal only if carregarFoto loads it. mostrar fills every control, the
 * photo and both hidden labels from one agenda row; campos reads them back, lbllocal's text
 * included, for gravarRegistro. cmdok_Click requires a name, opens the connection and picks
 * adicionar or editar from its caption. On success, each of them closes conexao, reloads the list
 * and unloads the window.
 */
#include "records/frmcadcontato.h"

#include "comum/conexao.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/elidedlabel.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/widgets.h"
#include "platform/services.h"
#include "platform/values.h"
#include "records/contatos.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using registro::kSemValor;

namespace {

const QString kTabela = QStringLiteral("agenda");

} // namespace

frmcadcontato::frmcadcontato(QWidget* parent) : registro::JanelaCadastro(parent) {
    setObjectName(QStringLiteral("frmcadcontato"));
    setWindowTitle(QStringLiteral("Cadastrar"));
    resize(640, 430);

    auto* principal = new QHBoxLayout(this);

    auto* esquerda = new QVBoxLayout;
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Box);
    // 132 by 152 with the 1-pixel margins set below leaves 130 by 150 for img1, the exact size of
    // fotoPadrao's picture.
    Picture1->setFixedSize(132, 152);
    auto* moldura = new QVBoxLayout(Picture1);
    moldura->setContentsMargins(1, 1, 1, 1);
    img1 = new QLabel(Picture1);
    img1->setObjectName(QStringLiteral("img1"));
    // Any loaded photo is stretched to the label's 130 by 150, whatever its own size or aspect
    // ratio.
    img1->setScaledContents(true);
    img1->setPixmap(fotoPadrao());
    img1->setCursor(Qt::PointingHandCursor);
    // Lets the label take keyboard focus, so that a Space key press can reach the event filter and
    // open the picture dialog.
    img1->setFocusPolicy(Qt::StrongFocus);
    img1->setAccessibleName(QStringLiteral("Foto do contato"));
    img1->setToolTip(QStringLiteral("Clique na imagem acima para altera-la"));
    // QLabel has no click signal; eventFilter below supplies one for mouse and keyboard.
    img1->installEventFilter(this);
    moldura->addWidget(img1);
    esquerda->addWidget(Picture1);
    Label1 = new QLabel(QStringLiteral("Clique na imagem acima para altera-la"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setMaximumWidth(132);
    esquerda->addWidget(Label1);
    esquerda->addStretch(1);
    principal->addLayout(esquerda);

    auto* direita = new QVBoxLayout;
    XTab1 = new QTabWidget(this);
    XTab1->setObjectName(QStringLiteral("XTab1"));
    XTab1->addTab(montarPessoais(), QStringLiteral("Dados pessoais"));
    XTab1->addTab(montarContato(), QStringLiteral("Dados para contato"));
    direita->addWidget(XTab1, 1);

    // Starts as kSemValor, which does not parse as a number, so editar on an unfilled window
    // passes no key.
    lblcodigo = new QLabel(kSemValor, this);
    lblcodigo->setObjectName(QStringLiteral("lblcodigo"));
    lblcodigo->hide();
    // Its text is the whole path, read back to load and store the photo.
    lbllocal = kit::newValueLabel(this, "lbllocal", kSemValor);
    lbllocal->hide();

    cmdok = kit::newButton(this, "cmdok", QStringLiteral("Salvar/editar dados"));
    cmdsair = kit::newButton(this, "cmdsair", registro::kCancelar);
    kit::addButtonRow(direita, cmdok, cmdsair);
    principal->addLayout(direita, 1);

    connect(cmdok, &QPushButton::clicked, this, [this] { cmdok_Click(); });
    connect(cmdsair, &QPushButton::clicked, this, [this] { cmdsair_Click(); });
}

QWidget* frmcadcontato::montarPessoais() {
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("pagDadosPessoais"));
    auto* v = new QVBoxLayout(pagina);

    txtnome = kit::newLineEdit(pagina, "txtnome", 200);
    kit::addCaption(v, QStringLiteral("Nome do contato:"), txtnome);

    auto* linha = new QHBoxLayout;
    cbonascimento = kit::newDatePicker(pagina, "cbonascimento");
    kit::addCaption(kit::addColumn(linha), QStringLiteral("Data de nascimento:"), cbonascimento);
    cbogrupo = kit::newComboBox(pagina, "cbogrupo");
    kit::addCaption(kit::addColumn(linha), QStringLiteral("Grupo de contato:"), cbogrupo);
    v->addLayout(linha);

    optcpf = new QRadioButton(QStringLiteral("Pessoal Física - CPF"), pagina);
    optcpf->setObjectName(QStringLiteral("optcpf"));
    // Checked by default, so campos writes "f" unless the user picks CNPJ or mostrar reads another
    // type.
    optcpf->setChecked(true);
    optcnpj = new QRadioButton(QStringLiteral("Pessoal Juridica - CNPJ"), pagina);
    optcnpj->setObjectName(QStringLiteral("optcnpj"));
    auto* tipo = new QLabel(QStringLiteral("Tipo de contato:"), pagina);
    // The caption's mnemonic and accessibility point at the first radio button of the pair.
    tipo->setBuddy(optcpf);
    v->addWidget(tipo);
    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(optcpf);
    opcoes->addWidget(optcnpj);
    opcoes->addStretch(1);
    v->addLayout(opcoes);

    txtcpf = kit::newLineEdit(pagina, "txtcpf", 20);
    kit::addCaption(v, QStringLiteral("CPF/CNPJ:"), txtcpf);
    txtadicionais = kit::newPlainTextEdit(pagina, "txtadicionais");
    kit::addCaption(v, QStringLiteral("Informações adicionais:"), txtadicionais);
    return pagina;
}

QWidget* frmcadcontato::montarContato() {
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("pagDadosContato"));
    auto* v = new QVBoxLayout(pagina);

    auto* linha1 = new QHBoxLayout;
    txtpais = kit::newComboBox(pagina, "txtpais");
    kit::addCaption(kit::addColumn(linha1), QStringLiteral("País:"), txtpais);
    txtestado = kit::newComboBox(pagina, "txtestado");
    kit::addCaption(kit::addColumn(linha1), QStringLiteral("Estado:"), txtestado);
    v->addLayout(linha1);

    auto* linha2 = new QHBoxLayout;
    txtcidade = kit::newComboBox(pagina, "txtcidade");
    kit::addCaption(kit::addColumn(linha2), QStringLiteral("Cidade:"), txtcidade);
    txtbairro = kit::newComboBox(pagina, "txtbairro");
    kit::addCaption(kit::addColumn(linha2), QStringLiteral("Bairro:"), txtbairro);
    v->addLayout(linha2);

    txtendereco = kit::newLineEdit(pagina, "txtendereco", 255);
    kit::addCaption(v, QStringLiteral("Endereço:"), txtendereco);

    auto* linha4 = new QHBoxLayout;
    txttel = kit::newLineEdit(pagina, "txttel", 20);
    // The box named txttel is captioned CEP and stored in column tel; txttel2 is the telephone.
    kit::addCaption(kit::addColumn(linha4), QStringLiteral("CEP:"), txttel);
    txttel2 = kit::newLineEdit(pagina, "txttel2", 20);
    kit::addCaption(kit::addColumn(linha4), QStringLiteral("Telefone:"), txttel2);
    txtcel = kit::newLineEdit(pagina, "txtcel", 20);
    kit::addCaption(kit::addColumn(linha4), QStringLiteral("Celular/Nextel:"), txtcel);
    v->addLayout(linha4);

    txtemail = kit::newLineEdit(pagina, "txtemail", 200);
    kit::addCaption(v, QStringLiteral("E-mail:"), txtemail);
    txtsite = kit::newLineEdit(pagina, "txtsite", 200);
    kit::addCaption(v, QStringLiteral("Site:"), txtsite);
    v->addStretch(1);
    return pagina;
}

void frmcadcontato::loadEvent() {
    JanelaCadastro::loadEvent();
    // Each showing opens on the personal-data tab, whichever tab was left active before.
    XTab1->setCurrentIndex(0);
}

QPixmap frmcadcontato::fotoPadrao() {
    // Filled with light grey at the label's own size, so scaling leaves it undistorted.
    QImage imagem(130, 150, QImage::Format_RGB32);
    imagem.fill(QColor(236, 236, 236));
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(176, 176, 176));
    // The head: 50 wide starting at x 40, so its centre is x 65, half of 130.
    p.drawEllipse(QRectF(40, 22, 50, 56));
    QPainterPath ombros;
    // The shoulders span x 18 to 112, centred on 65, and reach y 166, past the image's 150, so
    // only their rounded top is drawn.
    ombros.addRoundedRect(QRectF(18, 86, 94, 80), 40, 40);
    p.drawPath(ombros);
    p.end();
    return QPixmap::fromImage(imagem);
}

bool frmcadcontato::carregarFoto(const QString& caminho) {
    // Only a picture file is loaded: "Label3" (no photo) or a folder never is.
    if (caminho.isEmpty() || caminho == kSemValor || !QFileInfo(caminho).isFile())
        return false;
    QImage imagem;
    // A file that exists but does not decode also returns false, before img1 is touched.
    if (!imagem.load(caminho))
        return false;
    img1->setPixmap(QPixmap::fromImage(imagem));
    return true;
}

bool frmcadcontato::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == img1) {
        // A release counts only inside the label: pressing on the photo and dragging off before
        // releasing opens nothing.
        if (evento->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton &&
            img1->rect().contains(static_cast<QMouseEvent*>(evento)->position().toPoint())) {
            img1_Click();
            // Returning true consumes the event so the label does no further handling of it.
            return true;
        }
        if (evento->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Space) {
            img1_Click();
            return true;
        }
    }
    // Every other event, and every event of other objects, goes to the base class.
    return JanelaCadastro::eventFilter(objeto, evento);
}

void frmcadcontato::img1_Click() {
    // An empty result means nothing was chosen; the check below then leaves both the photo and
    // lbllocal as they were.
    const QString arquivo = platform::fileDialog().openFile(
        QStringLiteral("Carregar imagem do contato"),
        QStringLiteral("Arquivos de imagens|*.bmp;*.jpg;*.gif"), this);
    // A picture that does not load keeps both the photo shown and the stored path.
    if (!arquivo.isEmpty() && carregarFoto(arquivo))
        lbllocal->setText(arquivo);
}

void frmcadcontato::mostrar(const db::Recordset& rs) {
    txtnome->setText(values::readText(rs.value(QStringLiteral("nome"))));
    txtcpf->setText(rs.value(QStringLiteral("cpf")).toString()); // as stored, blank and all
    // The stored text becomes a date through dateFromStored before reaching the picker.
    cbonascimento->setDate(
        values::dateFromStored(values::readText(rs.value(QStringLiteral("nascimento")))));
    // Editable combos take the stored text as their edit text, so a value missing from the list
    // still shows.
    const std::pair<QComboBox*, const char*> combos[] = {{cbogrupo, "grupo"},
                                                         {txtpais, "pais"},
                                                         {txtcidade, "cidade"},
                                                         {txtestado, "estado"},
                                                         {txtbairro, "bairro"}};
    for (const auto& [caixa, coluna] : combos)
        caixa->setEditText(values::readText(rs.value(QString::fromLatin1(coluna))));
    const std::pair<QLineEdit*, const char*> caixas[] = {
        {txtendereco, "endereco"}, {txttel, "tel"},   {txttel2, "tel2"},
        {txtcel, "cel"},           {txtsite, "site"}, {txtemail, "email"}};
    for (const auto& [caixa, coluna] : caixas)
        caixa->setText(values::readText(rs.value(QString::fromLatin1(coluna))));
    txtadicionais->setPlainText(values::readText(rs.value(QStringLiteral("adicionais"))));
    // The path as stored, so that saving again keeps it to the byte; a contact without one
    // has none.
    const QVariant local = rs.value(QStringLiteral("local"));
    lbllocal->setText(local.isValid() ? local.toString() : kSemValor);
    // The contact's own photo, or the placeholder: never the photo of the contact shown
    // before.
    if (!carregarFoto(lbllocal->text()))
        img1->setPixmap(fotoPadrao());
    // Read back by editar as the key; a value that does not parse as a number gives no key.
    lblcodigo->setText(rs.value(QStringLiteral("código")).toString());
    // The comparison ignores case: "F" or "f" selects CPF; "j", empty or any other text selects
    // CNPJ.
    if (rs.value(QStringLiteral("tipo")).toString().toLower() == QLatin1String("f"))
        optcpf->setChecked(true);
    else
        optcnpj->setChecked(true);
}

registro::Campos frmcadcontato::campos() const {
    using values::storedText;
    // The name is trimmed before writing: "  Ana " is stored as "Ana". The other text fields go
    // through storedText.
    return {
        {QStringLiteral("nome"), values::trimSpaces(txtnome->text())},
        {QStringLiteral("tipo"), optcpf->isChecked() ? QStringLiteral("f") : QStringLiteral("j")},
        {QStringLiteral("cpf"), storedText(txtcpf->text())},
        {QStringLiteral("nascimento"), values::storedFromDate(cbonascimento->date())},
        {QStringLiteral("grupo"), storedText(cbogrupo->currentText())},
        {QStringLiteral("pais"), storedText(txtpais->currentText())},
        {QStringLiteral("estado"), storedText(txtestado->currentText())},
        {QStringLiteral("cidade"), storedText(txtcidade->currentText())},
        {QStringLiteral("bairro"), storedText(txtbairro->currentText())},
        {QStringLiteral("endereco"), storedText(txtendereco->text())},
        {QStringLiteral("tel"), storedText(txttel->text())},
        {QStringLiteral("tel2"), storedText(txttel2->text())},
        {QStringLiteral("cel"), storedText(txtcel->text())},
        {QStringLiteral("email"), storedText(txtemail->text())},
        {QStringLiteral("site"), storedText(txtsite->text())},
        {QStringLiteral("local"), lbllocal->text()},
        {QStringLiteral("adicionais"), storedText(kit::plainText(txtadicionais))},
    };
}

void frmcadcontato::cmdok_Click() {
    // The name check runs before either mode, so both adding and editing need a name.
    if (values::trimSpaces(txtnome->text()).isEmpty()) {
        platform::messageBox().show(platform::MsgIcon::Critical, registro::kTituloErro,
                                    QStringLiteral("O nome do contato é de preenchimento "
                                                   "obrigatório!"));
        return;
    }
    // Opened here for both modes; editar itself opens nothing and relies on this call.
    abrirConexao();
    if (registro::modoAdicionar(cmdok->text(), kAdicionar))
        adicionar();
    else
        editar();
}

void frmcadcontato::adicionar() {
    abrirConexao();
    if (!gravarRegistro(rsAgenda, kTabela, true, QVariant(), campos(), registro::kErroCadastrar))
        return;
    conexao->close();
    carregarContatos();
    kit::unloadForm(this);
}

void frmcadcontato::editar() {
    bool numero = false;
    const qlonglong codigo = lblcodigo->text().toLongLong(&numero);
    // A window that no edit opener filled holds no código ("Label3"): no row has it.
    if (!gravarRegistro(rsAgenda, kTabela, false, numero ? QVariant(codigo) : QVariant(), campos(),
                        registro::kErroCadastrar))
        return;
    conexao->close();
    carregarContatos();
    kit::unloadForm(this);
}

void frmcadcontato::carregar() {
    // Unlike the appointment window, this fill opens its own connection before reading the five
    // columns.
    abrirConexao();
    const std::pair<QComboBox*, const char*> combos[] = {{txtestado, "estado"},
                                                         {txtcidade, "cidade"},
                                                         {txtbairro, "bairro"},
                                                         {txtpais, "pais"},
                                                         {cbogrupo, "grupo"}};
    for (const auto& [caixa, coluna] : combos)
        registro::preencherCombo(caixa, kTabela, QString::fromLatin1(coluna));
}

void frmcadcontato::cmdsair_Click() {
    kit::unloadForm(this);
}
