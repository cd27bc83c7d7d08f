/*
 * Builds the controls that windows are made of, and places them in box layouts. Each factory
 * creates its widget under `parent`, sets its object name from a Latin-1 `name`, applies the fixed
 * settings for that kind of control, and returns it. The layout helpers take controls that already
 * exist and put them into layouts. plainText reads a box made by newPlainTextEdit back as it was
 * typed. Nothing here keeps state between calls.
 */
#include "platform/kit/widgets.h"

#include "platform/kit/datepicker.h"
#include "platform/kit/elidedlabel.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/plaintextlayout.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace kit {

LineEdit* newLineEdit(QWidget* parent, const char* name, int typingLimit) {
    auto* c = new LineEdit(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setTypingLimit(typingLimit);
    return c;
}

QComboBox* newComboBox(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    // The combo box stays editable. NoInsert keeps Enter from appending the typed text to the
    // list, and removing the completer keeps typing from being completed from the items.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    return c;
}

DatePicker* newDatePicker(QWidget* parent, const char* name) {
    auto* d = new DatePicker(parent);
    d->setObjectName(QString::fromLatin1(name));
    return d;
}

QPlainTextEdit* newPlainTextEdit(QWidget* parent, const char* name) {
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    // Its own document, whose lines cost the text's length even when a word fills many of them.
    auto* doc = new QTextDocument(t);
    doc->setDefaultFont(t->font());
    auto* layout = new PlainTextLayout(doc);
    // The layout measures text against the viewport, the same device the box paints on, so wrapped
    // line widths match what is drawn.
    layout->setPaintDevice(t->viewport());
    doc->setDocumentLayout(layout);
    // The custom layout is installed before the document is handed to the box, so the box never
    // lays out the text with any other layout.
    t->setDocument(doc);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With this false, Tab inserts a tab character instead of moving focus to the next control.
    t->setTabChangesFocus(false);
    return t;
}

QPushButton* newButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // An auto-default button becomes the default while it has focus. Turning that off keeps Enter
    // from pressing this button.
    b->setAutoDefault(false);
    return b;
}

ElidedLabel* newValueLabel(QWidget* parent, const char* name, const QString& text, int maxLines) {
    auto* l = new ElidedLabel(text, parent, maxLines);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLabel* addCaption(QBoxLayout* layout, const QString& text, QWidget* field) {
    // The label gets the field's parent, so both sit in the same window. setBuddy links the label
    // to the field.
    auto* label = new QLabel(text, field->parentWidget());
    label->setBuddy(field);
    layout->addWidget(label);
    layout->addWidget(field);
    return label;
}

QVBoxLayout* addColumn(QHBoxLayout* row, int stretch) {
    auto* v = new QVBoxLayout;
    // A spacing of 2 keeps each caption close to the control below it.
    v->setSpacing(2);
    row->addLayout(v, stretch);
    return v;
}

void addButtonRow(QBoxLayout* layout, QPushButton* ok, QPushButton* cancel) {
    auto* buttons = new QHBoxLayout;
    // The leading stretch pushes both buttons to the right edge.
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

QString plainText(const QPlainTextEdit* box) {
    // toPlainText() would turn no-break spaces into plain ones.
    QString text = box->document()->toRawText();
    // The raw text separates blocks with U+2029 and may hold U+2028 line breaks, and both become
    // "\n".
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace kit
