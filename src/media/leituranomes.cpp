#include "media/leituranomes.h"

#include "platform/db/connection.h"
#include "platform/db/functions.h"

#include <QByteArray>
#include <QVariant>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include <sys/mman.h>
#include <unistd.h>

namespace media::catalogo::nomes {
namespace {

// Anonymous memory that grows without its contents being copied (the pages move) and whose
// pages are made present in one call rather than one fault at a time.
class MemoriaMapeada {
public:
    MemoriaMapeada() = default;
    ~MemoriaMapeada() {
        if (p_)
            munmap(p_, tamanho_);
    }
    MemoriaMapeada(const MemoriaMapeada&) = delete;
    MemoriaMapeada& operator=(const MemoriaMapeada&) = delete;

    char* dados() const { return static_cast<char*>(p_); }
    std::size_t tamanho() const { return tamanho_; }

    // Room for at least `minimo` bytes in all; false when the memory cannot be had.
    bool garantir(std::size_t minimo) {
        if (minimo <= tamanho_)
            return true;
        const std::size_t novo = paginas(std::max({minimo, tamanho_ * 2, std::size_t(64 * 1024)}));
        void* q =
            p_ ? mremap(p_, tamanho_, novo, MREMAP_MAYMOVE)
               : mmap(nullptr, novo, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (q == MAP_FAILED)
            return false;
        // Large pages where the system offers them: far fewer pages to make present.
        if (!p_)
            madvise(q, novo, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
        madvise(static_cast<char*>(q) + tamanho_, novo - tamanho_, MADV_POPULATE_WRITE);
#endif
        p_ = q;
        tamanho_ = novo;
        return true;
    }
    // Keeps the pages of the first `usado` bytes only.
    void ajustar(std::size_t usado) {
        const std::size_t novo = paginas(usado);
        if (novo == tamanho_)
            return;
        if (novo == 0) {
            munmap(p_, tamanho_);
            p_ = nullptr;
        } else {
            munmap(static_cast<char*>(p_) + novo, tamanho_ - novo);
        }
        tamanho_ = novo;
    }

private:
    static std::size_t paginas(std::size_t n) {
        static const auto pagina = std::size_t(sysconf(_SC_PAGESIZE));
        return (n + pagina - 1) / pagina * pagina;
    }
    void* p_ = nullptr;
    std::size_t tamanho_ = 0;
};

// One part of the names: each folded name followed by a NUL byte, in the order of the names'
// index, and each name's row number less the smallest one of the table.
struct Parte {
    MemoriaMapeada texto;
    std::size_t usado = 0;
    MemoriaMapeada linhas; // quint32 each
    std::size_t quantos = 0;
    std::size_t bytes = 0; // the names' own UTF-8 text

    std::string_view todos() const { return {texto.dados(), usado}; }
    quint32 linha(std::size_t i) const {
        quint32 l;
        std::memcpy(&l, linhas.dados() + i * sizeof l, sizeof l);
        return l;
    }
    std::size_t memoria() const { return sizeof(*this) + texto.tamanho() + linhas.tamanho(); }

    // Appends a name, folded by the like() rule, and its row number.
    bool acrescentar(const char* p, std::size_t n, quint32 linha) {
        if (!linhas.garantir((quantos + 1) * sizeof linha) || !texto.garantir(usado + n + 1))
            return false;
        std::memcpy(linhas.dados() + quantos * sizeof linha, &linha, sizeof linha);
        ++quantos;
        bytes += n;
        if (minusculasAscii(p, n, texto.dados() + usado)) {
            usado += n;
        } else {
            // Beyond ASCII: folded character by character; the folded form may be longer.
            const std::string f = db::foldForLike(QByteArrayView(p, qsizetype(n)));
            if (!texto.garantir(usado + f.size() + 1))
                return false;
            std::memcpy(texto.dados() + usado, f.data(), f.size());
            usado += f.size();
        }
        texto.dados()[usado++] = '\0';
        return true;
    }

private:
    // Copies n bytes with the ASCII capitals lowered, eight at a time; false when a byte is not
    // ASCII (what was copied then does not count).
    static bool minusculasAscii(const char* p, std::size_t n, char* d) {
        constexpr std::uint64_t kAltos = 0x8080808080808080ULL;
        std::uint64_t todos = 0;
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t x;
            std::memcpy(&x, p + i, 8);
            todos |= x;
            const std::uint64_t baixos = x & ~kAltos;
            // Bit 7 of each byte: at least 'A', above 'Z'.
            const std::uint64_t aPartirDeA = baixos + 0x3f3f3f3f3f3f3f3fULL;
            const std::uint64_t depoisDeZ = baixos + 0x2525252525252525ULL;
            x |= (aPartirDeA & ~depoisDeZ & ~x & kAltos) >> 2;
            std::memcpy(d + i, &x, 8);
        }
        for (; i < n; ++i) {
            const auto c = static_cast<unsigned char>(p[i]);
            todos |= c;
            d[i] = char(unsigned(c - 'A') < 26u ? c + 32 : c);
        }
        return (todos & kAltos) == 0;
    }
};

} // namespace

struct Nomes {
    std::vector<std::unique_ptr<Parte>> partes;
    qint64 base = 0;
};

namespace {

// A part of the names for each this many row numbers, up to one per processor and at most four:
// the pages of the names' index are read and decrypted side by side.
constexpr qint64 kLinhasPorParte = 16384;
constexpr int kMaisPartes = 4;
// Names sampled for each part, to find where the parts meet.
constexpr int kAmostrasPorParte = 32;

int quantasPartes(qint64 linhas) {
    const auto processadores = qint64(std::max(1u, std::thread::hardware_concurrency()));
    return int(std::clamp<qint64>(linhas / kLinhasPorParte, 1,
                                  std::min<qint64>(kMaisPartes, processadores)));
}

bool transitoria(int rc) {
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED || rc == SQLITE_INTERRUPT;
}

// Reads the names from `desde` (inclusive) up to `ate` (exclusive) in the names' index order (a
// null bound is open) into `parte`; SQLITE_DONE when all were read.
int lerParte(sqlite3* h, const std::string* desde, const std::string* ate, qint64 base,
             Parte& parte, const std::atomic<bool>& parar) {
    const char* sql =
        desde ? (ate ? "SELECT rowid, nomearq FROM arquivos WHERE nomearq >= ?1 AND nomearq < ?2"
                     : "SELECT rowid, nomearq FROM arquivos WHERE nomearq >= ?1")
              : (ate ? "SELECT rowid, nomearq FROM arquivos WHERE nomearq IS NOT NULL AND "
                       "nomearq < ?2"
                     : "SELECT rowid, nomearq FROM arquivos WHERE nomearq IS NOT NULL");
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK && desde)
        rc = sqlite3_bind_text(st, 1, desde->data(), int(desde->size()), SQLITE_STATIC);
    if (rc == SQLITE_OK && ate)
        rc = sqlite3_bind_text(st, 2, ate->data(), int(ate->size()), SQLITE_STATIC);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        return rc;
    }
    std::size_t i = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if ((++i & 0x3ff) == 0 && parar.load()) {
            rc = SQLITE_INTERRUPT;
            break;
        }
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const auto tamanho = std::size_t(sqlite3_column_bytes(st, 1));
        const auto linha = quint32(sqlite3_column_int64(st, 0) - base);
        // A NUL inside a name would split it in two.
        if (std::memchr(p, '\0', tamanho)) {
            rc = SQLITE_MISMATCH;
            break;
        }
        if (!parte.acrescentar(p, tamanho, linha)) {
            rc = SQLITE_NOMEM;
            break;
        }
    }
    sqlite3_finalize(st);
    parte.texto.ajustar(parte.usado);
    parte.linhas.ajustar(parte.quantos * sizeof(quint32));
    return rc;
}

// The threads that read the further parts, each with a connection of its own. Each opens its
// connection first, before the reading's transaction holds the file: an open may wait for a
// writer, and a writer waiting for that transaction would then wait for the open. Once the file is
// held, a part's reading never waits: a writer about to commit makes it fail at once (and the
// whole reading is tried again later).
class Ajudantes {
public:
    Ajudantes(int quantos, const QString& arquivo, const QString& chave,
              const std::atomic<bool>& parar)
        : uns_(std::size_t(quantos)), parar_(parar) {
        for (std::size_t j = 0; j < uns_.size(); ++j)
            uns_[j].t = std::thread([this, j, arquivo, chave] { executar(j, arquivo, chave); });
    }
    ~Ajudantes() {
        {
            const std::lock_guard<std::mutex> g(m_);
            vai_ = true;
        }
        cv_.notify_all();
        for (Um& u : uns_)
            if (u.t.joinable())
                u.t.join();
    }
    Ajudantes(const Ajudantes&) = delete;
    Ajudantes& operator=(const Ajudantes&) = delete;

    // How many have their connection open, once each has tried.
    int abertos() {
        std::unique_lock<std::mutex> lk(m_);
        cv_.wait(lk, [this] { return respondidos_ == uns_.size(); });
        return int(std::count_if(uns_.begin(), uns_.end(), [](const Um& u) { return u.aberto; }));
    }

    // Parts 1 to chaves.size() to the helpers with a connection, in order: part k runs from
    // chaves[k - 1] up to chaves[k]; the last one is open above. Then waits for them: the first
    // failure, or SQLITE_DONE.
    void comecar(const std::vector<std::string>& chaves, qint64 base,
                 const std::vector<std::unique_ptr<Parte>>& partes) {
        {
            const std::lock_guard<std::mutex> g(m_);
            std::size_t k = 1;
            for (Um& u : uns_) {
                if (!u.aberto || k >= partes.size())
                    continue;
                u.parte = partes[k].get();
                u.desde = &chaves[k - 1];
                u.ate = k < chaves.size() ? &chaves[k] : nullptr;
                ++k;
            }
            base_ = base;
            vai_ = true;
        }
        cv_.notify_all();
    }
    int esperar() {
        int rc = SQLITE_DONE;
        for (Um& u : uns_) {
            u.t.join();
            if (u.parte && rc == SQLITE_DONE)
                rc = u.rc;
        }
        return rc;
    }

private:
    struct Um {
        std::thread t;
        bool aberto = false;
        Parte* parte = nullptr;
        const std::string* desde = nullptr;
        const std::string* ate = nullptr;
        int rc = SQLITE_DONE;
    };

    void executar(std::size_t j, const QString& arquivo, const QString& chave) {
        db::Connection c;
        const bool aberto = c.open(arquivo, chave);
        if (aberto) {
            sqlite3_busy_timeout(c.handle(), 0);
            c.execute(QStringLiteral("PRAGMA cache_size = 64"));
        }
        std::unique_lock<std::mutex> lk(m_);
        uns_[j].aberto = aberto;
        ++respondidos_;
        cv_.notify_all();
        cv_.wait(lk, [this] { return vai_; });
        Um& u = uns_[j];
        if (!u.parte)
            return;
        lk.unlock();
        u.rc = lerParte(c.handle(), u.desde, u.ate, base_, *u.parte, parar_);
    }

    std::vector<Um> uns_;
    const std::atomic<bool>& parar_;
    std::mutex m_;
    std::condition_variable cv_;
    std::size_t respondidos_ = 0;
    bool vai_ = false;
    qint64 base_ = 0;
};

// Names spread over the table, sorted: where `partes` parts of about as many names meet.
std::vector<std::string> divisas(sqlite3* h, qint64 menor, qint64 maior, int partes) {
    std::vector<std::string> amostras;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h,
                           "SELECT nomearq FROM arquivos WHERE rowid >= ? ORDER BY rowid LIMIT 1",
                           -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return {};
    }
    const qint64 n = qint64(partes) * kAmostrasPorParte;
    for (qint64 s = 0; s < n; ++s) {
        sqlite3_bind_int64(st, 1, menor + (maior - menor) * (2 * s + 1) / (2 * n));
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) == SQLITE_TEXT)
            amostras.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                  std::size_t(sqlite3_column_bytes(st, 0)));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    // Byte order, as the index's: each bound above the one before.
    std::sort(amostras.begin(), amostras.end());
    std::vector<std::string> chaves;
    for (int k = 1; k < partes && !amostras.empty(); ++k) {
        const std::string& c = amostras[amostras.size() * std::size_t(k) / std::size_t(partes)];
        if (chaves.empty() || c > chaves.back())
            chaves.push_back(c);
    }
    return chaves;
}

// The reading, inside the read transaction of `c`.
Leitura lerNaTransacao(db::Connection& c, Ajudantes& ajudantes, int partes,
                       const std::atomic<bool>& parar, const std::function<void()>& lendo) {
    sqlite3* h = c.handle();
    Leitura l;
    auto falhou = [&](int rc) {
        l.transitoria = transitoria(rc);
        l.nomes.reset();
        return l;
    };
    bool ok = false;
    l.versao = c.scalar(QStringLiteral("PRAGMA data_version"), {}, &ok).toLongLong();
    if (!ok)
        return falhou(sqlite3_errcode(h));
    // The span of the row numbers (each from one end of the table): four bytes a row when it
    // fits in them; otherwise the search runs as plain SQL.
    const qint64 menor =
        c.scalar(QStringLiteral("SELECT min(rowid) FROM arquivos"), {}, &ok).toLongLong();
    if (!ok)
        return falhou(sqlite3_errcode(h));
    const qint64 maior =
        c.scalar(QStringLiteral("SELECT max(rowid) FROM arquivos"), {}, &ok).toLongLong();
    if (!ok)
        return falhou(sqlite3_errcode(h));
    if (quint64(maior - menor) > std::numeric_limits<quint32>::max())
        return falhou(SQLITE_OK);
    if (lendo)
        lendo();

    const std::vector<std::string> chaves =
        partes > 1 ? divisas(h, menor, maior, partes) : std::vector<std::string>();
    auto n = std::make_shared<Nomes>();
    n->base = menor;
    for (std::size_t k = 0; k <= chaves.size(); ++k)
        n->partes.push_back(std::make_unique<Parte>());
    // One pass over the names' index: its pages are read once, and the buffers grow without
    // being copied.
    ajudantes.comecar(chaves, menor, n->partes);
    int rc =
        lerParte(h, nullptr, chaves.empty() ? nullptr : &chaves[0], menor, *n->partes[0], parar);
    const int rcAjudantes = ajudantes.esperar();
    if (rc == SQLITE_DONE)
        rc = rcAjudantes;
    if (rc != SQLITE_DONE)
        return falhou(rc);
    l.nomes = std::move(n);
    return l;
}

} // namespace

Leitura ler(db::Connection& c, const QString& arquivo, const QString& chave,
            const std::atomic<bool>& parar, const std::function<void()>& lendo) {
    sqlite3* h = c.handle();
    // How many parts: from the span of the row numbers, looked at before the reading.
    bool ok = false;
    const qint64 menor =
        c.scalar(QStringLiteral("SELECT min(rowid) FROM arquivos"), {}, &ok).toLongLong();
    const qint64 maior =
        ok ? c.scalar(QStringLiteral("SELECT max(rowid) FROM arquivos"), {}, &ok).toLongLong() : 0;
    const int partes = ok ? quantasPartes(maior - menor) : 1;
    Ajudantes ajudantes(partes - 1, arquivo, chave, parar);
    const int abertos = ajudantes.abertos();
    // One read transaction: the version and the names are of one state of the file.
    if (sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return {nullptr, -1, true};
    Leitura l = lerNaTransacao(c, ajudantes, abertos + 1, parar, lendo);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    return l;
}

bool achar(const Nomes& n, const QString& nome, std::size_t limite, std::vector<qint64>* achadas) {
    const QByteArray padrao = (QLatin1Char('%') + nome + QLatin1Char('%')).toUtf8();
    const db::LikeMatcher regra(padrao);
    const std::string* trecho = regra.infix();
    const bool direto = trecho && trecho->find('\0') == std::string::npos;
    for (const auto& parte : n.partes) {
        const std::string_view texto = parte->todos();
        const char* const inicio = texto.data();
        const char* const fim = inicio + texto.size();
        std::size_t i = 0;
        if (direto) {
            // A hit never runs into the next name: the NUL between them is in no pattern.
            const char* nomeAtual = inicio; // the start of name i
            const char* p = inicio;
            while (p < fim) {
                p = static_cast<const char*>(
                    memmem(p, std::size_t(fim - p), trecho->data(), trecho->size()));
                if (!p)
                    break;
                i += std::size_t(std::count(nomeAtual, p, '\0'));
                achadas->push_back(n.base + parte->linha(i));
                if (achadas->size() > limite)
                    return false;
                p = static_cast<const char*>(std::memchr(p, '\0', std::size_t(fim - p))) + 1;
                nomeAtual = p;
                ++i;
            }
        } else {
            for (const char* p = inicio; p < fim; ++i) {
                const auto* sep =
                    static_cast<const char*>(std::memchr(p, '\0', std::size_t(fim - p)));
                if (regra.matchesFolded(std::string_view(p, std::size_t(sep - p)))) {
                    achadas->push_back(n.base + parte->linha(i));
                    if (achadas->size() > limite)
                        return false;
                }
                p = sep + 1;
            }
        }
    }
    std::sort(achadas->begin(), achadas->end());
    return true;
}

std::size_t memoria(const Nomes& n) {
    std::size_t m = sizeof n + n.partes.capacity() * sizeof(n.partes[0]);
    for (const auto& p : n.partes)
        m += sizeof(Parte) + p->texto.tamanho() + p->linhas.tamanho();
    return m;
}

std::size_t partes(const Nomes& n) {
    return n.partes.size();
}

std::size_t bytes(const Nomes& n) {
    std::size_t b = 0;
    for (const auto& p : n.partes)
        b += p->bytes;
    return b;
}

} // namespace media::catalogo::nomes
