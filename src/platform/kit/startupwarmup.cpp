#include "platform/kit/startupwarmup.h"

#include <QDBusConnection>
#include <QThread>

#include <fontconfig/fontconfig.h>

namespace kit {

StartupWarmup::StartupWarmup() {
    // The toolkit takes the first thread that asks for its thread object for the program's main
    // thread; this one asks before any worker does.
    QThread::currentThread();
    fonts = std::thread([] { FcInit(); });
    bus = std::thread([] { QDBusConnection::sessionBus(); });
}

StartupWarmup::~StartupWarmup() {
    for (std::thread* t : {&fonts, &bus})
        if (t->joinable())
            t->join();
}

} // namespace kit
