// Start-up of the organizer as a whole process on a real X display (an Xvfb server started
// here), with a data file of 10,000 and one of 100,000 rows in every table, against an empty
// Qt Widgets window program built beside the benchmarks, started the same way. Three moments:
// the main window mapped (first exposed), the start panel holding its rows, and the main
// thread's start-up work done (the sections built too). Both programs run with the xcb platform
// whatever the environment says (`make bench` sets offscreen), a temporary HOME and
// XDG_CONFIG_HOME, and the organizer from a copy of its program folder.
// Target: within 2 x.

#include "bench_support.h"
#include "comum/conexao.h"
#include "platform/db/connection.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <csignal>
#include <sys/prctl.h>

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

// The X server of the runs: Xvfb on a display number it picks itself, ended with the
// benchmark (also when the benchmark dies).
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

    // Starts `programa` with `marca` set (nothing for the empty window) and waits for its
    // line; true when it came.
    bool iniciar(const QString& programa, const char* marca, const QByteArray& linha) const {
        QProcessEnvironment e = ambiente;
        if (marca)
            e.insert(QString::fromLatin1(marca), QStringLiteral("1"));
        QProcess p;
        p.setProcessEnvironment(e);
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(programa, {});
        if (!p.waitForStarted(10000))
            return false;
        for (;;) {
            while (!p.canReadLine())
                if (!p.waitForReadyRead(20000))
                    return false;
            if (p.readLine().trimmed() == linha)
                break;
        }
        p.kill();
        p.waitForFinished(10000);
        return true;
    }

    bool janelaVazia() const { return iniciar(vazia, nullptr, "exposta"); }
};

Fixture* fixture = nullptr;

void comparar(const char* caminho, const QTemporaryDir& pasta, const char* marca,
              const char* linha) {
    const QString programa = pasta.filePath(QStringLiteral("pandorim"));
    bench::comparar({.caminho = caminho,
                     .base = "um programa Qt de janela vazia, até exposta",
                     .meta = 2,
                     .rodadas = 21,
                     .lote = 1,
                     .preparar = {},
                     .medido = [=] { return fixture->iniciar(programa, marca, linha); },
                     .referencia = [] { return fixture->janelaVazia(); }});
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Fixture f;
    fixture = &f;
    for (const auto* pasta : {&f.pasta10mil, &f.pasta100mil}) {
        const bool dezMil = pasta == &f.pasta10mil;
        comparar(dezMil ? "início até a janela mapeada, 10 mil linhas"
                        : "início até a janela mapeada, 100 mil linhas",
                 *pasta, "PANDORIM_SAIR_AO_MOSTRAR", "exposta");
        comparar(dezMil ? "início até o painel com as linhas, 10 mil"
                        : "início até o painel com as linhas, 100 mil",
                 *pasta, "PANDORIM_SAIR_APOS_INICIO", "linhas");
        comparar(dezMil ? "início até o trabalho inicial feito, 10 mil"
                        : "início até o trabalho inicial feito, 100 mil",
                 *pasta, "PANDORIM_SAIR_APOS_INICIO", "pronta");
    }
    const int rc = bench::executar(argc, argv);
    fixture = nullptr;
    return rc;
}
