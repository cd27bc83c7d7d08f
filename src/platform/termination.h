#pragma once
// Lets the program end cleanly when the desktop session asks it to (SIGTERM, SIGINT, SIGHUP):
// the given action runs on the event thread, as if the user had closed the main window.

#include <functional>

namespace platform {

void onTerminationRequest(std::function<void()> action);

} // namespace platform
