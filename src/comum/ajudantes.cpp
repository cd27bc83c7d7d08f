/*
 * fixarJanela changes the stay-on-top flag only for a known state word and only when it differs,
 * putting a visible window back where it was. abrirArquivo hands a local path to the desktop's
 * opener.
 */
#include "comum/ajudantes.h"

#include "platform/services.h"

#include <QUrl>
#include <QWidget>

// Starts false.
bool cancelarCarregamento = false;

void fixarJanela(const QString& estado, QWidget* janela) {
    if (!janela)
        return;
    bool noTopo;
    if (estado == QLatin1String("ativo"))
        noTopo = true;
    else if (estado == QLatin1String("desativo"))
        noTopo = false;
    else
        return;
    // The window is already in the requested state, so returning here avoids hiding and showing it
    // again.
    if (janela->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == noTopo)
        return;
    // Changing a window flag hides the window; show it again where it was.
    const bool visivel = janela->isVisible();
    const QRect onde = janela->geometry();
    janela->setWindowFlag(Qt::WindowStaysOnTopHint, noTopo);
    if (visivel) {
        janela->setGeometry(onde);
        janela->show();
    }
}

void abrirArquivo(const QString& arquivo, QWidget*) {
    platform::shellOpen().open(QUrl::fromLocalFile(arquivo));
}
