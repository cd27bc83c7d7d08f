#include "platform/filecopy.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

namespace platform {

CopyResult copyFileSafely(const QString& from, const QString& to) {
    const QFileInfo source(from);
    if (from.isEmpty() || to.isEmpty() || !source.isFile())
        return CopyResult::Failed;
    // Writing a file over itself would at best change nothing.
    const QFileInfo target(to);
    if (target.exists() && target.canonicalFilePath() == source.canonicalFilePath())
        return CopyResult::SameFile;

    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return CopyResult::Failed;
    // QSaveFile writes a temporary file in the target's folder and renames it over the
    // target on commit; it never falls back to writing the target in place. It is opened
    // unbuffered and checked at every step: its commit alone does not report a write that
    // failed while its buffer was flushed (a full disk), and would put a truncated file in
    // the target's place.
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return CopyResult::Failed;
    qint64 copied = 0;
    for (;;) {
        const QByteArray block = in.read(1 << 20);
        if (block.isEmpty()) {
            if (in.error() != QFileDevice::NoError || !in.atEnd())
                return CopyResult::Failed; // the temporary file is removed
            break;
        }
        if (out.write(block) != block.size())
            return CopyResult::Failed;
        copied += block.size();
    }
    // A file that changed length while it was read is no faithful copy. The bytes must be on
    // the disk before the copy takes the target's place: a late write error (a full disk, a
    // network share) shows here.
    if (copied != in.size() || ::fsync(out.handle()) != 0 || out.size() != copied || !out.commit())
        return CopyResult::Failed;
    if (QFileInfo(to).size() != copied)
        return CopyResult::Failed;
    return CopyResult::Copied;
}

} // namespace platform
