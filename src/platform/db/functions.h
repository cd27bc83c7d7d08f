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

#include <QByteArrayView>
#include <QString>

#include <string>
#include <string_view>

struct sqlite3;

namespace db {

// The text as a like() pattern that matches exactly that text, without regard to case:
// "%", "_" and the escape character itself are escaped. Use it with the same escape:
//     "DELETE FROM senhas WHERE descricao LIKE ? ESCAPE '\\'", {db::likeLiteral(texto)}
QString likeLiteral(const QString& text, QChar escape = QLatin1Char('\\'));

// The like() rule outside SQL, for many texts tested against one pattern (no escape
// character): the texts are folded once (foldForLike) and kept; a pattern then tests folded
// texts exactly as like() tests the texts themselves.
//
// The folded form is the UTF-8 of each code point in its folded form (malformed bytes as
// U+FFFD), so a pattern "%text%" without wildcards inside matches a text exactly when the
// folded text holds the folded "text" as a run of bytes (infix()).
std::string foldForLike(QByteArrayView utf8);
class LikeMatcher {
public:
    explicit LikeMatcher(QByteArrayView patternUtf8);
    ~LikeMatcher();
    LikeMatcher(const LikeMatcher&) = delete;
    LikeMatcher& operator=(const LikeMatcher&) = delete;
    // For "%text%" with no wildcard in "text" (and "text" not empty): the folded "text".
    const std::string* infix() const;
    bool matchesFolded(std::string_view folded) const;

private:
    struct Compiled;
    Compiled* compiled_;
    std::string infix_;
    bool plainInfix_ = false;
};

// Returns SQLITE_OK or the SQLite code of the failed registration.
int registerFunctions(sqlite3* handle);

} // namespace db
