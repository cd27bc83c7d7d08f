/*
 * Builds the password/serial window and writes one row of senhas through gravarRegistro.
 * cmdok_Click picks adicionar or editar by comparing cmdok's caption with kAdicionar, ignoring
 * case. mostrar, called by the edit opener, fills the fields and keeps the row's código in chave,
 * which editar passes as the key. Both writers open the connection, write campos() and, on
 * success, reload the list with carregarSenhas and close the window; on failure the message is
 * already shown and the window stays open.
 */
#include "records/frmcadsenhas.h"

#include "comum/conexao.h"
#include "platform/db/recordset.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/widgets.h"
#include "platform/services.h"
#include "platform/values.h"
#include "records/senhas.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kTabela = QStringLiteral("senhas");

} // namespace

frmcadsenhas::frmcadsenhas(QWidget* parent) : registro::JanelaCadastro(parent) {
    setObjectName(QStringLiteral("frmcadsenhas"));
    setWindowTitle(QStringLiteral("Senhas"));
    resize(440, 360);

    auto* v = new QVBoxLayout(this);
    txtdescricao = kit::newLineEdit(this, "txtdescricao");
    kit::addCaption(v, QStringLiteral("Nome do software / Descrição da senha:"), txtdescricao);
    // Masked until the user asks to see it.
    txtsenha = kit::newLineEdit(this, "txtsenha");
    txtsenha->setEchoMode(QLineEdit::Password);
    kit::addCaption(v, QStringLiteral("Senha/Serial:"), txtsenha);
    chkmostrarsenha = new QCheckBox(QStringLiteral("Mostrar senha"), this);
    chkmostrarsenha->setObjectName(QStringLiteral("chkmostrarsenha"));
    v->addWidget(chkmostrarsenha);
    // Switches both ways, so unchecking masks the password again.
    connect(chkmostrarsenha, &QCheckBox::toggled, this, [this](bool mostrar) {
        txtsenha->setEchoMode(mostrar ? QLineEdit::Normal : QLineEdit::Password);
    });
    txtcomentario = kit::newPlainTextEdit(this, "txtcomentario");
    kit::addCaption(v, QStringLiteral("Comentários:"), txtcomentario);
    // The comments box takes any extra height of the window.
    v->setStretchFactor(txtcomentario, 1);

    // The add caption is the default, so a window no opener recaptions adds.
    cmdok = kit::newButton(this, "cmdok", kAdicionar);
    cmdcancelar = kit::newButton(this, "cmdcancelar", registro::kCancelar);
    kit::addButtonRow(v, cmdok, cmdcancelar);

    connect(cmdok, &QPushButton::clicked, this, [this] { cmdok_Click(); });
    connect(cmdcancelar, &QPushButton::clicked, this, [this] { cmdcancelar_Click(); });
}

void frmcadsenhas::mostrar(const db::Recordset& rs) {
    // The description box is locked whether or not the entry was found.
    txtdescricao->setEnabled(false);
    if (rs.eof()) {
        // Nothing to rewrite: a save then reports that the entry is gone.
        chave = QVariant();
        return;
    }
    // Kept as read; editar hands it to gravarRegistro, which compares it with the key the edit
    // opener recorded.
    chave = rs.value(QStringLiteral("código"));
    txtdescricao->setText(rs.value(QStringLiteral("descricao")).toString());
    txtsenha->setText(values::readText(rs.value(QStringLiteral("senha"))));
    txtcomentario->setPlainText(values::readText(rs.value(QStringLiteral("adicionais"))));
}

registro::Campos frmcadsenhas::campos() const {
    return {
        {QStringLiteral("descricao"), txtdescricao->text()}, // as typed
        {QStringLiteral("senha"), values::storedText(txtsenha->text())},
        {QStringLiteral("adicionais"), values::storedText(kit::plainText(txtcomentario))},
    };
}

void frmcadsenhas::cmdok_Click() {
    // Only the exact add caption, case aside, adds; kEditar or any other caption edits.
    if (registro::modoAdicionar(cmdok->text(), kAdicionar))
        adicionar();
    else
        editar();
}

void frmcadsenhas::adicionar() {
    // Only an add checks for a blank description; on edit the box is locked by mostrar.
    if (values::trimSpaces(txtdescricao->text()).isEmpty()) {
        platform::messageBox().show(platform::MsgIcon::Exclamation, registro::kTituloErro,
                                    QStringLiteral("A descrição da senha deve ser digitado!"));
        return;
    }
    abrirConexao();
    // An insert takes no key; the new row gets its own.
    if (!gravarRegistro(rsSenhas, kTabela, true, QVariant(), campos(), registro::kErroIncluir))
        return;
    carregarSenhas();
    kit::unloadForm(this);
}

void frmcadsenhas::editar() {
    abrirConexao();
    // A window that no edit opener filled holds no row to rewrite.
    if (!gravarRegistro(rsSenhas, kTabela, false, chave, campos(), registro::kErroIncluir))
        return;
    carregarSenhas();
    // Closed only after a successful write and the list reload.
    kit::unloadForm(this);
}

void frmcadsenhas::cmdcancelar_Click() {
    kit::unloadForm(this);
}
