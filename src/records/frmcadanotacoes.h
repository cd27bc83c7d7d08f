#pragma once
// The note entry window: adds one note to anotacoes or rewrites one. The openers (anotacoes.h)
// show it, set its caption and the caption of cmdok, which carries the mode ("Adicionar
// anotação" adds, anything else edits).

#include "platform/kit/widgets.h"
#include "records/registro.h"

#include <QVariant>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace db {
class Recordset;
} // namespace db

class frmcadanotacoes : public registro::JanelaCadastro {
    Q_OBJECT
public:
    explicit frmcadanotacoes(QWidget* parent = nullptr);

    inline static const QString kAdicionar = QStringLiteral("Adicionar anotação");
    inline static const QString kEditar = QStringLiteral("Editar anotação");

    // Inserts a note from the controls (the title must not be blank).
    void adicionar();
    // Rewrites the note the edit opener filled the window with.
    void editar();
    // Fills the controls from the current row of a "SELECT * FROM anotacoes" (the edit
    // opener) and locks the title. A recordset without a row leaves the fields as they are and
    // the window without a note to rewrite.
    void mostrar(const db::Recordset& rs);
    // The código of the note being edited; invalid when the window holds none.
    QVariant chaveEdicao() const { return chave; }

    void cmdok_Click();
    void cmdcancelar_Click();

    kit::LineEdit* txttitulo = nullptr;
    QPlainTextEdit* txtanotacoes = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdcancelar = nullptr;

private:
    registro::Campos campos() const;

    QVariant chave;
};
