#pragma once
// The book report's result window: ten columns from the registration date to the comments,
// filled by frmretlivrocd; printed on numbered pages, two tabbed lines per book.

#include "reports/resultado.h"

class frmlivroresult : public relatorios::JanelaResultado {
    Q_OBJECT
public:
    explicit frmlivroresult(QWidget* parent = nullptr);
};
