#include "records/registro.h"

#include "comum/conexao.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/recordlist.h"
#include "platform/services.h"
#include "platform/values.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QVarLengthArray>

#include <optional>

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace registro {
namespace {

const QString kTituloInfo = QStringLiteral("Info");
const QString kNaoExiste = QStringLiteral("O registro não existe mais no banco de dados.");

// A table or column name of the code in brackets: unlike double quotes, a bracketed name that
// names no column is an error, never read as a text value.
QString identificador(const QString& nome) {
    QString n = nome;
    n.remove(QLatin1Char(']'));
    return QLatin1Char('[') + n + QLatin1Char(']');
}

// ---- What the user saw of a record
//
// A key names a record only in the file it was read from: a backup restored meanwhile (renamed
// in, or copied in place) may hold another record under it. So each list row carries a digest
// of the fields its loader read, and the list remembers its query; an entry window remembers
// the digest of the whole record it opened (JanelaCadastro). Before a key read earlier removes,
// opens or rewrites a record, the row under that key is read again and its digest compared.

// A digest of texts; 0 stands for none, so it is never given. The texts of a row are laid end
// to end, each behind its mark and its length, and hashed in one call.
class Resumo {
public:
    void misturar(QByteArrayView bytes, int marca) {
        const qint64 cabeca[2] = {marca, bytes.size()};
        b.append(reinterpret_cast<const char*>(cabeca), sizeof cabeca);
        b.append(bytes.data(), bytes.size());
    }
    quint64 valor() const {
        const quint64 h = qHashBits(b.constData(), size_t(b.size()), 0x7a3d);
        return h ? h : 1;
    }

private:
    QVarLengthArray<char, 2048> b;
};

// The digest of the current row of a query, over every field it reads.
quint64 resumoDe(const db::Query& q) {
    Resumo r;
    for (int i = 0; i < q.columnCount(); ++i) {
        // NULL reads as no text at all, an empty text as an empty one.
        const QByteArrayView texto = q.utf8(i);
        r.misturar(texto, texto.data() ? 1 : 0);
    }
    return r.valor();
}

// The digest of the current row of a recordset, over every field.
quint64 resumoDe(const db::Recordset& rs) {
    Resumo r;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const QVariant v = rs.value(i);
        r.misturar(v.isValid() ? v.toString().toUtf8() : QByteArray(), v.typeId());
    }
    return r.valor();
}

// The query a list was filled by, kept on the list itself: its text, its values and the name
// of the field that holds the key.
constexpr const char* kOrigemSelect = "registroSelect";
constexpr const char* kOrigemValores = "registroValores";
constexpr const char* kOrigemChave = "registroCampoChave";

bool mesmaChave(const QVariant& a, const QVariant& b) {
    return a.isValid() && b.isValid() && a.toLongLong() == b.toLongLong();
}

} // namespace

void mostrarErro(const QString& texto, const QString& descricao) {
    platform::messageBox().show(MsgIcon::Critical, kTituloErro, texto + descricao);
}

void mostrarInfo(const QString& texto) {
    platform::messageBox().show(MsgIcon::Information, kTituloInfo, texto);
}

QString ordenarPor(const QList<Ordem>& opcoes) {
    for (const Ordem& o : opcoes) {
        if (o.opcao && !o.opcao->isChecked())
            continue;
        QString texto = identificador(QString::fromUtf8(o.coluna));
        if (o.texto)
            texto += QStringLiteral(" COLLATE PTBR");
        return texto + QStringLiteral(", rowid");
    }
    return QStringLiteral("rowid");
}

QVariant Linha::valor(int campo) const {
    return q.value(campo);
}

QString Linha::texto(int campo) const {
    return q.text(campo);
}

void Linha::bruto(int campo) {
    l.appendCell(q.utf8(campo));
}

void Linha::textoLivre(int campo) {
    l.appendCell(values::shownTextUtf8(q.utf8(campo), rascunho));
}

void Linha::data(int campo) {
    l.appendCell(values::shownDateUtf8(q.utf8(campo), rascunho));
}

void Linha::celula(const QString& texto) {
    l.appendCell(texto);
}

bool carregarLista(kit::RecordList* lista, std::shared_ptr<db::Recordset>& global,
                   const QString& select, const QVariantList& params, int campoChave,
                   const Celulas& celulas, QString* erro) {
    if (!lista)
        return false;
    lista->clearRows();
    abrirConexao();
    global = std::make_shared<db::Recordset>();
    db::Query q;
    bool ok = q.open(conexao, select, params);
    if (ok) {
        lista->setProperty(kOrigemSelect, select);
        lista->setProperty(kOrigemValores, params);
        lista->setProperty(kOrigemChave, q.columnName(campoChave));
        // The rows are written into the list's storage and shown at once.
        Linha linha(q, *lista);
        while (q.next()) {
            celulas(linha);
            lista->endRow(q.isNull(campoChave) ? kit::RecordModel::kNoKey
                                               : q.value(campoChave).toLongLong());
            lista->setWrittenStamp(resumoDe(q));
        }
        ok = !q.failed();
        if (!ok)
            lista->clearRows();
        else
            lista->showAppended();
    }
    if (!ok && erro)
        *erro = q.lastError();
    return ok;
}

QString celulaTexto(const QVariant& valor) {
    // Stored free text is trimmed with one blank added: exactly the shown form.
    if (valor.typeId() == QMetaType::QString) {
        const QString s = valor.toString();
        const qsizetype n = s.size();
        if (n == 1 && s[0] == u' ')
            return s;
        if (n >= 2 && s[n - 1] == u' ' && s[n - 2] != u' ' && s[0] != u' ')
            return s;
    }
    return values::shownText(valor);
}

QString celulaData(const QVariant& valor) {
    // "yyyy/mm/dd" of a real date turns straight into "dd/mm/yyyy".
    const QString s = valor.toString();
    if (s.size() == 10 && s[4] == u'/' && s[7] == u'/') {
        int n[10] = {};
        bool digitos = true;
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
            digitos = digitos && s[i] >= u'0' && s[i] <= u'9';
            n[i] = s[i].unicode() - u'0';
        }
        const int ano = n[0] * 1000 + n[1] * 100 + n[2] * 10 + n[3];
        if (digitos && QDate::isValid(ano, n[5] * 10 + n[6], n[8] * 10 + n[9])) {
            QString c(10, Qt::Uninitialized);
            QChar* d = c.data();
            const QChar* o = s.constData();
            d[0] = o[8], d[1] = o[9], d[2] = u'/', d[3] = o[5], d[4] = o[6], d[5] = u'/';
            d[6] = o[0], d[7] = o[1], d[8] = o[2], d[9] = o[3];
            return c;
        }
    }
    return values::shownDate(values::readText(valor));
}

QVariant chaveSelecionada(const kit::RecordList* lista) {
    if (!lista || lista->rowCount() == 0)
        return QVariant();
    const int linha = lista->selectedRow();
    if (linha < 0)
        return QVariant();
    return lista->rowKey(linha);
}

namespace {

// What a list row showed, kept to be compared before its key acts.
struct LinhaVista {
    QVariant chave;     // invalid: no selected row
    quint64 resumo = 0; // the digest of the fields its loader read; 0 when the row has none
    QString select;     // the loader's query, its values, and the name of its key field
    QVariantList valores;
    QString campoChave;
};

// The selected row of the list as the user sees it (taken before anything reads the list
// again).
LinhaVista linhaVista(const kit::RecordList* lista) {
    LinhaVista v;
    v.chave = chaveSelecionada(lista);
    if (!v.chave.isValid())
        return v;
    v.resumo = lista->rowStamp(lista->selectedRow());
    v.select = lista->property(kOrigemSelect).toString();
    v.valores = lista->property(kOrigemValores).toList();
    v.campoChave = lista->property(kOrigemChave).toString();
    return v;
}

enum class Conferencia {
    Mesma,  // the row under the key is the one the list showed (or the list kept nothing)
    Outra,  // another record, or this one changed, is under the key
    Sumiu,  // no record has the key
    Falhou, // the file could not be read (why in *erro)
};

// Reads the row under the key again, on conexao, with the loader's query, and compares it
// with what the list showed. `tabela` tells a changed record from one that is gone.
Conferencia conferir(const LinhaVista& vista, const QString& tabela, QString* erro) {
    // A list no loader filled has nothing to compare.
    if (vista.resumo == 0 || vista.select.isEmpty() || vista.campoChave.isEmpty())
        return Conferencia::Mesma;
    QString campo = vista.campoChave;
    campo.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    db::Query q;
    if (q.open(conexao,
               QStringLiteral("SELECT * FROM (") + vista.select + QStringLiteral(") WHERE \"") +
                   campo + QStringLiteral("\" = ?"),
               QVariantList(vista.valores) << vista.chave) &&
        q.next())
        return resumoDe(q) == vista.resumo ? Conferencia::Mesma : Conferencia::Outra;
    if (!q.failed()) {
        // Not among the list's rows: a record of another content, or none.
        bool ok = false;
        const QVariant achado =
            conexao->scalar(QStringLiteral("SELECT 1 FROM ") + identificador(tabela) +
                                QStringLiteral(" WHERE [código] = ?"),
                            {vista.chave}, &ok);
        if (ok)
            return achado.isValid() ? Conferencia::Outra : Conferencia::Sumiu;
        if (erro)
            *erro = conexao->lastError();
        return Conferencia::Falhou;
    }
    if (erro)
        *erro = q.lastError();
    return Conferencia::Falhou;
}

} // namespace

bool preencherCombo(QComboBox* caixa, const QString& tabela, const QString& coluna) {
    if (!caixa)
        return false;
    // The values of the file in place now, not of one a restore has replaced.
    conferirConexao();
    db::Recordset rs;
    if (!rs.open(conexao, QStringLiteral("SELECT DISTINCT ") + identificador(coluna) +
                              QStringLiteral(" FROM ") + identificador(tabela)))
        return false;
    QStringList novos;
    for (; !rs.eof(); rs.moveNext()) {
        const QVariant v = rs.value(0);
        if (v.isValid())
            novos << v.toString();
    }
    // Adding the first items to an empty box would put the first one in its text.
    const QString texto = caixa->currentText();
    caixa->addItems(novos);
    if (caixa->isEditable())
        caixa->setEditText(texto);
    return true;
}

bool modoAdicionar(const QString& legenda, const QString& textoAdicionar) {
    return legenda.toLower() == textoAdicionar.toLower();
}

namespace {

bool atribuir(db::Recordset& rs, const Campos& campos, QString* erro) {
    for (const auto& [coluna, valor] : campos) {
        if (!rs.setValue(coluna, valor)) {
            if (erro)
                *erro = rs.lastError();
            rs.cancelUpdate();
            return false;
        }
    }
    return true;
}

} // namespace

qint64 inserir(std::shared_ptr<db::Recordset>& global, const QString& tabela, const Campos& campos,
               QString* erro) {
    auto rs = std::make_shared<db::Recordset>();
    global = rs;
    if (!rs->openTable(conexao, tabela, db::Access::Updatable) || !rs->addNew() ||
        !atribuir(*rs, campos, erro)) {
        if (erro && erro->isEmpty())
            *erro = rs->lastError();
        return -1;
    }
    if (!rs->update()) {
        if (erro)
            *erro = rs->lastError();
        return -1;
    }
    const qint64 chave = rs->rowId();
    rs->close();
    global.reset();
    return chave;
}

namespace {

// Shows why the key no longer names the record the list showed, and reads the list again
// with `recarregar` (when given). True when it ran the loader.
bool recusarChave(Conferencia c, const std::function<void()>& recarregar) {
    mostrarErro(kErro, c == Conferencia::Sumiu ? kNaoExiste : kItemMudou);
    if (!recarregar)
        return false;
    recarregar();
    return true;
}

// alterar, and when `lido` is not 0 only while the row under the key is the record whose digest
// it is: the check and the write then run in one transaction. *recusado tells a row that is gone
// or holds another record (nothing written, why in *erro) from a failure to read or write.
bool alterarConferido(std::shared_ptr<db::Recordset>& global, const QString& tabela,
                      const QString& colunaChave, const QVariant& chave, const Campos& campos,
                      QString* erro, quint64 lido, bool* recusado) {
    auto rs = std::make_shared<db::Recordset>();
    global = rs;
    const QString sql =
        QStringLiteral("SELECT * FROM ") + identificador(tabela) + QStringLiteral(" WHERE ") +
        (colunaChave == QLatin1String("rowid") ? colunaChave : identificador(colunaChave)) +
        QStringLiteral(" = ?");
    // Held here: the transaction must outlive nothing it works on.
    const std::shared_ptr<db::Connection> banco = conexao;
    std::optional<db::Transaction> tx;
    if (lido != 0 && banco) {
        tx.emplace(*banco);
        if (!tx->isActive()) {
            if (erro)
                *erro = banco->lastError();
            return false;
        }
    }
    if (!rs->open(banco, sql, {chave}, db::Access::Updatable)) {
        if (erro)
            *erro = rs->lastError();
        return false;
    }
    if (rs->eof() || (lido != 0 && resumoDe(*rs) != lido)) {
        if (erro)
            *erro = rs->eof() ? kNaoExiste : kRegistroMudou;
        if (recusado)
            *recusado = true;
        return false;
    }
    if (!atribuir(*rs, campos, erro))
        return false;
    if (!rs->update()) {
        if (erro)
            *erro = rs->lastError();
        return false;
    }
    rs->close();
    if (tx && !tx->commit()) {
        if (erro)
            *erro = banco->lastError();
        return false;
    }
    global.reset();
    return true;
}

} // namespace

bool alterar(std::shared_ptr<db::Recordset>& global, const QString& tabela,
             const QString& colunaChave, const QVariant& chave, const Campos& campos,
             QString* erro) {
    return alterarConferido(global, tabela, colunaChave, chave, campos, erro, 0, nullptr);
}

namespace {

// The removal itself, on the connection as remover left it; true when it ran the loader.
bool excluir(const Remocao& r, const LinhaVista& vista) {
    if (!vista.chave.isValid()) {
        if (r.abrirConexaoAntes)
            mostrarErro(kErro, QStringLiteral("Nenhum item está selecionado na lista."));
        return false;
    }
    if (platform::messageBox().show(MsgIcon::Question, r.tituloPergunta, r.pergunta,
                                    MsgButtons::YesNo) != MsgAnswer::Yes)
        return false;
    const QString coluna =
        r.colunaChave == QLatin1String("rowid") ? r.colunaChave : identificador(r.colunaChave);
    const QString sql = QStringLiteral("DELETE FROM ") + identificador(r.tabela) +
                        QStringLiteral(" WHERE ") + coluna + QStringLiteral(" = ?");
    const std::shared_ptr<db::Connection> banco = conexao;
    if (!banco) {
        mostrarErro(kErro, QStringLiteral("A conexão com o banco de dados está fechada."));
        return false;
    }
    Conferencia c = Conferencia::Mesma;
    {
        // The check and the delete in one transaction: no other program writes in between.
        db::Transaction tx(*banco);
        if (!tx.isActive()) {
            mostrarErro(kErro, banco->lastError());
            return false;
        }
        QString erro;
        c = conferir(vista, r.tabela, &erro);
        if (c == Conferencia::Falhou) {
            mostrarErro(kErro, erro);
            return false;
        }
        if (c == Conferencia::Mesma) {
            if (!banco->execute(sql, {vista.chave})) {
                mostrarErro(kErro, banco->lastError());
                return false;
            }
            if (banco->changes() == 0)
                c = Conferencia::Sumiu;
            else if (!tx.commit()) {
                mostrarErro(kErro, banco->lastError());
                return false;
            }
        }
    }
    if (c != Conferencia::Mesma)
        return recusarChave(c, r.recarregar);
    banco->close();
    mostrarInfo(r.sucesso);
    if (!r.recarregar)
        return false;
    r.recarregar();
    return true;
}

} // namespace

void remover(const Remocao& r) {
    // What the user saw, before anything reads the list again.
    const LinhaVista vista = linhaVista(r.lista);
    // A data file put in place since the list was loaded: the row goes from the new file, by
    // its key, while it is the record the list showed, and the list then shows what that file
    // holds, whatever the removal's outcome.
    const bool trocado = conferirConexao();
    if (r.abrirConexaoAntes)
        abrirConexao();
    if (!excluir(r, vista) && trocado && r.recarregar)
        r.recarregar();
}

void remover(const Tipo& t) {
    Remocao r;
    r.lista = t.lista;
    r.tabela = t.tabela;
    r.colunaChave = QStringLiteral("código");
    if (t.colunaPergunta >= 0) {
        // The cell as listed, trailing blank and all.
        const int linha = t.lista ? t.lista->selectedRow() : -1;
        const QString lido = linha >= 0 ? t.lista->cell(linha, t.colunaPergunta) : QString();
        r.pergunta = t.perguntaAntes + lido + t.perguntaDepois;
        r.tituloPergunta = kTituloConfirmar;
    }
    r.sucesso = t.sucesso;
    r.recarregar = t.recarregar;
    r.abrirConexaoAntes = t.abrirConexaoAntes;
    remover(r);
}

void editar(const Tipo& t) {
    const LinhaVista vista = linhaVista(t.lista);
    if (!vista.chave.isValid())
        return;
    // A data file put in place since the list was loaded: the list is read again from it and
    // the record is looked up there, so that a save never writes the old file's text over it.
    bool recarregou = false;
    if (conferirConexao() && t.recarregar) {
        t.recarregar();
        recarregou = true;
    }
    if (t.janelaAntes)
        abrirConexao();
    // The key opens only the record the list showed: another one under it (a restored backup)
    // is told, and the list read again; no window opens. A record that is gone is met by the
    // kind's window below, as it was.
    QString erro;
    const Conferencia c = conferir(vista, t.tabela, &erro);
    if (c == Conferencia::Falhou) {
        mostrarErro(kErro, erro);
        return;
    }
    if (c == Conferencia::Outra) {
        recusarChave(c, recarregou ? std::function<void()>() : t.recarregar);
        return;
    }
    auto rs = std::make_shared<db::Recordset>();
    *t.global = rs;
    // A lookup that fails (the file in use by another program, a disk error) says why and
    // opens nothing: an empty window would pass for a record that is gone. So the kinds that
    // show their window first show it only once the lookup ran, and a window the user already
    // had open stays as it was.
    if (!rs->open(conexao,
                  QStringLiteral("SELECT * FROM ") + identificador(t.tabela) +
                      QStringLiteral(" WHERE [código] = ?"),
                  {vista.chave})) {
        mostrarErro(kErro, rs->lastError());
        return;
    }
    // What the window opens on: its save rewrites only this record. A record that is gone
    // leaves the window with the one it had, if any (the kinds keep their fields then, or
    // forget their key).
    const quint64 resumo = rs->eof() ? 0 : resumoDe(*rs);
    if (t.janelaAntes)
        t.janelaAntes();
    JanelaCadastro* janela = t.abrirEdicao(vista.chave, *rs, resumo ? QString() : kNaoExiste);
    if (janela && resumo)
        janela->aberto = {vista.chave, resumo, t.recarregar};
}

JanelaCadastro::JanelaCadastro(QWidget* parent) : kit::Form(parent) {}

void JanelaCadastro::loadEvent() {
    loadBackground();
}

bool JanelaCadastro::gravarRegistro(std::shared_ptr<db::Recordset>& global, const QString& tabela,
                                    bool adicionar, const QVariant& chave, const Campos& campos,
                                    const QString& textoErro) {
    if (!kit::checkDates(this))
        return false;
    QString erro;
    bool gravou = false;
    bool recusado = false;
    if (adicionar) {
        gravou = inserir(global, tabela, campos, &erro) >= 0;
    } else if (!chave.isValid()) {
        erro = kNaoExiste;
    } else {
        // The record the edit opener showed this window: written only while it is still the
        // one under the key.
        const bool conhecido = mesmaChave(aberto.chave, chave);
        gravou = alterarConferido(global, tabela, QStringLiteral("código"), chave, campos, &erro,
                                  conhecido ? aberto.resumo : 0, &recusado);
        recusado = recusado && conhecido;
    }
    if (gravou)
        return true;
    // The message lets events run: the window may be closed meanwhile.
    const std::function<void()> recarregar = recusado ? aberto.recarregar : nullptr;
    mostrarErro(textoErro, erro);
    // The list still shows the record as the window read it: it shows the file as it is now,
    // so that the next "Editar" there opens the record at the first try.
    if (recarregar)
        recarregar();
    return false;
}

} // namespace registro
