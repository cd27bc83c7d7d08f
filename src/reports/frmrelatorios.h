#pragma once
// The report chooser: five option buttons, one per report, each with a line telling what its
// report filters by, and Avançar (opens the chosen report's filter window and closes the
// chooser) and Cancelar (closes it). Each loading starts with the contact report chosen.

#include "platform/kit/form.h"

class QLabel;
class QPushButton;
class QRadioButton;

class frmrelatorios : public kit::Form {
    Q_OBJECT
public:
    explicit frmrelatorios(QWidget* parent = nullptr);

    QRadioButton* optcontato = nullptr;
    QRadioButton* optcompromisso = nullptr;
    QRadioButton* optlucrodesp = nullptr;
    QRadioButton* optlivros = nullptr;
    QRadioButton* optcd = nullptr;
    QPushButton* cmdavanca = nullptr;
    QPushButton* cmdcancelar = nullptr;
    QLabel* imgsenha = nullptr;
    QLabel* Label2 = nullptr;

    void cmdavanca_Click();
    void cmdcancelar_Click();
};
