// The start-up benchmark's baseline: an empty Qt window that writes one line when it is first
// exposed and ends at once, as the organizer does under PANDORIM_SAIR_AO_MOSTRAR.

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <unistd.h>

namespace {

class SaidaAoMostrar : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* janela = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && janela && janela->isExposed()) {
            std::fputs("exposta\n", stdout);
            std::fflush(stdout);
            ::_exit(0);
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.installEventFilter(new SaidaAoMostrar);
    QWidget w;
    w.setWindowTitle(QStringLiteral("Janela vazia"));
    w.resize(800, 600);
    w.show();
    return app.exec();
}
