#pragma once
// A full disk for one scope: while a WriteLimit lives, no file of this process may grow
// beyond `bytes`; a write past it fails (EFBIG, the signal ignored), as on a full disk.

#include <csignal>
#include <sys/resource.h>

namespace testing_support {

class WriteLimit {
public:
    explicit WriteLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~WriteLimit() { setrlimit(RLIMIT_FSIZE, &old_); }
    WriteLimit(const WriteLimit&) = delete;
    WriteLimit& operator=(const WriteLimit&) = delete;

private:
    rlimit old_{};
};

} // namespace testing_support
