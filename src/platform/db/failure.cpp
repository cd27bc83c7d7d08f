/*
 * Turns an engine result code, the engine's text and the system's errno into one Portuguese
 * sentence, and a bare errno into a short clause. describeFailure(int, ...) tries the errno first
 * for file failures, then the extended code, then the primary code. Only after those does it fall
 * back to the code number and the engine's text. describeFailure(sqlite3*) gathers those three
 * values from a connection and asks the folder's rights when the errno does not say why.
 */
#include "platform/db/failure.h"

#include <QFile>
#include <QFileInfo>

#include <sqlcipher/sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace db {
namespace {

// These sentences are shared by several codes and errnos, so one cause always reads the same way.
QString readOnly() {
    return QStringLiteral("O arquivo só pode ser lido: ele, a sua pasta ou o disco não permite "
                          "gravação. Peça permissão de gravação a quem cuida deste computador ou "
                          "da rede.");
}

QString noPermission() {
    return QStringLiteral("Você não tem permissão para ler ou gravar o arquivo ou a sua pasta. "
                          "Peça essa permissão a quem cuida deste computador ou da rede.");
}

QString diskFull() {
    return QStringLiteral("Não há espaço livre no disco. Libere espaço e tente de novo.");
}

QString noMemory() {
    return QStringLiteral("Não há memória suficiente. Feche outros programas e tente de novo.");
}

QString diskError(const QString& what) {
    return QStringLiteral("Erro de %1 no disco. Verifique o disco ou a conexão com a rede e tente "
                          "de novo.")
        .arg(what);
}

} // namespace

QString describeFailure(int code, const QString& engineText, int systemError) {
    // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xff is 10, which is SQLITE_IOERR.
    const int primary = code & 0xff;
    // Behind a file that did not open, read or write, the system's own reason says more.
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) {
        // An errno with no sentence here, such as EIO or 0 when it is unknown, falls through to
        // the code's own sentence below.
        switch (systemError) {
        case EROFS:
            return readOnly();
        case ENOSPC:
        case EDQUOT:
            return diskFull();
        case EACCES:
        case EPERM:
            return noPermission();
        default:
            break;
        }
    }
    // Extended codes are checked before the primary switch so that they win over their primary.
    // SQLITE_READONLY_DBMOVED gets its own sentence instead of the read-only one, and a write
    // error reads as a writing error rather than "reading or writing".
    switch (code) {
    case SQLITE_READONLY_DBMOVED:
        return QStringLiteral("O arquivo foi movido ou trocado por outro enquanto estava aberto. "
                              "Tente de novo.");
    case SQLITE_IOERR_NOMEM:
        return noMemory();
    case SQLITE_IOERR_READ:
    case SQLITE_IOERR_SHORT_READ:
        return diskError(QStringLiteral("leitura"));
    case SQLITE_IOERR_WRITE:
    case SQLITE_IOERR_FSYNC:
    case SQLITE_IOERR_DIR_FSYNC:
    case SQLITE_IOERR_TRUNCATE:
        return diskError(QStringLiteral("gravação"));
    default:
        break;
    }
    switch (primary) {
    case SQLITE_READONLY:
        return readOnly();
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("O arquivo está em uso por outro programa. Espere um pouco e tente "
                              "de novo.");
    case SQLITE_FULL:
        return diskFull();
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return QStringLiteral("O arquivo não é um arquivo de dados deste programa ou está "
                              "danificado. Se ele estiver danificado, restaure um backup.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Não foi possível abrir o arquivo ou a sua pasta. Verifique se eles "
                              "existem e se o disco ou a rede está disponível.");
    case SQLITE_IOERR:
        return diskError(QStringLiteral("leitura ou gravação"));
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return noPermission();
    case SQLITE_TOOBIG:
        return QStringLiteral("O texto é longo demais para ser gravado. Encurte-o e tente de "
                              "novo.");
    case SQLITE_NOMEM:
        return noMemory();
    case SQLITE_INTERRUPT:
        return QStringLiteral("A operação foi interrompida.");
    case SQLITE_OK:
        return QStringLiteral("O banco de dados não concluiu a operação.");
    default:
        break;
    }
    const QString text =
        engineText.isEmpty() ? QString::fromUtf8(sqlite3_errstr(code)) : engineText;
    // For example, an unlisted code 1 with the engine text "no such table: x" reads "... (código
    // 1). Para o suporte: no such table: x".
    return QStringLiteral("O banco de dados não concluiu a operação (código %1). Para o suporte: "
                          "%2")
        .arg(code)
        .arg(text);
}

QString describeFailure(sqlite3* h) {
    // Described as lack of memory without calling the engine on the null handle.
    if (!h)
        return describeFailure(SQLITE_NOMEM);
    const int code = sqlite3_extended_errcode(h);
    // This is zero unless the code is CANTOPEN or IOERR, so an errno left from an earlier failure
    // is never shown.
    int error = systemErrorBehind(h, code);
    // A journal the folder refuses: the engine tries to open it once more without creating
    // it, and that try's "no such file" is the error it keeps. The folder says why.
    if ((code & 0xff) == SQLITE_CANTOPEN && (error == ENOENT || error == 0)) {
        // The folder is that of the main database file as the engine names it. A null or empty
        // name skips the check and keeps the code's own sentence.
        const char* file = sqlite3_db_filename(h, "main");
        if (file && *file) {
            // Only a refusal (EACCES, EPERM or EROFS) replaces the errno, turning the sentence
            // into no-permission or read-only; a folder that allows writing leaves the errno as it
            // was.
            if (const int refused =
                    folderRefusesWriting(QFileInfo(QFile::decodeName(file)).absolutePath()))
                error = refused;
        }
    }
    return describeFailure(code, QString::fromUtf8(sqlite3_errmsg(h)), error);
}

int systemErrorBehind(sqlite3* h, int code) {
    const int primary = code & 0xff;
    if (!h || (primary != SQLITE_CANTOPEN && primary != SQLITE_IOERR))
        return 0;
    return sqlite3_system_errno(h);
}

QString describeSystemError(int error) {
    // Related errnos share one clause: EACCES and EPERM both read as no permission, and the
    // network errors all read as an unavailable network folder.
    switch (error) {
    case ENOENT:
        return QStringLiteral("o arquivo ou a pasta não existe");
    case ENOTDIR:
        return QStringLiteral("uma parte do caminho não é uma pasta");
    case EACCES:
    case EPERM:
        return QStringLiteral("sem permissão de acesso");
    case EROFS:
        return QStringLiteral("o disco só pode ser lido");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("não há espaço livre no disco");
    case EIO:
        return QStringLiteral("erro de leitura ou gravação no disco");
    case EISDIR:
        return QStringLiteral("o caminho é uma pasta");
    case EFBIG:
        return QStringLiteral("o arquivo ficou maior do que o disco ou o sistema permite");
    case EEXIST:
        return QStringLiteral("o arquivo já existe");
    case ENAMETOOLONG:
        return QStringLiteral("o nome é longo demais");
    case ELOOP:
        return QStringLiteral("há atalhos demais no caminho");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("há arquivos abertos demais");
    case ENOMEM:
        return QStringLiteral("não há memória suficiente");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("o arquivo está em uso");
    case ESTALE:
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
        return QStringLiteral("a pasta de rede não está disponível");
    default:
        return QStringLiteral("erro %1 do sistema (%2)")
            .arg(error)
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

namespace {

int refusal(const QString& path, int mode) {
    // AT_EACCESS checks against the effective user and group, which are the rights the process
    // opens files with. Any failure other than the three refusals, ENOENT for instance, gives 0.
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0)
        return 0;
    const int e = errno;
    return e == EACCES || e == EPERM || e == EROFS ? e : 0;
}

} // namespace

int folderRefusesWriting(const QString& folder) {
    // Making a file in a folder needs both write and search permission on the folder, hence both
    // bits.
    return refusal(folder, W_OK | X_OK);
}

int fileRefusesWriting(const QString& file) {
    return refusal(file, W_OK);
}

QString describeSystemText(const QString& text) {
    // The system's errors have numbers below 256; the toolkit words each one always alike.
    for (int error = 1; error < 256; ++error) {
        if (qt_error_string(error) == text)
            return describeSystemError(error);
    }
    return text;
}

} // namespace db
