// The memory a restore takes: db::restoreDatabase (what the backup manager's "Restaurar" calls)
// of a backup of 100 MB, (a) in place over a whole data file of the same page size, and (b) over
// a data file damaged near its end, so that the copy in place stops on its page, the data file is
// read again to its end to tell whose page failed, and the backup is copied beside it.
// Each restore runs in a child process of its own, so that its figure is its own: the growth of
// the child's peak resident memory (VmHWM, reset just before) over its resident memory before
// the call. The baseline, measured the same way in the same run: checkDatabase of the backup,
// which opens it and runs the engine's integrity_check over every page in use.
// Target: each restore's growth at most 32 MB, whatever the size of the files.

#include "bench_support.h"
#include "platform/datakey.h"
#include "platform/db/copy.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kMegas = 100;
constexpr int kPagina = 4096;
constexpr double kMetaMB = 32;
constexpr int kRodadas = 3;

// Fills the data file (4 KB pages) with notes until it holds about `megas` MB.
void encher(const QString& arquivo, int megas) {
    bench::encherComNotas(arquivo, kPagina, qint64(megas) * 510);
}

// Overwrites a few bytes inside the page `pagina` (counted from 1): it no longer passes the
// cipher's check.
void danificar(const QString& arquivo, qint64 pagina) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadWrite) || !f.seek((pagina - 1) * kPagina + 200) ||
        f.write(QByteArray(16, '\x5a')) != 16)
        bench::die("danificar o arquivo");
}

// Runs `passo` in a child process; the growth of the child's peak memory during it, in bytes,
// or -1 when it failed.
qint64 picoEmFilho(const std::function<bool()>& passo) {
    int canal[2];
    if (::pipe(canal) != 0)
        bench::die("pipe");
    std::fflush(stdout);
    const pid_t filho = ::fork();
    if (filho == 0) {
        ::close(canal[0]);
        const qint64 antes = bench::memoria("VmRSS");
        bench::zerarPico();
        const bool ok = passo();
        const qint64 pico = bench::memoria("VmHWM");
        const qint64 crescimento = ok && antes >= 0 && pico >= 0 ? pico - antes : -1;
        const bool escrito =
            ::write(canal[1], &crescimento, sizeof crescimento) == ssize_t(sizeof crescimento);
        ::_exit(escrito ? 0 : 1);
    }
    ::close(canal[1]);
    if (filho < 0)
        bench::die("fork");
    qint64 crescimento = -1;
    if (::read(canal[0], &crescimento, sizeof crescimento) != ssize_t(sizeof crescimento))
        crescimento = -1;
    ::close(canal[0]);
    int estado = 0;
    if (::waitpid(filho, &estado, 0) != filho || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        crescimento = -1;
    return crescimento;
}

struct Caso {
    std::string nome;
    std::function<void()> preparar; // in the parent, before every round
    std::function<bool()> passo;    // in the child
    bool restauracao = true;        // held to the target
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString pasta = dir.path();
    const QString backup = bench::copyShippedDataFile(pasta);
    encher(backup, kMegas);
    const QString dados = pasta + QStringLiteral("/dados-atual.mdb");
    const qint64 paginas = QFileInfo(backup).size() / kPagina;
    std::printf("backup: %.1f MB, %lld páginas de %d KB\n",
                double(QFileInfo(backup).size()) / (1024.0 * 1024.0), paginas, kPagina / 1024);

    auto copiarDados = [&] {
        QFile::remove(dados);
        if (!QFile::copy(backup, dados))
            bench::die("cópia do arquivo de dados");
    };
    auto restaurar = [&] {
        const db::CopyResult r = db::restoreDatabase(backup, dados, platform::kDefaultDataKey);
        if (!r.ok())
            std::fprintf(stderr, "a restauração falhou: %s\n", qPrintable(r.error));
        return r.ok();
    };
    const std::vector<Caso> casos = {
        {"base: checkDatabase do backup", [] {},
         [&] { return db::checkDatabase(backup, platform::kDefaultDataKey); }, false},
        {"restauração no lugar, arquivo de dados inteiro", copiarDados, restaurar},
        {"restauração sobre arquivo de dados danificado",
         [&] {
             copiarDados();
             danificar(dados, paginas - 2);
         },
         restaurar},
    };

    bool falhou = false;
    bool acima = false;
    std::printf("\n%-50s %12s %8s\n", "caso", "pico +MB", "meta");
    for (const Caso& c : casos) {
        qint64 maior = 0;
        for (int r = 0; r < kRodadas && maior >= 0; ++r) {
            c.preparar();
            const qint64 pico = picoEmFilho(c.passo);
            maior = pico < 0 ? -1 : std::max(maior, pico);
        }
        if (maior < 0) {
            std::printf("%-50s FALHOU\n", c.nome.c_str());
            falhou = true;
            continue;
        }
        const double mb = double(maior) / (1024.0 * 1024.0);
        if (c.restauracao) {
            const bool dentro = mb <= kMetaMB;
            acima = acima || !dentro;
            std::printf("%-50s %12.1f %5.0f MB %s\n", c.nome.c_str(), mb, kMetaMB,
                        dentro ? "ok" : "ACIMA DA META");
        } else {
            std::printf("%-50s %12.1f %8s\n", c.nome.c_str(), mb, "-");
        }
        std::fflush(stdout);
    }
    std::printf("(o maior pico de %d rodadas, cada uma num processo novo)\n", kRodadas);
    const bool estrito = qEnvironmentVariable("PANDORIM_BENCH_ESTRITO") == QLatin1String("1");
    return falhou || (estrito && acima) ? 1 : 0;
}
