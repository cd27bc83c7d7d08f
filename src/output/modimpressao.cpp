/*
 * Holds the pieces shared by the printouts: the page header and number, rules across the page, the
 * footer lines and the exclusive hold on the printer. numeroPagina and tituloRelatorio are globals
 * the paged printout sets before calling the header, which counts the page and prints the number
 * at the bottom before returning to the top. ImpressaoExclusiva marks one printout at a time
 * through a flag only its first holder clears.
 */
#include "output/modimpressao.h"

#include "comum/configuracoes.h"
#include "comum/paineis.h"
#include "platform/kit/form.h"
#include "platform/printsurface.h"
#include "platform/services.h"
#include "platform/values.h"

#include <cmath>

double numeroPagina = 0;
QString tituloRelatorio;

namespace {

// The main window's caption as designed, for a page printed while it is not loaded.
const QString kLegendaPrincipal = QStringLiteral("123 - Quintavo");

struct Legendas {
    int colunaTitulo;
    const char* textos[4];
};

const Legendas kLegendasCD = {30, {"TÍTULO DO CD/DVD", "ARTISTA/ELENCO", "GÊNERO", "TIPO"}};
const Legendas kLegendasLivro = {20, {"NOME DO LIVRO", "AUTOR", "GÊNERO", "ANO"}};

void imprimirCabecalho(const Legendas& legendas) {
    auto& p = platform::printer();
    // Counted before printing, so the first page shows 1 when the printout has set the count to 0.
    numeroPagina += 1;
    p.setCurrentY(20);
    p.setFontBold(true);
    // Prints at the bottom of the page and puts Y back to 20, so the title still goes at the top.
    imprimirNumeroPagina();
    p.setFontSize(14);
    p.printAt(legendas.colunaTitulo, tituloRelatorio);
    p.setFontBold(false);
    p.setFontSize(10);
    p.setCurrentX(0);
    // The underscore rule does not end its line.
    output::imprimirRegra(QStringLiteral("_"), false);
    const int colunas[4] = {0, 48, 96, 118};
    for (int i = 0; i < 4; ++i)
        p.printAt(colunas[i], QString::fromUtf8(legendas.textos[i]),
                  i < 3 ? platform::Printer::Continue : platform::Printer::EndLine);
    p.setCurrentX(0);
    output::imprimirRegra(QStringLiteral("-"), true);
}

QString numeroComoTexto(double n) {
    // Whole numbers print without a decimal part: 3.0 gives "3", while 2.5 gives "2.5". The 1e15
    // bound keeps the value well inside qint64 before the cast.
    if (std::isfinite(n) && n == std::floor(n) && std::fabs(n) < 1e15)
        return QString::number(qint64(n));
    return QString::number(n);
}

} // namespace

namespace output {

const QString kDireitos = QStringLiteral("© Quintavo Software. Todos os direitos reservados.");
const QString kDireitosAutor =
    QStringLiteral("© Quintavo Software - desenvolvido pela equipe Quintavo. Todos os direitos "
                   "reservados.");
const QString kProduto = QStringLiteral("Quintavo");

namespace {
bool impressaoEmCurso = false;
} // namespace

// Only the holder that found no printout in course owns the flag; a second holder neither owns it
// nor clears it when it goes.
ImpressaoExclusiva::ImpressaoExclusiva() : dona(!impressaoEmCurso) {
    impressaoEmCurso = true;
}

ImpressaoExclusiva::~ImpressaoExclusiva() {
    if (dona)
        impressaoEmCurso = false;
}

QString siteFornecedor() {
    return configuracoes::kSiteFornecedor;
}

QString linhaGerado() {
    const QDateTime agora = platform::clock().now();
    return QStringLiteral("Gerado ") + values::longDate(agora.date()) + QStringLiteral(" às ") +
           values::longTime(agora.time());
}

void imprimirRegra(const QString& caractere, bool terminar) {
    auto& p = platform::printer();
    const double largura = p.textWidth(caractere);
    const double pagina = p.scaleWidth();
    // Counted as the rule is drawn, one character at a time, then printed as one piece.
    int quantos = 0;
    double x = p.currentX();
    // A zero or negative width prints no character, since the loop would otherwise never end.
    // Example: width 100, page 1000, X at 250 gives 7 characters, ending at 950.
    while (largura > 0 && x + largura <= pagina) {
        x += largura;
        ++quantos;
    }
    if (quantos > 0)
        p.print(caractere.repeated(quantos), platform::Printer::Continue);
    if (terminar)
        p.print();
}

} // namespace output

void imprimirCabecalhoCD() {
    imprimirCabecalho(kLegendasCD);
}

void imprimirCabecalhoLivro() {
    imprimirCabecalho(kLegendasLivro);
}

void imprimirNumeroPagina() {
    auto& p = platform::printer();
    // The Y is saved rounded, so the caller resumes at a whole position.
    const double posicaoYSalva = std::round(p.currentY());
    p.setCurrentY(p.scaleHeight() - 400);
    const QWidget* principal = paineis::janela();
    // Without the main window loaded, the caption kept in kLegendaPrincipal is printed instead.
    const QString legenda = principal ? principal->windowTitle() : kLegendaPrincipal;
    p.printAt(0, (legenda + QStringLiteral("     -    Página: ")).toUpper() +
                     numeroComoTexto(numeroPagina));
    p.setCurrentY(posicaoYSalva);
}

void imprimirRodape() {
    auto& p = platform::printer();
    p.printAt(0, output::linhaGerado());
    p.printAt(0, QString());
    p.printAt(0, output::kDireitos);
    p.printAt(0, output::siteFornecedor());
}

void verificarQuebraPagina() {
    auto& p = platform::printer();
    // A page is turned once fewer than 2500 units remain below the current Y.
    if (p.currentY() >= p.scaleHeight() - 2500)
        p.newPage();
}
