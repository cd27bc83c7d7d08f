#pragma once
// Letting pending window events run during the catalog's long loops: not after every row, but
// once a short interval has passed since the last time, so that a listing of many thousand
// rows stays fast while the progress window paints and its Cancel is seen.

#include <QCoreApplication>
#include <QElapsedTimer>

namespace media {

class Eventos {
public:
    Eventos() { relogio.start(); }
    // Whether the interval has passed since events last ran (or since this object was made).
    bool vencido() const { return intervaloMs() <= 0 || relogio.elapsed() >= intervaloMs(); }
    // Lets events run when the interval has passed; true when they ran.
    bool talvez() {
        if (!vencido())
            return false;
        agora();
        return true;
    }
    // Lets events run now.
    void agora() {
        QCoreApplication::processEvents();
        relogio.restart();
    }

    // The interval, in milliseconds; 0 lets events run at every call (tests).
    static int& intervaloMs() {
        static int ms = 100;
        return ms;
    }

private:
    QElapsedTimer relogio;
};

} // namespace media
