#pragma once
// The media catalog's table `arquivos`: one row per catalogued file; a disc is the set of rows
// that share one `titulocd`, and every row of a disc carries the same `titulocd`, `tipodados`
// and `comentarios`.
//
// Every statement binds its values. A disc's rows are the rows whose title is exactly the
// disc's title (the titles the disc list shows are the distinct stored ones, so two titles
// that differ only in case are two discs); a title typed for a new or renamed disc is
// compared with the stored ones without regard to case and without wildcards, so no two discs
// can differ only in case. Writes of several rows run in one transaction: a failure stores
// nothing.

#include "platform/db/connection.h"
#include "platform/db/repeated.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <string>

namespace media::catalogo {

// A scanned file as its row stores it (the cells of the scan list), in UTF-8.
struct Linha {
    std::string nomearq;
    std::string LocalArq;
    std::string tamanho;
    std::string tipomidia;
};

// What every row of one disc carries.
struct Disco {
    QString titulo;
    QString tipodados;
    QString comentarios;
};

// Reading: the columns of the file lists, in list order (nomearq, titulocd, comentarios,
// tipodados, tipomidia, LocalArq, tamanho, criacao), every row in stored order.
extern const QString kSelecionarTudo;
// The rows of one disc: bound to the exact title.
extern const QString kSelecionarDisco;
// The distinct titles, in Brazilian order without regard to case.
extern const QString kSelecionarTitulos;
// The search over four criteria (title, comments, file name, data type): each criterion as
// typed, between two "%" signs, is a LIKE test of its column; "%" and "_" typed by the user act
// as wildcards, quotes are plain characters. An empty criterion matches every row whose column
// holds a value, so it is tested as just that.
struct Busca {
    QString sql;
    QVariantList parametros;
};
Busca busca(const QString& titulo, const QString& comentarios, const QString& nome,
            const QString& tipodados);

// The same search through the names kept in memory: abrirBusca() in nomesdobrados.h.

// Whether a disc whose title equals `titulo` without regard to case exists. False when the
// question could not be asked (the reason in *erro).
bool tituloExiste(db::Connection& c, const QString& titulo, bool* existe, QString* erro);

// The insert of one disc, row by row, in one transaction:
//
//     catalogo::Insercao ins(conexao);
//     switch (ins.comecar(disco, criacao)) ...      // transaction begun, title still free
//     for (each row) if (!ins.inserir(linha)) ... ins.erro()
//     if (!ins.concluir()) ... ins.erro()
//
// Every row carries the disc's title, data type and comment and the date `criacao` (the
// stored "yyyy/mm/dd"). Whatever ends it before concluir() succeeded rolls the rows back.
class Insercao {
public:
    enum class Inicio { Pronta, TituloExiste, Falhou };

    explicit Insercao(std::shared_ptr<db::Connection> c);
    ~Insercao();
    Insercao(const Insercao&) = delete;
    Insercao& operator=(const Insercao&) = delete;

    Inicio comecar(const Disco& disco, const QString& criacao);
    bool inserir(const Linha& linha);
    bool concluir();
    // The reason of the last failure and the database's code for it (0 for none).
    QString erro() const { return erro_; }
    int codigo() const { return codigo_; }

private:
    bool falhou();
    std::shared_ptr<db::Connection> c_;
    std::unique_ptr<db::Transaction> tx_;
    std::unique_ptr<db::RepeatedStatement> ins_; // the constant values bound once
    QString erro_;
    int codigo_ = 0;
};

// What the first row of the disc whose title is exactly `titulo` carries (every row of a disc
// carries the same). False when the disc has no rows (*erro empty) or could not be read.
bool lerDisco(const std::shared_ptr<db::Connection>& conexao, const QString& titulo, Disco* disco,
              QString* erro);

// Deletes every row of the disc whose title is exactly `titulo`; *removidas tells how many.
bool removerDisco(db::Connection& c, const QString& titulo, int* removidas, QString* erro);

// The rewrite of a disc by the disc editor, in one transaction: when `verificarNome`, refuses
// a new title that another disc (or this one, in another case) already has; otherwise still
// refuses a title that differs from `antigo` (blanks trimmed) when another disc has it in
// any case, so that two discs never become one; then rewrites
// title, data type and comment in every row of the disc `antigo`, one row at a time.
// `inicio(n)` runs once the n rows are known (n > 0) and `passo(i)` before row i (from 1).
enum class Edicao { Feita, NomeExiste, SemLinhas, Falhou };
Edicao editarDisco(const std::shared_ptr<db::Connection>& conexao, const QString& antigo,
                   const Disco& novo, bool verificarNome, const std::function<void(int)>& inicio,
                   const std::function<void(int)>& passo, QString* erro);

} // namespace media::catalogo
