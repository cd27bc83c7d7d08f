#pragma once
// Data files for the copy tests, read and written with the plain SQLCipher API. integrity()
// opens the file with the key text, as the sqlcipher shell would, so a file it passes opens
// with its key text whatever the program's own key cache does; the other helpers (and
// integrityByRawKey) use the cached raw key for speed.

#include <QString>

#include <atomic>
#include <thread>

namespace testing_support {

inline const QString kDataKey = QStringLiteral("tbkrm8hz2qv7!&*+6");

// A fresh data file (the built one) at `path` with the given cipher page size: with the built
// one's salt where it has that page size and key, under a salt of its own otherwise.
bool makeDataFile(const QString& path, int pageSize = 1024, const QString& key = kDataKey);
// The same, always under a salt of its own: what the program's key cache learns about it (a
// look that fails while another connection writes it, say) stays with that file.
bool makeDataFileOwnSalt(const QString& path, int pageSize = 1024, const QString& key = kDataKey);
// The same, as a copy of one made once per test program for that page size and key: the copies
// share its salt, so the key cache derives their key once (each new salt costs a full
// derivation, up to half a second under the sanitizers).
bool copyDataFile(const QString& path, int pageSize = 1024, const QString& key = kDataKey);
// The raw key "x'<hex>'" of the file's salt: the one the program's key cache holds, derived
// once per salt (which makes the helpers here quick), or, where the program no longer uses it
// for that salt, the same key derived here once. "" when the file has no salt to read.
QByteArray rawKeyOf(const QString& path, const QString& key = kDataKey);
// A plain, unencrypted SQLite file with the data file's note table and one note.
bool makePlainFile(const QString& path);
// The file's cipher page size (1024 or 4096 tried), 0 when it opens with neither.
int pageSizeOf(const QString& path, const QString& key = kDataKey);
// "ok", or why the file fails PRAGMA integrity_check or does not open with the key text.
QString integrity(const QString& path, const QString& key = kDataKey);
// The same through the raw key of the key cache: no derivation for a salt it knows.
QString integrityByRawKey(const QString& path, const QString& key = kDataKey);
// The number of rows of a table; -1 when the file or the table does not read.
long long rowCount(const QString& path, const QString& table = QStringLiteral("anotacoes"),
                   const QString& key = kDataKey);
// Inserts `count` notes in one transaction.
bool insertNotes(const QString& path, int count, const QString& key = kDataKey);
// Makes a current file what earlier builds left: version 4, with their 24 month indexes on
// compromisso and agenda ("compromisso_mes01" ... "agenda_mes12").
bool markWithMonthIndexes(const QString& path, const QString& key = kDataKey);

// A hot journal beside `path`: a transaction that inserted `count` notes, with the pages
// written to the file and the journal left behind, as when the program is killed mid
// commit. Returns false when it could not be made.
bool leaveHotJournal(const QString& path, int count, const QString& key = kDataKey);

// Another writer on the file while it lives: a thread with its own connection that commits
// one note per transaction, one every half millisecond or so (busy timeout 10 s).
class NoteWriter {
public:
    explicit NoteWriter(const QString& path, const QString& key = kDataKey);
    ~NoteWriter() { stop(); }
    NoteWriter(const NoteWriter&) = delete;
    NoteWriter& operator=(const NoteWriter&) = delete;
    // Waits (up to 20 s) until `n` more commits than now have been made.
    bool waitFor(int n);
    void stop();
    std::atomic<int> commits{0};
    std::atomic<int> refused{0}; // SQLITE_BUSY: not stored, and told so
    std::atomic<int> failures{0};

private:
    std::atomic<bool> running_{true};
    std::thread thread_;
};

} // namespace testing_support
