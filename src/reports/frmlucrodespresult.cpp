/*
 * Builds the income and expense result window from a relatorios::Modelo: seven columns in MS Sans
 * Serif, the HTML page texts and a Registros print layout.
 */
#include "reports/frmlucrodespresult.h"

namespace {

relatorios::Modelo modelo() {
    relatorios::Modelo m;
    m.nome = "frmlucrodespresult";
    m.legenda = QStringLiteral("Relatório de lucros e despesas");
    m.cabecalho = QStringLiteral("RELATÓRIO DE LUCROS E DESPESAS");
    m.fonteLista = QStringLiteral("MS Sans Serif");
    // The description gets the widest column at 3740, and "Valor" and "Vencimento" sit between it
    // and the status.
    m.colunas = {{QStringLiteral("Data cad."), 1540},
                 {QStringLiteral("Tipo de conta"), 1640},
                 {QStringLiteral("Descrição da despesa/receita"), 3740},
                 {QStringLiteral("Cliente/Fornecedor"), 2340},
                 {QStringLiteral("Valor"), 1940},
                 {QStringLiteral("Vencimento"), 1840},
                 {QStringLiteral("Estatus"), 1640}};
    m.tituloPagina = QStringLiteral("Relatórios de lucros e despesas em HTML");
    m.cabecalhoPagina = QStringLiteral("Relatórios de lucros e despesas em HTML");
    m.impressao = relatorios::Impressao::Registros;
    m.tituloImpressao = QStringLiteral("RELATÓRIO DE LUCROS E DESPESAS");
    // Every one of the seven columns goes into each printed block.
    m.colunasImpressas = 7;
    return m;
}

} // namespace

frmlucrodespresult::frmlucrodespresult(QWidget* parent)
    : relatorios::JanelaResultado(modelo(), parent) {}
