#pragma once

class QApplication;

namespace shell {

// Loads the main window and runs the event loop until the last window has gone.
int runMainProgram(QApplication& app);

} // namespace shell
