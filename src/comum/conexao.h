#pragma once
// The main program's connection to its data file, and the per-table recordsets.
//
// conexao is the connection the next data operation uses; abrirConexao() runs before nearly
// every data operation and hands it an open connection on the data file: the one it opened
// before, kept with its page cache, while that is still open, idle (no transaction, no
// statement part-way), on the very file the settings name now and with the same key;
// otherwise a newly opened one. Each record table has one global
// recordset, created afresh (std::make_shared<db::Recordset>()) by whichever procedure
// uses it. A recordset holds the connection it was opened on, so it keeps working after
// conexao has been replaced.
//
// The data file is the program folder's dados.mdb when the setting RedeLocal (section
// "Configurações" of Quintavor) is absent or holds exactly "SemRede"; otherwise RedeLocal is
// the file's path, unchanged. The key is the setting ChaveBanco of the same section.

#include "platform/datakey.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

#include <QString>

#include <memory>

extern std::shared_ptr<db::Connection> conexao;
extern std::shared_ptr<db::Recordset> rsAgenda;
extern std::shared_ptr<db::Recordset> rsCompromisso;
extern std::shared_ptr<db::Recordset> rsAnotacoes;
extern std::shared_ptr<db::Recordset> rsCadcd;
extern std::shared_ptr<db::Recordset> rsSenhas;
extern std::shared_ptr<db::Recordset> rsLivros;
extern std::shared_ptr<db::Recordset> rsLucrodesp;

// Makes conexao an open connection on the data file (the kept one, or a new one by the
// rules above). On a failure conexao is a new, closed connection, RedeLocal becomes "SemRede" and
// the critical "Erro Fatal" message is shown; the caller is not told and goes on.
void abrirConexao();
// For an action that uses conexao as it finds it, without abrirConexao: when conexao is the
// kept connection, open, but no longer on the data file (a restored backup was renamed into
// its place, or the settings now name another file), opens the data file as abrirConexao
// does. True when it did and the new connection is open: what the lists show was read from
// the old file. A connection closed on purpose, or one abrirConexao did not open, is left as
// it is.
bool conferirConexao();
// Closes and releases the seven recordsets, then closes and releases conexao. Reports
// nothing.
void fecharConexao();

// Whether the file at `path` opens as the data file (the same rules and key as
// abrirConexao). Changes no setting, shows nothing, leaves conexao alone.
bool testarBanco(const QString& path);

// The path abrirConexao would open now.
QString arquivoBanco();
// The database key: the setting ChaveBanco, by default the key the shipped file was made
// with.
QString chaveBanco();

namespace conexao_config {
inline const QString kSecao = QStringLiteral("Configurações");
inline const QString kRedeLocal = QStringLiteral("RedeLocal");
inline const QString kSemRede = QStringLiteral("SemRede");
inline const QString kChaveBanco = platform::kDataKeySetting;
inline const QString kChavePadrao = platform::kDefaultDataKey;
inline const QString kArquivo = QStringLiteral("dados.mdb");
// The page cache of the kept connection, in KiB: room for the pages of a large catalogue.
inline constexpr int kCachePaginasKiB = 32 * 1024;
} // namespace conexao_config
