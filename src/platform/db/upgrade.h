#pragma once
// Conversion of a data file of an older layout version to the current one, in place.
//
// Version 1 files (every file made before version 2, and every backup of one) have 1 KB
// cipher pages and no key column in compromisso, anotacoes, senhas and lucrodesp. They are
// converted once, the first time the connection routine meets one:
//   1. an exclusive lock on "<file>.atualizando" beside the file: a second copy of the
//      program that meets the same file at the same moment waits here, then finds the file
//      converted and leaves it alone;
//   2. a new file "<file>.versao2.tmp" beside it, made from the schema of the build
//      (schema_sql.h: 4 KB cipher pages, HMAC on, the same key text, the current user_version);
//   3. the old file attached to it, and every table's rows copied in one transaction in
//      rowid order, each row keeping its rowid as its "código" (so the order of the rows
//      is kept and código keeps its values where a table had one); the old file is only
//      read (the transaction also keeps other writers off it while the rows are copied);
//   4. the new file checked: PRAGMA integrity_check is "ok", the version is current and every
//      table holds as many rows as the old one;
//   5. the old file kept beside it under "<name>.versao1<.ext>" (a free name: "-2", "-3"...
//      are added when taken) and the new file renamed into its place.
// Any failure removes the new file and leaves the old one where it was, untouched, and
// returns false with the reason. The copy goes through the engine (ATTACH and INSERT ...
// SELECT), never through SQLCipher's backup API, which fails across page sizes. A version 1
// file becomes a file of the current version at once.
//
// Version 2 files lack only the index arquivos_nomearq: it is made in place, under the same
// lock, in one transaction that also raises the version and is checked (the index holds
// every row) before it is committed; a failure leaves the file as it was.

#include <QString>

namespace db {

// Converts the file at `path` (opened with `keyText`) when its version is older than
// kSchemaVersion; nothing is done to a current file. True when the file is current
// afterwards; false, with the reason in *error, when it could not be read or converted (a
// file of a newer version is refused here as well).
bool upgradeIfNeeded(const QString& path, const QString& keyText, QString* error = nullptr);

// The name the old file is kept under after a conversion of `path`, if it were done now.
QString keptOldFileName(const QString& path);

// Test hook: the steps at which a conversion can be made to fail.
enum class UpgradeStep { Copied, Checked, OldKept, Indexed };
// Makes the next conversions fail right after `step` (nullptr-like reset: call with
// resetUpgradeFault()).
void failUpgradeAfter(UpgradeStep step);
void resetUpgradeFault();

} // namespace db
