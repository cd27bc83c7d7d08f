#pragma once
// The main window: the menu column on the left, the nine section panels on one area to the
// right. Loading it is the program's start; unloading it is the program's end.

#include "comum/paineis.h"
#include "platform/kit/form.h"
#include "shell/procedimentos.h"

#include <QFuture>
#include <QHash>
#include <QStringList>

#include <memory>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolBar;
class ControlResizer;

namespace kit {
class DatePicker;
class RecordList;
} // namespace kit

// The section panels' controls live in the panel structs, which the window hands to the units
// (comum/paineis.h); the menu column and the tools panel stay the window's own.
class frmprincipal : public kit::Form,
                     public PainelInicio,
                     public PainelContatos,
                     public PainelCompromissos,
                     public PainelAnotacoes,
                     public PainelSenhas,
                     public PainelLivros,
                     public PainelCds,
                     public PainelContas {
    Q_OBJECT
public:
    explicit frmprincipal(QWidget* parent = nullptr);
    ~frmprincipal() override;

    // Start-up steps, in order; run once when the window loads.
    void Form_Load();
    void verificartela();
    void carregarInicio();

    // The click action of a section button or of the other buttons of the menu column and
    // the tools panel, by the button's name ("cmdagenda" and so on).
    void clicar(const QString& botao);

    // Contact actions of the contacts popup menu.
    void emailcontato();
    void sitecontato();
    void txtbuscacontato_Change();

    QWidget* painelVisivel() const; // the one visible panel, or nullptr

    // Builds the seven list sections (contacts to accounts) unless they are built already.
    // The window comes into view with the start screen and the tools only; the rest is built
    // when a section is first shown, or as soon as anything needs one.
    void montarSecoes();

    // Menu column.
    QLabel* Label1 = nullptr;
    QPushButton *cmdinicial = nullptr, *cmdagenda = nullptr, *cmdcompromissos = nullptr,
                *cmdanotacoes = nullptr, *cmdsenhas = nullptr, *cmdmidia = nullptr,
                *cmdlivros = nullptr, *cmdcd = nullptr, *cmdcontas = nullptr,
                *cmdrelatorio = nullptr, *cmdferramentas = nullptr, *cmdconfig = nullptr,
                *cmdcomprar = nullptr, *cmdmanual = nullptr, *cmdsobre = nullptr,
                *cmdfinalizar = nullptr;
    QLabel* lbldata = nullptr;

    // Panels.
    QWidget *picprincipal = nullptr, *picagenda = nullptr, *piccompromissos = nullptr,
            *picanotacoes = nullptr, *picsenha = nullptr, *piclivros = nullptr, *piccds = nullptr,
            *piccontas = nullptr, *picferramentas = nullptr;
    QWidget* picBg = nullptr;

    // Tools.
    QPushButton *cmdimagens = nullptr, *cmdcapas = nullptr, *cmdcal = nullptr, *cmdmp3 = nullptr,
                *cmdbackup = nullptr;
    QPushButton *cmdcalc = nullptr, *cmdnotepad = nullptr, *cmdnetmeeting = nullptr,
                *cmddos = nullptr, *cmdpaint = nullptr, *cmdvolume = nullptr,
                *cmdregistro = nullptr, *cmdmsconfig = nullptr, *cmdtask = nullptr,
                *cmdservices = nullptr, *cmdareatrab = nullptr;

    std::unique_ptr<ControlResizer> resizer;

signals:
    // Start-up has opened the connection and run the first panel's loader (or the start
    // action): the panel holds its rows (the start panel's, read on a worker thread, once
    // they have come).
    void primeiroPainelCarregado();

protected:
    void loadEvent() override;
    void unloadEvent() override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montarMenu(QGridLayout* grade);
    void montarPaineis(QGridLayout* area);
    QWidget* novoPainel(const char* nome);
    void montarTelaInicial();
    void montarContatos();
    void montarCompromissos();
    void montarAnotacoes();
    void montarSenhas();
    void montarLivros();
    void montarCds();
    void montarContas();
    void montarFerramentas();
    QToolBar* novaToolbar(QWidget* painel, const char* nome);
    kit::RecordList* novaLista(QWidget* painel, const char* nome);
    QRadioButton* novaOpcao(QWidget* painel, const char* nome, const QString& texto,
                            shell::Procedimento carregador);
    QProgressBar* novaBarra(QWidget* painel, const char* nome);
    QPushButton* novoBotao(QWidget* pai, const char* nome, const QString& texto);
    void ligarLista(kit::RecordList* lista, shell::Procedimento editar, const QString& menu);

    void mostrarSecao(const QString& botao, bool carregar = true);
    void concluirInicio();
    // The start still pending is the start panel's loader.
    bool inicioNaTelaInicial() const;
    void depoisDoPrimeiroQuadro();
    void cmdbackup_Click();
    void iniciarUtilitario(const QString& botao);
    void abrirSite(const QString& caminho);
    void copiaDeSaida();

    QHash<QString, QPushButton*> botoes;
    bool secoesMontadas = false;
    bool primeiroQuadroVigiado = false;
    // Start-up after the first frame: the button whose action (or the section whose loader)
    // runs once the first frame is drawn (the start panel's as it is about to be) and the data
    // file's key is ready, and how many
    // sections had been shown by then.
    QString inicioPendente;
    bool inicioSoCarregador = false;
    bool chavePronta = false;
    QFuture<void> derivacao; // the data file's key, derived on a worker thread
    bool primeiroQuadro = false;
    bool mostrada = false; // shown: the window's map is requested, its first frame comes next
    bool exposta = false;  // the first frame is about to be drawn
    bool inicioConcluido = false;
    bool inicioAguardaMes = false; // primeiroPainelCarregado waits for the start panel's rows
    int secoesMostradas = 0;
    int secoesNoInicio = 0;
};
