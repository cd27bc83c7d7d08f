#include "platform/db/upgrade.h"

#include "platform/db/connection.h"
#include "platform/db/failure.h"
#include "platform/db/files.h"
#include "platform/db/schema_sql.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <iterator>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace db {
namespace {

std::optional<UpgradeStep> g_fault;
std::function<void()> g_afterUpgrade;

// SQLCipher's default cipher page size, that of version 1 files.
constexpr int kOldCipherPageSize = 1024;
// How long a step that may be left undone waits for another program's lock on the file: it runs
// on the way to the first window, and the file is used as it is when the step gives up.
constexpr int kOptionalStepBusyMs = 100;

bool faultAt(UpgradeStep step) {
    return g_fault && *g_fault == step;
}

// One step of the layout: it takes a file of version `from` to version from + 1, in place or by
// a rebuild, and checks the result before it is kept.
struct Step {
    int from;
    bool (*run)(const QString& path, const QString& keyText, int to, QString* why);
    // The SQL that takes what the step adds off a file made from the build's schema: a file
    // rebuilt at an earlier version gets exactly that version's layout, and every later step
    // still runs on it. nullptr where the step adds nothing to the schema.
    const char* takenOff;
};

bool rebuild(const QString& path, const QString& keyText, int to, QString* why);
bool addNameIndex(const QString& path, const QString& keyText, int to, QString* why);

// Every step, in order, one per version.
constexpr Step kSteps[] = {
    {1, rebuild, nullptr},
    {2, addNameIndex, "DROP INDEX arquivos_nomearq"},
};
static_assert(std::size(kSteps) == kSchemaVersion - 1, "one step for each version");
static_assert(
    [] {
        for (int i = 0; i < int(std::size(kSteps)); ++i) {
            if (kSteps[i].from != i + 1)
                return false;
        }
        return true;
    }(),
    "the steps in the order of the versions");

QString quoted(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// An exclusive lock on "<file>.atualizando" for the length of a scope. A copy of the program
// that finds the lock taken waits for it. The lock file is removed before the lock is let go;
// a copy that locked the removed file meanwhile sees that it is gone and locks the new one.
// The name is the one every version of the program meets on, so it carries no marker: a file
// of that name that holds anything (a user's), or a link, is never removed.
class UpgradeLock {
public:
    // `wait`: whether to wait for another copy of the program that holds the lock; without it
    // the lock is simply not held then.
    explicit UpgradeLock(const QString& path, bool wait = true)
        : name_((path + QStringLiteral(".atualizando"))) {
        const QByteArray file = QFile::encodeName(name_);
        for (int attempt = 0; attempt < 100; ++attempt) {
            fd_ = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (fd_ < 0) {
                error_ = errno;
                return;
            }
            int rc;
            do {
                rc = ::flock(fd_, wait ? LOCK_EX : LOCK_EX | LOCK_NB);
            } while (rc != 0 && errno == EINTR);
            if (rc != 0 && errno == EWOULDBLOCK) {
                error_ = errno;
                ::close(fd_);
                fd_ = -1;
                return;
            }
            struct stat held {
            }, named{};
            if (rc == 0 && ::fstat(fd_, &held) == 0 && ::stat(file.constData(), &named) == 0 &&
                held.st_ino == named.st_ino && held.st_dev == named.st_dev)
                return; // locked, and still the file of that name
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~UpgradeLock() {
        if (fd_ < 0)
            return;
        // The lock files of the program are empty.
        struct stat held {};
        if (::fstat(fd_, &held) == 0 && S_ISREG(held.st_mode) && held.st_size == 0)
            ::unlink(QFile::encodeName(name_).constData());
        ::close(fd_);
    }
    UpgradeLock(const UpgradeLock&) = delete;
    UpgradeLock& operator=(const UpgradeLock&) = delete;
    bool held() const { return fd_ >= 0; }
    // Why the lock file could not be made (errno); 0 when it was.
    int error() const { return error_; }

private:
    QString name_;
    int fd_ = -1;
    int error_ = 0;
};

void removeWork(const QString& work) {
    QFile::remove(work);
    QFile::remove(work + QStringLiteral("-journal"));
}

// Makes the new, empty file of version `version` (private to this user until it takes the old
// file's place): the schema of the build, less what the later steps add.
bool createNew(const QString& work, const QString& keyText, int version, QString* why) {
    const QByteArray file = QFile::encodeName(work);
    const int fd =
        ::open(file.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        *why =
            QStringLiteral("não foi possível criar %1: %2").arg(work, describeSystemError(errno));
        return false;
    }
    ::close(fd);
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(file.constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK && !keyText.isEmpty()) {
        const QByteArray key = keyText.toUtf8();
        rc = sqlite3_key(h, key.constData(), int(key.size()));
        if (rc == SQLITE_OK) {
            const QByteArray pragma =
                "PRAGMA cipher_page_size = " + QByteArray::number(kCipherPageSize);
            rc = sqlite3_exec(h, pragma.constData(), nullptr, nullptr, nullptr);
        }
    } else if (rc == SQLITE_OK) {
        const QByteArray pragma = "PRAGMA page_size = " + QByteArray::number(kCipherPageSize);
        rc = sqlite3_exec(h, pragma.constData(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(h, kSchemaSql, nullptr, nullptr, nullptr);
    for (auto step = std::rbegin(kSteps); rc == SQLITE_OK && step != std::rend(kSteps); ++step) {
        if (step->from >= version && step->takenOff)
            rc = sqlite3_exec(h, step->takenOff, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        const QByteArray pragma = "PRAGMA user_version = " + QByteArray::number(version);
        rc = sqlite3_exec(h, pragma.constData(), nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK)
        *why = describeFailure(h);
    sqlite3_close_v2(h);
    return rc == SQLITE_OK;
}

// The names of the tables of one attached database ("main" or "antigo"), SQLite's own left out.
bool tableNames(Connection& c, const QString& schema, QStringList* names) {
    sqlite3_stmt* st = nullptr;
    const QByteArray sql =
        "SELECT name FROM " + schema.toUtf8() +
        ".sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_' "
        "ORDER BY name";
    if (sqlite3_prepare_v2(c.handle(), sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        return false;
    while (sqlite3_step(st) == SQLITE_ROW)
        names->append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    return sqlite3_finalize(st) == SQLITE_OK;
}

QStringList columnNames(Connection& c, const QString& schema, const QString& table) {
    QStringList names;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql =
        "PRAGMA " + schema.toUtf8() + ".table_info(" + quoted(table).toUtf8() + ")";
    if (sqlite3_prepare_v2(c.handle(), sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        return names;
    while (sqlite3_step(st) == SQLITE_ROW)
        names.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
    sqlite3_finalize(st);
    return names;
}

int indexOfName(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Copies every table's rows of the old file (attached as "antigo") into the new one (main), in
// one transaction; the row count of each table goes to *counts.
bool copyRows(Connection& c, QHash<QString, qint64>* counts, QString* why) {
    QStringList oldTables, newTables;
    if (!tableNames(c, QStringLiteral("antigo"), &oldTables) ||
        !tableNames(c, QStringLiteral("main"), &newTables)) {
        *why = c.lastError().isEmpty() ? describeFailure(c.handle()) : c.lastError();
        return false;
    }
    for (const QString& t : std::as_const(oldTables)) {
        if (indexOfName(newTables, t) < 0) {
            *why = QStringLiteral("a tabela %1 não existe no formato novo").arg(t);
            return false;
        }
    }
    Transaction tx(c);
    if (!tx.isActive()) {
        *why = c.lastError();
        return false;
    }
    for (const QString& t : std::as_const(newTables)) {
        const QStringList oldCols = columnNames(c, QStringLiteral("antigo"), t);
        const QStringList newCols = columnNames(c, QStringLiteral("main"), t);
        if (oldCols.isEmpty()) {
            *why = QStringLiteral("a tabela %1 falta no arquivo").arg(t);
            return false;
        }
        QStringList into, from;
        for (const QString& col : oldCols) {
            if (indexOfName(newCols, col) < 0) {
                *why = QStringLiteral("a coluna %1 de %2 não existe no formato novo").arg(col, t);
                return false;
            }
            into << quoted(col);
            from << quoted(col);
        }
        // A table that had no key takes the rowid of each row as its key.
        const QString key = QStringLiteral("código");
        if (indexOfName(newCols, key) >= 0 && indexOfName(oldCols, key) < 0) {
            into << quoted(key);
            from << QStringLiteral("rowid");
        }
        if (!c.execute(QStringLiteral("INSERT INTO main.") + quoted(t) + QLatin1Char('(') +
                       into.join(QLatin1Char(',')) + QStringLiteral(") SELECT ") +
                       from.join(QLatin1Char(',')) + QStringLiteral(" FROM antigo.") + quoted(t) +
                       QStringLiteral(" ORDER BY rowid"))) {
            *why = c.lastError();
            return false;
        }
        bool ok = false;
        counts->insert(t,
                       c.scalar(QStringLiteral("SELECT count(*) FROM antigo.") + quoted(t), {}, &ok)
                           .toLongLong());
        if (!ok) {
            *why = c.lastError();
            return false;
        }
    }
    // The numbers already given stay given: código never takes a value a removed row had.
    const bool hasSequence =
        c.scalar(QStringLiteral("SELECT count(*) FROM antigo.sqlite_master WHERE name = "
                                "'sqlite_sequence'"))
            .toInt() > 0;
    if (hasSequence &&
        (!c.execute(QStringLiteral(
             "INSERT INTO main.sqlite_sequence(name, seq) SELECT name, seq FROM "
             "antigo.sqlite_sequence WHERE name NOT IN (SELECT name FROM main.sqlite_sequence)")) ||
         !c.execute(QStringLiteral(
             "UPDATE main.sqlite_sequence SET seq = (SELECT a.seq FROM antigo.sqlite_sequence a "
             "WHERE a.name = sqlite_sequence.name) WHERE seq < (SELECT a.seq FROM "
             "antigo.sqlite_sequence a WHERE a.name = sqlite_sequence.name)")))) {
        *why = c.lastError();
        return false;
    }
    if (faultAt(UpgradeStep::Copied)) {
        *why = QStringLiteral("falha simulada depois da cópia");
        return false;
    }
    if (!tx.commit()) {
        *why = c.lastError();
        return false;
    }
    return true;
}

// The new file, read on its own: sound, of version `version` and the current page size, and
// holding the rows counted in the old one.
bool check(const QString& work, const QString& keyText, int version,
           const QHash<QString, qint64>& counts, QString* why) {
    Connection c;
    if (!c.open(work, keyText)) {
        *why = c.lastError();
        return false;
    }
    if (c.schemaVersion() != version ||
        (!keyText.isEmpty() && c.cipherPageSize() != kCipherPageSize)) {
        *why = QStringLiteral("o arquivo convertido não tem o formato esperado");
        return false;
    }
    const QVariant integrity = c.scalar(QStringLiteral("PRAGMA integrity_check"));
    if (integrity.toString() != QLatin1String("ok")) {
        *why = QStringLiteral("o arquivo convertido não passou na verificação: ") +
               integrity.toString() + c.lastError();
        return false;
    }
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        bool ok = false;
        const qint64 n =
            c.scalar(QStringLiteral("SELECT count(*) FROM ") + quoted(it.key()), {}, &ok)
                .toLongLong();
        if (!ok || n != it.value()) {
            *why = QStringLiteral("a tabela %1 do arquivo convertido não tem todas as linhas")
                       .arg(it.key());
            return false;
        }
    }
    if (faultAt(UpgradeStep::Checked)) {
        *why = QStringLiteral("falha simulada depois da verificação");
        return false;
    }
    return true;
}

// Keeps the old file under `kept` and puts the new one in its place, with the old one's
// permissions and group. A hard link keeps the old name in place until the rename replaces it
// in one step; where the file system has no links, two renames, undone on a failure.
bool swapIn(const QString& path, const QString& work, const QString& kept, QString* why) {
    const QByteArray p = QFile::encodeName(path), w = QFile::encodeName(work),
                     k = QFile::encodeName(kept);
    takePermissionsOf(work, path);
    const bool linked = ::link(p.constData(), k.constData()) == 0;
    if (!linked && ::rename(p.constData(), k.constData()) != 0) {
        *why = QStringLiteral("não foi possível guardar o arquivo antigo como %1").arg(kept);
        return false;
    }
    auto undo = [&] {
        if (linked)
            ::unlink(k.constData());
        else
            ::rename(k.constData(), p.constData());
    };
    if (faultAt(UpgradeStep::OldKept)) {
        undo();
        *why = QStringLiteral("falha simulada depois de guardar o arquivo antigo");
        return false;
    }
    if (::rename(w.constData(), p.constData()) != 0) {
        undo();
        *why = QStringLiteral("não foi possível pôr o arquivo convertido no lugar do antigo");
        return false;
    }
    syncFolder(QFileInfo(path).absolutePath());
    return true;
}

// Version 1 to 2 makes the file anew: 4 KB cipher pages and a key in every table. The rows are
// copied into a new file beside the old one, which is checked and then takes its place.
bool rebuild(const QString& path, const QString& keyText, int to, QString* why) {
    // The work file carries this program's own marker: the one left by a conversion that was
    // cut short is removed by name, and a user's file is never taken for it.
    const QFileInfo info(path);
    const QString work = info.absolutePath() + QLatin1Char('/') +
                         ownNameBeside(info.fileName(), QStringLiteral("conversao-v%1").arg(to));
    removeWork(work); // left by a conversion that was cut short
    if (!createNew(work, keyText, to, why)) {
        removeWork(work);
        return false;
    }
    QHash<QString, qint64> counts;
    int oldPageSize = 0;
    {
        Connection old;
        if (!old.open(path, keyText)) {
            *why = old.lastError();
            removeWork(work);
            return false;
        }
        oldPageSize = old.cipherPageSize();
    }
    {
        // The new file is the main one, the old one attached: SQLCipher reads an attached
        // file's first page at once with its default page size, which is the old 1 KB.
        Connection fresh;
        if (!fresh.open(work, keyText)) {
            *why = fresh.lastError();
            removeWork(work);
            return false;
        }
        auto defaultPageSize = [&](int size) {
            return fresh.execute(QStringLiteral("PRAGMA cipher_default_page_size = ") +
                                 QString::number(size));
        };
        const bool otherSize = oldPageSize != 0 && oldPageSize != kOldCipherPageSize;
        bool attached = !otherSize || defaultPageSize(oldPageSize);
        attached = attached && fresh.execute(QStringLiteral("ATTACH DATABASE ? AS antigo KEY ?"),
                                             {path, keyText});
        if (otherSize)
            defaultPageSize(kOldCipherPageSize);
        const bool copied = attached && copyRows(fresh, &counts, why);
        if (!attached)
            *why = fresh.lastError();
        fresh.close();
        if (!copied) {
            removeWork(work);
            return false;
        }
    }
    if (!check(work, keyText, to, counts, why) || !swapIn(path, work, keptOldFileName(path), why)) {
        removeWork(work);
        return false;
    }
    return true;
}

// A step that changes the file in place: `work` makes its part and checks it, in one
// transaction that also raises the version to `to`; a failure rolls it back and leaves the
// file as it was. Another program's lock on the file is waited for up to `busyTimeoutMs`.
bool inPlace(const QString& path, const QString& keyText, int to, QString* why, int busyTimeoutMs,
             const std::function<bool(Connection&, QString*)>& work) {
    Connection c;
    if (!c.open(path, keyText)) {
        *why = c.lastError();
        return false;
    }
    sqlite3_busy_timeout(c.handle(), busyTimeoutMs);
    Transaction tx(c);
    if (!tx.isActive()) {
        *why = c.lastError();
        return false;
    }
    if (!work(c, why))
        return false;
    if (!c.execute(QStringLiteral("PRAGMA user_version = ") + QString::number(to)) ||
        c.scalar(QStringLiteral("PRAGMA user_version")).toInt() != to) {
        *why = c.lastError();
        return false;
    }
    if (faultAt(UpgradeStep::Indexed)) {
        *why = QStringLiteral("falha simulada depois do índice");
        return false;
    }
    if (!tx.commit()) {
        *why = c.lastError();
        return false;
    }
    return true;
}

// The indexes made in a step, each with the term that states the rows it is for.
struct MadeIndex {
    QString name;
    QString term;
};

// Each index made on `table` holds as many rows as the table has rows it is for: the table's
// rows counted for every index in one pass over the table itself, each index read alone.
bool indexesComplete(Connection& c, const QString& table, const QList<MadeIndex>& made,
                     const QString& incomplete, QString* why) {
    QStringList held;
    for (const MadeIndex& i : made)
        held << QStringLiteral("coalesce(sum(%1), 0) = (SELECT count(*) FROM %2 INDEXED BY %3 "
                               "WHERE %1)")
                    .arg(i.term, table, i.name);
    bool ok = false;
    const QVariant complete =
        c.scalar(QStringLiteral("SELECT ") + held.join(QStringLiteral(" AND ")) +
                     QStringLiteral(" FROM ") + table + QStringLiteral(" NOT INDEXED"),
                 {}, &ok);
    if (ok && complete.toInt() == 1)
        return true;
    *why = c.lastError().isEmpty() ? incomplete : c.lastError();
    return false;
}

// Version 2 to 3, in place: the index of the catalogue's file names.
bool addNameIndex(const QString& path, const QString& keyText, int to, QString* why) {
    return inPlace(path, keyText, to, why, busyTimeoutMs(), [](Connection& c, QString* why) {
        if (!c.execute(QStringLiteral(
                "CREATE INDEX IF NOT EXISTS arquivos_nomearq ON arquivos (nomearq)"))) {
            *why = c.lastError();
            return false;
        }
        return indexesComplete(c, QStringLiteral("arquivos"),
                               {{QStringLiteral("arquivos_nomearq"),
                                 QStringLiteral("(nomearq IS NULL OR nomearq IS NOT NULL)")}},
                               QStringLiteral("o índice dos nomes de arquivo não ficou completo"),
                               why);
    });
}

// Whether this user may not write in `folder`: a conversion writes its work file and its lock
// beside the data file.
bool folderNotWritable(const QString& folder) {
    return folderRefusesWriting(folder) != 0;
}

QString notWritableReason(const QString& chosen, const QString& folder) {
    return QStringLiteral("O arquivo de dados %1 está num formato antigo e precisa ser convertido "
                          "para o formato novo, uma única vez. A conversão grava ao lado dele, na "
                          "pasta %2, onde você não tem permissão para gravar. Copie o arquivo "
                          "para uma pasta onde você possa gravar e abra-o por lá uma vez, ou peça "
                          "permissão de gravação nessa pasta.")
        .arg(chosen, folder);
}

// The month indexes of earlier builds on compromisso and agenda, by their exact names.
bool dropMonthIndexes(Connection& c, QString* why) {
    for (const char* table : {"compromisso", "agenda"}) {
        for (int month = 1; month <= 12; ++month) {
            const QString name = QStringLiteral("%1_mes%2")
                                     .arg(QString::fromLatin1(table))
                                     .arg(month, 2, 10, QLatin1Char('0'));
            if (!c.execute(QStringLiteral("DROP INDEX IF EXISTS ") + quoted(name))) {
                *why = c.lastError();
                return false;
            }
        }
    }
    return true;
}

// A file of version 4 is version 3 with the month indexes of earlier builds on compromisso and
// agenda. Where this user may change it, it is brought back to version 3, which every copy of
// the program opens: the indexes of those exact names dropped and the version set, in one
// transaction that a kill leaves whole (its journal rolls it back at the next open). Anywhere
// else, or when that fails, the file is used as it is: it reads as version 3 does. So it never
// waits long for another program that holds the file (reading it or writing it): it gives up
// and tries again at the next start.
void takeOffMonthIndexes(const QString& path, const QString& keyText) {
    const QString folder = QFileInfo(path).absolutePath();
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), R_OK | W_OK, AT_EACCESS) != 0 ||
        folderNotWritable(folder))
        return;
    // Another copy of the program that is changing the file is not waited for either.
    UpgradeLock lock(path, false);
    if (!lock.held())
        return;
    QString why;
    inPlace(path, keyText, kSchemaVersion, &why, kOptionalStepBusyMs, dropMonthIndexes);
}

} // namespace

QString keptOldFileName(const QString& path) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath() + QLatin1Char('/');
    const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString base = folder + info.completeBaseName() + QStringLiteral(".versao1");
    QString name = base + ext;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QLatin1Char('-') + QString::number(n) + ext;
    return name;
}

bool upgradeIfNeeded(const QString& chosen, const QString& keyText, QString* error) {
    QString why;
    auto failed = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("Não foi possível converter o arquivo de dados %1 para o "
                                    "formato novo: %2")
                         .arg(chosen, reason);
        return false;
    };
    // A link (to another disk, a share) stays a link: the file it names is converted, where it
    // lies, and two programs that reach it by different names still take one lock.
    const QString path = followLinks(chosen);
    auto versionOf = [&](int* version) {
        Connection probe;
        if (!probe.open(path, keyText)) {
            if (error)
                *error = probe.lastError();
            return false;
        }
        *version = probe.schemaVersion();
        return true;
    };
    int version = 0;
    if (!versionOf(&version))
        return false;
    if (version == kMonthIndexesVersion) {
        takeOffMonthIndexes(path, keyText);
        return true;
    }
    if (version >= kSchemaVersion)
        return true;
    // The work file and the lock go beside the file: where this user may not write, the user
    // learns what the file needs instead of a system error.
    const QString folder = QFileInfo(path).absolutePath();
    auto refused = [&] {
        if (error)
            *error = notWritableReason(chosen, folder);
        return false;
    };
    if (folderNotWritable(folder))
        return refused();
    UpgradeLock lock(path);
    if (!lock.held()) {
        if (lock.error() == EACCES || lock.error() == EPERM || lock.error() == EROFS)
            return refused();
        return failed(QStringLiteral("não foi possível criar o arquivo de trava ao lado dele"));
    }
    // Another copy of the program may have converted it while this one waited.
    if (!versionOf(&version))
        return false;
    // Each step from the file's version on, in order; version 1 files have user_version 0.
    for (int from = std::max(version, 1); from < kSchemaVersion; ++from) {
        const Step& step = kSteps[from - 1];
        if (!step.run(path, keyText, from + 1, &why))
            return failed(why);
    }
    if (g_afterUpgrade)
        std::exchange(g_afterUpgrade, {})();
    return true;
}

void failUpgradeAfter(UpgradeStep step) {
    g_fault = step;
}

void resetUpgradeFault() {
    g_fault.reset();
    g_afterUpgrade = {};
}

void runOnceAfterUpgrade(std::function<void()> hook) {
    g_afterUpgrade = std::move(hook);
}

} // namespace db
