/*
 * Shows each report's filter window with kit::showForm and fills its lists at once, except for the
 * income and expense window, which is only shown.
 */
#include "reports/abridores.h"

#include "platform/kit/form.h"
#include "reports/frmretcomp.h"
#include "reports/frmretcontato.h"
#include "reports/frmretlivrocd.h"
#include "reports/frmretlucrodesp.h"

void abrirRelatorioContatos() {
    kit::showForm<frmretcontato>()->carregar();
}

void abrirRelatorioCompromissos() {
    kit::showForm<frmretcomp>()->carregar();
}

void abrirRelatorioContas() {
    kit::showForm<frmretlucrodesp>();
}

void abrirRelatorioLivros() {
    // Books and discs share frmretlivrocd: each opener shows its own panel before loading that
    // panel's lists.
    auto* f = kit::showForm<frmretlivrocd>();
    f->mostrarPainel(f->piclivro);
    f->carregarlivro();
}

void abrirRelatorioCds() {
    auto* f = kit::showForm<frmretlivrocd>();
    f->mostrarPainel(f->piccd);
    f->CARREGARCD();
}
