#pragma once
// The data file of the window and its size text. The copies themselves are db::backupDatabase
// and db::restoreDatabase.

#include <QString>

#include <optional>

namespace tresorin {

// The data file of the program folder, used at every start.
inline const QString kArquivoBanco = QStringLiteral("dados.mdb");

// "1,5 MegaBytes": the length in bytes divided by 1024 twice, with up to 15 significant
// digits, the decimal separator of the default locale and no group separators.
QString textoTamanho(qint64 bytes);

// The size text of a regular file; nothing when the file is missing or is no regular file.
std::optional<QString> tamanhoArquivo(const QString& caminho);

} // namespace tresorin
