// "Localizar" of the media catalog with one criterion (a part of the file name) over 1,000,000
// catalogue rows, the whole click (connection, query, result list), as a user meets it:
//   - the first search after the catalog window opened, on a new connection, the file names
//     having been read for as long as a user takes to reach the search panel, type a part of a
//     name and click (kAntecedencia);
//   - the same with no time at all: the window's opening, the search panel and the click timed
//     together, so the whole reading of the names is waited for;
//   - the search after another program wrote a row, kAntecedencia later;
//   - the search that follows, for a criterion found in a few names and for one found in over a
//     thousand.
// Baseline: `grep -i` of the same text over a text dump of the same rows, its output read through
// a pipe (so that it reads the whole dump: with its output on /dev/null it would stop at the
// first match). Target: within 3 x. Also prints the memory the names take against their text.

#include "bench_janelas.h"
#include "bench_support.h"
#include "comum/conexao.h"
#include "media/frmcontrolemidia.h"
#include "media/nomesdobrados.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/recordlist.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <cstdio>

namespace {

constexpr int kLinhas = 1000000;
const char* const kExtensoes[] = {"mp3", "jpg", "txt", "zip", "pdf", "doc", "html", "dll", "exe"};
// Found in 11 file names: arquivo12345 and arquivo123450 to arquivo123459.
const QString kCriterio = QStringLiteral("VO12345");
// Found in 1,111 file names (arquivo999, arquivo9990 to 9999, ... 999999): more than the search
// lists in its text, so they pass through a temporary table.
const QString kCriterioFrequente = QStringLiteral("arquivo999");
// From the window's opening to the click on "Localizar": the search panel's button, a part of a
// name typed and the click take a user well over this.
constexpr int kAntecedenciaMs = 1000;

struct Fixture {
    bench::ProgramServices<> servicos;
    QString dump;
    frmcontrolemidia* w = nullptr;
    // Another program with the same data file open.
    db::Connection outro;
    int gravacoes = 0;

    Fixture() {
        preencher(servicos.dataFile);
        if (!outro.open(servicos.dataFile, chaveBanco()))
            bench::die("abrir", outro.lastError());
    }
    ~Fixture() {
        fechar();
        fecharConexao();
    }

    void fechar() {
        if (w)
            kit::unloadForm(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = nullptr;
    }
    void abrir() {
        w = kit::showForm<frmcontrolemidia>();
        w->cmdlocalizarm->click();
    }

    // The rows, stored through a bare prepared insert, and the same rows as text lines.
    void preencher(const QString& arquivo) {
        db::Connection c;
        if (!c.open(arquivo, chaveBanco()))
            bench::die("abrir", c.lastError());
        dump = servicos.dir.path() + QStringLiteral("/arquivos.txt");
        QFile texto(dump);
        if (!texto.open(QIODevice::WriteOnly))
            bench::die("dump");
        sqlite3* h = c.handle();
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h,
                           "INSERT INTO arquivos (nomearq, titulocd, LocalArq, tamanho, criacao, "
                           "tipomidia, tipodados, comentarios) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &st, nullptr);
        QByteArray linhas;
        for (int i = 0; i < kLinhas; ++i) {
            const QByteArray ext = kExtensoes[i % 9];
            const QByteArray v[8] = {
                "arquivo" + QByteArray::number(i) + '.' + ext,
                "Disco " + QByteArray::number(i / 10000),
                "/media/cdrom/pasta" + QByteArray::number(i / 1000 % 10) + "/sub" +
                    QByteArray::number(i / 100 % 10) + "/arquivo" + QByteArray::number(i) + '.' +
                    ext,
                QByteArray::number(double(i % 5000) / 1000, 'f', 2).replace('.', ',') + " MB",
                "2026/12/14",
                "Arquivo " + ext.right(3).toUpper(),
                "Misto",
                "Backup de casa"};
            for (int k = 0; k < 8; ++k) {
                sqlite3_bind_text(st, k + 1, v[k].constData(), int(v[k].size()), SQLITE_STATIC);
                linhas += v[k];
                linhas += k < 7 ? '\t' : '\n';
            }
            if (sqlite3_step(st) != SQLITE_DONE)
                bench::die("inserir", c.lastError());
            sqlite3_reset(st);
            if (linhas.size() > (1 << 20)) {
                texto.write(linhas);
                linhas.clear();
            }
        }
        sqlite3_finalize(st);
        if (sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            bench::die("commit", c.lastError());
        texto.write(linhas);
    }
};

Fixture* fixture = nullptr;

// Lets events run for `ms`, as while the user moves the mouse and types.
void deixarCorrer(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool localizarCom(const QString& criterio, int achados) {
    fixture->w->txtlnome->setText(criterio);
    fixture->w->cmdlocalizar->click();
    return fixture->w->lstlocalizar->rowCount() == achados;
}

// The state a user meets on opening the catalog window: a new connection, the window just
// opened; then the time the user takes before the click.
bool janelaRecemAberta() {
    fixture->fechar();
    fecharConexao();
    fixture->abrir();
    deixarCorrer(kAntecedenciaMs);
    return true;
}

// The window open as the user left it, then another program writes a row; then the time the user
// takes before the click.
bool outroProgramaGravou() {
    if (!fixture->w)
        fixture->abrir();
    if (!fixture->outro.execute(
            QStringLiteral("UPDATE arquivos SET comentarios = ? WHERE rowid = 1"),
            {QStringLiteral("Gravado por outro programa %1").arg(++fixture->gravacoes)}))
        return false;
    deixarCorrer(kAntecedenciaMs);
    return true;
}

bool janelaAberta() {
    if (!fixture->w) {
        fixture->abrir();
        deixarCorrer(kAntecedenciaMs);
    }
    return true;
}

// The whole of it at once: the window, the search panel, the criterion and the click.
bool abrirELocalizar() {
    fixture->abrir();
    return localizarCom(kCriterio, 11);
}

bool grepCom(const QString& criterio, int achados) {
    static const QString grep = QStandardPaths::findExecutable(QStringLiteral("grep"));
    QProcess p;
    p.start(grep, {QStringLiteral("-i"), QStringLiteral("--"), criterio, fixture->dump});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return false;
    return p.readAllStandardOutput().count('\n') == achados;
}

void registrar(const std::string& caminho, std::function<bool()> preparar,
               std::function<bool()> medido, const QString& criterio, int achados) {
    bench::comparar({.caminho = caminho,
                     .base = "grep -i com a saída lida por um pipe",
                     .meta = 3,
                     .rodadas = 7,
                     .lote = 1,
                     .preparar = std::move(preparar),
                     .medido = std::move(medido),
                     .referencia = [criterio, achados] { return grepCom(criterio, achados); }});
}

} // namespace

int main(int argc, char** argv) {
    bench::AplicacaoDeJanelas app(argc, argv);
    Fixture f;
    fixture = &f;
    const auto onze = [] { return localizarCom(kCriterio, 11); };
    registrar("Localizar, 1ª busca (janela aberta há 1 s)", janelaRecemAberta, onze, kCriterio, 11);
    registrar(
        "Localizar, 1ª busca sem antecedência",
        [] {
            fixture->fechar();
            fecharConexao();
            return true;
        },
        abrirELocalizar, kCriterio, 11);
    registrar("Localizar após gravação de outro programa", outroProgramaGravou, onze, kCriterio,
              11);
    registrar("Localizar, busca seguinte (11 achados)", janelaAberta, onze, kCriterio, 11);
    registrar(
        "Localizar, busca seguinte (1.111 achados)", janelaAberta,
        [] { return localizarCom(kCriterioFrequente, 1111); }, kCriterioFrequente, 1111);
    const int rc = bench::executar(argc, argv);
    if (const auto m = media::catalogo::memoriaDosNomes(); m.texto > 0) {
        const double razao = double(m.usada) / double(m.texto);
        std::printf("memória dos nomes: %.1f MiB para %.1f MiB de texto: %.2fx (meta 1,60x) %s\n",
                    double(m.usada) / (1 << 20), double(m.texto) / (1 << 20), razao,
                    razao <= 1.6 ? "ok" : "ACIMA DA META");
    }
    fixture = nullptr;
    return rc;
}
