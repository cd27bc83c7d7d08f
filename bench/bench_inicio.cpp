// Start-up of the organizer as a whole process, from its start until its main window is
// exposed, against an empty Qt window program built beside the benchmarks, started the same
// way. Both run with the platform of the environment (offscreen under `make bench`), a
// temporary HOME and XDG_CONFIG_HOME, and the organizer from a copy of its program folder.
// Target: within 2 x.

#include "bench_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Fixture {
    QTemporaryDir pasta;
    QTemporaryDir casa;
    QString programa;
    QString vazia;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();

    Fixture() {
        for (const char* nome : {"pandorim", "dados.mdb", "fundo.gif"}) {
            const QString n = QString::fromLatin1(nome);
            if (!QFile::copy(QStringLiteral(PANDORIM_BIN_DIR "/") + n, pasta.filePath(n)))
                bench::die("cópia da pasta do programa", n);
        }
        programa = pasta.filePath(QStringLiteral("pandorim"));
        vazia = QCoreApplication::applicationDirPath() + QStringLiteral("/janela_vazia");
        QDir().mkpath(casa.filePath(QStringLiteral("config")));
        ambiente.insert(QStringLiteral("HOME"), casa.path());
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), casa.filePath(QStringLiteral("config")));
        ambiente.insert(QStringLiteral("PANDORIM_SAIR_AO_MOSTRAR"), QStringLiteral("1"));
        if (!ambiente.contains(QStringLiteral("QT_QPA_PLATFORM")))
            ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    // Starts the program and waits for its line: the window was exposed.
    bool iniciar(const QString& arquivo) const {
        QProcess p;
        p.setProcessEnvironment(ambiente);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(arquivo, {});
        if (!p.waitForStarted(10000))
            return false;
        while (!p.canReadLine())
            if (!p.waitForReadyRead(10000))
                return false;
        const bool exposta = p.readLine().trimmed() == "exposta";
        p.waitForFinished(10000);
        return exposta;
    }
};

Fixture* fixture = nullptr;

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Fixture f;
    fixture = &f;
    bench::comparar({.caminho = "início até a janela principal exposta",
                     .base = "um programa Qt de janela vazia",
                     .meta = 2,
                     .rodadas = 21,
                     .lote = 1,
                     .preparar = {},
                     .medido = [] { return fixture->iniciar(fixture->programa); },
                     .referencia = [] { return fixture->iniciar(fixture->vazia); }});
    const int rc = bench::executar(argc, argv);
    fixture = nullptr;
    return rc;
}
