/*
 * Describes the CD/DVD/VHS result window as a relatorios::Modelo that the JanelaResultado base
 * builds from: captions, list font, column headings with their widths, the HTML page texts and the
 * print layout.
 */
#include "reports/frmcdresult.h"

namespace {

relatorios::Modelo modelo() {
    relatorios::Modelo m;
    m.nome = "frmcdresult";
    m.legenda = QStringLiteral("Relatório de CD/DVD/VHS");
    m.cabecalho = QStringLiteral("RELATÓRIO DE CD/DVD/VHS");
    m.fonteLista = QStringLiteral("MS Sans Serif");
    // Thirteen columns, in the order the rows' cells must follow; the wide 3440 ones hold the
    // title, the artists, the direction and the distributor.
    m.colunas = {{QStringLiteral("Data cad."), 1240},
                 {QStringLiteral("Título do CD/DVD/VHS"), 3440},
                 {QStringLiteral("Artista/Elenco"), 3440},
                 {QStringLiteral("Tipo"), 1440},
                 {QStringLiteral("Conteudo"), 1440},
                 {QStringLiteral("Gênero"), 1440},
                 {QStringLiteral("Direção"), 3440},
                 {QStringLiteral("Classificação"), 1440},
                 {QStringLiteral("Idioma"), 1440},
                 {QStringLiteral("Ano de gravação"), 1440},
                 {QStringLiteral("Duração"), 1440},
                 {QStringLiteral("Distribuidora/produtora"), 3440},
                 {QStringLiteral("Comentario/Sinopse"), 1440}};
    // The page title keeps its doubled final letter; the heading does not have it.
    m.tituloPagina = QStringLiteral("Relatórios de CD/DVD/VHS em HTMLL");
    m.cabecalhoPagina = QStringLiteral("Relatórios de CD/DVD/VHS em HTML");
    // This print layout sets no colunasImpressas, unlike the reports that print record blocks.
    m.impressao = relatorios::Impressao::Cds;
    m.tituloImpressao = QStringLiteral("RELATÓRIO DE CD/DVD/VHS");
    return m;
}

} // namespace

frmcdresult::frmcdresult(QWidget* parent) : relatorios::JanelaResultado(modelo(), parent) {}
