#pragma once
// The income and expense report's result window: the entries found by frmretlucrodesp, with
// the six totals in lbltotal; printed as one block per entry, the totals under "Estatísticas".

#include "reports/resultado.h"

class frmlucrodespresult : public relatorios::JanelaResultado {
    Q_OBJECT
public:
    explicit frmlucrodespresult(QWidget* parent = nullptr);
};
