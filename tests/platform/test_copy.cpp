// Copies cut short: the hidden temporary file a killed backup leaves beside its target goes at
// the next copy to that target, and nothing else does: not a user's file of a name like it, nor
// the temporary file of a copy still running in another process, which holds its file locked
// even when a sweep looks at it the moment it is made. And a copy that waited for another
// program's lock on the file it replaces replaces no other file that took its name meanwhile.
// A restore reads every page of the backup, and of a data file whose copy stopped, without holding
// a copy of either in memory: the pages go to a temporary file, and a temporary disk too full for
// them fails the restore as a full disk, never as damage.

#include "datafiles.h"
#include "environment.h"
#include "platform/db/connection.h"
#include "platform/db/copy.h"
#include "platform/db/copyfiles.h"
#include "platform/db/files.h"
#include "smalldisk.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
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

// Kills a backup of `source` to `target` part way; returns what it left beside the target.
QStringList killedCopy(const QString& source, const QString& target) {
    const QStringList before = hiddenBeside(target);
    const pid_t killed = copyUnderWay(source, target);
    if (killed <= 0 || ::kill(killed, SIGKILL) != 0 || ::waitpid(killed, nullptr, 0) != killed)
        return {};
    QStringList left = hiddenBeside(target);
    for (const QString& name : before)
        left.removeAll(name);
    return left;
}

// Writes `content` to `path`, its time of change set an hour back.
bool writeHourOld(const QString& path, const QByteArray& content) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size() && f.flush() &&
           f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                         QFileDevice::FileModificationTime);
}

// What a sweep's look at a copy's new file found, for copyHoldsItsFileLocked.
enum class Probe { NotRun, HeldByTheCopy, NeverHeld, Failed };
std::atomic<Probe> g_probe{Probe::NotRun};
std::thread g_prober;

// The copy has just made its file: a sweep is looking at it at that moment and holds its lock.
// It lets go shortly after; from then on until the file takes the target's place, the copy must
// hold it, or a third copy's sweep would remove it.
void sweepLooksAtNewFile(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    const int fd = ::open(file.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 || !db::lockFirstByte(fd)) {
        g_probe = Probe::Failed;
        return;
    }
    g_prober = std::thread([fd, file] {
        ::usleep(20000);
        ::close(fd);
        for (;;) {
            const int f = ::open(file.constData(), O_RDWR | O_CLOEXEC);
            if (f < 0) {
                g_probe = Probe::NeverHeld; // in place, and never held
                return;
            }
            const bool free = db::lockFirstByte(f);
            const int e = errno;
            ::close(f);
            if (!free) {
                g_probe = e == EAGAIN || e == EACCES ? Probe::HeldByTheCopy : Probe::Failed;
                return;
            }
            ::usleep(200);
        }
    });
}

// Points the engine's temporary files at `folder` while it lives.
class EngineTemporaryFolder {
public:
    explicit EngineTemporaryFolder(const QString& folder) {
        sqlite3_temp_directory = sqlite3_mprintf("%s", QFile::encodeName(folder).constData());
    }
    ~EngineTemporaryFolder() {
        sqlite3_free(sqlite3_temp_directory);
        sqlite3_temp_directory = nullptr;
    }
    EngineTemporaryFolder(const EngineTemporaryFolder&) = delete;
    EngineTemporaryFolder& operator=(const EngineTemporaryFolder&) = delete;
};

// Overwrites 64 bytes inside the page `page` (counted from 1) of a file of 4 KB pages.
bool damagePage(const QString& path, qint64 page) {
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.seek((page - 1) * 4096 + 200) &&
           f.write(QByteArray(64, 'x')) == 64;
}

} // namespace

class CopyTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void killedCopyLeavesNothingBehind();
    void copyHoldsItsFileLocked();
    void copyThatWaitedReplacesNoOtherFile_data();
    void copyThatWaitedReplacesNoOtherFile();
    void restoreHoldsNoCopyOfAFileInMemory_data();
    void restoreHoldsNoCopyOfAFileInMemory();
    void restoreWithNoRoomForTemporaryFilesFails();

private:
    QTemporaryDir kept;
    QString large; // a backup of over 25 MB, 4 KB pages, made once
    qint64 largeNotes = 0;
};

void CopyTest::initTestCase() {
    QVERIFY(kept.isValid());
    large = kept.filePath(u"grande.mdb"_s);
    QVERIFY(makeDataFile(large, 4096));
    db::Connection c;
    QVERIFY2(c.open(large, kDataKey), qPrintable(c.lastError()));
    QVERIFY2(c.execute(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                       "i < 13000) INSERT INTO anotacoes (titulo, anotacoes) SELECT 'nota ' || "
                       "i, hex(randomblob(700)) FROM n"_s),
             qPrintable(c.lastError()));
    largeNotes = c.scalar(u"SELECT count(*) FROM anotacoes"_s).toLongLong();
    c.close();
    QVERIFY(QFileInfo(large).size() > 25 * 1024 * 1024);
}

void CopyTest::killedCopyLeavesNothingBehind() {
    TestEnvironment env;
    const QString source = env.dataFile();
    QVERIFY(insertNotes(source, 20000));
    const QString target = env.scratch(u"copia.mdb"_s);
    const QDir folder = QFileInfo(target).absoluteDir();

    // A copy killed part way leaves its temporary file (and maybe its journal) behind.
    const QStringList leftovers = killedCopy(source, target);
    QVERIFY(!leftovers.isEmpty());

    // Files of other names and forms, which are nobody's business but their owner's: not empty
    // and an hour old, as a user's own files are. Words of six letters are names users pick.
    const QStringList others = {u".copia.mdb.antigo"_s,
                                u".copia.mdb.backup"_s,
                                u".copia.mdb.2024ab"_s,
                                u".copia.mdb.antigo-journal"_s,
                                u".copia.mdb.abcde"_s,
                                u".copia.mdb.abcdefg"_s,
                                u".copia.mdb.abc-ef"_s,
                                u".copia.mdb.abcdef.txt"_s,
                                u".copia.mdb.pandorim-copia-abcde"_s,
                                u".copia.mdb.pandorim-copia-abcdefg"_s,
                                u".copia.mdb.pandorim-copia-abc-ef"_s,
                                u".copia.mdb.pandorim-copia-abcdef.txt"_s,
                                u".copia.mdb.pandorim-copia-abcdef-journal.txt"_s,
                                u"copia.mdb.pandorim-copia-abcdef"_s,
                                u".outra.mdb.pandorim-copia-abcdef"_s};
    QMap<QString, QByteArray> kept;
    for (const QString& name : others) {
        QVERIFY(writeHourOld(folder.filePath(name), "alheio: " + name.toUtf8()));
        kept.insert(name, bytes(folder.filePath(name)));
    }
    // A link of the very form, to someone's file elsewhere.
    const QString elsewhere = env.scratch(u"alheio.txt"_s);
    QVERIFY(QFile::copy(folder.filePath(others[0]), elsewhere));
    QVERIFY(QFile::link(elsewhere, folder.filePath(u".copia.mdb.pandorim-copia-Lig4ao"_s)));
    // Copies' files of the very form that hold nothing yet: one made a minute ago or more, which
    // no copy holds (killed before it locked it), goes; a new one may be a copy's between its
    // two first steps, and stays.
    QVERIFY(writeHourOld(folder.filePath(u".copia.mdb.pandorim-copia-Vazio1"_s), QByteArray()));
    const QString young = folder.filePath(u".copia.mdb.pandorim-copia-Novo23"_s);
    QVERIFY(writeHourOld(young, QByteArray()));
    auto justMade = [&] {
        QFile f(young);
        return f.open(QIODevice::ReadWrite) &&
               f.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    };

    QStringList expected = others;
    expected.removeAll(u"copia.mdb.pandorim-copia-abcdef"_s);
    expected.removeAll(u".outra.mdb.pandorim-copia-abcdef"_s);
    expected << u".copia.mdb.pandorim-copia-Lig4ao"_s << u".copia.mdb.pandorim-copia-Novo23"_s;
    expected.sort();
    auto onlyOthersLeft = [&] {
        QCOMPARE(hiddenBeside(target), expected);
        for (auto it = kept.constBegin(); it != kept.constEnd(); ++it)
            QVERIFY2(bytes(folder.filePath(it.key())) == it.value(), qPrintable(it.key()));
        QCOMPARE(bytes(elsewhere), kept.value(others[0]));
    };

    // The next backup (in another process) removes the leftover; a backup to the same target
    // started while that one is still under way leaves its file alone, and both succeed.
    QVERIFY(justMade());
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
    onlyOthersLeft();
    if (QTest::currentTestFailed())
        return;

    // A restore into the file sweeps beside it the same way.
    const QStringList again = killedCopy(source, target);
    QVERIFY(!again.isEmpty());
    QVERIFY(justMade());
    const db::CopyResult restored = db::restoreDatabase(source, target, kDataKey);
    QVERIFY2(restored.ok(), qPrintable(restored.error));
    QCOMPARE(integrity(target), u"ok"_s);
    QCOMPARE(rowCount(target), 20000LL);
    for (const QString& name : again)
        QVERIFY2(!folder.exists(name), qPrintable(name));
    onlyOthersLeft();
}

void CopyTest::copyHoldsItsFileLocked() {
    TestEnvironment env;
    const QString source = env.dataFile();
    QVERIFY(insertNotes(source, 20000));
    const QString target = env.scratch(u"copia.mdb"_s);

    g_probe = Probe::NotRun;
    db::onCopyTempCreated(sweepLooksAtNewFile);
    const db::CopyResult r = db::backupDatabase(source, target, kDataKey);
    db::onCopyTempCreated(nullptr);
    if (g_prober.joinable())
        g_prober.join();

    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(g_probe.load(), Probe::HeldByTheCopy);
    QCOMPARE(integrity(target), u"ok"_s);
    QCOMPARE(rowCount(target), 20000LL);
    QCOMPARE(hiddenBeside(target), QStringList());
}

void CopyTest::copyThatWaitedReplacesNoOtherFile_data() {
    QTest::addColumn<bool>("restore");
    QTest::newRow("backup over an old backup") << false;
    // A data file of another page size is replaced beside, under its lock, as an old backup is.
    QTest::newRow("restore over a data file of another page size") << true;
}

// Another program is part way through a change to the file a copy is about to replace: the copy
// waits for its lock. Meanwhile another data file is renamed into that name, and a second program
// begins writing to it; then the first one lets go. The lock the copy gets is on a file no name
// names now: the copy ends as one in use, and the file that took the name keeps its writer's
// commit.
void CopyTest::copyThatWaitedReplacesNoOtherFile() {
    QFETCH(bool, restore);
    TestEnvironment env;
    const QString source = env.scratch(u"origem.mdb"_s);
    const QString target = env.scratch(u"alvo.mdb"_s);
    const QString other = env.scratch(u"outro.mdb"_s);
    QVERIFY(makeDataFile(source, 4096) && insertNotes(source, 3));
    QVERIFY(makeDataFile(target, 1024) && insertNotes(target, 2));
    QVERIFY(makeDataFile(other, 4096) && insertNotes(other, 5));
    struct stat taking {};
    QCOMPARE(::stat(QFile::encodeName(other).constData(), &taking), 0);
    db::Connection holder;
    QVERIFY2(holder.open(target, kDataKey), qPrintable(holder.lastError()));
    QVERIFY(holder.execute(u"BEGIN IMMEDIATE"_s));

    db::Connection writer;
    bool waited = false;
    db::runOnceWhileTheLockWaits([&] {
        waited = true;
        QCOMPARE(std::rename(QFile::encodeName(other).constData(),
                             QFile::encodeName(target).constData()),
                 0);
        QVERIFY2(writer.open(target, kDataKey), qPrintable(writer.lastError()));
        QVERIFY(writer.execute(u"BEGIN IMMEDIATE"_s));
        QVERIFY(writer.execute(u"INSERT INTO anotacoes (titulo) VALUES ('do outro')"_s));
        QVERIFY(holder.rollback());
    });
    const db::CopyResult r = restore ? db::restoreDatabase(source, target, kDataKey)
                                     : db::backupDatabase(source, target, kDataKey);
    db::runOnceWhileTheLockWaits({});
    QVERIFY(waited);
    QVERIFY2(writer.commit(), qPrintable(writer.lastError()));
    writer.close();
    holder.close();

    QCOMPARE(r.status, db::CopyStatus::Failed);
    QVERIFY2(r.error.endsWith(u"O arquivo está em uso por outro programa. Espere um pouco e tente "
                              "de novo."_s),
             qPrintable(r.error));
    struct stat named {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &named), 0);
    QCOMPARE(named.st_ino, taking.st_ino);
    QCOMPARE(integrity(target), u"ok"_s);
    QCOMPARE(rowCount(target), 6LL);
    QCOMPARE(
        QDir(env.scratch(u""_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList({u"alvo.mdb"_s, u"origem.mdb"_s}));
}

void CopyTest::restoreHoldsNoCopyOfAFileInMemory_data() {
    QTest::addColumn<QString>("damaged"); // which file has a page that fails the cipher's check
    // The backup is copied straight into the data file.
    QTest::newRow("in place over a whole data file") << u""_s;
    // The copy in place stops on the damaged page; the data file is read again to its end to
    // tell whose page it is, and the backup is copied beside it.
    QTest::newRow("over a data file damaged near its end") << u"data"_s;
    // A free page near its end, which only a read of every page meets: it is refused.
    QTest::newRow("from a backup damaged on a free page near its end") << u"backup"_s;
}

// A restore reads every page of the backup (and of a damaged data file) before it copies: the
// engine's memory during it stays far below the size of the files read, over 25 MB: under half.
// The pages it holds back in a file it reads again, and a page that fails is still the file's.
void CopyTest::restoreHoldsNoCopyOfAFileInMemory() {
    QFETCH(QString, damaged);
    TestEnvironment env;
    const QString data = env.scratch(u"dados.mdb"_s);
    QVERIFY(QFile::copy(large, data));
    QVERIFY(insertNotes(data, 3));
    QString backup = large;
    qint64 notes = largeNotes;
    if (damaged == u"data"_s) {
        QVERIFY(damagePage(data, QFileInfo(data).size() / 4096 - 2));
        QVERIFY(integrity(data) != u"ok"_s);
    } else if (damaged == u"backup"_s) {
        // The last notes removed leave the last pages free; the engine's check passes.
        backup = env.scratch(u"copia.mdb"_s);
        QVERIFY(QFile::copy(large, backup));
        notes = largeNotes - 2000;
        db::Connection c;
        QVERIFY(c.open(backup, kDataKey));
        QVERIFY(c.execute(u"DELETE FROM anotacoes WHERE \"código\" > ?"_s, {notes}));
        c.close();
        QVERIFY(damagePage(backup, QFileInfo(backup).size() / 4096 - 2));
        QCOMPARE(integrity(backup), u"ok"_s);
        QCOMPARE(rowCount(backup), notes);
    }
    const QByteArray dataBefore = bytes(data);
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(data).constData(), &before), 0);

    const sqlite3_int64 used = sqlite3_memory_used();
    sqlite3_memory_highwater(1);
    const db::CopyResult r = db::restoreDatabase(backup, data, kDataKey);
    const sqlite3_int64 peak = sqlite3_memory_highwater(0) - used;

    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(data).constData(), &after), 0);
    if (damaged == u"backup"_s) {
        QCOMPARE(r.status, db::CopyStatus::SourceInvalid);
        QCOMPARE(r.error, u"o arquivo está danificado: %1"_s.arg(backup));
        QCOMPARE(bytes(data), dataBefore);
    } else {
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.status, db::CopyStatus::Copied);
        QCOMPARE(integrity(data), u"ok"_s);
        QCOMPARE(rowCount(data), notes);
        // A damaged data file is replaced beside; a whole one takes the backup in place.
        QCOMPARE(after.st_ino != before.st_ino, damaged == u"data"_s);
    }
    QVERIFY2(peak < QFileInfo(large).size() / 2, qPrintable(u"%1 bytes"_s.arg(peak)));
}

// The temporary disk has no room for the pages of the backup read: the restore fails as a full
// disk of that folder (not as a damaged backup), and the data file and the folder are as they were.
void CopyTest::restoreWithNoRoomForTemporaryFilesFails() {
    TestEnvironment env;
    const QString temporary = env.scratch(u"temporarios"_s);
    QVERIFY(QDir().mkpath(temporary));
    const QString data = env.scratch(u"dados.mdb"_s);
    QVERIFY(makeDataFile(data, 4096) && insertNotes(data, 3));
    const QByteArray before = bytes(data);
    const SmallDisk disk(temporary, 1024 * 1024);
    if (!disk.mounted())
        QSKIP("no disk of its own can be mounted here");

    db::CopyResult r;
    {
        const EngineTemporaryFolder engine(temporary);
        r = db::restoreDatabase(large, data, kDataKey);
    }
    QCOMPARE(r.status, db::CopyStatus::Failed);
    QCOMPARE(r.error, u"não foi possível ler %1: Não há espaço livre no disco da pasta de arquivos "
                      "temporários %2. Libere espaço e tente de novo."_s.arg(large, temporary));
    QCOMPARE(bytes(data), before);
    QCOMPARE(QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    QCOMPARE(hiddenBeside(data), QStringList());
}

PANDORIM_CORE_TEST_MAIN(CopyTest)
#include "test_copy.moc"
