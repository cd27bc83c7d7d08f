#pragma once
// The income and expense report's filter window: the period (over the registration or the due
// date), the status (all, settled, pending) and the kind of entry (expenses, income or both).
// "Visualizar na tela" lists the entries of the period in frmlucrodespresult with six totals
// (expenses, paid, still to pay; income, received, still to receive) and closes this window.

#include "platform/kit/form.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace db {
class Recordset;
} // namespace db

namespace kit {
class DatePicker;
} // namespace kit

class frmretlucrodesp : public kit::Form {
    Q_OBJECT
public:
    explicit frmretlucrodesp(QWidget* parent = nullptr);
    ~frmretlucrodesp() override;

    void cmdnatela_Click();

    QGroupBox* Frame9 = nullptr;
    QRadioButton* optdatacadp = nullptr;
    QRadioButton* optvenccadp = nullptr;
    kit::DatePicker* cbodatainicialp = nullptr;
    kit::DatePicker* cbodatafinalp = nullptr;
    QRadioButton* opttodosp = nullptr;
    QRadioButton* optconcluidosp = nullptr;
    QRadioButton* optpendentesp = nullptr;
    QComboBox* cboconta = nullptr;
    QPushButton* cmdnatela = nullptr;

    // The window's recordset, made anew by each report.
    std::shared_ptr<db::Recordset> rsRelatorio;

    inline static const QString kDatasFaltando =
        QStringLiteral("A data inicial e a data final devem ser definidas!");
    inline static const QString kTotaisZerados =
        QStringLiteral("Total de cadastros no período: 0 cadastros - Total de despesas: R$ 00,00 "
                       "- Total pago: R$ 00,00 - Total pendente: R$ 00,00");
    inline static const QString kNenhum =
        QStringLiteral("A pesquisa não retornou resultados, verifique se existem realmente "
                       "cadastros entre as datas definidas");

protected:
    void loadEvent() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool emCurso = false;
};
