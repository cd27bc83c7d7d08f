#pragma once
// A one-line text box whose length limit holds back the user only: typing, pasting, dropping
// and input methods cannot make the text longer than the limit (or longer than it already
// is), while setText from code keeps a longer stored text whole.
//
// Use setTypingLimit, never QLineEdit::setMaxLength, which would cut stored texts.

#include <QLineEdit>

namespace kit {

class LineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LineEdit(QWidget* parent = nullptr);

    // 0 = no limit.
    void setTypingLimit(int n);
    int typingLimit() const { return limit; }

    // How many characters the user may still insert in place of the selection.
    int room() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Inserts what fits of the text in place of the selection; false when nothing fit.
    bool insertLimited(const QString& text);
    void pasteLimited();

    int limit = 0;
};

} // namespace kit
