#pragma once
// Fixed tables of the main window: the section buttons with their panels and loaders, the
// record lists with their columns, toolbars and actions, and the tools panel's programs.

#include "shell/procedimentos.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace shell {

struct Secao {
    QString botao;           // "cmdagenda"
    QString painel;          // "picagenda"
    Procedimento carregador; // run after the panel shows; nenhum for none
};
// In the order in which the panels' visibility is set.
const std::vector<Secao>& secoes();
// The section buttons in the order in which their enabled state is set.
const QStringList& ordemBotoesSecao();

// The start panel value of the settings, and the button whose click it runs.
struct TelaInicio {
    QString valor;
    QString botao;
};
const std::vector<TelaInicio>& telasInicio();
// The button of the start screen the settings name; "" when they name none of them.
QString botaoDeInicio();

// One toolbar button: its click runs its procedure, bound when the toolbar is built.
struct BotaoToolbar {
    QString chave;             // "novo": the button is the action <toolbar>_<chave>
    QString texto;             // caption
    QString dica;              // tool tip
    Procedimento procedimento; // run by a click
};

struct ListaRegistro {
    QString lista;       // "lstcontato"
    QString toolbar;     // "tbrcontato"
    QString menu;        // popup menu shown by the right button: "mnucontato"
    Procedimento editar; // run by a double click
    QStringList colunas; // column headers, first over the item text
    // The toolbar's buttons, left to right.
    std::vector<BotaoToolbar> botoes;
};
const std::vector<ListaRegistro>& listasRegistro();
const ListaRegistro* listaPorToolbar(const QString& toolbar);
const ListaRegistro* listaPorNome(const QString& lista);

// Programs of the tools panel's right-hand column, tried in order; the first on PATH starts.
struct Utilitario {
    QString botao;
    QString texto;
    QStringList programas;
};
const std::vector<Utilitario>& utilitarios();

} // namespace shell
