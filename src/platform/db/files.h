#pragma once
// What the code that replaces a file shares (the copies, the conversion of an older file, the
// MP3 encoder): the file a path names, this program's own files made beside it (locked while
// they live, swept once left over), the permissions a new file takes from the one it replaces,
// and the sync of a folder after a rename; and the look that learns a data file's cipher page size
// before it is opened for real.

#include <QByteArray>
#include <QString>

#include <functional>

struct sqlite3;

namespace db {

// The cipher page sizes a data file is looked at with, newest format first (4096: every file
// made now; 1024: version 1), then the other sizes SQLCipher allows.
inline constexpr int kCipherPageSizes[] = {4096, 1024, 2048, 8192, 16384, 32768, 65536};

// The file a path names, as the system resolves it when it opens the path: every link on the
// way is followed, a relative one from the folder it really lies in (never from the folder as
// written, which may itself be reached through a link), and ".." steps back from the real
// folder. A link to a file that is not there yet is followed too, one link at a time, so that
// what replaces "the file" replaces that file and not the link. The path itself when the links
// go round in a circle (more than 40 of them, as the system counts) or a folder on the way is
// missing.
QString followLinks(const QString& path);

// The name of a file of this program's own beside the file named `fileName`, in its folder:
// ".<fileName>.pandorim-<what>", hidden and marked as no user names a file. Only a name of this
// form is ever removed as a leftover of a copy or conversion cut short.
QString ownNameBeside(const QString& fileName, const QString& what);

// How many letters or digits at random follow the name of a file createOwnBeside makes.
inline constexpr int kOwnRandomLetters = 6;

// Creates a new file of this program's own beside `target`, in the folder the path names:
// ownNameBeside(target's name, what) and then kOwnRandomLetters letters or digits at random,
// opened for reading and writing with O_EXCL and without following a link, with `mode`. Its
// descriptor, with its path in *path; -1 with errno set when the system refused it.
int createOwnBeside(const QString& target, const QString& what, int mode, QString* path);

// Whether `name` still names the file open on `fd` (the same device and inode, the name itself
// no link): only then may the name be removed as that file.
bool stillNames(int fd, const QByteArray& name);

// Files of this program's own beside a target live locked: the one that made the file holds
// an open file description lock on its first byte for as long as it works on it, and a sweep
// takes that lock to tell a live file from the leftover of a copy or conversion cut short
// (killed, or its computer off), whose lock went with it.
//
// Takes that lock on `fd`, without waiting: false, with errno set, while another holds it.
bool lockFirstByte(int fd);

// createOwnBeside, and the file locked at once (lockFirstByte, waiting while a sweep looks at
// it), so that no sweep takes it for a leftover; the lock lasts until the descriptor is closed.
// `created`, when set, is called with the path between the two steps. -1 with errno set when
// the system refused the file or its lock, with nothing left behind; *lockFailed tells which.
int createOwnLockedBeside(const QString& target, const QString& what, int mode, QString* path,
                          bool* lockFailed = nullptr,
                          const std::function<void(const QString&)>& created = {});

// Whether `name` is exactly ownNameBeside(targetName, what), kOwnRandomLetters letters or
// digits, then `suffix`: a name of this program's own and of nothing else.
bool isOwnName(const QString& name, const QString& targetName, const QString& what,
               const QString& suffix = QString());

// Removes, in the folder of `target`, the leftovers of copies or conversions to it that were
// cut short: the files named as createOwnBeside(target, what) names them (isOwnName, checked
// before removal) that no live holder keeps locked. A file that holds nothing yet and is less
// than a minute old is kept: it may be one between its two first steps. Links, folders, any
// other name and a file taken by another meanwhile are left alone. `removed`, when set, is
// called with the path of each file removed (for what goes with it).
void removeOwnLeftovers(const QString& target, const QString& what,
                        const std::function<void(const QByteArray&)>& removed = {});

// Gives `newFile` the permission bits of `oldFile` and, where the system allows it, its group
// (and its owner, for the superuser), so that the file renamed into its place is read and
// written by exactly whom the old one was. Nothing is done when `oldFile` is missing.
void takePermissionsOf(const QString& newFile, const QString& oldFile);

// Syncs the folder itself, so that a rename in it outlives a power cut.
bool syncFolder(const QString& folder);

// The form of the key and the cipher page size that read a data file, found on a read-only,
// immutable look at it: that look takes no lock and never plays a journal back, so that the open
// that follows rolls a hot journal back only with the file's own page size.
struct FileKey {
    int code = 0;     // SQLITE_OK when found; SQLITE_NOTADB when nothing read it; else why not
    QString message;  // why, for a failure other than SQLITE_NOTADB (failure.h)
    int pageSize = 0; // the cipher page size that read it
    QByteArray key;   // what sqlite3_key takes: the ready raw key or the key text
    bool raw = false; // key is the raw key
    QByteArray salt;  // the file's first bytes, as they were at the look
    bool ok() const { return pageSize != 0; }
};

// Looks at the encrypted file `absolutePath` with `keyText` (not empty). The page sizes are
// tried newest format first; a look that meets a page another program is writing at that
// moment is tried again a few times before the file is called unreadable. The size found is
// kept with the file's key (keycache.h): the same file (its salt) with no journal or log beside
// it is not looked at again.
FileKey findFileKey(const QString& absolutePath, const QString& keyText);

// Test hook: `hook` runs once, the next time findFileKey has read a file's salt and has not yet
// looked at the file (another program renaming a file into its place at that moment).
void runOnceBeforeTheLook(std::function<void()> hook);

// At start-up, while the window is built: derives the key of the data file at `path` on a
// worker thread and then learns its page size, so that the first action's open finds both.
void prepareInBackground(const QString& path, const QString& keyText);

// openAsLookedAt's answer when the file opened is not the one looked at (no SQLite code).
inline constexpr int kFileReplaced = -1;

// Opens `file` (a path or, with SQLITE_OPEN_URI in `flags`, a URI) and, where `key` holds a key,
// checks before any page is read that it is still the file looked at, then sets the key and the
// page size found. SQLITE_OK, kFileReplaced or SQLite's code; *out holds whatever handle SQLite
// gave, also on a failure, for the caller to close.
int openAsLookedAt(const QByteArray& file, int flags, const FileKey& key, sqlite3** out);

// The first bytes of the file open on `h` (its key's salt), read through SQLite's own
// descriptor before any page is read: an open compares it with FileKey::salt, so a file
// renamed into the place of the one looked at is told apart.
QByteArray openFileSalt(sqlite3* h);

} // namespace db
