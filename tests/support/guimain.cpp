/*
 * The QApplication main for window tests. It registers instalarJanelas as the environment hook so
 * each TestEnvironment can put the window fakes in place, prepares the process, picks the
 * offscreen platform unless another is set, applies the Brazilian locale and runs the QtTest
 * object.
 */
#include "environment.h"

#include "platform/locale.h"

#include <QApplication>
#include <QTest>

namespace {

// The hook takes the same four services in both directions, so a test leaves none of its fakes
// installed.
void instalarJanelas(testing_support::TestEnvironment& env, bool instalar) {
    if (instalar) {
        platform::install(&env.messages);
        platform::install(&env.files);
        platform::install(&env.shell);
        platform::install(&env.display);
    } else {
        // Each cast picks one service's install overload; a typed null removes that fake.
        platform::install(static_cast<platform::MessageBox*>(nullptr));
        platform::install(static_cast<platform::FileDialog*>(nullptr));
        platform::install(static_cast<platform::ShellOpen*>(nullptr));
        platform::install(static_cast<platform::DisplayInfo*>(nullptr));
    }
}

} // namespace

int pandorimTestMain(int argc, char** argv, QObject* test) {
    testing_support::TestEnvironment::janelas = instalarJanelas;
    // Must run before QApplication is built, since it moves the toolkit's folders and locale.
    prepararProcessoDeTeste();
    // A QT_QPA_PLATFORM already in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::useBrazilianLocale(app);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(test, argc, argv);
}
