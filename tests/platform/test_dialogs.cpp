// The real message box: what it shows of a message that holds what the user typed or stored,
// how large it grows, and the answer it gives back. The real file dialogs: the file or folder
// they ask about and hand back is the one the typed path names.

#include "dialogosalvar.h"
#include "environment.h"
#include "platform/dialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <unistd.h>

using namespace Qt::StringLiterals;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void messageShowsLongTextsCutInTheMiddle_data();
    void messageShowsLongTextsCutInTheMiddle();
    void realBoxGivesTheAnswer_data();
    void realBoxGivesTheAnswer();
    void fileDialogsActAsTheToolkitsOwn_data();
    void fileDialogsActAsTheToolkitsOwn();
};

namespace {

const QChar kReticencias(0x2026);

// The question asked before a disc leaves the catalogue, with its title.
QString pergunta(const QString& titulo) {
    return u"Tem certeza que deseja deletar o cd-rom "_s + titulo + u" e todo seu conteúdo?"_s;
}

qsizetype quebras(const QString& texto) {
    return std::count_if(texto.begin(), texto.end(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator;
    });
}

} // namespace

void DialogsTest::messageShowsLongTextsCutInTheMiddle_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("cortado");
    const QString antes = pergunta(QString());
    const qsizetype limite = platform::kMessageChars - antes.size();
    QTest::newRow("pergunta curta") << pergunta(u"Meu disco"_s) << false;
    QTest::newRow("marcação é texto")
        << pergunta(u"<b>Meu</b> disco <img src=\"x.png\">"_s) << false;
    QTest::newRow("erro em linhas")
        << u"Não foi possível abrir o banco de dados.\n\nO arquivo não é um arquivo de dados deste "
           "programa ou está danificado."_s
        << false;
    QTest::newRow("no limite") << pergunta(QString(limite, u'ç')) << false;
    QTest::newRow("um além do limite") << pergunta(QString(limite + 1, u'ç')) << true;
    QTest::newRow("título de 1 MB") << pergunta(u"Fotos da viagem "_s.repeated(65536)) << true;
    QTest::newRow("título de 1 MB sem espaços") << pergunta(QString(1 << 20, u'x')) << true;
    // After an odd number of characters both cuts fall inside an emoji.
    QTest::newRow("emojis nos cortes")
        << pergunta(u"a"_s + QString::fromUtf8("😀").repeated(1 << 19)) << true;
    QTest::newRow("1 MB de linhas") << pergunta(u"linha\n"_s.repeated(174763)) << true;
    QTest::newRow("linhas de todo tipo")
        << pergunta(u"a\r\nb\rc\u2028d\u2029e\n"_s.repeated(8)) << true;
}

// However long a message (a pasted book as a disc title), the box shows its beginning and its
// end, so the question keeps its closing words, as plain text, and fits the screen.
void DialogsTest::messageShowsLongTextsCutInTheMiddle() {
    QFETCH(QString, texto);
    QFETCH(bool, cortado);
    const std::unique_ptr<QMessageBox> box =
        platform::newMessageBox(MsgIcon::Question, u"Remover cd"_s, texto, MsgButtons::YesNo);
    const QString mostrado = box->text();
    if (cortado) {
        QVERIFY2(mostrado.size() <= platform::kMessageChars + 1,
                 qPrintable(QString::number(mostrado.size())));
        QVERIFY(quebras(mostrado) <= platform::kMessageBreaks);
        QVERIFY(QStringView(mostrado).isValidUtf16());
        const qsizetype corte = mostrado.lastIndexOf(kReticencias);
        QVERIFY(corte > 0);
        QVERIFY(mostrado.startsWith(u"Tem certeza que deseja deletar o cd-rom "_s));
        QVERIFY(mostrado.endsWith(u" e todo seu conteúdo?"_s));
        QVERIFY(texto.startsWith(mostrado.first(corte)));
        QVERIFY(texto.endsWith(mostrado.sliced(corte + 1)));
    } else {
        QCOMPARE(mostrado, texto);
    }
    // A screen reader reads what the box shows: the text, never markup.
    const QList<QLabel*> rotulos = box->findChildren<QLabel*>();
    const auto rotulo = std::find_if(rotulos.begin(), rotulos.end(),
                                     [&](const QLabel* l) { return l->text() == mostrado; });
    QVERIFY(rotulo != rotulos.end());
    QCOMPARE(QAccessible::queryAccessibleInterface(*rotulo)->text(QAccessible::Name), mostrado);

    const QRect tela = box->screen()->availableGeometry();
    QVERIFY2(box->sizeHint().width() <= tela.width(),
             qPrintable(QString::number(box->sizeHint().width())));
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QVERIFY2(box->width() <= tela.width(), qPrintable(QString::number(box->width())));
    QVERIFY2(box->height() <= tela.height(), qPrintable(QString::number(box->height())));
}

void DialogsTest::realBoxGivesTheAnswer_data() {
    QTest::addColumn<MsgButtons>("botoes");
    QTest::addColumn<int>("tecla"); // 0: a click on the button
    QTest::addColumn<QMessageBox::StandardButton>("botao");
    QTest::addColumn<MsgAnswer>("resposta");
    QTest::newRow("sim") << MsgButtons::YesNo << 0 << QMessageBox::Yes << MsgAnswer::Yes;
    QTest::newRow("não") << MsgButtons::YesNo << 0 << QMessageBox::No << MsgAnswer::No;
    QTest::newRow("Esc") << MsgButtons::YesNo << int(Qt::Key_Escape) << QMessageBox::No
                         << MsgAnswer::No;
    QTest::newRow("ok") << MsgButtons::Ok << 0 << QMessageBox::Ok << MsgAnswer::Ok;
}

// The box that messageBox() shows is the bounded one, and the caller gets the user's answer.
void DialogsTest::realBoxGivesTheAnswer() {
    QFETCH(MsgButtons, botoes);
    QFETCH(int, tecla);
    QFETCH(QMessageBox::StandardButton, botao);
    QFETCH(MsgAnswer, resposta);
    QString visto;
    QTimer espera;
    espera.setInterval(10);
    connect(&espera, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        espera.stop();
        visto = box->text();
        if (tecla)
            QTest::keyClick(box, Qt::Key(tecla));
        else
            QTest::mouseClick(box->button(botao), Qt::LeftButton);
    });
    espera.start();
    const MsgAnswer dada = platform::messageBox().show(MsgIcon::Question, u"Remover cd"_s,
                                                       pergunta(QString(1 << 20, u'x')), botoes);
    QCOMPARE(dada, resposta);
    QVERIFY2(visto.size() <= platform::kMessageChars + 1,
             qPrintable(QString::number(visto.size())));
    QVERIFY(visto.endsWith(u" e todo seu conteúdo?"_s));
}

namespace {

bool criar(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write("do usuário") > 0;
}

} // namespace

namespace {

enum class Modo { Salvar, Abrir, Pasta };

// What a user met at a file dialog: the file or folder it handed back ("" when none), the
// messages it showed, and the folder it showed when the user had done all the steps and it
// was still open ("" when it had closed).
struct Desfecho {
    QString devolvido;
    QStringList mensagens;
    QString pastaFinal;
};

// The user's steps at the dialog of the mode, which opens showing `inicio`: the project's
// dialog, or the toolkit's own one as its static functions run it.
Desfecho usar(Modo modo, bool doToolkit, const QString& inicio, const QStringList& passos,
              QMessageBox::StandardButton resposta) {
    testing_support::UsuarioDialogo usuario(QStringList{u"pasta:"_s + inicio} + passos, resposta);
    const QString titulo = u"Backup"_s;
    const QString filtro = u"Arquivos de banco de dados(*.mdb)|*.mdb"_s;
    Desfecho d;
    if (!doToolkit) {
        d.devolvido = modo == Modo::Salvar  ? platform::fileDialog().saveFile(titulo, filtro)
                      : modo == Modo::Abrir ? platform::fileDialog().openFile(titulo, filtro)
                                            : platform::fileDialog().folder(titulo);
    } else {
        QFileDialog dialogo(nullptr, titulo, QString(),
                            modo == Modo::Pasta ? QString()
                                                : u"Arquivos de banco de dados(*.mdb) (*.mdb)"_s);
        dialogo.setAcceptMode(modo == Modo::Salvar ? QFileDialog::AcceptSave
                                                   : QFileDialog::AcceptOpen);
        dialogo.setFileMode(modo == Modo::Salvar  ? QFileDialog::AnyFile
                            : modo == Modo::Abrir ? QFileDialog::ExistingFile
                                                  : QFileDialog::Directory);
        QFileDialog::Options opcoes = QFileDialog::DontUseNativeDialog;
        if (modo == Modo::Pasta)
            opcoes |= QFileDialog::ShowDirsOnly;
        dialogo.setOptions(opcoes);
        if (dialogo.exec() == QDialog::Accepted)
            d.devolvido = dialogo.selectedFiles().value(0);
    }
    d.mensagens = usuario.perguntas;
    d.pastaFinal = usuario.pastaFinal;
    return d;
}

} // namespace

void DialogsTest::fileDialogsActAsTheToolkitsOwn_data() {
    QTest::addColumn<Modo>("modo");
    QTest::addColumn<QStringList>("passos"); // "<p>" is the test's folder
    QTest::addColumn<bool>("naRede");        // rede/bk/copia.mdb is there
    QTest::addColumn<QMessageBox::StandardButton>("resposta");
    QTest::addColumn<QString>("devolvido");     // under <p>; "" = none
    QTest::addColumn<QStringList>("mensagens"); // "<p>" is the test's folder
    QTest::addColumn<QString>("pastaFinal");    // under <p>; "" = the dialog closed
    QTest::addColumn<bool>("comoToolkit");      // the toolkit's own dialog does the same
    const auto sim = QMessageBox::Yes;
    const auto nao = QMessageBox::No;
    const auto s = Modo::Salvar;
    const auto a = Modo::Abrir;
    const auto f = Modo::Pasta;
    const QStringList nada;
    const QStringList velhoExiste{u"velho.mdb já existe.\nDeseja substituí-la?"_s};
    const QString rede = u"rede/bk/copia.mdb"_s;
    const QString linkPonto = u"<p>/atalho/../bk/copia.mdb"_s;
    auto digitar = [](const QString& texto) {
        return QStringList{u"digitar:"_s + texto, u"enter"_s};
    };

    // Clicks in the list.
    QTest::newRow("save: file clicked, button")
        << s << QStringList{u"clicar:velho.mdb"_s, u"botao"_s} << false << sim
        << u"backups/velho.mdb"_s << velhoExiste << u""_s << true;
    QTest::newRow("save: file clicked, folder clicked, button")
        << s << QStringList{u"clicar:velho.mdb"_s, u"clicar:novos"_s, u"botao"_s} << false << sim
        << u""_s << nada << u"backups/novos"_s << true;
    QTest::newRow("save: file clicked, folder clicked, button, button")
        << s << QStringList{u"clicar:velho.mdb"_s, u"clicar:novos"_s, u"botao"_s, u"botao"_s}
        << false << sim << u"backups/novos/velho.mdb"_s << nada << u""_s << true;
    QTest::newRow("open: file clicked, folder clicked, button")
        << a << QStringList{u"clicar:velho.mdb"_s, u"clicar:novos"_s, u"botao"_s} << false << sim
        << u""_s << nada << u"backups/novos"_s << true;
    QTest::newRow("open: file clicked, button")
        << a << QStringList{u"clicar:velho.mdb"_s, u"botao"_s} << false << sim
        << u"backups/velho.mdb"_s << nada << u""_s << true;
    QTest::newRow("open: folder double-clicked")
        << a << QStringList{u"duplo:novos"_s} << false << sim << u""_s << nada << u"backups/novos"_s
        << true;
    QTest::newRow("folder: folder double-clicked")
        << f << QStringList{u"duplo:novos"_s} << false << sim << u""_s << nada << u"backups/novos"_s
        << true;
    QTest::newRow("folder: folder clicked, button")
        << f << QStringList{u"clicar:novos"_s, u"botao"_s} << false << sim << u"backups/novos"_s
        << nada << u""_s << true;
    QTest::newRow("open: file double-clicked")
        << a << QStringList{u"duplo:velho.mdb"_s} << false << sim << u"backups/velho.mdb"_s << nada
        << u""_s << true;
    QTest::newRow("save: file double-clicked, Sim")
        << s << QStringList{u"duplo:velho.mdb"_s} << false << sim << u"backups/velho.mdb"_s
        << velhoExiste << u""_s << true;

    // Names typed.
    QTest::newRow("save: name without a suffix")
        << s << digitar(u"copia"_s) << false << sim << u"backups/copia"_s << nada << u""_s << true;
    QTest::newRow("save: name beginning with ~")
        << s << digitar(u"~copia.mdb"_s) << false << sim << u"backups/~copia.mdb"_s << nada << u""_s
        << true;
    QTest::newRow("save: ~/ is the home folder")
        << s << digitar(u"~/x.mdb"_s) << false << sim << u"x.mdb"_s << nada << u""_s << true;
    QTest::newRow("folder: .. alone goes up")
        << f << digitar(u".."_s) << false << sim << u""_s << nada << u"."_s << true;
    QTest::newRow("save: folder path and Enter")
        << s << digitar(u"<p>/bk"_s) << false << sim << u""_s << nada << u"bk"_s << true;
    QTest::newRow("open: folder path and Enter")
        << a << digitar(u"<p>/bk"_s) << false << sim << u""_s << nada << u"bk"_s << true;
    QTest::newRow("folder: folder path and Enter")
        << f << digitar(u"<p>/bk"_s) << false << sim << u"bk"_s << nada << u""_s << true;
    QTest::newRow("save: folder name, Enter, Enter")
        << s << digitar(u"novos"_s) + QStringList{u"enter"_s} << false << sim
        << u"backups/novos/novos"_s << nada << u""_s << true;
    QTest::newRow("save: existing name, Não") << s << digitar(u"velho.mdb"_s) << false << nao
                                              << u""_s << velhoExiste << u"backups"_s << true;
    QTest::newRow("save: existing name, Sim")
        << s << digitar(u"velho.mdb"_s) << false << sim << u"backups/velho.mdb"_s << velhoExiste
        << u""_s << true;
    QTest::newRow("save: the user's file through its own path")
        << s << digitar(u"<p>/bk/copia.mdb"_s) << false << sim << u"bk/copia.mdb"_s
        << QStringList{u"copia.mdb já existe.\nDeseja substituí-la?"_s} << u""_s << true;
    QTest::newRow("save: Cancelar") << s << QStringList{u"digitar:novo.mdb"_s, u"cancelar"_s}
                                    << false << sim << u""_s << nada << u""_s << true;
    QTest::newRow("open: Esc") << a << QStringList{u"clicar:velho.mdb"_s, u"esc"_s} << false << sim
                               << u""_s << nada << u""_s << true;

    // A double quote is part of the name: the toolkit would read `meu "bk".mdb` as the list
    // of one quoted name, bk.
    QTest::newRow("save: name with a double quote")
        << s << digitar(u"<p>/bk/meu \"bk\".mdb"_s) << false << sim << u"bk/meu \"bk\".mdb"_s
        << nada << u""_s << false;
    // A name with a double quote typed after a folder is read from the folder shown: "Email"
    // is no account's home, though "mail" is one.
    QTest::newRow("save: double quote after ./")
        << s << digitar(u"./meu \"bk\".mdb"_s) << false << sim << u"backups/meu \"bk\".mdb"_s
        << nada << u""_s << false;
    QTest::newRow("save: double quote after a one-letter folder")
        << s << digitar(u"a/meu \"bk\".mdb"_s) << false << sim << u"backups/a/meu \"bk\".mdb"_s
        << nada << u""_s << false;
    QTest::newRow("save: double quote after a folder named like an account")
        << s << digitar(u"Email/meu \"bk\".mdb"_s) << false << sim
        << u"backups/Email/meu \"bk\".mdb"_s << nada << u""_s << false;

    // ".." after a folder link: the system's file, not the one the text reads when cleaned.
    QTest::newRow("save: link and .., new file")
        << s << digitar(linkPonto) << false << sim << rede << nada << u""_s << false;
    QTest::newRow("save: link and .., file there, Sim")
        << s << digitar(linkPonto) << true << sim << rede
        << QStringList{u"<p>/rede/bk/copia.mdb já existe.\nDeseja substituí-la?"_s} << u""_s
        << false;
    QTest::newRow("save: link and .., file there, Não")
        << s << digitar(linkPonto) << true << nao << u""_s
        << QStringList{u"<p>/rede/bk/copia.mdb já existe.\nDeseja substituí-la?"_s} << u"backups"_s
        << false;
    QTest::newRow("save: link and .. typed, then a folder clicked, button")
        << s << QStringList{u"digitar:"_s + linkPonto, u"clicar:novos"_s, u"botao"_s} << true << sim
        << u""_s << nada << u"backups/novos"_s << true;
    QTest::newRow("save: typed in the folder entered")
        << s << digitar(u"<p>"_s) + digitar(u"atalho/../bk/copia.mdb"_s) << false << sim << rede
        << nada << u""_s << false;
    QTest::newRow("save: folder entered through link and ..")
        << s << digitar(u"<p>/atalho/.."_s) + digitar(u"bk/copia.mdb"_s) << false << sim << rede
        << nada << u""_s << false;
    QTest::newRow("save: home folder, link and ..")
        << s << digitar(u"~/atalho/../bk/copia.mdb"_s) << true << sim << rede
        << QStringList{u"<p>/rede/bk/copia.mdb já existe.\nDeseja substituí-la?"_s} << u""_s
        << false;
    QTest::newRow("save: ./, link and ..") << s << digitar(u"./vinculo/../novo.mdb"_s) << false
                                           << sim << u"rede/novo.mdb"_s << nada << u""_s << false;
    // A file that another program saves in the folder shown, while the path is in the box,
    // makes the toolkit sort its list again; the toolkit then selects once more, unseen, the
    // folder shown, which it had selected for "atalho/.." and lost track of when it took back
    // "atalho" (a row of the same number as the folder's).
    QTest::newRow("save: link and .., then a file appears")
        << s << QStringList{u"pasta:<p>/copias/hoje"_s,
                            u"ver:atalho"_s,
                            u"digitar:atalho/../novo.mdb"_s,
                            u"criar:<p>/copias/hoje/outro.mdb"_s,
                            u"ver:outro.mdb"_s,
                            u"enter"_s}
        << false << sim << u"rede/novo.mdb"_s << nada << u""_s << false;
    QTest::newRow("open: link and ..")
        << a << digitar(linkPonto) << true << sim << rede << nada << u""_s << false;
    QTest::newRow("open: link and .., no file there")
        << a << digitar(linkPonto) << false << sim << u""_s
        << QStringList{u"<p>/rede/bk/copia.mdb\nArquivo não encontrado.\nVerifique se foi "
                       "indicado um nome correto para o arquivo."_s}
        << u"backups"_s << false;
    QTest::newRow("folder: link and ..")
        << f << digitar(u"<p>/atalho/.."_s) << false << sim << u"rede"_s << nada << u""_s << false;
    QTest::newRow("folder: link and .., no folder there")
        << f << digitar(u"<p>/atalho/../bk/nada"_s) << false << sim << u""_s
        << QStringList{u"<p>/rede/bk/nada\nPasta não encontrada.\nVerifique se foi indicado um "
                       "nome correto para a pasta."_s}
        << u"backups"_s << false;

    // A path a screen reader or voice input puts in through the accessibility interface, with
    // no key, is the user's, as if typed; with the focus in the list, the toolkit would also
    // replace it by the name of the file it selects for it.
    auto acessivel = [](const QString& texto) {
        return QStringList{u"acessivel:"_s + texto, u"botao"_s};
    };
    QTest::newRow("save: name put in by accessibility")
        << s << acessivel(u"novo.mdb"_s) << false << sim << u"backups/novo.mdb"_s << nada << u""_s
        << true;
    QTest::newRow("save: link and .. put in by accessibility, file there, Sim")
        << s << acessivel(linkPonto) << true << sim << rede
        << QStringList{u"<p>/rede/bk/copia.mdb já existe.\nDeseja substituí-la?"_s} << u""_s
        << false;
    QTest::newRow("save: file clicked, link and .. put in by accessibility, Sim")
        << s << QStringList{u"clicar:velho.mdb"_s} + acessivel(linkPonto) << true << sim << rede
        << QStringList{u"<p>/rede/bk/copia.mdb já existe.\nDeseja substituí-la?"_s} << u""_s
        << false;
    QTest::newRow("open: link and .. put in by accessibility")
        << a << acessivel(linkPonto) << true << sim << rede << nada << u""_s << false;
    QTest::newRow("folder: link and .. put in by accessibility")
        << f << acessivel(u"<p>/atalho/.."_s) << false << sim << u"rede"_s << nada << u""_s
        << false;

    // What the box shows when the user acts is what is taken, whatever came before (a click in
    // the list, a folder entered by the button, a question answered "Não", keys in the list
    // that move nothing) and however the text came in: by keys with the box focused, or through
    // the accessibility interface with the focus in the list or on a button, set whole or
    // deleted and then inserted.
    const QString copia = u"<p>/bk/copia.mdb"_s;
    const QStringList copiaExiste{u"copia.mdb já existe.\nDeseja substituí-la?"_s};
    const QStringList clicarVelho{u"clicar:velho.mdb"_s};
    const QStringList clicarNovos{u"clicar:novos"_s};
    auto inserir = [](const QString& texto) {
        return QStringList{u"inserir:"_s + texto, u"botao"_s};
    };
    auto teclar = [](const QString& texto) {
        return QStringList{u"digitar:"_s + texto, u"botao"_s};
    };
    QTest::newRow("save: file clicked, name put in by accessibility")
        << s << clicarVelho + acessivel(u"novo.mdb"_s) << false << sim << u"backups/novo.mdb"_s
        << nada << u""_s << false;
    QTest::newRow("save: file clicked, path put in by accessibility, Sim")
        << s << clicarVelho + acessivel(copia) << false << sim << u"bk/copia.mdb"_s << copiaExiste
        << u""_s << false;
    QTest::newRow("save: file clicked, name deleted and inserted by accessibility")
        << s << clicarVelho + inserir(u"novo.mdb"_s) << false << sim << u"backups/novo.mdb"_s
        << nada << u""_s << false;
    QTest::newRow("save: file clicked, name typed")
        << s << clicarVelho + teclar(u"novo.mdb"_s) << false << sim << u"backups/novo.mdb"_s << nada
        << u""_s << true;
    QTest::newRow("save: Não, then a name put in by accessibility")
        << s << acessivel(copia) + acessivel(u"novo.mdb"_s) << false << nao << u"backups/novo.mdb"_s
        << copiaExiste << u""_s << false;
    QTest::newRow("save: Não, then a name typed")
        << s << teclar(copia) + teclar(u"novo.mdb"_s) << false << nao << u"backups/novo.mdb"_s
        << copiaExiste << u""_s << true;
    QTest::newRow("open: file clicked, path put in by accessibility")
        << a << clicarVelho + acessivel(copia) << false << sim << u"bk/copia.mdb"_s << nada << u""_s
        << false;
    QTest::newRow("open: file clicked, path deleted and inserted by accessibility")
        << a << clicarVelho + inserir(copia) << false << sim << u"bk/copia.mdb"_s << nada << u""_s
        << false;
    QTest::newRow("open: file clicked, path typed")
        << a << clicarVelho + teclar(copia) << false << sim << u"bk/copia.mdb"_s << nada << u""_s
        << true;
    QTest::newRow("open: path deleted and inserted by accessibility")
        << a << inserir(copia) << false << sim << u"bk/copia.mdb"_s << nada << u""_s << false;
    QTest::newRow("open: folder entered by the button, name put in by accessibility")
        << a << acessivel(u"<p>/bk"_s) + acessivel(u"copia.mdb"_s) << false << sim
        << u"bk/copia.mdb"_s << nada << u""_s << false;
    QTest::newRow("open: folder entered by the button, name deleted and inserted")
        << a << acessivel(u"<p>/bk"_s) + inserir(u"copia.mdb"_s) << false << sim
        << u"bk/copia.mdb"_s << nada << u""_s << false;
    QTest::newRow("open: folder entered by the button, name typed")
        << a << teclar(u"<p>/bk"_s) + teclar(u"copia.mdb"_s) << false << sim << u"bk/copia.mdb"_s
        << nada << u""_s << true;
    QTest::newRow("folder: folder clicked, path put in by accessibility")
        << f << clicarNovos + acessivel(u"<p>/bk"_s) << false << sim << u"bk"_s << nada << u""_s
        << false;
    QTest::newRow("folder: folder clicked, path deleted and inserted by accessibility")
        << f << clicarNovos + inserir(u"<p>/bk"_s) << false << sim << u"bk"_s << nada << u""_s
        << false;
    QTest::newRow("folder: folder clicked, path typed")
        << f << clicarNovos + teclar(u"<p>/bk"_s) << false << sim << u"bk"_s << nada << u""_s
        << true;
    // Keys that only pass the focus on leave the typed path the user's choice; a key that
    // moves the list's selection makes the list's file the choice, which the box then shows.
    QTest::newRow("save: file clicked, link and .. put in by accessibility, Shift+Tab")
        << s
        << clicarVelho + QStringList{u"acessivel:"_s + linkPonto, u"tecla:shift+tab"_s, u"botao"_s}
        << true << sim << rede
        << QStringList{u"<p>/rede/bk/copia.mdb já existe.\nDeseja substituí-la?"_s} << u""_s
        << false;
    QTest::newRow("save: folder clicked, name put in by accessibility, End in the list")
        << s << clicarNovos + QStringList{u"acessivel:novo.mdb"_s, u"tecla:fim"_s, u"botao"_s}
        << false << sim << u"backups/velho.mdb"_s << velhoExiste << u""_s << true;
    // A name with a double quote: the button follows the dialog's reading of it.
    QTest::newRow("open: name with a double quote typed, button")
        << a << teclar(u"meu \"v\".mdb"_s) << false << sim << u"backups/meu \"v\".mdb"_s << nada
        << u""_s << false;
    QTest::newRow("open: name with a double quote put in by accessibility, button")
        << a << acessivel(u"meu \"v\".mdb"_s) << false << sim << u"backups/meu \"v\".mdb"_s << nada
        << u""_s << false;
    QTest::newRow("open: link and .. typed, no file there, button")
        << a << teclar(linkPonto) << false << sim << u""_s << nada << u"backups"_s << false;

    // ".." after a folder that is not there, or is no link: the toolkit's own reading.
    QTest::newRow("open: missing folder and ..")
        << a << digitar(u"nao/../velho.mdb"_s) << false << sim << u"backups/velho.mdb"_s << nada
        << u""_s << true;
    QTest::newRow("folder: missing folder and ..")
        << f << digitar(u"nao/../novos"_s) << false << sim << u"backups/novos"_s << nada << u""_s
        << true;
    QTest::newRow("save: missing folder, .. and a folder with /")
        << s << digitar(u"nao/../novos/"_s) << false << sim << u""_s << nada << u"backups/novos"_s
        << true;
    // The toolkit's own dialog selects the folder shown for "novos/..", and, where its list is
    // sorted again while the rest is typed (a busy machine), loses track of that row and keeps
    // it selected: its Enter then goes into the folder shown and nothing is taken.
    QTest::newRow("open: real folder and ..")
        << a << digitar(u"novos/../velho.mdb"_s) << false << sim << u"backups/velho.mdb"_s << nada
        << u""_s << false;
}

// The same clicks and keys at the project's dialogs and at the toolkit's own: both hand back
// the same file or folder, ask the same questions and end in the same folder, but for a typed
// path with ".." after a folder link, where the project's dialog takes the file the system
// opens ("atalho" leads to rede/sub, so "atalho/../bk" is rede/bk, while the text, cleaned as
// text, reads bk, where the user's other file and an empty folder "nada" lie), and for a name
// with a double quote, which is that one name.
void DialogsTest::fileDialogsActAsTheToolkitsOwn() {
    QFETCH(Modo, modo);
    QFETCH(QStringList, passos);
    QFETCH(bool, naRede);
    QFETCH(QMessageBox::StandardButton, resposta);
    QFETCH(QString, devolvido);
    QFETCH(QStringList, mensagens);
    QFETCH(QString, pastaFinal);
    QFETCH(bool, comoToolkit);
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    const QString p = QFileInfo(raiz.path()).canonicalFilePath();
    QVERIFY(testing_support::montarAtalho(p));
    QVERIFY(criar(p + u"/bk/copia.mdb"_s));
    QVERIFY(QDir(p).mkpath(u"bk/nada"_s));
    QVERIFY(QDir(p).mkpath(u"backups/novos"_s));
    QVERIFY(QDir(p).mkpath(u"backups/Email"_s));
    QVERIFY(QDir(p).mkpath(u"backups/a"_s));
    // A second link, in the folder the dialog opens on, to rede/sub.
    QVERIFY(::symlink("../rede/sub", QFile::encodeName(p + u"/backups/vinculo"_s).constData()) ==
            0);
    // A folder that holds only a link to rede/sub, and is all the dialog knows of its own
    // folder: the link's row and the folder's row in the list's model have the same number.
    QVERIFY(QDir(p).mkpath(u"copias/hoje"_s));
    QVERIFY(::symlink("../../rede/sub",
                      QFile::encodeName(p + u"/copias/hoje/atalho"_s).constData()) == 0);
    QVERIFY(criar(p + u"/backups/velho.mdb"_s));
    QVERIFY(criar(p + u"/backups/meu \"v\".mdb"_s));
    if (naRede)
        QVERIFY(criar(p + u"/rede/bk/copia.mdb"_s));
    for (QString& passo : passos)
        passo.replace(u"<p>"_s, p);
    for (QString& m : mensagens)
        m.replace(u"<p>"_s, p);
    // A relative name is never read from the folder the program started in.
    const QString casaAntes = QString::fromLocal8Bit(qgetenv("HOME"));
    const QString pastaAntes = QDir::currentPath();
    qputenv("HOME", QFile::encodeName(p));
    QVERIFY(QDir::setCurrent(p + u"/rede"_s));
    const auto emP = [&](const QString& r) {
        return r.isEmpty() ? r : QDir::cleanPath(p + u"/"_s + r);
    };

    const QString inicio = p + u"/backups"_s;
    const Desfecho nosso = usar(modo, false, inicio, passos, resposta);
    const Desfecho doToolkit = comoToolkit ? usar(modo, true, inicio, passos, resposta) : nosso;
    qputenv("HOME", QFile::encodeName(casaAntes));
    QDir::setCurrent(pastaAntes);

    QCOMPARE(nosso.devolvido, emP(devolvido));
    QCOMPARE(nosso.mensagens, mensagens);
    QCOMPARE(nosso.pastaFinal, emP(pastaFinal));
    QCOMPARE(doToolkit.devolvido, nosso.devolvido);
    QCOMPARE(doToolkit.mensagens, nosso.mensagens);
    QCOMPARE(doToolkit.pastaFinal, nosso.pastaFinal);
}

PANDORIM_TEST_MAIN(DialogsTest)
#include "test_dialogs.moc"
