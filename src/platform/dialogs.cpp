// The services of services.h that need the window system: message boxes, file dialogs,
// shell open and the screen.
#include "platform/dialogs.h"
#include "platform/db/files.h"
#include "platform/kit/shorttext.h"
#include "platform/services.h"
#include "platform/slot.h"

#include <QAbstractItemView>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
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

// "~/x" and "~ana/x" as a shell reads them; the text itself when it does not begin with "~" or
// no such user is known.
QString expandTilde(const QString& path) {
    if (!path.startsWith(u'~'))
        return path;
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

// Whether a folder link stands somewhere before a ".." of the absolute `path`: only there does
// the system step back from another folder than the text, cleaned, names.
bool linkBeforeDotDot(const QString& path) {
    const QStringList parts = path.split(u'/');
    const qsizetype lastDotDot = parts.lastIndexOf(QStringLiteral(".."));
    QString prefix;
    for (qsizetype i = 0; i < lastDotDot; ++i) {
        prefix += parts[i];
        if (!parts[i].isEmpty() && parts[i] != QStringLiteral(".") &&
            parts[i] != QStringLiteral("..") && QFileInfo(prefix).isSymLink())
            return true;
        prefix += u'/';
    }
    return false;
}

// The toolkit's own file dialog, with two mends.
//
// What the box shows when the user acts is what is taken. The toolkit keeps its list's
// selection in step with the name box only while the box has the focus, and then takes the
// selection for the text; a screen reader or voice input puts text in without the focus, and
// so does a user who clicked in the list or on a button just before, and the toolkit then
// keeps the rows selected for an earlier text or by a click. So, whatever brought a text in
// (keys, paste, drop, completion, the accessibility interface) and wherever the focus is, the
// selection is made anew for each text the user puts in: exactly what the text names in the
// folder shown. Once the user acts in the list instead (a click, or a key that moves or
// changes its selection), the selection is the user's, and the box echoes it.
//
// The toolkit reads a typed path as text: it cleans "atalho/../bk/copia.mdb" to
// "bk/copia.mdb", while the system walks into wherever "atalho" leads and steps back from
// there; and it reads a name with a double quote as a list of quoted names, so `meu "bk".mdb`
// would be the file "bk". Where the text is such a path, the dialog reads it itself: it takes
// that one file, read from the folder shown and resolved the system's way, asks before
// replacing it, and its button follows that reading. A ".." after a folder that is no link,
// or not there, is the toolkit's reading too; everything else (going into folders, "~", ".."
// alone, its own questions) is the toolkit's.
class PathDialog : public QFileDialog {
public:
    // `mode`: AnyFile to save, ExistingFile to open, Directory to choose a folder.
    PathDialog(QWidget* parent, const QString& title, FileMode mode, const QString& filter = {})
        : QFileDialog(parent, title, QString(), filter) {
        setAcceptMode(mode == AnyFile ? AcceptSave : AcceptOpen);
        setFileMode(mode);
        // Only the toolkit's own dialog gives the typed text.
        Options options = DontUseNativeDialog;
        if (mode == Directory)
            options |= ShowDirsOnly;
        setOptions(options);
        // Every change of the box's text is the user's but the toolkit's own echo of the list's
        // selection. These run after the toolkit's own handlers of the same signals.
        if (QLineEdit* name = nameBox()) {
            shownText = name->text();
            connect(name, &QLineEdit::textChanged, this, [this](const QString& text) {
                shownText = text;
                if (!echoing) {
                    typedLast = true;
                    selectWhatTheTextNames();
                }
                followButton();
            });
            wrapEcho();
        }
        if (QItemSelectionModel* s = selection()) {
            const auto byKey = [this] {
                if (keyInList)
                    typedLast = false;
            };
            connect(s, &QItemSelectionModel::selectionChanged, this, byKey);
            connect(s, &QItemSelectionModel::currentChanged, this, byKey);
        }
        if (auto* files = findChild<QFileSystemModel*>())
            connect(files, &QFileSystemModel::rootPathChanged, this, [this] { followButton(); });
        for (const QString& name : {QStringLiteral("listView"), QStringLiteral("treeView")}) {
            if (auto* view = findChild<QAbstractItemView*>(name)) {
                view->installEventFilter(this);
                view->viewport()->installEventFilter(this);
            }
        }
        if (const auto* box = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
            button = box->button(acceptMode() == AcceptSave ? QDialogButtonBox::Save
                                                            : QDialogButtonBox::Open);
        if (button)
            button->installEventFilter(this);
    }

    QString chosen; // the file or folder, once accepted here rather than by the toolkit

    void accept() override {
        const QString file = textCounts() ? typedFileTheToolkitMisreads() : QString();
        if (file.isEmpty()) {
            // The toolkit can select a row again on its own, with no signal, when it sorts its
            // list (the folder's contents come in, a file appears).
            if (typedLast)
                selectWhatTheTextNames();
            QFileDialog::accept();
            return;
        }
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
        if (info.isDir()) { // the dialog goes into the folder
            setDirectory(file);
            if (fileMode() == ExistingFile)
                nameBox()->clear();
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (button && watched == button) {
            if (event->type() == QEvent::EnabledChange)
                followButton();
            return QFileDialog::eventFilter(watched, event);
        }
        switch (event->type()) { // in the list
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            typedLast = false;
            break;
        case QEvent::KeyPress:
            // A key is a choice in the list only where it moves or changes the list's
            // selection (arrows, a letter, Space), not where it only passes the focus on or
            // is a modifier on its way to another key.
            if (!keyInList) {
                keyInList = true;
                QMetaObject::invokeMethod(
                    this, [this] { keyInList = false; }, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return QFileDialog::eventFilter(watched, event);
    }

private:
    // Where the box has no focus, the toolkit writes the names of the files selected in the list
    // into it whenever the selection changes: that is its echo, which is not the user's. It
    // also does so when it selects what a text put in the box names, and would then replace a
    // path the user put in with a link's ".." by the name of the file it reads for it; and
    // when the dialog selects anew what the user's text names.
    void wrapEcho() {
        QItemSelectionModel* s = selection();
        const char* signal = SIGNAL(selectionChanged(QItemSelection, QItemSelection));
        const char* echo = SLOT(_q_selectionChanged());
        if (!s || !disconnect(s, signal, this, echo)) {
            qWarning("file dialog: the toolkit's echo of the list's selection is not known");
            return;
        }
        connect(s, &QItemSelectionModel::selectionChanged, this, [this] {
            // A selection made for a text the box holds, before the box's change is done, is
            // the toolkit's reading of that text: the text stays.
            const QLineEdit* name = nameBox();
            if (reselecting || (name && name->text() != shownText)) {
                QMetaObject::invokeMethod(this, "_q_updateOkButton", Qt::DirectConnection);
                return;
            }
            echoing = true;
            QMetaObject::invokeMethod(this, "_q_selectionChanged", Qt::DirectConnection);
            echoing = false;
        });
    }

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

    // The selection of the list the dialog shows (the detail view shares it).
    QItemSelectionModel* selection() const {
        const auto* view = findChild<const QAbstractItemView*>(QStringLiteral("listView"));
        return view ? view->selectionModel() : nullptr;
    }

    // The text counts where the user put it in last, or where the list holds no choice.
    bool textCounts() const {
        const QItemSelectionModel* s = selection();
        return typedLast || !s || s->selectedRows().isEmpty();
    }

    // A name put in the box as the toolkit reads it: from the folder shown where it is
    // relative, "~" read as the toolkit reads it.
    QString fromFolderShown(const QString& name) const {
        const QString here = directory().absolutePath() + u'/';
        const QString path = QFileInfo::exists(here + name) ? name : expandTilde(name);
        return QDir::isRelativePath(path) ? here + path : path;
    }

    // The files and folders the box's text names: the one the dialog reads where the toolkit
    // would misread the text; otherwise each name as the toolkit reads it (a text naming
    // another folder's file names that file, "" the folder shown).
    QStringList namedByText() const {
        const QString misread = typedFileTheToolkitMisreads();
        if (!misread.isEmpty())
            return {misread};
        const QString text = nameBox() ? nameBox()->text() : QString();
        if (text.startsWith(QStringLiteral("//")) || text.startsWith(u'\\'))
            return {};
        QStringList names;
        if (text.contains(u'"')) {
            const QStringList parts = text.split(u'"');
            for (qsizetype i = 1; i < parts.size(); i += 2)
                names << parts[i];
        } else {
            names << text;
        }
        QStringList paths;
        for (const QString& name : std::as_const(names))
            paths << fromFolderShown(name);
        return paths;
    }

    // The list's selection made exactly what the box's text names: no row selected for an
    // earlier text or by an earlier click stays for the toolkit to take.
    void selectWhatTheTextNames() {
        QItemSelectionModel* s = selection();
        const auto* files = findChild<const QFileSystemModel*>();
        if (!s || !files || s->model() != files)
            return;
        QItemSelection rows;
        for (const QString& path : namedByText()) {
            const QModelIndex row = files->index(path);
            if (row.isValid())
                rows.select(row, row);
        }
        reselecting = true;
        s->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        reselecting = false;
    }

    // Where the dialog reads the text itself, its button says whether that reading can be
    // taken; elsewhere it is as the toolkit sets it.
    void followButton() {
        if (!button || settingButton || !textCounts())
            return;
        const QString file = typedFileTheToolkitMisreads();
        if (file.isEmpty())
            return;
        const QFileInfo info(file);
        const bool takes = fileMode() == Directory      ? info.isDir()
                           : fileMode() == ExistingFile ? info.exists()
                                                        : true;
        settingButton = true;
        button->setEnabled(takes);
        settingButton = false;
    }

    // The file the name box names for the system, where the toolkit would take another one for
    // it; "" where the toolkit reads the box as the user means it.
    QString typedFileTheToolkitMisreads() const {
        const QString typed = nameBox() ? nameBox()->text() : QString();
        if (typed.isEmpty() || typed == QStringLiteral(".."))
            return QString();
        const QString path = fromFolderShown(typed);
        const bool quoted = typed.contains(u'"');
        if (!linkBeforeDotDot(path))
            return quoted ? QDir::cleanPath(path) : QString();
        const QString file = db::followLinks(path);
        if (!quoted && file == db::followLinks(QDir::cleanPath(path)))
            return QString(); // the text, cleaned, names the system's file
        return file;
    }

    bool typedLast = false;   // the user's last act was putting a text in the box, not the list
    bool keyInList = false;   // a key pressed in the list is being handled
    bool echoing = false;     // the toolkit is writing the list's selection into the box
    bool reselecting = false; // the dialog is selecting what the box's text names
    bool settingButton = false;
    QPointer<QPushButton> button; // Salvar, Abrir or Escolher
    QString shownText; // the box's text, once every part of the dialog has seen it change
};

// Runs the dialog; "" when it is cancelled. The parent may close while the dialog waits: the
// dialog then goes with it.
QString run(QWidget* parent, const QString& title, QFileDialog::FileMode mode,
            const QString& filter = {}) {
    QPointer<PathDialog> dialog = new PathDialog(parent, title, mode, filter);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    QString chosen;
    if (dialog && accepted)
        chosen = dialog->chosen.isEmpty() ? dialog->selectedFiles().value(0) : dialog->chosen;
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
