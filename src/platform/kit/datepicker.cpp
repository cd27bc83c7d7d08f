#include "platform/kit/datepicker.h"

#include "platform/services.h"

#include <QAction>
#include <QCalendarWidget>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace kit {
namespace {

const QString kShownFormat = QStringLiteral("dd/MM/yyyy");
const QString kClearName = QStringLiteral("Limpar data");

} // namespace

QCalendarWidget* newCalendar(QWidget* parent, const char* name) {
    auto* c = new QCalendarWidget(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setGridVisible(true);
    const std::pair<const char*, QString> monthButtons[] = {
        {"qt_calendar_prevmonth", QStringLiteral("Mês anterior")},
        {"qt_calendar_nextmonth", QStringLiteral("Próximo mês")}};
    for (const auto& [button, label] : monthButtons) {
        if (auto* b = c->findChild<QToolButton*>(QString::fromLatin1(button))) {
            b->setAccessibleName(label);
            b->setToolTip(label);
        }
    }
    return c;
}

DatePicker::DatePicker(QWidget* parent) : QWidget(parent) {
    edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("datepicker_text"));
    edit->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    edit->setAccessibleName(QStringLiteral("Data")); // until a caption names it
    // Digits and slashes in the shape of a date, while it is being typed; the eight digits of
    // "ddmmyyyy" may come without the slashes.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(R"(\d{0,8}|\d{0,2}(/\d{0,2}(/\d{0,4})?)?)")), edit));
    edit->installEventFilter(this);

    button = new QToolButton(this);
    button->setObjectName(QStringLiteral("datepicker_calendar"));
    button->setArrowType(Qt::DownArrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleName(QStringLiteral("Abrir calendário"));
    button->setToolTip(QStringLiteral("Abrir calendário"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit, 1);
    layout->addWidget(button);

    setFocusProxy(edit);
    setFocusPolicy(edit->focusPolicy());
    setSizePolicy(edit->sizePolicy());

    connect(edit, &QLineEdit::textChanged, this, &DatePicker::typed);
    connect(edit, &QLineEdit::editingFinished, this, &DatePicker::finishTyping);
    connect(button, &QToolButton::clicked, this, &DatePicker::showCalendar);
}

QCalendarWidget* DatePicker::calendar() const {
    if (!calendarWidget) {
        auto* self = const_cast<DatePicker*>(this);
        popup = new QFrame(self, Qt::Popup);
        popup->setFrameShape(QFrame::StyledPanel);
        calendarWidget = newCalendar(popup, "datepicker_month");
        auto* popupLayout = new QVBoxLayout(popup);
        popupLayout->setContentsMargins(1, 1, 1, 1);
        popupLayout->addWidget(calendarWidget);
        connect(calendarWidget, &QCalendarWidget::clicked, self, &DatePicker::picked);
        connect(calendarWidget, &QCalendarWidget::activated, self, &DatePicker::picked);
    }
    return calendarWidget;
}

bool DatePicker::event(QEvent* e) {
    if (e->type() == QEvent::Polish || e->type() == QEvent::Show)
        nameFromCaption();
    // The clear button's icon comes from the desktop's icon theme, whose first lookup reads
    // the theme's index files: a window with a date picker that is not shown yet (the main
    // window's hidden sections) does not wait for it.
    if (e->type() == QEvent::Show && !edit->isClearButtonEnabled()) {
        edit->setClearButtonEnabled(true);
        nameClearButton();
    }
    return QWidget::event(e);
}

// The clear button shows only a picture: a screen reader reads it by a name of its own. The
// button takes its tool tip from the field's clear action, which the toolkit names.
void DatePicker::nameClearButton() {
    auto* clear = edit->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"));
    if (!clear)
        return;
    clear->setToolTip(kClearName);
    const auto buttons = edit->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (QToolButton* b : buttons) {
        if (b->defaultAction() == clear)
            b->setAccessibleName(kClearName);
    }
}

void DatePicker::nameFromCaption() {
    const QWidget* parent = parentWidget();
    if (!parent)
        return;
    const auto labels = parent->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    for (const QLabel* label : labels) {
        if (label->buddy() != this)
            continue;
        QString caption = label->text();
        caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        caption = caption.trimmed();
        if (!caption.isEmpty()) {
            edit->setAccessibleName(caption);
            return;
        }
    }
}

bool DatePicker::eventFilter(QObject* watched, QEvent* e) {
    if (watched == edit && e->type() == QEvent::FocusIn)
        leavingWindow = false;
    if (watched == edit && e->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        leavingWindow = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    }
    return QWidget::eventFilter(watched, e);
}

QDate DatePicker::parse(const QString& text) {
    static const QRegularExpression shape(
        QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4})$|^(\d{2})(\d{2})(\d{4})$)"));
    QRegularExpressionMatch m = shape.match(text.trimmed());
    if (m.hasMatch() && m.capturedLength(1) == 0)
        return QDate(m.captured(6).toInt(), m.captured(5).toInt(), m.captured(4).toInt());
    if (!m.hasMatch())
        return QDate();
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return date.isValid() ? date : QDate();
}

void DatePicker::setDate(const QDate& date) {
    const QDate value = date.isValid() ? date : QDate();
    const QString shown = value.isValid() ? value.toString(kShownFormat) : QString();
    if (edit->text() != shown) {
        const QSignalBlocker blocker(edit);
        edit->setText(shown);
    }
    hold(value);
}

QString DatePicker::text() const {
    return held.isValid() ? held.toString(kShownFormat) : QString();
}

void DatePicker::setText(const QString& text) {
    setDate(parse(text));
}

void DatePicker::setBackgroundColor(const QColor& color) {
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, color);
    edit->setPalette(p);
}

QColor DatePicker::backgroundColor() const {
    return edit->palette().color(QPalette::Base);
}

bool DatePicker::isCalendarShown() const {
    return popup && popup->isVisible();
}

void DatePicker::showCalendar() {
    calendar()->setSelectedDate(held.isValid() ? held : platform::clock().today());
    popup->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        if (at.x() + popup->width() > area.right())
            at.setX(std::max(area.left(), area.right() - popup->width()));
        if (at.y() + popup->height() > area.bottom())
            at.setY(std::max(area.top(), mapToGlobal(QPoint(0, 0)).y() - popup->height()));
    }
    popup->move(at);
    popup->show();
    calendarWidget->setFocus(Qt::PopupFocusReason);
}

void DatePicker::hold(const QDate& date) {
    if (date == held)
        return;
    held = date;
    emit dateChanged();
}

// While the user types, a complete date is taken at once and an emptied field holds no date;
// a date still being typed keeps the previous one until editing ends.
void DatePicker::typed(const QString& text) {
    if (text.trimmed().isEmpty()) {
        hold(QDate());
        return;
    }
    const QDate date = parse(text);
    if (date.isValid())
        hold(date);
}

// Editing ended: the field shows the held date in full, or is emptied when there is none, so
// that what a save reads is what the field shows. Text that is no date (an impossible day, a
// year cut short) is not dropped without a word when the user moves on in the window; leaving
// the window for another one, or for the calendar, only puts the held date back.
void DatePicker::finishTyping() {
    if (leavingWindow)
        setDate(held);
    else
        checkText();
}

bool DatePicker::checkText() {
    const QString typedText = edit->text().trimmed();
    const bool notADate = !typedText.isEmpty() && !parse(typedText).isValid();
    setDate(held);
    if (!notADate)
        return true;
    QString caption = edit->accessibleName();
    if (caption.endsWith(u':'))
        caption.chop(1);
    platform::messageBox().show(
        platform::MsgIcon::Exclamation, QStringLiteral("Data inválida"),
        QStringLiteral("%1: \"%2\" não é uma data válida.\nDigite a data como dd/mm/aaaa.")
            .arg(caption, typedText),
        platform::MsgButtons::Ok, this);
    return false;
}

bool checkDates(QWidget* window) {
    if (!window)
        return true;
    const auto pickers = window->findChildren<DatePicker*>();
    for (DatePicker* picker : pickers) {
        if (!picker->checkText())
            return false;
    }
    return true;
}

void DatePicker::picked(const QDate& date) {
    popup->hide();
    setDate(date);
    edit->setFocus(Qt::PopupFocusReason);
}

} // namespace kit
