/*
 * Builds the contact result window from a relatorios::Modelo: sixteen columns in Arial, the HTML
 * page texts and a Registros print layout that prints record blocks.
 */
#include "reports/frmcontatoresult.h"

namespace {

relatorios::Modelo modelo() {
    relatorios::Modelo m;
    m.nome = "frmcontatoresult";
    m.legenda = QStringLiteral("Relatório de contatos");
    m.cabecalho = QStringLiteral("RELATÓRIO DE CONTATOS");
    m.fonteLista = QStringLiteral("Arial");
    // Widths run from 440 for "ID" to 3340 for the name, and each row's cells arrive in this
    // column order from frmretcontato's celulas.
    m.colunas = {{QStringLiteral("ID"), 440},
                 {QStringLiteral("Nome do contato"), 3340},
                 {QStringLiteral("Tipo de contato"), 2040},
                 {QStringLiteral("Grupo do contato"), 2040},
                 {QStringLiteral("CPF/CNPJ"), 1440},
                 {QStringLiteral("Nascimento"), 1440},
                 {QStringLiteral("País"), 1040},
                 {QStringLiteral("Estado"), 1840},
                 {QStringLiteral("Cidade"), 1840},
                 {QStringLiteral("Bairro"), 1840},
                 {QStringLiteral("Endereço"), 2140},
                 {QStringLiteral("CEP"), 1440},
                 {QStringLiteral("Telefone"), 1440},
                 {QStringLiteral("Celular/Nextel"), 1640},
                 {QStringLiteral("E-mail"), 2040},
                 {QStringLiteral("Site"), 2140}};
    m.tituloPagina = QStringLiteral("Relatório de contatos");
    m.cabecalhoPagina = QStringLiteral("Relatório de contatos");
    m.impressao = relatorios::Impressao::Registros;
    m.tituloImpressao = QStringLiteral("RELATÓRIO DE CONTATOS");
    // 15 of the 16 columns go into each printed block, so one column of the list stays out of
    // print.
    m.colunasImpressas = 15;
    return m;
}

} // namespace

frmcontatoresult::frmcontatoresult(QWidget* parent)
    : relatorios::JanelaResultado(modelo(), parent) {}
