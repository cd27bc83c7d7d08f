// A backup of a 100 MB data file (the engine's checked copy: backup API, integrity_check,
// fsync, rename) against `cp` of the same file followed by an fsync of the copy and of its
// folder (the copy a user is told about is on disk, so the baseline's must be too), timed in
// turns in the same run so both see the same disk and page cache. Target: within 2 x. Measured
// for the two cipher page sizes a data file may have (1 KB, 4 KB): the engine's cost is per
// page.

#include "bench_support.h"
#include "platform/datakey.h"
#include "platform/db/copy.h"
#include "platform/db/files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString pasta;

// Fills the data file (4 KB pages) with notes until it holds about `megas` MB, in one
// transaction, and exports the same data into a file of 1 KB pages beside it.
void encher(const QString& arquivo, const QString& arquivo1k, int megas) {
    bench::encherComNotas(arquivo, 4096, qint64(megas) * 680, [&](sqlite3* h) {
        const QByteArray key = platform::kDefaultDataKey.toUtf8();
        bench::executarSql(h,
                           "ATTACH '" + QFile::encodeName(arquivo1k) + "' AS p1 KEY '" + key + "'");
        bench::executarSql(h, "PRAGMA p1.cipher_page_size = 1024");
        bench::executarSql(h, "SELECT sqlcipher_export('p1')");
        bench::executarSql(h, "DETACH p1");
    });
}

// The baseline: `cp`, then the copy and its folder synced to disk.
bool cpComFsync(const QString& origem, const QString& destino) {
    if (QProcess::execute(QStringLiteral("cp"), {origem, destino}) != 0)
        return false;
    const int fd = ::open(QFile::encodeName(destino).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok && db::syncFolder(pasta);
}

void registrar(int pagina, const QString& origem) {
    const QString destino = pasta + QStringLiteral("/copia.mdb");
    const std::string nome =
        "backup de 100 MB, páginas de " + std::to_string(pagina / 1024) + " KB";
    bench::comparar(
        {.caminho = nome,
         .base = "cp + fsync da cópia e da pasta",
         .meta = 2.0,
         .rodadas = 5,
         .lote = 1,
         // Each side writes a new file, as a first backup does.
         .preparar = [destino] { return !QFile::exists(destino) || QFile::remove(destino); },
         .medido =
             [origem, destino] {
                 return db::backupDatabase(origem, destino, platform::kDefaultDataKey).status ==
                        db::CopyStatus::Copied;
             },
         .referencia = [origem, destino] { return cpComFsync(origem, destino); }});
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    pasta = dir.path();
    const QString origem4k = bench::copyShippedDataFile(pasta);
    const QString origem1k = pasta + QStringLiteral("/dados1k.mdb");
    encher(origem4k, origem1k, 100);
    for (const QString& arquivo : {origem1k, origem4k})
        std::printf("%s: %.1f MB\n", qPrintable(QFileInfo(arquivo).fileName()),
                    double(QFile(arquivo).size()) / (1024.0 * 1024.0));
    registrar(1024, origem1k);
    registrar(4096, origem4k);
    return bench::executar(argc, argv);
}
