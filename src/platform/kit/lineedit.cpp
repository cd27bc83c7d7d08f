/*
 * Keeps user edits of a one-line box within a typing limit, while text set from code stays whole.
 * Each way the user can insert text (keys, the paste shortcut, the context menu's Paste, a middle
 * click, a drop, an input method's commit) is cut to what fits before it reaches QLineEdit, either
 * through insertLimited or through a rebuilt event. With a limit of 0, every event goes straight
 * to the base class.
 */
#include "platform/kit/lineedit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include <algorithm>
#include <limits>

namespace kit {
namespace {

constexpr int kNoLimit = std::numeric_limits<int>::max();

// As the line edit itself decides whether a key press types its text.
bool typesText(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty() || !(text.at(0).isPrint() || text.at(0).isSurrogate()))
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers();
    return mods != Qt::ControlModifier && mods != (Qt::ControlModifier | Qt::ShiftModifier);
}

} // namespace

LineEdit::LineEdit(QWidget* parent) : QLineEdit(parent) {
    // The limit of the base class would cut texts set from code: keep it out of reach.
    setMaxLength(kNoLimit);
}

void LineEdit::setTypingLimit(int n) {
    // A negative limit becomes 0, which turns the limit off.
    limit = std::max(0, n);
}

int LineEdit::room() const {
    if (limit <= 0)
        return kNoLimit;
    const int length = static_cast<int>(text().size());
    // Example: limit 10, a text of 12 with 3 selected: kept is 9, and max(10, 12) − 9 = 3. A text
    // already over the limit may be retyped but never grow.
    const int kept = length - static_cast<int>(selectedText().size());
    return std::max(0, std::max(limit, length) - kept);
}

bool LineEdit::insertLimited(const QString& insertion) {
    // With no limit, room() is kNoLimit and left() takes the whole text.
    const QString part = insertion.left(room());
    if (part.isEmpty())
        return false;
    insert(part);
    return true;
}

void LineEdit::pasteLimited() {
    if (!isReadOnly())
        insertLimited(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
}

void LineEdit::keyPressEvent(QKeyEvent* event) {
    if (limit > 0 && !isReadOnly()) {
        if (event->matches(QKeySequence::Paste)) {
            pasteLimited();
            event->accept();
            return;
        }
        // Only a key whose text does not fit is taken over; a key that fits goes to the base class
        // unchanged.
        if (typesText(event) && event->text().size() > room()) {
            insertLimited(event->text());
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void LineEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    if (limit > 0 && commit.size() > room()) {
        // The composition, its attributes and the replacement range are kept; only the committed
        // text is cut.
        QInputMethodEvent cut(event->preeditString(), event->attributes());
        cut.setCommitString(commit.left(room()), event->replacementStart(),
                            event->replacementLength());
        QLineEdit::inputMethodEvent(&cut);
        event->setAccepted(cut.isAccepted());
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void LineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    if (!menu)
        return;
    // The menu's Paste is the action wired to paste(): wire it to the limited paste instead.
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        // The menu's Paste may be wired with either connection syntax, so both are tried. Only an
        // action that was disconnected from paste() gets the limited paste.
        if (disconnect(action, &QAction::triggered, this, &QLineEdit::paste) ||
            disconnect(action, SIGNAL(triggered()), this, SLOT(paste())))
            connect(action, &QAction::triggered, this, &LineEdit::pasteLimited);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void LineEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the selection of the windowing system.
    if (limit > 0 && event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection() &&
        rect().contains(event->position().toPoint())) {
        // Clearing the selection first makes the text go in at the cursor, and room() then counts
        // the whole text as kept.
        deselect();
        insertLimited(QGuiApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void LineEdit::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    // Moving text within the box does not lengthen it, so the base class handles that case.
    const bool moveInside = event->source() == this && event->dropAction() == Qt::MoveAction;
    if (limit <= 0 || moveInside || !data || !data->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    // A drop inserts at the drop position without replacing the selection.
    const int length = static_cast<int>(text().size());
    // Example: limit 10 and a text of 8 give fits 2, so a dropped "abcde" arrives as "ab".
    const int fits = std::max(0, std::max(limit, length) - length);
    const QString dropped = data->text();
    if (dropped.size() <= fits) {
        QLineEdit::dropEvent(event);
        return;
    }
    if (fits == 0) {
        // Nothing fits, so the drop is refused.
        event->ignore();
        return;
    }
    QMimeData cut;
    cut.setText(dropped.left(fits));
    QDropEvent limited(event->position(), event->possibleActions(), &cut, event->buttons(),
                       event->modifiers());
    limited.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&limited);
    // The result of the cut drop is copied back so the drag source learns which action took place.
    event->setDropAction(limited.dropAction());
    event->setAccepted(limited.isAccepted());
}

} // namespace kit
