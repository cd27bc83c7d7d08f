#pragma once
// Copying the data file to a backup and back, and the size text of the window.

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

// Whether the file can be a data file at all: a data file is a whole number of database
// pages (512 bytes at least, a power of two), so an empty file, or one whose length is not
// a multiple of 512, is none. The contents are encrypted and are not inspected.
bool pareceBancoDeDados(const QString& caminho);

enum class ResultadoCopia {
    Copiado,        // the target now holds the source's bytes
    MesmoArquivo,   // source and target are one file: nothing was written
    OrigemInvalida, // the source cannot be a data file: nothing was written
    Falhou,         // the copy failed: the target is as it was
};

// Copies the data file `origem` over `destino`. The bytes go to a temporary file beside the
// target, which is renamed over it only once everything was written and flushed, so a
// failed copy leaves an existing target untouched.
ResultadoCopia copiarBanco(const QString& origem, const QString& destino);

} // namespace tresorin
