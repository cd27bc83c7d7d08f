#include "backup/copia.h"

#include "platform/filecopy.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace tresorin {
namespace {

constexpr qint64 kMenorPagina = 512;

} // namespace

QString textoTamanho(qint64 bytes) {
    QLocale local;
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    const double megas = static_cast<double>(bytes) / 1024.0 / 1024.0;
    return local.toString(megas, 'G', 15) + QStringLiteral(" MegaBytes");
}

std::optional<QString> tamanhoArquivo(const QString& caminho) {
    const QFileInfo info(caminho);
    if (caminho.isEmpty() || !info.isFile())
        return std::nullopt;
    return textoTamanho(info.size());
}

bool pareceBancoDeDados(const QString& caminho) {
    const QFileInfo info(caminho);
    if (caminho.isEmpty() || !info.isFile())
        return false;
    const qint64 tamanho = info.size();
    return tamanho >= kMenorPagina && tamanho % kMenorPagina == 0;
}

ResultadoCopia copiarBanco(const QString& origem, const QString& destino) {
    if (origem.isEmpty() || destino.isEmpty() || !QFileInfo(origem).isFile())
        return ResultadoCopia::Falhou;
    if (!pareceBancoDeDados(origem))
        return ResultadoCopia::OrigemInvalida;
    switch (platform::copyFileSafely(origem, destino)) {
    case platform::CopyResult::Copied:
        return ResultadoCopia::Copiado;
    case platform::CopyResult::SameFile:
        return ResultadoCopia::MesmoArquivo;
    case platform::CopyResult::Failed:
        break;
    }
    return ResultadoCopia::Falhou;
}

} // namespace tresorin
