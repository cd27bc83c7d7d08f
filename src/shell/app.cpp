#include "shell/app.h"

#include "platform/kit/form.h"
#include "platform/termination.h"
#include "shell/frmprincipal.h"

#include <QApplication>

namespace shell {

int runMainProgram(QApplication& app) {
    // Loading the main window runs the start-up; it shows once that is over.
    kit::showForm<frmprincipal>();
    // A session that ends closes the main window the usual way, exit steps included.
    platform::onTerminationRequest([] {
        if (auto* w = kit::loadedForm<frmprincipal>())
            kit::unloadForm(w);
        else
            QCoreApplication::quit();
    });
    return app.exec();
}

} // namespace shell
