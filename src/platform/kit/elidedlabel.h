#pragma once
// A label that shows a text the user typed or stored (a search criterion, a title, a path):
// however long the text, it never sets the size of its window. It shows as much of the text
// as its width allows, on one line or on at most `maxLines` wrapped lines, and ends with "…"
// where the text goes on; the mouse then shows the whole text as its tooltip.
//
// text() stays the whole text, as set: code that reads the label back (a saved page, a
// printout, a stored path) and screen readers get all of it; shownLines() is what is drawn.
// The text is always plain text, never markup, and line breaks in it show as spaces.
//
//     lblcontato = kit::newValueLabel(painel, "lblcontato", QStringLiteral("Exibindo ..."));
//     lblcontato->setText(longSearchText); // the window keeps its size

#include <QLabel>
#include <QStringList>

namespace kit {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = QString(), QWidget* parent = nullptr,
                         int maxLines = 1);

    int maxLines() const { return lines; }

    // The lines drawn at the label's current width; the last one ends with "…" when the
    // text does not fit.
    QStringList shownLines() const;
    // Whether part of the text is left out at the current width.
    bool isElided() const;

    // Neither depends on how long the text is beyond a few dozen characters.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    struct Shown {
        QStringList lines;
        bool elided = false;
    };
    // The lines for a width of the text area, kept until the text, width or font changes.
    const Shown& shownFor(int textWidth) const;
    int textWidth() const;
    QSize extra() const; // frame, contents margins and margin around the text area

    int lines = 1;
    mutable QString cachedText;
    mutable int cachedWidth = -1;
    mutable Shown cached;
};

} // namespace kit
