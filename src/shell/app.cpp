#include "shell/app.h"

#include "comum/conexao.h"
#include "platform/db/files.h"
#include "platform/db/keycache.h"
#include "platform/kit/background.h"
#include "platform/kit/form.h"
#include "platform/termination.h"
#include "shell/frmprincipal.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <unistd.h>

namespace shell {
namespace {

// For the start-up benchmark: with PANDORIM_SAIR_AO_MOSTRAR set, the program writes one line
// when its first window is exposed and ends at once. With PANDORIM_SAIR_APOS_INICIO set, it
// writes "linhas" when the first panel holds its rows and "pronta" once the main thread has
// done the rest of its start-up work, and ends then.
void escrever(const char* linha) {
    std::fputs(linha, stdout);
    std::fflush(stdout);
}

class SaidaAoMostrar : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose) {
            auto* janela = qobject_cast<QWindow*>(watched);
            if (janela && janela->isExposed()) {
                escrever("exposta\n");
                ::_exit(0);
            }
        }
        return false;
    }
};

} // namespace

void encerrarSessao() {
    QWidget* popup = QApplication::activePopupWidget();
    auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (popup || dialogo) {
        if (popup)
            popup->close();
        else
            dialogo->reject();
        // Again once the handler that opened it has gone on (it may open another).
        QTimer::singleShot(0, qApp, &encerrarSessao);
        return;
    }
    if (auto* w = kit::loadedForm<frmprincipal>())
        kit::unloadForm(w);
    else
        QCoreApplication::quit();
}

int runMainProgram(QApplication& app) {
    // The data file's key takes tens of milliseconds to derive: that runs on a worker thread
    // while the main window is built, with the look that learns its page size; the first panel
    // fills once it is ready and the window has drawn its first frame.
    db::prepareInBackground(arquivoBanco(), chaveBanco());
    // So is the background picture, which the main window's panels show.
    kit::preloadBackground();
    // A session that ends closes the main window the usual way, exit steps included. Set up
    // before the window exists, so that a request arriving as soon as it shows is not lost;
    // it is handled once the event loop runs.
    platform::onTerminationRequest(encerrarSessao);
    // Loading the main window runs the start-up; it shows once that is over, and the first
    // panel's data follows its first frame.
    if (qEnvironmentVariableIsSet("PANDORIM_SAIR_AO_MOSTRAR"))
        app.installEventFilter(new SaidaAoMostrar);
    if (qEnvironmentVariableIsSet("PANDORIM_SAIR_APOS_INICIO")) {
        QObject::connect(kit::form<frmprincipal>(), &frmprincipal::primeiroPainelCarregado, &app,
                         [] {
                             escrever("linhas\n");
                             // After the rest of the start-up work of this turn of the loop.
                             QTimer::singleShot(0, [] {
                                 escrever("pronta\n");
                                 ::_exit(0);
                             });
                         });
    }
    kit::showForm<frmprincipal>();
    return app.exec();
}

} // namespace shell
