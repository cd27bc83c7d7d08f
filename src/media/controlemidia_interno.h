#pragma once
// Inside the catalog window's units only: what their operations share.

#include "media/iconetipoarquivo.h"
#include "platform/services.h"

#include <QList>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace db {
class Recordset;
} // namespace db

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

// A list row of a catalogued file, from the current row of a recordset of arquivos: the
// columns of the disc contents and of the search results, and the icon that the rule gives
// for `nomeDoIcone` (the file name, or its media type).
QTreeWidgetItem* linhaDoCatalogo(const db::Recordset& rs, FormaIcone forma, bool iconePeloTipo);

// Appends the rows to the list and empties `linhas`; the first row becomes the current one
// when the list had none.
void juntarLinhas(QTreeWidget* lista, QList<QTreeWidgetItem*>& linhas);

} // namespace media::interno
