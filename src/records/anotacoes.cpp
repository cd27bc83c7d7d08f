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

namespace {

registro::Tipo tipo(PainelAnotacoes* w) {
    registro::Tipo t;
    t.lista = w->lstanotacoes;
    t.tabela = QStringLiteral("anotacoes");
    t.global = &rsAnotacoes;
    t.recarregar = carregarAnotacoes;
    t.sucesso = QStringLiteral("Anotação removida com sucesso do banco de dados!");
    t.colunaPergunta = kColunaTitulo;
    t.perguntaAntes = QStringLiteral("Tem certeza que deseja remover a anotação de título ");
    t.perguntaDepois = QStringLiteral(" do banco de dados?");
    t.abrirConexaoAntes = true;
    t.abrirEdicao = [](const QVariant&, db::Recordset& rs, const QString&) {
        auto* f = kit::showForm<frmcadanotacoes>();
        f->setWindowTitle(QStringLiteral("Editar Anotação"));
        f->cmdok->setText(frmcadanotacoes::kEditar);
        f->mostrar(rs); // a note that is gone leaves the window with nothing to rewrite
        return f;
    };
    return t;
}

} // namespace

void adicionarAnotacao() {
    auto* f = kit::showForm<frmcadanotacoes>();
    f->setWindowTitle(QStringLiteral("Cadastrar nova anotação"));
    f->cmdok->setText(frmcadanotacoes::kAdicionar);
}

void editarAnotacao() {
    if (auto* w = paineis::anotacoes())
        registro::editar(tipo(w));
}

void removerAnotacao() {
    if (auto* w = paineis::anotacoes())
        registro::remover(tipo(w));
}
