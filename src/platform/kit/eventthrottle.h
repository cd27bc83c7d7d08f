#pragma once
// Letting pending window events run during long loops: not after every row, but once a short
// interval has passed since the last time, so that a listing of many thousand rows stays fast
// while the progress window paints and its Cancel is seen.

#include <QCoreApplication>
#include <QElapsedTimer>

namespace kit {

class EventThrottle {
public:
    EventThrottle() { clock.start(); }
    // Whether the interval has passed since events last ran (or since this object was made).
    bool due() const { return intervalMs() <= 0 || clock.elapsed() >= intervalMs(); }
    // Lets events run when the interval has passed; true when they ran.
    bool maybe() {
        if (!due())
            return false;
        now();
        return true;
    }
    // Lets events run now.
    void now() {
        QCoreApplication::processEvents();
        clock.restart();
    }

    // The interval, in milliseconds; 0 lets events run at every call (tests).
    static int& intervalMs() {
        static int ms = 100;
        return ms;
    }

private:
    QElapsedTimer clock;
};

} // namespace kit
