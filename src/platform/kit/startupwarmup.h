#pragma once

#include <thread>

namespace kit {

// Sets up on worker threads, while the program starts, what the toolkit would otherwise set up
// on the main thread before the first window maps, and an empty window never pays for:
// - the system's font configuration, some milliseconds of parsing that the first text a window
//   measures would read; the toolkit finds it loaded later (or loads it itself, if it comes
//   first);
// - the connection to the session's message bus, which the toolkit's accessibility support
//   opens, and waits for, at the first text a widget is given. Without a session bus the
//   system library tries to start one, by a child process the main thread would wait for.
// Made at the top of main, before the application object: the main thread is made the
// toolkit's main thread first, so that no worker's use of the toolkit can claim that role.
// Joined when it goes.
class StartupWarmup {
public:
    StartupWarmup();
    ~StartupWarmup();
    StartupWarmup(const StartupWarmup&) = delete;
    StartupWarmup& operator=(const StartupWarmup&) = delete;

private:
    std::thread fonts;
    std::thread bus;
};

} // namespace kit
