#pragma once
// The application object of a benchmark that drives real windows: the offscreen platform
// unless the environment chooses one, and Brazilian Portuguese as the default locale, as the
// program itself runs.
//
//     int main(int argc, char** argv) {
//         bench::AplicacaoDeJanelas app(argc, argv);
//         ...

#include <QApplication>
#include <QLocale>

namespace bench {

class AplicacaoDeJanelas : public QApplication {
public:
    AplicacaoDeJanelas(int& argc, char** argv) : QApplication(plataforma(argc), argv) {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

private:
    // Runs before QApplication is built, which reads the platform's name.
    static int& plataforma(int& argc) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
};

} // namespace bench
