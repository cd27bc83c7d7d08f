/*
 * Turns SIGTERM, SIGINT and SIGHUP into a call on the event thread. The signal handler only writes
 * one byte to a socket pair, and a socket notifier on the other end reads that byte and runs the
 * action.
 */
#include "platform/termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

int gPipe[2] = {-1, -1};

// Writing to a socket is allowed inside a signal handler, while running Qt code there is not.
void handler(int) {
    const char c = 1;
    [[maybe_unused]] auto n = ::write(gPipe[1], &c, 1);
}

} // namespace

void onTerminationRequest(std::function<void()> action) {
    if (gPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, gPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [action] {
        char c;
        [[maybe_unused]] auto n = ::read(gPipe[0], &c, 1);
        action();
    });
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART makes system calls that a signal interrupts start again instead of failing with
    // EINTR.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}

} // namespace platform
