// Copies cut short: the hidden temporary file a killed backup leaves beside its target goes at
// the next copy to that target, and nothing else does: not a file of another name, nor the
// temporary file of a copy still running in another process.

#include "datafiles.h"
#include "environment.h"
#include "platform/db/copy.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace testing_support;

namespace {

// Every hidden file beside `target` whose name starts with ".<target's name>.".
QStringList hiddenBeside(const QString& target) {
    const QFileInfo info(target);
    return info.absoluteDir().entryList({u"."_s + info.fileName() + u".*"_s},
                                        QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Starts a backup of `source` to `target` in another process and returns its id once the
// copy's temporary file beside the target holds pages; -1 if the copy ended before that.
pid_t copyUnderWay(const QString& source, const QString& target) {
    const QStringList before = hiddenBeside(target);
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(db::backupDatabase(source, target, kDataKey).ok() ? 0 : 1);
    QElapsedTimer t;
    t.start();
    while (child > 0 && t.elapsed() < 20000) {
        for (const QString& name : hiddenBeside(target)) {
            if (!before.contains(name) && !name.endsWith(u"-journal"_s) &&
                QFileInfo(QFileInfo(target).absoluteDir().filePath(name)).size() > 0)
                return child;
        }
        if (::waitpid(child, nullptr, WNOHANG) == child)
            return -1;
        ::usleep(100);
    }
    return -1;
}

QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class CopyTest : public QObject {
    Q_OBJECT
private slots:
    void killedCopyLeavesNothingBehind();
};

void CopyTest::killedCopyLeavesNothingBehind() {
    TestEnvironment env;
    const QString source = env.dataFile();
    QVERIFY(insertNotes(source, 20000));
    const QString target = env.scratch(u"copia.mdb"_s);
    const QDir folder = QFileInfo(target).absoluteDir();

    // A copy killed part way leaves its temporary file (and maybe its journal) behind.
    const pid_t killed = copyUnderWay(source, target);
    QVERIFY(killed > 0);
    QCOMPARE(::kill(killed, SIGKILL), 0);
    QCOMPARE(::waitpid(killed, nullptr, 0), killed);
    const QStringList leftovers = hiddenBeside(target);
    QVERIFY(!leftovers.isEmpty());

    // Files of other names and forms, which are nobody's business but their owner's.
    const QStringList others = {u".copia.mdb.abcde"_s,  u".copia.mdb.abcdefg"_s,
                                u".copia.mdb.abc-ef"_s, u".copia.mdb.abcdef.txt"_s,
                                u"copia.mdb.abcdef"_s,  u".outra.mdb.abcdef"_s};
    QMap<QString, QByteArray> kept;
    for (const QString& name : others) {
        QFile f(folder.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("alheio: " + name.toUtf8());
        f.close();
        kept.insert(name, bytes(folder.filePath(name)));
    }
    // A link of the very form, to someone's file elsewhere.
    const QString elsewhere = env.scratch(u"alheio.txt"_s);
    QVERIFY(QFile::copy(folder.filePath(others[0]), elsewhere));
    QVERIFY(QFile::link(elsewhere, folder.filePath(u".copia.mdb.Lig4ao"_s)));

    // The next backup (in another process) removes the leftover; a backup to the same target
    // started while that one is still under way leaves its file alone, and both succeed.
    const pid_t running = copyUnderWay(source, target);
    QVERIFY(running > 0);
    const db::CopyResult r = db::backupDatabase(source, target, kDataKey);
    int status = 0;
    QCOMPARE(::waitpid(running, &status, 0), running);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);

    QCOMPARE(integrity(target), u"ok"_s);
    QCOMPARE(rowCount(target), 20000LL);
    for (const QString& name : leftovers)
        QVERIFY2(!folder.exists(name), qPrintable(name));
    QStringList expected = others;
    expected.removeAll(u"copia.mdb.abcdef"_s);
    expected.removeAll(u".outra.mdb.abcdef"_s);
    expected << u".copia.mdb.Lig4ao"_s;
    expected.sort();
    QCOMPARE(hiddenBeside(target), expected);
    for (auto it = kept.constBegin(); it != kept.constEnd(); ++it)
        QCOMPARE(bytes(folder.filePath(it.key())), it.value());
    QCOMPARE(bytes(elsewhere), kept.value(others[0]));
}

PANDORIM_CORE_TEST_MAIN(CopyTest)
#include "test_copy.moc"
