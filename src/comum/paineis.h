#pragma once
// The main window's section panels, one struct per panel with its controls under their own
// names. The main window hands them to the units while it is loaded; a unit reaches only
// the panel it fills (the list outputs reach every list panel).

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolBar;
class QWidget;

namespace kit {
class DatePicker;
class RecordList;
} // namespace kit

struct PainelInicio {
    kit::RecordList *lstcompmes = nullptr, *lstnivermes = nullptr;
    QLabel* lblregistro = nullptr;
    QPushButton* cmdcomprar2 = nullptr;
    QLabel* imgsite = nullptr;
    // The month's rows are read on a worker thread and come after carregarTelaInicial returns
    // (records/telainicial.h): lendoMes holds while a reading is under way, and mesLido (when
    // set) runs each time both lists hold the rows of the newest call.
    bool lendoMes = false;
    std::function<void()> mesLido;
};

struct PainelContatos {
    QToolBar* tbrcontato = nullptr;
    kit::RecordList* lstcontato = nullptr;
    QComboBox* cbotipocontato = nullptr;
    QLineEdit* txtbuscacontato = nullptr;
    QRadioButton *optnome = nullptr, *opttipo = nullptr, *optpais = nullptr, *optestado = nullptr,
                 *optcidade = nullptr, *optbairro = nullptr;
    QLabel* lblcontato = nullptr;
    QProgressBar* barracontato = nullptr;
};

struct PainelCompromissos {
    QToolBar* tbrcompromissos = nullptr;
    kit::RecordList* lstcompromisso = nullptr;
    kit::DatePicker *cbodata1comp = nullptr, *cbodata2comp = nullptr;
    QPushButton *cmdverificarcomp = nullptr, *cmdtudocomp = nullptr;
    QRadioButton *optdatacomp = nullptr, *optlocalcomp = nullptr, *opttitulocomp = nullptr;
    QLabel* lblcompromissos = nullptr;
    QProgressBar* barracompromissos = nullptr;
};

struct PainelAnotacoes {
    QToolBar* tbranotacao = nullptr;
    kit::RecordList* lstanotacoes = nullptr;
    QProgressBar* barraanotacoes = nullptr;
};

struct PainelSenhas {
    QToolBar* tbrsenhas = nullptr;
    kit::RecordList* lstsenhas = nullptr;
};

struct PainelLivros {
    QToolBar* tbrlivros = nullptr;
    kit::RecordList* lstlivros = nullptr;
    QRadioButton *optdataliv = nullptr, *opttituloliv = nullptr, *optisbn = nullptr,
                 *optautorliv = nullptr, *opteditora = nullptr, *optgenero = nullptr;
    QProgressBar* barralivros = nullptr;
};

struct PainelCds {
    QToolBar* tbrcds = nullptr;
    kit::RecordList* lstcds = nullptr;
    QRadioButton *opdatacd = nullptr, *opttitulocd = nullptr, *optartistacd = nullptr,
                 *opttipocd = nullptr, *optconteudocd = nullptr, *optgenerocd = nullptr;
    QProgressBar* barracds = nullptr;
};

struct PainelContas {
    QToolBar* tbrlucrodesp = nullptr;
    kit::RecordList* lstlucrodesp = nullptr;
    QRadioButton *optdataconta = nullptr, *opttipoconta = nullptr, *optcliforn = nullptr,
                 *optvenc = nullptr, *optestatusconta = nullptr;
    QLabel* lblestatuslc = nullptr;
    QProgressBar* barralucrodesp = nullptr;
};

namespace paineis {

// Every panel of the loaded main window, or all null when it is not loaded (or is being
// unloaded and already forgotten).
struct Paineis {
    QWidget* janela = nullptr; // the main window itself
    PainelInicio* inicio = nullptr;
    PainelContatos* contatos = nullptr;
    PainelCompromissos* compromissos = nullptr;
    PainelAnotacoes* anotacoes = nullptr;
    PainelSenhas* senhas = nullptr;
    PainelLivros* livros = nullptr;
    PainelCds* cds = nullptr;
    PainelContas* contas = nullptr;
};

// Set by the main window: how to find its panels. With `todas` false only the window itself
// and the start panel are asked for, and the other sections may still be unbuilt.
using Fonte = Paineis (*)(bool todas);
void definirFonte(Fonte fonte);

Paineis atuais();
// The window and its start panel, without building the other sections.
Paineis janelaEInicio();
inline QWidget* janela() {
    return janelaEInicio().janela;
}
inline PainelInicio* inicio() {
    return janelaEInicio().inicio;
}
inline PainelContatos* contatos() {
    return atuais().contatos;
}
inline PainelCompromissos* compromissos() {
    return atuais().compromissos;
}
inline PainelAnotacoes* anotacoes() {
    return atuais().anotacoes;
}
inline PainelSenhas* senhas() {
    return atuais().senhas;
}
inline PainelLivros* livros() {
    return atuais().livros;
}
inline PainelCds* cds() {
    return atuais().cds;
}
inline PainelContas* contas() {
    return atuais().contas;
}

} // namespace paineis
