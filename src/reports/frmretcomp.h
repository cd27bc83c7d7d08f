#pragma once
// The appointment report's filter window: a range of appointment dates and the place, each
// behind its check box. "Visualizar na tela" lists the matching appointments in frmcompresult,
// with the days from today to each, and closes this window.

#include "platform/kit/form.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace kit {
class DatePicker;
} // namespace kit

class frmretcomp : public kit::Form {
    Q_OBJECT
public:
    explicit frmretcomp(QWidget* parent = nullptr);

    // Adds the stored places to the list of cbolocal (not emptied first), on the connection
    // open at that moment (opened when none is).
    void carregar();
    void cmdnatela_Click();

    QCheckBox* chkdata = nullptr;
    kit::DatePicker* cbodata1 = nullptr;
    kit::DatePicker* cbodata2 = nullptr;
    QCheckBox* chklocal = nullptr;
    QComboBox* cbolocal = nullptr;
    QPushButton* cmdnatela = nullptr;

    inline static const QString kNenhum = QStringLiteral("Nenhum compromisso encontrado");

protected:
    void loadEvent() override;
};
