#pragma once
// Window helpers the other parts of the program share.

#include <QString>

class QWidget;

// Raised by the progress window's Cancel; the operations that can be cancelled clear it
// before they start and test it between their steps.
extern bool cancelarCarregamento;

// "ativo" keeps the window above all others, "desativo" makes it ordinary again; any other
// text does nothing.
void fixarJanela(const QString& estado, QWidget* janela);

// Opens a saved file with the program the desktop associates with it.
void abrirArquivo(const QString& arquivo, QWidget* janela);
