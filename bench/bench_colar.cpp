// A 1 MB text in the note entry window's text box, as a user meets it:
//   - Ctrl+V of 1 MB without a blank (a long link, an encoded text: one word far wider than the
//     box) into a window just opened, through the clipboard, until the box is painted;
//   - the same paste again into the same window, its box emptied;
//   - the edit opener on a stored note of 1 MB without a blank, until the window is painted.
// Baseline of each: the same with 1 MB of words (the box's ordinary case), in the same run.
// Target: within 2 x.

#include "bench_janelas.h"
#include "bench_support.h"
#include "comum/conexao.h"
#include "platform/db/connection.h"
#include "platform/kit/form.h"
#include "platform/kit/recordlist.h"
#include "records/anotacoes.h"
#include "records/frmcadanotacoes.h"
#include "shell/frmprincipal.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

constexpr int kTamanho = 1 << 20;

// Letters and digits only: no place where a line may end at a word boundary.
QString semBrancos() {
    const QString letras =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString t;
    t.reserve(kTamanho);
    for (int i = 0; t.size() < kTamanho; ++i)
        t += letras.at(i * 7 % letras.size());
    return t;
}

QString palavras() {
    const QStringList lista = {
        QStringLiteral("reunião"), QStringLiteral("de"),      QStringLiteral("condomínio"),
        QStringLiteral("às"),      QStringLiteral("vinte"),   QStringLiteral("horas,"),
        QStringLiteral("levar"),   QStringLiteral("a"),       QStringLiteral("documentação"),
        QStringLiteral("do"),      QStringLiteral("imóvel"),  QStringLiteral("e"),
        QStringLiteral("o"),       QStringLiteral("recibo."), QStringLiteral("Ligar")};
    QString t;
    t.reserve(kTamanho);
    for (int i = 0; t.size() < kTamanho; ++i)
        t += lista.at(i % lista.size()) + QLatin1Char(' ');
    t.truncate(kTamanho);
    return t;
}

struct Fixture {
    bench::ProgramServices<> servicos;
    frmprincipal* w = nullptr;
    const QString longo = semBrancos();
    const QString comum = palavras();
    int linhaLonga = -1; // rows of lstanotacoes
    int linhaComum = -1;

    Fixture() {
        db::Connection c;
        if (!c.open(servicos.dataFile, chaveBanco()))
            bench::die("abrir", c.lastError());
        const QString inserir =
            QStringLiteral("INSERT INTO anotacoes (titulo, anotacoes) VALUES (?, ?)");
        // As the window stores them: with a blank at the end.
        if (!c.execute(inserir, {QStringLiteral("Longo"), longo + QLatin1Char(' ')}) ||
            !c.execute(inserir, {QStringLiteral("Comum"), comum + QLatin1Char(' ')}))
            bench::die("inserir", c.lastError());
        c.close();
        w = kit::showForm<frmprincipal>();
        w->clicar(QStringLiteral("cmdanotacoes"));
        for (int i = 0; i < w->lstanotacoes->rowCount(); ++i) {
            if (w->lstanotacoes->cell(i, 1) == QLatin1String("Longo"))
                linhaLonga = i;
            if (w->lstanotacoes->cell(i, 1) == QLatin1String("Comum"))
                linhaComum = i;
        }
        if (linhaLonga < 0 || linhaComum < 0)
            bench::die("as anotações não estão na lista");
    }
    ~Fixture() {
        fecharNota();
        kit::unloadForm(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fecharConexao();
    }

    static void fecharNota() {
        if (auto* f = kit::loadedForm<frmcadanotacoes>())
            kit::unloadForm(f);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};

Fixture* fixture = nullptr;

QPlainTextEdit* caixa() {
    auto* f = kit::loadedForm<frmcadanotacoes>();
    return f ? f->txtanotacoes : nullptr;
}

// The note window just opened by "Nova anotação", its text box with the focus.
bool janelaNova() {
    Fixture::fecharNota();
    adicionarAnotacao();
    QApplication::processEvents();
    caixa()->setFocus();
    return caixa()->document()->isEmpty();
}

// The window as the last paste left it, its box emptied.
bool caixaVazia() {
    if (!caixa())
        return janelaNova();
    caixa()->clear();
    QApplication::processEvents();
    return caixa()->document()->isEmpty();
}

// Ctrl+V, pressed and released, with `texto` on the clipboard; then the box's repaint.
bool colar(const QString& texto) {
    QApplication::clipboard()->setText(texto);
    QKeyEvent pressionar(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QKeyEvent soltar(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(caixa(), &pressionar);
    QApplication::sendEvent(caixa(), &soltar);
    QApplication::processEvents();
    return caixa()->document()->characterCount() == texto.size() + 1;
}

// The edit opener on a row of lstanotacoes; then the window's first paint.
bool editar(int linha, const QString& texto) {
    fixture->w->lstanotacoes->setCurrentRow(linha);
    editarAnotacao();
    QApplication::processEvents();
    return caixa() && caixa()->document()->characterCount() == texto.size() + 2;
}

} // namespace

int main(int argc, char** argv) {
    bench::AplicacaoDeJanelas app(argc, argv);
    Fixture f;
    fixture = &f;
    bench::comparar({.caminho = "colar 1 MB sem brancos, janela nova",
                     .base = "colar 1 MB de palavras, janela nova",
                     .meta = 2,
                     .rodadas = 7,
                     .lote = 1,
                     .preparar = janelaNova,
                     .medido = [] { return colar(fixture->longo); },
                     .referencia = [] { return colar(fixture->comum); }});
    bench::comparar({.caminho = "colar 1 MB sem brancos, de novo",
                     .base = "colar 1 MB de palavras, de novo",
                     .meta = 2,
                     .rodadas = 7,
                     .lote = 1,
                     .preparar = caixaVazia,
                     .medido = [] { return colar(fixture->longo); },
                     .referencia = [] { return colar(fixture->comum); }});
    bench::comparar({.caminho = "editar anotação de 1 MB sem brancos",
                     .base = "editar anotação de 1 MB de palavras",
                     .meta = 2,
                     .rodadas = 7,
                     .lote = 1,
                     .preparar =
                         [] {
                             Fixture::fecharNota();
                             return true;
                         },
                     .medido = [] { return editar(fixture->linhaLonga, fixture->longo); },
                     .referencia = [] { return editar(fixture->linhaComum, fixture->comum); }});
    const int rc = bench::executar(argc, argv);
    fixture = nullptr;
    return rc;
}
