#include "media/nomesdobrados.h"

#include "media/leituranomes.h"

#include "comum/conexao.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QCoreApplication>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace media::catalogo {
namespace {

using nomes::Leitura;
using nomes::Nomes;

std::function<void(Etapa)>& observador() {
    static std::function<void(Etapa)> f;
    return f;
}

void etapa(Etapa e) {
    if (observador())
        observador()(e);
}

// How often the worker looks whether the file changed.
constexpr auto kIntervalo = std::chrono::milliseconds(250);

enum class Estado { Igual, Mudou, Incerto };

// One worker thread with its own connection on a data file: reads the names, and reads them
// again whenever the file changes. Every call but the thread's own comes from one thread.
class LeitorDeNomes {
public:
    LeitorDeNomes(QString arquivo, QString chave)
        : arquivo_(std::move(arquivo)), chave_(std::move(chave)) {
        thread_ = std::thread([this] { executar(); });
    }
    ~LeitorDeNomes() {
        {
            const std::lock_guard<std::mutex> g(m_);
            parar_ = true;
            if (handle_)
                sqlite3_interrupt(handle_);
        }
        cv_.notify_all();
        etapa(Etapa::Parando);
        thread_.join();
    }
    LeitorDeNomes(const LeitorDeNomes&) = delete;
    LeitorDeNomes& operator=(const LeitorDeNomes&) = delete;

    const QString& arquivo() const { return arquivo_; }
    const QString& chave() const { return chave_; }
    bool terminou() {
        const std::lock_guard<std::mutex> g(m_);
        return terminou_;
    }

    // The names, once the reading under way (if any) is over; none when they could not be read.
    std::shared_ptr<const Nomes> aguardar() {
        std::unique_lock<std::mutex> lk(m_);
        if (lendo_) {
            lk.unlock();
            etapa(Etapa::Aguardando);
            lk.lock();
            cv_.wait(lk, [this] { return !lendo_; });
        }
        return nomes_;
    }

    // Whether anything was committed to the file since `n` was read, asked now.
    Estado confirmar(const std::shared_ptr<const Nomes>& n) {
        std::unique_lock<std::mutex> lk(m_);
        if (terminou_ || nomes_ != n)
            return Estado::Mudou;
        const quint64 pedido = ++pedidos_;
        cv_.notify_all();
        cv_.wait(lk, [&] { return respostas_ >= pedido || terminou_; });
        if (respostas_ < pedido)
            return Estado::Incerto;
        // The answer is about the names the worker holds now: they must still be these.
        return nomes_ == n ? resposta_ : Estado::Mudou;
    }

    MemoriaDosNomes memoria() {
        const std::lock_guard<std::mutex> g(m_);
        if (!nomes_)
            return {};
        return {nomes::memoria(*nomes_), nomes::bytes(*nomes_), nomes::partes(*nomes_)};
    }

private:
    static int aguardarBloqueio(void* p, int vezes) {
        auto* l = static_cast<LeitorDeNomes*>(p);
        constexpr int kPausaMs = 5;
        if (l->parar_.load() || l->semEspera_ || vezes * kPausaMs >= db::busyTimeoutMs())
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPausaMs));
        return 1;
    }

    void executar();
    Estado olhar(db::Connection& c, qint64 versao, bool* trocado);

    const QString arquivo_;
    const QString chave_;
    std::thread thread_;
    std::mutex m_;
    std::condition_variable cv_;
    std::atomic<bool> parar_{false};
    sqlite3* handle_ = nullptr; // for sqlite3_interrupt, under m_
    bool lendo_ = true;
    bool terminou_ = false;
    std::shared_ptr<const Nomes> nomes_;
    quint64 pedidos_ = 0;
    quint64 respostas_ = 0;
    Estado resposta_ = Estado::Incerto;
    bool semEspera_ = false; // the worker's own: a look at the file does not wait for a writer
};

void LeitorDeNomes::executar() {
    db::Connection c;
    bool abrir = true;
    bool ler = true;
    bool tentarDeNovo = false;
    qint64 versao = -1;
    while (!parar_.load()) {
        if (abrir) {
            {
                const std::lock_guard<std::mutex> g(m_);
                handle_ = nullptr;
            }
            if (!c.open(arquivo_, chave_))
                break;
            sqlite3_busy_handler(c.handle(), aguardarBloqueio, this);
            // The names' index is read in one pass: a few pages of cache serve it.
            c.execute(QStringLiteral("PRAGMA cache_size = 64"));
            {
                const std::lock_guard<std::mutex> g(m_);
                handle_ = c.handle();
            }
            abrir = false;
            ler = true;
        }
        if (ler) {
            Leitura l = nomes::ler(c, arquivo_, chave_, parar_, [] { etapa(Etapa::Lendo); });
            if (parar_.load())
                break;
            // The pages read stay with the file, not in this connection.
            sqlite3_db_release_memory(c.handle());
            etapa(Etapa::Lidos);
            {
                const std::lock_guard<std::mutex> g(m_);
                nomes_ = std::move(l.nomes);
                lendo_ = false;
            }
            cv_.notify_all();
            versao = l.versao;
            tentarDeNovo = l.transitoria;
            ler = false;
        }
        quint64 pedido = 0;
        {
            std::unique_lock<std::mutex> lk(m_);
            cv_.wait_for(lk, kIntervalo,
                         [this] { return parar_.load() || pedidos_ != respostas_; });
            if (parar_.load())
                break;
            pedido = pedidos_;
        }
        bool trocado = false;
        const Estado e = olhar(c, versao, &trocado);
        abrir = trocado;
        ler = trocado || e == Estado::Mudou || (tentarDeNovo && e == Estado::Igual);
        {
            const std::lock_guard<std::mutex> g(m_);
            if (ler) {
                // Whatever was asked about these names meanwhile: they are going.
                nomes_.reset();
                lendo_ = true;
                resposta_ = Estado::Mudou;
                respostas_ = pedidos_;
            } else if (pedido != respostas_) {
                // The requests made before this look.
                resposta_ = e;
                respostas_ = pedido;
            }
        }
        cv_.notify_all();
    }
    {
        const std::lock_guard<std::mutex> g(m_);
        handle_ = nullptr;
        terminou_ = true;
        lendo_ = false;
        nomes_.reset();
    }
    cv_.notify_all();
}

// Whether the file changed since the reading at `versao`, without waiting for a writer. A file
// put in the place of the one this connection opened (*trocado) must be opened anew.
Estado LeitorDeNomes::olhar(db::Connection& c, qint64 versao, bool* trocado) {
    semEspera_ = true;
    bool ok = false;
    const qint64 agora = c.scalar(QStringLiteral("PRAGMA data_version"), {}, &ok).toLongLong();
    semEspera_ = false;
    if (!ok)
        return Estado::Incerto;
    if (!c.isOnFile(arquivo_)) {
        *trocado = true;
        return Estado::Mudou;
    }
    return agora == versao ? Estado::Igual : Estado::Mudou;
}

// The kept reader, and the number of the keeping it serves.
std::unique_ptr<LeitorDeNomes>& mantido() {
    static std::unique_ptr<LeitorDeNomes> l;
    return l;
}
quint64 vezAtual = 0;

void pararDeManterNomes() {
    mantido().reset();
}

// The kept reader, for the connection's file and the key the connections use now (started anew
// when it serves another file or key, or when its connection could not be opened).
LeitorDeNomes* leitorPara(const db::Connection& c) {
    auto& l = mantido();
    if (!l)
        return nullptr;
    const QString chave = chaveBanco();
    if (!c.isOnFile(l->arquivo()) || l->chave() != chave || l->terminou()) {
        l.reset();
        l = std::make_unique<LeitorDeNomes>(c.path(), chave);
    }
    return l.get();
}

// Up to this many rows found are listed in the query's text; more go to a temporary table of
// the connection, which the query reads.
constexpr std::size_t kMaisLinhasPorRowid = 512;
// Past this many rows found the search reads them through the SQL text alone: listing them
// costs far more than the scan of the names' index.
constexpr std::size_t kMaisLinhasNaTabela = 100000;

// The rows found, in a temporary table of this connection (in memory, never in the data file).
bool guardarAchadas(sqlite3* h, const std::vector<qint64>& achadas) {
    // A transaction of the caller's is never joined nor ended here.
    if (!sqlite3_get_autocommit(h))
        return false;
    if (sqlite3_exec(h,
                     "CREATE TEMP TABLE IF NOT EXISTS arquivos_achados (id INTEGER PRIMARY KEY);"
                     "BEGIN; DELETE FROM temp.arquivos_achados",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (!sqlite3_get_autocommit(h)) // the BEGIN above is this function's own
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(h, "INSERT INTO temp.arquivos_achados (id) VALUES (?)", -1, &st,
                                 nullptr) == SQLITE_OK;
    for (std::size_t i = 0; ok && i < achadas.size(); ++i) {
        ok = sqlite3_bind_int64(st, 1, achadas[i]) == SQLITE_OK && sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    ok = ok && sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

// The search `b` (of busca()) over the rows found only, each tested again by the whole search;
// false when the rows cannot be passed on.
bool pelasAchadas(sqlite3* h, const std::vector<qint64>& achadas, Busca* b) {
    const QString porNome =
        QStringLiteral("rowid IN (SELECT rowid FROM arquivos WHERE nomearq LIKE ?)");
    if (achadas.size() > kMaisLinhasPorRowid) {
        if (!guardarAchadas(h, achadas))
            return false;
        b->sql.replace(porNome, QStringLiteral("rowid IN (SELECT id FROM temp.arquivos_achados) "
                                               "AND nomearq LIKE ?"));
        return true;
    }
    // The count of places is rounded up to a power of two, so that a few statement texts serve
    // every search.
    std::size_t lugares = 1;
    while (lugares < achadas.size())
        lugares *= 2;
    QString lista;
    QVariantList linhas;
    for (std::size_t i = 0; i < lugares; ++i) {
        lista += i ? QStringLiteral(", ?") : QStringLiteral("?");
        // The places left over repeat a row already listed, or name none at all.
        linhas << (achadas.empty() ? QVariant()
                                   : QVariant(qlonglong(achadas[std::min(i, achadas.size() - 1)])));
    }
    b->sql.replace(porNome,
                   QStringLiteral("rowid IN (") + lista + QStringLiteral(") AND nomearq LIKE ?"));
    b->parametros = linhas + b->parametros;
    return true;
}

} // namespace

NomesMantidos::NomesMantidos(const QString& arquivo, const QString& chave) : vez_(++vezAtual) {
    static const bool aoSair = [] {
        // The worker never outlives the application object.
        if (QCoreApplication::instance())
            qAddPostRoutine(pararDeManterNomes);
        return true;
    }();
    Q_UNUSED(aoSair);
    auto& l = mantido();
    l.reset();
    l = std::make_unique<LeitorDeNomes>(arquivo, chave);
}

NomesMantidos::~NomesMantidos() {
    if (vez_ == vezAtual)
        pararDeManterNomes();
}

MemoriaDosNomes memoriaDosNomes() {
    return mantido() ? mantido()->memoria() : MemoriaDosNomes{};
}

void observarEtapas(std::function<void(Etapa)> f) {
    observador() = std::move(f);
}

bool abrirBusca(db::Query& q, const std::shared_ptr<db::Connection>& c, const QString& titulo,
                const QString& comentarios, const QString& nome, const QString& tipodados,
                bool* pelosNomes) {
    if (pelosNomes)
        *pelosNomes = false;
    const Busca sql = busca(titulo, comentarios, nome, tipodados);
    // Rows written in a transaction of the caller's are not in the file yet: plain SQL.
    if (!nome.isEmpty() && c && c->isOpen() && !c->inTransaction()) {
        std::unique_ptr<LeitorDeNomes> proprio;
        LeitorDeNomes* leitor = leitorPara(*c);
        if (!leitor) {
            proprio = std::make_unique<LeitorDeNomes>(c->path(), chaveBanco());
            leitor = proprio.get();
        }
        // Names read before a change are read again once; a file that keeps changing meanwhile
        // is searched by SQL.
        for (int vez = 0; vez < 2; ++vez) {
            const std::shared_ptr<const Nomes> n = leitor->aguardar();
            std::vector<qint64> achadas;
            Busca b = sql;
            if (!n || !nomes::achar(*n, nome, kMaisLinhasNaTabela, &achadas) ||
                !pelasAchadas(c->handle(), achadas, &b) || !q.open(c, b.sql, b.parametros))
                break;
            // The query's view of the file is taken with its first row; the names serve when
            // nothing was committed between their reading and now.
            q.readAhead();
            const Estado e = leitor->confirmar(n);
            if (e == Estado::Igual && c->isOnFile(leitor->arquivo())) {
                etapa(Etapa::Confirmados);
                if (pelosNomes)
                    *pelosNomes = true;
                return true;
            }
            q.close();
            if (e != Estado::Mudou)
                break;
        }
    }
    return q.open(c, sql.sql, sql.parametros);
}

} // namespace media::catalogo
