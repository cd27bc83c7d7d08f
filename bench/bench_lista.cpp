// First: "Exibir Tudo" of the media catalogue (the catalog window's full listing: connection,
// query, every row into the result list, with the window shown) over 1,000, 10,000, 100,000 and
// 1,000,000 catalogued files, against a bare prepared statement reading the same rows into
// plain column buffers (one byte buffer and one offset array per column) on an open
// connection. The two run in interleaved rounds and the medians are compared.
// Targets: within 2 x the bare read at 1,000,000 rows; the process's peak memory grows by at
// most 2 x the rows' text in UTF-8. Time and memory per row are printed for every size: they
// must stay flat (linear growth).
//
// Second: a disc whose title is a pasted book of 1 MB, among 20 discs of usual titles: "Lista de
// CD/DVD" clicked and painted, then a mouse click on the disc and the paint of its file,
// against the same steps on a data file where that disc has a title of usual length. Each
// round opens the window anew, so the first paint of every list is measured. Target: within
// 3 x. The program must read the 1 MB title from the data file twice (the titles, then the
// disc's rows), from a cold page cache: about as long as the short side's whole path; nothing
// else may grow with the title.

#include "bench_janelas.h"
#include "bench_support.h"
#include "comum/conexao.h"
#include "media/frmcontrolemidia.h"
#include "platform/kit/recordlist.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using bench::Folder;
using bench::MemorySettings;
using bench::SilentMessages;

const int kTamanhos[] = {1000, 10000, 100000, 1000000};

// Fills in `n` catalogued files, as the insert writes them, in one transaction.
void semear(const QString& arquivo, int n) {
    db::Connection c;
    if (!c.open(arquivo, chaveBanco()))
        bench::die("abrir", c.lastError());
    sqlite3* h = c.handle();
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       "INSERT INTO arquivos (nomearq, titulocd, LocalArq, tamanho, criacao, "
                       "tipomidia, tipodados, comentarios) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &st, nullptr);
    const char* ext[] = {"mp3", "jpg", "txt", "zip", "pdf", "doc", "htm", "dll", "exe"};
    for (int i = 0; i < n; ++i) {
        const std::string disco = "Backup de fotos " + std::to_string(i / 2000);
        const std::string nome = "arquivo_" + std::to_string(i) + "_férias." + ext[size_t(i % 9)];
        const std::string local = "/media/cdrom/pasta" + std::to_string(i / 500) + "/sub" +
                                  std::to_string(i / 50 % 10) + "/" + nome;
        const std::string tamanho =
            std::to_string(i % 700) + "," + std::to_string(10 + i % 90) + " MB";
        const std::string tipo = std::string("Arquivo ") + ext[size_t(i % 9)];
        const std::string* v[] = {&nome, &disco, &local, &tamanho};
        for (int k = 0; k < 4; ++k)
            sqlite3_bind_text(st, k + 1, v[k]->c_str(), int(v[k]->size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, "2024/03/15", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 6, tipo.c_str(), int(tipo.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 7, "Backup", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 8, "Cópia de segurança", -1, SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_DONE)
            bench::die("inserir", QString::fromUtf8(sqlite3_errmsg(h)));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    if (sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        bench::die("commit");
}

// The UTF-8 text of every cell of the listing, in bytes.
qint64 tamanhoTexto(const QString& arquivo) {
    db::Connection c;
    if (!c.open(arquivo, chaveBanco()))
        bench::die("abrir", c.lastError());
    return c
        .scalar(QStringLiteral(
            "SELECT sum(length(CAST(nomearq AS BLOB)) + length(CAST(titulocd AS BLOB)) + "
            "length(CAST(comentarios AS BLOB)) + length(CAST(tipodados AS BLOB)) + "
            "length(CAST(tipomidia AS BLOB)) + length(CAST(LocalArq AS BLOB)) + "
            "length(CAST(tamanho AS BLOB)) + length(CAST(criacao AS BLOB))) FROM arquivos"))
        .toLongLong();
}

// The bare read: the same statement into plain column buffers.
struct Colunas {
    std::vector<std::string> bytes;
    std::vector<std::vector<quint32>> fins;
};
qsizetype leituraPura(Colunas& c) {
    const QByteArray sql = media::catalogo::kSelecionarTudo.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(conexao->handle(), sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        bench::die("prepare");
    const int n = sqlite3_column_count(st);
    c.bytes.assign(size_t(n), {});
    c.fins.assign(size_t(n), {});
    qsizetype linhas = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++linhas;
        for (int i = 0; i < n; ++i) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            std::string& b = c.bytes[size_t(i)];
            if (p)
                b.append(p, size_t(sqlite3_column_bytes(st, i)));
            c.fins[size_t(i)].push_back(quint32(b.size()));
        }
    }
    sqlite3_finalize(st);
    return linhas;
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The data file of part 2: 20 discs of 50 files with usual titles, and the disc measured, of
// kArquivosDoDisco files (each row carries the title), titled `titulo`.
constexpr int kArquivosDoDisco = 1;
void semearDiscos(const QString& arquivo, const QString& titulo) {
    db::Connection c;
    if (!c.open(arquivo, chaveBanco()) || !c.execute(QStringLiteral("BEGIN")))
        bench::die("abrir", c.lastError());
    const QString sql = QStringLiteral(
        "INSERT INTO arquivos (nomearq, titulocd, LocalArq, tamanho, criacao, tipomidia, "
        "tipodados, comentarios) VALUES (?, ?, ?, '0,52 MB', '2024/03/15', 'Arquivo JPG', "
        "'Backup', 'Fotos')");
    auto inserir = [&](const QString& disco, int arquivos) {
        for (int i = 0; i < arquivos; ++i) {
            const QString nome = QStringLiteral("foto%1.jpg").arg(i);
            if (!c.execute(sql, {nome, disco, QStringLiteral("/media/cdrom/") + nome}))
                bench::die("inserir", c.lastError());
        }
    };
    for (int d = 1; d <= 20; ++d)
        inserir(QStringLiteral("Backup %1").arg(d, 2, 10, QLatin1Char('0')), 50);
    inserir(titulo, kArquivosDoDisco);
    if (!c.execute(QStringLiteral("COMMIT")))
        bench::die("commit", c.lastError());
}

// A press and a release of the left button on the item of the list box, where it shows.
void clicarItem(QListWidget* lista, QListWidgetItem* item) {
    QWidget* vp = lista->viewport();
    const QPointF p = lista->visualItemRect(item).intersected(vp->rect()).center();
    const QPointF g = vp->mapToGlobal(p);
    QMouseEvent press(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(vp, &release);
}

// "Lista de CD/DVD", then a click on the last title (the disc measured), each painted; in ms.
double listaEClique(bench::Folder& folder, const QString& pasta) {
    folder.folder = pasta;
    fecharConexao();
    abrirConexao();
    auto* w = kit::showForm<frmcontrolemidia>();
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    w->cmdlistam->click();
    w->repaint();
    if (w->lstcds->count() != 21)
        bench::die("a lista de títulos não tem os 21 discos");
    clicarItem(w->lstcds, w->lstcds->item(20));
    w->repaint();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (w->lstcdsarquivos->rowCount() != kArquivosDoDisco)
        bench::die("o disco escolhido não mostrou seus arquivos");
    kit::unloadForm(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    bench::AplicacaoDeJanelas app(argc, argv);
    QTemporaryDir dir;
    MemorySettings settings;
    Folder folder;
    bench::Display display;
    SilentMessages messages;
    platform::install(&settings);
    platform::install(&folder);
    platform::install(&display);
    platform::install(&messages);
    settings.set(platform::kAppMain, QStringLiteral("configurações"), QStringLiteral("TelaInicio"),
                 QStringLiteral("Ferramentas"));

    std::printf("%10s %12s %12s %7s %12s %12s %7s %10s %10s\n", "linhas", "leitura ms", "Exibir ms",
                "razão", "texto MB", "pico +MB", "razão", "ns/linha", "B/linha");
    double razao1M = 0, memoria1M = 0;
    for (const int n : kTamanhos) {
        const QString pasta = dir.path() + QStringLiteral("/%1").arg(n);
        QDir().mkpath(pasta);
        folder.folder = pasta;
        const QString arquivo = bench::copyShippedDataFile(pasta);
        semear(arquivo, n);
        const qint64 texto = tamanhoTexto(arquivo);

        auto* w = kit::showForm<frmcontrolemidia>();
        w->cmdlocalizarm->click();
        QCoreApplication::processEvents();
        abrirConexao();

        // Memory: the growth of the peak over the state before, with the list empty.
        w->cmdllimpar->click();
        const qint64 antes = bench::memoria("VmRSS");
        bench::zerarPico();
        w->cmdlexibirtudo->click();
        const qint64 pico = bench::memoria("VmHWM") - antes;
        if (w->lstlocalizar->rowCount() != n)
            bench::die("a lista não tem todas as linhas");

        // Time: interleaved rounds of the bare read and of the full listing.
        const int rodadas = n >= 1000000 ? 5 : n >= 100000 ? 7 : 15;
        std::vector<double> base, lista;
        for (int r = 0; r < rodadas; ++r) {
            QElapsedTimer t;
            {
                Colunas c;
                abrirConexao();
                t.start();
                if (leituraPura(c) != n)
                    bench::die("leitura incompleta");
                base.push_back(double(t.nsecsElapsed()) / 1e6);
            }
            w->cmdllimpar->click();
            t.start();
            w->cmdlexibirtudo->click();
            lista.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        const double b = mediana(base), l = mediana(lista);
        const double razaoMem = double(pico) / double(texto);
        std::printf("%10d %12.1f %12.1f %6.2fx %12.1f %12.1f %6.2fx %10.0f %10.0f\n", n, b, l,
                    l / b, double(texto) / 1e6, double(pico) / 1e6, razaoMem, l * 1e6 / n,
                    double(pico) / n);
        std::fflush(stdout);
        if (n == 1000000) {
            razao1M = l / b;
            memoria1M = razaoMem;
        }
        w->cmdllimpar->click();
        kit::unloadForm(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fecharConexao();
        QFile::remove(arquivo);
    }
    std::printf("Exibir Tudo, 1.000.000 linhas / leitura preparada: %.2f x (meta: até 2 x)\n",
                razao1M);
    std::printf("Exibir Tudo, 1.000.000 linhas, pico de memória / texto UTF-8: %.2f x (meta: até "
                "2 x)\n",
                memoria1M);
    std::fflush(stdout);

    // Second: the same steps on two data files that differ only in the measured disc's title.
    QString livro;
    while (livro.size() < (1 << 20))
        livro += QStringLiteral("Fotos da viagem ");
    livro.truncate(1 << 20);
    const QString pastaLonga = dir.path() + QStringLiteral("/titulo-longo");
    const QString pastaCurta = dir.path() + QStringLiteral("/titulo-curto");
    for (const QString& pasta : {pastaLonga, pastaCurta}) {
        QDir().mkpath(pasta);
        semearDiscos(bench::copyShippedDataFile(pasta),
                     pasta == pastaLonga ? livro : QStringLiteral("Fotos da viagem"));
    }
    std::vector<double> longo, curto;
    for (int r = -1; r < 15; ++r) { // the first round warms both up
        const bool longoAntes = r % 2 == 0;
        const double a = listaEClique(folder, longoAntes ? pastaLonga : pastaCurta);
        const double b = listaEClique(folder, longoAntes ? pastaCurta : pastaLonga);
        if (r < 0)
            continue;
        longo.push_back(longoAntes ? a : b);
        curto.push_back(longoAntes ? b : a);
    }
    fecharConexao();
    const double l = mediana(longo), c = mediana(curto);
    std::printf("Lista de CD/DVD e clique no disco (%d arquivo): título de 1 MB %.1f ms, título "
                "curto %.1f ms: %.2f x (meta: até 3 x)\n",
                kArquivosDoDisco, l, c, l / c);
    platform::install(static_cast<platform::SettingsStore*>(nullptr));
    platform::install(static_cast<platform::ProgramFolder*>(nullptr));
    platform::install(static_cast<platform::DisplayInfo*>(nullptr));
    platform::install(static_cast<platform::MessageBox*>(nullptr));
    return 0;
}
