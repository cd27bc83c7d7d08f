#pragma once
// Copying a file over another without ever leaving a half-written target.

#include <QString>

namespace platform {

enum class CopyResult {
    Copied,   // the target now holds the source's bytes
    SameFile, // source and target are one file: nothing was written
    Failed,   // the copy failed: the target is as it was
};

// Copies `from` over `to`. The bytes go to a temporary file beside the target, which is
// renamed over it only once everything was written and is on the disk, so a failed copy
// leaves an existing target untouched.
CopyResult copyFileSafely(const QString& from, const QString& to);

} // namespace platform
