#include "shell/ligacoes.h"

#include "platform/kit/form.h"
#include "records/contatos.h"
#include "shell/frmcalendario.h"
#include "shell/frmconfig.h"
#include "shell/frmmenus.h"
#include "shell/frmprincipal.h"
#include "shell/telainicial.h"

namespace shell {

void registrarProcedimentos(const Registrar& r) {
    // Contacts.
    r(QStringLiteral("carregarContatos"), [] { carregarContatos(); });
    r(QStringLiteral("filtrarContatos"), [] { filtrarContatos(); });
    r(QStringLiteral("removerContato"), [] { removerContato(); });
    r(QStringLiteral("adicionarContato"), [] { adicionarContato(); });
    r(QStringLiteral("editarContato"), [] { editarContato(); });

    r(QStringLiteral("carregarTelaInicial"), [] { carregarTelaInicial(); });

    // Windows opened from the main window.
    r(QStringLiteral("abrir:frmcalendario"), [] { kit::showForm<frmcalendario>(); });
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
