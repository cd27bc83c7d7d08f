#pragma once
// Conversion of a data file of an older layout version to the current one, in place.
//
// The conversion is an ordered list of steps, one per version: a file is taken through each
// step from its own version to the current one, every step checked before it is kept, so no
// file skips a step. It works on the file the path names: a symbolic link (to another disk, a
// share) is followed as the system follows it (files.h: followLinks) and stays a link, and the
// converted file takes the old one's permissions and group. The whole of it runs under an exclusive
// lock on "<file>.atualizando" beside the file: a second copy of the program that meets the same
// file at the same moment waits there, then finds the file converted and leaves it alone.
//
// Version 1 to 2 (1 KB cipher pages and no key column in compromisso, anotacoes, senhas and
// lucrodesp: every file made before version 2, and every backup of one) makes the file anew:
//   1. a new file ".<name>.pandorim-conversao-v2" beside it (the marker tells it from any file
//      of the user's), readable by this user only, made from the
//      schema of the build (schema_sql.h: 4 KB cipher pages, HMAC on, the same key text) less
//      what the later steps add, with user_version 2;
//   2. the old file attached to it, and every table's rows copied in one transaction in rowid
//      order, each row keeping its rowid as its "código" (so the order of the rows is kept and
//      código keeps its values where a table had one); the old file is only read (the
//      transaction also keeps other writers off it while the rows are copied);
//   3. the new file checked: PRAGMA integrity_check is "ok", the version is 2 and every table
//      holds as many rows as the old one;
//   4. the old file kept beside it under "<name>.versao1<.ext>" (a free name: "-2", "-3"...
//      are added when taken) and the new file, given the old one's permissions, renamed into
//      its place.
// Any failure removes the new file and leaves the old one where it was, untouched, and
// returns false with the reason. The copy goes through the engine (ATTACH and INSERT ...
// SELECT), never through SQLCipher's backup API, which fails across page sizes.
//
// Version 2 to 3 adds the index arquivos_nomearq in place, in one transaction that also raises
// the version and is checked (the index holds every row) before it is committed; a failure
// leaves the file as it was, at version 2.
//
// A file of version 4 (version 3 with month indexes on compromisso and agenda, written by
// earlier builds) is brought back to version 3 in place, in one transaction, where this user
// may change it and no other program holds it (another program's lock is waited for a tenth of a
// second at most: the step runs on the way to the first window); otherwise it is used as it is.

#include <QString>

#include <functional>

namespace db {

// Converts the file `path` names (opened with `keyText`) when its version is older than
// kSchemaVersion; nothing is done to a current file. True when the file can be used as it is
// afterwards (current, or of version 4); false, with the reason in *error, when it could not be
// read or converted (a file of a newer version is refused here as well). The reason is the user's
// to read: a file in a folder where this user may not write is told to need its one conversion in a
// folder where they can.
bool upgradeIfNeeded(const QString& path, const QString& keyText, QString* error = nullptr);

// The name the old file is kept under after a conversion of `path`, if it were done now.
QString keptOldFileName(const QString& path);

// Test hook: the steps at which a conversion can be made to fail.
enum class UpgradeStep { Copied, Checked, OldKept, Indexed };
// Makes the next conversions fail right after `step` (nullptr-like reset: call with
// resetUpgradeFault()).
void failUpgradeAfter(UpgradeStep step);
void resetUpgradeFault();
// Test hook: `hook` runs once, when the next conversion has ended well and before it returns
// (another program putting a file in the converted one's place at that moment).
// resetUpgradeFault() removes it too.
void runOnceAfterUpgrade(std::function<void()> hook);

} // namespace db
