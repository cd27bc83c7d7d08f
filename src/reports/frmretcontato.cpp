/*
 * Builds the contact report's filter window and runs its report: carregar opens the connection and
 * fills the state, city and neighbourhood lists from agenda, and the button turns the ticked
 * birth-date range and the three place texts into a Consulta. celulas turns each agenda record
 * into sixteen list cells. On success, frmcontatoresult shows the rows and this window unloads.
 */
#include "reports/frmretcontato.h"

#include "comum/conexao.h"
#include "platform/db/recordset.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/inputhelpers.h"
#include "platform/kit/widgets.h"
#include "platform/services.h"
#include "platform/values.h"
#include "records/registro.h"
#include "reports/filtros.h"
#include "reports/frmcontatoresult.h"
#include "reports/relatorios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The select lists sixteen columns, the Campo values below are their positions, and kCampos must
// stay equal to their count.
const QString kSelecionar =
    QStringLiteral("SELECT \"código\", nome, tipo, grupo, cpf, nascimento, pais, estado, cidade, "
                   "bairro, endereco, tel, tel2, cel, email, site FROM agenda");
// Only the fields up to kNascimento are named, and the rest are read by position.
enum Campo { kCodigo, kNome, kTipo, kGrupo, kCpf, kNascimento, kCampos = 16 };

QStringList celulas(const db::Recordset& rs) {
    QStringList c;
    c.reserve(kCampos);
    c << rs.value(kCodigo).toString() << rs.value(kNome).toString();
    // Only the exact text "f" gives Pessoa Física, and any other value, empty or NULL included,
    // gives Pessoa Jurídica.
    c << (rs.value(kTipo).toString() == QLatin1String("f") ? QStringLiteral("Pessoa Física")
                                                           : QStringLiteral("Pessoa Jurídica"));
    c << registro::celulaTexto(rs.value(kGrupo)) << registro::celulaTexto(rs.value(kCpf));
    c << registro::celulaData(rs.value(kNascimento));
    // Positions 6 to 15 add ten more text cells, so each row has 16 cells, as many as the select's
    // columns.
    for (int i = kNascimento + 1; i < kCampos; ++i)
        c << registro::celulaTexto(rs.value(i));
    return c;
}

} // namespace

frmretcontato::frmretcontato(QWidget* parent) : kit::Form(parent) {
    setObjectName(QStringLiteral("frmretcontato"));
    setWindowTitle(relatorios::kTituloFiltro);
    resize(460, 400);
    auto* v = new QVBoxLayout(this);

    relatorios::blocoDatas(this, v, chkdata, "chkdata",
                           QStringLiteral("Filtrar dados por data de nascimento"), cbodata1,
                           "cbodata1", cbodata2, "cbodata2");

    cboestado = relatorios::criterio(this, v, chkestado, "chkestado",
                                     QStringLiteral("Filtrar dados por Estado"), "cboestado",
                                     QStringLiteral("Estado:"));
    cbocidade = relatorios::criterio(this, v, chkcidade, "chkcidade",
                                     QStringLiteral("Filtrar dados por cidade"), "cbocidade",
                                     QStringLiteral("Cidade:"));
    cbobairro = relatorios::criterio(this, v, chkbairro, "chkbairro",
                                     QStringLiteral("Filtrar dados por bairro"), "cbobairro",
                                     QStringLiteral("Bairro:"));
    v->addStretch(1);

    cmdnatela = kit::newButton(this, "cmdnatela", relatorios::kVisualizar);
    v->addWidget(cmdnatela, 0, Qt::AlignRight);

    connect(cmdnatela, &QPushButton::clicked, this, [this] { cmdnatela_Click(); });
}

void frmretcontato::loadEvent() {
    loadBackground();
}

void frmretcontato::carregar() {
    // Unlike the appointment window, this one opens the connection itself before filling its
    // lists.
    abrirConexao();
    relatorios::preencherListas(
        QStringLiteral("agenda"),
        {{cboestado, "estado"}, {cbocidade, "cidade"}, {cbobairro, "bairro"}});
}

void frmretcontato::cmdnatela_Click() {
    relatorios::Consulta consulta;
    // The range applies to the "nascimento" column, and kDataFaltando is passed as the message for
    // a missing date.
    if (!relatorios::criterioDatas(this, consulta, chkdata, cbodata1, cbodata2,
                                   QStringLiteral("nascimento"), kDataFaltando))
        return;
    // Files of older versions may hold no value at all (NULL) in these columns: such a contact
    // compares as empty text, so an empty criterion lists it as it lists every other.
    consulta.contem(QStringLiteral("IFNULL(estado, '')"), cboestado->currentText());
    consulta.contem(QStringLiteral("IFNULL(cidade, '')"), cbocidade->currentText());
    consulta.contem(QStringLiteral("IFNULL(bairro, '')"), cbobairro->currentText());

    // lerLinhas reads every record through celulas, and the count label says how many contacts
    // were found.
    if (!relatorios::concluir<frmcontatoresult>(
            consulta, kSelecionar,
            [](db::Recordset& rs) { return relatorios::lerLinhas(rs, celulas); }, kNenhum,
            QStringLiteral("Você tem %1 contato(s) no período informado.")))
        return;
    // Reached only when concluir has filled the result window.
    kit::unloadForm(this);
}
