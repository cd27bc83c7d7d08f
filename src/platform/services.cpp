/*
 * The real desktop services behind the platform accessors: a launcher that starts programs
 * detached and searches PATH, the system clock, and the program folder. Each service sits in a
 * Slot typed by its interface and real class. An accessor returns that slot's get(), and install()
 * only stores the given pointer in the slot's installed field. The header states that nullptr
 * brings back the real service.
 */
#include "platform/services.h"

#include "platform/settings_ini.h"
#include "platform/slot.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {
namespace {

using detail::Slot;

class ProcessLauncher : public Launcher {
public:
    bool start(const QString& program, const QStringList& arguments,
               const QString& workingFolder) override {
        return QProcess::startDetached(program, arguments, workingFolder);
    }
    // Names are tried in order, so later ones serve as fallbacks. An empty list, or no name found,
    // gives "".
    QString findProgram(const QStringList& names) override {
        for (const QString& n : names) {
            const QString found = QStandardPaths::findExecutable(n);
            if (!found.isEmpty())
                return found;
        }
        return QString();
    }
};

class SystemClock : public Clock {
public:
    QDateTime now() override { return QDateTime::currentDateTime(); }
};

class ApplicationFolder : public ProgramFolder {
public:
    // Before the application object exists (the start-up's first steps), the kernel's own
    // record of the running program, which the toolkit reads later too.
    QString path() override {
        // Without an application object, applicationDirPath cannot be used, so the folder comes
        // from the /proc/self/exe link target.
        if (!QCoreApplication::instance())
            return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
        return QCoreApplication::applicationDirPath();
    }
};

Slot<SettingsStore, IniSettingsStore> gSettings;
Slot<Launcher, ProcessLauncher> gLauncher;
Slot<Clock, SystemClock> gClock;
Slot<ProgramFolder, ApplicationFolder> gFolder;

} // namespace

SettingsStore& settings() {
    return gSettings.get();
}
Launcher& launcher() {
    return gLauncher.get();
}
Clock& clock() {
    return gClock.get();
}
ProgramFolder& programFolder() {
    return gFolder.get();
}

void install(SettingsStore* s) {
    gSettings.installed = s;
}
void install(Launcher* s) {
    gLauncher.installed = s;
}
void install(Clock* s) {
    gClock.installed = s;
}
void install(ProgramFolder* s) {
    gFolder.installed = s;
}

} // namespace platform
