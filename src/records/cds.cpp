/*
 * Drives the CD/DVD/VHS panel. The list is filled from kSelecionarLista with an ORDER BY chosen
 * from the panel's option buttons, and celulas formats each row. Editing and removal go through
 * registro with a Tipo that describes table cadcd. For an edit, janelaAntes shows and loads the
 * entry window, and abrirEdicao fills that same window with the record when no error text is
 * passed.
 */
#include "records/cds.h"

#include "comum/conexao.h"
#include "comum/paineis.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/form.h"
#include "platform/kit/recordlist.h"
#include "platform/services.h"
#include "records/frmcadcd.h"
#include "records/registro.h"

#include <QPushButton>
#include <QRadioButton>

namespace cds {

const char* const kSelecionarLista =
    "SELECT \"código\", Data, titulo, artista, tipo, conteudo, genero, direcao, classificacao, "
    "idioma, ano, duracao, dist, comentario FROM cadcd";

namespace {

constexpr int kCampoData = 1;

// The código is written untouched, Data becomes a shown date, and every later column is free text.
// The loop runs from titulo to the last of the kColunas columns, comentario, so this order must
// match kSelecionarLista.
void celulas(registro::Linha& c) {
    c.bruto(0); // código, as it is
    c.data(kCampoData);
    for (int i = kCampoData + 1; i < kColunas; ++i)
        c.textoLivre(i);
}

} // namespace
} // namespace cds

using namespace cds;

void carregarCds() {
    auto* w = paineis::cds();
    if (!w)
        return;
    // Data is "yyyy/mm/dd": its plain order is the order of the dates.
    const QString ordem = registro::ordenarPor({{w->opdatacd, "Data", false},
                                                {w->opttitulocd, "titulo"},
                                                {w->optartistacd, "artista"},
                                                {w->opttipocd, "tipo"},
                                                {w->optconteudocd, "conteudo"},
                                                {nullptr, "genero"}});
    registro::carregarLista(
        w->lstcds, rsCadcd,
        QString::fromUtf8(kSelecionarLista) + QStringLiteral(" ORDER BY ") + ordem, {}, 0, celulas);
}

void adicionarCd() {
    auto* f = kit::showForm<frmcadcd>();
    f->setWindowTitle(frmcadcd::kAdicionar);
    f->cmdinserir->setText(frmcadcd::kAdicionar);
    // A new record starts dated today, as given by the platform clock.
    f->cbodata->setDate(platform::clock().today());
    f->carregar();
}

namespace {

// The title's column in lstcds, which the removal question quotes.
constexpr int kColunaTitulo = 2;

registro::Tipo tipo(PainelCds* w) {
    registro::Tipo t;
    t.lista = w->lstcds;
    t.tabela = QStringLiteral("cadcd");
    t.global = &rsCadcd;
    t.recarregar = carregarCds;
    t.sucesso = QStringLiteral("CD-DVD-VHS removido com sucesso do banco de dados!");
    t.colunaPergunta = kColunaTitulo;
    t.perguntaAntes = QStringLiteral("Tem certeza que deseja remover o CD/DVD/VHS ");
    t.perguntaDepois = QStringLiteral(" do banco de dados?");
    t.abrirConexaoAntes = true;
    t.janelaAntes = [] {
        auto* f = kit::showForm<frmcadcd>();
        f->setWindowTitle(frmcadcd::kEditar);
        f->cmdinserir->setText(frmcadcd::kEditar);
        f->carregar();
    };
    t.abrirEdicao = [](const QVariant&, db::Recordset& rs, const QString& erro) {
        auto* f = kit::form<frmcadcd>(); // the window janelaAntes showed
        // A record removed meanwhile leaves the window as it was.
        if (erro.isEmpty())
            f->mostrar(rs);
        return f;
    };
    return t;
}

} // namespace

void editarCd() {
    if (auto* w = paineis::cds())
        registro::editar(tipo(w));
}

void removerCd() {
    if (auto* w = paineis::cds())
        registro::remover(tipo(w));
}
