#pragma once
// A date field that can also hold no date: typed as "dd/mm/yyyy" or picked from a calendar
// that drops down from its button. Emptying the text (or the clear button) leaves it without
// a date.

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QFrame;
class QLineEdit;
class QToolButton;

namespace kit {

class DatePicker : public QWidget {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    bool hasDate() const { return held.isValid(); }
    QDate date() const { return held; } // null when there is no date
    // A null or invalid date clears the picker.
    void setDate(const QDate& date);

    // "dd/mm/yyyy", or "" when there is no date.
    QString text() const;
    // "dd/mm/yyyy" (one-digit day and month, or no slashes, are taken too) sets that date; ""
    // or any text that is no valid date leaves the picker without a date.
    void setText(const QString& text);
    void clear() { setDate(QDate()); }

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const;

    // The typed field (the focus goes there) and the calendar of the drop-down (made when it
    // is first needed: a window of many date fields opens without building their calendars).
    QLineEdit* lineEdit() const { return edit; }
    QToolButton* calendarButton() const { return button; }
    QCalendarWidget* calendar() const;
    bool isCalendarShown() const;

    // The date the text stands for: "d/m/yyyy" with a four-digit year, or the eight digits
    // "ddmmyyyy"; null when none.
    static QDate parse(const QString& text);

    // The check the field makes when the user leaves it, made again by an action that reads
    // the date (a save, a report): text may come in without the field ever having the focus
    // (a screen reader, voice input, a drop), and is then never left unchecked. Text that is no
    // date shows the "Data inválida" message, naming the field and the text, and the field
    // shows the held date again (empty when it holds none); false then, and the action goes
    // no further. A date, or no text, is true.
    bool checkText();

public slots:
    // Drops the calendar down, on the held date or on today when there is none.
    void showCalendar();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

signals:
    // The held date changed (to another date, or to or from no date), by code or by the user.
    void dateChanged();

private:
    // The typed field is read by the caption whose buddy the picker is ("Data" when none).
    void nameFromCaption();
    // Names the clear button that the typed field gets when it is first shown.
    void nameClearButton();
    void hold(const QDate& date);
    void typed(const QString& text);
    void finishTyping();
    void picked(const QDate& date);

    QLineEdit* edit;
    QToolButton* button;
    mutable QFrame* popup = nullptr;
    mutable QCalendarWidget* calendarWidget = nullptr;
    QDate held;
    bool leavingWindow = false; // the last focus loss went to another window or to a popup
};

// A month calendar with its grid, as the date field's drop-down shows it; its buttons to the
// previous and next month, which show only an arrow, carry a name for screen readers.
QCalendarWidget* newCalendar(QWidget* parent, const char* name);

// checkText on every date field of `window`, in the order they were made, up to the first
// whose text is no date: false then (after that field's message).
bool checkDates(QWidget* window);

} // namespace kit
