#include "shell/app.h"

#include <QApplication>
#include <QMainWindow>

namespace shell {

int runMainProgram(QApplication& app) {
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("123 - Quintavo"));
    w.show();
    return app.exec();
}

} // namespace shell
