#include "backup/frmprincipal.h"
#include "platform/kit/form.h"
#include "platform/locale.h"
#include "platform/services.h"
#include "platform/termination.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(platform::kAppBackup);
    platform::useBrazilianLocale(app);
    kit::showForm<tresorin::frmprincipal>();
    // A session that ends closes the window, as its close box does: the main program is not
    // started.
    platform::onTerminationRequest([] {
        if (auto* w = kit::loadedForm<tresorin::frmprincipal>())
            kit::unloadForm(w);
        else
            QCoreApplication::quit();
    });
    return app.exec();
}
