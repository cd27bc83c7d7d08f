#pragma once
// The filter window of two reports, each on a panel of its own that covers the whole window:
// piccd (CDs, DVDs and VHS tapes: registration dates, artist, distributor, genre) and piclivro
// (books: registration dates, author, publisher, genre). Both panels are hidden until an
// opener shows one; an opener that runs while the other panel shows leaves both visible, the
// one it showed on top. "Visualizar na tela" of a panel lists the matching records in its
// result window (frmcdresult, frmlivroresult) with their count, and closes this window.

#include "platform/kit/form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace kit {
class DatePicker;
} // namespace kit

class frmretlivrocd : public kit::Form {
    Q_OBJECT
public:
    explicit frmretlivrocd(QWidget* parent = nullptr);

    // Empties the three combo boxes of piccd (lists and texts) and fills them with the stored
    // artists, genres and distributors, on the connection open at that moment (opened when
    // none is).
    void CARREGARCD();
    // The same for the authors, publishers and genres of piclivro, on a connection opened anew.
    void carregarlivro();
    // Makes a panel visible, on top of the other.
    void mostrarPainel(QWidget* painel);

    void cmdnatelacd_Click();
    void cmdnatelaliv_Click();

    QWidget* piccd = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* chkdatacd = nullptr;
    kit::DatePicker* cbodata1cd = nullptr;
    kit::DatePicker* cbodata2cd = nullptr;
    QCheckBox* chkartistacd = nullptr;
    QComboBox* cboartistacd = nullptr;
    QCheckBox* chkgravcd = nullptr;
    QComboBox* cbogravcd = nullptr;
    QCheckBox* chkgenerocd = nullptr;
    QComboBox* cbogenerocd = nullptr;
    QPushButton* cmdnatelacd = nullptr;

    QWidget* piclivro = nullptr;
    QLabel* Label11 = nullptr;
    QCheckBox* chkdataliv = nullptr;
    kit::DatePicker* cbodata1liv = nullptr;
    kit::DatePicker* cbodata2liv = nullptr;
    QCheckBox* chkautorliv = nullptr;
    QComboBox* cboautorliv = nullptr;
    QCheckBox* chkeditoraliv = nullptr;
    QComboBox* cboeditoraliv = nullptr;
    QCheckBox* chkgeneroliv = nullptr;
    QComboBox* cbogeneroliv = nullptr;
    QPushButton* cmdnatelaliv = nullptr;

    inline static const QString kNenhumCd = QStringLiteral("Nenhum CD/DVD/VHS encontrado");

protected:
    void loadEvent() override;
};
