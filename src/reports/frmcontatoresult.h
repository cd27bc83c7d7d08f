#pragma once
// The contact report's result window: sixteen columns from "ID" to "Site", filled by
// frmretcontato; printed as one block per contact (every column but "Site").

#include "reports/resultado.h"

class frmcontatoresult : public relatorios::JanelaResultado {
    Q_OBJECT
public:
    explicit frmcontatoresult(QWidget* parent = nullptr);
};
