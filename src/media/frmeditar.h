#pragma once
// The disc editor: rewrites title, data type and comment in every row of one catalogued disc.
// The catalog window opens it for the title chosen in its disc list (editarDisco) and fills
// the comment and data type; the editor keeps that title, whatever is chosen meanwhile, until
// it is opened for another one.

#include "platform/kit/form.h"

#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

namespace kit {
class LineEdit;
} // namespace kit

class frmeditar : public kit::Form {
    Q_OBJECT
public:
    explicit frmeditar(QWidget* parent = nullptr);

    // Fills the instruction and both title boxes for the disc `titulo`, and makes it the disc
    // that a save rewrites.
    void editarDisco(const QString& titulo);
    // The title of the disc being edited, exactly as stored.
    QString tituloAntigo() const { return antigo; }

    void cmdsalvar_Click();
    void cmdcancelar_Click();

    QLabel* lbltop = nullptr;
    kit::LineEdit* txtantigo = nullptr; // shows the old title; read-only
    kit::LineEdit* txttitulo = nullptr;
    QComboBox* cbodados = nullptr;
    kit::LineEdit* txtcomentario = nullptr;
    QPushButton* cmdsalvar = nullptr;
    QPushButton* cmdcancelar = nullptr;

protected:
    void loadEvent() override;

private:
    QString antigo;
    bool temDisco = false;
};
