#pragma once
// The SQL functions every connection of ours carries.
//
//   like(pattern, text [, escape]) - replaces SQLite's own, so "x LIKE y" and
//       "x LIKE y ESCAPE z" use it too. Case-insensitive over all of Unicode (each
//       character compared in its case-folded form, as QString::toCaseFolded folds it);
//       "%" matches any run of characters, "_" exactly one. A character after the escape
//       character stands for itself. NULL in any argument gives NULL. Accents are not
//       folded: "alv%" does not find "Álvaro", "álv%" finds "ÁLVARO".
//   COLLATE PTBR - Brazilian Portuguese order without regard to case
//       ("Álvaro" < "Bruno" < "zé"), for ORDER BY of text columns.

#include <QString>

struct sqlite3;

namespace db {

// The text as a like() pattern that matches exactly that text, without regard to case:
// "%", "_" and the escape character itself are escaped. Use it with the same escape:
//     "DELETE FROM senhas WHERE descricao LIKE ? ESCAPE '\\'", {db::likeLiteral(texto)}
QString likeLiteral(const QString& text, QChar escape = QLatin1Char('\\'));

// Returns SQLITE_OK or the SQLite code of the failed registration.
int registerFunctions(sqlite3* handle);

} // namespace db
