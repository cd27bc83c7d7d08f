#pragma once
// A user at the real file dialog (to save, to open, or to choose a folder): types each entry
// into its file name box and presses Enter, answers every question the dialog asks with the
// same button (a message with one button, with that one), and closes the dialog with Esc once
// there is nothing left to type. The messages it met are kept, as the box showed them.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <unistd.h>

namespace testing_support {

// Folders rede/sub, rede/bk and bk under `p`, and "atalho", a link to rede/sub: for the system
// "atalho/../bk" is rede/bk, while the text, cleaned as text, reads bk.
inline bool montarAtalho(const QString& p) {
    for (const char* pasta : {"rede/sub", "rede/bk", "bk"})
        if (!QDir(p).mkpath(QString::fromLatin1(pasta)))
            return false;
    return ::symlink("rede/sub", QFile::encodeName(p + QStringLiteral("/atalho")).constData()) == 0;
}

class UsuarioSalvar : public QObject {
public:
    UsuarioSalvar(QStringList entradas, QMessageBox::StandardButton resposta)
        : entradas(std::move(entradas)), resposta(resposta) {
        connect(&espera, &QTimer::timeout, this, &UsuarioSalvar::olhar);
        espera.start(10);
    }

    QStringList perguntas;
    QStringList digitadas; // what went into the file name box, entry by entry

private:
    void olhar() {
        QWidget* modal = QApplication::activeModalWidget();
        if (agindo || !modal || !modal->isVisible())
            return;
        agindo = true;
        // The keys go in after this look returns: a question that Enter brings waits in an event
        // loop of its own, where the next look can answer it. No other look acts before that.
        QTimer::singleShot(0, this, [this, alvo = QPointer<QWidget>(modal)] {
            if (alvo)
                agir(alvo);
            agindo = false;
        });
    }

    void agir(QWidget* modal) {
        if (++passos > 20) { // a dialog that never closes fails the test instead of hanging it
            modal->close();
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            perguntas << box->text();
            QAbstractButton* botao = box->button(resposta);
            if (!botao && box->buttons().size() == 1)
                botao = box->buttons().constFirst();
            QTest::mouseClick(botao, Qt::LeftButton);
            return;
        }
        auto* dialogo = qobject_cast<QFileDialog*>(modal);
        auto* nome =
            dialogo ? dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!nome || entradas.isEmpty()) {
            QTest::keyClick(modal, Qt::Key_Escape);
            return;
        }
        const QString entrada = entradas.takeFirst();
        focar(dialogo, nome);
        QTest::keyClick(nome, Qt::Key_A, Qt::ControlModifier);
        for (QChar c : entrada) {
            focar(dialogo, nome);
            QTest::keyClicks(nome, QString(c));
        }
        digitadas << nome->text();
        agindo = false;
        QTest::keyClick(nome, Qt::Key_Return);
    }

    // The completer's list, shown while a path is typed, takes the activation on the offscreen
    // platform and gives it back to no window when it closes; the box would then lose what it
    // holds to a file the list view selects. A user's keys go on into the box.
    static void focar(QFileDialog* dialogo, QLineEdit* nome) {
        if (nome->hasFocus())
            return;
        dialogo->activateWindow();
        if (!QTest::qWaitForWindowActive(dialogo))
            qWarning("the file dialog did not become active");
        nome->setFocus();
    }

    QStringList entradas;
    QMessageBox::StandardButton resposta;
    QTimer espera;
    bool agindo = false;
    int passos = 0;
};

} // namespace testing_support
