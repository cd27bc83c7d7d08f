// The services of services.h that need the window system: message boxes, file dialogs,
// shell open and the screen.
#include "platform/dialogs.h"
#include "platform/db/files.h"
#include "platform/kit/shorttext.h"
#include "platform/services.h"
#include "platform/slot.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

#include <algorithm>

#include <pwd.h>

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

// "~/x" and "~ana/x" as a shell reads them; the text itself when no such user is known.
QString expandTilde(const QString& path) {
    const qsizetype slash = path.indexOf(u'/');
    const QString user = path.mid(1, slash < 0 ? -1 : slash - 1);
    QString home = QDir::homePath();
    if (!user.isEmpty()) {
        const passwd* pw = ::getpwnam(QFile::encodeName(user).constData());
        if (!pw)
            return path;
        home = QFile::decodeName(pw->pw_dir);
    }
    return slash < 0 ? home : home + path.mid(slash);
}

// The file dialog. The toolkit's own one cleans a typed path as text before it looks for the
// file: "atalho/../bk/copia.mdb" becomes "bk/copia.mdb", while the system walks into wherever
// "atalho" leads and steps back from there, so the toolkit would ask about, and hand back,
// another file than the one the path names. This one takes the text as typed, resolves it as
// the system does and hands that file back: to save, once it has asked before replacing it; to
// open, once it is there; as the folder chosen, once it is a folder.
class PathDialog : public QFileDialog {
public:
    // `mode`: AnyFile to save, ExistingFile to open, Directory to choose a folder.
    PathDialog(QWidget* parent, const QString& title, FileMode mode, const QString& filter = {})
        : QFileDialog(parent, title, QString(), filter) {
        setAcceptMode(mode == AnyFile ? AcceptSave : AcceptOpen);
        setFileMode(mode);
        // Only the toolkit's own dialog gives the typed text; the question is asked here.
        Options options = DontUseNativeDialog | DontConfirmOverwrite;
        if (mode == Directory)
            options |= ShowDirsOnly;
        setOptions(options);
    }

    QString chosen; // the file or folder, once accepted

    void accept() override {
        const QString file = db::followLinks(pathTyped());
        if (file.isEmpty())
            return;
        const QFileInfo info(file);
        if (fileMode() == Directory) {
            if (info.isDir())
                choose(file);
            else if (!info.exists())
                tell(QStringLiteral("%1\nPasta não encontrada.\nVerifique se foi indicado um nome "
                                    "correto para a pasta."),
                     file);
            return;
        }
        if (info.isDir()) { // a folder typed or chosen: the dialog goes into it
            setDirectory(file);
            if (QLineEdit* name = nameBox())
                name->clear();
            return;
        }
        if (!info.exists()) {
            if (fileMode() == ExistingFile)
                tell(QStringLiteral("%1\nArquivo não encontrado.\nVerifique se foi indicado um "
                                    "nome correto para o arquivo."),
                     file);
            else
                choose(file);
            return;
        }
        if (acceptMode() == AcceptSave) {
            const QPointer<PathDialog> self(this);
            QPointer<QMessageBox> box =
                newMessageBox(MsgIcon::Exclamation, windowTitle(),
                              QStringLiteral("%1 já existe.\nDeseja substituí-la?")
                                  .arg(QDir::toNativeSeparators(file)),
                              MsgButtons::YesNo, this)
                    .release();
            box->setDefaultButton(QMessageBox::No);
            const int answer = box->exec();
            delete box;
            if (!self || answer != QMessageBox::Yes)
                return;
        }
        choose(file);
    }

private:
    void choose(const QString& file) {
        chosen = file;
        QDialog::accept();
    }

    // A file or folder that is not there: the dialog says so, naming it in full, and stays.
    void tell(const QString& text, const QString& file) {
        QPointer<QMessageBox> box =
            newMessageBox(MsgIcon::Exclamation, windowTitle(),
                          text.arg(QDir::toNativeSeparators(file)), MsgButtons::Ok, this)
                .release();
        box->exec();
        delete box;
    }

    QLineEdit* nameBox() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

    // What the file name box holds, from the folder shown where it is relative; the toolkit's
    // choice when the box is empty (a folder picked in the list) or holds several quoted names.
    QString pathTyped() const {
        const QLineEdit* name = nameBox();
        const QString typed = name ? name->text() : QString();
        if (typed.isEmpty() || typed.contains(u'"'))
            return selectedFiles().value(0);
        if (QDir::isAbsolutePath(typed))
            return typed;
        const QString here = directory().absolutePath() + u'/' + typed;
        if (typed.startsWith(u'~') && !QFileInfo::exists(here))
            return expandTilde(typed);
        return here;
    }
};

// Runs the dialog; "" when it is cancelled. The parent may close while the dialog waits: the
// dialog then goes with it.
QString run(QWidget* parent, const QString& title, QFileDialog::FileMode mode,
            const QString& filter = {}) {
    QPointer<PathDialog> dialog = new PathDialog(parent, title, mode, filter);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    const QString chosen = dialog && accepted ? dialog->chosen : QString();
    delete dialog;
    return chosen;
}

class QtFileDialog : public FileDialog {
public:
    QString openFile(const QString& title, const QString& filter, QWidget* parent) override {
        return run(parent, title, QFileDialog::ExistingFile, toQtFilter(filter));
    }
    QString saveFile(const QString& title, const QString& filter, QWidget* parent) override {
        return run(parent, title, QFileDialog::AnyFile, toQtFilter(filter));
    }
    QString folder(const QString& title, QWidget* parent) override {
        return run(parent, title, QFileDialog::Directory);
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
