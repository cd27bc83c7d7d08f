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
    reaplicarOrdenacao(w->lstsenhas);
}

void adicionarSenha() {
    auto* f = kit::showForm<frmcadsenhas>();
    f->setWindowTitle(QStringLiteral("Cadastrar nova senha/serial"));
    f->cmdok->setText(frmcadsenhas::kAdicionar);
}

void editarSenha() {
    auto* w = paineis::senhas();
    if (!w)
        return;
    const QVariant chave = registro::chaveSelecionada(w->lstsenhas);
    if (!chave.isValid())
        return;
    // The connection the last loader left open.
    rsSenhas = std::make_shared<db::Recordset>();
    rsSenhas->open(conexao, QStringLiteral("SELECT * FROM senhas WHERE [código] = ?"), {chave});
    auto* f = kit::showForm<frmcadsenhas>();
    f->setWindowTitle(frmcadsenhas::kEditar);
    f->cmdok->setText(frmcadsenhas::kEditar);
    f->mostrar(*rsSenhas);
}

void removerSenha() {
    auto* w = paineis::senhas();
    if (!w)
        return;
    const QString lido = w->lstsenhas->cell(w->lstsenhas->selectedRow(), kColunaDescricao);
    registro::Remocao r;
    r.lista = w->lstsenhas;
    r.tabela = QStringLiteral("senhas");
    r.colunaChave = QStringLiteral("código");
    r.pergunta = QStringLiteral("Tem certeza que deseja remover a senha ") + lido +
                 QStringLiteral(" do banco de dados?");
    r.tituloPergunta = registro::kTituloConfirmar;
    r.sucesso = QStringLiteral("Senha removida com sucesso do banco de dados!");
    r.recarregar = carregarSenhas;
    r.abrirConexaoAntes = true;
    registro::remover(r);
}

void alternarSenhas() {
    if (auto* w = paineis::senhas())
        w->lstsenhas->setColumnMasked(kColunaSenha, !w->lstsenhas->isColumnMasked(kColunaSenha));
}
