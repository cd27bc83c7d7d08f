/*
 * Fakes of the desktop services for tests: settings, message boxes, file dialogs, shell open,
 * launcher, clock, display size and program folder. Each overrides one platform interface, records
 * what it is asked in a public list, and answers from a public field or a queue the test fills
 * beforehand. These classes do not install themselves; the test environment holds one of each and
 * puts it in place.
 */
#pragma once
// Fakes of the desktop services, for tests. Each records what it was asked and answers
// from a script.

#include "platform/services.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <deque>

namespace testing_support {

class FakeSettings : public platform::SettingsStore {
public:
    // Missing keys return defaultValue; lookup ignores case in all three parts.
    QString get(const QString& app, const QString& section, const QString& key,
                const QString& defaultValue = QString()) override;
    void set(const QString& app, const QString& section, const QString& key,
             const QString& value) override;
    // contains and remove are helpers for tests, not overrides of the store.
    bool contains(const QString& app, const QString& section, const QString& key) const;
    void remove(const QString& app, const QString& section, const QString& key);
    void clear() { values.clear(); }
    QHash<QString, QString> values; // "app\nsection\nkey" (lower case) -> value

    // Builds the hash key for values; tests may use it to read or seed values directly.
    static QString keyOf(const QString& app, const QString& section, const QString& key);
};

struct ShownMessage {
    platform::MsgIcon icon;
    QString title;
    QString text;
    platform::MsgButtons buttons;
};

class FakeMessageBox : public platform::MessageBox {
public:
    platform::MsgAnswer show(platform::MsgIcon icon, const QString& title, const QString& text,
                             platform::MsgButtons buttons, QWidget* parent) override;
    // Every message shown, in order, with its icon, title, text and buttons.
    QList<ShownMessage> shown;
    // Answers for Yes/No questions, taken in order; when empty, questions get No.
    std::deque<platform::MsgAnswer> answers;
    // The number of shown messages whose title matches exactly.
    int count(const QString& title) const;
    void clear() {
        shown.clear();
        answers.clear();
    }
};

struct DialogCall {
    QString kind; // "open", "save" or "folder"
    QString title;
    QString filter;
};

class FakeFileDialog : public platform::FileDialog {
public:
    QString openFile(const QString& title, const QString& filter, QWidget* parent) override;
    QString saveFile(const QString& title, const QString& filter, QWidget* parent) override;
    QString folder(const QString& title, QWidget* parent) override;
    // One entry per dialog call, recorded before the answer is taken.
    QList<DialogCall> calls;
    std::deque<QString> answers; // empty answer = cancelled
private:
    // Pops the front answer, or an empty string once the queue is empty.
    QString next();
};

class FakeShellOpen : public platform::ShellOpen {
public:
    bool open(const QUrl& url) override {
        // Records the URL and always reports success.
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

struct StartedProgram {
    QString program;
    QStringList arguments;
    QString workingFolder;
};

class FakeLauncher : public platform::Launcher {
public:
    bool start(const QString& program, const QStringList& arguments,
               const QString& workingFolder) override {
        // Records the start and answers with succeed, so a failed launch can be scripted.
        started << StartedProgram{program, arguments, workingFolder};
        return succeed;
    }
    QString findProgram(const QStringList& names) override;
    QList<StartedProgram> started;
    QStringList onPath; // names the fake PATH holds
    bool succeed = true;
};

class FakeClock : public platform::Clock {
public:
    // Always returns fixed, so anything stamped with the time is predictable; a test may change
    // fixed.
    QDateTime now() override { return fixed; }
    QDateTime fixed = QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7));
};

class FakeDisplayInfo : public platform::DisplayInfo {
public:
    // Always reports size as the primary screen.
    QSize primaryScreenSize() override { return size; }
    QSize size = QSize(1024, 768);
};

class FakeProgramFolder : public platform::ProgramFolder {
public:
    // Returns folder as it stands; it stays empty until someone assigns it.
    QString path() override { return folder; }
    QString folder;
};

} // namespace testing_support
