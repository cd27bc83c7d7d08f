// Cataloguing a tree of 100,000 files into the media catalog, through the catalog window's
// "ADICIONAR CD/DVD" (connection, title check, scan with the scan list, insert in one
// transaction), against the bare work it cannot avoid: `find` walking the same tree plus one
// bulk insert of the same rows in one transaction through a bare prepared statement on an open
// connection. Target: within 1.5 x. The ratio is printed at the end.

#include "bench_support.h"
#include "comum/conexao.h"
#include "media/frmcontrolemidia.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/recordlist.h"
#include "platform/volumes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

using bench::Display;
using bench::Folder;
using bench::MemorySettings;

// 10 x 10 folders of 1,000 files: 100,000 files in 111 folders.
constexpr int kTopo = 10;
constexpr int kMeio = 10;
constexpr int kPorPasta = 1000;
constexpr int kArquivos = kTopo * kMeio * kPorPasta;

const char* const kExtensoes[] = {"mp3", "jpg", "txt", "zip", "pdf", "doc", "html", "dll", "exe"};

class Volumes : public platform::VolumeProvider {
public:
    QList<platform::Volume> volumes() override { return {{QStringLiteral("DISCO"), raiz, false}}; }
    QString currentRoot() override { return raiz; }
    QString raiz;
};

// The success message is the only one expected.
class Mensagens : public platform::MessageBox {
public:
    platform::MsgAnswer show(platform::MsgIcon, const QString& title, const QString& text,
                             platform::MsgButtons, QWidget*) override {
        if (title != QLatin1String("Adicionar")) {
            std::fprintf(stderr, "mensagem inesperada: %s: %s\n", qPrintable(title),
                         qPrintable(text));
            std::abort();
        }
        ++sucessos;
        return platform::MsgAnswer::Ok;
    }
    int sucessos = 0;
};

struct Fixture {
    QTemporaryDir dir;
    QTemporaryDir arvore;
    MemorySettings settings;
    Folder folder;
    Display display;
    Mensagens messages;
    Volumes unidades;
    frmcontrolemidia* w = nullptr;

    Fixture() {
        folder.folder = dir.path();
        bench::copyShippedDataFile(dir.path());
        platform::install(&settings);
        platform::install(&folder);
        platform::install(&display);
        platform::install(&messages);
        unidades.raiz = arvore.path();
        platform::install(&unidades);
        criarArvore();
        w = kit::showForm<frmcontrolemidia>();
        w->cmdincluirm->click();
        // One cataloguing before the measures, so that both sides find the tree, the data file
        // and the windows warm; it also leaves the scan list the baseline inserts.
        w->txtititulo->setText(QStringLiteral("Aquecimento"));
        w->cmdiinluir->click();
        if (messages.sucessos != 1 || w->lstarquivoinc->rowCount() != kArquivos)
            bench::die("a catalogação de aquecimento falhou");
    }
    ~Fixture() {
        kit::unloadForm(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fecharConexao();
        platform::install(static_cast<platform::SettingsStore*>(nullptr));
        platform::install(static_cast<platform::ProgramFolder*>(nullptr));
        platform::install(static_cast<platform::DisplayInfo*>(nullptr));
        platform::install(static_cast<platform::MessageBox*>(nullptr));
        platform::install(static_cast<platform::VolumeProvider*>(nullptr));
    }

    void criarArvore() {
        int n = 0;
        for (int a = 0; a < kTopo; ++a) {
            for (int b = 0; b < kMeio; ++b) {
                const QString pasta =
                    QStringLiteral("%1/pasta%2/sub%3").arg(arvore.path()).arg(a).arg(b);
                if (!QDir().mkpath(pasta))
                    bench::die("mkpath", pasta);
                for (int i = 0; i < kPorPasta; ++i, ++n) {
                    QFile f(QStringLiteral("%1/arquivo%2.%3")
                                .arg(pasta)
                                .arg(i)
                                .arg(QLatin1String(kExtensoes[n % 9])));
                    if (!f.open(QIODevice::WriteOnly))
                        bench::die("arquivo", f.fileName());
                    if (n % 7 == 0)
                        f.write(QByteArray(100 + n % 5000, 'x'));
                }
            }
        }
    }

    static void esvaziar() {
        db::Connection c;
        if (!c.open(arquivoBanco(), chaveBanco()) ||
            !c.execute(QStringLiteral("DELETE FROM arquivos")))
            bench::die("esvaziar", c.lastError());
    }
};

Fixture* fixture = nullptr;

void BM_Catalogar(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Fixture::esvaziar();
        fixture->w->txtititulo->setText(QStringLiteral("Disco %1").arg(++n));
        const int antes = fixture->messages.sucessos;
        state.ResumeTiming();
        fixture->w->cmdiinluir->click();
        if (fixture->messages.sucessos != antes + 1)
            state.SkipWithError("a catalogação não terminou");
    }
    state.counters["arquivos"] = double(fixture->w->lstarquivoinc->rowCount());
}
BENCHMARK(BM_Catalogar)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same rows, as the catalog stores them, ready to be bound.
QList<QStringList> linhasDaVarredura() {
    QList<QStringList> out;
    for (const media::catalogo::Linha& a : fixture->w->arquivosEncontrados()) {
        out << QStringList{a.nomearq,
                           QStringLiteral("Base"),
                           a.LocalArq,
                           a.tamanho,
                           QStringLiteral("2026/12/14"),
                           a.tipomidia,
                           QStringLiteral("Misto"),
                           QString()};
    }
    return out;
}

void BM_FindMaisInsercao(benchmark::State& state) {
    const QString find = QStandardPaths::findExecutable(QStringLiteral("find"));
    if (find.isEmpty()) {
        state.SkipWithError("find não encontrado");
        return;
    }
    const QList<QStringList> linhas = linhasDaVarredura();
    if (linhas.size() != kArquivos) {
        state.SkipWithError("a lista de varredura está incompleta");
        return;
    }
    db::Connection c;
    if (!c.open(arquivoBanco(), chaveBanco()))
        bench::die("abrir", c.lastError());
    const QByteArray sql =
        "INSERT INTO arquivos (nomearq, titulocd, LocalArq, tamanho, criacao, tipomidia, "
        "tipodados, comentarios) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    for (auto _ : state) {
        state.PauseTiming();
        if (!c.execute(QStringLiteral("DELETE FROM arquivos")))
            bench::die("esvaziar", c.lastError());
        state.ResumeTiming();

        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(find, {fixture->unidades.raiz});
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            state.SkipWithError("find falhou");

        sqlite3* h = c.handle();
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
        for (const QStringList& linha : linhas) {
            for (int i = 0; i < 8; ++i) {
                const QByteArray v = linha[i].toUtf8();
                sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            }
            if (sqlite3_step(st) != SQLITE_DONE)
                state.SkipWithError("insert falhou");
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        if (sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("commit falhou");
    }
    state.counters["arquivos"] = double(linhas.size());
}
BENCHMARK(BM_FindMaisInsercao)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Fixture f;
    fixture = &f;
    bench::Relator relator;
    const int rc = bench::executar(argc, argv, &relator, [](const bench::Relator& relator) {
        if (const auto r = relator.razao("BM_Catalogar", "BM_FindMaisInsercao"))
            std::printf(
                "catalogar 100.000 arquivos / find + inserção em lote: %.2f x (meta: até 1,5 x)\n",
                *r);
    });
    fixture = nullptr;
    return rc;
}
