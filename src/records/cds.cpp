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
    f->cbodata->setDate(platform::clock().today());
    f->carregar();
}

void editarCd() {
    auto* w = paineis::cds();
    if (!w)
        return;
    const QVariant chave = registro::chaveSelecionada(w->lstcds);
    if (!chave.isValid())
        return;
    auto* f = kit::showForm<frmcadcd>();
    f->setWindowTitle(frmcadcd::kEditar);
    f->cmdinserir->setText(frmcadcd::kEditar);
    f->carregar();
    abrirConexao();
    rsCadcd = std::make_shared<db::Recordset>();
    rsCadcd->open(conexao, QStringLiteral("SELECT * FROM cadcd WHERE [código] = ?"), {chave});
    // A record removed meanwhile leaves the window as it was.
    if (!rsCadcd->eof())
        f->mostrar(*rsCadcd);
}

void removerCd() {
    auto* w = paineis::cds();
    if (!w)
        return;
    registro::Remocao r;
    r.lista = w->lstcds;
    r.tabela = QStringLiteral("cadcd");
    r.colunaChave = QStringLiteral("código");
    // The title as the list shows it.
    const int linha = w->lstcds->selectedRow();
    const QString titulo = linha >= 0 ? w->lstcds->cell(linha, 2) : QString();
    r.pergunta = QStringLiteral("Tem certeza que deseja remover o CD/DVD/VHS ") + titulo +
                 QStringLiteral(" do banco de dados?");
    r.tituloPergunta = registro::kTituloConfirmar;
    r.sucesso = QStringLiteral("CD-DVD-VHS removido com sucesso do banco de dados!");
    r.recarregar = carregarCds;
    r.abrirConexaoAntes = true;
    registro::remover(r);
}
