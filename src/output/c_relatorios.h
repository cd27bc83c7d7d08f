#pragma once
// The list-export class: turns a report-mode list (column headers, rows of cells) into a
// fixed-width text table or an HTML table, appended to an output that its caller has opened
// and will close, and moves the progress bar it was given while it writes the rows.
//
// Text table: each column padded with blanks to its width (the header's length widened to the
// longest cell, capped at 35 characters in the first column and at Max_LetraForFields in the
// others), two blanks after every column, an optional header line and rule line of "*".
// HTML table: one header row and one row per list row; header and cell texts are escaped.
//
// Both exports return false for a list without rows: nothing is written and the bar is not
// touched. While writing, the bar goes to i / m × 100 after row i of m, and to 0 at the end.

#include <QList>
#include <QPointer>
#include <QString>

class QObject;
class QProgressBar;

namespace platform {
class AnsiWriter;
}
namespace kit {
class RecordList;
}

// The HTML form of a text: "&", "<", ">" and '"' as entities, everything else as it is.
QString escaparHtml(const QString& texto);

class c_relatorios {
public:
    c_relatorios() = default;

    // The file name of the original members is gone: the text goes to `saida`.
    bool Exportar_listaparaTXT(platform::AnsiWriter& saida, const kit::RecordList* lista,
                               bool cabecalho);
    bool Exportar_listaparaHTML(const kit::RecordList* lista, platform::AnsiWriter& saida);

    void Max_LetraForFields(int valor) { maxLetras = valor; }
    // The first character of the text; an empty text leaves a blank.
    void mLetraTXT(const QString& texto);
    void FieldEncloseCSV(const QString& texto);
    void FieldSeparatorCSV(const QString& texto);
    // A progress bar becomes the bar that the exports move; any other object (or nullptr)
    // leaves the exports without a bar.
    void Progresbar(QObject* objeto);

    // The widths of the last text table, by column (tests).
    const QList<int>& larguras() const { return tamanhoColunas; }
    bool temBarra() const { return temBarraProgresso && barraProgresso; }

private:
    int ajustarLarguraColuna(const QString& texto, int coluna, int limite);
    static QString repetirTexto(const QString& texto, int vezes);
    static bool ehProgressBar(QObject* objeto);
    void moverBarra(int linha, int linhas);
    void zerarBarra();

    QList<int> tamanhoColunas;
    QPointer<QProgressBar> barraProgresso;
    bool temBarraProgresso = false;
    QString letraTXT = QStringLiteral("*");
    QString delimitadorCSV;
    QString separadorCSV = QStringLiteral(";");
    int maxLetras = 9999;
};
