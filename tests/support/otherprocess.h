#pragma once
// "The program" of a test in a process of its own, which the test may kill without ending
// itself: this test program run again, told by its environment what to do (its main looks
// there first). And what a test learns of the processes it started that way.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <sys/types.h>

namespace testing_support {

// Starts this test program again, without arguments, its environment this one's with `extra`
// added (a name in `extra` replaces the inherited one) and its standard output discarded. Its
// id, or -1.
pid_t runThisProgramAgain(const QMap<QByteArray, QByteArray>& extra);

// The processes whose arguments name a file called `fileName` (a path ending in that name).
QList<pid_t> processesNaming(const QString& fileName);

// Kills a process of this one's (SIGKILL) and waits for its end.
void killAndReap(pid_t id);

} // namespace testing_support
