#pragma once
// The calendar window of the tools panel.

#include "platform/kit/form.h"

class QCalendarWidget;

class frmcalendario : public kit::Form {
    Q_OBJECT
public:
    explicit frmcalendario(QWidget* parent = nullptr);
    QCalendarWidget* Calendar1 = nullptr;

protected:
    void loadEvent() override;
};
