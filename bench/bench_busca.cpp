// "Localizar" of the media catalog with one criterion (a part of the file name) over
// 1,000,000 catalogue rows, the whole click (connection, query, result list), against
// `grep -i` of the same text over a text dump of the same rows, for a criterion found in a few
// names and for one found in over a thousand. Target: within 3 x.

#include "bench_janelas.h"
#include "bench_support.h"
#include "comum/conexao.h"
#include "media/frmcontrolemidia.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/recordlist.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <cstdio>

namespace {

using bench::Display;
using bench::Folder;
using bench::MemorySettings;

constexpr int kLinhas = 1000000;
const char* const kExtensoes[] = {"mp3", "jpg", "txt", "zip", "pdf", "doc", "html", "dll", "exe"};
// Found in 11 file names: arquivo12345 and arquivo123450 to arquivo123459.
const QString kCriterio = QStringLiteral("VO12345");

struct Fixture {
    bench::ProgramServices<> servicos;
    QString dump;
    frmcontrolemidia* w = nullptr;

    Fixture() {
        preencher(servicos.dataFile);
        w = kit::showForm<frmcontrolemidia>();
        w->cmdlocalizarm->click();
    }
    ~Fixture() {
        kit::unloadForm(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fecharConexao();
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

bool localizarCom(const QString& criterio, int achados) {
    fixture->w->txtlnome->setText(criterio);
    fixture->w->cmdlocalizar->click();
    return fixture->w->lstlocalizar->rowCount() == achados;
}

bool grepCom(const QString& criterio) {
    static const QString grep = QStandardPaths::findExecutable(QStringLiteral("grep"));
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(grep, {QStringLiteral("-i"), QStringLiteral("--"), criterio, fixture->dump});
    return p.waitForFinished(-1) && p.exitCode() == 0;
}

// Found in 1,111 file names (arquivo999, arquivo9990 to 9999, ... 999999): more than the
// search reads one by one, so the whole query runs over the names' index.
const QString kCriterioFrequente = QStringLiteral("arquivo999");

} // namespace

int main(int argc, char** argv) {
    bench::AplicacaoDeJanelas app(argc, argv);
    Fixture f;
    fixture = &f;
    bench::comparar({.caminho = "Localizar (1 critério, 1.000.000 linhas)",
                     .base = "grep -i sobre um texto das mesmas linhas",
                     .meta = 3,
                     .rodadas = 7,
                     .lote = 1,
                     .preparar = {},
                     .medido = [] { return localizarCom(kCriterio, 11); },
                     .referencia = [] { return grepCom(kCriterio); }});
    bench::comparar({.caminho = "Localizar (1.111 achados)",
                     .base = "grep -i sobre um texto das mesmas linhas",
                     .meta = 3,
                     .rodadas = 7,
                     .lote = 1,
                     .preparar = {},
                     .medido = [] { return localizarCom(kCriterioFrequente, 1111); },
                     .referencia = [] { return grepCom(kCriterioFrequente); }});
    const int rc = bench::executar(argc, argv);
    fixture = nullptr;
    return rc;
}
