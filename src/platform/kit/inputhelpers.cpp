#include "platform/kit/inputhelpers.h"

#include "platform/kit/datepicker.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kit {
namespace {

const QString kHighlighterName = QStringLiteral("kit_focus_highlight");
const QString kEnterName = QStringLiteral("kit_enter_moves");

// The widget that receives the focus and the keys for an input.
QWidget* focusTarget(QWidget* input) {
    if (auto* picker = qobject_cast<DatePicker*>(input))
        return picker->lineEdit();
    return input;
}

void setInputBackground(QWidget* input, const QColor& color) {
    if (auto* picker = qobject_cast<DatePicker*>(input)) {
        picker->setBackgroundColor(color);
        return;
    }
    QPalette p = input->palette();
    p.setColor(QPalette::Base, color);
    // A combo box without a text field draws its face in the button colour.
    if (auto* combo = qobject_cast<QComboBox*>(input); combo && !combo->isEditable())
        p.setColor(QPalette::Button, color);
    input->setPalette(p);
}

bool hasHelper(QWidget* target, const QString& name) {
    return target->findChild<QObject*>(name, Qt::FindDirectChildrenOnly) != nullptr;
}

class FocusHighlighter : public QObject {
public:
    FocusHighlighter(QWidget* input, QWidget* target) : QObject(target), input(input) {
        setObjectName(kHighlighterName);
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            setInputBackground(input, kFocusColor);
        } else if (event->type() == QEvent::FocusOut) {
            // A drop-down list opening or another program's window coming to the front does
            // not take the focus from the input as far as the user is concerned.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                setInputBackground(input, kBlurColor);
        }
        return false;
    }

private:
    QWidget* input;
};

class EnterMover : public QObject {
public:
    explicit EnterMover(QWidget* target) : QObject(target), target(target) {
        setObjectName(kEnterName);
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        // One Tab keystroke to the control: the focus moves on exactly as with Tab.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &tab);
        return true;
    }

private:
    QWidget* target;
};

} // namespace

void highlightFocus(QWidget* input) {
    if (!input)
        return;
    QWidget* target = focusTarget(input);
    if (!hasHelper(target, kHighlighterName))
        new FocusHighlighter(input, target);
}

void enterMovesToNext(QWidget* input) {
    if (!input || qobject_cast<QTextEdit*>(input) || qobject_cast<QPlainTextEdit*>(input))
        return;
    QWidget* target = focusTarget(input);
    if (!hasHelper(target, kEnterName))
        new EnterMover(target);
}

QColor inputBackground(const QWidget* input) {
    if (!input)
        return QColor();
    if (const auto* picker = qobject_cast<const DatePicker*>(input))
        return picker->backgroundColor();
    return input->palette().color(QPalette::Base);
}

} // namespace kit
