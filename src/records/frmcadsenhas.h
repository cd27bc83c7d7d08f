#pragma once
// The password/serial entry window: adds one entry to senhas or rewrites one. The openers
// (senhas.h) show it, set its caption and the caption of cmdok, which carries the mode
// ("Adicionar senha/serial" adds, anything else edits).

#include "platform/kit/widgets.h"
#include "records/registro.h"

#include <QVariant>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace db {
class Recordset;
} // namespace db

class frmcadsenhas : public registro::JanelaCadastro {
    Q_OBJECT
public:
    explicit frmcadsenhas(QWidget* parent = nullptr);

    inline static const QString kAdicionar = QStringLiteral("Adicionar senha/serial");
    inline static const QString kEditar = QStringLiteral("Editar senha");

    // Inserts an entry from the controls (the description must not be blank).
    void adicionar();
    // Rewrites the entry the edit opener filled the window with.
    void editar();
    // Fills the controls from the current row of a "SELECT * FROM senhas" (the edit
    // opener) and locks the description. A recordset without a row leaves the fields as they
    // are and the window without an entry to rewrite.
    void mostrar(const db::Recordset& rs);
    // The código of the entry being edited; invalid when the window holds none.
    QVariant chaveEdicao() const { return chave; }

    void cmdok_Click();
    void cmdcancelar_Click();

    kit::LineEdit* txtdescricao = nullptr;
    kit::LineEdit* txtsenha = nullptr;
    QCheckBox* chkmostrarsenha = nullptr; // shows the password in clear while checked
    QPlainTextEdit* txtcomentario = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdcancelar = nullptr;

private:
    registro::Campos campos() const;

    QVariant chave;
};
