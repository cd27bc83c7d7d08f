/*
 * Runs fontconfig's FcInit on a worker thread at construction and waits for it at destruction.
 */
#include "platform/kit/fontwarmup.h"

#include <fontconfig/fontconfig.h>

namespace kit {

FontWarmup::FontWarmup() : worker([] { FcInit(); }) {}

FontWarmup::~FontWarmup() {
    // Destroying a still-joinable std::thread terminates the program, so the destructor joins
    // first.
    if (worker.joinable())
        worker.join();
}

} // namespace kit
