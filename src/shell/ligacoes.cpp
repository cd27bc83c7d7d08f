/*
 * Binds each procedure enumerator to the function that carries it out, by calling the given
 * registrar once per procedure with a captureless lambda. Most lambdas forward to a free function
 * from the records, output or reports headers. The window entries open a form through
 * kit::showForm, and the two contact actions forward to the loaded main window. procedimentos.cpp
 * calls registrarProcedimentos when its table is first used and again on restore, so every line
 * here runs each time the table is refilled.
 */
#include "shell/ligacoes.h"

#include "media/frmcapa.h"
#include "media/frmcontrolemidia.h"
#include "media/frmimagem.h"
#include "media/frmmp3enc.h"
#include "output/impressoes.h"
#include "output/paginas.h"
#include "platform/kit/form.h"
#include "records/anotacoes.h"
#include "records/cds.h"
#include "records/compromissos.h"
#include "records/contas.h"
#include "records/contatos.h"
#include "records/livros.h"
#include "records/senhas.h"
#include "records/telainicial.h"
#include "reports/abridores.h"
#include "reports/frmrelatorios.h"
#include "reports/relatorios.h"
#include "shell/frmcalendario.h"
#include "shell/frmconfig.h"
#include "shell/frmprincipal.h"

namespace shell {

// With the registrar procedimentos.cpp passes, each r call stores one function in the slot of its
// enumerator. A procedure registered twice keeps the later function, and one left out stays empty,
// so chamar returns false for it. Every enumerator of SHELL_PROCEDIMENTOS but nenhum has a line
// here.
void registrarProcedimentos(const Registrar& r) {
    using P = Procedimento;
    // List printouts and saved pages.
    r(P::imprimirContatos, [] { imprimirContatos(); });
    r(P::imprimirCompromissos, [] { imprimirCompromissos(); });
    r(P::imprimirAnotacoes, [] { imprimirAnotacoes(); });
    r(P::imprimirContas, [] { imprimirContas(); });
    r(P::imprimirLivros, [] { imprimirLivros(); });
    r(P::imprimirCds, [] { imprimirCds(); });
    r(P::exportarContatosHTML, [] { exportarContatosHTML(); });
    r(P::exportarContatosTXT, [] { exportarContatosTXT(); });
    r(P::exportarCompromissosHTML, [] { exportarCompromissosHTML(); });
    r(P::exportarCompromissosTXT, [] { exportarCompromissosTXT(); });
    r(P::exportarAnotacoesHTML, [] { exportarAnotacoesHTML(); });
    r(P::exportarAnotacoesTXT, [] { exportarAnotacoesTXT(); });
    r(P::exportarLivrosHTML, [] { exportarLivrosHTML(); });
    r(P::exportarLivrosTXT, [] { exportarLivrosTXT(); });
    r(P::exportarCdsHTML, [] { exportarCdsHTML(); });
    r(P::exportarCdsTXT, [] { exportarCdsTXT(); });
    r(P::exportarContasHTML, [] { exportarContasHTML(); });
    r(P::exportarContasTXT, [] { exportarContasTXT(); });

    // CDs, DVDs and VHS tapes.
    r(P::carregarCds, [] { carregarCds(); });
    r(P::adicionarCd, [] { adicionarCd(); });
    r(P::editarCd, [] { editarCd(); });
    r(P::removerCd, [] { removerCd(); });

    // Income and expenses.
    r(P::carregarContas, [] { carregarContas(); });
    r(P::adicionarConta, [] { adicionarConta(); });
    r(P::editarConta, [] { editarConta(); });
    r(P::removerConta, [] { removerConta(); });

    // Contacts.
    r(P::carregarContatos, [] { carregarContatos(); });
    r(P::filtrarContatos, [] { filtrarContatos(); });
    // removerContato comes before adicionarContato here, unlike the list order in procedimentos.h.
    // The table is indexed by the enumerator, so the order of the r calls changes nothing.
    r(P::removerContato, [] { removerContato(); });
    r(P::adicionarContato, [] { adicionarContato(); });
    r(P::editarContato, [] { editarContato(); });

    // Appointments.
    r(P::carregarCompromissos, [] { carregarCompromissos(); });
    r(P::filtrarCompromissos, [] { filtrarCompromissos(); });
    r(P::adicionarCompromisso, [] { adicionarCompromisso(); });
    r(P::editarCompromisso, [] { editarCompromisso(); });
    r(P::removerCompromisso, [] { removerCompromisso(); });

    // Notes.
    r(P::carregarAnotacoes, [] { carregarAnotacoes(); });
    r(P::adicionarAnotacao, [] { adicionarAnotacao(); });
    r(P::editarAnotacao, [] { editarAnotacao(); });
    r(P::removerAnotacao, [] { removerAnotacao(); });

    // Passwords and serials.
    r(P::carregarSenhas, [] { carregarSenhas(); });
    r(P::adicionarSenha, [] { adicionarSenha(); });
    r(P::editarSenha, [] { editarSenha(); });
    r(P::removerSenha, [] { removerSenha(); });
    r(P::alternarSenhas, [] { alternarSenhas(); });

    // Books.
    r(P::carregarLivros, [] { carregarLivros(); });
    r(P::adicionarLivro, [] { adicionarLivro(); });
    r(P::editarLivro, [] { editarLivro(); });
    r(P::removerLivro, [] { removerLivro(); });

    r(P::carregarTelaInicial, [] { carregarTelaInicial(); });
    r(P::anteciparTelaInicial, [] { anteciparTelaInicial(); });
    r(P::lerMesAoIniciar, [] { lerMesAoIniciar(); });
    r(P::aguardarMesNoPrimeiroQuadro, [] { aguardarMesNoPrimeiroQuadro(); });
    r(P::tomarMesLido, [] { tomarMesLido(); });

    // Windows opened from the main window.
    // Filtered reports: the chooser and the openers of the filter windows.
    r(P::abrirFrmrelatorios, [] { kit::showForm<frmrelatorios>(); });
    r(P::abrirRelatorioContatos, [] { abrirRelatorioContatos(); });
    r(P::abrirRelatorioCompromissos, [] { abrirRelatorioCompromissos(); });
    r(P::abrirRelatorioLivros, [] { abrirRelatorioLivros(); });
    r(P::abrirRelatorioCds, [] { abrirRelatorioCds(); });
    r(P::abrirRelatorioContas, [] { abrirRelatorioContas(); });
    r(P::abrirFrmcalendario, [] { kit::showForm<frmcalendario>(); });
    r(P::abrirFrmcontrolemidia, [] { kit::showForm<frmcontrolemidia>(); });
    r(P::abrirFrmcapa, [] { kit::showForm<frmcapa>(); });
    r(P::abrirFrmimagem, [] { kit::showForm<frmimagem>(); });
    r(P::abrirFrmmp3enc, [] { kit::showForm<frmmp3enc>(); });
    // Refilled each time, also when it is already open.
    r(P::abrirFrmconfig, [] { kit::showForm<frmconfig>()->carregar(); });

    // The contact actions of the contacts menu.
    r(P::emailcontato, [] {
        // When the main window is not loaded, loadedForm gives no window and the action does
        // nothing. chamar still returns true, since the entry is filled.
        if (auto* w = kit::loadedForm<frmprincipal>())
            w->emailcontato();
    });
    r(P::sitecontato, [] {
        if (auto* w = kit::loadedForm<frmprincipal>())
            w->sitecontato();
    });
}

} // namespace shell
