#include "shell/app.h"

#include "comum/conexao.h"
#include "platform/db/files.h"
#include "platform/kit/background.h"
#include "platform/kit/form.h"
#include "platform/termination.h"
#include "shell/frmprincipal.h"
#include "shell/procedimentos.h"
#include "shell/tabelas.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <cstdio>

namespace shell {
namespace {

// For the start-up benchmark: with PANDORIM_AVISAR_INICIO set, the program writes "linhas"
// on its standard output when the first panel holds its rows, and goes on as usual.
void escrever(const char* linha) {
    std::fputs(linha, stdout);
    std::fflush(stdout);
}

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

void prepararArquivoDeDados() {
    db::prepareInBackground(arquivoBanco(), chaveBanco());
}

int runMainProgram(QApplication& app) {
    // The data file's key is derived on a worker thread from the program's first step on
    // (prepararArquivoDeDados, called by main). So is the background picture decoded, which the
    // main window's panels show; and, when the start panel is the first screen, its month's
    // reading runs, waiting for the key on its threads.
    kit::preloadBackground();
    if (botaoDeInicio() == QLatin1String("cmdinicial"))
        chamar(Procedimento::lerMesAoIniciar);
    // A session that ends closes the main window the usual way, exit steps included. Set up
    // before the window exists, so that a request arriving as soon as it shows is not lost;
    // it is handled once the event loop runs.
    platform::onTerminationRequest(encerrarSessao);
    // Loading the main window runs the start-up; it shows once that is over, and the first
    // panel's data comes with its first frame when it is ready by then, or follows it.
    if (qEnvironmentVariableIsSet("PANDORIM_AVISAR_INICIO"))
        QObject::connect(kit::form<frmprincipal>(), &frmprincipal::primeiroPainelCarregado, &app,
                         [] { escrever("linhas\n"); });
    kit::showForm<frmprincipal>();
    return app.exec();
}

} // namespace shell
