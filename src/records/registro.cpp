#include "records/registro.h"

#include "comum/conexao.h"
#include "platform/db/query.h"
#include "platform/kit/recordlist.h"
#include "platform/services.h"
#include "platform/values.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace registro {
namespace {

// A table or column name of the code in brackets: unlike double quotes, a bracketed name that
// names no column is an error, never read as a text value.
QString identificador(const QString& nome) {
    QString n = nome;
    n.remove(QLatin1Char(']'));
    return QLatin1Char('[') + n + QLatin1Char(']');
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
        // The rows are written into the list's storage and shown at once.
        Linha linha(q, *lista);
        while (q.next()) {
            celulas(linha);
            lista->endRow(q.isNull(campoChave) ? kit::RecordModel::kNoKey
                                               : q.value(campoChave).toLongLong());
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

bool alterar(std::shared_ptr<db::Recordset>& global, const QString& tabela,
             const QString& colunaChave, const QVariant& chave, const Campos& campos,
             QString* erro) {
    auto rs = std::make_shared<db::Recordset>();
    global = rs;
    const QString sql =
        QStringLiteral("SELECT * FROM ") + identificador(tabela) + QStringLiteral(" WHERE ") +
        (colunaChave == QLatin1String("rowid") ? colunaChave : identificador(colunaChave)) +
        QStringLiteral(" = ?");
    if (!rs->open(conexao, sql, {chave}, db::Access::Updatable)) {
        if (erro)
            *erro = rs->lastError();
        return false;
    }
    if (rs->eof()) {
        if (erro)
            *erro = kNaoExiste;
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
    global.reset();
    return true;
}

bool gravar(std::shared_ptr<db::Recordset>& global, const QString& tabela, bool adicionar,
            const QVariant& chave, const Campos& campos, const QString& textoErro) {
    QString erro;
    bool gravou = false;
    if (adicionar)
        gravou = inserir(global, tabela, campos, &erro) >= 0;
    else if (!chave.isValid())
        erro = kNaoExiste;
    else
        gravou = alterar(global, tabela, QStringLiteral("código"), chave, campos, &erro);
    if (!gravou)
        mostrarErro(textoErro, erro);
    return gravou;
}

namespace {

// The removal itself, on the connection as remover left it; true when it ran the loader.
bool excluir(const Remocao& r) {
    const QVariant chave = chaveSelecionada(r.lista);
    if (!chave.isValid()) {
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
    if (!conexao) {
        mostrarErro(kErro, QStringLiteral("A conexão com o banco de dados está fechada."));
        return false;
    }
    if (!conexao->execute(sql, {chave})) {
        mostrarErro(kErro, conexao->lastError());
        return false;
    }
    if (conexao->changes() == 0) {
        mostrarErro(kErro, kNaoExiste);
        return false;
    }
    conexao->close();
    mostrarInfo(r.sucesso);
    if (!r.recarregar)
        return false;
    r.recarregar();
    return true;
}

} // namespace

void remover(const Remocao& r) {
    // A data file put in place since the list was loaded: the row goes from the new file, by
    // its key, and the list then shows what that file holds, whatever the removal's outcome.
    const bool trocado = conferirConexao();
    if (r.abrirConexaoAntes)
        abrirConexao();
    if (!excluir(r) && trocado && r.recarregar)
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
    const QVariant chave = chaveSelecionada(t.lista);
    if (!chave.isValid())
        return;
    // A data file put in place since the list was loaded: the list is read again from it and
    // the record is looked up there, so that a save never writes the old file's text over it.
    if (conferirConexao() && t.recarregar)
        t.recarregar();
    if (t.janelaAntes)
        abrirConexao();
    auto rs = std::make_shared<db::Recordset>();
    *t.global = rs;
    // A lookup that fails (the file in use by another program, a disk error) says why and
    // opens nothing: an empty window would pass for a record that is gone. So the kinds that
    // show their window first show it only once the lookup ran, and a window the user already
    // had open stays as it was.
    if (!rs->open(conexao,
                  QStringLiteral("SELECT * FROM ") + identificador(t.tabela) +
                      QStringLiteral(" WHERE [código] = ?"),
                  {chave})) {
        mostrarErro(kErro, rs->lastError());
        return;
    }
    if (t.janelaAntes)
        t.janelaAntes();
    t.abrirEdicao(chave, *rs, rs->eof() ? kNaoExiste : QString());
}

JanelaCadastro::JanelaCadastro(QWidget* parent) : kit::Form(parent) {}

void JanelaCadastro::loadEvent() {
    loadBackground();
}

} // namespace registro
