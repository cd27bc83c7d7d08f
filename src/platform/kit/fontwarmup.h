#pragma once

#include <thread>

namespace kit {

// Loads the system's font configuration on a worker thread while the program starts: the
// first text a window measures would otherwise read it on the main thread, some milliseconds
// of parsing that an empty window never pays. The toolkit asks for the same configuration
// later and finds it loaded (or loads it itself, if it comes first). Made at the top of
// main, before the application object; joined when it goes.
class FontWarmup {
public:
    FontWarmup();
    ~FontWarmup();
    FontWarmup(const FontWarmup&) = delete;
    FontWarmup& operator=(const FontWarmup&) = delete;

private:
    std::thread worker;
};

} // namespace kit
