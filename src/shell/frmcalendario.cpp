/*
 * A window holding one calendar in Brazilian Portuguese; each time it loads, the selected date is
 * reset to today's date from the platform clock.
 */
#include "shell/frmcalendario.h"

#include "platform/kit/datepicker.h"
#include "platform/services.h"

#include <QCalendarWidget>
#include <QVBoxLayout>

frmcalendario::frmcalendario(QWidget* parent) : kit::Form(parent) {
    setObjectName(QStringLiteral("frmcalendario"));
    setWindowTitle(QStringLiteral("Calendário"));
    auto* v = new QVBoxLayout(this);
    Calendar1 = kit::newCalendar(this, "Calendar1");
    Calendar1->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    v->addWidget(Calendar1);
}

void frmcalendario::loadEvent() {
    Calendar1->setSelectedDate(platform::clock().today());
}
