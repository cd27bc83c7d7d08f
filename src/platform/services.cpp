#include "platform/services.h"

#include "platform/settings_ini.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

namespace platform {
namespace {

// "Arquivos HTML(*.html)|*.html|Todos(*.*)|*.*" -> "Arquivos HTML(*.html) (*.html);;Todos(*.*) (*)"
QString toQtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns.replace(QLatin1String("*.*"), QLatin1String("*"));
        out << parts[i] + QLatin1String(" (") + patterns + QLatin1Char(')');
    }
    if (out.isEmpty() && !filter.isEmpty())
        out << filter;
    return out.join(QLatin1String(";;"));
}

class QtMessageBox : public MessageBox {
public:
    MsgAnswer show(MsgIcon icon, const QString& title, const QString& text, MsgButtons buttons,
                   QWidget* parent) override {
        QMessageBox box(parent);
        switch (icon) {
        case MsgIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MsgIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        }
        box.setWindowTitle(title);
        box.setText(text);
        if (buttons == MsgButtons::YesNo) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            return box.exec() == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
        }
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return MsgAnswer::Ok;
    }
};

class QtFileDialog : public FileDialog {
public:
    QString openFile(const QString& title, const QString& filter, QWidget* parent) override {
        return QFileDialog::getOpenFileName(parent, title, QString(), toQtFilter(filter));
    }
    QString saveFile(const QString& title, const QString& filter, QWidget* parent) override {
        return QFileDialog::getSaveFileName(parent, title, QString(), toQtFilter(filter));
    }
    QString folder(const QString& title, QWidget* parent) override {
        return QFileDialog::getExistingDirectory(parent, title);
    }
};

class DesktopShellOpen : public ShellOpen {
public:
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

class ProcessLauncher : public Launcher {
public:
    bool start(const QString& program, const QStringList& arguments,
               const QString& workingFolder) override {
        return QProcess::startDetached(program, arguments, workingFolder);
    }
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

class ScreenDisplayInfo : public DisplayInfo {
public:
    QSize primaryScreenSize() override {
        if (QScreen* s = QGuiApplication::primaryScreen())
            return s->size();
        return QSize();
    }
};

class ApplicationFolder : public ProgramFolder {
public:
    QString path() override { return QCoreApplication::applicationDirPath(); }
};

template <typename T, typename Real> struct Slot {
    T* installed = nullptr;
    T& get() {
        if (installed)
            return *installed;
        static Real real;
        return real;
    }
};

Slot<SettingsStore, IniSettingsStore> gSettings;
Slot<MessageBox, QtMessageBox> gMessages;
Slot<FileDialog, QtFileDialog> gFiles;
Slot<ShellOpen, DesktopShellOpen> gShell;
Slot<Launcher, ProcessLauncher> gLauncher;
Slot<Clock, SystemClock> gClock;
Slot<DisplayInfo, ScreenDisplayInfo> gDisplay;
Slot<ProgramFolder, ApplicationFolder> gFolder;

} // namespace

SettingsStore& settings() {
    return gSettings.get();
}
MessageBox& messageBox() {
    return gMessages.get();
}
FileDialog& fileDialog() {
    return gFiles.get();
}
ShellOpen& shellOpen() {
    return gShell.get();
}
Launcher& launcher() {
    return gLauncher.get();
}
Clock& clock() {
    return gClock.get();
}
DisplayInfo& displayInfo() {
    return gDisplay.get();
}
ProgramFolder& programFolder() {
    return gFolder.get();
}

void install(SettingsStore* s) {
    gSettings.installed = s;
}
void install(MessageBox* s) {
    gMessages.installed = s;
}
void install(FileDialog* s) {
    gFiles.installed = s;
}
void install(ShellOpen* s) {
    gShell.installed = s;
}
void install(Launcher* s) {
    gLauncher.installed = s;
}
void install(Clock* s) {
    gClock.installed = s;
}
void install(DisplayInfo* s) {
    gDisplay.installed = s;
}
void install(ProgramFolder* s) {
    gFolder.installed = s;
}

} // namespace platform
