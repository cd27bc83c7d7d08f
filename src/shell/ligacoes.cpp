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
#include "reports/frmrelatorios.h"
#include "reports/relatorios.h"
#include "shell/frmcalendario.h"
#include "shell/frmconfig.h"
#include "shell/frmmenus.h"
#include "shell/frmprincipal.h"
#include "shell/telainicial.h"

namespace shell {

void registrarProcedimentos(const Registrar& r) {
    // List printouts and saved pages.
    r(QStringLiteral("imprimirContatos"), [] { imprimirContatos(); });
    r(QStringLiteral("imprimirCompromissos"), [] { imprimirCompromissos(); });
    r(QStringLiteral("imprimirAnotacoes"), [] { imprimirAnotacoes(); });
    r(QStringLiteral("imprimirContas"), [] { imprimirContas(); });
    r(QStringLiteral("imprimirLivros"), [] { imprimirLivros(); });
    r(QStringLiteral("imprimirCds"), [] { imprimirCds(); });
    r(QStringLiteral("exportarContatosHTML"), [] { exportarContatosHTML(); });
    r(QStringLiteral("exportarContatosTXT"), [] { exportarContatosTXT(); });
    r(QStringLiteral("exportarCompromissosHTML"), [] { exportarCompromissosHTML(); });
    r(QStringLiteral("exportarCompromissosTXT"), [] { exportarCompromissosTXT(); });
    r(QStringLiteral("exportarAnotacoesHTML"), [] { exportarAnotacoesHTML(); });
    r(QStringLiteral("exportarAnotacoesTXT"), [] { exportarAnotacoesTXT(); });
    r(QStringLiteral("exportarLivrosHTML"), [] { exportarLivrosHTML(); });
    r(QStringLiteral("exportarLivrosTXT"), [] { exportarLivrosTXT(); });
    r(QStringLiteral("exportarCdsHTML"), [] { exportarCdsHTML(); });
    r(QStringLiteral("exportarCdsTXT"), [] { exportarCdsTXT(); });
    r(QStringLiteral("exportarContasHTML"), [] { exportarContasHTML(); });
    r(QStringLiteral("exportarContasTXT"), [] { exportarContasTXT(); });

    // CDs, DVDs and VHS tapes.
    r(QStringLiteral("carregarCds"), [] { carregarCds(); });
    r(QStringLiteral("adicionarCd"), [] { adicionarCd(); });
    r(QStringLiteral("editarCd"), [] { editarCd(); });
    r(QStringLiteral("removerCd"), [] { removerCd(); });

    // Income and expenses.
    r(QStringLiteral("carregarContas"), [] { carregarContas(); });
    r(QStringLiteral("adicionarConta"), [] { adicionarConta(); });
    r(QStringLiteral("editarConta"), [] { editarConta(); });
    r(QStringLiteral("removerConta"), [] { removerConta(); });

    // Contacts.
    r(QStringLiteral("carregarContatos"), [] { carregarContatos(); });
    r(QStringLiteral("filtrarContatos"), [] { filtrarContatos(); });
    r(QStringLiteral("removerContato"), [] { removerContato(); });
    r(QStringLiteral("adicionarContato"), [] { adicionarContato(); });
    r(QStringLiteral("editarContato"), [] { editarContato(); });

    // Appointments.
    r(QStringLiteral("carregarCompromissos"), [] { carregarCompromissos(); });
    r(QStringLiteral("filtrarCompromissos"), [] { filtrarCompromissos(); });
    r(QStringLiteral("adicionarCompromisso"), [] { adicionarCompromisso(); });
    r(QStringLiteral("editarCompromisso"), [] { editarCompromisso(); });
    r(QStringLiteral("removerCompromisso"), [] { removerCompromisso(); });

    // Notes.
    r(QStringLiteral("carregarAnotacoes"), [] { carregarAnotacoes(); });
    r(QStringLiteral("adicionarAnotacao"), [] { adicionarAnotacao(); });
    r(QStringLiteral("editarAnotacao"), [] { editarAnotacao(); });
    r(QStringLiteral("removerAnotacao"), [] { removerAnotacao(); });

    // Passwords and serials.
    r(QStringLiteral("carregarSenhas"), [] { carregarSenhas(); });
    r(QStringLiteral("adicionarSenha"), [] { adicionarSenha(); });
    r(QStringLiteral("editarSenha"), [] { editarSenha(); });
    r(QStringLiteral("removerSenha"), [] { removerSenha(); });
    r(QStringLiteral("alternarSenhas"), [] { alternarSenhas(); });

    // Books.
    r(QStringLiteral("carregarLivros"), [] { carregarLivros(); });
    r(QStringLiteral("adicionarLivro"), [] { adicionarLivro(); });
    r(QStringLiteral("editarLivro"), [] { editarLivro(); });
    r(QStringLiteral("removerLivro"), [] { removerLivro(); });

    r(QStringLiteral("carregarTelaInicial"), [] { carregarTelaInicial(); });

    // Windows opened from the main window.
    // Filtered reports: the chooser and the openers of the filter windows.
    r(QStringLiteral("abrir:frmrelatorios"), [] { kit::showForm<frmrelatorios>(); });
    r(QStringLiteral("abrirRelatorioContatos"), [] { abrirRelatorioContatos(); });
    r(QStringLiteral("abrirRelatorioCompromissos"), [] { abrirRelatorioCompromissos(); });
    r(QStringLiteral("abrirRelatorioLivros"), [] { abrirRelatorioLivros(); });
    r(QStringLiteral("abrirRelatorioCds"), [] { abrirRelatorioCds(); });
    r(QStringLiteral("abrirRelatorioContas"), [] { abrirRelatorioContas(); });
    r(QStringLiteral("abrir:frmcalendario"), [] { kit::showForm<frmcalendario>(); });
    r(QStringLiteral("abrir:frmcontrolemidia"), [] { kit::showForm<frmcontrolemidia>(); });
    r(QStringLiteral("abrir:frmcapa"), [] { kit::showForm<frmcapa>(); });
    r(QStringLiteral("abrir:frmimagem"), [] { kit::showForm<frmimagem>(); });
    r(QStringLiteral("abrir:frmmp3enc"), [] { kit::showForm<frmmp3enc>(); });
    // Refilled each time, also when it is already open.
    r(QStringLiteral("abrir:frmconfig"), [] { kit::showForm<frmconfig>()->carregar(); });

    // The lists' popup menus, and the contact actions of the contacts menu.
    for (const char* menu : {"mnucontato", "mnucompromissos", "mnuanotacoes", "mnusenhas",
                             "mnulivros", "mnucds", "mnulucrodesp"}) {
        const QString nome = QString::fromLatin1(menu);
        r(QStringLiteral("menu:") + nome, [nome] { kit::form<frmmenus>()->mostrar(nome); });
    }
    r(QStringLiteral("emailcontato"), [] {
        if (auto* w = kit::loadedForm<frmprincipal>())
            w->emailcontato();
    });
    r(QStringLiteral("sitecontato"), [] {
        if (auto* w = kit::loadedForm<frmprincipal>())
            w->sitecontato();
    });
}

} // namespace shell
