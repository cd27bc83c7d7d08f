// Cataloguing a tree of 100,000 files into the media catalog, through the catalog window's
// "ADICIONAR CD/DVD" (connection, title check, scan with the scan list, insert in one
// transaction), against the bare work it cannot avoid: `find` walking the same tree and reading
// every file's status (its length, as the scan does), plus one bulk insert of the same rows,
// already in UTF-8, in one transaction through a bare prepared statement on an open
// connection with the same page cache as the program's. Target: within 1.5 x. The ratio is
// printed at the end.

#include "bench_janelas.h"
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

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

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

// The same rows, as the catalog stores them, in UTF-8 ready to be bound.
std::vector<std::array<std::string, 8>> linhasDaVarredura() {
    std::vector<std::array<std::string, 8>> out;
    for (const media::catalogo::Linha& a : fixture->w->arquivosEncontrados())
        out.push_back({a.nomearq, "Base", a.LocalArq, a.tamanho, "2026/12/14", a.tipomidia, "Misto",
                       std::string()});
    return out;
}

// The path: the click on "ADICIONAR CD/DVD" until its success message.
bool catalogar() {
    static int n = 0;
    fixture->w->txtititulo->setText(QStringLiteral("Disco %1").arg(++n));
    const int antes = fixture->messages.sucessos;
    fixture->w->cmdiinluir->click();
    return fixture->messages.sucessos == antes + 1 &&
           fixture->w->lstarquivoinc->rowCount() == kArquivos;
}

// The baseline: find reading every entry's status, then the bare inserts on an open
// connection.
struct FindMaisInsercao {
    QString find = QStandardPaths::findExecutable(QStringLiteral("find"));
    std::vector<std::array<std::string, 8>> linhas = linhasDaVarredura();
    db::Connection c;

    FindMaisInsercao() {
        if (find.isEmpty())
            bench::die("find não encontrado");
        if (linhas.size() != size_t(kArquivos))
            bench::die("a lista de varredura está incompleta");
        if (!c.open(arquivoBanco(), chaveBanco()) ||
            !c.execute(
                QStringLiteral("PRAGMA cache_size = -%1").arg(conexao_config::kCachePaginasKiB)))
            bench::die("abrir", c.lastError());
    }

    bool operator()() {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        // "%s" (the length) makes find read the status of every entry, as the scan does.
        p.start(find, {fixture->unidades.raiz, QStringLiteral("-printf"), QStringLiteral("%s\n")});
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            return false;

        static const char* const sql =
            "INSERT INTO arquivos (nomearq, titulocd, LocalArq, tamanho, criacao, tipomidia, "
            "tipodados, comentarios) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
        sqlite3* h = c.handle();
        if (sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
        bool ok = st != nullptr;
        for (size_t r = 0; ok && r < linhas.size(); ++r) {
            for (int i = 0; i < 8; ++i) {
                const std::string& v = linhas[r][size_t(i)];
                sqlite3_bind_text(st, i + 1, v.data(), int(v.size()), SQLITE_STATIC);
            }
            ok = sqlite3_step(st) == SQLITE_DONE;
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        return sqlite3_exec(h, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) ==
                   SQLITE_OK &&
               ok;
    }
};

} // namespace

int main(int argc, char** argv) {
    bench::AplicacaoDeJanelas app(argc, argv);
    Fixture f;
    fixture = &f;
    int rc = 0;
    {
        FindMaisInsercao base;
        bench::comparar({.caminho = "catalogar 100.000 arquivos",
                         .base = "find lendo cada arquivo + inserção preparada",
                         .meta = 1.5,
                         .rodadas = 7,
                         .lote = 1,
                         .preparar =
                             [] {
                                 Fixture::esvaziar();
                                 return true;
                             },
                         .medido = catalogar,
                         .referencia = [&base] { return base(); }});
        rc = bench::executar(argc, argv);
    }
    fixture = nullptr;
    return rc;
}
