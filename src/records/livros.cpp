#include "records/livros.h"

#include "comum/conexao.h"
#include "comum/paineis.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/form.h"
#include "platform/kit/recordlist.h"
#include "platform/services.h"
#include "records/frmcadlivro.h"
#include "records/registro.h"

#include <QPushButton>
#include <QRadioButton>

namespace livros {

const char* const kSelecionarLista =
    "SELECT \"código\", Data, isbn, titulo, autor, editora, genero, idioma, ano, paginas, "
    "comentarios FROM livros";

namespace {

constexpr int kCampoData = 1;
// The title cell, which the removal question quotes.
constexpr int kColunaTitulo = 3;

void celulas(registro::Linha& c) {
    c.bruto(0); // código, as it is
    c.data(kCampoData);
    for (int i = kCampoData + 1; i < kColunas; ++i)
        c.textoLivre(i);
}

QString ordem(const PainelLivros* w) {
    // Dates are stored "yyyy/mm/dd", so their text order is the calendar's.
    return registro::ordenarPor({{w->optdataliv, "Data", false},
                                 {w->opttituloliv, "titulo"},
                                 {w->optisbn, "isbn"},
                                 {w->optautorliv, "autor"},
                                 {w->opteditora, "editora"},
                                 {nullptr, "genero"}});
}

// Fills the window's three lists; a failure shows the "Erro" message.
void carregarCombos(frmcadlivro* f) {
    QString erro;
    if (!f->carregar(&erro))
        registro::mostrarErro(registro::kErro, erro);
}

} // namespace
} // namespace livros

using namespace livros;

void carregarLivros() {
    auto* w = paineis::livros();
    if (!w)
        return;
    QString erro;
    if (!registro::carregarLista(w->lstlivros, rsLivros,
                                 QString::fromUtf8(kSelecionarLista) +
                                     QStringLiteral(" ORDER BY ") + ordem(w),
                                 {}, 0, celulas, &erro))
        registro::mostrarErro(registro::kErro, erro);
}

void adicionarLivro() {
    auto* f = kit::showForm<frmcadlivro>();
    f->setWindowTitle(QStringLiteral("Cadastrar livro"));
    f->cmdinserir->setText(frmcadlivro::kAdicionar);
    f->cbodata->setDate(platform::clock().today());
    carregarCombos(f);
}

void editarLivro() {
    auto* w = paineis::livros();
    if (!w)
        return;
    const QVariant chave = registro::chaveSelecionada(w->lstlivros);
    if (!chave.isValid())
        return;
    auto* f = kit::showForm<frmcadlivro>();
    f->setWindowTitle(frmcadlivro::kEditar);
    f->cmdinserir->setText(frmcadlivro::kEditar);
    abrirConexao();
    rsLivros = std::make_shared<db::Recordset>();
    if (!rsLivros->open(conexao, QStringLiteral("SELECT * FROM livros WHERE [código] = ?"),
                        {chave})) {
        registro::mostrarErro(registro::kErro, rsLivros->lastError());
        return;
    }
    if (rsLivros->eof()) {
        registro::mostrarErro(registro::kErro, registro::kNaoExiste);
        return;
    }
    f->mostrar(*rsLivros);
    carregarCombos(f);
}

void removerLivro() {
    auto* w = paineis::livros();
    if (!w)
        return;
    registro::Remocao r;
    r.lista = w->lstlivros;
    r.tabela = QStringLiteral("livros");
    r.colunaChave = QStringLiteral("código");
    // The title cell as listed, trailing blank and all.
    r.pergunta = QStringLiteral("Tem certeza que deseja remover o livro ") +
                 w->lstlivros->cell(w->lstlivros->selectedRow(), kColunaTitulo) +
                 QStringLiteral(" do banco de dados?");
    r.tituloPergunta = registro::kTituloConfirmar;
    r.sucesso = QStringLiteral("Livro removido com sucesso do banco de dados!");
    r.recarregar = carregarLivros;
    r.abrirConexaoAntes = true;
    registro::remover(r);
}
