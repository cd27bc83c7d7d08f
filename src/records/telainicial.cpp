#include "records/telainicial.h"

#include "comum/conexao.h"
#include "comum/paineis.h"
#include "platform/db/connection.h"
#include "platform/db/keycache.h"
#include "platform/db/query.h"
#include "platform/db/recordset.h"
#include "platform/kit/form.h"
#include "platform/kit/recordlist.h"
#include "platform/services.h"
#include "platform/values.h"

#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QPointer>

#include <sqlcipher/sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Column headers with their widths in twips.
const QList<QPair<QString, int>>& colunasCompromissos() {
    static const QList<QPair<QString, int>> c = {
        {QStringLiteral("Data"), 1440},
        {QStringLiteral("Hora"), 1440},
        {QStringLiteral("Título do compromisso"), 2640},
        {QStringLiteral("Local"), 1440},
        {QStringLiteral("Estatus"), 1440},
    };
    return c;
}

const QList<QPair<QString, int>>& colunasAniversarios() {
    static const QList<QPair<QString, int>> c = {
        {QStringLiteral("Nome do contato"), 3240},
        {QStringLiteral("Telefone"), 1540},
        {QStringLiteral("E-mail"), 2040},
        {QStringLiteral("Data nasc"), 1440},
    };
    return c;
}

// Sets the headers once, so that widths the user changed stay while the window is open.
void prepararColunas(kit::RecordList& lista, const QList<QPair<QString, int>>& colunas) {
    bool iguais = lista.columnCount() == colunas.size();
    for (int i = 0; iguais && i < colunas.size(); ++i)
        iguais = lista.headerText(i) == colunas[i].first;
    if (!iguais)
        lista.setColumns(colunas);
}

// A date written "yyyy/mm/dd" (as the tables keep it) or "dd/mm/yyyy" (as lists show it).
QDate lerData(const QString& texto) {
    const QDate d = values::dateFromStored(texto);
    return d.isValid() ? d : values::dateFromShown(texto);
}

// The same from the stored bytes: the form the tables keep, ten ASCII characters, is read
// straight from them (every row of a month's scan has one); any other text as above.
QDate lerData(QByteArrayView texto) {
    const auto digitos = [&texto](qsizetype de, qsizetype ate, int* n) {
        *n = 0;
        for (qsizetype i = de; i < ate; ++i) {
            if (texto[i] < '0' || texto[i] > '9')
                return false;
            *n = *n * 10 + (texto[i] - '0');
        }
        return true;
    };
    int ano = 0, mes = 0, dia = 0;
    if (texto.size() == 10 && texto[4] == '/' && texto[7] == '/' && digitos(0, 4, &ano) &&
        digitos(5, 7, &mes) && digitos(8, 10, &dia))
        return QDate::isValid(ano, mes, dia) ? QDate(ano, mes, dia) : QDate();
    return lerData(QString::fromUtf8(texto));
}

// "<n> dias": the days from today to `data`, into `texto`.
QByteArrayView diasAte(const QDate& hoje, const QDate& data, char (&texto)[32]) {
    const auto r = std::to_chars(texto, texto + sizeof texto, hoje.daysTo(data));
    static constexpr char kDias[] = " dias";
    std::memcpy(r.ptr, kDias, sizeof kDias - 1);
    return QByteArrayView(texto, r.ptr - texto + qsizetype(sizeof kDias - 1));
}

std::function<void(EtapaDoMes)>& observador() {
    static std::function<void(EtapaDoMes)> f;
    return f;
}

void etapa(EtapaDoMes e) {
    if (observador())
        observador()(e);
}

// The colour MudarCor gives a row whose date cell holds `data`: red when it is today, white
// otherwise (a cell that holds no date is never today).
QColor corPelaData(const QDate& data, const QDate& hoje) {
    return data == hoje ? QColor(255, 0, 0) : QColor(255, 255, 255);
}

// The rows of one list as a worker reads them, in the list's own storage (a model no view
// shows; writing it emits nothing), each with the colour MudarCor would give it: the list takes
// them in one step. Plain data as far as the workers go: they never touch a widget.
struct Linhas {
    kit::RecordModel modelo;
    bool completas = false;

    void celula(QByteArrayView utf8) { modelo.appendCell(utf8); }
    void celula(const QString& s) { modelo.appendCell(QStringView(s)); }
    void celulaData(const QDate& data) {
        char texto[10];
        modelo.appendCell(values::shownFromDateUtf8(data, texto));
    }
    // The row ends; `data` is the date its date column shows.
    void fimDaLinha(std::optional<qint64> chave, const QDate& data, const QDate& hoje) {
        modelo.endRow(chave.value_or(kit::RecordModel::kNoKey));
        modelo.setWrittenBackground(corPelaData(data, hoje));
    }
};

// The rows whose date holds the month ("/05/") anywhere, in either form ("yyyy/05/dd",
// "dd/05/yyyy"): byte for byte, as digits and slashes have no case, what the LIKE pattern
// "%/05/%" finds.
QString termoDoMes(const char* coluna, int mes) {
    return QStringLiteral("instr(%1, '/%2/') > 0")
        .arg(QString::fromLatin1(coluna))
        .arg(mes, 2, 10, QLatin1Char('0'));
}

// The cells as the list shows them, from the stored texts: free text trimmed with one blank
// added (shownText), dates "dd/mm/yyyy" or "" when the text is no date. A scan stops at the row
// where it is told to. The appointments' scan reports Lendo once its view of the file is taken
// (its first row read).
void lerCompromissosDoMes(const std::shared_ptr<db::Connection>& banco, const QDate& hoje,
                          const std::atomic<bool>& parar, Linhas& l) {
    db::Query q;
    QByteArray rascunho;
    char dias[32];
    if (q.open(banco, QStringLiteral("SELECT \"código\", Data, hora, titulo, \"local\" "
                                     "FROM compromisso WHERE %1 ORDER BY Data ASC")
                          .arg(termoDoMes("Data", hoje.month())))) {
        q.readAhead();
        etapa(EtapaDoMes::Lendo);
        while (!parar.load() && q.next()) {
            const QDate data = lerData(q.utf8(1));
            l.celulaData(data);
            for (int c = 2; c <= 4; ++c)
                l.celula(values::shownTextUtf8(q.utf8(c), rascunho));
            l.celula(data.isValid() ? diasAte(hoje, data, dias) : QByteArrayView());
            l.fimDaLinha(q.integer(0), data, hoje);
        }
    }
    l.completas = !q.failed() && !parar.load();
}

void lerAniversariosDoMes(const std::shared_ptr<db::Connection>& banco, const QDate& hoje,
                          const std::atomic<bool>& parar, Linhas& l) {
    db::Query q;
    QByteArray rascunho;
    if (q.open(banco, QStringLiteral("SELECT \"código\", nome, tel2, email, nascimento "
                                     "FROM agenda WHERE %1 ORDER BY nascimento")
                          .arg(termoDoMes("nascimento", hoje.month())))) {
        while (!parar.load() && q.next()) {
            l.celula(q.utf8(1)); // the name as it is stored
            for (int c = 2; c <= 3; ++c)
                l.celula(values::shownTextUtf8(q.utf8(c), rascunho));
            const QDate nascimento = lerData(q.utf8(4));
            l.celulaData(nascimento);
            l.fimDaLinha(q.integer(0), nascimento, hoje);
        }
    }
    l.completas = !q.failed() && !parar.load();
}

// One reading of the month's rows: two worker threads side by side, each scanning one table
// through a connection of its own on the data file, and the rows handed to the panel's lists on
// the main thread once both are read. The reading lives as a child of lstcompmes, so the
// window's end stops it; a newer reading replaces it the same way. Stopping sets a flag the
// scans look at between rows and interrupts the statements under way, then waits for the
// threads; rows already sent are dropped with the object.
class LeituraDoMes : public QObject {
public:
    LeituraDoMes(kit::RecordList* pai, QString arquivo, QString chave, const QDate& hoje,
                 bool antecipada)
        : QObject(pai), arquivo_(std::move(arquivo)), chave_(std::move(chave)), hoje_(hoje),
          antecipada_(antecipada) {
        for (std::size_t k = 0; k < kVarreduras; ++k)
            varreduras_[k].thread = std::thread([this, k] { varrer(k); });
    }
    ~LeituraDoMes() override { parar(); }
    LeituraDoMes(const LeituraDoMes&) = delete;
    LeituraDoMes& operator=(const LeituraDoMes&) = delete;

    void parar() {
        if (!varreduras_[0].thread.joinable())
            return;
        {
            const std::lock_guard<std::mutex> g(m_);
            parar_ = true;
            for (Varredura& v : varreduras_)
                if (v.handle)
                    sqlite3_interrupt(v.handle);
        }
        etapa(EtapaDoMes::Parando);
        esperar();
    }

    // A reading started before the window existed, made on this file, key and day: the
    // window's panel takes it; rows already read go into its lists once the window is shown,
    // as it is being mapped (building it, and its map, do not wait for them).
    bool semJanela() const { return !parent(); }
    bool lidasSemJanela() const { return semJanela() && lidas_; }
    bool serve(const QString& arquivo, const QString& chave, const QDate& hoje) const {
        return arquivo == arquivo_ && chave == chave_ && hoje == hoje_;
    }
    void adotar(kit::RecordList* lista) {
        setParent(lista);
        if (std::exchange(lidas_, false))
            QMetaObject::invokeMethod(
                this, [this] { entregar(); }, Qt::QueuedConnection);
    }

    // An anticipated reading, not yet taken by a call of carregarTelaInicial.
    bool adotavel() const { return antecipada_ && !confirmada_ && !descartada_; }

    // Waits at most `limite` for the scans of a reading a window has taken to end, and then
    // hands their rows to the lists at once.
    void aguardarLinhas(std::chrono::milliseconds limite) {
        if (semJanela() || entregue_)
            return;
        {
            std::unique_lock<std::mutex> l(m_);
            if (!terminou_.wait_for(l, limite, [this] { return terminadas_; }))
                return;
        }
        entregar();
    }

    // A call of carregarTelaInicial takes this anticipated reading as its own, for the file
    // and key of the kept connection and today: true when it serves (its rows are shown now,
    // or will be when they come, checked to be current); false when it must be replaced.
    bool confirmar(const QString& caminho, const QString& chave, const QDate& hoje) {
        if (!adotavel() || chave != chave_ || hoje != hoje_)
            return false;
        confirmada_ = true;
        if (!entregue_)
            return true; // entregar checks and finishes
        if (!atual(caminho))
            return false;
        concluir();
        return true;
    }

private:
    static constexpr std::size_t kVarreduras = 2; // the appointments, the birthdays
    struct Varredura {
        std::thread thread;
        sqlite3* handle = nullptr; // for sqlite3_interrupt, under m_
        Linhas linhas;
        // An anticipated reading keeps its connections, and their data_version before the
        // scan: unchanged afterwards, no other connection wrote since the rows were read.
        std::shared_ptr<db::Connection> banco;
        QVariant versao;
    };

    // The rows read are those of the file as it is now: both scans were complete, on the kept
    // connection's file, and nothing was written to it since they began.
    bool atual(const QString& caminho) {
        for (Varredura& v : varreduras_) {
            if (!v.linhas.completas || !v.banco || v.banco->path() != caminho)
                return false;
            db::Query q;
            if (!q.open(v.banco, QStringLiteral("PRAGMA data_version")) || !q.next() ||
                q.value(0) != v.versao)
                return false;
        }
        return true;
    }
    // The panel's reading is over.
    void concluir() {
        PainelInicio* w = paineis::inicio();
        if (!w || w->lstcompmes != parent())
            return;
        w->lendoMes = false;
        if (w->mesLido)
            w->mesLido();
    }

    // The scans wait for a writer as long as any connection does, unless they are stopped.
    static int aguardarBloqueio(void* p, int vezes) {
        auto* l = static_cast<LeituraDoMes*>(p);
        constexpr int kPausaMs = 5;
        if (l->parar_.load() || vezes * kPausaMs >= db::busyTimeoutMs())
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPausaMs));
        return 1;
    }

    void varrer(std::size_t k);
    void esperar() {
        for (Varredura& v : varreduras_)
            if (v.thread.joinable())
                v.thread.join();
    }
    void entregar();

    const QString arquivo_;
    const QString chave_;
    const QDate hoje_;
    const bool antecipada_;
    bool confirmada_ = false; // (main thread) an anticipated reading that a call took
    bool entregue_ = false;   // (main thread) its rows are in the lists
    bool descartada_ = false; // (main thread) its rows were found out of date
    bool lidas_ = false;      // (main thread) read before any window took the reading
    std::array<Varredura, kVarreduras> varreduras_;
    std::mutex m_;
    // Both scans are over and their threads about to end, under m_.
    bool terminadas_ = false;
    std::condition_variable terminou_;
    std::atomic<bool> parar_{false};
    std::atomic<int> emCurso_{int(kVarreduras)};
};

// The scheduler's niceness of the scan threads (the main thread's is 0).
constexpr int kPrioridadeDasVarreduras = 10;

// The reading of the newest call, while it runs or its rows wait to be shown.
QPointer<LeituraDoMes> leituraAtual;

void pararLeituraDoMes() {
    delete leituraAtual.data();
}

// No reading outlives the application object.
void pararAoSair() {
    static const bool registrado = [] {
        if (QCoreApplication::instance())
            qAddPostRoutine(pararLeituraDoMes);
        return true;
    }();
    Q_UNUSED(registrado);
}

// The month scans read every page of two whole tables once and need none of them again: their
// connections have a small page cache (256 KiB), so that the kept connection's large cache
// neither grows by those pages nor loses the pages it holds for the next actions.
void LeituraDoMes::varrer(std::size_t k) {
    Varredura& v = varreduras_[k];
    // The scans give way to the main thread, which builds and paints the window meanwhile.
    setpriority(PRIO_PROCESS, id_t(gettid()), kPrioridadeDasVarreduras);
    {
        // An anticipated reading starts while the key is still being derived.
        if (antecipada_)
            db::pendingDerivation(arquivo_, chave_).waitForFinished();
        auto banco = std::make_shared<db::Connection>();
        if (!parar_.load() && banco->open(arquivo_, chave_, db::Connection::Threads::OneAtATime)) {
            sqlite3_busy_handler(banco->handle(), aguardarBloqueio, this);
            banco->execute(QStringLiteral("PRAGMA cache_size = -256"));
            if (antecipada_) {
                db::Query q;
                if (q.open(banco, QStringLiteral("PRAGMA data_version")) && q.next())
                    v.versao = q.value(0);
                v.banco = banco;
            }
            {
                const std::lock_guard<std::mutex> g(m_);
                v.handle = banco->handle();
            }
            if (k == 0)
                lerCompromissosDoMes(banco, hoje_, parar_, v.linhas);
            else
                lerAniversariosDoMes(banco, hoje_, parar_, v.linhas);
            {
                const std::lock_guard<std::mutex> g(m_);
                v.handle = nullptr;
            }
        }
    }
    // The last scan to end hands the rows over.
    if (emCurso_.fetch_sub(1) != 1)
        return;
    if (!parar_.load()) {
        etapa(EtapaDoMes::Lidos);
        if (!parar_.load())
            QMetaObject::invokeMethod(
                this, [this] { entregar(); }, Qt::QueuedConnection);
    }
    {
        const std::lock_guard<std::mutex> g(m_);
        terminadas_ = true;
    }
    terminou_.notify_all();
}

// On the main thread: the rows into the lists, when this is still the newest reading of the
// loaded window's panel.
void LeituraDoMes::entregar() {
    esperar();
    if (entregue_)
        return;
    if (semJanela()) {
        lidas_ = true;
        return;
    }
    PainelInicio* w = paineis::inicio();
    if (leituraAtual != this || !w || w->lstcompmes != parent())
        return;
    // Taken by a call whose connection saw another file or later writes: that call reads
    // again.
    if (confirmada_ && !atual(conexao ? conexao->path() : QString())) {
        descartada_ = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { carregarTelaInicial(); }, Qt::QueuedConnection);
        return;
    }
    // The rows as they were read, coloured as MudarCor colours them, with the last row
    // current: taken in one step whatever their number.
    for (auto [lista, linhas] : {std::pair(w->lstcompmes, &varreduras_[0].linhas),
                                 std::pair(w->lstnivermes, &varreduras_[1].linhas)}) {
        if (!linhas->completas)
            continue;
        lista->takeRows(linhas->modelo);
        if (lista->rowCount() > 0)
            lista->setCurrentRow(lista->rowCount() - 1);
        lista->layOutNow();
    }
    entregue_ = true;
    // Rows read ahead of any call wait for one to take them.
    if (!antecipada_ || confirmada_)
        concluir();
}

} // namespace

void carregarTelaInicial() {
    PainelInicio* w = paineis::inicio();
    if (!w)
        return;
    // A reading of an earlier call still under way stops here: its rows never reach the lists.
    // A reading anticipated at the window's start is kept for this call to take.
    if (!leituraAtual || !leituraAtual->adotavel())
        pararLeituraDoMes();
    abrirConexao();
    // Its failure message lets events run, the window's closing among them.
    w = paineis::inicio();
    if (!w)
        return;
    for (auto* rs : {&rsCompromisso, &rsAgenda}) {
        if (*rs)
            (*rs)->close();
        rs->reset();
    }
    if (leituraAtual && conexao && conexao->isOpen()) {
        w->lendoMes = true;
        if (leituraAtual->confirmar(conexao->path(), chaveBanco(), platform::clock().today()))
            return;
    }
    pararLeituraDoMes();
    prepararColunas(*w->lstcompmes, colunasCompromissos());
    prepararColunas(*w->lstnivermes, colunasAniversarios());
    w->lstcompmes->clearRows();
    w->lstnivermes->clearRows();
    if (!conexao || !conexao->isOpen()) {
        w->lendoMes = false;
        if (w->mesLido)
            w->mesLido();
        return;
    }
    pararAoSair();
    w->lendoMes = true;
    leituraAtual = new LeituraDoMes(w->lstcompmes, conexao->path(), chaveBanco(),
                                    platform::clock().today(), false);
}

void lerMesAoIniciar() {
    pararLeituraDoMes();
    pararAoSair();
    leituraAtual =
        new LeituraDoMes(nullptr, arquivoBanco(), chaveBanco(), platform::clock().today(), true);
}

bool mesLidoSemJanela() {
    return leituraAtual && leituraAtual->lidasSemJanela();
}

void anteciparTelaInicial() {
    PainelInicio* w = paineis::inicio();
    if (!w)
        return;
    prepararColunas(*w->lstcompmes, colunasCompromissos());
    prepararColunas(*w->lstnivermes, colunasAniversarios());
    if (leituraAtual && leituraAtual->semJanela() &&
        leituraAtual->serve(arquivoBanco(), chaveBanco(), platform::clock().today())) {
        leituraAtual->adotar(w->lstcompmes);
        return;
    }
    pararLeituraDoMes();
    pararAoSair();
    leituraAtual = new LeituraDoMes(w->lstcompmes, arquivoBanco(), chaveBanco(),
                                    platform::clock().today(), true);
}

namespace {
std::chrono::milliseconds esperaNoPrimeiroQuadro{8};

// The rows of the month's reading the window took, into its lists once its scans are over,
// waiting for them at most `limite`.
void tomarLinhasDoMes(std::chrono::milliseconds limite) {
    PainelInicio* w = paineis::inicio();
    if (leituraAtual && w && leituraAtual->parent() == w->lstcompmes && leituraAtual->adotavel())
        leituraAtual->aguardarLinhas(limite);
}
} // namespace

void tomarMesLido() {
    tomarLinhasDoMes(std::chrono::milliseconds(0));
}

void aguardarMesNoPrimeiroQuadro() {
    tomarLinhasDoMes(esperaNoPrimeiroQuadro);
}

std::chrono::milliseconds definirEsperaNoPrimeiroQuadro(std::chrono::milliseconds limite) {
    return std::exchange(esperaNoPrimeiroQuadro, limite);
}

void MudarCor(kit::RecordList& lista, const QString& coluna) {
    const int linhas = lista.rowCount();
    if (linhas == 0)
        return;
    bool numero = false;
    const int c = coluna.trimmed().toInt(&numero);
    if (!numero || c < 0 || c >= lista.columnCount()) {
        for (int i = 0; i < linhas; ++i)
            lista.setRowBackground(i, QColor());
        return;
    }
    const QDate hoje = platform::clock().today();
    for (int i = 0; i < linhas; ++i)
        lista.setRowBackground(i, corPelaData(lerData(lista.cell(i, c)), hoje));
    lista.setCurrentRow(linhas - 1);
}

void observarLeituraDoMes(std::function<void(EtapaDoMes)> f) {
    observador() = std::move(f);
}
