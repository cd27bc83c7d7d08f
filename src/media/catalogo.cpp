/*
 * Builds and runs the SQL of the media catalog's `arquivos` table. The list reads and busca only
 * produce SQL text for the caller to run, while tituloExiste, removerDisco, lerDisco and
 * editarDisco run on a connection they are handed. Insercao holds one transaction and one repeated
 * insert across comecar, inserir and concluir, which must be called in that order. Errors reach
 * the caller through an optional QString pointer, or through Insercao::erro() and codigo().
 */
#include "media/catalogo.h"

#include "platform/db/functions.h"
#include "platform/db/recordset.h"
#include "platform/values.h"

#include <sqlcipher/sqlite3.h>

#include <string>

namespace media::catalogo {

// One column list feeds both list reads, so their rows come in the same column order; the macro is
// undefined straight after.
#define PANDORIM_COLUNAS_LISTA                                                                     \
    "SELECT nomearq, titulocd, comentarios, tipodados, tipomidia, LocalArq, tamanho, criacao "     \
    "FROM arquivos"
const QString kSelecionarTudo = QStringLiteral(PANDORIM_COLUNAS_LISTA);
const QString kSelecionarDisco = QStringLiteral(PANDORIM_COLUNAS_LISTA " WHERE titulocd = ?");
const QString kSelecionarTitulos =
    QStringLiteral("SELECT DISTINCT titulocd FROM arquivos ORDER BY titulocd COLLATE PTBR");
#undef PANDORIM_COLUNAS_LISTA

namespace {

// The title passes through db::likeLiteral, and ESCAPE '\\' makes the backslash the pattern's
// escape character.
const QString kExiste =
    QStringLiteral("SELECT count(*) FROM arquivos WHERE titulocd LIKE ? ESCAPE '\\'");
// Rows of the disc being renamed, whose title is exactly the old one, are left out, so a change of
// case alone does not count as a clash.
const QString kExisteOutro = QStringLiteral(
    "SELECT count(*) FROM arquivos WHERE titulocd LIKE ? ESCAPE '\\' AND titulocd <> ?");
// comecar binds placeholders 2, 5, 7 and 8 once per disc; inserir binds 1, 3, 4 and 6 once per
// row.
const QString kInserir = QStringLiteral(
    "INSERT INTO arquivos (nomearq, titulocd, LocalArq, tamanho, criacao, tipomidia, "
    "tipodados, comentarios) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
// The lowest rowid, that is the earliest stored row of the disc.
const QString kPrimeiraDoDisco = QStringLiteral(
    "SELECT titulocd, tipodados, comentarios FROM arquivos WHERE titulocd = ? ORDER BY rowid "
    "LIMIT 1");
const QString kRemover = QStringLiteral("DELETE FROM arquivos WHERE titulocd = ?");
const QString kLinhasDoDisco =
    QStringLiteral("SELECT rowid FROM arquivos WHERE titulocd = ? ORDER BY rowid");
const QString kReescrever = QStringLiteral(
    "UPDATE arquivos SET titulocd = ?, tipodados = ?, comentarios = ? WHERE rowid = ?");

// Example: "rock" becomes "%rock%", which matches any value containing it.
QString padrao(const QString& criterio) {
    return QLatin1Char('%') + criterio + QLatin1Char('%');
}

void definirErro(QString* erro, const QString& texto) {
    if (erro)
        *erro = texto;
}

} // namespace

// Parameters are appended in the order their placeholders appear: name, then title, comments, data
// type. Example: with only nome "a.txt" given, the SQL holds the name subquery and three IS NOT
// NULL tests, and one parameter, "%a.txt%".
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
    // When a name is given, its LIKE already drops rows without a name; when none is given, this
    // test drops them.
    if (nome.isEmpty())
        b.sql += QStringLiteral(" AND (nomearq IS NOT NULL)");
    b.sql += QStringLiteral(" ORDER BY rowid");
    return b;
}

// On failure *existe is left as it was.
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

// The statement is released before the transaction, so the insert ends uncommitted. It always
// returns false, so callers can return its result directly; codigo_ is 0 when there is no handle.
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
    // A failed check gives no text here; falhou takes the connection's last error.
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
    // Before comecar, after concluir or after a failure there is nothing to insert into, and the
    // recorded error is left as it is.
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
    // The statement is released before the commit; after a commit neither remains, so any later
    // inserir returns false.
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
    // changes() counts the rows of the DELETE just run; a title with no rows still succeeds, with
    // 0.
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
    // Every return before the commit leaves this transaction uncommitted.
    db::Transaction tx(c);
    if (!tx.isActive()) {
        definirErro(erro, c.lastError());
        return Edicao::Falhou;
    }
    if (verificarNome) {
        bool existe = false;
        // This check ignores case and includes the disc's own rows, so renaming "Rock" to "ROCK"
        // this way is refused.
        if (!tituloExiste(c, novo.titulo, &existe, erro))
            return Edicao::Falhou;
        if (existe)
            return Edicao::NomeExiste;
    } else if (novo.titulo != antigo) {
        // Only the blanks around the title go: the title must still be no other disc's, or the
        // two discs would become one.
        bool ok = false;
        // Example: renaming "Rock" to "rock" counts rows matching "rock" whose title is not
        // "Rock"; with no other disc the count is 0 and the rewrite goes on.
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
        // The rowids are collected before any update, because the rewrite changes titulocd and the
        // rows could then no longer be found by it.
        db::Recordset rs;
        if (!rs.open(conexao, kLinhasDoDisco, {antigo})) {
            definirErro(erro, rs.lastError());
            return Edicao::Falhou;
        }
        for (; !rs.eof(); rs.moveNext())
            linhas << rs.value(0).toLongLong();
    }
    // Nothing has been written yet, so returning here ends the transaction with no change.
    if (linhas.isEmpty())
        return Edicao::SemLinhas;

    if (inicio)
        inicio(int(linhas.size()));
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (passo)
            passo(int(i + 1));
        // Exactly one row must change for each rowid. Zero means the row vanished, and when the
        // database reports no error the fixed text explains it.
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
    // Cleared first, so an empty *erro after false means the disc has no rows.
    definirErro(erro, QString());
    db::Recordset rs;
    if (!conexao || !rs.open(conexao, kPrimeiraDoDisco, {titulo})) {
        definirErro(erro, conexao ? rs.lastError() : QStringLiteral("Sem conexão."));
        return false;
    }
    // When a row is found, the title is kept as stored, while the type and the comment lose their
    // surrounding spaces.
    if (rs.eof())
        return false;
    *disco = {rs.value(0).toString(), values::trimSpaces(rs.value(1).toString()),
              values::trimSpaces(rs.value(2).toString())};
    return true;
}

} // namespace media::catalogo
