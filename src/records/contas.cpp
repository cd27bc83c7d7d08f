/*
 * Lists the income and expense entries of table lucrodesp in the panel's list, sums them into six
 * totals and hands this kind's settings to the shared edit and remove routines of registro.
 * carregarContas runs one query, ordered by the checked option button. Each row passes through a
 * callback that first feeds Totais::somar and then writes the row's cells in list order. After the
 * load, legenda fills the totals label and MudarCor marks rows by the due-date column. tipo()
 * packs the list, table, global recordset, reload function, messages and edit opener into the
 * registro::Tipo that editarConta and removerConta pass on.
 */
#include "records/contas.h"

#include "comum/conexao.h"
#include "comum/paineis.h"
#include "platform/kit/form.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/recordlist.h"
#include "platform/money.h"
#include "records/frmcadlucrodesp.h"
#include "records/registro.h"
#include "records/telainicial.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The list's cells in order, after the key each row carries.
const QString kSelecionarLista =
    QStringLiteral("SELECT [código], Data, tipo, descricao, cliforn, valor, Vencimento, estatus "
                   "FROM lucrodesp ORDER BY ");
// Field positions in kSelecionarLista. The código is field 0, and carregarLista receives kRowid as
// the field that holds each row's key.
enum Campo { kRowid, kData, kTipo, kDescricao, kCliforn, kValor, kVencimento, kEstatus };

// The description's column of the list, and the due date's, for the marking of today's
// entries.
constexpr int kColunaDescricao = 2;
// Counted from the first cell after the key (Data 0, tipo 1, descricao 2, cliforn 3, valor 4,
// Vencimento 5), and passed to MudarCor as text.
const QString kColunaVencimento = QStringLiteral("5");

} // namespace

namespace contas {

void Totais::somar(const QString& tipo, const QString& estatus, const QString& valor) {
    bool ok = false;
    // An amount that does not parse is left out of all six totals.
    const money::Amount v = money::parse(valor, &ok);
    if (!ok)
        return;
    // Compared without regard to case; any status other than "pendente" counts as paid or
    // received.
    const bool pendente = estatus.toLower() == QLatin1String("pendente");
    // Any kind other than "despesa", a blank one included, counts as income. For example, tipo
    // "Despesa" with estatus "Pago" adds its amount to despesa and to pago.
    if (tipo.toLower() == QLatin1String("despesa")) {
        despesa.add(v);
        (pendente ? despesaRestante : pago).add(v);
    } else {
        receita.add(v);
        (pendente ? receitaRestante : recebido).add(v);
    }
}

namespace {
QString mostrar(const money::Sum& total) {
    // Once a sum has overflowed, that total shows kForaDoLimite instead of an amount.
    return total.overflowed() ? kForaDoLimite : money::format(total.value());
}
} // namespace

QString Totais::legenda() const {
    // "\r\n" splits the label into two lines: the expense totals come first and the income totals
    // second.
    return QStringLiteral("Total de despesa: ") + mostrar(despesa) +
           QStringLiteral(" - Total pago: ") + mostrar(pago) +
           QStringLiteral(" - Total restante: ") + mostrar(despesaRestante) +
           QStringLiteral("\r\n Total de receita: ") + mostrar(receita) +
           QStringLiteral(" - Total recebido: ") + mostrar(recebido) +
           QStringLiteral(" - Total restante: ") + mostrar(receitaRestante);
}

} // namespace contas

void carregarContas() {
    auto* w = paineis::contas();
    if (!w)
        return;
    // The checked option button picks the column for the ORDER BY appended to kSelecionarLista;
    // the entry without a button names estatus.
    const QString ordem = registro::ordenarPor({{w->optdataconta, "data", false},
                                                {w->opttipoconta, "tipo"},
                                                {w->optcliforn, "cliforn"},
                                                {w->optvenc, "vencimento", false},
                                                {nullptr, "estatus"}});
    // A fresh Totais on each load, so a reload never adds to the previous load's sums.
    contas::Totais totais;
    registro::carregarLista(w->lstlucrodesp, rsLucrodesp, kSelecionarLista + ordem, {}, kRowid,
                            [&totais](registro::Linha& c) {
                                const QString tipo = c.texto(kTipo);
                                const QString estatus = c.texto(kEstatus);
                                const QVariant valor = c.valor(kValor);
                                // The totals are taken from the raw values before any cell is
                                // written, so they do not depend on how the cells are formatted.
                                totais.somar(tipo, estatus, valor.toString());
                                c.data(kData);
                                c.celula(tipo);
                                c.bruto(kDescricao); // as stored: the entry's name
                                c.textoLivre(kCliforn);
                                // A missing amount gives an empty cell; any other amount is
                                // reformatted from its stored text.
                                c.celula(valor.isValid() ? money::reformat(valor.toString())
                                                         : QString());
                                c.data(kVencimento);
                                c.celula(estatus);
                            });
    // Set after the load, so the label covers exactly the rows now listed.
    w->lblestatuslc->setText(totais.legenda());
    MudarCor(*w->lstlucrodesp, kColunaVencimento);
}

void adicionarConta() {
    auto* f = kit::showForm<frmcadlucrodesp>();
    f->setWindowTitle(frmcadlucrodesp::kAdicionar);
    f->cmdok->setText(QStringLiteral("Adicionar despesa"));
    f->optdesp->setChecked(true);
    // A window left from an edit takes a description of its own again.
    f->txtdescricao->setEnabled(true);
    // -1 marks a window that holds no row to rewrite.
    f->chave = -1;
    f->carregar();
}

namespace {

registro::Tipo tipo(PainelContas* w) {
    registro::Tipo t;
    t.lista = w->lstlucrodesp;
    t.tabela = QStringLiteral("lucrodesp");
    t.global = &rsLucrodesp;
    t.recarregar = carregarContas;
    t.sucesso = QStringLiteral("Conta removida com sucesso do banco de dados!");
    t.colunaPergunta = kColunaDescricao;
    t.perguntaAntes = QStringLiteral("Tem certeza que deseja remover a conta ");
    t.perguntaDepois = QStringLiteral(" do banco de dados?");
    t.abrirConexaoAntes = true;
    // erro is empty only when the selected row was read into rs.
    t.abrirEdicao = [](const QVariant& chave, db::Recordset& rs, const QString& erro) {
        const bool achou = erro.isEmpty();
        auto* f = kit::showForm<frmcadlucrodesp>();
        f->setWindowTitle(frmcadlucrodesp::kEditar);
        // A row that was not found opens as an expense; otherwise any kind other than "despesa",
        // compared without case, opens as income.
        if (!achou || rs.text(QStringLiteral("tipo")).toLower() == QLatin1String("despesa")) {
            f->cmdok->setText(QStringLiteral("Editar despesa"));
            f->optdesp->setChecked(true);
        } else {
            f->optrec->setChecked(true);
            f->cmdok->setText(QStringLiteral("Editar receita"));
        }
        if (achou) {
            f->mostrar(rs);
            f->chave = chave.toLongLong();
        } else {
            // The entry is gone: a save must not rewrite the one shown before.
            f->chave = -1;
        }
        // Locked on edit; adicionarConta enables it again for a reused window.
        f->txtdescricao->setEnabled(false);
        f->carregar();
        return f;
    };
    return t;
}

} // namespace

void editarConta() {
    // Does nothing while the panel is not loaded; removerConta behaves the same way.
    if (auto* w = paineis::contas())
        registro::editar(tipo(w));
}

void removerConta() {
    if (auto* w = paineis::contas())
        registro::remover(tipo(w));
}
