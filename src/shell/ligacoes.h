#pragma once
#include "shell/procedimentos.h"

namespace shell {

using Registrar = std::function<void(Procedimento, Acao)>;

// Fills the procedure table with every procedure the program has. Each unit that brings
// procedures the main window, its toolbars and menus call adds its lines here.
void registrarProcedimentos(const Registrar& registrar);

} // namespace shell
