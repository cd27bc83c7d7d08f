#pragma once
// The CD/DVD/VHS entry window: adds one record to cadcd or rewrites one. The openers (cds.h)
// show it, set its caption and the caption of cmdinserir, which carries the mode
// ("Adicionar CD/DVD/VHS", with this very case, adds; anything else edits the record whose
// código txtcodigo holds).

#include "platform/kit/widgets.h"
#include "records/registro.h"

#include <QDate>
#include <QVariant>

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace db {
class Recordset;
} // namespace db

class frmcadcd : public registro::JanelaCadastro {
    Q_OBJECT
public:
    explicit frmcadcd(QWidget* parent = nullptr);

    inline static const QString kAdicionar = QStringLiteral("Adicionar CD/DVD/VHS");
    inline static const QString kEditar = QStringLiteral("Editar CD/DVD/VHS");
    // What txtcodigo holds until an edit opener fills it.
    inline static const QString kAutomatico = QStringLiteral("Automático");

    // Checks the title and inserts a row from the controls.
    void adicionar();
    // Checks the title and rewrites the row whose código txtcodigo holds.
    void editar();
    // Adds the distinct stored artists, genres, distributors and directors to the lists of
    // their combo boxes (not emptied first; their texts stay).
    void carregar();
    // Fills the controls from the current row of a recordset of cadcd (the edit opener).
    void mostrar(const db::Recordset& rs);

    void cmdinserir_Click();
    void cmdcancelar_Click();

    kit::LineEdit* txtcodigo = nullptr;
    kit::DatePicker* cbodata = nullptr;
    QGroupBox* Frame1 = nullptr; // "Tipo"
    QRadioButton *optdvd = nullptr, *optcd = nullptr, *optvhs = nullptr;
    QGroupBox* Frame2 = nullptr; // "Conteúdo"
    QRadioButton *optshow = nullptr, *optfilme = nullptr, *optmusica = nullptr, *optmisto = nullptr;
    kit::LineEdit* txtitulo = nullptr;
    QComboBox* cboartista = nullptr;
    QComboBox* cbodist = nullptr;
    QComboBox* cbodiretor = nullptr;
    QComboBox* cbogenero = nullptr;
    QComboBox* cboidioma = nullptr;
    kit::LineEdit* txtclassificacao = nullptr;
    kit::LineEdit* txtduracao = nullptr;
    kit::LineEdit* txtano = nullptr;
    kit::LineEdit* txtinformacoes = nullptr;
    QPushButton* cmdinserir = nullptr;
    QPushButton* cmdcancelar = nullptr;

protected:
    void loadEvent() override;

private:
    // The columns to write; `manterData`: keep the Data the edit opener read while the
    // picker still shows it.
    registro::Campos campos(bool manterData) const;
    void montarTopo(QVBoxLayout* v);

    // The Data of the record the edit opener showed, as stored, and the date it stands for.
    bool temDataLida = false;
    QVariant dataLida;
    QDate dataLidaComo;
};
