#pragma once
// Copies of the data file: a backup, a restore, the copy made on exit.
//
// Every copy goes through the engine, never through the file's bytes:
//   - the source is opened with its key, which rolls a hot journal beside it back first, and
//     must hold the tables of the data file; the backup to restore must also pass
//     PRAGMA integrity_check and be read to its end, every page (the free ones too, which that
//     check never reads), before anything is touched (a backup of the data file is checked in
//     its copy, which a damaged source fails just the same). The pages read go to an encrypted
//     temporary file of the engine's, which no name names, never into memory: a temporary disk
//     without room for them fails the restore as a full disk;
//   - a read transaction is held on the source for the whole copy, and SQLite's online
//     backup API copies every page in one step inside it. A writer in another process can
//     not commit meanwhile: it waits on the lock (its busy timeout) and commits after the
//     copy, so the copy is one consistent snapshot and no committed write is lost;
//   - the copy is made in a temporary file beside the target, ".<name>.pandorim-copia-XXXXXX"
//     (a marker only this program writes, then six letters or digits), locked while the copy
//     lives (a copy that cannot lock it fails: it never runs unlocked), with the source's cipher
//     page size (the backup API must never run between files of two page sizes), and is checked
//     by opening it again with the key: integrity_check "ok" and the source's page count.
//     Only then is it renamed over the target. A journal or write-ahead log left beside the
//     target belongs to the file being replaced: it is moved aside (kept, with a clear name)
//     before the rename, so it can never be played back into the copy.
//   - a restore into a data file that opens with the key and has the backup's page size
//     goes through the backup API straight into it: the engine takes the write lock and a
//     failure part way rolls back to the old data. The engine reads each old page before it
//     writes over it, the free pages too, and a page that fails the cipher's check stops the
//     copy with the engine's generic error, whichever file it is in. The backup, still held, is
//     then read again to its end to tell; the data file is read the same way, and checked: a
//     damaged one (a page fails, or the engine's check finds it broken) is what a restore is
//     for, and is replaced as a file of another page size is. A copy stopped by anything else
//     (in use by another program, a file that may only be read, a full disk, a disk error)
//     leaves the data file as it was;
//   - a file that is replaced (an old backup, a data file of another page size or damaged) is
//     held under the engine's write lock, taken through its file layer, until the copy has
//     taken its place: a file that another program is part way through changing is that
//     program's, and the copy ends in its error (in use) with the file and that change as they
//     are. A busy file is never called damaged. The lock holds the file the name named when it
//     was taken, and the rename goes by the name: once the lock is held, and again just before
//     the rename, the name must still name the locked file. Another file renamed into its place
//     meanwhile, which another program may be writing, is not replaced: the copy ends as one
//     in use. Another program's lock is waited for busyTimeoutMs() (connection.h).
// A target that is a symbolic link is written through it: the file it names takes the copy, with
// that file's permissions and group. A failure leaves the target (and, for a restore, the data
// file) as it was, and leaves no temporary file behind. A copy killed part way leaves its
// temporary file (and its journal): every copy first removes such leftovers beside its target,
// those of exactly that form (the marker and six letters or digits) that no running copy holds
// locked, and nothing else: a user's ".copia.mdb.antigo" is not the copies' business. The
// temporary file, that sweep and the write lock are copyfiles.h's.

#include <QString>

namespace db {

enum class CopyStatus {
    Copied,        // the target now holds a checked copy of the source
    SameFile,      // source and target are one file: nothing was written
    SourceInvalid, // the source is no data file that opens with the key: nothing was written
    Failed,        // the copy failed (see error): the target is as it was
};

struct CopyResult {
    CopyStatus status = CopyStatus::Failed;
    QString error;            // why, in Portuguese, for anything but Copied and SameFile
    bool diskFull = false;    // the failure was a write refused for lack of space
    bool newerFormat = false; // SourceInvalid: a backup of a format newer than kNewestKnownVersion
    bool ok() const { return status == CopyStatus::Copied || status == CopyStatus::SameFile; }
};

// Copies the data file `source` to `target` (a backup, the exit copy), replacing it.
CopyResult backupDatabase(const QString& source, const QString& target, const QString& keyText);

// Restores the backup `backup` into the data file `dataFile` (which may be missing or
// damaged, but not in use by another program). A backup of a newer format than this program knows
// is refused (SourceInvalid, newerFormat): the programs could not open the data file it would
// leave.
CopyResult restoreDatabase(const QString& backup, const QString& dataFile, const QString& keyText);

// Whether `path` is a whole data file: it opens with the key, passes integrity_check and
// holds the data file's tables. On false, `error` tells why.
bool checkDatabase(const QString& path, const QString& keyText, QString* error = nullptr);

// The name a journal left beside `file` is moved to before `file` is replaced:
// "<file>-journal.antes-da-restauracao" (with "-2", "-3", ... when that is taken); a
// write-ahead log goes to "<file>-wal.antes-da-restauracao" the same way.
QString asideJournalName(const QString& file);

} // namespace db
