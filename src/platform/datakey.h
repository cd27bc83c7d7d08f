#pragma once
// The data file's key: the setting ChaveBanco of the main program (section "Configurações"),
// by default the key the shipped data file was made with. The backup program reads it too:
// without it no copy of the data file can be opened and checked.

#include <QString>

namespace platform {

inline const QString kDataKeySection = QStringLiteral("Configurações");
inline const QString kDataKeySetting = QStringLiteral("ChaveBanco");
inline const QString kDefaultDataKey = QStringLiteral("tbkrm8hz2qv7!&*+6");

// The key text now in the settings store.
QString dataKey();

} // namespace platform
