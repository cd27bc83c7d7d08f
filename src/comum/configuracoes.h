#pragma once
// Names and defaults of the main program's settings that more than one window reads.

#include <QDir>
#include <QString>

namespace configuracoes {

// Section of the start panel, backup and autostart keys ("Configurações" is the same one).
inline const QString kSecao = QStringLiteral("configurações");
inline const QString kTelaInicio = QStringLiteral("TelaInicio");
inline const QString kBackupAoSair = QStringLiteral("BackupAoSair");
inline const QString kBLocal = QStringLiteral("BLocal");

// The vendor's web address, without a trailing "/".
inline const QString kSiteFornecedor = QStringLiteral("https://quintavo.example");

// Where the exit copy goes when the user never chose a place.
inline QString bLocalPadrao() {
    return QDir::homePath() + QStringLiteral("/dados.mdb");
}

} // namespace configuracoes
