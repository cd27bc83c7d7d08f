#include "records/anotacoes.h"

#include "comum/conexao.h"
#include "comum/paineis.h"
#include "platform/kit/form.h"
#include "platform/kit/recordlist.h"
#include "records/frmcadanotacoes.h"
#include "records/registro.h"

#include <QPushButton>

namespace {

// The title's column in lstanotacoes (column 0 is the running number).
constexpr int kColunaTitulo = 1;

} // namespace

void carregarAnotacoes() {
    auto* w = paineis::anotacoes();
    if (!w)
        return;
    // The numbers are positions in this listing, not keys: every load numbers afresh.
    int numero = 0;
    registro::carregarLista(
        w->lstanotacoes, rsAnotacoes,
        QStringLiteral("SELECT [código], titulo FROM anotacoes ORDER BY [código]"), {}, 0,
        [&numero](registro::Linha& c) {
            c.celula(QString::number(++numero));
            c.bruto(1); // the title exactly as stored
        });
}

void adicionarAnotacao() {
    auto* f = kit::showForm<frmcadanotacoes>();
    f->setWindowTitle(QStringLiteral("Cadastrar nova anotação"));
    f->cmdok->setText(frmcadanotacoes::kAdicionar);
}

void editarAnotacao() {
    auto* w = paineis::anotacoes();
    if (!w)
        return;
    const QVariant chave = registro::chaveSelecionada(w->lstanotacoes);
    if (!chave.isValid())
        return;
    // The connection the last loader left open.
    rsAnotacoes = std::make_shared<db::Recordset>();
    rsAnotacoes->open(conexao, QStringLiteral("SELECT * FROM anotacoes WHERE [código] = ?"),
                      {chave});
    auto* f = kit::showForm<frmcadanotacoes>();
    f->setWindowTitle(QStringLiteral("Editar Anotação"));
    f->cmdok->setText(frmcadanotacoes::kEditar);
    f->mostrar(*rsAnotacoes);
}

void removerAnotacao() {
    auto* w = paineis::anotacoes();
    if (!w)
        return;
    const QString lido = w->lstanotacoes->cell(w->lstanotacoes->selectedRow(), kColunaTitulo);
    registro::Remocao r;
    r.lista = w->lstanotacoes;
    r.tabela = QStringLiteral("anotacoes");
    r.colunaChave = QStringLiteral("código");
    r.pergunta = QStringLiteral("Tem certeza que deseja remover a anotação de título ") + lido +
                 QStringLiteral(" do banco de dados?");
    r.tituloPergunta = registro::kTituloConfirmar;
    r.sucesso = QStringLiteral("Anotação removida com sucesso do banco de dados!");
    r.recarregar = carregarAnotacoes;
    r.abrirConexaoAntes = true;
    registro::remover(r);
}
