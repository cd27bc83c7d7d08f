#include "platform/settings_ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <time.h>
#include <unistd.h>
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

// What a file looked like when it was read: a write (ours, through a rename, or another
// program's) changes at least one of these.
struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    timespec mtime{};
    timespec ctime{};
    bool operator==(const FileStamp& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
               ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

FileStamp stampOf(const QByteArray& path) {
    FileStamp s;
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return s; // missing: size -1
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    s.ctime = st.st_ctim;
    return s;
}

// The last file read, kept while it is unchanged on disk: the connection routine reads two
// settings before nearly every action, and a stat costs far less than reading and parsing.
struct ParsedFile {
    QString path;
    FileStamp stamp;
    std::vector<Section> sections;
};

std::mutex parsedLock;

ParsedFile& parsed() {
    static ParsedFile p;
    return p;
}

// A file changed less than this long ago may change again within the same timestamp tick
// without its stamp showing it: it is not kept.
constexpr long kSettledNs = 1000000000;

bool settled(const FileStamp& s) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const auto ns = [](const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return ns(now) - ns(s.mtime) >= kSettledNs && ns(now) - ns(s.ctime) >= kSettledNs;
}

// Runs `use` on the sections of the file as it is now on disk.
template <class F> auto withSections(const QString& path, F use) {
    const FileStamp now = stampOf(QFile::encodeName(path));
    {
        const std::lock_guard<std::mutex> g(parsedLock);
        const ParsedFile& p = parsed();
        if (p.path == path && p.stamp == now)
            return use(p.sections);
    }
    std::vector<Section> sections = readFile(path);
    // Kept only if it did not change while being read and has settled.
    if (now.size >= 0 && stampOf(QFile::encodeName(path)) == now && settled(now)) {
        const std::lock_guard<std::mutex> g(parsedLock);
        parsed() = ParsedFile{path, now, sections};
    }
    return use(sections);
}

// Held by a writer from reading the file to putting the new one in place, so that two writers
// (the two programs, or two windows of one) never each write back a file that lacks the
// other's change. The lock is taken on the settings' folder (the file itself is replaced by
// each write), so it leaves no file behind; the system releases it when its holder ends, even
// by a crash. A lock that cannot be had within a few seconds, or a file system without locks,
// lets the write go on.
class WriteLock {
public:
    explicit WriteLock(const QString& settingsPath) {
        const QByteArray folder = QFile::encodeName(QFileInfo(settingsPath).absolutePath());
        fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return;
        for (int tries = 0; tries < 500; ++tries) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                return;
            if (errno != EWOULDBLOCK && errno != EINTR)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~WriteLock() {
        if (fd >= 0)
            ::close(fd); // releases the lock
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    int fd = -1;
};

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
    return withSections(fileFor(app), [&](const std::vector<Section>& sections) {
        for (const auto& s : sections) {
            if (!sameName(s.name, section))
                continue;
            for (const auto& e : s.entries)
                if (sameName(e.key, key))
                    return e.value;
        }
        return defaultValue;
    });
}

void IniSettingsStore::set(const QString& app, const QString& section, const QString& key,
                           const QString& value) {
    const QString path = fileFor(app);
    QDir().mkpath(QFileInfo(path).absolutePath());
    const WriteLock lock(path);
    auto sections = withSections(path, [](const std::vector<Section>& s) { return s; });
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
