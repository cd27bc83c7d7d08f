#pragma once
// The contact entry window: adds one contact to agenda or rewrites one, with the path of a
// photo the user picks. The openers (contatos.h) show it, set its caption and the caption of
// cmdok, which carries the mode ("Adicionar contato" adds, anything else edits).

#include "platform/kit/widgets.h"
#include "records/registro.h"

#include <QPixmap>

class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace db {
class Recordset;
} // namespace db

class frmcadcontato : public registro::JanelaCadastro {
    Q_OBJECT
public:
    explicit frmcadcontato(QWidget* parent = nullptr);

    inline static const QString kAdicionar = QStringLiteral("Adicionar contato");
    inline static const QString kEditar = QStringLiteral("Editar contato");

    // Inserts a row from the controls.
    void adicionar();
    // Rewrites the row whose código lblcodigo holds.
    void editar();
    // Adds the distinct stored states, cities, districts, countries and groups to the lists
    // of the five combo boxes (not emptied first; their texts stay).
    void carregar();
    // Fills the controls from the current row of a recordset of agenda (the edit opener).
    void mostrar(const db::Recordset& rs);

    void cmdok_Click();
    void cmdsair_Click();
    void img1_Click();

    // Shows the picture file in img1; false, with img1 unchanged, when it cannot be loaded.
    bool carregarFoto(const QString& caminho);
    // The picture img1 shows while no photo is loaded.
    static QPixmap fotoPadrao();

    QFrame* Picture1 = nullptr;
    QLabel* img1 = nullptr;
    QLabel* Label1 = nullptr;
    QTabWidget* XTab1 = nullptr;

    // "Dados pessoais".
    kit::LineEdit* txtnome = nullptr;
    kit::DatePicker* cbonascimento = nullptr;
    QComboBox* cbogrupo = nullptr;
    QRadioButton *optcpf = nullptr, *optcnpj = nullptr;
    kit::LineEdit* txtcpf = nullptr;
    QPlainTextEdit* txtadicionais = nullptr;

    // "Dados para contato".
    QComboBox *txtpais = nullptr, *txtestado = nullptr, *txtcidade = nullptr, *txtbairro = nullptr;
    kit::LineEdit *txtendereco = nullptr, *txttel = nullptr, *txttel2 = nullptr, *txtcel = nullptr,
                  *txtemail = nullptr, *txtsite = nullptr;

    // Hidden: the código being edited and the photo's path.
    QLabel* lblcodigo = nullptr;
    QLabel* lbllocal = nullptr;

    QPushButton* cmdok = nullptr;
    QPushButton* cmdsair = nullptr;

protected:
    void loadEvent() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    registro::Campos campos() const;
    QWidget* montarPessoais();
    QWidget* montarContato();
};
