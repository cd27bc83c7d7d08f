#pragma once
// A user at the real file dialog (to save, to open, or to choose a folder), acting step by
// step with real keys and clicks: types into the file name box (or puts a text in it through
// the accessibility interface, as a screen reader does), presses Enter, clicks or
// double-clicks a name in the list, waits until the list shows a name, presses the dialog's
// button, Cancel or Esc; meanwhile another program may make a file. Every question
// the dialog asks gets the same answer (a message with one button, that one). Once the steps
// are done, a dialog still open is closed with Esc, and the folder it showed then is kept. The
// messages it met are kept, as the box showed them.

#include "acessivel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHash>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <utility>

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

class UsuarioDialogo : public QObject {
public:
    // Steps: "pasta:<folder>" (the dialog opens showing that folder), "digitar:<text>",
    // "acessivel:<text>" (the box's text replaced through the accessibility interface),
    // "inserir:<text>" (the box's text deleted, then the text inserted, the same way), "enter",
    // "tecla:<key>" (a key of `teclas` pressed where the focus is),
    // "clicar:<name>", "duplo:<name>" (in the list), "ver:<name>" (until the list shows it),
    // "botao" (the dialog's own button: Salvar, Abrir, Escolher), "cancelar", "esc", "criar:<path>"
    // (another program makes that file).
    UsuarioDialogo(QStringList passos, QMessageBox::StandardButton resposta)
        : passos(std::move(passos)), resposta(resposta) {
        connect(&espera, &QTimer::timeout, this, &UsuarioDialogo::olhar);
        espera.start(10);
    }

    QStringList perguntas;
    QStringList digitadas; // what the file name box held after each typing
    QString pastaFinal;    // the folder shown when the steps ran out with the dialog open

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
        if (++contados > 40) { // a dialog that never closes fails the test instead of hanging it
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
        if (!nome || passos.isEmpty()) {
            if (dialogo)
                pastaFinal = dialogo->directory().absolutePath();
            QTest::keyClick(modal, Qt::Key_Escape);
            return;
        }
        const QString passo = passos.takeFirst();
        const qsizetype doisPontos = passo.indexOf(u':');
        const QString acao = passo.left(doisPontos);
        const QString valor = doisPontos < 0 ? QString() : passo.mid(doisPontos + 1);
        if (acao == QStringLiteral("pasta")) {
            dialogo->setDirectory(valor);
        } else if (acao == QStringLiteral("digitar")) {
            focar(dialogo, nome);
            QTest::keyClick(nome, Qt::Key_A, Qt::ControlModifier);
            for (QChar c : valor) {
                focar(dialogo, nome);
                QTest::keyClicks(nome, QString(c));
            }
            digitadas << nome->text();
        } else if (acao == QStringLiteral("acessivel") || acao == QStringLiteral("inserir")) {
            if (!escreverAcessivel(nome, valor, acao == QStringLiteral("inserir"))) {
                qWarning("the file name box has no editable text for accessibility");
                return;
            }
            digitadas << nome->text();
        } else if (acao == QStringLiteral("tecla")) {
            // A key to wherever the focus is, as the user presses it.
            const auto tecla = teclas.find(valor);
            if (tecla == teclas.end()) {
                qWarning("unknown key: %s", qPrintable(valor));
                return;
            }
            QWidget* foco = QApplication::focusWidget();
            if (!foco || foco->window() != dialogo)
                foco = dialogo;
            QTest::keyClick(foco, tecla->first, tecla->second);
        } else if (acao == QStringLiteral("enter")) {
            focar(dialogo, nome);
            agindo = false;
            QTest::keyClick(nome, Qt::Key_Return);
        } else if (acao == QStringLiteral("clicar") || acao == QStringLiteral("duplo")) {
            clicarNaLista(dialogo, valor, acao == QStringLiteral("duplo"));
        } else if (acao == QStringLiteral("botao") || acao == QStringLiteral("cancelar")) {
            auto* caixa = dialogo->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            QPushButton* botao =
                caixa ? caixa->button(acao == QStringLiteral("botao") ? QDialogButtonBox::Open
                                                                      : QDialogButtonBox::Cancel)
                      : nullptr;
            if (caixa && !botao) // the save dialog's button
                botao = caixa->button(QDialogButtonBox::Save);
            if (!botao) {
                qWarning("no such button: %s", qPrintable(passo));
                return;
            }
            agindo = false;
            QTest::mouseClick(botao, Qt::LeftButton);
        } else if (acao == QStringLiteral("ver")) {
            itemNaLista(dialogo, valor);
        } else if (acao == QStringLiteral("criar")) {
            QFile arquivo(valor);
            if (!arquivo.open(QIODevice::WriteOnly))
                qWarning("could not make %s", qPrintable(valor));
        } else if (acao == QStringLiteral("esc")) {
            agindo = false;
            QTest::keyClick(modal, Qt::Key_Escape);
        } else {
            qWarning("unknown step: %s", qPrintable(passo));
        }
    }

    // The list the dialog shows, and in it the name, once the list holds it: the dialog reads
    // its folder in the background.
    static std::pair<QAbstractItemView*, QModelIndex> itemNaLista(QFileDialog* dialogo,
                                                                  const QString& nome) {
        QAbstractItemView* lista = nullptr;
        for (const char* nomeLista : {"listView", "treeView"}) {
            auto* v = dialogo->findChild<QAbstractItemView*>(QString::fromLatin1(nomeLista));
            if (v && v->isVisible())
                lista = v;
        }
        if (!lista) {
            qWarning("the file dialog shows no list");
            return {};
        }
        QModelIndex item;
        QElapsedTimer tempo;
        tempo.start();
        while (!item.isValid() && tempo.elapsed() < 5000) {
            const QModelIndex raiz = lista->rootIndex();
            for (int linha = 0; linha < lista->model()->rowCount(raiz); ++linha) {
                const QModelIndex i = lista->model()->index(linha, 0, raiz);
                if (i.data().toString() == nome)
                    item = i;
            }
            if (!item.isValid())
                QTest::qWait(10);
        }
        if (!item.isValid())
            qWarning("the list shows no %s", qPrintable(nome));
        return {lista, item};
    }

    // A click (or a double click) on the name in the list.
    void clicarNaLista(QFileDialog* dialogo, const QString& nome, bool duplo) {
        const auto [lista, item] = itemNaLista(dialogo, nome);
        if (!item.isValid())
            return;
        lista->scrollTo(item);
        const QPoint ponto = lista->visualRect(item).center();
        // A double click is a click, then the second press that the system reports as double.
        agindo = false; // a double click on a file may bring a question
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, ponto);
        if (duplo) {
            QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, ponto);
            QTest::mouseRelease(lista->viewport(), Qt::LeftButton, {}, ponto);
        }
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

    inline static const QHash<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> teclas{
        {QStringLiteral("tab"), {Qt::Key_Tab, Qt::NoModifier}},
        {QStringLiteral("shift+tab"), {Qt::Key_Backtab, Qt::ShiftModifier}},
        {QStringLiteral("shift"), {Qt::Key_Shift, Qt::NoModifier}},
        {QStringLiteral("fim"), {Qt::Key_End, Qt::NoModifier}},
    };

    QStringList passos;
    QMessageBox::StandardButton resposta;
    QTimer espera;
    bool agindo = false;
    int contados = 0;
};

// The user who types each entry into the file name box and presses Enter.
class UsuarioSalvar : public UsuarioDialogo {
public:
    UsuarioSalvar(const QStringList& entradas, QMessageBox::StandardButton resposta)
        : UsuarioDialogo(passosDe(entradas), resposta) {}

private:
    static QStringList passosDe(const QStringList& entradas) {
        QStringList passos;
        for (const QString& e : entradas)
            passos << QStringLiteral("digitar:") + e << QStringLiteral("enter");
        return passos;
    }
};

} // namespace testing_support
