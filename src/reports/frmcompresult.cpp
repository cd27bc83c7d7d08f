/*
 * Builds the appointment result window from a relatorios::Modelo: five columns in Arial, the HTML
 * page texts and a Registros print layout.
 */
#include "reports/frmcompresult.h"

namespace {

relatorios::Modelo modelo() {
    relatorios::Modelo m;
    m.nome = "frmcompresult";
    m.legenda = QStringLiteral("Relatório de compromissos");
    m.cabecalho = QStringLiteral("RELATÓRIO DE COMPROMISSOS");
    m.fonteLista = QStringLiteral("Arial");
    // The "Estatus" column holds the days-remaining cell that frmretcomp computes for each row.
    m.colunas = {{QStringLiteral("Data"), 1440},
                 {QStringLiteral("Hora"), 1440},
                 {QStringLiteral("Título do compromisso"), 3340},
                 {QStringLiteral("Local do compromisso"), 3340},
                 {QStringLiteral("Estatus"), 1440}};
    m.tituloPagina = QStringLiteral("Relatórios de compromissos em HTML");
    m.cabecalhoPagina = QStringLiteral("Relatórios de compromissos em HTML");
    m.impressao = relatorios::Impressao::Registros;
    m.tituloImpressao = QStringLiteral("RELATÓRIO DE COMPROMISSOS");
    // All five columns go into each printed block.
    m.colunasImpressas = 5;
    return m;
}

} // namespace

frmcompresult::frmcompresult(QWidget* parent) : relatorios::JanelaResultado(modelo(), parent) {}
