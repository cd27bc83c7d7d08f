/*
 * Builds the income/expense entry window, checks its fields and writes one row of lucrodesp
 * through JanelaCadastro::gravarRegistro. The constructor lays out the controls and the tab order,
 * and routes only txtvalor's events through eventFilter. There each key press goes to
 * descartarTecla, which applies teclaValorAceita to every typed character, and focus changes
 * switch the amount between its plain form and its money form. cmdok_Click reports blank required
 * fields, then picks one of the four writers from the window caption and the type option. Each
 * writer calls gravar, which parses the amount, writes, and on success closes the window and calls
 * carregarContas.
 */
#include "records/frmcadlucrodesp.h"

#include "comum/conexao.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/optionbutton.h"
#include "platform/kit/widgets.h"
#include "platform/money.h"
#include "platform/services.h"
#include "platform/values.h"
#include "records/contas.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <iterator>

namespace {

const QString kTabela = QStringLiteral("lucrodesp");
const QString kDespesa = QStringLiteral("DESPESA");
const QString kReceita = QStringLiteral("RECEITA");
const QString kValorInvalido = QStringLiteral("O valor digitado não é um valor válido!");

// Only the ASCII digits 0 to 9 count; other Unicode digits are refused by the amount box.
bool digito(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

frmcadlucrodesp::frmcadlucrodesp(QWidget* parent) : registro::JanelaCadastro(parent) {
    setObjectName(QStringLiteral("frmcadlucrodesp"));
    setWindowTitle(kAdicionar);
    resize(432, 349); // 6480 by 5235 twips

    auto* v = new QVBoxLayout(this);

    auto* linha1 = new QHBoxLayout;
    txtdata = kit::newDatePicker(this, "txtdata");
    kit::addCaption(kit::addColumn(linha1), QStringLiteral("Data de cadastro:"), txtdata);
    auto* tipo = kit::addColumn(linha1);
    optdesp = new QRadioButton(kDespesa, this);
    optdesp->setObjectName(QStringLiteral("optdesp"));
    // Despesa starts chosen, matching cmdok's first caption "Adicionar despesa"; no handler runs
    // for this initial check.
    optdesp->setChecked(true);
    optrec = new QRadioButton(kReceita, this);
    optrec->setObjectName(QStringLiteral("optrec"));
    auto* rotuloTipo = new QLabel(QStringLiteral("Tipo de cadastro:"), this);
    rotuloTipo->setBuddy(optdesp);
    tipo->addWidget(rotuloTipo);
    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(optdesp);
    opcoes->addWidget(optrec);
    opcoes->addStretch(1);
    tipo->addLayout(opcoes);
    v->addLayout(linha1);

    txtdescricao = kit::newLineEdit(this, "txtdescricao");
    kit::addCaption(v, QStringLiteral("Descrição"), txtdescricao);
    txtcliforn = kit::newComboBox(this, "txtcliforn");
    kit::addCaption(v, QStringLiteral("Cliente / Fornecedor:"), txtcliforn);

    auto* linha2 = new QHBoxLayout;
    txtvalor = kit::newLineEdit(this, "txtvalor");
    txtvalor->setToolTip(QStringLiteral("Digite o valor"));
    kit::addCaption(kit::addColumn(linha2), QStringLiteral("Valor:"), txtvalor);
    txtvencimento = kit::newDatePicker(this, "txtvencimento");
    kit::addCaption(kit::addColumn(linha2), QStringLiteral("Vencimento / pgto:"), txtvencimento);
    v->addLayout(linha2);

    txtinfo = kit::newLineEdit(this, "txtinfo");
    kit::addCaption(v, QStringLiteral("Informações adicionais:"), txtinfo);

    // The status is chosen from the list: the box shows any stored text but takes no typing.
    auto* linha3 = new QHBoxLayout;
    cboestatus = kit::newComboBox(this, "cboestatus");
    cboestatus->addItems({QStringLiteral("Pendente"), QStringLiteral("Concluído")});
    cboestatus->setCurrentIndex(0);
    cboestatus->lineEdit()->setReadOnly(true);
    cboestatus->setToolTip(QStringLiteral("Estatus da operação"));
    kit::addCaption(kit::addColumn(linha3, 2), QStringLiteral("Estatus:"), cboestatus);
    cmdok = kit::newButton(this, "cmdok", QStringLiteral("Adicionar despesa"));
    cmdcancelar = kit::newButton(this, "cmdcancelar", registro::kCancelar);
    linha3->addWidget(cmdok, 0, Qt::AlignBottom);
    linha3->addWidget(cmdcancelar, 0, Qt::AlignBottom);
    v->addLayout(linha3);
    v->addStretch(1);

    // The amount box first, so the window opens with the focus in it.
    QWidget* ordem[] = {txtvalor,    txtdata,       cmdok,   cboestatus, txtinfo,   txtdescricao,
                        cmdcancelar, txtvencimento, optdesp, optrec,     txtcliforn};
    // Starting at 1 links each pair, so the 11 widgets take 10 setTabOrder calls and form one
    // chain from txtvalor to txtcliforn.
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    // The filter sees only txtvalor's events; eventFilter hands every event on to the base class,
    // swallowed or not.
    txtvalor->installEventFilter(this);
    connect(cmdok, &QPushButton::clicked, this, [this] { cmdok_Click(); });
    connect(cmdcancelar, &QPushButton::clicked, this, [this] { cmdcancelar_Click(); });
    // The option handlers only recaption cmdok; the tipo written is read from optdesp when the
    // save runs.
    kit::onChosen(optdesp, this, [this] { optdesp_Click(); });
    kit::onChosen(optrec, this, [this] { optrec_Click(); });
}

void frmcadlucrodesp::loadEvent() {
    JanelaCadastro::loadEvent();
    // Runs after the base class's load, so the focus lands in the amount box once the window is
    // loaded.
    txtvalor->setFocus();
}

bool frmcadlucrodesp::modoAdicionar() const {
    // The caption is compared with kAdicionar ignoring case: "ADICIONAR LUCROS/DESPESAS" adds,
    // "Editar lucros/despesas" or any other caption edits.
    return registro::modoAdicionar(windowTitle(), kAdicionar);
}

void frmcadlucrodesp::optdesp_Click() {
    // The caption shows both the mode and the chosen type; cmdok_Click does not read it.
    cmdok->setText(modoAdicionar() ? QStringLiteral("Adicionar despesa")
                                   : QStringLiteral("Editar despesa"));
}

void frmcadlucrodesp::optrec_Click() {
    cmdok->setText(modoAdicionar() ? QStringLiteral("Adicionar receita")
                                   : QStringLiteral("Editar receita"));
}

// ---- The amount box

bool frmcadlucrodesp::teclaValorAceita(const QString& texto, int cursor, QChar c) {
    if (c == u'\b')
        return true;
    if (!digito(c) && c != u',' && c != u'.')
        return false;
    // Worked example: texto "12,50" with the caret at 4 gives virgula 2, caret past it and 2
    // decimals, so a digit is refused; with the caret at 2, before the comma, it passes, and
    // "12,5" still takes a second decimal. Dots are never limited.
    const qsizetype virgula = texto.indexOf(u',');
    if (c == u',')
        return virgula < 0;
    // Two decimals already stand after the comma and the caret is among them.
    return !(virgula >= 0 && cursor >= virgula + 1 && texto.size() - virgula - 1 == 2);
}

bool frmcadlucrodesp::descartarTecla(const QKeyEvent* tecla) const {
    switch (tecla->key()) {
    // These keys are never discarded here, whatever the text.
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return false; // Backspace passes; the others type no character
    default:
        break;
    }
    const Qt::KeyboardModifiers m = tecla->modifiers();
    // A press that also holds Alt does not count as a control combination and falls through to the
    // character check.
    const bool controle = (m & Qt::ControlModifier) && !(m & Qt::AltModifier);
    // A control key with a letter types a control character (Ctrl+V among them): discarded.
    if (controle && tecla->key() >= Qt::Key_A && tecla->key() <= Qt::Key_Z)
        return true;
    const QString texto = tecla->text();
    if (texto.isEmpty())
        return false; // caret movement, function keys
    // Each character is checked against the text and caret as they stand before the press, and one
    // refused character discards the whole press.
    for (QChar c : texto) {
        if (!teclaValorAceita(txtvalor->text(), txtvalor->cursorPosition(), c))
            return true;
    }
    return false;
}

void frmcadlucrodesp::txtvalor_GotFocus() {
    // Shown only when the text changes, so entering an already plain amount leaves the box
    // untouched.
    const QString t = money::reformatPlain(txtvalor->text());
    if (t != txtvalor->text())
        txtvalor->setText(t);
}

void frmcadlucrodesp::txtvalor_LostFocus() {
    QString t = money::reformatPlain(txtvalor->text());
    // An empty amount, or one starting with a separator, becomes kValorVazio: ",50" turns into "R$
    // 00,00", not into fifty cents.
    if (t.isEmpty() || t.startsWith(u'.') || t.startsWith(u','))
        t = kValorVazio;
    txtvalor->setText(money::reformat(t));
}

bool frmcadlucrodesp::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == txtvalor) {
        switch (evento->type()) {
        case QEvent::KeyPress:
            // Returning true swallows the key, so the box never sees it.
            if (descartarTecla(static_cast<QKeyEvent*>(evento)))
                return true;
            break;
        case QEvent::FocusIn:
            // Focus coming back from a popup is not a new entry into the box and leaves its text
            // alone.
            if (static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason)
                txtvalor_GotFocus();
            break;
        case QEvent::FocusOut: {
            // Another window or a menu taking the focus is no leaving of the box.
            const Qt::FocusReason r = static_cast<QFocusEvent*>(evento)->reason();
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
                txtvalor_LostFocus();
            break;
        }
        default:
            break;
        }
    }
    return JanelaCadastro::eventFilter(objeto, evento);
}

// ---- Filling and saving

void frmcadlucrodesp::carregar() {
    // Reads the distinct cliforn values of lucrodesp; the text already in the box stays.
    registro::preencherCombo(txtcliforn, kTabela, QStringLiteral("cliforn"));
}

void frmcadlucrodesp::mostrar(const db::Recordset& rs) {
    // Data is stored as text and turned back into a date for the picker.
    txtdata->setDate(values::dateFromStored(values::readText(rs.value(QStringLiteral("Data")))));
    txtdescricao->setText(rs.value(QStringLiteral("descricao")).toString()); // as stored
    txtvalor->setText(rs.value(QStringLiteral("valor")).toString());
    txtinfo->setText(values::readText(rs.value(QStringLiteral("informacoes"))));
    txtvencimento->setDate(
        values::dateFromStored(values::readText(rs.value(QStringLiteral("Vencimento")))));
    txtcliforn->setEditText(values::readText(rs.value(QStringLiteral("cliforn"))));
    // The status text is set as stored even when it is neither list item; the read-only edit still
    // shows it.
    cboestatus->setEditText(rs.value(QStringLiteral("estatus")).toString());
}

void frmcadlucrodesp::cmdok_Click() {
    // Each blank field goes on its own line: blank description and amount give "...em branco:
    // \r\n\r\nDescrição\r\nValor".
    const QString quebra = QStringLiteral("\r\n");
    QString brancos;
    if (values::trimSpaces(txtdescricao->text()).isEmpty())
        brancos += quebra + QStringLiteral("Descrição");
    if (values::trimSpaces(txtvalor->text()).isEmpty())
        brancos += quebra + QStringLiteral("Valor");
    // The date fields as they show: text in them that is no date is reported by the save.
    if (values::trimSpaces(txtdata->lineEdit()->text()).isEmpty())
        brancos += quebra + QStringLiteral("Data");
    if (values::trimSpaces(txtvencimento->lineEdit()->text()).isEmpty())
        brancos += quebra + QStringLiteral("Vencimento");
    if (!brancos.isEmpty()) {
        platform::messageBox().show(platform::MsgIcon::Exclamation, registro::kTituloErro,
                                    QStringLiteral("Os seguintes dados estão em branco: ") +
                                        quebra + brancos);
        // Nothing is written while any of the four fields is blank.
        return;
    }
    // Two independent choices, the mode from the caption and the type from the option, select one
    // of the four writers.
    const bool despesa = optdesp->isChecked();
    if (modoAdicionar())
        despesa ? addespesa() : adreceita();
    else
        despesa ? eddespesa() : edreceita();
}

void frmcadlucrodesp::cmdcancelar_Click() {
    // Closes the window without writing.
    kit::unloadForm(this);
}

void frmcadlucrodesp::addespesa() {
    gravar(true, kDespesa);
}

void frmcadlucrodesp::adreceita() {
    gravar(true, kReceita);
}

void frmcadlucrodesp::eddespesa() {
    gravar(false, kDespesa);
}

void frmcadlucrodesp::edreceita() {
    gravar(false, kReceita);
}

void frmcadlucrodesp::gravar(bool adicionar, const QString& tipo) {
    bool valido = false;
    const money::Amount valor = money::parse(txtvalor->text(), &valido);
    // An amount that does not parse is reported and stops the save before the connection is
    // opened.
    if (!valido) {
        platform::messageBox().show(platform::MsgIcon::Exclamation, registro::kTituloErro,
                                    kValorInvalido);
        return;
    }
    abrirConexao();
    // On edit the description goes back as the box holds it: the disabled box keeps the
    // stored one, blanks and all.
    const QString descricao =
        adicionar ? values::trimSpaces(txtdescricao->text()) : txtdescricao->text();
    // The amount is stored through formatPlain of the parsed value, not as the box shows it; the
    // dates come from the pickers, and gravarRegistro first checks them with kit::checkDates, so
    // date text that reads as no date stops the save there.
    const registro::Campos campos = {
        {QStringLiteral("Data"), values::storedFromDate(txtdata->date())},
        {QStringLiteral("tipo"), tipo},
        {QStringLiteral("descricao"), descricao},
        {QStringLiteral("cliforn"), values::storedText(txtcliforn->currentText())},
        {QStringLiteral("valor"), money::formatPlain(valor)},
        {QStringLiteral("estatus"), cboestatus->currentText()},
        {QStringLiteral("Vencimento"), values::storedFromDate(txtvencimento->date())},
        {QStringLiteral("informacoes"), values::storedText(txtinfo->text())},
    };
    // chave < 0: no edit opener found a row for this window.
    if (!gravarRegistro(rsLucrodesp, kTabela, adicionar, chave < 0 ? QVariant() : QVariant(chave),
                        campos, registro::kErro))
        return;
    // Reached only after a successful write; on failure gravarRegistro has shown the message and
    // the window stays open.
    kit::unloadForm(this);
    carregarContas();
}
