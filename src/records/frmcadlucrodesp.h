#pragma once
// The income/expense entry window: adds one entry to lucrodesp or rewrites one. The openers
// (contas.h) show it and set its caption, which carries the mode ("Adicionar lucros/despesas"
// adds, anything else edits); cmdok's caption only tells the user the action. The type option
// decides the tipo written, in both modes.
//
// The amount box takes digits, "," and "." only, at most two decimals when the caret stands
// after the comma, and shows the amount as "R$ 1.234,50" once the focus leaves it. An amount
// that does not read as one is never stored.

#include "platform/kit/widgets.h"
#include "records/registro.h"

class QComboBox;
class QKeyEvent;
class QPushButton;
class QRadioButton;

namespace db {
class Recordset;
} // namespace db

class frmcadlucrodesp : public registro::JanelaCadastro {
    Q_OBJECT
public:
    explicit frmcadlucrodesp(QWidget* parent = nullptr);

    // The window captions the openers set.
    inline static const QString kAdicionar = QStringLiteral("Adicionar lucros/despesas");
    inline static const QString kEditar = QStringLiteral("Editar lucros/despesas");
    // The placeholder an amount left empty or unreadable from its start becomes.
    inline static const QString kValorVazio = QStringLiteral("R$ 00,00");

    // Adds the distinct stored clients and suppliers to the list of txtcliforn (not emptied
    // first; its text stays), on the connection open at that moment.
    void carregar();
    // Fills the controls from the current row of a recordset of lucrodesp (the edit opener).
    // Sets neither the type, the captions nor `chave`.
    void mostrar(const db::Recordset& rs);

    // The writers: add a row, or rewrite the row the edit opener showed, with the given tipo.
    void addespesa();
    void adreceita();
    void eddespesa();
    void edreceita();

    void cmdok_Click();
    void cmdcancelar_Click();
    void optdesp_Click();
    void optrec_Click();
    void txtvalor_GotFocus();
    void txtvalor_LostFocus();

    // The amount box's key rule: whether the character `c`, typed with the caret at `cursor`
    // into `texto`, is let through. Backspace always is.
    static bool teclaValorAceita(const QString& texto, int cursor, QChar c);

    kit::DatePicker* txtdata = nullptr;
    QRadioButton *optdesp = nullptr, *optrec = nullptr;
    kit::LineEdit* txtdescricao = nullptr;
    QComboBox* txtcliforn = nullptr;
    kit::LineEdit* txtvalor = nullptr;
    kit::DatePicker* txtvencimento = nullptr;
    kit::LineEdit* txtinfo = nullptr;
    QComboBox* cboestatus = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdcancelar = nullptr;

    // The código of the row being edited; -1 when the window holds none.
    qint64 chave = -1;

protected:
    void loadEvent() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool modoAdicionar() const;
    void gravar(bool adicionar, const QString& tipo);
    // Whether a key press in the amount box is discarded.
    bool descartarTecla(const QKeyEvent* tecla) const;
};
