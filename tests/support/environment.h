#pragma once
// What every test stands on: the fakes installed in place of the desktop services, a
// temporary program folder holding a fresh data file and the background picture, a
// temporary XDG_CONFIG_HOME, and a fixed clock. Under all of it, for the test program's whole
// life, a home, configuration, data, cache and runtime folder and a temporary folder of the
// program's own (see prepararProcessoDeTeste).

#include "fakes.h"

#include <QTemporaryDir>

#include <memory>

namespace testing_support {

class TestEnvironment {
public:
    // withDataFile: copy the freshly built dados.mdb into the program folder.
    explicit TestEnvironment(bool withDataFile = true);
    // Puts XDG_CONFIG_HOME back (the program's own) and removes the environment's folder with
    // all a test left in it, whatever the bytes of the names.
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

// Removes a file, or a folder and all it holds, whatever the bytes of the names in it (QDir's
// removal reads a name as UTF-8 and leaves one that is not); a folder the owner cannot read or
// write is given those rights first, and links are removed, never followed. True when nothing
// of it is left.
bool removerPasta(const QByteArray& caminho);

} // namespace testing_support

// Prepares the process of a test program, before anything of the toolkit is made; the QtTest
// mains below run it first:
// - the C locale (as a user's shell may not give it);
// - HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_STATE_HOME, XDG_CACHE_HOME, XDG_RUNTIME_DIR,
//   TMPDIR and SQLITE_TMPDIR in one fresh folder of the program's own under the system's
//   temporary folder, removed when the program ends: no test, window or toolkit setting
//   (the file dialogs' QtProject.conf) writes into the user's files or leaves anything in the
//   temporary folder. The toolkit's own settings are fixed to that folder's configuration
//   folder for the program's life, whatever XDG_CONFIG_HOME a test sets. A program a test
//   starts from this one (this program run again) stays in its parent's folders.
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
