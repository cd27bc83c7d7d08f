#pragma once
// The fixed parts of the paged, tabbed printouts, drawn on platform::printer(), and the page
// state they share with their callers.
//
// Calling order of a paged printout:
//
//     auto& p = platform::printer();
//     try {
//         p.setFontName("Arial");
//         const int limite = qRound(p.scaleHeight() - 1000);
//         numeroPagina = 0;
//         tituloRelatorio = "...";
//         imprimirCabecalhoLivro();                 // page 1
//         for (each row) {
//             if (p.currentY() >= limite) {
//                 p.newPage();
//                 imprimirCabecalhoLivro();
//             }
//             ... print the row ...
//         }
//         verificarQuebraPagina();                  // before a closing block, if any
//         imprimirRodape();
//         p.endDoc();
//     } catch (const platform::PrintFailure&) {
//         p.killDoc();
//         ... the printout's own message ...
//     }
//
// None of them catches a failure: platform::PrintFailure passes to the caller.

#include <QString>

// Number of the page whose header was printed last; each header adds 1 before printing.
extern double numeroPagina;
// Title printed in every page header.
extern QString tituloRelatorio;

// Page header of a disc-like list: page number line at the foot, the title at tab column 30
// (14 points, bold), an underscore rule, the captions "TÍTULO DO CD/DVD", "ARTISTA/ELENCO",
// "GÊNERO", "TIPO" at tab columns 0, 48, 96, 118 (10 points) and a dash rule. Leaves the
// position at the left edge below the dash rule, 10 points, not bold.
void imprimirCabecalhoCD();
// The same with the title at tab column 20 and the captions "NOME DO LIVRO", "AUTOR",
// "GÊNERO", "ANO".
void imprimirCabecalhoLivro();
// The line "<MAIN WINDOW CAPTION>     -    PÁGINA: n" 400 twips above the foot of the page, in
// the font in force; the print position is left where it was.
void imprimirNumeroPagina();
// The report footer at the print position: "Gerado <long date> às <long time>", an empty
// line, the rights notice and the web address.
void imprimirRodape();
// A new page (without header) when the print position is within 2500 twips of the foot.
void verificarQuebraPagina();

namespace output {

// The rights notices of the footers: the one that names no person (page footers and saved
// lists) and the one that names the author (listings and the catalog's files).
extern const QString kDireitos;
extern const QString kDireitosAutor;
// The vendor's web address printed and linked in the footers.
QString siteFornecedor();
// The product's display name.
extern const QString kProduto;

// One printout at a time on the program's printer: a printout holds this from its start to its
// end. The paged printouts let events run, so a print asked for meanwhile (another window's
// button) would draw into their document and end it; while one runs, no other starts.
//
//     output::ImpressaoExclusiva vez;
//     if (!vez.obtida())
//         return;
class ImpressaoExclusiva {
public:
    ImpressaoExclusiva();
    ~ImpressaoExclusiva();
    ImpressaoExclusiva(const ImpressaoExclusiva&) = delete;
    ImpressaoExclusiva& operator=(const ImpressaoExclusiva&) = delete;
    bool obtida() const { return dona; }

private:
    bool dona;
};

// "Gerado <long date> às <long time>" at the clock's present moment.
QString linhaGerado();

// A rule of `caractere` across the page on the current line, from the left edge: the
// character is repeated while it fits entirely within the page width. With `terminar` the
// line is then ended; otherwise the position stays after the rule.
void imprimirRegra(const QString& caractere, bool terminar);

} // namespace output
