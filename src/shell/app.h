#pragma once

class QApplication;

namespace shell {

// Starts, on worker threads, what the first look at the data file needs: its key, derived from
// the key text, and the page size it was written with. Called first thing in main, so that
// this runs while the toolkit starts; it needs no application object. runMainProgram counts on
// it.
void prepararArquivoDeDados();

// Loads the main window and runs the event loop until the last window has gone.
int runMainProgram(QApplication& app);

// What a session that ends (or Ctrl+C) asks of the program: the main window closes the usual
// way, exit steps included. A question, message or file dialog open at that moment runs its
// own event loop inside some handler: it is closed first (as Esc would: "No", or cancelled),
// and the window closes once that handler has returned, never under it.
void encerrarSessao();

} // namespace shell
