/*
 * Builds the appointment report's filter window and runs its report: carregar fills the place list
 * from the stored appointments, and the button turns the ticked criteria into a Consulta over the
 * compromisso table. Each row comes back as date, time, title, place and days remaining. On
 * success, frmcompresult shows the rows and this window unloads.
 */
#include "reports/frmretcomp.h"

#include "comum/conexao.h"
#include "platform/db/recordset.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/inputhelpers.h"
#include "platform/kit/widgets.h"
#include "platform/services.h"
#include "platform/values.h"
#include "records/compromissos.h"
#include "records/registro.h"
#include "reports/filtros.h"
#include "reports/frmcompresult.h"
#include "reports/relatorios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The column order here is the order the reader indexes, 0 to 3.
const QString kSelecionar = QStringLiteral("SELECT Data, hora, titulo, [local] FROM compromisso");

} // namespace

frmretcomp::frmretcomp(QWidget* parent) : kit::Form(parent) {
    setObjectName(QStringLiteral("frmretcomp"));
    setWindowTitle(relatorios::kTituloFiltro);
    resize(460, 260);
    auto* v = new QVBoxLayout(this);

    relatorios::blocoDatas(this, v, chkdata, "chkdata",
                           QStringLiteral("Filtrar dados por data do compromisso"), cbodata1,
                           "cbodata1", cbodata2, "cbodata2");

    cbolocal = relatorios::criterio(this, v, chklocal, "chklocal",
                                    QStringLiteral("Filtrar dados por local"), "cbolocal",
                                    QStringLiteral("Local do compromisso:"));
    v->addStretch(1);

    cmdnatela = kit::newButton(this, "cmdnatela", relatorios::kVisualizar);
    v->addWidget(cmdnatela, 0, Qt::AlignRight);

    connect(cmdnatela, &QPushButton::clicked, this, [this] { cmdnatela_Click(); });
}

void frmretcomp::loadEvent() {
    loadBackground();
}

void frmretcomp::carregar() {
    // The connection the last operation left; one is opened when none is open.
    relatorios::garantirConexao();
    // Each pair names a combo and the column whose values fill it.
    relatorios::preencherListas(QStringLiteral("compromisso"), {{cbolocal, "local"}});
}

void frmretcomp::cmdnatela_Click() {
    relatorios::Consulta consulta;
    // On false, the window stays open with its entries kept.
    if (!relatorios::criterioDatas(this, consulta, chkdata, cbodata1, cbodata2,
                                   QStringLiteral("Data")))
        return;
    // Files of older versions may hold no value at all (NULL) in the place: such an appointment
    // compares as empty text, so an empty criterion lists it as it lists every other.
    consulta.contem(QStringLiteral("IFNULL([local], '')"), cbolocal->currentText());

    const auto ler = [](db::Recordset& rs) {
        // Today is read once per query, so every row's remaining days count from the same day,
        // even across midnight.
        const QDate hoje = platform::clock().today();
        QList<QStringList> linhas;
        linhas.reserve(rs.recordCount());
        for (; !rs.eof(); rs.moveNext()) {
            // The raw date feeds both the date cell and diasRestantes, so both use the same value.
            const QVariant data = rs.value(0);
            linhas << QStringList{registro::celulaData(data), registro::celulaTexto(rs.value(1)),
                                  rs.value(2).toString(), registro::celulaTexto(rs.value(3)),
                                  compromissos::diasRestantes(data, hoje)};
        }
        return linhas;
    };
    // False means the rows were not shown (a query error or nothing found), so the filter window
    // stays open.
    if (!relatorios::concluir<frmcompresult>(
            consulta, kSelecionar, ler, kNenhum,
            QStringLiteral("Você tem %1 compromisso(s) no período informado.")))
        return;
    kit::unloadForm(this);
}
