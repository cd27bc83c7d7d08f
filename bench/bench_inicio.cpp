// Start-up of the organizer seen from outside, as a user meets it: both programs started by
// fork and exec on a bare X display (an Xvfb server started here, without a window manager),
// against an empty Qt Widgets window program built beside the benchmarks, with a data file
// of 10,000 and one of 100,000 rows in every table. Per start:
//   map      until an X client of the benchmark sees the top-level window of the program's
//            title mapped;
//   linhas   until the organizer says, on its standard output, that the start panel holds
//            its rows (PANDORIM_AVISAR_INICIO);
//   settled  until the program's main thread has done its start-up work: its CPU time
//            (/proc/PID/task/PID/schedstat, read every millisecond for 2 s after the map)
//            grows by less than 1 ms from then on, which counts the work done after the map.
// The benchmark's X client stays connected for the whole run, as a desktop session always has
// one: with no client left, Xvfb resets itself, and the next program's connection would wait
// for that reset (15 to 35 ms, which counted for the baseline and not for the work).
// Each ratio is the median of the ratios of 11 rounds, the programs started alternately.
// Targets: map within 2 x, start panel with its rows within 2 x of the empty window's map
// (10,000 rows), settled within 2.2 x, and settled at 100,000 rows within 1.1 x of settled at
// 10,000 rows.

#include "bench_support.h"
#include "comum/conexao.h"
#include "platform/db/connection.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const kTabelas[] = {"agenda", "compromisso", "anotacoes", "senhas",
                                "livros", "cadcd",       "lucrodesp", "arquivos"};

// A value for a column of row i: dates spread over 27 years (so every month holds about a
// twelfth of the rows), longer texts in the free-text columns.
QByteArray valor(const QByteArray& coluna, int i) {
    static const QByteArrayList datas = {"data", "nascimento", "vencimento", "criacao"};
    static const QByteArrayList longos = {"descricao",  "anotacoes",  "comentarios",
                                          "comentario", "adicionais", "informacoes"};
    const QByteArray c = coluna.toLower();
    if (datas.contains(c))
        return QDate(2000, 1, 1)
            .addDays(qint64(i) * 7919 % 9862)
            .toString(u"yyyy/MM/dd")
            .toLatin1();
    if (c == "valor")
        return QByteArray::number(i % 100000) + ",50";
    QByteArray v = coluna + ' ' + QByteArray::number(i) + ' ';
    if (longos.contains(c))
        v += QByteArray("Texto livre de um registro, com algumas palavras a mais. ").repeated(3);
    return v;
}

// Fills every table of the data file with `linhas` rows through one bare prepared insert
// per table.
void preencher(const QString& arquivo, int linhas) {
    db::Connection c;
    if (!c.open(arquivo, chaveBanco()))
        bench::die("abrir", c.lastError());
    sqlite3* h = c.handle();
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    for (const char* tabela : kTabelas) {
        QByteArrayList colunas;
        sqlite3_stmt* info = nullptr;
        sqlite3_prepare_v2(h, QByteArray("PRAGMA table_info(") + tabela + ')', -1, &info, nullptr);
        while (sqlite3_step(info) == SQLITE_ROW)
            if (sqlite3_column_int(info, 5) == 0) // not the key
                colunas << reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
        sqlite3_finalize(info);
        QByteArrayList marcas(colunas.size(), "?");
        const QByteArray sql = QByteArray("INSERT INTO ") + tabela + " (\"" +
                               colunas.join("\", \"") + "\") VALUES (" + marcas.join(", ") + ')';
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            bench::die("preparar", QString::fromUtf8(sqlite3_errmsg(h)));
        for (int i = 0; i < linhas; ++i) {
            for (int k = 0; k < colunas.size(); ++k) {
                const QByteArray v = valor(colunas[k], i);
                sqlite3_bind_text(st, k + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            }
            if (sqlite3_step(st) != SQLITE_DONE)
                bench::die("inserir", QString::fromUtf8(sqlite3_errmsg(h)));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    if (sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        bench::die("commit", c.lastError());
}

struct ServidorX {
    QProcess xvfb;
    QString tela;

    ServidorX() {
        xvfb.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        xvfb.setStandardErrorFile(QProcess::nullDevice());
        xvfb.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!xvfb.waitForStarted(10000))
            bench::die("Xvfb", xvfb.errorString());
        while (!xvfb.canReadLine())
            if (!xvfb.waitForReadyRead(20000))
                bench::die("Xvfb sem número de tela");
        tela = QLatin1Char(':') + QString::fromLatin1(xvfb.readLine().trimmed());
    }
    ~ServidorX() {
        xvfb.terminate();
        xvfb.waitForFinished(5000);
    }
};

struct Fixture {
    bench::ProgramServices<> servicos; // the key text of the data files (the default one)
    ServidorX x;
    QTemporaryDir casa;
    QTemporaryDir pasta10mil, pasta100mil;
    QString vazia = QCoreApplication::applicationDirPath() + QStringLiteral("/janela_vazia");
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();

    Fixture() {
        prepararPasta(pasta10mil, 10000);
        prepararPasta(pasta100mil, 100000);
        QDir().mkpath(casa.filePath(QStringLiteral("config")));
        ambiente.insert(QStringLiteral("HOME"), casa.path());
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), casa.filePath(QStringLiteral("config")));
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        ambiente.insert(QStringLiteral("DISPLAY"), x.tela);
        ambiente.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }

    static void prepararPasta(const QTemporaryDir& pasta, int linhas) {
        for (const char* nome : {"pandorim", "fundo.gif"}) {
            const QString n = QString::fromLatin1(nome);
            if (!QFile::copy(QStringLiteral(PANDORIM_BIN_DIR "/") + n, pasta.filePath(n)))
                bench::die("cópia da pasta do programa", n);
        }
        const QString dados = pasta.filePath(QStringLiteral("dados.mdb"));
        if (!QFile::copy(QStringLiteral(PANDORIM_FRESH_DB), dados))
            bench::die("cópia de dados.mdb");
        QFile(dados).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        preencher(dados, linhas);
    }
};

double agora() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The main thread's CPU time so far, in ms; -1 once the process is gone.
double cpuDaThreadPrincipal(pid_t pid) {
    char caminho[64];
    std::snprintf(caminho, sizeof caminho, "/proc/%d/task/%d/schedstat", int(pid), int(pid));
    const int fd = ::open(caminho, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char texto[128] = {};
    const ssize_t n = ::read(fd, texto, sizeof texto - 1);
    ::close(fd);
    return n > 0 ? double(std::strtoull(texto, nullptr, 10)) / 1e6 : -1;
}

int ignorarErroX(Display*, XErrorEvent*) {
    return 0; // a window that went away before its name was read
}

// One start, in ms since the fork.
struct Inicio {
    double mapa = -1, linhas = -1, assentado = -1;
};

// The benchmark's X client: connected for the whole run, watching the root window for the
// top-level windows that programs map.
class Observador {
public:
    explicit Observador(const QString& tela) {
        d = XOpenDisplay(tela.toLocal8Bit().constData());
        if (!d)
            bench::die("conexão com o servidor X", tela);
        XSetErrorHandler(ignorarErroX);
        XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
        XSync(d, False);
    }
    ~Observador() { XCloseDisplay(d); }
    Observador(const Observador&) = delete;
    Observador& operator=(const Observador&) = delete;

    // Starts `programa` with `ambiente`, as a desktop starts a program, and times it until its
    // window titled `titulo` maps, its "linhas" line (when `esperaLinhas`) and its main thread
    // settles; then ends it. Nothing when it did not show in 20 s.
    std::optional<Inicio> iniciar(const QString& programa, const QProcessEnvironment& ambiente,
                                  const QByteArray& titulo, bool esperaLinhas) {
        // What exec needs, made before the fork.
        const QByteArray caminho = QFile::encodeName(programa);
        QByteArrayList envTextos;
        for (const QString& v : ambiente.toStringList())
            envTextos << v.toLocal8Bit();
        std::vector<char*> envp;
        for (QByteArray& v : envTextos)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(caminho.constData()), nullptr};
        int saida[2];
        if (::pipe2(saida, O_CLOEXEC) != 0)
            bench::die("pipe");
        XSync(d, True); // events of an earlier start are dropped

        const double t0 = agora();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::dup2(saida[1], STDOUT_FILENO);
            const int nulo = ::open("/dev/null", O_WRONLY);
            ::dup2(nulo, STDERR_FILENO);
            ::execve(argv[0], argv, envp.data());
            ::_exit(127);
        }
        ::close(saida[1]);
        if (pid < 0)
            bench::die("fork");
        Inicio r;
        QByteArray lido;
        auto lerSaida = [&](int espera) {
            pollfd p{saida[0], POLLIN, 0};
            if (::poll(&p, 1, espera) > 0 && (p.revents & (POLLIN | POLLHUP))) {
                char buf[256];
                const ssize_t n = ::read(saida[0], buf, sizeof buf);
                if (n > 0) {
                    lido.append(buf, n);
                    if (r.linhas < 0 && lido.contains("linhas\n"))
                        r.linhas = agora() - t0;
                } else {
                    return false; // closed
                }
            }
            return true;
        };
        // Until the window maps.
        while (r.mapa < 0 && agora() - t0 < 20000) {
            while (XPending(d)) {
                XEvent e;
                XNextEvent(d, &e);
                char* nome = nullptr;
                if (e.type == MapNotify && XFetchName(d, e.xmap.window, &nome) && nome) {
                    if (titulo == nome && r.mapa < 0)
                        r.mapa = agora() - t0;
                    XFree(nome);
                }
            }
            if (r.mapa >= 0)
                break;
            pollfd p[2] = {{ConnectionNumber(d), POLLIN, 0}, {saida[0], POLLIN, 0}};
            if (::poll(p, 2, 100) > 0 && (p[1].revents & (POLLIN | POLLHUP)))
                lerSaida(0);
        }
        // Then its main thread, sampled every millisecond for 2 s.
        std::vector<std::pair<double, double>> amostras; // (time, cpu)
        bool aberta = true;
        while (r.mapa >= 0 && agora() - t0 < r.mapa + 2000) {
            const double cpu = cpuDaThreadPrincipal(pid);
            if (cpu < 0)
                break;
            amostras.emplace_back(agora() - t0, cpu);
            if (aberta)
                aberta = lerSaida(1);
            else
                ::usleep(1000);
        }
        while (esperaLinhas && r.mapa >= 0 && r.linhas < 0 && aberta && agora() - t0 < 20000)
            aberta = lerSaida(100);
        ::kill(pid, SIGTERM);
        for (int i = 0; i < 500 && ::waitpid(pid, nullptr, WNOHANG) == 0; ++i)
            ::usleep(10000);
        if (::waitpid(pid, nullptr, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ::close(saida[0]);
        if (r.mapa < 0 || amostras.empty() || (esperaLinhas && r.linhas < 0))
            return std::nullopt;
        // Settled: from the first sample after which the main thread used less than 1 ms.
        const double fim = amostras.back().second;
        r.assentado = r.mapa;
        for (size_t i = amostras.size(); i-- > 0;)
            if (fim - amostras[i].second >= 1.0) {
                r.assentado = amostras[std::min(i + 1, amostras.size() - 1)].first;
                break;
            }
        r.assentado = std::max(r.assentado, r.mapa);
        return r;
    }

private:
    Display* d = nullptr;
};

// A row of the table from the rounds' figures: both medians, and the median of the rounds'
// ratios as the ratio.
bench::Linha linha(const char* caminho, const char* base, double meta,
                   const std::vector<double>& medido, const std::vector<double>& referencia) {
    bench::Linha l{caminho, base, {}, meta};
    std::vector<double> razoes;
    for (size_t i = 0; i < medido.size() && i < referencia.size(); ++i)
        razoes.push_back(medido[i] / referencia[i]);
    l.tempoMedido = bench::mediana(medido) / 1e3;
    l.tempoBase = bench::mediana(referencia) / 1e3;
    l.razaoDosPares = bench::mediana(razoes);
    return l;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Fixture f;
    Observador observador(f.x.tela);
    QProcessEnvironment comAviso = f.ambiente;
    comAviso.insert(QStringLiteral("PANDORIM_AVISAR_INICIO"), QStringLiteral("1"));
    const QByteArray tituloOrganizador = "123 - Quintavo";
    const QByteArray tituloVazia = "Janela vazia";
    auto organizador = [&](const QTemporaryDir& pasta) {
        const auto r = observador.iniciar(pasta.filePath(QStringLiteral("pandorim")), comAviso,
                                          tituloOrganizador, true);
        if (!r)
            bench::die("o organizador não mostrou a janela com o painel inicial");
        return *r;
    };
    auto vazia = [&] {
        const auto r = observador.iniciar(f.vazia, f.ambiente, tituloVazia, false);
        if (!r)
            bench::die("a janela vazia não apareceu");
        return *r;
    };
    // One start of each first, unmeasured: files in the page cache, fonts' caches read.
    vazia();
    organizador(f.pasta10mil);
    organizador(f.pasta100mil);
    std::vector<double> mapaVazia, assentoVazia, mapa10, linhas10, assento10, mapa100, linhas100,
        assento100;
    constexpr int kRodadas = 11;
    for (int i = 0; i < kRodadas; ++i) {
        // The order turns from round to round.
        for (int k = 0; k < 3; ++k) {
            switch ((i + k) % 3) {
            case 0: {
                const Inicio r = vazia();
                mapaVazia.push_back(r.mapa);
                assentoVazia.push_back(r.assentado);
                break;
            }
            case 1: {
                const Inicio r = organizador(f.pasta10mil);
                mapa10.push_back(r.mapa);
                linhas10.push_back(r.linhas);
                assento10.push_back(r.assentado);
                break;
            }
            default: {
                const Inicio r = organizador(f.pasta100mil);
                mapa100.push_back(r.mapa);
                linhas100.push_back(r.linhas);
                assento100.push_back(r.assentado);
            }
            }
        }
    }
    const char* baseMapa = "janela vazia de Qt, até mapeada";
    const char* baseAssento = "janela vazia de Qt, até assentada";
    bench::registrarLinha(
        linha("início até a janela mapeada, 10 mil linhas", baseMapa, 2, mapa10, mapaVazia));
    bench::registrarLinha(
        linha("início até a janela mapeada, 100 mil linhas", baseMapa, 2, mapa100, mapaVazia));
    bench::registrarLinha(
        linha("início até o painel com as linhas, 10 mil", baseMapa, 2, linhas10, mapaVazia));
    bench::registrarLinha(linha("início até o trabalho inicial feito, 10 mil", baseAssento, 2.2,
                                assento10, assentoVazia));
    bench::registrarLinha(linha("início até o trabalho inicial feito, 100 mil", baseAssento, 2.2,
                                assento100, assentoVazia));
    bench::registrarLinha(linha("trabalho inicial feito, 100 mil contra 10 mil",
                                "o mesmo início com 10 mil linhas", 1.1, assento100, assento10));
    std::printf("painel com as linhas, 100 mil: mediana %.1f ms\n", bench::mediana(linhas100));
    return bench::executar(argc, argv);
}
