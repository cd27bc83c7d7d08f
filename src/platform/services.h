#pragma once
// The desktop services the windows and procedures reach through one place, so that tests
// can put fakes in their stead. Each accessor gives the real service unless a test has
// installed another one.

#include <QDate>
#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

namespace platform {

// Application, section and key mapped to a text value. Section and key names compare
// without regard to case; a "/" in a section name is part of the name. Saved at once.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString get(const QString& app, const QString& section, const QString& key,
                        const QString& defaultValue = QString()) = 0;
    virtual void set(const QString& app, const QString& section, const QString& key,
                     const QString& value) = 0;
};

enum class MsgIcon { None, Critical, Exclamation, Question, Information };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual MsgAnswer show(MsgIcon icon, const QString& title, const QString& text,
                           MsgButtons buttons = MsgButtons::Ok, QWidget* parent = nullptr) = 0;
};

// Filters use the classic form "Arquivos HTML(*.html)|*.html" (description|pattern pairs).
// Every call returns "" when the user cancels. The dialog is the toolkit's own (clicks in the
// list, completion, "~", its replace question); only a typed path with ".." after a folder link
// gives the file the system resolves (db::followLinks: a link is followed before a ".." after it
// steps back), and a typed name with a double quote is that one name, read from the folder
// shown (a "~" only where the text begins with it).
class FileDialog {
public:
    virtual ~FileDialog() = default;
    virtual QString openFile(const QString& title, const QString& filter,
                             QWidget* parent = nullptr) = 0;
    virtual QString saveFile(const QString& title, const QString& filter,
                             QWidget* parent = nullptr) = 0;
    virtual QString folder(const QString& title, QWidget* parent = nullptr) = 0;
};

// Opens a document, folder, web or mailto address with the desktop's default program.
class ShellOpen {
public:
    virtual ~ShellOpen() = default;
    virtual bool open(const QUrl& url) = 0;
};

// Starts a program with an argument list, without waiting. Never a shell command line.
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual bool start(const QString& program, const QStringList& arguments = {},
                       const QString& workingFolder = QString()) = 0;
    // The full path of the first of the names found on PATH, or "" when none is.
    virtual QString findProgram(const QStringList& names) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() = 0;
    QDate today() { return now().date(); }
};

// The display mode of the primary screen.
class DisplayInfo {
public:
    virtual ~DisplayInfo() = default;
    virtual QSize primaryScreenSize() = 0;
};

// The folder that holds the programs, the data file and the background picture (known before
// the application object too).
class ProgramFolder {
public:
    virtual ~ProgramFolder() = default;
    virtual QString path() = 0;
    // path() followed by "/" and the name.
    QString file(const QString& name) { return path() + QLatin1Char('/') + name; }
};

SettingsStore& settings();
MessageBox& messageBox();
FileDialog& fileDialog();
ShellOpen& shellOpen();
Launcher& launcher();
Clock& clock();
DisplayInfo& displayInfo();
ProgramFolder& programFolder();

// Replace a service (tests); nullptr restores the real one. The caller keeps ownership.
void install(SettingsStore* s);
void install(MessageBox* s);
void install(FileDialog* s);
void install(ShellOpen* s);
void install(Launcher* s);
void install(Clock* s);
void install(DisplayInfo* s);
void install(ProgramFolder* s);

// Application names of the two programs in the settings store.
inline const QString kAppMain = QStringLiteral("Quintavor");
inline const QString kAppBackup = QStringLiteral("Tovaq");

} // namespace platform
