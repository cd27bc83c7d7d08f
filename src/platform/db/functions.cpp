#include "platform/db/functions.h"

#include <QChar>
#include <QCollator>
#include <QLocale>
#include <QStringView>

#include <sqlcipher/sqlite3.h>

#include <string>
#include <vector>

namespace db {
namespace {

// Code points above the Unicode range mark the wildcards of a compiled pattern.
constexpr char32_t kAnyOne = 0x110000;
constexpr char32_t kAnyRun = 0x110001;
constexpr char32_t kReplacement = 0xFFFD;

// Reads one code point of UTF-8 at s[i], advancing i; malformed bytes give U+FFFD.
char32_t nextCodePoint(const unsigned char* s, int n, int& i) {
    const unsigned char c = s[i++];
    if (c < 0x80)
        return c;
    int extra;
    char32_t cp;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= n || (s[i] & 0xC0) != 0x80)
            return kReplacement;
        cp = (cp << 6) | (s[i++] & 0x3F);
    }
    return cp > 0x10FFFF ? kReplacement : cp;
}

char32_t fold(char32_t c) {
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

struct CompiledPattern {
    std::string source; // the pattern's UTF-8 text
    char32_t escape = 0;
    bool hasEscape = false;
    bool dangling = false; // ends with a lone escape character: matches nothing
    std::vector<char32_t> items;
    // Shapes that need no decoding of the text: only "%" (any text), and "%<ASCII>%" (the
    // ASCII characters, folded, found anywhere without regard to case).
    bool anything = false;
    bool asciiInfix = false;
    std::string infix;
};

// Fills the fast shapes of a compiled pattern.
void classify(CompiledPattern* cp) {
    const auto& it = cp->items;
    cp->anything = it.size() == 1 && it[0] == kAnyRun;
    if (it.size() < 3 || it.front() != kAnyRun || it.back() != kAnyRun)
        return;
    std::string infix;
    for (size_t k = 1; k + 1 < it.size(); ++k) {
        if (it[k] >= 0x80) // a wildcard or a character beyond ASCII
            return;
        infix.push_back(char(it[k]));
    }
    cp->asciiInfix = true;
    cp->infix = std::move(infix);
}

unsigned char asciiLower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

// Whether the folded ASCII `needle` occurs in the UTF-8 `text` without regard to ASCII case.
// ASCII bytes in UTF-8 are always whole characters, so a hit is a hit of the full rule too.
bool containsAsciiFolded(const unsigned char* text, int n, const std::string& needle) {
    const int m = int(needle.size());
    if (m > n)
        return false;
    const auto* nd = reinterpret_cast<const unsigned char*>(needle.data());
    const unsigned char first = nd[0];
    const unsigned char firstUpper = (first >= 'a' && first <= 'z') ? first - 32 : first;
    for (int i = 0; i + m <= n; ++i) {
        if (text[i] != first && text[i] != firstUpper)
            continue;
        int k = 1;
        while (k < m && asciiLower(text[i + k]) == nd[k])
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

bool isAscii(const unsigned char* s, int n) {
    for (int i = 0; i < n; ++i)
        if (s[i] >= 0x80)
            return false;
    return true;
}

CompiledPattern* compile(const unsigned char* p, int n, bool hasEscape, char32_t escape) {
    auto* cp = new CompiledPattern;
    cp->source.assign(reinterpret_cast<const char*>(p), size_t(n));
    cp->hasEscape = hasEscape;
    cp->escape = escape;
    int i = 0;
    while (i < n) {
        const char32_t c = nextCodePoint(p, n, i);
        if (hasEscape && c == escape) {
            if (i >= n) {
                cp->dangling = true;
                break;
            }
            cp->items.push_back(fold(nextCodePoint(p, n, i)));
        } else if (c == '%') {
            if (cp->items.empty() || cp->items.back() != kAnyRun)
                cp->items.push_back(kAnyRun);
        } else if (c == '_') {
            cp->items.push_back(kAnyOne);
        } else {
            cp->items.push_back(fold(c));
        }
    }
    classify(cp);
    return cp;
}

bool matches(const std::vector<char32_t>& pat, const std::vector<char32_t>& txt) {
    const size_t m = pat.size();
    const size_t n = txt.size();
    size_t p = 0, t = 0;
    size_t starP = size_t(-1), starT = 0;
    while (t < n) {
        if (p < m && (pat[p] == kAnyOne || pat[p] == txt[t])) {
            ++p;
            ++t;
        } else if (p < m && pat[p] == kAnyRun) {
            starP = p++;
            starT = t;
        } else if (starP != size_t(-1)) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < m && pat[p] == kAnyRun)
        ++p;
    return p == m;
}

void deletePattern(void* p) {
    delete static_cast<CompiledPattern*>(p);
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const auto* pattern = sqlite3_value_text(argv[0]);
    const int patternBytes = sqlite3_value_bytes(argv[0]);
    const auto* text = sqlite3_value_text(argv[1]);
    const int textBytes = sqlite3_value_bytes(argv[1]);
    if (!pattern || !text)
        return; // NULL
    bool hasEscape = false;
    char32_t escape = 0;
    if (argc == 3) {
        const auto* esc = sqlite3_value_text(argv[2]);
        const int escBytes = sqlite3_value_bytes(argv[2]);
        if (!esc)
            return;
        int i = 0;
        if (escBytes > 0)
            escape = nextCodePoint(esc, escBytes, i);
        if (escBytes == 0 || i != escBytes) {
            sqlite3_result_error(ctx, "a expressão ESCAPE deve ser um único caractere", -1);
            return;
        }
        hasEscape = true;
    }

    auto* compiled = static_cast<CompiledPattern*>(sqlite3_get_auxdata(ctx, 0));
    bool fresh = false;
    if (!compiled || compiled->hasEscape != hasEscape || compiled->escape != escape ||
        compiled->source.size() != size_t(patternBytes) ||
        compiled->source.compare(0, std::string::npos, reinterpret_cast<const char*>(pattern),
                                 size_t(patternBytes)) != 0) {
        compiled = compile(pattern, patternBytes, hasEscape, escape);
        fresh = true;
    }

    bool result = false;
    if (compiled->dangling) {
        result = false;
    } else if (compiled->anything) {
        result = true;
    } else if (compiled->asciiInfix && containsAsciiFolded(text, textBytes, compiled->infix)) {
        result = true;
    } else if (compiled->asciiInfix && isAscii(text, textBytes)) {
        // An ASCII text folds to its ASCII lower case: the search above was the whole test.
        result = false;
    } else {
        // Beyond ASCII some characters fold onto ASCII ones (the Kelvin sign onto "k"): the
        // full rule over the folded text.
        thread_local std::vector<char32_t> folded;
        folded.clear();
        int i = 0;
        while (i < textBytes)
            folded.push_back(fold(nextCodePoint(text, textBytes, i)));
        result = matches(compiled->items, folded);
    }
    sqlite3_result_int(ctx, result ? 1 : 0);
    // SQLite may drop the pattern at once (and delete it), so this comes last.
    if (fresh)
        sqlite3_set_auxdata(ctx, 0, compiled, deletePattern);
}

void toUtf16(const unsigned char* s, int n, std::u16string& out) {
    out.clear();
    int i = 0;
    while (i < n) {
        const char32_t c = nextCodePoint(s, n, i);
        if (c < 0x10000) {
            out.push_back(char16_t(c));
        } else {
            out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
}

// Letters, digits and the space of ASCII: the Brazilian order of texts made only of these
// is the byte order of their lower-case forms (space < digits < letters, case ignored).
bool plainAscii(unsigned char c) {
    const unsigned char l = c | 0x20;
    return c == ' ' || (c >= '0' && c <= '9') || (l >= 'a' && l <= 'z');
}

int ptbrCompare(void*, int n1, const void* s1, int n2, const void* s2) {
    // Most names differ within a plain ASCII beginning: there the first differing pair of
    // characters decides, as the full collation would, without decoding anything.
    const auto* p1 = static_cast<const unsigned char*>(s1);
    const auto* p2 = static_cast<const unsigned char*>(s2);
    const int common = n1 < n2 ? n1 : n2;
    int i = 0;
    for (; i < common && plainAscii(p1[i]) && plainAscii(p2[i]); ++i) {
        const unsigned char a = p1[i] >= 'A' && p1[i] <= 'Z' ? p1[i] | 0x20 : p1[i];
        const unsigned char b = p2[i] >= 'A' && p2[i] <= 'Z' ? p2[i] | 0x20 : p2[i];
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (i == n1 && i == n2)
        return 0;
    // One is a beginning of the other and the longer goes on with a letter, digit or space.
    if (i == n1 && plainAscii(p2[i]))
        return -1;
    if (i == n2 && plainAscii(p1[i]))
        return 1;

    thread_local QCollator collator = [] {
        QCollator c{QLocale(QLocale::Portuguese, QLocale::Brazil)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    thread_local std::u16string a, b;
    toUtf16(static_cast<const unsigned char*>(s1), n1, a);
    toUtf16(static_cast<const unsigned char*>(s2), n2, b);
    const int r = collator.compare(QStringView(a.data(), qsizetype(a.size())),
                                   QStringView(b.data(), qsizetype(b.size())));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

} // namespace

std::string foldForLike(QByteArrayView utf8) {
    std::string out;
    out.reserve(size_t(utf8.size()));
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const int n = int(utf8.size());
    int i = 0;
    while (i < n) {
        const char32_t c = fold(nextCodePoint(s, n, i));
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

struct LikeMatcher::Compiled : CompiledPattern {};

LikeMatcher::LikeMatcher(QByteArrayView patternUtf8) : compiled_(new Compiled) {
    CompiledPattern* cp = compile(reinterpret_cast<const unsigned char*>(patternUtf8.data()),
                                  int(patternUtf8.size()), false, 0);
    static_cast<CompiledPattern&>(*compiled_) = std::move(*cp);
    delete cp;
    const auto& it = compiled_->items;
    plainInfix_ = it.size() >= 3 && it.front() == kAnyRun && it.back() == kAnyRun;
    for (size_t k = 1; plainInfix_ && k + 1 < it.size(); ++k) {
        const char32_t c = it[k];
        if (c == kAnyOne || c == kAnyRun) {
            plainInfix_ = false;
            break;
        }
        char buf[4];
        int len = 0;
        if (c < 0x80) {
            buf[len++] = char(c);
        } else if (c < 0x800) {
            buf[len++] = char(0xC0 | (c >> 6));
            buf[len++] = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            buf[len++] = char(0xE0 | (c >> 12));
            buf[len++] = char(0x80 | ((c >> 6) & 0x3F));
            buf[len++] = char(0x80 | (c & 0x3F));
        } else {
            buf[len++] = char(0xF0 | (c >> 18));
            buf[len++] = char(0x80 | ((c >> 12) & 0x3F));
            buf[len++] = char(0x80 | ((c >> 6) & 0x3F));
            buf[len++] = char(0x80 | (c & 0x3F));
        }
        infix_.append(buf, size_t(len));
    }
}

LikeMatcher::~LikeMatcher() {
    delete compiled_;
}

const std::string* LikeMatcher::infix() const {
    return plainInfix_ ? &infix_ : nullptr;
}

bool LikeMatcher::matchesFolded(std::string_view folded) const {
    // The folded text is read back code point by code point: folding it again changes
    // nothing, so the rule runs on the same code points as like() would.
    thread_local std::vector<char32_t> txt;
    txt.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(folded.data());
    const int n = int(folded.size());
    int i = 0;
    while (i < n)
        txt.push_back(nextCodePoint(s, n, i));
    return matches(compiled_->items, txt);
}

QString likeLiteral(const QString& text, QChar escape) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == escape)
            out += escape;
        out += c;
    }
    return out;
}

int registerFunctions(sqlite3* handle) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_function_v2(handle, "like", 2, flags, nullptr, likeFunction, nullptr,
                                        nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(handle, "like", 3, flags, nullptr, likeFunction, nullptr,
                                        nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc =
            sqlite3_create_collation_v2(handle, "PTBR", SQLITE_UTF8, nullptr, ptbrCompare, nullptr);
    return rc;
}

} // namespace db
