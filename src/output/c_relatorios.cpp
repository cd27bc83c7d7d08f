/*
 * Writes a report list as a fixed-width text table or an HTML table through an AnsiWriter the
 * caller owns. The text export reads every cell twice: a first pass settles each column's width in
 * tamanhoColunas, and the second writes header, rule and rows padded to those widths. Widths count
 * code points, so a surrogate pair takes one place, matching one character of the text file. Both
 * exports move the progress bar once per row and reset it at the end.
 */
#include "output/c_relatorios.h"

#include "platform/ansiwriter.h"
#include "platform/kit/recordlist.h"

#include <QProgressBar>

#include <algorithm>

namespace {

// The first column of the text table never grows past this many characters.
constexpr int kLimitePrimeiraColuna = 35;

QString cabecalhoDe(const kit::RecordList* lista, int coluna) {
    return lista->headerText(coluna);
}

QString celula(const kit::RecordList* lista, int linha, int coluna) {
    return lista->cell(linha, coluna);
}

// The characters of a text as the text file holds them: one per code point (a character
// beyond the 16-bit range is one "?" there, not two).
int caracteres(const QString& texto) {
    int n = 0;
    for (const QChar c : texto)
        if (!c.isLowSurrogate())
            ++n;
    return n;
}

// The text in exactly `largura` characters: cut, or padded with blanks.
QString ajustado(const QString& texto, int largura) {
    // A negative width is taken as 0, giving an empty text.
    largura = std::max(largura, 0);
    qsizetype fim = 0;
    int n = 0;
    // A surrogate pair is stepped over as one character, so a cut never splits it. Example: "Olá
    // mundo" at width 3 gives "Olá"; "ab" at width 4 gives "ab" and two blanks.
    while (fim < texto.size() && n < largura) {
        fim += texto.at(fim).isHighSurrogate() && fim + 1 < texto.size() &&
                       texto.at(fim + 1).isLowSurrogate()
                   ? 2
                   : 1;
        ++n;
    }
    return texto.left(fim) + QString(largura - n, QLatin1Char(' '));
}

} // namespace

QString escaparHtml(const QString& texto) {
    QString r;
    // The size is only a lower bound: each escaped character grows the text.
    r.reserve(texto.size());
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case '&':
            r += QLatin1String("&amp;");
            break;
        case '<':
            r += QLatin1String("&lt;");
            break;
        case '>':
            r += QLatin1String("&gt;");
            break;
        case '"':
            r += QLatin1String("&quot;");
            break;
        default:
            r += c;
        }
    }
    return r;
}

void c_relatorios::mLetraTXT(const QString& texto) {
    letraTXT = texto.isEmpty() ? QStringLiteral(" ") : texto.left(1);
}

void c_relatorios::FieldEncloseCSV(const QString& texto) {
    delimitadorCSV = texto.left(1);
}

void c_relatorios::FieldSeparatorCSV(const QString& texto) {
    separadorCSV = texto.left(1);
}

bool c_relatorios::ehProgressBar(QObject* objeto) {
    return qobject_cast<QProgressBar*>(objeto) != nullptr;
}

void c_relatorios::Progresbar(QObject* objeto) {
    // temBarraProgresso is cleared for any other object, so a later call with a non-bar drops the
    // earlier bar.
    if (ehProgressBar(objeto)) {
        barraProgresso = qobject_cast<QProgressBar*>(objeto);
        temBarraProgresso = true;
    } else {
        temBarraProgresso = false;
    }
}

void c_relatorios::moverBarra(int linha, int linhas) {
    // linhas is never 0 here, since both exports return before writing a list without rows.
    // Example: row 1 of 3 sets the bar to 33.
    if (temBarra())
        barraProgresso->setValue(int(linha * 100.0 / linhas));
}

void c_relatorios::zerarBarra() {
    // The bar is left just above its start (0.001 of 100), which an integer bar shows as 0.
    if (temBarra())
        barraProgresso->setValue(0);
}

int c_relatorios::ajustarLarguraColuna(const QString& texto, int coluna, int limite) {
    const int comprimento = caracteres(texto);
    // The width only grows, except that a text at or past the limit sets it to the limit, even
    // below a longer header's width. Example with limit 35: a header of 4, a cell of 40 and a
    // later cell of 10 give 35.
    int& largura = tamanhoColunas[coluna];
    if (comprimento >= limite)
        largura = limite;
    else if (comprimento > largura)
        largura = comprimento;
    return largura;
}

QString c_relatorios::repetirTexto(const QString& texto, int vezes) {
    return vezes <= 1 ? texto : texto.repeated(vezes);
}

bool c_relatorios::Exportar_listaparaTXT(platform::AnsiWriter& saida, const kit::RecordList* lista,
                                         bool cabecalho) {
    const int m = lista ? lista->rowCount() : 0;
    if (m == 0)
        return false;
    const int n = lista->columnCount();
    // A negative Max_LetraForFields caps the other columns at 0 characters.
    const int limite = std::max(maxLetras, 0);

    // Widths start from the headers' lengths and are widened by every cell before any line is
    // written, so all rows share the final widths.
    tamanhoColunas.clear();
    for (int c = 0; c < n; ++c)
        tamanhoColunas << caracteres(cabecalhoDe(lista, c));
    for (int i = 0; i < m; ++i)
        for (int c = 0; c < n; ++c)
            ajustarLarguraColuna(celula(lista, i, c), c, c == 0 ? kLimitePrimeiraColuna : limite);

    const QString doisBrancos = QStringLiteral("  ");
    if (cabecalho) {
        // A header longer than its capped column is cut like the cells.
        for (int c = 0; c < n; ++c)
            saida.write(ajustado(cabecalhoDe(lista, c), tamanhoColunas[c]) + doisBrancos);
        saida.endLine();
        for (int c = 0; c < n; ++c)
            saida.write(repetirTexto(letraTXT, tamanhoColunas[c]) + doisBrancos);
        saida.endLine();
    }
    for (int i = 0; i < m; ++i) {
        for (int c = 0; c < n; ++c)
            saida.write(ajustado(celula(lista, i, c), tamanhoColunas[c]) + doisBrancos);
        saida.endLine();
        // i + 1 so the last row brings the bar to 100 before it is reset.
        moverBarra(i + 1, m);
    }
    zerarBarra();
    return true;
}

bool c_relatorios::Exportar_listaparaHTML(const kit::RecordList* lista,
                                          platform::AnsiWriter& saida) {
    const int m = lista ? lista->rowCount() : 0;
    if (m == 0)
        return false;
    const int n = lista->columnCount();

    saida.writeLine(QStringLiteral("<table border='2' align='center'>"));
    saida.writeLine();
    saida.writeLine(QStringLiteral("<tr>"));
    for (int c = 0; c < n; ++c)
        saida.writeLine(QStringLiteral("<TH nowrap bgcolor='#FFFFCC'>") +
                        escaparHtml(cabecalhoDe(lista, c)) + QStringLiteral("</th>"));
    saida.writeLine(QStringLiteral("</tr>"));
    for (int i = 0; i < m; ++i) {
        saida.writeLine(QStringLiteral("<tr>"));
        for (int c = 0; c < n; ++c)
            saida.writeLine(QStringLiteral("<td nowrap>") + escaparHtml(celula(lista, i, c)) +
                            QStringLiteral("&nbsp;</td>"));
        saida.writeLine(QStringLiteral("</tr>"));
        moverBarra(i + 1, m);
    }
    saida.writeLine(QStringLiteral("</table>"));
    zerarBarra();
    return true;
}
