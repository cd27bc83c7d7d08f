#include "shell/app.h"

#include "platform/kit/form.h"
#include "platform/termination.h"
#include "shell/frmprincipal.h"

#include <QApplication>

namespace shell {

int runMainProgram(QApplication& app) {
    // A session that ends closes the main window the usual way, exit steps included. Set up
    // before the window exists, so that a request arriving as soon as it shows is not lost;
    // it is handled once the event loop runs.
    platform::onTerminationRequest([] {
        if (auto* w = kit::loadedForm<frmprincipal>())
            kit::unloadForm(w);
        else
            QCoreApplication::quit();
    });
    // Loading the main window runs the start-up; it shows once that is over.
    kit::showForm<frmprincipal>();
    return app.exec();
}

} // namespace shell
