/*
 * Runs the appointments panel. Both the full list and the date-range filter go through listar,
 * which fills lstcompromisso with formatted cells plus a days-left column, sets the panel's
 * caption and then calls MudarCor on the list. Both take their ORDER BY from the panel's option
 * buttons. Edits and removals go through registro with a Tipo for table compromisso; when an error
 * text comes back, the edit window calls esquecer instead of mostrar.
 */
#include "records/compromissos.h"

#include "comum/conexao.h"
#include "comum/paineis.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/form.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/recordlist.h"
#include "platform/services.h"
#include "platform/values.h"
#include "records/frmcadcompromisso.h"
#include "records/registro.h"
#include "records/telainicial.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace compromissos {

// Tries the stored "yyyy/mm/dd" form first and then "dd/mm/yyyy"; a text that is neither gives an
// empty cell. With today 2026/12/14, a date of 2026/12/20 gives "6 dias", and past dates count
// negative, such as "-3 dias".
QString diasRestantes(const QVariant& data, const QDate& hoje) {
    const QString texto = values::readText(data);
    QDate d = values::dateFromStored(texto);
    if (!d.isValid())
        d = values::dateFromShown(texto); // the picker's own text, as older rows hold it
    if (!d.isValid())
        return QString();
    return QString::number(hoje.daysTo(d)) + QStringLiteral(" dias");
}

namespace {

// The list's columns, the key first (not shown).
const QString kSelecionar =
    QStringLiteral("SELECT [código], Data, hora, titulo, [local] FROM compromisso");

QString ordem(const PainelCompromissos* w) {
    // Dates are "yyyy/mm/dd" texts: their plain order is the calendar's.
    return registro::ordenarPor(
        {{w->optdatacomp, "Data", false}, {w->optlocalcomp, "local"}, {nullptr, "titulo"}});
}

// Fills lstcompromisso from `select` and marks the appointments of today.
void listar(PainelCompromissos* w, const QString& select, const QVariantList& params,
            const QString& rotulo) {
    // Today is read once per load, so every row's count uses the same day.
    const QDate hoje = platform::clock().today();
    registro::carregarLista(w->lstcompromisso, rsCompromisso, select, params, 0,
                            [&hoje](registro::Linha& c) {
                                c.data(1);
                                c.textoLivre(2);
                                // The title as stored: it names the appointment.
                                c.bruto(3);
                                c.textoLivre(4);
                                c.celula(diasRestantes(c.valor(1), hoje));
                            });
    w->lblcompromissos->setText(rotulo);
    MudarCor(*w->lstcompromisso, QStringLiteral("0"));
}

} // namespace
} // namespace compromissos

using namespace compromissos;

void carregarCompromissos() {
    auto* w = paineis::compromissos();
    if (!w)
        return;
    listar(w, kSelecionar + QStringLiteral(" ORDER BY ") + ordem(w), {}, kTodos);
}

void filtrarCompromissos() {
    auto* w = paineis::compromissos();
    if (!w)
        return;
    // Nothing happens unless both pickers pass checkText.
    if (!w->cbodata1comp->checkText() || !w->cbodata2comp->checkText())
        return;
    const QString ordenacao = ordem(w);
    // The caption counts the days from start to end: 01/12/2026 to 14/12/2026 gives "13 dias",
    // although the list includes both end days.
    const QDate inicio = w->cbodata1comp->date();
    const QDate fim = w->cbodata2comp->date();
    // An unset picker gives an invalid date, and the filter stops with a message before any query
    // is run.
    if (!inicio.isValid() || !fim.isValid()) {
        platform::messageBox().show(platform::MsgIcon::Exclamation, registro::kTituloErro,
                                    QStringLiteral("As datas devem ser preenchidas!"));
        return;
    }
    // Stored dates are "yyyy/mm/dd" texts, so the range compares texts, both ends included.
    listar(w, kSelecionar + QStringLiteral(" WHERE Data BETWEEN ? AND ? ORDER BY ") + ordenacao,
           {values::storedFromDate(inicio), values::storedFromDate(fim)},
           QStringLiteral("Filtrando dados entre as datas de ") + w->cbodata1comp->text() +
               QStringLiteral(" e ") + w->cbodata2comp->text() + QStringLiteral(" - ") +
               QString::number(inicio.daysTo(fim)) + QStringLiteral(" dias"));
}

namespace {

registro::Tipo tipo(PainelCompromissos* w) {
    registro::Tipo t;
    t.lista = w->lstcompromisso;
    t.tabela = QStringLiteral("compromisso");
    t.global = &rsCompromisso;
    t.recarregar = carregarCompromissos;
    t.sucesso = QStringLiteral("Compromisso removido com sucesso do banco de dados!");
    // No janelaAntes is set for this kind: the edit window is shown inside abrirEdicao itself.
    t.abrirEdicao = [](const QVariant&, db::Recordset& rs, const QString& erro) {
        auto* f = kit::showForm<frmcadcompromisso>();
        f->setWindowTitle(frmcadcompromisso::kEditar);
        f->cmdok->setText(frmcadcompromisso::kEditar);
        if (erro.isEmpty())
            f->mostrar(rs);
        else
            f->esquecer();
        // The title cannot be changed during an edit.
        f->txttitulo->setEnabled(false);
        f->carregar();
        return f;
    };
    return t;
}

} // namespace

void adicionarCompromisso() {
    auto* f = kit::showForm<frmcadcompromisso>();
    f->setWindowTitle(QStringLiteral("Cadastrar novo compromisso"));
    f->cmdok->setText(frmcadcompromisso::kAdicionar);
    f->carregar();
}

void editarCompromisso() {
    if (auto* w = paineis::compromissos())
        registro::editar(tipo(w));
}

void removerCompromisso() {
    if (auto* w = paineis::compromissos())
        registro::remover(tipo(w));
}
