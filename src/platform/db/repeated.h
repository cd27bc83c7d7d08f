#pragma once
// One statement run many times in a row with values bound straight from UTF-8 bytes: the
// bulk writes of many rows (the catalogue's insert of a disc). The statement is prepared once
// (from the connection's cache); a value stays bound across runs until it is bound again, so
// values shared by every row are bound once.
//
//     db::RepeatedStatement ins(*conexao, sql);
//     if (!ins.ok()) ... conexao->lastError()
//     ins.bindText(2, titulo);                       // the same for every row, copied
//     for (each row) {
//         ins.bindText(1, nome, db::RepeatedStatement::Keep);  // lives until run() returns
//         if (!ins.run()) ... conexao->lastError()
//     }
//
// A statement whose connection closed (or dropped its cached statements) meanwhile fails
// cleanly at its next bind or run.

#include "platform/db/connection.h"

#include <QByteArrayView>

namespace db {

class RepeatedStatement {
public:
    RepeatedStatement(Connection& connection, const QString& sql);
    ~RepeatedStatement();
    RepeatedStatement(const RepeatedStatement&) = delete;
    RepeatedStatement& operator=(const RepeatedStatement&) = delete;

    bool ok() const;

    // Copy: SQLite keeps its own copy of the bytes. Keep: the bytes stay valid and unchanged
    // until the next run() has returned.
    enum Bytes { Copy, Keep };
    // Binds a text to a placeholder (1-based). False, with lastError() of the connection
    // set, on a failure.
    bool bindText(int index, QByteArrayView utf8, Bytes bytes = Copy);
    // Runs the statement to its end with the values bound; the values stay bound. False, with
    // lastError() of the connection set, on a failure.
    bool run();

private:
    bool valid();
    Connection& connection_;
    sqlite3_stmt* stmt_ = nullptr;
    quint64 epoch_ = 0;
};

} // namespace db
