#pragma once
// What every test stands on: the fakes installed in place of the desktop services, a
// temporary program folder holding a fresh data file and the background picture, a
// temporary XDG_CONFIG_HOME, and a fixed clock.

#include "fakes.h"

#include <QTemporaryDir>

#include <memory>

namespace testing_support {

class TestEnvironment {
public:
    // withDataFile: copy the freshly built dados.mdb into the program folder.
    explicit TestEnvironment(bool withDataFile = true);
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    QString programFolder() const { return folder.folder; }
    QString dataFile() const; // <program folder>/dados.mdb
    QString configHome() const;
    // A path inside a scratch folder of this test (not the program folder).
    QString scratch(const QString& name) const;
    // Copies the built data file to the given path (a fresh, empty database).
    static bool copyFreshDataFile(const QString& to);
    static QString builtProgramFolder();

    // Installs (true) or removes (false) the fakes of the window services: message boxes,
    // file dialogs, shell open and display, which live in platform_gui. The QApplication main
    // sets it; a test of platform_core alone has none of them.
    static inline void (*janelas)(TestEnvironment& env, bool instalar) = nullptr;

    FakeSettings settings;
    FakeMessageBox messages;
    FakeFileDialog files;
    FakeShellOpen shell;
    FakeLauncher launcher;
    FakeClock clock;
    FakeDisplayInfo display;
    FakeProgramFolder folder;

private:
    QTemporaryDir root;
    QByteArray oldConfigHome;
    bool hadConfigHome = false;
};

} // namespace testing_support

// The C locale for the process (as a user's shell may not give it); the QtTest mains below
// run it first.
void prepararProcessoDeTeste();

// A QtTest main that runs under the C locale, offscreen, with the programs' Brazilian
// default locale, as the programs themselves set it at start. It needs the whole organizer
// (test_support).
int pandorimTestMain(int argc, char** argv, QObject* test);
// The same on a QCoreApplication, for the tests of platform_core alone (test_support_core):
// tests/CMakeLists.txt links a test file that names PANDORIM_CORE_TEST_MAIN with that only.
int pandorimCoreTestMain(int argc, char** argv, QObject* test);

#define PANDORIM_TEST_MAIN(TestObject)                                                             \
    int main(int argc, char** argv) {                                                              \
        TestObject tc;                                                                             \
        return pandorimTestMain(argc, argv, &tc);                                                  \
    }
#define PANDORIM_CORE_TEST_MAIN(TestObject)                                                        \
    int main(int argc, char** argv) {                                                              \
        TestObject tc;                                                                             \
        return pandorimCoreTestMain(argc, argv, &tc);                                              \
    }
