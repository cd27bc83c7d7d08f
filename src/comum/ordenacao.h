#pragma once
// Sorting a record list by a clicked column. Every click reverses the list's direction,
// whichever column was clicked before; the clicked header shows the direction. A column
// whose header tag is "1" sorts as numbers, "2" as dates, any other as text.

#include <QString>

namespace kit {
class RecordList;
}

// Position of the last clicked header (1 = the item text) and the last direction (0 ascending,
// 1 descending); both 0 before the first sort.
extern qint16 colunaOrdenacao;
extern qint32 ordemOrdenacao;

// imagemAsc/imagemDesc stand for the header pictures of the two directions; the header shows
// the direction through the list's sort indicator.
void ordenarLista(int imagemAsc, int imagemDesc, kit::RecordList* lista, int colunaClicada);
void mostrarSetaOrdenacao(int imagemAsc, int imagemDesc, kit::RecordList* lista, int colunaClicada);

// Sets the tag of a column header (0-based column).
void definirEtiquetaColuna(kit::RecordList* lista, int coluna, const QString& etiqueta);

// Sorts a list again as its last click left it; a list never sorted stays as it is. List
// loaders call this after refilling, so the order chosen stays in force.
void reaplicarOrdenacao(kit::RecordList* lista);
