#include "platform/registry.h"

#include "platform/settings_ini.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace platform::registry {
namespace {

// The handle of the Run key, the one key that opens.
constexpr Key kRunKey = 1;

const QString kRunPath = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");

bool isControl(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

bool validName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || isControl(c))
            return false;
    }
    return true;
}

bool validValue(const QString& value) {
    for (QChar c : value) {
        if (isControl(c) && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
            c != QLatin1Char('\r'))
            return false;
    }
    return true;
}

// The escapes of a string value of a desktop entry.
QString escapeString(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return out;
}

} // namespace

QString execLine(const QString& program) {
    // A quoted argument: \" \` \$ \\ inside the quotes, and every "%" doubled.
    QString quoted = QStringLiteral("\"");
    for (QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    if (program.contains(QLatin1Char('%'))) {
        // GLib looks the first word up as a file before it undoes "%%", so it refuses the
        // whole entry when the program's path holds a "%". The first word is then the shell,
        // whose fixed script runs its first argument, the path, as one program with no
        // arguments; the path is never read as shell text.
        quoted = QStringLiteral("/bin/sh -c \"exec \\\"\\$1\\\"\" sh ") + quoted;
    }
    return escapeString(quoted);
}

QString autostartFile(const QString& name) {
    return IniSettingsStore::configHome() + QStringLiteral("/autostart/") + name +
           QStringLiteral(".desktop");
}

long openKey(std::uint32_t root, const QString& subKey, Key& key) {
    key = 0;
    if (root != kLocalMachine && root != kCurrentUser)
        return kNotFound;
    if (subKey.compare(kRunPath, Qt::CaseInsensitive) != 0)
        return kNotFound;
    key = kRunKey;
    return kOk;
}

long setTextValue(Key key, const QString& name, const QString& value) {
    if (key != kRunKey)
        return kInvalidHandle;
    if (!validName(name) || !validValue(value))
        return kInvalidParameter;

    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + escapeString(name) +
                   QLatin1Char('\n');
    if (value.isEmpty())
        text += QStringLiteral("Hidden=true\n");
    else
        text += QStringLiteral("Exec=") + execLine(value) + QStringLiteral("\nTerminal=false\n");

    const QString path = autostartFile(name);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return kWriteFault;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return kWriteFault;
    file.write(text.toUtf8());
    return file.commit() ? kOk : kWriteFault;
}

long closeKey(Key key) {
    return key == kRunKey ? kOk : kInvalidHandle;
}

} // namespace platform::registry
