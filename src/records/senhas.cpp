/*
 * Lists, adds, edits and removes entries of the senhas table, and masks or shows their passwords
 * in the passwords panel's list. carregarSenhas fills lstsenhas through registro::carregarLista,
 * using celulas to build each row, then sorts it again. tipo gathers the table, list, reload
 * function, messages and edit-window opener into one registro::Tipo, which editarSenha and
 * removerSenha hand to registro. Every entry point except adicionarSenha does nothing while the
 * panel is absent.
 */
#include "records/senhas.h"

#include "comum/conexao.h"
#include "comum/ordenacao.h"
#include "comum/paineis.h"
#include "platform/kit/form.h"
#include "platform/kit/recordlist.h"
#include "records/frmcadsenhas.h"
#include "records/registro.h"

#include <QPushButton>

namespace {

// The description's and the password's columns in lstsenhas.
constexpr int kColunaDescricao = 0;
constexpr int kColunaSenha = 1;

// Fills a row from query columns 1 to 3: the description, the password, then the extra text.
void celulas(registro::Linha& c) {
    c.bruto(1); // the description exactly as stored
    c.textoLivre(2);
    c.textoLivre(3);
}

} // namespace

void carregarSenhas() {
    auto* w = paineis::senhas();
    if (!w)
        return;
    registro::carregarLista(
        w->lstsenhas, rsSenhas,
        QStringLiteral(
            "SELECT [código], descricao, senha, adicionais FROM senhas ORDER BY [código]"),
        {}, 0, celulas);
    // Rows arrive in código order, so the last header-click order is applied again after each
    // load.
    reaplicarOrdenacao(w->lstsenhas);
}

namespace {

registro::Tipo tipo(PainelSenhas* w) {
    registro::Tipo t;
    t.lista = w->lstsenhas;
    t.tabela = QStringLiteral("senhas");
    t.global = &rsSenhas;
    t.recarregar = carregarSenhas;
    t.sucesso = QStringLiteral("Senha removida com sucesso do banco de dados!");
    // The removal question quotes the description cell of the selected row.
    t.colunaPergunta = kColunaDescricao;
    t.perguntaAntes = QStringLiteral("Tem certeza que deseja remover a senha ");
    t.perguntaDepois = QStringLiteral(" do banco de dados?");
    t.abrirConexaoAntes = true;
    t.abrirEdicao = [](const QVariant&, db::Recordset& rs, const QString&) {
        auto* f = kit::showForm<frmcadsenhas>();
        f->setWindowTitle(frmcadsenhas::kEditar);
        f->cmdok->setText(frmcadsenhas::kEditar);
        f->mostrar(rs); // an entry that is gone leaves the window with nothing to rewrite
        return f;
    };
    return t;
}

} // namespace

void adicionarSenha() {
    auto* f = kit::showForm<frmcadsenhas>();
    f->setWindowTitle(QStringLiteral("Cadastrar nova senha/serial"));
    f->cmdok->setText(frmcadsenhas::kAdicionar);
}

void editarSenha() {
    if (auto* w = paineis::senhas())
        registro::editar(tipo(w));
}

void removerSenha() {
    if (auto* w = paineis::senhas())
        registro::remover(tipo(w));
}

void alternarSenhas() {
    // Flips the password column's current state, so a second call restores it.
    if (auto* w = paineis::senhas())
        w->lstsenhas->setColumnMasked(kColunaSenha, !w->lstsenhas->isColumnMasked(kColunaSenha));
}
