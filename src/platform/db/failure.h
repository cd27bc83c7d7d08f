#pragma once
// What the user reads when the engine or the system fails under the data layer: a short
// Portuguese sentence that says what is wrong and, where that is clear, what to do. Every text
// the layer gives for a failure of the engine comes from here, so the windows show it after
// their own fixed text ("Ocorreu o seguinte erro ao tentar incluír os dados: ...").
//
// The failures a user can meet have a sentence of their own: a file that may only be read, a
// file in use by another program, a full disk, a file that is not a data file of this program or
// is damaged, a file or folder that cannot be opened, a read or write error of the disk, no
// permission, a text too long. Any other failure is named by the engine's code, with the
// engine's own text after it for whoever gives support.

#include <QString>

struct sqlite3;

namespace db {

// The description of the engine's result `code` (primary or extended). `engineText` is the
// engine's own text, shown only for a code that has no sentence of its own (the engine's
// standard text for the code when empty). `systemError` is the errno the engine met under a
// failure to open, read or write a file (SQLITE_CANTOPEN, SQLITE_IOERR); 0 when not known.
QString describeFailure(int code, const QString& engineText = QString(), int systemError = 0);

// The last failure on the connection `h`: its extended code, its text and, for a file that
// could not be opened, read or written, the system's reason (for a journal that the file's folder
// does not let it make, the folder's). A null handle is a connection the engine had no memory to
// make.
QString describeFailure(sqlite3* h);

// The system's error (errno) behind the failure `code` on the connection `h`: known only where
// the engine could not open, read or write a file (SQLITE_CANTOPEN, SQLITE_IOERR); 0 for any
// other failure, where what the connection holds may be left from an earlier one.
int systemErrorBehind(sqlite3* h, int code);

// Why this user may not make files in `folder`, by the system's own check of the rights the
// process has now: EACCES, EPERM or EROFS; 0 when it may, or when the check failed for another
// reason (the folder missing).
int folderRefusesWriting(const QString& folder);
// The same for writing the existing file `file`.
int fileRefusesWriting(const QString& file);

// A system error (errno) as a short Portuguese clause, to follow a text that names the file:
// "não foi possível criar um arquivo em /x: sem permissão de acesso".
QString describeSystemError(int error);

// The same clause for a system error that the toolkit has already put into words (a file's
// errorString(), which is the system's own English text for all but a few errors); the text
// itself when it is no system error's.
QString describeSystemText(const QString& text);

} // namespace db
