#pragma once
// What the seven record kinds share: the list loader, the order chosen by a panel's option
// buttons, the combo fillers, the add/edit mode carried by a caption, the writers of one row,
// the remover and the base of the entry windows.
//
// Every kind has one table, one global recordset (conexao.h), one list of the main window and
// one entry window. A kind's unit is then mostly its texts and its columns:
//
//     void carregarLivros() {
//         auto* w = paineis::livros();
//         if (!w) return;
//         const QString ordem = registro::ordenarPor({{w->optdataliv, "Data"}, ...,
//                                                     {nullptr, "genero"}});
//         registro::carregarLista(w->lstlivros, rsLivros,
//                                 "SELECT \"código\", Data, ... FROM livros ORDER BY " + ordem,
//                                 {}, 0, [](const db::Recordset& rs, QStringList& c) { ... });
//     }
//
// Stored and shown values follow values.h: free text is written values::storedText (trimmed
// of spaces, one blank added), read values::readText and listed values::shownText; dates are
// written values::storedFromDate ("yyyy/mm/dd", "" for no date) and listed values::shownDate.
//
// Keys: every table has a "código" that the database gives and never gives again, and every
// list row carries its record's código through RecordList::setRowKey. Edits and removals act
// on that one row, found with "= ?", never on every row whose title matches, and never with a
// value spliced into SQL; a record removed meanwhile (by another copy of the program) is
// reported and nothing else is touched.

#include "platform/db/query.h"
#include "platform/db/recordset.h"
#include "platform/kit/form.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QAbstractButton;
class QComboBox;

namespace kit {
class RecordList;
} // namespace kit

namespace registro {

inline const QString kTituloErro = QStringLiteral("Erro");
inline const QString kTituloRemover = QStringLiteral("Remover");
inline const QString kTituloConfirmar = QStringLiteral("Confirmar?");
inline const QString kPerguntaRemover =
    QStringLiteral("Tem certeza que deseja remover o item selecionado do banco de dados?");
inline const QString kErro = QStringLiteral("Ocorreu o seguinte erro: ");
inline const QString kErroCadastrar =
    QStringLiteral("Ocorreu o seguinte erro ao tentar cadastrar os dados: ");
inline const QString kErroIncluir =
    QStringLiteral("Ocorreu o seguinte erro ao tentar incluír os dados: ");
inline const QString kErroEditar =
    QStringLiteral("Ocorreu o seguinte erro ao tentar editar os dados: ");
// A list row, or an entry window, whose key names another record in the data file now.
inline const QString kItemMudou = QStringLiteral(
    "O item selecionado não é mais o que a lista mostrava: o arquivo de dados foi trocado (por "
    "um backup restaurado, por exemplo) ou alterado por outro programa. A lista foi lida de novo "
    "e nada foi alterado; confira o item e tente de novo.");
inline const QString kRegistroMudou = QStringLiteral(
    "O registro desta janela não é mais o que ela mostrava: o arquivo de dados foi trocado (por "
    "um backup restaurado, por exemplo) ou alterado por outro programa depois que a janela foi "
    "aberta. Nada foi gravado; feche a janela e abra o registro de novo pela lista.");
inline const QString kCancelar = QStringLiteral("Cancelar");
// The text a window without a photo keeps in its hidden path label, and stores.
inline const QString kSemValor = QStringLiteral("Label3");

// The critical "Erro" message: `texto` (kErro or a kind's variant) followed by `descricao`.
void mostrarErro(const QString& texto, const QString& descricao);
// The information "Info" message.
void mostrarInfo(const QString& texto);

// ---- Order of a list

// One option button of a panel and the column it orders by. The entry without a button is
// the default column, used when none of the buttons before it is selected.
struct Ordem {
    const QAbstractButton* opcao;
    const char* coluna;
    bool texto = true; // text columns sort in Brazilian order without regard to case
};

// The ORDER BY text of the first selected option (tested in the given order), else of the
// entry without a button: the column in brackets, COLLATE PTBR for text, then rowid so that equal
// values keep a fixed order. The column names come from the code, never from the user.
QString ordenarPor(const QList<Ordem>& opcoes);

// ---- List loader

// One row of a list loader: writes the cells of the statement's current row straight into the
// list, column 0 first. Read the fields by index: the loader's SELECT names them in order.
class Linha {
public:
    Linha(const db::Query& consulta, kit::RecordList& lista) : q(consulta), l(lista) {}
    // The field as the database layer reads it, or as text.
    QVariant valor(int campo) const;
    QString texto(int campo) const;
    // A cell of the field as stored; of free text (trimmed, one blank added: shownText); of a
    // date (shownDate); or of any text.
    void bruto(int campo);
    void textoLivre(int campo);
    void data(int campo);
    void celula(const QString& texto);

private:
    const db::Query& q;
    kit::RecordList& l;
    QByteArray rascunho;
};
using Celulas = std::function<void(Linha& linha)>;

// The list loader of every kind: clears the list, runs abrirConexao, replaces `global` with a
// new recordset (left closed: the rows go straight from the statement into the list), runs
// `select` (bound to `params`) on conexao and adds one row per record, in order, with the
// cells from `celulas` and the key from the field `campoChave`. The list is filled in one
// pass, without repainting for every row; its first row becomes the current one. Each row
// carries the digest of the fields `select` read for it, and the list keeps `select` and
// `params`, so that a key acts later only on the record the row showed: a key names a record
// only in the file it was read from, and a restored backup (renamed in or copied in place),
// the settings naming another file or another program's writes may put another record under
// it.
// The connection is left open. False when the query could not run: the list then stays
// empty, and *erro (when given) tells why.
bool carregarLista(kit::RecordList* lista, std::shared_ptr<db::Recordset>& global,
                   const QString& select, const QVariantList& params, int campoChave,
                   const Celulas& celulas, QString* erro = nullptr);

// List cells, the same texts as values::shownText and values::shownDate give, made without a
// copy where the stored value already has the shown form (the loaders make 160,000 of them for
// 10,000 contacts).
QString celulaTexto(const QVariant& valor);
QString celulaData(const QVariant& valor);

// The key the selected row of the list carries; an invalid QVariant when there is no list,
// no row, no selected row (the current row alone does not count) or no key.
QVariant chaveSelecionada(const kit::RecordList* lista);

// ---- Combo fillers

// Adds to the end of the box's list every value of "SELECT DISTINCT <coluna> FROM <tabela>"
// on `conexao` (after conferirConexao), as stored (with its blank), in the order the database
// gives; NULLs are left out. The list is not emptied first and the box's text stays as it was.
// False when the query could not run (the list is then unchanged).
bool preencherCombo(QComboBox* caixa, const QString& tabela, const QString& coluna);

// ---- Add or edit mode

// Whether a mode caption (the OK button's, or a window's) names the add mode: equal to the
// kind's add text without regard to case.
bool modoAdicionar(const QString& legenda, const QString& textoAdicionar);

// ---- Writers of one row

// Column name and value, in the order they are written.
using Campos = QList<QPair<QString, QVariant>>;

// Adds one row: replaces `global` with a new recordset, opens the table on conexao
// (updatable), adds a row, assigns the columns and updates. On success the recordset is
// closed and released and the new row's key (its código) is returned; on a failure
// -1, with the description in *erro, and the recordset as the failure left it.
qint64 inserir(std::shared_ptr<db::Recordset>& global, const QString& tabela, const Campos& campos,
               QString* erro);

// Rewrites the row whose `colunaChave` ("código" or "rowid") equals `chave`, the same way.
// A row that is gone is a failure ("O registro não existe mais no banco de dados.") and
// nothing is written.
bool alterar(std::shared_ptr<db::Recordset>& global, const QString& tabela,
             const QString& colunaChave, const QVariant& chave, const Campos& campos,
             QString* erro);

// ---- Remover

struct Remocao {
    kit::RecordList* lista = nullptr;
    QString tabela;      // "agenda"
    QString colunaChave; // "código"
    QString pergunta = kPerguntaRemover;
    QString tituloPergunta = kTituloRemover;
    QString sucesso;                  // the kind's success message
    std::function<void()> recarregar; // the kind's loader
    // The kinds that run abrirConexao before anything else, and report a missing selection
    // with the "Erro" message instead of doing nothing.
    bool abrirConexaoAntes = false;
};

// The remover of every kind. With no selected row nothing is asked. Otherwise it asks the
// question (Yes/No, question icon); on Yes it deletes the one row whose key the selected row
// carries, on the connection open at that moment, closes the connection, shows the success
// message ("Info") and runs the loader. The row goes only while it is the record the list
// showed (checked in the delete's transaction): another record under the key, or none, shows
// the "Erro" message (kItemMudou, or that the record is gone), removes nothing and runs the
// loader, so the next try acts on the list of the file as it is. A delete that fails shows the
// "Erro" message (kErro and the description) instead, and nothing more runs. When another file
// has replaced the one the connection is on (conferirConexao), the new file is opened first,
// the row is deleted there, and the loader runs whatever the outcome.
void remover(const Remocao& r);

// ---- Edit and remove openers of a kind

class JanelaCadastro;

// A record kind as its edit and remove openers see it. Each unit makes one from its panel
// (`tipo(w)`) and hands it to editar and remover; what differs between kinds is written here.
struct Tipo {
    kit::RecordList* lista = nullptr;                 // the panel's list
    QString tabela;                                   // "agenda"
    std::shared_ptr<db::Recordset>* global = nullptr; // the kind's recordset (rsAgenda)
    std::function<void()> recarregar;                 // the kind's loader

    // Removal. The success message; the question quotes the cell `colunaPergunta` of the
    // selected row between `perguntaAntes` and `perguntaDepois`, under "Confirmar?"; without
    // a column it is kPerguntaRemover under "Remover".
    QString sucesso;
    int colunaPergunta = -1;
    QString perguntaAntes;
    QString perguntaDepois;
    // The kinds that run abrirConexao before removing, and report a missing selection with
    // the "Erro" message instead of doing nothing.
    bool abrirConexaoAntes = false;

    // Edit. Books and CDs run abrirConexao, read the record on that connection and then show
    // their window (`janelaAntes`) before filling it; the other kinds read it on the
    // connection the last loader left open. A lookup that fails shows the "Erro" message with
    // its reason and goes no further (no window is shown or changed); otherwise `abrirEdicao`
    // shows the window on what was read and gives it: `erro` is empty when the record was
    // found, else it says that the record is gone (`registro` is then left at its end).
    std::function<void()> janelaAntes;
    std::function<JanelaCadastro*(const QVariant& chave, db::Recordset& registro,
                                  const QString& erro)>
        abrirEdicao;
};

// The remove opener of every kind: remover(Remocao) with the kind's question and messages.
void remover(const Tipo& t);
// The edit opener of every kind. With no selected row nothing happens; otherwise the one
// row of the table whose "código" the selected row carries is read into a new *global, and
// the window is opened on it as the kind says. When a data file was put in place of the one
// the connection was on (conferirConexao), the kind's list is loaded again from it first
// and the row is read there. Another record under the key than the one the list showed opens
// nothing: the "Erro" message (kItemMudou) says so and the list is read again. A window opened
// on a record keeps it (JanelaCadastro): its save rewrites only that record.
void editar(const Tipo& t);

// ---- Entry windows

// The base of the entry windows: its load steps paint fundo.gif behind it (a missing file
// leaves no background). A subclass that has load steps of its own calls these first.
class JanelaCadastro : public kit::Form {
    Q_OBJECT
public:
    explicit JanelaCadastro(QWidget* parent = nullptr);

protected:
    void loadEvent() override;

    // The write of the window's save: in add mode a new row, else the row whose código is
    // `chave` (inserir or alterar on conexao). First every date field of the window makes
    // the check it makes when the user leaves it (kit::checkDates): one that shows text that
    // is no date, put in without the field having the focus, shows "Data inválida", writes
    // nothing and gives false, and the window stays open. An edit without a key (no edit opener
    // filled the window) writes nothing. An edit of the record the edit opener showed the window
    // writes only while the row under the key is still that record, as the window read it (a
    // restored backup may hold another one there): otherwise nothing is written, the reason is
    // kRegistroMudou (or that the record is gone), and the list the window was opened from is
    // read again, so that the next "Editar" there acts on the file as it is. A failure shows
    // the "Erro" message, `textoErro` (kErroIncluir, ...) followed by why, and gives false;
    // the window stays open with what was typed.
    bool gravarRegistro(std::shared_ptr<db::Recordset>& global, const QString& tabela,
                        bool adicionar, const QVariant& chave, const Campos& campos,
                        const QString& textoErro);

private:
    friend void editar(const Tipo& t);

    // The record the edit opener showed the window: its key, the digest of its row as read,
    // and the loader of the list it was chosen from. No key: none (an add).
    struct Aberto {
        QVariant chave;
        quint64 resumo = 0;
        std::function<void()> recarregar;
    };
    Aberto aberto;
};

} // namespace registro
