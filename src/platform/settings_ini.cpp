#include "platform/settings_ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <vector>

namespace platform {
namespace {

struct Entry {
    QString key;
    QString value;
};
struct Section {
    QString name;
    std::vector<Entry> entries;
};

QString escapeValue(const QString& v) {
    QString out;
    out.reserve(v.size());
    for (QChar c : v) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return out;
}

QString unescapeValue(const QString& v) {
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        QChar c = v[i];
        if (c == QLatin1Char('\\') && i + 1 < v.size()) {
            QChar n = v[++i];
            if (n == QLatin1Char('n'))
                out += QLatin1Char('\n');
            else if (n == QLatin1Char('r'))
                out += QLatin1Char('\r');
            else
                out += n;
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<Section> readFile(const QString& path) {
    std::vector<Section> sections;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return sections;
    const QString text = QString::fromUtf8(f.readAll());
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sections.push_back(Section{line.mid(1, line.size() - 2), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || sections.empty())
            continue;
        sections.back().entries.push_back(Entry{line.left(eq), unescapeValue(line.mid(eq + 1))});
    }
    return sections;
}

bool sameName(const QString& a, const QString& b) {
    return a.toLower() == b.toLower();
}

} // namespace

QString IniSettingsStore::configHome() {
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules say.
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (home.isEmpty() || QDir::isRelativePath(home))
        home = QDir::homePath() + QLatin1String("/.config");
    return home;
}

QString IniSettingsStore::fileFor(const QString& app) {
    return configHome() + QLatin1Char('/') + app + QLatin1Char('/') + app + QLatin1String(".ini");
}

QString IniSettingsStore::get(const QString& app, const QString& section, const QString& key,
                              const QString& defaultValue) {
    const auto sections = readFile(fileFor(app));
    for (const auto& s : sections) {
        if (!sameName(s.name, section))
            continue;
        for (const auto& e : s.entries)
            if (sameName(e.key, key))
                return e.value;
    }
    return defaultValue;
}

void IniSettingsStore::set(const QString& app, const QString& section, const QString& key,
                           const QString& value) {
    const QString path = fileFor(app);
    auto sections = readFile(path);
    Section* target = nullptr;
    for (auto& s : sections)
        if (sameName(s.name, section)) {
            target = &s;
            break;
        }
    if (!target) {
        sections.push_back(Section{section, {}});
        target = &sections.back();
    }
    bool found = false;
    for (auto& e : target->entries)
        if (sameName(e.key, key)) {
            e.value = value;
            found = true;
            break;
        }
    if (!found)
        target->entries.push_back(Entry{key, value});

    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return;
    QByteArray data;
    for (const auto& s : sections) {
        data += '[' + s.name.toUtf8() + "]\n";
        for (const auto& e : s.entries)
            data += e.key.toUtf8() + '=' + escapeValue(e.value).toUtf8() + '\n';
        data += '\n';
    }
    // Checked before the rename: a failed write must never replace the settings with a
    // truncated file.
    if (out.write(data) != data.size() || !out.flush()) {
        out.cancelWriting();
        return;
    }
    out.commit();
}

} // namespace platform
