#include "platform/locale.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovaq"));
    platform::useBrazilianLocale(app);
    QWidget w;
    w.show();
    return app.exec();
}
