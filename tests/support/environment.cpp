#include "environment.h"

#include "platform/locale.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <clocale>
#include <cstdlib>

namespace testing_support {

QString TestEnvironment::builtProgramFolder() {
    return QStringLiteral(PANDORIM_BIN_DIR);
}

bool TestEnvironment::copyFreshDataFile(const QString& to) {
    QFile::remove(to);
    if (!QFile::copy(QStringLiteral(PANDORIM_FRESH_DB), to))
        return false;
    QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

TestEnvironment::TestEnvironment(bool withDataFile) {
    QDir(root.path()).mkpath(QStringLiteral("bin"));
    QDir(root.path()).mkpath(QStringLiteral("config"));
    QDir(root.path()).mkpath(QStringLiteral("scratch"));
    folder.folder = root.path() + QStringLiteral("/bin");
    if (withDataFile)
        copyFreshDataFile(dataFile());
    QFile::copy(builtProgramFolder() + QStringLiteral("/fundo.gif"),
                folder.folder + QStringLiteral("/fundo.gif"));

    hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", configHome().toUtf8());

    platform::install(&settings);
    platform::install(&launcher);
    platform::install(&clock);
    platform::install(&folder);
    if (janelas)
        janelas(*this, true);
}

TestEnvironment::~TestEnvironment() {
    if (janelas)
        janelas(*this, false);
    platform::install(static_cast<platform::SettingsStore*>(nullptr));
    platform::install(static_cast<platform::Launcher*>(nullptr));
    platform::install(static_cast<platform::Clock*>(nullptr));
    platform::install(static_cast<platform::ProgramFolder*>(nullptr));
    if (hadConfigHome)
        qputenv("XDG_CONFIG_HOME", oldConfigHome);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

QString TestEnvironment::dataFile() const {
    return folder.folder + QStringLiteral("/dados.mdb");
}

QString TestEnvironment::configHome() const {
    return root.path() + QStringLiteral("/config");
}

QString TestEnvironment::scratch(const QString& name) const {
    return root.path() + QStringLiteral("/scratch/") + name;
}

} // namespace testing_support

void prepararProcessoDeTeste() {
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");
    std::setlocale(LC_ALL, "C");
}

int pandorimCoreTestMain(int argc, char** argv, QObject* test) {
    prepararProcessoDeTeste();
    QCoreApplication app(argc, argv);
    platform::useBrazilianLocale(app);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(test, argc, argv);
}
