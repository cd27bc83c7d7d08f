/*
 * Implements the books kind on top of registro: its list loader and its openers. carregarLivros
 * runs kSelecionarLista ordered by the panel's checked option and lets celulas format each row.
 * adicionarLivro shows frmcadlivro in add mode. editarLivro and removerLivro both build one
 * registro::Tipo from the books panel and hand it to registro::editar or registro::remover, which
 * call back janelaAntes to show the window in edit mode and abrirEdicao to fill it from the row
 * found.
 */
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

// The column order must match celulas and kColunas: 11 columns, código at 0, Data at 1, the rest
// free text.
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
    // Columns 2 to 10, isbn to comentarios, nine in all, are shown as free text.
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
    // No parameters, and column 0, código, is the row key; on failure carregarLista has already
    // emptied the list.
    if (!registro::carregarLista(w->lstlivros, rsLivros,
                                 QString::fromUtf8(kSelecionarLista) +
                                     QStringLiteral(" ORDER BY ") + ordem(w),
                                 {}, 0, celulas, &erro))
        registro::mostrarErro(registro::kErro, erro);
}

void adicionarLivro() {
    auto* f = kit::showForm<frmcadlivro>();
    // The caption is only shown; the add mode comes from cmdinserir's caption set next.
    f->setWindowTitle(QStringLiteral("Cadastrar livro"));
    f->cmdinserir->setText(frmcadlivro::kAdicionar);
    f->cbodata->setDate(platform::clock().today());
    carregarCombos(f);
}

namespace {

registro::Tipo tipo(PainelLivros* w) {
    registro::Tipo t;
    t.lista = w->lstlivros;
    t.tabela = QStringLiteral("livros");
    t.global = &rsLivros;
    t.recarregar = carregarLivros;
    t.sucesso = QStringLiteral("Livro removido com sucesso do banco de dados!");
    // The question quotes the selected row's title cell exactly as listed.
    t.colunaPergunta = kColunaTitulo;
    t.perguntaAntes = QStringLiteral("Tem certeza que deseja remover o livro ");
    t.perguntaDepois = QStringLiteral(" do banco de dados?");
    // Makes registro::remover open the connection first and report a missing selection with a
    // message.
    t.abrirConexaoAntes = true;
    // registro::editar runs this only after the lookup succeeded and the row was confirmed as the
    // one the list showed.
    t.janelaAntes = [] {
        auto* f = kit::showForm<frmcadlivro>();
        f->setWindowTitle(frmcadlivro::kEditar);
        f->cmdinserir->setText(frmcadlivro::kEditar);
    };
    t.abrirEdicao = [](const QVariant&, db::Recordset& rs, const QString& erro) {
        if (!erro.isEmpty()) {
            registro::mostrarErro(registro::kErro, erro);
            return kit::loadedForm<frmcadlivro>(); // the message lets events run
        }
        auto* f = kit::form<frmcadlivro>(); // the window janelaAntes showed
        f->mostrar(rs);
        // The lists are loaded after mostrar; frmcadlivro::carregar keeps the box texts it set.
        carregarCombos(f);
        return f;
    };
    return t;
}

} // namespace

void editarLivro() {
    // Without the books panel nothing happens, and so for removerLivro.
    if (auto* w = paineis::livros())
        registro::editar(tipo(w));
}

void removerLivro() {
    if (auto* w = paineis::livros())
        registro::remover(tipo(w));
}
