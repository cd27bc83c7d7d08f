/*
 * Builds the book result window from a relatorios::Modelo: ten columns in MS Sans Serif, the HTML
 * page texts and the Livros print layout.
 */
#include "reports/frmlivroresult.h"

namespace {

relatorios::Modelo modelo() {
    relatorios::Modelo m;
    m.nome = "frmlivroresult";
    m.legenda = QStringLiteral("Relatório de livros");
    m.cabecalho = QStringLiteral("RELATÓRIO DE LIVROS");
    m.fonteLista = QStringLiteral("MS Sans Serif");
    // Columns sit two per source line, and the rows' cells must follow this order from "Data cad."
    // to "Comentários".
    m.colunas = {
        {QStringLiteral("Data cad."), 1240},       {QStringLiteral("ISBN"), 1440},
        {QStringLiteral("Título do livro"), 3440}, {QStringLiteral("Autor"), 3440},
        {QStringLiteral("Editora"), 3440},         {QStringLiteral("Gênero"), 3440},
        {QStringLiteral("Idioma"), 1440},          {QStringLiteral("Ano de publicação"), 1440},
        {QStringLiteral("Nº de paginas"), 1440},   {QStringLiteral("Comentários"), 3440}};
    m.tituloPagina = QStringLiteral("Relatórios de livros em HTML");
    m.cabecalhoPagina = QStringLiteral("Relatórios de livros em HTML");
    // As for the discs, colunasImpressas is not set for this print layout.
    m.impressao = relatorios::Impressao::Livros;
    m.tituloImpressao = QStringLiteral("RELATÓRIO DE LIVROS");
    return m;
}

} // namespace

frmlivroresult::frmlivroresult(QWidget* parent) : relatorios::JanelaResultado(modelo(), parent) {}
