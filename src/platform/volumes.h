#pragma once
// The drives the media catalog can read: the mounted volumes of the machine, without the
// pseudo file systems of the kernel (proc, sysfs, tmpfs, cgroups, ...) and without the
// system's own run-time and package mounts. The catalog window lists them in its drive
// selector and adds "Outra pasta…", which lets the user choose any folder through the file
// dialog (services.h).
//
// The volume that the operating system runs from (mounted at "/") is the machine's hard
// disk: the catalog refuses it, as it refuses any folder that is "/" itself.

#include <QList>
#include <QString>

namespace platform {

struct Volume {
    QString name;        // as the drive selector shows it
    QString rootPath;    // where its files are, e.g. "/media/ana/FOTOS"
    bool system = false; // the volume of the running system ("/")
};

class VolumeProvider {
public:
    virtual ~VolumeProvider() = default;
    // The mounted volumes, in the order the system lists them.
    virtual QList<Volume> volumes() = 0;
    // The root path of the volume that holds the working folder (the "current drive").
    virtual QString currentRoot() = 0;
};

VolumeProvider& volumes();
// Replace the provider (tests); nullptr restores the real one. The caller keeps ownership.
void install(VolumeProvider* provider);

// Whether `path` is the root of the running system ("/", however it is spelt).
bool isSystemRoot(const QString& path);

// Whether a mount of this file-system type at this place is one of the system's pseudo or
// run-time mounts, which the provider leaves out.
bool isPseudoMount(const QString& fileSystemType, const QString& rootPath);

} // namespace platform
