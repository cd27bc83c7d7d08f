#include "datafiles.h"

#include "environment.h"
#include "platform/db/keycache.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <mutex>

#include <sqlcipher/sqlite3.h>

namespace testing_support {
namespace {

// The raw key of the file, or the key text itself where `keyText` asks for it or the file has
// no salt to read.
QByteArray keyFor(const QString& path, const QString& key, bool keyText) {
    const QByteArray raw = keyText ? QByteArray() : rawKeyOf(path, key);
    return raw.isEmpty() ? key.toUtf8() : raw;
}

class Db {
public:
    Db(const QString& path, const QString& key, int pageSize, bool keyText = false) {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE,
                            nullptr) != SQLITE_OK)
            return;
        const QByteArray k = keyFor(path, key, keyText);
        sqlite3_key(h, k.constData(), int(k.size()));
        exec("PRAGMA cipher_page_size = " + QByteArray::number(pageSize));
        sqlite3_busy_timeout(h, 10000);
        good = exec("SELECT count(*) FROM sqlite_master");
    }
    ~Db() { sqlite3_close_v2(h); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    bool exec(const QByteArray& sql) {
        return h && sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    QString text(const QByteArray& sql) {
        sqlite3_stmt* st = nullptr;
        QString out = QStringLiteral("<erro>");
        if (h && sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return out;
    }
    sqlite3* h = nullptr;
    bool good = false;
};

// Opens the file with whichever of the two page sizes reads it.
int openAny(const QString& path, const QString& key) {
    if (!QFile::exists(path) || QFile(path).size() == 0)
        return 0;
    for (int size : {1024, 4096}) {
        Db db(path, key, size);
        if (db.good)
            return size;
    }
    return 0;
}

QByteArray notes(int count) {
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           QByteArray::number(count) +
           ") INSERT INTO anotacoes (titulo, anotacoes) SELECT 'nota ' || i, "
           "hex(randomblob(400)) FROM n";
}

// Replaces the fresh data file at `path` with one of that page size and key.
bool exportDataFile(const QString& path, int pageSize, const QString& key) {
    const int fresh = pageSizeOf(path, kDataKey);
    // Exported by the engine into a file of the wanted page size and key, under a salt of its
    // own. The engine is given the raw key of that salt from the key cache, which derives it
    // once: the file's own opens then find it there.
    QByteArray salt(db::kSaltSize, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          db::kSaltSize / int(sizeof(quint32)));
    QByteArray k = db::rawKeyFor(salt, key); // x'<hex>'
    k = k.isEmpty() ? key.toUtf8() : k.chopped(1) + salt.toHex() + '\'';
    const QString work = path + QStringLiteral(".novo");
    QFile::remove(work);
    QFile empty(work); // the connection may not create files
    if (!empty.open(QIODevice::WriteOnly))
        return false;
    empty.close();
    {
        Db db(path, kDataKey, fresh);
        if (!db.good)
            return false;
        if (!db.exec("ATTACH '" + QFile::encodeName(work) + "' AS novo KEY '" +
                     k.replace('\'', "''") + "'") ||
            !db.exec("PRAGMA novo.cipher_page_size = " + QByteArray::number(pageSize)) ||
            db.text("SELECT sqlcipher_export('novo')") == QLatin1String("<erro>") ||
            !db.exec("DETACH novo"))
            return false;
    }
    QFile::remove(path);
    return QFile::rename(work, path) && pageSizeOf(path, key) == pageSize;
}

} // namespace

QByteArray rawKeyOf(const QString& path, const QString& key) {
    const QByteArray salt = db::readSalt(path);
    if (salt.isEmpty())
        return QByteArray();
    const QByteArray raw = db::rawKeyFor(salt, key);
    if (!raw.isEmpty())
        return raw;
    // The program no longer uses the raw key for that salt: the same key, derived here once.
    static std::mutex lock;
    static QHash<QByteArray, QByteArray> own;
    const QByteArray id = salt + key.toUtf8();
    const std::lock_guard<std::mutex> g(lock);
    auto it = own.constFind(id);
    if (it == own.constEnd()) {
        const QByteArray k = db::pbkdf2Sha1(key.toUtf8(), salt, db::kKdfIterations, db::kKeySize);
        it = own.insert(id, k.isEmpty() ? QByteArray() : "x'" + k.toHex() + '\'');
    }
    return *it;
}

bool makeDataFile(const QString& path, int pageSize, const QString& key) {
    if (!TestEnvironment::copyFreshDataFile(path))
        return false;
    return (pageSize == pageSizeOf(path, kDataKey) && key == kDataKey) ||
           exportDataFile(path, pageSize, key);
}

bool makeDataFileOwnSalt(const QString& path, int pageSize, const QString& key) {
    return TestEnvironment::copyFreshDataFile(path) && exportDataFile(path, pageSize, key);
}

bool copyDataFile(const QString& path, int pageSize, const QString& key) {
    static QTemporaryDir folder;
    static QHash<QString, QString> made; // page size and key: the file made for them
    const QString kind = QString::number(pageSize) + QLatin1Char(' ') + key;
    QString model = made.value(kind);
    if (model.isEmpty()) {
        model = folder.filePath(QStringLiteral("modelo%1.mdb").arg(made.size()));
        if (!folder.isValid() || !makeDataFile(model, pageSize, key))
            return false;
        made.insert(kind, model);
    }
    QFile::remove(path);
    return QFile::copy(model, path);
}

bool makePlainFile(const QString& path) {
    QFile::remove(path);
    sqlite3* h = nullptr;
    const bool ok =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &h,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
        sqlite3_exec(h,
                     "CREATE TABLE anotacoes (titulo TEXT, anotacoes TEXT);"
                     "INSERT INTO anotacoes VALUES ('a', 'b')",
                     nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(h);
    return ok;
}

int pageSizeOf(const QString& path, const QString& key) {
    return openAny(path, key);
}

QString integrity(const QString& path, const QString& key) {
    const int size = openAny(path, key);
    if (size == 0)
        return QStringLiteral("não abre");
    Db db(path, key, size, true); // as the sqlcipher shell opens it
    if (!db.good)
        return QStringLiteral("não abre com o texto da chave");
    return db.text("PRAGMA integrity_check");
}

QString integrityByRawKey(const QString& path, const QString& key) {
    const int size = openAny(path, key);
    if (size == 0)
        return QStringLiteral("não abre");
    Db db(path, key, size);
    return db.text("PRAGMA integrity_check");
}

long long rowCount(const QString& path, const QString& table, const QString& key) {
    const int size = openAny(path, key);
    if (size == 0)
        return -1;
    Db db(path, key, size);
    bool ok = false;
    const long long n = db.text("SELECT count(*) FROM " + table.toUtf8()).toLongLong(&ok);
    return ok ? n : -1;
}

bool insertNotes(const QString& path, int count, const QString& key) {
    const int size = openAny(path, key);
    Db db(path, key, size);
    return size != 0 && db.exec(notes(count));
}

bool markWithMonthIndexes(const QString& path, const QString& key) {
    const int size = openAny(path, key);
    Db db(path, key, size);
    if (size == 0 || !db.exec("BEGIN"))
        return false;
    const struct {
        const char* tabela;
        const char* colunas; // the date first
    } indexadas[] = {{"compromisso", "Data, \"código\", hora, titulo, \"local\""},
                     {"agenda", "nascimento, \"código\", nome, tel2, email"}};
    for (const auto& t : indexadas) {
        const QByteArray data = QByteArray(t.colunas).split(',').first();
        for (int mes = 1; mes <= 12; ++mes) {
            const QByteArray mm = QByteArray::number(mes).rightJustified(2, '0');
            if (!db.exec("CREATE INDEX " + QByteArray(t.tabela) + "_mes" + mm + " ON " + t.tabela +
                         " (" + t.colunas + ") WHERE instr(" + data + ", '/" + mm + "/') > 0"))
                return false;
        }
    }
    return db.exec("PRAGMA user_version = 4") && db.exec("COMMIT");
}

bool leaveHotJournal(const QString& path, int count, const QString& key) {
    const int size = openAny(path, key);
    if (size == 0)
        return false;
    // A transaction too large for the page cache writes pages into the file before its
    // commit; a copy of the file and its journal taken then is what a killed program leaves.
    const QString work = path + QStringLiteral(".trabalho");
    QFile::remove(work);
    if (!QFile::copy(path, work))
        return false;
    bool made = false;
    {
        Db db(work, key, size);
        made = db.good && db.exec("PRAGMA cache_size = 10") && db.exec("BEGIN") &&
               db.exec(notes(count));
        const QString journal = work + QStringLiteral("-journal");
        made = made && QFile(journal).size() > 0;
        if (made) {
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-journal"));
            made =
                QFile::copy(work, path) && QFile::copy(journal, path + QStringLiteral("-journal"));
        }
        db.exec("ROLLBACK");
    }
    QFile::remove(work);
    return made;
}

NoteWriter::NoteWriter(const QString& path, const QString& key) {
    const int size = openAny(path, key);
    thread_ = std::thread([this, path, key, size] {
        Db db(path, key, size);
        if (!db.good) {
            ++failures;
            return;
        }
        while (running_) {
            const int rc = sqlite3_exec(db.h,
                                        "INSERT INTO anotacoes (titulo, anotacoes) VALUES "
                                        "('escritor', hex(randomblob(400)))",
                                        nullptr, nullptr, nullptr);
            // Busy is a write refused while another holds the file, which the program
            // reports; anything else is a fault.
            if (rc == SQLITE_OK)
                ++commits;
            else if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
                ++refused;
            else
                ++failures;
            // A person types between two saves; a writer that never lets go would starve
            // every reader.
            QThread::usleep(500);
        }
    });
}

bool NoteWriter::waitFor(int n) {
    const int target = commits + n;
    QElapsedTimer t;
    t.start();
    while (commits < target && failures == 0 && t.elapsed() < 20000)
        QThread::msleep(1);
    return commits >= target;
}

void NoteWriter::stop() {
    running_ = false;
    if (thread_.joinable())
        thread_.join();
}

} // namespace testing_support
