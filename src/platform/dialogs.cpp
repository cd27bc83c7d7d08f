// The services of services.h that need the window system: message boxes, file dialogs,
// shell open and the screen.
#include "platform/dialogs.h"
#include "platform/kit/shorttext.h"
#include "platform/services.h"
#include "platform/slot.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace platform {
namespace {

using detail::Slot;

// "Arquivos HTML(*.html)|*.html|Todos(*.*)|*.*" -> "Arquivos HTML(*.html) (*.html);;Todos(*.*) (*)"
QString toQtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns.replace(QLatin1String("*.*"), QLatin1String("*"));
        out << parts[i] + QLatin1String(" (") + patterns + QLatin1Char(')');
    }
    if (out.isEmpty() && !filter.isEmpty())
        out << filter;
    return out.join(QLatin1String(";;"));
}

class QtMessageBox : public MessageBox {
public:
    MsgAnswer show(MsgIcon icon, const QString& title, const QString& text, MsgButtons buttons,
                   QWidget* parent) override {
        // The parent may close while the box waits: the box then goes with it.
        QPointer<QMessageBox> box = newMessageBox(icon, title, text, buttons, parent).release();
        const int answer = box->exec();
        delete box;
        if (buttons == MsgButtons::YesNo)
            return answer == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
        return MsgAnswer::Ok;
    }
};

class QtFileDialog : public FileDialog {
public:
    QString openFile(const QString& title, const QString& filter, QWidget* parent) override {
        return QFileDialog::getOpenFileName(parent, title, QString(), toQtFilter(filter));
    }
    QString saveFile(const QString& title, const QString& filter, QWidget* parent) override {
        return QFileDialog::getSaveFileName(parent, title, QString(), toQtFilter(filter));
    }
    QString folder(const QString& title, QWidget* parent) override {
        return QFileDialog::getExistingDirectory(parent, title);
    }
};

class DesktopShellOpen : public ShellOpen {
public:
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

class ScreenDisplayInfo : public DisplayInfo {
public:
    QSize primaryScreenSize() override {
        if (QScreen* s = QGuiApplication::primaryScreen())
            return s->size();
        return QSize();
    }
};

Slot<MessageBox, QtMessageBox> gMessages;
Slot<FileDialog, QtFileDialog> gFiles;
Slot<ShellOpen, DesktopShellOpen> gShell;
Slot<DisplayInfo, ScreenDisplayInfo> gDisplay;

} // namespace

std::unique_ptr<QMessageBox> newMessageBox(MsgIcon icon, const QString& title, const QString& text,
                                           MsgButtons buttons, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    switch (icon) {
    case MsgIcon::None:
        box->setIcon(QMessageBox::NoIcon);
        break;
    case MsgIcon::Critical:
        box->setIcon(QMessageBox::Critical);
        break;
    case MsgIcon::Exclamation:
        box->setIcon(QMessageBox::Warning);
        break;
    case MsgIcon::Question:
        box->setIcon(QMessageBox::Question);
        break;
    case MsgIcon::Information:
        box->setIcon(QMessageBox::Information);
        break;
    }
    box->setWindowTitle(title);
    // A typed "<b>" is text, never markup; a pasted book shows its beginning and its end,
    // where a question keeps its closing words.
    box->setTextFormat(Qt::PlainText);
    const QString shown = kit::middleCut(text, kMessageChars, kMessageBreaks);
    box->setText(shown);
    if (buttons == MsgButtons::YesNo) {
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->setDefaultButton(QMessageBox::Yes);
    } else {
        box->setStandardButtons(QMessageBox::Ok);
    }
    // The text wraps, and a word too long for a line (a title without blanks) never makes
    // the box wider than the screen.
    const QScreen* screen = parent ? parent->screen() : box->screen();
    const int room = screen ? screen->availableGeometry().width() : 0;
    const QList<QLabel*> labels = box->findChildren<QLabel*>();
    const auto label = std::find_if(labels.begin(), labels.end(),
                                    [&](const QLabel* l) { return l->text() == shown; });
    if (room > 0 && !shown.isEmpty() && label != labels.end()) {
        (*label)->setWordWrap(true);
        (*label)->setMaximumWidth(room);
        const int over = box->sizeHint().width() - room;
        if (over > 0)
            (*label)->setMaximumWidth(qMax(room - over, 1));
    }
    return box;
}

MessageBox& messageBox() {
    return gMessages.get();
}
FileDialog& fileDialog() {
    return gFiles.get();
}
ShellOpen& shellOpen() {
    return gShell.get();
}
DisplayInfo& displayInfo() {
    return gDisplay.get();
}

void install(MessageBox* s) {
    gMessages.installed = s;
}
void install(FileDialog* s) {
    gFiles.installed = s;
}
void install(ShellOpen* s) {
    gShell.installed = s;
}
void install(DisplayInfo* s) {
    gDisplay.installed = s;
}

} // namespace platform
