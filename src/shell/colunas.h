#pragma once
// The columns of the main window's record lists: the headers of the list tables with the
// widths of the window's design, and the key columns that the user does not see.

#include "platform/kit/recordlist.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace shell {

// The columns of `lista` for these headers, in their order. A header the design does not
// size keeps a width of 1500 twips.
QList<kit::RecordList::Column> colunasDaLista(const QString& lista, const QStringList& cabecalhos);

} // namespace shell
