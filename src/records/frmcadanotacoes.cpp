#include "records/frmcadanotacoes.h"

#include "comum/conexao.h"
#include "platform/db/recordset.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/widgets.h"
#include "platform/services.h"
#include "platform/values.h"
#include "records/anotacoes.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kTabela = QStringLiteral("anotacoes");

} // namespace

frmcadanotacoes::frmcadanotacoes(QWidget* parent) : registro::JanelaCadastro(parent) {
    setObjectName(QStringLiteral("frmcadanotacoes"));
    setWindowTitle(QStringLiteral("Anotações"));
    resize(480, 400);

    auto* v = new QVBoxLayout(this);
    txttitulo = kit::newLineEdit(this, "txttitulo");
    kit::addCaption(v, QStringLiteral("Título"), txttitulo);
    txtanotacoes = kit::newPlainTextEdit(this, "txtanotacoes");
    kit::addCaption(v, QStringLiteral("Anotações"), txtanotacoes);
    v->setStretchFactor(txtanotacoes, 1);

    cmdok = kit::newButton(this, "cmdok", QStringLiteral("Adicionar anotacoes"));
    cmdcancelar = kit::newButton(this, "cmdcancelar", registro::kCancelar);
    kit::addButtonRow(v, cmdok, cmdcancelar);

    connect(cmdok, &QPushButton::clicked, this, [this] { cmdok_Click(); });
    connect(cmdcancelar, &QPushButton::clicked, this, [this] { cmdcancelar_Click(); });
}

void frmcadanotacoes::mostrar(const db::Recordset& rs) {
    // The title box is locked whether or not the note was found: the title is not edited.
    txttitulo->setEnabled(false);
    if (rs.eof()) {
        // Nothing to rewrite: a save then reports that the note is gone.
        chave = QVariant();
        return;
    }
    chave = rs.value(QStringLiteral("código"));
    txttitulo->setText(rs.value(QStringLiteral("titulo")).toString());
    // As stored, with its blank; the save trims it and adds one again.
    txtanotacoes->setPlainText(rs.value(QStringLiteral("anotacoes")).toString());
}

registro::Campos frmcadanotacoes::campos() const {
    return {
        {QStringLiteral("titulo"), txttitulo->text()}, // as typed
        {QStringLiteral("anotacoes"), values::storedText(kit::plainText(txtanotacoes))},
    };
}

void frmcadanotacoes::cmdok_Click() {
    if (registro::modoAdicionar(cmdok->text(), kAdicionar))
        adicionar();
    else
        editar();
}

void frmcadanotacoes::adicionar() {
    if (values::trimSpaces(txttitulo->text()).isEmpty()) {
        platform::messageBox().show(platform::MsgIcon::Exclamation, registro::kTituloErro,
                                    QStringLiteral("O título da anotação deve ser digitado!"));
        return;
    }
    abrirConexao();
    if (!gravarRegistro(rsAnotacoes, kTabela, true, QVariant(), campos(), registro::kErroIncluir))
        return;
    conexao->close();
    carregarAnotacoes();
    kit::unloadForm(this);
}

void frmcadanotacoes::editar() {
    abrirConexao();
    // A window that no edit opener filled holds no row to rewrite.
    if (!gravarRegistro(rsAnotacoes, kTabela, false, chave, campos(), registro::kErroIncluir))
        return;
    conexao->close();
    carregarAnotacoes();
    kit::unloadForm(this);
}

void frmcadanotacoes::cmdcancelar_Click() {
    kit::unloadForm(this);
}
