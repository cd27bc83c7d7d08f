#pragma once
// Takes the rights to one file away for one scope, as for a user whom the file's mode denies:
// the mode is narrowed and, for the superuser, the right to pass over a file's mode
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) leaves this thread's effective set until the scope
// ends. So "a file that cannot be read / written" holds on any file system, as root or not.
// Only the calling thread loses the rights: use it where the code under test runs on it.

#include <QFile>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {

class NoAccess {
public:
    NoAccess(const QString& path, QFileDevice::Permissions mode)
        : path_(path), old_(QFile::permissions(path)) {
        applied_ = QFile::setPermissions(path, mode);
        if (::geteuid() != 0)
            return;
        if (::syscall(SYS_capget, &header_, saved_) != 0) {
            applied_ = false;
            return;
        }
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
        dropped_ = ::syscall(SYS_capset, &header_, lowered) == 0;
        applied_ = applied_ && dropped_;
    }
    ~NoAccess() {
        if (dropped_)
            ::syscall(SYS_capset, &header_, saved_);
        QFile::setPermissions(path_, old_);
    }
    NoAccess(const NoAccess&) = delete;
    NoAccess& operator=(const NoAccess&) = delete;

    // False when the rights could not be taken away (the case then proves nothing).
    bool applied() const { return applied_; }

private:
    QString path_;
    QFileDevice::Permissions old_;
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool applied_ = false;
    bool dropped_ = false;
};

} // namespace testing_support
