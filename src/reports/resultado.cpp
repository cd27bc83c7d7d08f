/*
 * Implements the result window shared by the reports: a list, a progress bar and a total label,
 * with buttons to save the list as HTML or to print it. Its look and print layout come from the
 * Modelo held in desenho. Saving hands the list to output::salvarLista through the exporter made
 * in loadEvent. Printing first takes a printer turn, then either prints each record as a block or
 * prints paged book or disc lines with a header on each page. Both paths hold emCurso through an
 * Ocupacao, so a click during a running job returns at once.
 */
#include "reports/resultado.h"

#include "comum/frmcarregando.h"
#include "output/c_relatorios.h"
#include "output/impressoes.h"
#include "output/modimpressao.h"
#include "output/paginas.h"
#include "platform/kit/eventthrottle.h"
#include "platform/kit/recordlist.h"
#include "platform/printsurface.h"
#include "platform/services.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace relatorios {

// A line of underscores that frames the statistics block above and below.
const QString kRegraEstatisticas = QString(87, QLatin1Char('_'));

namespace {

// Clears a flag when the scope ends, unless the window that holds it is gone by then.
class Ocupacao {
public:
    // Sets the flag on construction. The QPointer to its owner lets the destructor skip the write
    // when the owner, which holds the flag, was deleted during the job.
    Ocupacao(QObject* dono, bool& flag) : dono(dono), flag(flag) { flag = true; }
    ~Ocupacao() {
        if (dono)
            flag = false;
    }
    Ocupacao(const Ocupacao&) = delete;
    Ocupacao& operator=(const Ocupacao&) = delete;

private:
    QPointer<QObject> dono;
    bool& flag;
};

} // namespace

JanelaResultado::JanelaResultado(const Modelo& m, QWidget* parent) : kit::Form(parent), desenho(m) {
    setObjectName(QString::fromLatin1(m.nome));
    setWindowTitle(m.legenda);
    resize(760, 480);

    auto* v = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    cmdimprimir = new QPushButton(QStringLiteral("Imprimir Relatório"), this);
    cmdimprimir->setObjectName(QStringLiteral("cmdimprimir"));
    cmdimprimir->setAutoDefault(false);
    cmdhtml = new QPushButton(QStringLiteral("Salvar em HTML"), this);
    cmdhtml->setObjectName(QStringLiteral("cmdhtml"));
    cmdhtml->setAutoDefault(false);
    LBLTIPO = new QLabel(m.cabecalho, this);
    LBLTIPO->setObjectName(QStringLiteral("LBLTIPO"));
    QFont negrito = LBLTIPO->font();
    negrito.setBold(true);
    negrito.setPointSize(12);
    LBLTIPO->setFont(negrito);
    topo->addWidget(cmdimprimir);
    topo->addWidget(cmdhtml);
    topo->addSpacing(12);
    topo->addWidget(LBLTIPO, 1);
    v->addLayout(topo);

    lstlista = new kit::RecordList(this);
    lstlista->setObjectName(QStringLiteral("lstlista"));
    lstlista->setAccessibleName(m.cabecalho);
    lstlista->setFont(QFont(m.fonteLista));
    lstlista->setColumns(m.colunas);
    v->addWidget(lstlista, 1);

    barraprogresso = new QProgressBar(this);
    barraprogresso->setObjectName(QStringLiteral("barraprogresso"));
    barraprogresso->setAccessibleName(QStringLiteral("Progresso"));
    barraprogresso->setRange(0, 100);
    barraprogresso->setValue(0);
    barraprogresso->setVisible(false);
    v->addWidget(barraprogresso);

    lbltotal = new QLabel(this);
    lbltotal->setObjectName(QStringLiteral("lbltotal"));
    lbltotal->setAccessibleDescription(QStringLiteral("Total")); // the name is the text shown
    v->addWidget(lbltotal);

    connect(cmdimprimir, &QPushButton::clicked, this, [this] { cmdimprimir_Click(); });
    connect(cmdhtml, &QPushButton::clicked, this, [this] { cmdhtml_Click(); });
}

JanelaResultado::~JanelaResultado() = default;

void JanelaResultado::loadEvent() {
    loadBackground();
    // The exporter is made each time the window loads and dropped on unload; cmdhtml_Click returns
    // when it is absent.
    exportador = std::make_unique<c_relatorios>();
    exportador->Progresbar(barraprogresso);
}

void JanelaResultado::unloadEvent() {
    exportador.reset();
}

void JanelaResultado::cmdhtml_Click() {
    // Returns at once while a job runs, or before loadEvent has made the exporter.
    if (emCurso || !exportador)
        return;
    Ocupacao ocupacao(this, emCurso);
    output::Salvamento s;
    s.janela = this;
    s.tituloDialogo = QStringLiteral("Salvar relatório em html");
    s.html = true;
    s.relatorio = exportador.get();
    s.barra = barraprogresso;
    s.lista = lstlista;
    // Copied into locals so the header callback captures the strings themselves, not this window.
    const QString titulo = desenho.tituloPagina;
    const QString cabecalho = desenho.cabecalhoPagina;
    s.cabecalho = [titulo, cabecalho](platform::AnsiWriter& saida) {
        output::escreverInicioPaginaB(saida, titulo, cabecalho);
    };
    s.rodape = [](platform::AnsiWriter& saida) {
        output::escreverFimPaginaB(saida, output::kProduto);
    };
    output::salvarLista(s);
}

void JanelaResultado::cmdimprimir_Click() {
    if (emCurso)
        return;
    // Another window's printout may be running (and letting this click in).
    output::ImpressaoExclusiva vez;
    // Without the turn the click does nothing and no message is shown.
    if (!vez.obtida())
        return;
    // Taken after the turn, so a refused click leaves emCurso as it was.
    Ocupacao ocupacao(this, emCurso);
    // Registros prints a block per record; Livros and any other value go to the paged printout.
    if (desenho.impressao == Impressao::Registros)
        imprimirRegistros();
    else
        imprimirPaginado();
}

void JanelaResultado::imprimirEstatisticas() {
    auto& p = platform::printer();
    p.setCurrentX(0);
    p.print(QStringLiteral("Estatísticas"));
    p.print(kRegraEstatisticas);
    p.print();
    p.print(lbltotal->text());
    p.print(kRegraEstatisticas);
}

void JanelaResultado::imprimirRegistros() {
    auto& p = platform::printer();
    try {
        p.print(desenho.tituloImpressao);
        const int n = lstlista->rowCount();
        // Never more columns than the list has, whatever the model asks for.
        const int colunas = std::min(desenho.colunasImpressas, lstlista->columnCount());
        for (int i = 0; i < n; ++i) {
            p.setFontSize(11);
            output::selecionarLinha(lstlista, i);
            output::imprimirBlocoRegistro(lstlista, i, colunas);
            p.print(QStringLiteral(" "));
        }
        imprimirEstatisticas();
        p.endDoc();
    } catch (const platform::PrintFailure&) {
        p.killDoc();
        platform::messageBox().show(platform::MsgIcon::Critical, QStringLiteral("Erro"),
                                    output::kErroImpressaoPaginada, platform::MsgButtons::Ok, this);
    }
}

void JanelaResultado::imprimirPaginado() {
    auto& p = platform::printer();
    QPointer<JanelaResultado> janela = this;
    QPointer<frmcarregando> progresso;
    // Closes the progress window only if it still exists.
    const auto fecharProgresso = [&progresso] {
        if (progresso)
            kit::unloadForm(progresso);
    };
    const bool livros = desenho.impressao == Impressao::Livros;
    // A function pointer chosen once; each new page calls it again.
    const auto cabecalho = livros ? imprimirCabecalhoLivro : imprimirCabecalhoCD;
    try {
        p.setFontName(QStringLiteral("Arial"));
        // A row starts a new page once the print position reaches this limit, 1000 units short of
        // the scale height.
        const int limite = qRound(p.scaleHeight() - 1000);
        progresso = kit::showForm<frmcarregando>();
        // Nothing stops a printout once begun: a Cancel would only close this window while
        // every page still went to the printer.
        progresso->cmdcancelar->setVisible(false);
        progresso->progressobarra->setMinimum(0);
        QCoreApplication::processEvents();
        if (!janela) {
            // Closed meanwhile: nothing of it is left to print.
            fecharProgresso();
            return;
        }
        // The rows as they stand now; the list may change while events run below.
        const int n = lstlista->rowCount();
        QList<QStringList> linhas;
        linhas.reserve(n);
        for (int i = 0; i < n; ++i) {
            QStringList c;
            for (int k = 0; k < lstlista->columnCount(); ++k)
                c << lstlista->cell(i, k);
            linhas << c;
        }
        if (progresso)
            progresso->progressobarra->setMaximum(n);
        // Set after the events, so that a printout run meanwhile cannot leave its count here.
        numeroPagina = 0;
        tituloRelatorio = desenho.tituloImpressao;
        cabecalho();
        // Pending events run now and then while the rows print.
        kit::EventThrottle eventos;
        // Row i sets the bar to i + 1, so the last row fills it to n.
        for (int i = 0; i < n; ++i) {
            if (progresso)
                progresso->progressobarra->setValue(i + 1);
            if (p.currentY() >= limite) {
                p.newPage();
                cabecalho();
            }
            p.setFontSize(11);
            // The row is selected only while the window lives; the printed text comes from the
            // copy taken above.
            if (janela)
                output::selecionarLinha(lstlista, i);
            const QStringList& c = linhas[i];
            // QStringList::value gives an empty string for an index past a row's end, so a short
            // row prints blanks.
            if (livros)
                output::imprimirLinhasLivro(c.value(2), c.value(3), c.value(5), c.value(7),
                                            c.value(1), c.value(4));
            else
                output::imprimirLinhasCd(c.value(1), c.value(2), c.value(5), c.value(3),
                                         c.value(11), c.value(6));
            eventos.maybe();
        }
        verificarQuebraPagina();
        // If the window was closed during the rows, the document is dropped with killDoc instead
        // of being finished.
        if (!janela) {
            p.killDoc();
            fecharProgresso();
            return;
        }
        // The statistics and the footer come last, then endDoc finishes the document.
        imprimirEstatisticas();
        imprimirRodape();
        p.endDoc();
        fecharProgresso();
    } catch (const platform::PrintFailure&) {
        p.killDoc();
        fecharProgresso();
        // The message has no parent when the window was closed during the printout.
        platform::messageBox().show(platform::MsgIcon::Critical, QStringLiteral("Erro"),
                                    output::kErroImpressaoPaginada, platform::MsgButtons::Ok,
                                    janela.data());
    }
}

} // namespace relatorios
