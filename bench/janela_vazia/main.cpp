// The start-up benchmark's baseline: an empty Qt Widgets window, shown and left open until
// the benchmark ends it, as the organizer is.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QStringLiteral("Janela vazia"));
    w.resize(800, 600);
    w.show();
    return app.exec();
}
