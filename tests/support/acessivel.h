#pragma once
// Text put in a box the way a screen reader or voice input puts it: through the accessibility
// interface, with no key pressed and the focus left where it is.

#include <QAccessible>
#include <QLineEdit>
#include <QString>

namespace testing_support {

// The box's whole text replaced by `texto`; with `apagarAntes`, as some readers do it, the old
// text deleted first and then `texto` inserted. False where the box offers no editable text.
inline bool escreverAcessivel(QLineEdit* caixa, const QString& texto, bool apagarAntes = false) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(caixa);
    QAccessibleEditableTextInterface* edicao = i ? i->editableTextInterface() : nullptr;
    if (!edicao)
        return false;
    if (apagarAntes) {
        edicao->deleteText(0, int(caixa->text().size()));
        edicao->insertText(0, texto);
    } else {
        edicao->replaceText(0, int(caixa->text().size()), texto);
    }
    return true;
}

} // namespace testing_support
