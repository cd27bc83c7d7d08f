#pragma once
// The start panel: the appointments of the current month and the contacts whose birthday
// falls in it; and the marking of a list's rows whose date is today.

#include <QString>

namespace kit {
class RecordList;
} // namespace kit

// Fills lstcompmes and lstnivermes of the main window (nothing when it is not loaded) with
// the rows of the current month, of any year, from the tables compromisso and agenda, and
// marks both with MudarCor. Opens the connection with abrirConexao and leaves it open;
// closes and releases rsCompromisso and rsAgenda. Shows no message of its own: a query that
// fails leaves its list empty.
void carregarTelaInicial();

// Marks the rows of `lista` whose date cell is today's date (year included): a red
// background behind each such row, white behind every other row; the last row is left
// selected. `coluna` names the date column as text: "0" the item text, "n" sub-item n. A
// cell is taken as a date in the shown "dd/mm/yyyy" or the stored "yyyy/mm/dd" form; any
// other text is never marked. An empty list is left untouched. A column text that is not a
// column of the list marks nothing and clears the rows' backgrounds.
void MudarCor(kit::RecordList& lista, const QString& coluna);
