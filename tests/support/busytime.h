#pragma once
// The engine's busy time (db::busyTimeoutMs), shortened while this lives: a row where another
// program holds the file for the whole action learns that the file is in use without waiting
// the program's full time, and checks the same outcome. Rows where another program only commits
// now and then keep the full time.

#include "platform/db/connection.h"

namespace testing_support {

class ShortBusyTime {
public:
    explicit ShortBusyTime(int ms = 200) : before_(db::busyTimeoutMs()) {
        db::setBusyTimeoutMs(ms);
    }
    ~ShortBusyTime() { db::setBusyTimeoutMs(before_); }
    ShortBusyTime(const ShortBusyTime&) = delete;
    ShortBusyTime& operator=(const ShortBusyTime&) = delete;

private:
    int before_;
};

} // namespace testing_support
