#pragma once
// The files a copy of the data file (copy.h) handles beside its target: its own temporary file,
// the sweep of those that copies killed part way left there, and the engine's write lock on the
// file the copy replaces.

#include <QByteArray>
#include <QString>

#include <functional>

struct sqlite3;
struct sqlite3_file;

namespace db {

// The temporary file of a copy: ".<target's name>.pandorim-copia-XXXXXX" beside the target (the
// marker, then six letters or digits at random), locked for as long as the copy that made it
// lives. Only this program writes a name with that marker: the sweep of leftovers takes nothing
// else for its own (".copia.mdb.antigo" is a user's file). The lock is an open file description
// lock on its first byte, which SQLite never locks and which SQLite's own closing of the file
// does not let go. A copy killed part way leaves the file unlocked: the next copy to that target
// removes it (removeLeftovers).
class TempBeside {
public:
    TempBeside() = default;
    ~TempBeside();
    TempBeside(const TempBeside&) = delete;
    TempBeside& operator=(const TempBeside&) = delete;

    // Creates the file (mode 0600) and locks it. On failure, why not in *why (and whether for
    // lack of space in *diskFull), with nothing left behind: a copy never runs on a file it does
    // not hold locked.
    bool create(const QString& target, QString* why, bool* diskFull);
    QString path() const { return path_; }

private:
    int fd_ = -1;
    QString path_;
};

// Removes what copies to `target` that were killed part way left beside it: their temporary
// files and those files' journals. A file of that name that another copy still holds locked is
// left alone, and so is every other file.
void removeLeftovers(const QString& target);

// The engine's own write lock on a file that is about to be replaced, taken through the
// engine's file layer: no page is read, so it holds a data file of any page size or key, and a
// damaged one. While it is held no other program is part way through a change to the file, nor
// can one begin: whatever another program commits lands before the lock or, once the file is
// replaced, is refused as a change to a file that was moved. Another program's change under way
// is waited out for the engine's busy time, trying every millisecond, and never held up: the
// lock is let go between tries.
//
// The lock is on the file the name named when it was opened, and a rename goes by the name: while
// the lock is waited for, another file may be renamed into that name (and be written by another
// program). Held therefore means that the name still names the locked file; otherwise the lock
// is let go and the file counts as one in use.
class WriteLock {
public:
    WriteLock() = default;
    ~WriteLock() { release(); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    enum class Result { Held, ReadOnly, Failed };
    // ReadOnly: the file opens only for reading here, so no write lock can be had on it.
    Result take(const QString& path, QString* why);
    void release();
    bool held() const { return file_ != nullptr; }
    // Whether the lock is held and the name it was taken by still names the locked file (not
    // another file renamed into its place, nor a link): only then may a rename replace it.
    bool stillNamed() const;

private:
    sqlite3* db_ = nullptr;
    sqlite3_file* file_ = nullptr;
    QByteArray name_;
};

// Test hook: `hook` is called with the path of each temporary file a copy makes, after creating
// it and before locking it (nullptr: none).
void onCopyTempCreated(void (*hook)(const QString& path));

// Test hook: `hook` runs once, the next time a copy finds the file it is about to replace held by
// another program, before it tries for the lock again.
void runOnceWhileTheLockWaits(std::function<void()> hook);

} // namespace db
