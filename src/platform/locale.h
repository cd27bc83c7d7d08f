#pragma once

class QCoreApplication;

namespace platform {

// Makes every date, number and money text Brazilian whatever the system locale, and loads
// Qt's own Brazilian translations so standard buttons read "Sim", "Não", "Cancelar".
void useBrazilianLocale(QCoreApplication& app);

} // namespace platform
