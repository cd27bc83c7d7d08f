#pragma once
// The database engine (SQLCipher, and the crypto library it is built on) is loaded by the
// program itself, the first time it is needed, not by the system's loader before main: the
// two libraries take about a millisecond to map and relocate, which the start-up spends on a
// worker thread (the one that derives the data file's key) instead of before its first step.
//
// Every engine function the program calls loads the engine first, so nothing else needs to
// know; loadEngine() only says when it happens.

namespace db {

// Loads the engine once per process; later calls return at once. A library that cannot be
// loaded ends the program with a message that names it, as the system's loader would have.
void loadEngine();
// Whether the engine's library is in the process (loaded by loadEngine or by anyone else).
bool engineLoaded();

} // namespace db
