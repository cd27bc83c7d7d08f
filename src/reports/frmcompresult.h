#pragma once
// The appointment report's result window: date, time, title, place and the days from the
// report's day to each appointment, filled by frmretcomp; printed as one block per
// appointment.

#include "reports/resultado.h"

class frmcompresult : public relatorios::JanelaResultado {
    Q_OBJECT
public:
    explicit frmcompresult(QWidget* parent = nullptr);
};
