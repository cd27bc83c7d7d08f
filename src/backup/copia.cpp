/*
 * Turns byte counts into megabyte text in the default locale, and gives that text for a path only
 * when it names a regular file.
 */
#include "backup/copia.h"

#include <QFileInfo>
#include <QLocale>

namespace tresorin {

QString textoTamanho(qint64 bytes) {
    QLocale local;
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    // The 'G' format drops trailing zeros, so 1048576 bytes give "1 MegaBytes".
    const double megas = static_cast<double>(bytes) / 1024.0 / 1024.0;
    return local.toString(megas, 'G', 15) + QStringLiteral(" MegaBytes");
}

std::optional<QString> tamanhoArquivo(const QString& caminho) {
    const QFileInfo info(caminho);
    if (caminho.isEmpty() || !info.isFile())
        return std::nullopt;
    return textoTamanho(info.size());
}

} // namespace tresorin
