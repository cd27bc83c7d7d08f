// The services of services.h that need the window system: message boxes, file dialogs,
// shell open and the screen.
#include "platform/services.h"
#include "platform/slot.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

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
        QMessageBox box(parent);
        switch (icon) {
        case MsgIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MsgIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        }
        box.setWindowTitle(title);
        box.setText(text);
        if (buttons == MsgButtons::YesNo) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            return box.exec() == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
        }
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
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
