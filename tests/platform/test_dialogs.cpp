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
    void saveGivesTheFileTheTypedPathNames_data();
    void saveGivesTheFileTheTypedPathNames();
    void openGivesTheFileTheTypedPathNames_data();
    void openGivesTheFileTheTypedPathNames();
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
        << u"Não foi possível abrir o banco de dados.\n\nfile is not a database"_s << false;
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

void DialogsTest::saveGivesTheFileTheTypedPathNames_data() {
    QTest::addColumn<QStringList>("entradas"); // "<p>" is the test's folder
    QTest::addColumn<bool>("existe");          // rede/bk/copia.mdb is there
    QTest::addColumn<QMessageBox::StandardButton>("resposta");
    QTest::addColumn<QString>("perguntado"); // the file the question names; "" = no question
    QTest::addColumn<QString>("devolvido");  // "" = cancelled
    const QString rede = u"rede/bk/copia.mdb"_s;
    const auto sim = QMessageBox::Yes;
    const auto nao = QMessageBox::No;
    QTest::newRow("link and .., new file")
        << QStringList{u"<p>/atalho/../bk/copia.mdb"_s} << false << sim << u""_s << rede;
    QTest::newRow("link and .., file there, Sim")
        << QStringList{u"<p>/atalho/../bk/copia.mdb"_s} << true << sim << rede << rede;
    QTest::newRow("link and .., file there, Não")
        << QStringList{u"<p>/atalho/../bk/copia.mdb"_s} << true << nao << rede << u""_s;
    QTest::newRow("typed in the folder entered")
        << QStringList{u"<p>"_s, u"atalho/../bk/copia.mdb"_s} << false << sim << u""_s << rede;
    QTest::newRow("folder entered through link and ..")
        << QStringList{u"<p>/atalho/.."_s, u"bk/copia.mdb"_s} << false << sim << u""_s << rede;
    QTest::newRow("home folder, link and ..")
        << QStringList{u"~/atalho/../bk/copia.mdb"_s} << true << sim << rede << rede;
    QTest::newRow("the user's file itself") << QStringList{u"<p>/bk/copia.mdb"_s} << false << sim
                                            << u"bk/copia.mdb"_s << u"bk/copia.mdb"_s;
}

// "atalho" leads to rede/sub, so "atalho/../bk" is rede/bk for the system, while the text,
// cleaned as text, reads bk, where another file of the user's lies. The dialog asks about, and
// hands back, the file the system opens for the typed path; the user's other file is never
// named.
void DialogsTest::saveGivesTheFileTheTypedPathNames() {
    QFETCH(QStringList, entradas);
    QFETCH(bool, existe);
    QFETCH(QMessageBox::StandardButton, resposta);
    QFETCH(QString, perguntado);
    QFETCH(QString, devolvido);
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    const QString p = QFileInfo(raiz.path()).canonicalFilePath();
    QVERIFY(testing_support::montarAtalho(p));
    QVERIFY(criar(p + u"/bk/copia.mdb"_s));
    if (existe)
        QVERIFY(criar(p + u"/rede/bk/copia.mdb"_s));
    const QByteArray casaAntes = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(p));
    for (QString& e : entradas)
        e.replace(u"<p>"_s, p);

    testing_support::UsuarioSalvar usuario(entradas, resposta);
    const QString dado = platform::fileDialog().saveFile(
        u"Salvar"_s, u"Arquivos de banco de dados(*.mdb)|*.mdb"_s, nullptr);
    qputenv("HOME", casaAntes);

    QCOMPARE(usuario.digitadas, entradas);
    const QStringList perguntas =
        perguntado.isEmpty()
            ? QStringList()
            : QStringList{p + u"/"_s + perguntado + u" já existe.\nDeseja substituí-la?"_s};
    QCOMPARE(usuario.perguntas, perguntas);
    QCOMPARE(dado, devolvido.isEmpty() ? QString() : p + u"/"_s + devolvido);
}

void DialogsTest::openGivesTheFileTheTypedPathNames_data() {
    QTest::addColumn<bool>("pasta");            // the folder dialog; else the open dialog
    QTest::addColumn<QString>("entrada");       // "<p>" is the test's folder
    QTest::addColumn<bool>("existe");           // rede/bk/copia.mdb is there
    QTest::addColumn<QString>("naoEncontrado"); // the message shown; "" = none
    QTest::addColumn<QString>("devolvido");     // "" = cancelled
    const QString rede = u"rede/bk/copia.mdb"_s;
    QTest::newRow("open, link and ..")
        << false << u"<p>/atalho/../bk/copia.mdb"_s << true << u""_s << rede;
    QTest::newRow("open, link and .., no file there")
        << false << u"<p>/atalho/../bk/copia.mdb"_s << false
        << u"<p>/rede/bk/copia.mdb\nArquivo não encontrado.\nVerifique se foi indicado um nome "
           "correto para o arquivo."_s
        << u""_s;
    QTest::newRow("folder, link and ..")
        << true << u"<p>/atalho/.."_s << false << u""_s << u"rede"_s;
    QTest::newRow("folder, link and .., no folder there")
        << true << u"<p>/atalho/../bk/nada"_s << false
        << u"<p>/rede/bk/nada\nPasta não encontrada.\nVerifique se foi indicado um nome correto "
           "para a pasta."_s
        << u""_s;
}

// As for the save dialog: "atalho/../bk" is rede/bk for the system, while the text, cleaned as
// text, reads bk, where the user's other file (and an empty folder "nada") lie. The open and
// folder dialogs hand back what the system finds for the typed path, and stay open when it
// finds nothing there, whatever lies where the text seems to point.
void DialogsTest::openGivesTheFileTheTypedPathNames() {
    QFETCH(bool, pasta);
    QFETCH(QString, entrada);
    QFETCH(bool, existe);
    QFETCH(QString, naoEncontrado);
    QFETCH(QString, devolvido);
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    const QString p = QFileInfo(raiz.path()).canonicalFilePath();
    QVERIFY(testing_support::montarAtalho(p));
    QVERIFY(criar(p + u"/bk/copia.mdb"_s));
    QVERIFY(QDir(p).mkpath(u"bk/nada"_s));
    if (existe)
        QVERIFY(criar(p + u"/rede/bk/copia.mdb"_s));
    entrada.replace(u"<p>"_s, p);

    testing_support::UsuarioSalvar usuario({entrada}, QMessageBox::Ok);
    const QString dado =
        pasta ? platform::fileDialog().folder(u"Selecione a pasta"_s, nullptr)
              : platform::fileDialog().openFile(
                    u"Abrir"_s, u"Arquivos de banco de dados(*.mdb)|*.mdb"_s, nullptr);

    QCOMPARE(usuario.digitadas, QStringList{entrada});
    QCOMPARE(usuario.perguntas, naoEncontrado.isEmpty()
                                    ? QStringList()
                                    : QStringList{naoEncontrado.replace(u"<p>"_s, p)});
    QCOMPARE(dado, devolvido.isEmpty() ? QString() : p + u"/"_s + devolvido);
}

PANDORIM_TEST_MAIN(DialogsTest)
#include "test_dialogs.moc"
