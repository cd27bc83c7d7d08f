/*
 * Supplies the drive list from QStorageInfo's mounted volumes. Pseudo and run-time mounts are
 * dropped, by file-system type or by where they are mounted, and only the first entry for each
 * root path is kept. volumes() returns the installed provider when there is one, or else a single
 * StorageVolumes made on first call. install swaps the provider without taking ownership.
 */
#include "platform/volumes.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

namespace platform {
namespace {

const QSet<QString>& pseudoTypes() {
    static const QSet<QString> types = {
        QStringLiteral("proc"),           QStringLiteral("sysfs"),
        QStringLiteral("tmpfs"),          QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"),         QStringLiteral("cgroup"),
        QStringLiteral("cgroup2"),        QStringLiteral("securityfs"),
        QStringLiteral("pstore"),         QStringLiteral("debugfs"),
        QStringLiteral("tracefs"),        QStringLiteral("configfs"),
        QStringLiteral("fusectl"),        QStringLiteral("mqueue"),
        QStringLiteral("hugetlbfs"),      QStringLiteral("bpf"),
        QStringLiteral("autofs"),         QStringLiteral("binfmt_misc"),
        QStringLiteral("efivarfs"),       QStringLiteral("ramfs"),
        QStringLiteral("rpc_pipefs"),     QStringLiteral("nsfs"),
        QStringLiteral("selinuxfs"),      QStringLiteral("fuse.portal"),
        QStringLiteral("fuse.gvfsd-fuse")};
    return types;
}

// Matches the folder itself or any path below it, but not a sibling that shares its prefix: "/run"
// covers "/run/user" yet not "/running".
bool under(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

class StorageVolumes : public VolumeProvider {
public:
    QList<Volume> volumes() override {
        QList<Volume> out;
        QSet<QString> seen;
        for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
            if (!s.isValid())
                continue;
            const QString root = s.rootPath();
            // The file-system type is tested before the mount place. A root already listed is
            // skipped, so each root appears once with its first entry.
            if (isPseudoMount(QString::fromLatin1(s.fileSystemType()), root) || seen.contains(root))
                continue;
            seen.insert(root);
            Volume v;
            v.rootPath = root;
            const QString label = s.displayName();
            // An empty label, or one equal to the root, adds nothing. Otherwise the name reads
            // like "FOTOS (/media/ana/FOTOS)".
            v.name = label.isEmpty() || label == root
                         ? root
                         : label + QStringLiteral(" (") + root + QLatin1Char(')');
            v.system = isSystemRoot(root);
            out << v;
        }
        return out;
    }
    QString currentRoot() override { return QStorageInfo(QDir::currentPath()).rootPath(); }
};

VolumeProvider* installed = nullptr;

} // namespace

VolumeProvider& volumes() {
    if (installed)
        return *installed;
    static StorageVolumes real;
    return real;
}

void install(VolumeProvider* provider) {
    installed = provider;
}

bool isSystemRoot(const QString& path) {
    if (path.isEmpty())
        return false;
    // canonicalFilePath resolves links and "..", and gives "" for a path that does not exist. In
    // that case cleanPath tidies only the spelling, so "//" still counts as "/".
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString cleaned = canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
    return cleaned == QDir::rootPath();
}

bool isPseudoMount(const QString& fileSystemType, const QString& rootPath) {
    if (pseudoTypes().contains(fileSystemType))
        return true;
    // Kernel and run-time trees, and the read-only images of packaged applications. Removable
    // media may be mounted under /run/media, which stays.
    for (const char* folder : {"/proc", "/sys", "/dev", "/snap", "/var/lib/snapd"}) {
        if (under(rootPath, QString::fromLatin1(folder)))
            return true;
    }
    // Everything under /run is left out except /run/media, so "/run/media/ana/PEN" stays while
    // "/run/user/1000" goes.
    return under(rootPath, QStringLiteral("/run")) &&
           !under(rootPath, QStringLiteral("/run/media"));
}

} // namespace platform
