#pragma once
// The book entry window: adds one book to livros or rewrites one. The openers (livros.h) show
// it, set its caption and the caption of cmdinserir, which carries the mode ("Adicionar livro"
// adds, anything else edits the book whose código txtcodigo shows).
//
// The ten input controls turn light yellow while they have the focus, and Enter in any of them
// moves the focus on as Tab does.

#include "platform/kit/widgets.h"
#include "records/registro.h"

#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace db {
class Recordset;
} // namespace db

class frmcadlivro : public registro::JanelaCadastro {
    Q_OBJECT
public:
    explicit frmcadlivro(QWidget* parent = nullptr);

    inline static const QString kAdicionar = QStringLiteral("Adicionar livro");
    inline static const QString kEditar = QStringLiteral("Editar livro");
    // What txtcodigo shows until an edit opener puts a book's código there.
    inline static const QString kAutomatico = QStringLiteral("Automático");

    // Adds the distinct stored genres, authors and publishers to the lists of cbogenero,
    // cboautor and cboeditora (not emptied first; their texts stay), on a connection opened
    // anew. False, with the description in *erro, when a query could not run; the lists then
    // keep what was added before it.
    bool carregar(QString* erro = nullptr);
    // Fills the controls from the current row of a recordset of livros (the edit opener).
    void mostrar(const db::Recordset& rs);

    void cmdinserir_Click();
    void cmdcancelar_Click();

    // The ten input controls, in tab order.
    QList<QWidget*> entradas() const;

    QLineEdit* txtcodigo = nullptr;
    kit::LineEdit* txtisbn = nullptr;
    kit::DatePicker* cbodata = nullptr;
    kit::LineEdit* txtitulo = nullptr;
    QComboBox* cboautor = nullptr;
    QComboBox* cboeditora = nullptr;
    QComboBox* cbogenero = nullptr;
    QComboBox* cboidioma = nullptr;
    kit::LineEdit* txtpaginas = nullptr;
    kit::LineEdit* txtano = nullptr;
    kit::LineEdit* txtinformacoes = nullptr;

    QPushButton* cmdinserir = nullptr;
    QPushButton* cmdcancelar = nullptr;

private:
    registro::Campos campos() const;
};
