#include "backup/frmprincipal.h"
#include "platform/kit/form.h"
#include "platform/kit/startupwarmup.h"
#include "platform/locale.h"
#include "platform/services.h"
#include "platform/termination.h"

#include <QApplication>

int main(int argc, char** argv) {
    const kit::StartupWarmup warmup;
    QApplication app(argc, argv);
    QApplication::setApplicationName(platform::kAppBackup);
    platform::useBrazilianLocale(app);
    // A session that ends closes the window, as its close box does: the main program is not
    // started. Set up before the window shows, so that no request is lost.
    platform::onTerminationRequest([] {
        if (auto* w = kit::loadedForm<tresorin::frmprincipal>())
            kit::unloadForm(w);
        else
            QCoreApplication::quit();
    });
    kit::showForm<tresorin::frmprincipal>();
    return app.exec();
}
