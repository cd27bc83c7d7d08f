#pragma once
// The contact report's filter window: a range of birth dates and the state, city and district,
// each behind its check box. "Visualizar na tela" lists the matching contacts in
// frmcontatoresult with their count, and closes this window.

#include "platform/kit/form.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace kit {
class DatePicker;
} // namespace kit

class frmretcontato : public kit::Form {
    Q_OBJECT
public:
    explicit frmretcontato(QWidget* parent = nullptr);

    // Adds the stored states, cities and districts to the lists of the three combo boxes (not
    // emptied first), on a connection opened anew.
    void carregar();
    void cmdnatela_Click();

    QCheckBox* chkdata = nullptr;
    kit::DatePicker* cbodata1 = nullptr;
    kit::DatePicker* cbodata2 = nullptr;
    QCheckBox* chkestado = nullptr;
    QComboBox* cboestado = nullptr;
    QCheckBox* chkcidade = nullptr;
    QComboBox* cbocidade = nullptr;
    QCheckBox* chkbairro = nullptr;
    QComboBox* cbobairro = nullptr;
    QPushButton* cmdnatela = nullptr;

    inline static const QString kDataFaltando =
        QStringLiteral("Quando a caixa de seleção 'Filtrar dados por data de nascimento' etiver "
                       "marcada a data inicial e final devem ser informadas!");
    inline static const QString kNenhum = QStringLiteral("Nenhum contato encontrado");

protected:
    void loadEvent() override;
};
