#pragma once
// The registry keys the programs write, as they exist on this desktop.
//
// The only key is the Run key ("SOFTWARE\Microsoft\Windows\CurrentVersion\Run", in any case)
// under the machine's or the user's root: a text value there names a program that starts with
// the user's session. Each value is one XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/<value name>.desktop, that starts the program whose path the
// value holds. The machine's Run key lands in the same per-user folder: nothing here ever
// writes a system-wide entry. An empty value keeps the entry, switched off (Hidden=true).
//
// Every other key does not exist: opening it fails and nothing changes. Nothing is created
// but the entry itself and its folder.

#include <QString>

#include <cstdint>

namespace platform::registry {

// Predefined root keys.
inline constexpr std::uint32_t kClassesRoot = 0x80000000u;
inline constexpr std::uint32_t kCurrentUser = 0x80000001u;
inline constexpr std::uint32_t kLocalMachine = 0x80000002u;
inline constexpr std::uint32_t kUsers = 0x80000003u;
inline constexpr std::uint32_t kPerformanceData = 0x80000004u;
inline constexpr std::uint32_t kCurrentConfig = 0x80000005u;
inline constexpr std::uint32_t kDynData = 0x80000006u;

// Result codes of the calls below; 0 is success.
inline constexpr long kOk = 0;
inline constexpr long kNotFound = 2;          // the key does not exist
inline constexpr long kInvalidHandle = 6;     // not a key opened by openKey
inline constexpr long kWriteFault = 29;       // the entry could not be written
inline constexpr long kInvalidParameter = 87; // a value name or value that cannot be stored

// A key opened by openKey; 0 is none.
using Key = std::int32_t;

// Opens an existing key for writing; `key` receives its handle (0 on failure).
long openKey(std::uint32_t root, const QString& subKey, Key& key);
// Sets a text value of an open key. Under the Run key the value is the full path of one
// program, started without arguments; the empty text switches the entry off. A value name
// that is empty, "." or "..", or holds "/" or a control character, and a path holding a
// control character other than tab, line feed or carriage return, are refused.
long setTextValue(Key key, const QString& name, const QString& value);
long closeKey(Key key);

// The autostart entry that stands for the Run value `name`.
QString autostartFile(const QString& name);
// The Exec value of an entry that starts `program`: the path as one quoted argument, with
// the escapes of the Desktop Entry format (quoting, "%%", then the string escapes), so a path
// with blanks or shell characters stays one program. A path holding "%" is handed as that
// quoted argument to /bin/sh running the fixed script `exec "$1"`, since GLib-based desktops
// refuse an entry whose first word, still with its "%%", names no file.
QString execLine(const QString& program);

} // namespace platform::registry
