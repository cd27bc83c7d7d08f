/*
 * Sorts a kit::RecordList by a clicked header and keeps each list's direction and last column as
 * dynamic properties on the list itself, so lists never share them; the two globals only echo the
 * latest click on any list. ordenarLista flips the direction, draws the arrow, records the column
 * and sorts; reaplicarOrdenacao sorts again from the stored properties once a list has been
 * refilled. The column's tag, read in lower case, picks the comparison.
 */
#include "comum/ordenacao.h"

#include "platform/kit/recordlist.h"

#include <QDate>
#include <QLocale>

#include <cmath>
#include <functional>
#include <limits>

qint16 colunaOrdenacao = 0;
qint32 ordemOrdenacao = 0;

namespace {

// A property that was never set reads as 0 through toInt().
const char* kDirecao = "ordenacaoDirecao"; // 0 ascending, 1 descending
const char* kColuna = "ordenacaoColuna";   // 0-based

int direcao(kit::RecordList* lista) {
    return lista->property(kDirecao).toInt();
}

QString etiqueta(kit::RecordList* lista, int coluna) {
    return lista->columnTag(coluna).toLower();
}

// Only the first 31 characters of a cell take part in number and date comparisons.
qint64 numero(const QString& celula) {
    // Example under a Brazilian default locale: "1.234,7" reads as 1234.7 and becomes 1235; text
    // that does not parse, such as "12 kB", counts as 0.
    const QString t = celula.left(31).trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double v = QLocale().toDouble(t, &ok);
    return ok ? static_cast<qint64>(std::nearbyint(v)) : 0;
}

// Days since an epoch; an empty or unreadable text counts as day zero, before any date.
qint64 dia(const QString& celula) {
    // An unreadable date gives the lowest qint64, so in ascending order it comes before every real
    // date.
    const QDate d = QDate::fromString(celula.left(31).trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.toJulianDay() : std::numeric_limits<qint64>::min();
}

void ordenar(kit::RecordList* lista, int coluna, int dir) {
    const QString tag = etiqueta(lista, coluna);
    std::function<bool(const QString&, const QString&)> menor;
    // Any other tag leaves menor empty: the text case.
    if (tag == QLatin1String("1"))
        menor = [](const QString& a, const QString& b) { return numero(a) < numero(b); };
    else if (tag == QLatin1String("2"))
        menor = [](const QString& a, const QString& b) { return dia(a) < dia(b); };
    lista->sortRows(coluna, dir == 0 ? Qt::AscendingOrder : Qt::DescendingOrder, menor);
}

} // namespace

void mostrarSetaOrdenacao(int, int, kit::RecordList* lista, int colunaClicada) {
    // The image arguments go unused; the 1-based position becomes the 0-based column of the sort
    // indicator.
    lista->setSortArrow(colunaClicada - 1,
                        direcao(lista) == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void ordenarLista(int imagemAsc, int imagemDesc, kit::RecordList* lista, int colunaClicada) {
    if (!lista || colunaClicada < 1 || colunaClicada > lista->columnCount())
        return;
    // On a list never sorted the property reads 0, so nova is 1 and the first click sorts
    // descending.
    const int nova = direcao(lista) == 0 ? 1 : 0;
    // This is stored before the arrow is drawn, because mostrarSetaOrdenacao reads the direction
    // back from this property.
    lista->setProperty(kDirecao, nova);
    mostrarSetaOrdenacao(imagemAsc, imagemDesc, lista, colunaClicada);
    ordemOrdenacao = nova;
    colunaOrdenacao = static_cast<qint16>(colunaClicada);
    // The 1-based header position is kept 0-based, the form that ordenar and reaplicarOrdenacao
    // use.
    lista->setProperty(kColuna, colunaClicada - 1);
    ordenar(lista, colunaClicada - 1, nova);
}

void definirEtiquetaColuna(kit::RecordList* lista, int coluna, const QString& tag) {
    lista->setColumnTag(coluna, tag);
}

void reaplicarOrdenacao(kit::RecordList* lista) {
    // Only ordenarLista sets kColuna, so a list never clicked stays in its loaded order.
    if (!lista || !lista->property(kColuna).isValid())
        return;
    ordenar(lista, lista->property(kColuna).toInt(), direcao(lista));
}
