/*
 * Builds the appointment entry window and writes its controls into compromisso through
 * gravarRegistro, in add or edit mode as chosen by cmdok's caption. For an edit, mostrar fills the
 * controls from one recordset row and keeps its código and raw Data text; esquecer drops both when
 * the opener found no row. campos uses that state so that an untouched date is written back
 * exactly as it was read. After a successful write, both paths close conexao, reload the
 * appointment list with carregarCompromissos and unload the window; a failed write leaves the
 * window open with its contents.
 */
#include "records/frmcadcompromisso.h"

#include "comum/conexao.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/widgets.h"
#include "platform/services.h"
#include "platform/values.h"
#include "records/compromissos.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kTabela = QStringLiteral("compromisso");

} // namespace

frmcadcompromisso::frmcadcompromisso(QWidget* parent) : registro::JanelaCadastro(parent) {
    setObjectName(QStringLiteral("frmcadcompromisso"));
    setWindowTitle(QStringLiteral("Cadastro d"));
    resize(460, 420);

    auto* v = new QVBoxLayout(this);

    auto* linha1 = new QHBoxLayout;
    cbodata = kit::newDatePicker(this, "cbodata");
    kit::addCaption(kit::addColumn(linha1), QStringLiteral("Data do compromisso:"), cbodata);
    txthora = kit::newLineEdit(this, "txthora", 20);
    kit::addCaption(kit::addColumn(linha1), QStringLiteral("Hora do compromisso:"), txthora);
    v->addLayout(linha1);

    txttitulo = kit::newLineEdit(this, "txttitulo", 150);
    kit::addCaption(v, QStringLiteral("Título do compromisso"), txttitulo);
    txtlocal = kit::newComboBox(this, "txtlocal");
    kit::addCaption(v, QStringLiteral("Local do compromisso:"), txtlocal);
    txtdescricao = kit::newPlainTextEdit(this, "txtdescricao");
    kit::addCaption(v, QStringLiteral("Descrição do compromisso:"), txtdescricao);
    // Extra window height goes to the description box, so the single-line fields keep their size.
    v->setStretchFactor(txtdescricao, 1);

    cmdok = kit::newButton(this, "cmdok", QStringLiteral("Salvar"));
    cmdsair = kit::newButton(this, "cmdsair", registro::kCancelar);
    kit::addButtonRow(v, cmdok, cmdsair);

    connect(cmdok, &QPushButton::clicked, this, [this] { cmdok_Click(); });
    connect(cmdsair, &QPushButton::clicked, this, [this] { cmdsair_Click(); });
}

void frmcadcompromisso::loadEvent() {
    JanelaCadastro::loadEvent();
    // A new appointment starts on today; the user may pick another day or none.
    cbodata->setDate(platform::clock().today());
}

void frmcadcompromisso::mostrar(const db::Recordset& rs) {
    txtdescricao->setPlainText(values::readText(rs.value(QStringLiteral("descricao"))));
    txthora->setText(values::readText(rs.value(QStringLiteral("hora"))));
    txtlocal->setEditText(values::readText(rs.value(QStringLiteral("local"))));
    // Kept raw for campos, so an edit that never touches the date can write this value back
    // untouched.
    dataLida = rs.value(QStringLiteral("Data"));
    // What the picker shows for that text; campos compares the picker's current date with this
    // value to tell whether the user changed it.
    dataMostrada = values::dateFromStored(values::readText(dataLida));
    cbodata->setDate(dataMostrada);
    txttitulo->setText(rs.value(QStringLiteral("titulo")).toString()); // as stored
    linha = rs.value(QStringLiteral("código"));
}

void frmcadcompromisso::esquecer() {
    txtdescricao->clear();
    txthora->clear();
    txtlocal->setEditText(QString());
    cbodata->clear();
    txttitulo->clear();
    // An invalid key makes editar pass no row to gravarRegistro, so the update reaches nothing.
    linha = QVariant();
    dataLida = QVariant();
    dataMostrada = QDate();
}

// comTitulo is true only for adicionar. An edit omits the titulo column entirely, so the stored
// title is never rewritten from the box.
registro::Campos frmcadcompromisso::campos(bool comTitulo) const {
    using values::storedText;
    // An edit that leaves the date as it was shown keeps its stored text, even one that is
    // no date.
    const bool edicao = !comTitulo;
    // Add: always the picker's date converted by storedFromDate. Edit with linha set and the
    // picker still at dataMostrada: dataLida as read. Edit after the user moved the picker: the
    // new date.
    const QVariant data = edicao && linha.isValid() && cbodata->date() == dataMostrada
                              ? dataLida
                              : QVariant(values::storedFromDate(cbodata->date()));
    registro::Campos c = {{QStringLiteral("Data"), data},
                          {QStringLiteral("hora"), storedText(txthora->text())}};
    if (comTitulo)
        c.append({QStringLiteral("titulo"), txttitulo->text()}); // as typed
    c.append({QStringLiteral("local"), storedText(txtlocal->currentText())});
    c.append({QStringLiteral("descricao"), storedText(kit::plainText(txtdescricao))});
    return c;
}

void frmcadcompromisso::cmdok_Click() {
    abrirConexao();
    // The caption set by the opener decides the mode, so the opener must set cmdok's text before
    // the user can click it.
    if (registro::modoAdicionar(cmdok->text(), kAdicionar))
        adicionar();
    else
        editar();
}

void frmcadcompromisso::adicionar() {
    // A title of only spaces counts as blank. Only adding checks it, because editing never writes
    // the title.
    if (values::trimSpaces(txttitulo->text()).isEmpty()) {
        platform::messageBox().show(platform::MsgIcon::Exclamation, registro::kTituloErro,
                                    QStringLiteral("O título do compromisso deve ser preenchido!"));
        return;
    }
    abrirConexao();
    if (!gravarRegistro(rsCompromisso, kTabela, true, QVariant(), campos(true),
                        registro::kErroCadastrar))
        return;
    // Reached only when the write succeeded; on failure the window stays open and the connection
    // stays as it was.
    conexao->close();
    carregarCompromissos();
    kit::unloadForm(this);
}

void frmcadcompromisso::editar() {
    abrirConexao();
    // A window no edit opener filled holds no row; the key is never given twice, so a removed
    // appointment stays removed.
    if (!gravarRegistro(rsCompromisso, kTabela, false, linha, campos(false), registro::kErroEditar))
        return;
    conexao->close();
    carregarCompromissos();
    kit::unloadForm(this);
}

void frmcadcompromisso::carregar() {
    // The connection the opener found open.
    registro::preencherCombo(txtlocal, kTabela, QStringLiteral("local"));
}

void frmcadcompromisso::cmdsair_Click() {
    kit::unloadForm(this);
}
