/*
 * Bodies of the desktop-service fakes: settings in a flat hash, and message boxes and file dialogs
 * that record each call and then pop their next scripted answer. The launcher looks names up in a
 * fake PATH list.
 */
#include "fakes.h"

namespace testing_support {

// Joins the three parts with newlines after lowering them, so ("App", "Sec", "Key") and ("app",
// "SEC", "key") both give "app\nsec\nkey" and share one entry.
QString FakeSettings::keyOf(const QString& app, const QString& section, const QString& key) {
    return app.toLower() + QLatin1Char('\n') + section.toLower() + QLatin1Char('\n') +
           key.toLower();
}

QString FakeSettings::get(const QString& app, const QString& section, const QString& key,
                          const QString& defaultValue) {
    return values.value(keyOf(app, section, key), defaultValue);
}

void FakeSettings::set(const QString& app, const QString& section, const QString& key,
                       const QString& value) {
    values.insert(keyOf(app, section, key), value);
}

bool FakeSettings::contains(const QString& app, const QString& section, const QString& key) const {
    return values.contains(keyOf(app, section, key));
}

void FakeSettings::remove(const QString& app, const QString& section, const QString& key) {
    values.remove(keyOf(app, section, key));
}

platform::MsgAnswer FakeMessageBox::show(platform::MsgIcon icon, const QString& title,
                                         const QString& text, platform::MsgButtons buttons,
                                         QWidget*) {
    // Every call is recorded, Ok-only ones included, so count() sees them too.
    shown << ShownMessage{icon, title, text, buttons};
    // A box with only Ok answers Ok without taking a scripted answer, so the queue holds answers
    // for questions only.
    if (buttons == platform::MsgButtons::Ok)
        return platform::MsgAnswer::Ok;
    // Any other set of buttons takes the next queued answer, and No when the queue is empty.
    if (answers.empty())
        return platform::MsgAnswer::No;
    const auto a = answers.front();
    answers.pop_front();
    return a;
}

int FakeMessageBox::count(const QString& title) const {
    int n = 0;
    for (const auto& m : shown)
        if (m.title == title)
            ++n;
    return n;
}

QString FakeFileDialog::next() {
    // No answers left gives an empty string, which callers treat as a cancelled dialog.
    if (answers.empty())
        return QString();
    QString a = answers.front();
    answers.pop_front();
    return a;
}

QString FakeFileDialog::openFile(const QString& title, const QString& filter, QWidget*) {
    calls << DialogCall{QStringLiteral("open"), title, filter};
    return next();
}

QString FakeFileDialog::saveFile(const QString& title, const QString& filter, QWidget*) {
    calls << DialogCall{QStringLiteral("save"), title, filter};
    return next();
}

QString FakeFileDialog::folder(const QString& title, QWidget*) {
    // A folder dialog has no filter, so an empty one is recorded.
    calls << DialogCall{QStringLiteral("folder"), title, QString()};
    return next();
}

QString FakeLauncher::findProgram(const QStringList& names) {
    // The order of `names` decides, not that of onPath: with names {"b", "a"} and both on the
    // path, "b" wins. The result is a fixed folder prefix joined to that name.
    for (const QString& n : names)
        if (onPath.contains(n))
            return QStringLiteral("/usr/bin/") + n;
    return QString();
}

} // namespace testing_support
