#pragma once
// Option buttons (QRadioButton) and check boxes whose click handler must also run when code
// sets their value, as long as the value really changes.
//
// QAbstractButton::toggled(bool) is emitted exactly so: by a user click and by setChecked from
// code, and only when the state changes. Connect the handler to toggled, and for an option
// button act only when it becomes checked (the button of the group that loses its check emits
// toggled(false) as well). onChosen does that.

#include <QAbstractButton>

namespace kit {

// Runs `handler` whenever `button` becomes checked, by the user or by code.
template <class Receiver, class Handler>
QMetaObject::Connection onChosen(QAbstractButton* button, Receiver* context, Handler handler) {
    return QObject::connect(button, &QAbstractButton::toggled, context,
                            [handler](bool checked) mutable {
                                if (checked)
                                    handler();
                            });
}

} // namespace kit
