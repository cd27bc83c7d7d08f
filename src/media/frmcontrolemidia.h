#pragma once
// The media catalog window: which files lie on which CD or DVD (table arquivos, catalogo.h).
//
// A menu strip with four mode buttons shows one of four panels: the start panel with help
// texts, the disc list (titles, and the files of the chosen title), the cataloguing panel
// (drive scan, preview and insert) and the search panel. Each panel's lists can be saved as
// HTML or text and printed.
//
// Long operations (scans, the insert, searches, listings, loads, printouts) let window events
// run now and then; while one runs the window refuses to start another, and each stops at
// once when the window is closed meanwhile. The progress windows are reached through the
// registry after events ran, since their Cancel closes them.

#include "media/catalogo.h"
#include "media/iconetipoarquivo.h"
#include "media/nomesdobrados.h"
#include "platform/db/query.h"
#include "platform/db/recordset.h"
#include "platform/kit/form.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace kit {
class LineEdit;
class RecordList;
} // namespace kit

class frmcontrolemidia : public kit::Form {
    Q_OBJECT
public:
    explicit frmcontrolemidia(QWidget* parent = nullptr);
    ~frmcontrolemidia() override;

    // Colours of the mode buttons: the one whose panel shows, and the others.
    inline static const QColor kCorAtivo = QColor(255, 224, 192);
    inline static const QColor kCorInativo = QColor(255, 255, 192);
    // The last entry of the drive selector.
    inline static const QString kOutraPasta = QStringLiteral("Outra pasta…");

    // ---- Panels
    void cmdprincipalm_Click();
    void cmdlistam_Click();
    void cmdincluirm_Click();
    void cmdlocalizarm_Click();
    // The disc-list panel with its titles reloaded (the disc editor runs it after a save).
    void carregarlista();
    // The search panel.
    void carregarloc();

    // ---- Disc list and disc contents
    void listaDEcd();
    void lstcds_Click();
    // The title chosen in lstcds ("" when none).
    QString tituloEscolhido() const;

    // ---- Cataloguing
    void cmdiinluir_Click();
    void cmdverificar_Click();
    enum class FimVarredura { Concluida, Cancelada, Ilegivel };
    FimVarredura varrerUnidade(media::FormaIcone forma);
    void CadastrarArquivos();
    // The folder the drive selector names ("" when none) and whether it is the system disk.
    QString localEscolhido() const;
    bool localDoSistema() const;
    // Fills the drive selector again from the volume provider, keeping the choice when it is
    // still there.
    void atualizarUnidades();
    // The folder queue of the last scan: the root, then every sub-folder, breadth first.
    QStringList filaPastas() const { return lstpastas; }

    // ---- Removal and editing
    void cmdcremover_Click();
    void cmdeditarcd_Click();

    // ---- Search
    void cmdlocalizar_Click();
    void cmdlexibirtudo_Click();
    void cmdllimpar_Click();

    // ---- Outputs
    void cmdcsalvarhtml_Click();
    void cmdcsalvartxt_Click();
    void cmdcimprimir_Click();
    void cmdihtml_Click();
    void cmditxt_Click();
    void cmdiimprimir_Click();

    // Whether an operation is running.
    bool ocupado() const { return emOperacao; }
    // The files the last scan found, in the order lstarquivoinc shows them: what the insert
    // stores.
    const std::vector<media::catalogo::Linha>& arquivosEncontrados() const { return encontrados; }

    // Menu strip.
    QFrame* picmenu = nullptr;
    QPushButton* cmdprincipalm = nullptr;
    QPushButton* cmdlistam = nullptr;
    QPushButton* cmdincluirm = nullptr;
    QPushButton* cmdlocalizarm = nullptr;

    QFrame* picprincipal = nullptr;

    QFrame* picincluir = nullptr;
    QComboBox* driverlocal = nullptr;
    kit::LineEdit* txtititulo = nullptr;
    QComboBox* cboidados = nullptr;
    kit::LineEdit* txticomentario = nullptr;
    kit::RecordList* lstarquivoinc = nullptr;
    QLabel* lblstat = nullptr;
    QPushButton* cmdiinluir = nullptr;
    QPushButton* cmdverificar = nullptr;
    QPushButton* cmdihtml = nullptr;
    QPushButton* cmditxt = nullptr;
    QPushButton* cmdiimprimir = nullptr;

    QFrame* piclista = nullptr;
    QListWidget* lstcds = nullptr;
    kit::RecordList* lstcdsarquivos = nullptr;
    QLabel* lblarquivosnocd = nullptr;
    QPushButton* cmdcremover = nullptr;
    QPushButton* cmdeditarcd = nullptr;
    QPushButton* cmdcsalvarhtml = nullptr;
    QPushButton* cmdcsalvartxt = nullptr;
    QPushButton* cmdcimprimir = nullptr;

    QFrame* piclocalizar = nullptr;
    kit::LineEdit* txtltitulo = nullptr;
    kit::LineEdit* txtlcomentarios = nullptr;
    QComboBox* cboldados = nullptr;
    kit::LineEdit* txtlnome = nullptr;
    kit::RecordList* lstlocalizar = nullptr;
    QPushButton* cmdlocalizar = nullptr;
    QPushButton* cmdlexibirtudo = nullptr;
    QPushButton* cmdllimpar = nullptr;

    // The window's one recordset: every query of the window runs through it.
    std::shared_ptr<db::Recordset> rsArquivos;

private:
    // Marks the window busy for the length of an operation; refused (false) when another one
    // runs. Leaves the window alone once it is gone.
    class Operacao {
    public:
        explicit Operacao(frmcontrolemidia* w);
        ~Operacao();
        Operacao(const Operacao&) = delete;
        Operacao& operator=(const Operacao&) = delete;
        bool aceita() const { return aceita_; }

    private:
        QPointer<frmcontrolemidia> w_;
        bool aceita_ = false;
    };

    // Whether the window is still there and not being closed (after events ran).
    static bool vivo(const QPointer<frmcontrolemidia>& w);

    void montarMenu(QVBoxLayout* v);
    void montarPrincipal();
    void montarIncluir();
    void montarLista();
    void montarLocalizar();
    void mostrarPainel(QPushButton* botao);
    void unidadeMudou(int indice);
    // Shows the search and listing's progress window.
    void mostrarProgressoBusca();
    // The full listing, within an operation already begun.
    void listarTudo();
    // Fills lstlocalizar from the query, which stands on its first row.
    void preencherResultados(db::Query& q);
    // After a search opened its query: moves to the first row; with no row (`nenhum` as the
    // "Localizar" message) or a failure (the "Erro" message), closes the query and the
    // progress window and returns false.
    bool haResultados(db::Query& q, bool aberto, const QString& nenhum);
    void salvarLista(bool disco, bool html);
    void imprimirLista(bool disco);

    QStringList lstpastas;
    std::vector<media::catalogo::Linha> encontrados;
    bool emOperacao = false;
    bool preenchendoUnidades = false;
    bool preenchendoTitulos = false;
    // A title was chosen while another operation ran: its files load when that one ends.
    bool recarregarDisco = false;
    int unidadeAnterior = -1;
    // The catalogue's file names, read for the search while the window is open.
    std::unique_ptr<media::catalogo::NomesMantidos> nomesMantidos;
};
