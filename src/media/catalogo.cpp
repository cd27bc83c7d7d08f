#include "media/catalogo.h"

#include "platform/db/functions.h"
#include "platform/db/recordset.h"
#include "platform/values.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace media::catalogo {

#define PANDORIM_COLUNAS_LISTA                                                                     \
    "SELECT nomearq, titulocd, comentarios, tipodados, tipomidia, LocalArq, tamanho, criacao "     \
    "FROM arquivos"
const QString kSelecionarTudo = QStringLiteral(PANDORIM_COLUNAS_LISTA);
const QString kSelecionarDisco = QStringLiteral(PANDORIM_COLUNAS_LISTA " WHERE titulocd = ?");
const QString kSelecionarTitulos =
    QStringLiteral("SELECT DISTINCT titulocd FROM arquivos ORDER BY titulocd COLLATE PTBR");
#undef PANDORIM_COLUNAS_LISTA

namespace {

const QString kExiste =
    QStringLiteral("SELECT count(*) FROM arquivos WHERE titulocd LIKE ? ESCAPE '\\'");
const QString kExisteOutro = QStringLiteral(
    "SELECT count(*) FROM arquivos WHERE titulocd LIKE ? ESCAPE '\\' AND titulocd <> ?");
const QString kInserir = QStringLiteral(
    "INSERT INTO arquivos (nomearq, titulocd, LocalArq, tamanho, criacao, tipomidia, "
    "tipodados, comentarios) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
const QString kPrimeiraDoDisco = QStringLiteral(
    "SELECT titulocd, tipodados, comentarios FROM arquivos WHERE titulocd = ? ORDER BY rowid "
    "LIMIT 1");
const QString kRemover = QStringLiteral("DELETE FROM arquivos WHERE titulocd = ?");
const QString kLinhasDoDisco =
    QStringLiteral("SELECT rowid FROM arquivos WHERE titulocd = ? ORDER BY rowid");
const QString kReescrever = QStringLiteral(
    "UPDATE arquivos SET titulocd = ?, tipodados = ?, comentarios = ? WHERE rowid = ?");

QString padrao(const QString& criterio) {
    return QLatin1Char('%') + criterio + QLatin1Char('%');
}

void definirErro(QString* erro, const QString& texto) {
    if (erro)
        *erro = texto;
}

} // namespace

Busca busca(const QString& titulo, const QString& comentarios, const QString& nome,
            const QString& tipodados) {
    Busca b;
    b.sql = kSelecionarTudo + QStringLiteral(" WHERE ");
    // A part of a file name is looked for in the index of the names (a few pages, not every
    // whole row); only the rows it finds are read.
    if (!nome.isEmpty()) {
        b.sql += QStringLiteral("rowid IN (SELECT rowid FROM arquivos WHERE nomearq LIKE ?) AND ");
        b.parametros << padrao(nome);
    }
    const std::pair<const char*, const QString*> criterios[] = {
        {"titulocd", &titulo}, {"comentarios", &comentarios}, {"tipodados", &tipodados}};
    bool primeiro = true;
    for (const auto& [coluna, texto] : criterios) {
        if (!primeiro)
            b.sql += QStringLiteral(" AND ");
        primeiro = false;
        // '%%' would match any value but still run like() on every row.
        if (texto->isEmpty()) {
            b.sql += QStringLiteral("(%1 IS NOT NULL)").arg(QLatin1String(coluna));
        } else {
            b.sql += QStringLiteral("(%1 LIKE ?)").arg(QLatin1String(coluna));
            b.parametros << padrao(*texto);
        }
    }
    if (nome.isEmpty())
        b.sql += QStringLiteral(" AND (nomearq IS NOT NULL)");
    b.sql += QStringLiteral(" ORDER BY rowid");
    return b;
}

namespace {

// The file names of one connection's catalogue, folded by the like() rule, one after the other
// in one buffer, with each name's start and row.
struct NomesDobrados {
    std::weak_ptr<db::Connection> dono;
    sqlite3* handle = nullptr;
    qint64 versao = -1;   // PRAGMA data_version when read
    qint64 mudancas = -1; // sqlite3_total_changes() when read
    std::string texto;
    std::vector<quint32> inicios; // one more than the names: the end of the last one
    std::vector<qint64> linhas;
};

NomesDobrados& nomesDobrados() {
    static NomesDobrados n;
    return n;
}

bool versaoDosDados(sqlite3* h, qint64* versao) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "PRAGMA data_version", -1, &st, nullptr) != SQLITE_OK)
        return false;
    const bool ok = sqlite3_step(st) == SQLITE_ROW;
    if (ok)
        *versao = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return ok;
}

// The names of the connection, read again unless nothing can have changed since they were.
const NomesDobrados* nomesAtuais(const std::shared_ptr<db::Connection>& c) {
    NomesDobrados& n = nomesDobrados();
    sqlite3* h = c && c->isOpen() ? c->handle() : nullptr;
    qint64 versao = 0;
    if (!h || !versaoDosDados(h, &versao))
        return nullptr;
    const qint64 mudancas = sqlite3_total_changes(h);
    if (n.dono.lock() == c && n.handle == h && n.versao == versao && n.mudancas == mudancas)
        return &n;
    n = NomesDobrados();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT rowid, nomearq FROM arquivos WHERE nomearq IS NOT NULL", -1,
                           &st, nullptr) != SQLITE_OK)
        return nullptr;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const int bytes = sqlite3_column_bytes(st, 1);
        n.inicios.push_back(quint32(n.texto.size()));
        n.linhas.push_back(sqlite3_column_int64(st, 0));
        n.texto += db::foldForLike(QByteArrayView(p, bytes));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE || n.texto.size() >= std::numeric_limits<quint32>::max()) {
        n = NomesDobrados();
        return nullptr;
    }
    n.inicios.push_back(quint32(n.texto.size()));
    n.texto.shrink_to_fit();
    n.inicios.shrink_to_fit();
    n.linhas.shrink_to_fit();
    n.dono = c;
    n.handle = h;
    n.versao = versao;
    n.mudancas = mudancas;
    return &n;
}

// Up to this many rows found are listed in the query's text; more go to a temporary table of
// the connection, which the query reads.
constexpr size_t kMaisLinhasPorRowid = 512;
// Past this many rows found the search reads them through the SQL text alone: listing them
// costs far more than the scan of the names' index.
constexpr size_t kMaisLinhasNaTabela = 100000;

// The rows found, in a temporary table of this connection (in memory, never in the data file).
// The names kept in memory stay current: the count of this connection's changes they were read
// at moves past these writes, which touch no catalogue row.
bool guardarAchadas(sqlite3* h, const std::vector<qint64>& achadas) {
    // A transaction of the caller's is never joined nor ended here: the search then runs on the
    // names' index alone.
    if (!sqlite3_get_autocommit(h))
        return false;
    NomesDobrados& n = nomesDobrados();
    const bool emDia = n.handle == h && n.mudancas == sqlite3_total_changes(h);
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
    for (size_t i = 0; ok && i < achadas.size(); ++i) {
        ok = sqlite3_bind_int64(st, 1, achadas[i]) == SQLITE_OK && sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    ok = ok && sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    if (emDia)
        n.mudancas = sqlite3_total_changes(h);
    return true;
}

} // namespace

Busca buscaPelosNomes(const std::shared_ptr<db::Connection>& c, const QString& titulo,
                      const QString& comentarios, const QString& nome, const QString& tipodados) {
    Busca b = busca(titulo, comentarios, nome, tipodados);
    if (nome.isEmpty())
        return b;
    const NomesDobrados* n = nomesAtuais(c);
    if (!n)
        return b;
    const QByteArray padraoUtf8 = padrao(nome).toUtf8();
    const db::LikeMatcher regra(padraoUtf8);
    std::vector<qint64> achadas;
    const size_t nomes = n->linhas.size();
    if (const std::string* trecho = regra.infix()) {
        const std::string_view texto(n->texto);
        size_t pos = texto.find(*trecho);
        while (pos != std::string_view::npos) {
            // The name the hit begins in; a hit that runs into the next name is none.
            const auto i =
                size_t(std::upper_bound(n->inicios.begin(), n->inicios.end(), quint32(pos)) -
                       n->inicios.begin()) -
                1;
            if (i >= nomes)
                break;
            const size_t fim = n->inicios[i + 1];
            if (pos + trecho->size() <= fim) {
                achadas.push_back(n->linhas[i]);
                pos = texto.find(*trecho, fim);
            } else {
                pos = texto.find(*trecho, pos + 1);
            }
            if (achadas.size() > kMaisLinhasNaTabela)
                return b;
        }
    } else {
        for (size_t i = 0; i < nomes; ++i) {
            const std::string_view um(n->texto.data() + n->inicios[i],
                                      n->inicios[i + 1] - n->inicios[i]);
            if (regra.matchesFolded(um)) {
                achadas.push_back(n->linhas[i]);
                if (achadas.size() > kMaisLinhasNaTabela)
                    return b;
            }
        }
    }
    std::sort(achadas.begin(), achadas.end());
    const QString porNome =
        QStringLiteral("rowid IN (SELECT rowid FROM arquivos WHERE nomearq LIKE ?)");
    if (achadas.size() > kMaisLinhasPorRowid) {
        if (guardarAchadas(c->handle(), achadas))
            b.sql.replace(porNome, QStringLiteral("rowid IN (SELECT id FROM temp.arquivos_achados) "
                                                  "AND nomearq LIKE ?"));
        return b;
    }
    // The rows found, each tested again by the whole search (a row changed since is not
    // shown). The count of places is rounded up to a power of two, so that a few statement
    // texts serve every search.
    size_t lugares = 1;
    while (lugares < achadas.size())
        lugares *= 2;
    QString lista;
    QVariantList linhas;
    for (size_t i = 0; i < lugares; ++i) {
        lista += i ? QStringLiteral(", ?") : QStringLiteral("?");
        // The places left over repeat a row already listed, or name none at all.
        linhas << (achadas.empty() ? qlonglong(0)
                                   : qlonglong(achadas[std::min(i, achadas.size() - 1)]));
    }
    if (achadas.empty())
        linhas.first() = QVariant(); // NULL: no row
    b.sql.replace(porNome,
                  QStringLiteral("rowid IN (") + lista + QStringLiteral(") AND nomearq LIKE ?"));
    b.parametros = linhas + b.parametros;
    return b;
}

bool tituloExiste(db::Connection& c, const QString& titulo, bool* existe, QString* erro) {
    bool ok = false;
    const QVariant n = c.scalar(kExiste, {db::likeLiteral(titulo)}, &ok);
    if (!ok) {
        definirErro(erro, c.lastError());
        return false;
    }
    *existe = n.toLongLong() > 0;
    return true;
}

Insercao::Insercao(std::shared_ptr<db::Connection> c) : c_(std::move(c)) {}

Insercao::~Insercao() = default;

bool Insercao::falhou() {
    erro_ = c_ ? c_->lastError() : QStringLiteral("Sem conexão com o banco de dados.");
    codigo_ = c_ && c_->handle() ? sqlite3_errcode(c_->handle()) : 0;
    ins_.reset();
    tx_.reset();
    return false;
}

Insercao::Inicio Insercao::comecar(const Disco& disco, const QString& criacao) {
    if (!c_) {
        falhou();
        return Inicio::Falhou;
    }
    tx_ = std::make_unique<db::Transaction>(*c_);
    bool existe = false;
    if (!tx_->isActive() || !tituloExiste(*c_, disco.titulo, &existe, nullptr)) {
        falhou();
        return Inicio::Falhou;
    }
    if (existe) {
        tx_.reset();
        return Inicio::TituloExiste;
    }
    // One statement for every row; what every row of the disc carries is bound once.
    ins_ = std::make_unique<db::RepeatedStatement>(*c_, kInserir);
    if (!ins_->ok() || !ins_->bindText(2, disco.titulo.toUtf8()) ||
        !ins_->bindText(5, criacao.toUtf8()) || !ins_->bindText(7, disco.tipodados.toUtf8()) ||
        !ins_->bindText(8, disco.comentarios.toUtf8())) {
        falhou();
        return Inicio::Falhou;
    }
    return Inicio::Pronta;
}

bool Insercao::inserir(const Linha& linha) {
    if (!tx_ || !ins_)
        return false;
    using Bytes = db::RepeatedStatement::Bytes;
    if (!ins_->bindText(1, linha.nomearq, Bytes::Keep) ||
        !ins_->bindText(3, linha.LocalArq, Bytes::Keep) ||
        !ins_->bindText(4, linha.tamanho, Bytes::Keep) ||
        !ins_->bindText(6, linha.tipomidia, Bytes::Keep) || !ins_->run())
        return falhou();
    return true;
}

bool Insercao::concluir() {
    if (!tx_)
        return false;
    ins_.reset();
    if (!tx_->commit())
        return falhou();
    tx_.reset();
    return true;
}

bool removerDisco(db::Connection& c, const QString& titulo, int* removidas, QString* erro) {
    if (!c.execute(kRemover, {titulo})) {
        definirErro(erro, c.lastError());
        return false;
    }
    if (removidas)
        *removidas = c.changes();
    return true;
}

Edicao editarDisco(const std::shared_ptr<db::Connection>& conexao, const QString& antigo,
                   const Disco& novo, bool verificarNome, const std::function<void(int)>& inicio,
                   const std::function<void(int)>& passo, QString* erro) {
    if (!conexao) {
        definirErro(erro, QStringLiteral("Sem conexão com o banco de dados."));
        return Edicao::Falhou;
    }
    db::Connection& c = *conexao;
    db::Transaction tx(c);
    if (!tx.isActive()) {
        definirErro(erro, c.lastError());
        return Edicao::Falhou;
    }
    if (verificarNome) {
        bool existe = false;
        if (!tituloExiste(c, novo.titulo, &existe, erro))
            return Edicao::Falhou;
        if (existe)
            return Edicao::NomeExiste;
    } else if (novo.titulo != antigo) {
        // Only the blanks around the title go: the title must still be no other disc's, or the
        // two discs would become one.
        bool ok = false;
        const QVariant n = c.scalar(kExisteOutro, {db::likeLiteral(novo.titulo), antigo}, &ok);
        if (!ok) {
            definirErro(erro, c.lastError());
            return Edicao::Falhou;
        }
        if (n.toLongLong() > 0)
            return Edicao::NomeExiste;
    }

    // The rows of the disc, read inside the transaction: exactly these are rewritten.
    QList<qint64> linhas;
    {
        db::Recordset rs;
        if (!rs.open(conexao, kLinhasDoDisco, {antigo})) {
            definirErro(erro, rs.lastError());
            return Edicao::Falhou;
        }
        for (; !rs.eof(); rs.moveNext())
            linhas << rs.value(0).toLongLong();
    }
    if (linhas.isEmpty())
        return Edicao::SemLinhas;

    if (inicio)
        inicio(int(linhas.size()));
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (passo)
            passo(int(i + 1));
        if (!c.execute(kReescrever, {novo.titulo, novo.tipodados, novo.comentarios, linhas[i]}) ||
            c.changes() != 1) {
            definirErro(erro, c.lastError().isEmpty()
                                  ? QStringLiteral("O registro não existe mais no banco de dados.")
                                  : c.lastError());
            return Edicao::Falhou;
        }
    }
    if (!tx.commit()) {
        definirErro(erro, c.lastError());
        return Edicao::Falhou;
    }
    return Edicao::Feita;
}

bool lerDisco(const std::shared_ptr<db::Connection>& conexao, const QString& titulo, Disco* disco,
              QString* erro) {
    definirErro(erro, QString());
    db::Recordset rs;
    if (!conexao || !rs.open(conexao, kPrimeiraDoDisco, {titulo})) {
        definirErro(erro, conexao ? rs.lastError() : QStringLiteral("Sem conexão."));
        return false;
    }
    if (rs.eof())
        return false;
    *disco = {rs.value(0).toString(), values::trimSpaces(rs.value(1).toString()),
              values::trimSpaces(rs.value(2).toString())};
    return true;
}

} // namespace media::catalogo
