/*
 * Prepares the data file before the QApplication exists, then names the application, sets the
 * Brazilian locale and runs the main program.
 */
#include "platform/kit/startupwarmup.h"
#include "platform/locale.h"
#include "shell/app.h"

#include <QApplication>

int main(int argc, char** argv) {
    const kit::StartupWarmup warmup;
    shell::prepararArquivoDeDados();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quintavor"));
    platform::useBrazilianLocale(app);
    return shell::runMainProgram(app);
}
