#pragma once
// A small disk of its own for one scope: a memory file system of `bytes` mounted on a folder, in
// a mount namespace of the calling thread alone, so that only this thread and the programs it
// starts see it, and a test that dies leaves no mount behind. It fills as a real disk does
// (ENOSPC), and readOnly() makes it a disk that may only be read (EROFS). Mounting needs the
// superuser's right to (CAP_SYS_ADMIN): mounted() says whether the disk could be made, and a
// test without it skips.
//
//     SmallDisk disk(folder, 256 * 1024);
//     if (!disk.mounted())
//         QSKIP("no disk of its own can be mounted here");

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sched.h>
#include <sys/mount.h>

namespace testing_support {

class SmallDisk {
public:
    SmallDisk(const QString& folder, qint64 bytes) : folder_(QFile::encodeName(folder)) {
        // The thread's own copy of the mounts, none of which passes a change back.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return;
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
        mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                           options.constData()) == 0;
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }

    // From now on the disk may only be read. False when it could not be made so.
    bool readOnly() {
        return mounted_ && ::mount(nullptr, folder_.constData(), nullptr,
                                   MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }

private:
    QByteArray folder_;
    bool mounted_ = false;
};

} // namespace testing_support
