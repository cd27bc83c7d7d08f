#include "shell/frmprincipal.h"

#include "comum/conexao.h"
#include "comum/configuracoes.h"
#include "platform/db/copy.h"
#include "platform/db/keycache.h"
#include "platform/kit/recordlist.h"
#include "platform/services.h"
#include "platform/values.h"
#include "platform/weblinks.h"
#include "shell/controlresizer.h"
#include "shell/frmmenus.h"
#include "shell/procedimentos.h"
#include "shell/tabelas.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QWindow>

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {
const QString& kSecao = configuracoes::kSecao;
} // namespace

frmprincipal::frmprincipal(QWidget* parent) : kit::Form(parent) {
    // The units reach the panels of the loaded main window only.
    paineis::definirFonte([](bool todas) -> paineis::Paineis {
        auto* w = kit::loadedForm<frmprincipal>();
        if (!w)
            return {};
        if (todas)
            w->montarSecoes();
        return {w, w, w, w, w, w, w, w, w};
    });
    setObjectName(QStringLiteral("frmprincipal"));
    setWindowTitle(QStringLiteral("123 - Quintavo"));
    resize(800, 600);
    auto* grade = new QGridLayout(this);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setSpacing(0);
    montarMenu(grade);
    montarPaineis(grade);
    // The start panel's rows come from a worker thread, after its loader has returned.
    mesLido = [this] {
        if (std::exchange(inicioAguardaMes, false))
            emit primeiroPainelCarregado();
    };
}

frmprincipal::~frmprincipal() = default;

void frmprincipal::loadEvent() {
    Form_Load();
}

void frmprincipal::Form_Load() {
    loadBackground();
    verificartela();
    carregarInicio();
}

void frmprincipal::verificartela() {
    const QSize tela = platform::displayInfo().primaryScreenSize();
    const QString chave = QStringLiteral("%1%2")
                              .arg(tela.width(), 4, 10, QLatin1Char(' '))
                              .arg(tela.height(), 4, 10, QLatin1Char(' '))
                              .trimmed();
    if (chave == QLatin1String("800 600")) {
        setWindowState(windowState() | Qt::WindowMaximized);
        if (!resizer)
            resizer = std::make_unique<ControlResizer>();
        resizer->InitResizer(this);
    } else {
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    }
}

void frmprincipal::carregarInicio() {
    // The window comes into view first, with its first panel: the connection and the panel's
    // loader (or the start action) run right after its first frame (the start panel's before
    // that frame, when its rows are in its lists by then), once the data file's key, derived on
    // a worker thread at start-up, is ready (anything that needs the data sooner waits for the
    // key itself).
    lbldata->setText(values::longDate(platform::clock().today()));
    inicioPendente = shell::botaoDeInicio();
    for (const auto& s : shell::secoes())
        if (!inicioPendente.isEmpty() && s.botao == inicioPendente) {
            mostrarSecao(inicioPendente, false);
            inicioSoCarregador = true;
        }
    secoesNoInicio = secoesMostradas;
    // The start panel's rows are read meanwhile, on worker threads that wait for the key.
    if (inicioSoCarregador && inicioPendente == QLatin1String("cmdinicial"))
        shell::chamar(shell::Procedimento::anteciparTelaInicial);
    auto* vigia = new QFutureWatcher<void>(this);
    connect(vigia, &QFutureWatcher<void>::finished, this, [this, vigia] {
        vigia->deleteLater();
        chavePronta = true;
        concluirInicio();
    });
    derivacao = db::pendingDerivation(arquivoBanco(), chaveBanco());
    vigia->setFuture(derivacao);
}

bool frmprincipal::inicioNaTelaInicial() const {
    return inicioSoCarregador && inicioPendente == QLatin1String("cmdinicial");
}

void frmprincipal::concluirInicio() {
    // The start panel, whose loader takes the rows read ahead, may finish before the first frame
    // (while the window is being mapped, or as that frame is about to be drawn), when the key is
    // ready by then and its lists hold the rows read (the file opened with that key moments
    // ago): that frame shows them. Any other start (a section's whole list, the catalogue
    // window, a panel without rows) waits for the frame.
    const bool leve =
        inicioNaTelaInicial() && (lstcompmes->rowCount() > 0 || lstnivermes->rowCount() > 0);
    // The key may be ready before its watcher says so (rows read with it are in the lists).
    if (!chavePronta && derivacao.isFinished())
        chavePronta = true;
    if (!chavePronta || !(primeiroQuadro || ((mostrada || exposta) && leve)) || inicioConcluido ||
        isUnloading())
        return;
    inicioConcluido = true;
    QString botao = std::exchange(inicioPendente, QString());
    // A section that the user opened meanwhile has loaded its own list: keep it. Any other
    // start action (the catalogue window) still runs.
    if (inicioSoCarregador && secoesMostradas != secoesNoInicio)
        botao.clear();
    abrirConexao();
    for (const auto& s : shell::secoes())
        if (inicioSoCarregador && s.botao == botao)
            shell::chamar(s.carregador);
    if (!inicioSoCarregador && !botao.isEmpty())
        clicar(botao);
    // The start panel holds its rows once its month's reading is over.
    if (lendoMes)
        inicioAguardaMes = true;
    else
        emit primeiroPainelCarregado();
}

void frmprincipal::depoisDoPrimeiroQuadro() {
    if (isUnloading())
        return;
    primeiroQuadro = true;
    concluirInicio();
    // The seven list sections are built when first shown or needed (montarSecoes), not here:
    // a start that shows the start panel never pays for the others.
}

QWidget* frmprincipal::painelVisivel() const {
    QWidget* visivel = nullptr;
    for (const auto& s : shell::secoes()) {
        QWidget* p = findChild<QWidget*>(s.painel);
        if (p && !p->isHidden()) {
            if (visivel)
                return nullptr; // more than one: the design state
            visivel = p;
        }
    }
    return visivel;
}

void frmprincipal::mostrarSecao(const QString& botao, bool carregar) {
    const shell::Secao* secao = nullptr;
    for (const auto& s : shell::secoes())
        if (s.botao == botao)
            secao = &s;
    if (!secao)
        return;
    if (secao->painel != picprincipal->objectName())
        montarSecoes();
    for (const auto& s : shell::secoes())
        if (QWidget* p = findChild<QWidget*>(s.painel))
            p->setVisible(s.painel == secao->painel);
    for (const QString& b : shell::ordemBotoesSecao())
        if (QPushButton* w = botoes.value(b))
            w->setEnabled(b != botao);
    ++secoesMostradas;
    if (carregar)
        shell::chamar(secao->carregador);
}

void frmprincipal::clicar(const QString& botao) {
    for (const auto& s : shell::secoes())
        if (s.botao == botao) {
            mostrarSecao(botao);
            return;
        }
    for (const auto& u : shell::utilitarios())
        if (u.botao == botao) {
            iniciarUtilitario(botao);
            return;
        }
    static const QHash<QString, shell::Procedimento> abridores = {
        {QStringLiteral("cmdmidia"), shell::Procedimento::abrirFrmcontrolemidia},
        {QStringLiteral("cmdrelatorio"), shell::Procedimento::abrirFrmrelatorios},
        {QStringLiteral("cmdconfig"), shell::Procedimento::abrirFrmconfig},
        {QStringLiteral("cmdcal"), shell::Procedimento::abrirFrmcalendario},
        {QStringLiteral("cmdcapas"), shell::Procedimento::abrirFrmcapa},
        {QStringLiteral("cmdimagens"), shell::Procedimento::abrirFrmimagem},
        {QStringLiteral("cmdmp3"), shell::Procedimento::abrirFrmmp3enc},
        {QStringLiteral("cmdtudocomp"), shell::Procedimento::carregarCompromissos},
        {QStringLiteral("cmdverificarcomp"), shell::Procedimento::filtrarCompromissos},
    };
    if (abridores.contains(botao)) {
        shell::chamar(abridores.value(botao));
    } else if (botao == QLatin1String("cmdfinalizar")) {
        kit::unloadForm(this);
    } else if (botao == QLatin1String("cmdbackup")) {
        cmdbackup_Click();
    } else if (botao == QLatin1String("cmdcomprar") || botao == QLatin1String("cmdcomprar2")) {
        abrirSite(QStringLiteral("/"));
    } else if (botao == QLatin1String("cmdmanual")) {
        abrirSite(QStringLiteral("/produtos/tolvane/manual.aspx"));
    } else if (botao == QLatin1String("cmdsobre")) {
        abrirSite(QStringLiteral("/produtos/tolvane"));
    } else if (botao == QLatin1String("imgsite")) {
        abrirSite(QString());
    }
}

void frmprincipal::abrirSite(const QString& caminho) {
    platform::shellOpen().open(QUrl(configuracoes::kSiteFornecedor + caminho));
}

void frmprincipal::iniciarUtilitario(const QString& botao) {
    for (const auto& u : shell::utilitarios()) {
        if (u.botao != botao)
            continue;
        const QString programa = platform::launcher().findProgram(u.programas);
        if (!programa.isEmpty())
            platform::launcher().start(programa);
        return;
    }
}

void frmprincipal::cmdbackup_Click() {
    const auto resposta = platform::messageBox().show(
        MsgIcon::Question, QStringLiteral("Manutenção do banco de dados"),
        QStringLiteral("Para utilizar o gerenciador de backup é necessário que o software "
                       "Quintavo esteja fechado, deseja fechar o software e executar está "
                       "tarefa?"),
        MsgButtons::YesNo, this);
    if (resposta != MsgAnswer::Yes)
        return;
    const QString programa = platform::programFolder().file(QStringLiteral("tresorin"));
    if (!QFileInfo(programa).isExecutable() || !platform::launcher().start(programa)) {
        // Nothing took over: closing now would leave the user with neither program.
        platform::messageBox().show(MsgIcon::Critical, QStringLiteral("Erro"),
                                    QStringLiteral("Ocorreu o seguinte erro: não foi possível "
                                                   "iniciar o gerenciador de backup (") +
                                        QDir::toNativeSeparators(programa) + QStringLiteral(")."),
                                    MsgButtons::Ok, this);
        return;
    }
    kit::unloadForm(this);
}

void frmprincipal::ligarLista(kit::RecordList* lista, shell::Procedimento editar,
                              const QString& menu) {
    connect(lista, &kit::RecordList::rowDoubleClicked, this,
            [editar](int) { shell::chamar(editar); });
    connect(lista, &kit::RecordList::rightClicked, this,
            [menu](int, const QPoint&) { kit::form<frmmenus>()->mostrar(menu); });
}

void frmprincipal::showEvent(QShowEvent* evento) {
    kit::Form::showEvent(evento);
    // The first panel's data and the sections not built yet come once the first frame is
    // drawn.
    if (!primeiroQuadroVigiado && windowHandle()) {
        primeiroQuadroVigiado = true;
        windowHandle()->installEventFilter(this);
        // Once the window is asked to map, the X server's answer (its first Expose) takes a
        // round trip: a start panel whose rows are already in its lists finishes meanwhile.
        QMetaObject::invokeMethod(
            this,
            [this] {
                mostrada = true;
                if (inicioNaTelaInicial() && !isUnloading())
                    shell::chamar(shell::Procedimento::tomarMesLido);
                concluirInicio();
            },
            Qt::QueuedConnection);
    }
}

bool frmprincipal::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::Expose && objeto == windowHandle() &&
        windowHandle()->isExposed()) {
        // The window paints this frame as soon as the event passes on; the rest comes next.
        windowHandle()->removeEventFilter(this);
        exposta = true;
        // The start panel's rows, when their reading is nearly over, are waited for a few
        // milliseconds: this frame shows them, and the lists are not painted again right after.
        if (inicioNaTelaInicial() && !isUnloading())
            shell::chamar(shell::Procedimento::aguardarMesNoPrimeiroQuadro);
        concluirInicio();
        QTimer::singleShot(0, this, &frmprincipal::depoisDoPrimeiroQuadro);
    }
    // Typed keys are discarded: the criterion is picked from the list only. Tab and
    // Shift+Tab still move the focus on.
    if (objeto == cbotipocontato && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (!tecla->text().isEmpty() && tecla->key() != Qt::Key_Tab &&
            tecla->key() != Qt::Key_Backtab)
            return true;
    }
    if (objeto == imgsite && evento->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        clicar(QStringLiteral("imgsite"));
        return true;
    }
    return kit::Form::eventFilter(objeto, evento);
}

void frmprincipal::emailcontato() {
    montarSecoes();
    const int linha = lstcontato->selectedRow();
    if (linha < 0)
        return;
    platform::shellOpen().open(platform::mailtoUrl(lstcontato->cell(linha, 14)));
}

void frmprincipal::sitecontato() {
    montarSecoes();
    const int linha = lstcontato->selectedRow();
    if (linha < 0)
        return;
    // Only web addresses: a stored text must never start a local program.
    const QUrl url = platform::webUrlFromText(lstcontato->cell(linha, 15));
    if (url.isValid())
        platform::shellOpen().open(url);
}

void frmprincipal::txtbuscacontato_Change() {
    if (txtbuscacontato->text().trimmed().isEmpty())
        shell::chamar(shell::Procedimento::carregarContatos);
    else
        shell::chamar(shell::Procedimento::filtrarContatos);
}

void frmprincipal::unloadEvent() {
    fecharConexao();
    copiaDeSaida();
    resizer.reset();
    // Every other window goes too, the most recently loaded first; entry windows are
    // closed without saving.
    kit::unloadAllForms();
}

void frmprincipal::copiaDeSaida() {
    auto& s = platform::settings();
    if (s.get(platform::kAppMain, kSecao, configuracoes::kBackupAoSair, QStringLiteral("nao")) !=
        QLatin1String("sim"))
        return;
    const QString destino =
        s.get(platform::kAppMain, kSecao, configuracoes::kBLocal, configuracoes::bLocalPadrao());
    const QString origem = platform::programFolder().file(QStringLiteral("dados.mdb"));
    // The data file in use elsewhere (a network file) named as the target holds the newer
    // data: the program folder's file must not overwrite it.
    const QString emUso = QFileInfo(arquivoBanco()).canonicalFilePath();
    if (!emUso.isEmpty() && QFileInfo(destino).canonicalFilePath() == emUso &&
        emUso != QFileInfo(origem).canonicalFilePath())
        return;
    // Through the engine, after fecharConexao: checked in a temporary file beside the old
    // backup and renamed over it, so a failed copy keeps the old one. The data file itself
    // named as the backup is left alone.
    const db::CopyResult r = db::backupDatabase(origem, destino, chaveBanco());
    if (!r.ok())
        platform::messageBox().show(
            MsgIcon::Critical, QStringLiteral("Erro"),
            QStringLiteral("Ocorreu o seguinte erro: não foi possível copiar \"%1\" para \"%2\" "
                           "(%3).")
                .arg(origem, destino, r.error),
            MsgButtons::Ok, this);
}
