#pragma once
// The table through which the main window reaches the procedures of the record kinds, list
// outputs, reports, media tools and other windows: a name maps to a procedure without
// arguments. A name that no unit has filled does nothing, so the shell never depends on the
// units built after it. Tests may replace an entry to see what ran.

#include <QString>

#include <functional>

namespace shell {

using Procedimento = std::function<void()>;

// Runs the named procedure; returns false when the name is not in the table.
bool chamar(const QString& nome);
bool existe(const QString& nome);
// Puts or replaces a procedure in the table (an empty function removes it).
void definir(const QString& nome, Procedimento p);
// Brings the table back to the program's own procedures.
void restaurarProcedimentos();

} // namespace shell
