/*
 * Makes Brazilian Portuguese the default locale, then loads Qt's "qtbase" translations for it from
 * Qt's translations directory. The translator is installed on the application only if it loads;
 * otherwise it is deleted.
 */
#include "platform/locale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

void useBrazilianLocale(QCoreApplication& app) {
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(br);
    auto* translator = new QTranslator(&app);
    if (translator->load(br, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
    else
        delete translator;
}

} // namespace platform
