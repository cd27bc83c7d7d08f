#pragma once
// Inside the catalog window's units only: what their operations share.

#include "media/iconetipoarquivo.h"
#include "platform/services.h"

#include <QList>
#include <QString>

namespace db {
class Query;
} // namespace db
namespace kit {
class RecordList;
} // namespace kit

namespace media::interno {

inline const QString kTituloErro = QStringLiteral("Erro");
inline const QString kTituloInfo = QStringLiteral("Info");
inline const QString kErro = QStringLiteral("Ocorreu o seguinte erro: ");

void mensagem(platform::MsgIcon icone, const QString& titulo, const QString& texto);

// Unloads the progress window when it is open.
void fecharCarregando();
// Sets the progress window's bar, when the window is open: the range from 0 and the value.
void faixaCarregando(qsizetype maximo);
void progressoCarregando(qsizetype valor);

// Writes a list row of a catalogued file from the current row of a query of
// media::catalogo::kColunasLista: the columns of the disc contents and of the search results,
// and the icon that the rule gives for the file name (or, with iconePeloTipo, its media
// type). The row shows at the list's next showAppended().
void linhaDoCatalogo(kit::RecordList& lista, const db::Query& q, FormaIcone forma,
                     bool iconePeloTipo);

// The list's icons: the 13 file-type pictures.
void usarIconesDoCatalogo(kit::RecordList& lista);

} // namespace media::interno
