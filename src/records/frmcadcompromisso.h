#pragma once
// The appointment entry window: adds one appointment to compromisso or rewrites one. The
// openers (compromissos.h) show it, set its caption and the caption of cmdok, which carries
// the mode ("Adicionar compromisso" adds, anything else edits).

#include "platform/kit/widgets.h"
#include "records/registro.h"

#include <QDate>
#include <QVariant>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace db {
class Recordset;
} // namespace db

class frmcadcompromisso : public registro::JanelaCadastro {
    Q_OBJECT
public:
    explicit frmcadcompromisso(QWidget* parent = nullptr);

    inline static const QString kAdicionar = QStringLiteral("Adicionar compromisso");
    inline static const QString kEditar = QStringLiteral("Editar compromisso");

    // Inserts a row from the controls; the title must not be blank.
    void adicionar();
    // Rewrites the row that mostrar() filled the window from (its title stays as stored).
    void editar();
    // Adds the distinct stored places to the list of txtlocal (not emptied first; its text
    // stays).
    void carregar();
    // Fills the controls from the current row of a recordset of compromisso (the edit
    // opener), and keeps that row's key for editar().
    void mostrar(const db::Recordset& rs);
    // The edit opener found no row: empties the controls and keeps no row, so that editar()
    // writes nothing.
    void esquecer();
    // The código of the row being edited; invalid when none.
    QVariant linhaEditada() const { return linha; }

    void cmdok_Click();
    void cmdsair_Click();

    kit::DatePicker* cbodata = nullptr;
    kit::LineEdit* txthora = nullptr;
    kit::LineEdit* txttitulo = nullptr;
    QComboBox* txtlocal = nullptr;
    QPlainTextEdit* txtdescricao = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdsair = nullptr;

protected:
    void loadEvent() override;

private:
    registro::Campos campos(bool comTitulo) const;

    // The row being edited, its title and its date text as read, and the date the picker
    // showed for it: an unchanged date is written back as it was read.
    QVariant linha;
    QVariant dataLida;
    QDate dataMostrada;
};
