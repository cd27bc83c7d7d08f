#pragma once
// The CD/DVD/VHS report's result window: thirteen columns from the registration date to the
// comment, filled by frmretlivrocd; printed on numbered pages, two tabbed lines per disc.

#include "reports/resultado.h"

class frmcdresult : public relatorios::JanelaResultado {
    Q_OBJECT
public:
    explicit frmcdresult(QWidget* parent = nullptr);
};
