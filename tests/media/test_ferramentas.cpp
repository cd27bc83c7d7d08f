/*
 * Exercises three tool windows opened through the shell's procedure table: a cover printer, an
 * image viewer and a WAV-to-MP3 window. Each test builds a TestEnvironment whose file-dialog
 * answers are scripted and whose dialog calls and shown messages are recorded. Where printing
 * matters, a PrintRecorder captures each document's pictures and target rectangles and can
 * simulate failures. Forms are shown through the kit, driven by simulated clicks or hand-emitted
 * signals, and checked through their public child widgets. Each test ends with descarregar, so the
 * next one starts with no form loaded.
 */
#include "comum/frmcarregando.h"
#include "environment.h"
#include "fakevolumes.h"
#include "media/frmcapa.h"
#include "media/frmimagem.h"
#include "media/frmmp3enc.h"
#include "platform/kit/form.h"
#include "printrecorder.h"
#include "shell/procedimentos.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cmath>

using namespace Qt::StringLiterals;

using namespace testing_support;
using platform::MsgIcon;

namespace {

// Text that every print-failure row expects in the critical message box; it is compared exactly,
// so the form's wording and this string must change together.
const QString kErroImpressora =
    u"Ocorreu um erro, verifique se a impressora está ligada e conectada ao computador"_s;

// Returns true only when the open succeeds and every byte is written; used to make files with a
// picture extension whose contents are not an image.
bool escrever(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A solid-colour picture whose size alone tells a test which file is on screen, e.g. 60x40 for the
// cover's front.
QImage imagem(int largura, int altura, QColor cor) {
    QImage i(largura, altura, QImage::Format_RGB32);
    i.fill(cor);
    return i;
}

// Unloads the given form and any frmcarregando left loaded, then delivers pending DeferredDelete
// events so any widget scheduled with deleteLater is destroyed before the next test.
void descarregar(QWidget* w) {
    kit::unloadForm(w);
    kit::unloadForm(kit::loadedForm<frmcarregando>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Each private slot runs as one QtTest case; coverPrintFailures_data feeds coverPrintFailures one
// row per simulated failure.
class FerramentasTest : public QObject {
    Q_OBJECT
private slots:
    void toolsOpenFromTheProcedureTable();

    // Cover printer.
    void coverPrintsBackStretchedToItsRectangle();
    void coverPictureChoice();
    void coverPrintFailures_data();
    void coverPrintFailures();

    // Image viewer.
    void viewerListsAndStepsThroughPictures();
    void viewerFoldersAndDrives();
};

// Opens all three tools, checks visibility and titles, then shows that reopening a loaded form
// returns the same window and that "Sair" unloads the MP3 window so a fresh instance starts with
// an empty txtwav.
void FerramentasTest::toolsOpenFromTheProcedureTable() {
    TestEnvironment env;
    const QDir program(env.programFolder());
    QVERIFY(shell::chamar(shell::Procedimento::abrirFrmcapa));
    QVERIFY(shell::chamar(shell::Procedimento::abrirFrmimagem));
    QVERIFY(shell::chamar(shell::Procedimento::abrirFrmmp3enc));
    auto* capa = kit::loadedForm<frmcapa>();
    auto* imagem = kit::loadedForm<frmimagem>();
    auto* mp3 = kit::loadedForm<frmmp3enc>();
    QVERIFY(capa && capa->isVisible());
    QVERIFY(imagem && imagem->isVisible());
    QVERIFY(mp3 && mp3->isVisible());
    QCOMPARE(capa->windowTitle(), u"Criador de Capa"_s);
    QCOMPARE(imagem->windowTitle(), u"Visualizador de imagens"_s);
    QCOMPARE(mp3->windowTitle(), u"WAV para MP3"_s);
    QVERIFY(mp3->hasBackground());
    // Opening again gives the same window.
    QVERIFY(shell::chamar(shell::Procedimento::abrirFrmmp3enc));
    QCOMPARE(kit::loadedForm<frmmp3enc>(), mp3);
    // "Sair" closes it; the next opening starts with empty boxes.
    mp3->txtwav->setText(u"/x.wav"_s);
    QTest::mouseClick(mp3->cmdsair, Qt::LeftButton);
    QVERIFY(!kit::loadedForm<frmmp3enc>());
    // The closed window is already gone from loadedForm, but its deletion is deferred; delivering
    // it here means the txtwav checked below belongs to a newly built window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(shell::chamar(shell::Procedimento::abrirFrmmp3enc));
    QCOMPARE(kit::loadedForm<frmmp3enc>()->txtwav->text(), QString());
    descarregar(kit::loadedForm<frmmp3enc>());
    descarregar(capa);
    descarregar(imagem);
}

// Prints the back cover and checks that the one recorded picture fills a fixed rectangle given in
// millimetres, both for the placeholder and for a user picture of very different shape.
void FerramentasTest::coverPrintsBackStretchedToItsRectangle() {
    TestEnvironment env;
    PrintRecorder rec;
    auto* w = kit::showForm<frmcapa>();
    // Twips per millimetre: 1440 per inch over 25.4 mm, about 56.69, so the 10 mm left edge
    // expects about 566.9 twips.
    const double twips = 1440.0 / 25.4;
    const QRectF esperado(10 * twips, 122.45 * twips, 149.7 * twips, 117.6 * twips);

    // Before any choice the placeholder prints.
    QTest::mouseClick(w->cmdcverso, Qt::LeftButton);
    QCOMPARE(rec.documents.size(), 1);
    QVERIFY(rec.documents[0].ended);
    QCOMPARE(rec.documents[0].pictures.size(), 1);
    QCOMPARE(rec.documents[0].pictures[0].size, QSize(445, 229));
    // Each edge is compared with a 0.01 twip tolerance because the expected values are
    // floating-point products of millimetres and the twip factor.
    const QRectF alvo = rec.documents[0].pictures[0].target;
    QVERIFY(std::abs(alvo.left() - esperado.left()) < 0.01);
    QVERIFY(std::abs(alvo.top() - esperado.top()) < 0.01);
    QVERIFY(std::abs(alvo.width() - esperado.width()) < 0.01);
    QVERIFY(std::abs(alvo.height() - esperado.height()) < 0.01);
    // It ends 240.05 mm from the top of the printable area.
    QVERIFY(std::abs(alvo.bottom() - 240.05 * twips) < 0.01);
    QVERIFY(rec.documents[0].texts.isEmpty());

    // A tall narrow picture is stretched to the same rectangle.
    const QString alta = env.scratch(u"alta.png"_s);
    // At 30x300 this picture's aspect is far from the placeholder's 445x229, so an exactly equal
    // target below shows the picture is stretched rather than fitted with its proportions kept.
    QVERIFY(imagem(30, 300, Qt::blue).save(alta));
    env.files.answers = {alta};
    // Calls escolherImagem directly instead of clicking, which consumes the single scripted answer
    // alta.
    w->escolherImagem(w->imgverso);
    QTest::mouseClick(w->cmdcverso, Qt::LeftButton);
    QCOMPARE(rec.documents.size(), 2);
    QCOMPARE(rec.documents[1].pictures[0].size, QSize(30, 300));
    QCOMPARE(rec.documents[1].pictures[0].target, alvo);

    // The front's print button prints nothing.
    QTest::mouseClick(w->cmdcfrente, Qt::LeftButton);
    // The count stays at 2 and no message appears, so the front button neither prints nor reports
    // an error.
    QCOMPARE(rec.documents.size(), 2);
    QVERIFY(env.messages.shown.isEmpty());
    descarregar(w);
}

// Five dialog answers are consumed in order by five clicks: a valid front, a cancel as an empty
// string, a non-image, a missing file, and finally a PNG saved under a .gif name for the back.
void FerramentasTest::coverPictureChoice() {
    TestEnvironment env;
    auto* w = kit::showForm<frmcapa>();
    const QString frente = env.scratch(u"frente.jpg"_s);
    QVERIFY(imagem(60, 40, Qt::red).save(frente));
    const QString falsa = env.scratch(u"falsa.bmp"_s);
    QVERIFY(escrever(falsa, "não sou uma imagem"));
    const QString verso = env.scratch(u"verso.gif"_s);
    QVERIFY(imagem(20, 10, Qt::green).save(env.scratch(u"verso.png"_s)));
    QVERIFY(QFile::rename(env.scratch(u"verso.png"_s), verso)); // read by content, not by name

    // A click on the front image chooses it; the back keeps its placeholder.
    env.files.answers = {frente, u""_s, falsa, env.scratch(u"sumiu.jpg"_s), verso};
    w->show();
    QTest::mouseClick(w->imgfrente, Qt::LeftButton);
    QCOMPARE(w->imgfrente->imagem().size(), QSize(60, 40));
    // Choosing the front leaves the back's 445x229 placeholder untouched.
    QCOMPARE(w->imgverso->imagem().size(), QSize(445, 229));
    QVERIFY(!w->imgfrente->pixmap().isNull());
    // A cancel, a file that is no picture and a missing file leave the picture.
    for (int i = 0; i < 3; ++i) {
        // The three passes consume "", falsa and sumiu.jpg in turn, and none of them may replace
        // the 60x40 front.
        QTest::mouseClick(w->imgfrente, Qt::LeftButton);
        QCOMPARE(w->imgfrente->imagem().size(), QSize(60, 40));
    }
    QTest::mouseClick(w->imgverso, Qt::LeftButton);
    QCOMPARE(w->imgverso->imagem().size(), QSize(20, 10));
    QCOMPARE(w->imgfrente->imagem().size(), QSize(60, 40));

    // One dialog call per click, including the failed choices, and front and back use the same
    // open dialog, title and filter; the filter is written as description, a bar, then the
    // patterns.
    QCOMPARE(env.files.calls.size(), 5);
    for (const auto& c : env.files.calls) {
        QCOMPARE(c.kind, u"open"_s);
        QCOMPARE(c.title, u"Abrir Imagem"_s);
        QCOMPARE(c.filter, u"Arquivos de imagem (*.bmp;*.jpg;*.gif;*.tif)|*.bmp;*.jpg;"
                           "*.gif;*.tif"_s);
    }
    QVERIFY(env.messages.shown.isEmpty());
    descarregar(w);
}

// One row per failure point the recorder can simulate: no printer, a refused document start, and a
// failing drawing step.
void FerramentasTest::coverPrintFailures_data() {
    QTest::addColumn<QString>("falha");
    QTest::newRow("no printer") << "semImpressora";
    QTest::newRow("refused") << "recusa";
    QTest::newRow("drawing fails") << "desenho";
}

void FerramentasTest::coverPrintFailures() {
    QFETCH(QString, falha);
    TestEnvironment env;
    PrintRecorder rec;
    rec.noPrinter = falha == u"semImpressora"_s;
    rec.refuseBegin = falha == u"recusa"_s;
    // Only the desenho row sets failAfterDraws to 0; the other rows keep -1, the value the
    // recovery step below restores.
    rec.failAfterDraws = falha == u"desenho"_s ? 0 : -1;
    auto* w = kit::showForm<frmcapa>();
    QTest::mouseClick(w->cmdcverso, Qt::LeftButton);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(int(env.messages.shown[0].icon), int(MsgIcon::Critical));
    QCOMPARE(env.messages.shown[0].title, u"Erro"_s);
    QCOMPARE(env.messages.shown[0].text, kErroImpressora);
    // Whatever the failure point, no recorded document may be marked ended, no printer document
    // may stay open, and the cover form must still be loaded.
    for (const auto& d : rec.documents)
        QVERIFY(!d.ended);
    QVERIFY(!platform::printer().documentOpen());
    QVERIFY(kit::loadedForm<frmcapa>());

    // The printer works again: the next print goes through.
    rec.noPrinter = rec.refuseBegin = false;
    rec.failAfterDraws = -1;
    QTest::mouseClick(w->cmdcverso, Qt::LeftButton);
    QVERIFY(rec.documents.last().ended);
    QCOMPARE(rec.documents.last().pictures.size(), 1);
    descarregar(w);
}

// Fills a folder with pictures of distinct sizes, a broken file, non-picture and hidden entries
// and a subfolder, then steps through the viewer's list with the next and previous buttons.
void FerramentasTest::viewerListsAndStepsThroughPictures() {
    TestEnvironment env;
    const QString fotos = env.scratch(u"fotos"_s);
    QVERIFY(QDir().mkpath(fotos + u"/subpasta"_s));
    QVERIFY(imagem(10, 11, Qt::red).save(fotos + u"/a.png"_s));
    QVERIFY(imagem(12, 13, Qt::green).save(fotos + u"/B.JPG"_s, "JPG"));
    QVERIFY(imagem(14, 15, Qt::blue).save(fotos + u"/c.bmp"_s));
    QVERIFY(imagem(16, 17, Qt::gray).save(fotos + u"/d.PNG"_s, "PNG"));
    QVERIFY(escrever(fotos + u"/e quebrada.png"_s, "isto não é uma imagem"));
    QVERIFY(imagem(18, 19, Qt::gray).save(fotos + u"/f.ico"_s, "ICO"));
    QVERIFY(escrever(fotos + u"/notas.txt"_s, "x"));
    QVERIFY(imagem(5, 5, Qt::gray).save(fotos + u"/foto.jpeg"_s, "JPG"));
    QVERIFY(imagem(5, 5, Qt::gray).save(fotos + u"/.oculta.png"_s));
    QVERIFY(imagem(5, 5, Qt::gray).save(fotos + u"/subpasta/dentro.png"_s));

    auto* w = kit::showForm<frmimagem>();
    QVERIFY(w->pasta->setCaminho(fotos));
    QStringList nomes;
    for (int i = 0; i < w->arquivos->count(); ++i)
        nomes << w->arquivos->item(i)->text();
    // Extensions match without regard to case and the broken .png is listed by name alone, while
    // notas.txt, foto.jpeg, the hidden file and the subfolder's picture are left out; B.JPG
    // between a.png and c.bmp shows names are ordered regardless of case.
    QCOMPARE(nomes, QStringList({u"a.png"_s, u"B.JPG"_s, u"c.bmp"_s, u"d.PNG"_s,
                                 u"e quebrada.png"_s, u"f.ico"_s}));
    // Setting the folder selects no row, so the first press of next lands on row 0.
    QCOMPARE(w->arquivos->currentRow(), -1);

    // Every listed picture has a different size, so the size identifies the file being shown.
    auto tamanho = [w] { return w->imgvisualizador->imagem().size(); };
    // Previous with nothing selected does nothing; next selects the first row.
    QTest::mouseClick(w->cmdvanterior, Qt::LeftButton);
    QCOMPARE(w->arquivos->currentRow(), -1);
    QVERIFY(w->imgvisualizador->imagem().isNull());
    QTest::mouseClick(w->cmdvproximo, Qt::LeftButton);
    QCOMPARE(w->arquivos->currentRow(), 0);
    QCOMPARE(tamanho(), QSize(10, 11));
    QTest::mouseClick(w->cmdvproximo, Qt::LeftButton);
    QCOMPARE(tamanho(), QSize(12, 13));
    QTest::mouseClick(w->cmdvproximo, Qt::LeftButton);
    // The two presses pass c.bmp at 14x15 and stop on d.PNG at 16x17.
    QTest::mouseClick(w->cmdvproximo, Qt::LeftButton);
    QCOMPARE(tamanho(), QSize(16, 17));
    // The broken file keeps the picture shown.
    QTest::mouseClick(w->cmdvproximo, Qt::LeftButton);
    // Row 4 is the broken file: the selection moves onto it while the viewer keeps d.PNG's 16x17
    // picture.
    QCOMPARE(w->arquivos->currentRow(), 4);
    QCOMPARE(tamanho(), QSize(16, 17));
    QTest::mouseClick(w->cmdvproximo, Qt::LeftButton);
    QCOMPARE(tamanho(), QSize(18, 19));
    // Past the last row nothing changes.
    QTest::mouseClick(w->cmdvproximo, Qt::LeftButton);
    // Row 5 is the last one, and next does not wrap around to row 0.
    QCOMPARE(w->arquivos->currentRow(), 5);
    QCOMPARE(tamanho(), QSize(18, 19));

    // A click on a row shows it.
    const QRect linha = w->arquivos->visualItemRect(w->arquivos->item(2));
    // A real mouse click at the row's centre goes through the list's own click handling instead of
    // the buttons.
    QTest::mouseClick(w->arquivos->viewport(), Qt::LeftButton, {}, linha.center());
    QCOMPARE(w->arquivos->currentRow(), 2);
    QCOMPARE(tamanho(), QSize(14, 15));

    // Up from the first row nothing is selected, and the picture stays.
    QTest::mouseClick(w->cmdvanterior, Qt::LeftButton);
    // From row 2, two presses reach row 0; the third press below clears the selection to -1 while
    // the last picture stays visible.
    QTest::mouseClick(w->cmdvanterior, Qt::LeftButton);
    QCOMPARE(w->arquivos->currentRow(), 0);
    QCOMPARE(tamanho(), QSize(10, 11));
    QTest::mouseClick(w->cmdvanterior, Qt::LeftButton);
    QCOMPARE(w->arquivos->currentRow(), -1);
    QVERIFY(w->arquivos->selectedItems().isEmpty());
    QCOMPARE(tamanho(), QSize(10, 11));

    // An empty folder: an empty list, the buttons do nothing, the picture stays.
    QVERIFY(QDir().mkpath(env.scratch(u"vazia"_s)));
    // The viewer still shows the 10x11 picture from the previous folder after switching to an
    // empty one.
    QVERIFY(w->pasta->setCaminho(env.scratch(u"vazia"_s)));
    QCOMPARE(w->arquivos->count(), 0);
    QTest::mouseClick(w->cmdvproximo, Qt::LeftButton);
    QTest::mouseClick(w->cmdvanterior, Qt::LeftButton);
    QCOMPARE(w->arquivos->currentRow(), -1);
    QCOMPARE(tamanho(), QSize(10, 11));
    QVERIFY(env.messages.shown.isEmpty());
    descarregar(w);
}

// Builds a folder tree and fake volumes, then checks the drive combo, the folder list's layout,
// opening a folder by double click, the "Outra pasta…" entry and how the drive list refreshes when
// its drop-down opens.
void FerramentasTest::viewerFoldersAndDrives() {
    TestEnvironment env;
    const QString fotos = env.scratch(u"fotos"_s);
    QVERIFY(QDir().mkpath(fotos + u"/Viagem"_s));
    QVERIFY(QDir().mkpath(fotos + u"/aniversário"_s));
    QVERIFY(QDir().mkpath(fotos + u"/.oculta"_s));
    QVERIFY(imagem(5, 6, Qt::red).save(fotos + u"/Viagem/praia.png"_s));

    FakeVolumes unidades;
    unidades.add(u"/"_s, u"/"_s, true);
    unidades.add(u"Z: sem disco"_s, env.scratch(u"sem disco"_s));
    unidades.add(u"Y: VIAGEM"_s, fotos + u"/Viagem"_s);

    auto* w = kit::showForm<frmimagem>();
    // Three fake volumes plus the trailing "Outra pasta…" entry make four items, with volumes kept
    // in the order they were added, so index 1 is "Z: sem disco" and index 2 is "Y: VIAGEM".
    QCOMPARE(w->driver->count(), 4);
    QCOMPARE(w->driver->itemText(1), u"Z: sem disco"_s);
    QVERIFY(w->pasta->setCaminho(fotos));
    // The folders from the root down to this one, then its own folders.
    const int n = w->pasta->count();
    // The number of ancestors depends on where scratch lies, so rows are indexed from the end: n-3
    // is fotos itself, and n-2 and n-1 are its only listed subfolders, with .oculta left out and
    // aniversário ahead of Viagem.
    QVERIFY(n >= 3);
    QCOMPARE(w->pasta->item(0)->data(Qt::UserRole).toString(), u"/"_s);
    QCOMPARE(w->pasta->item(n - 3)->data(Qt::UserRole).toString(), fotos);
    QCOMPARE(w->pasta->item(n - 2)->text().trimmed(), u"aniversário"_s);
    QCOMPARE(w->pasta->item(n - 1)->text().trimmed(), u"Viagem"_s);
    QCOMPARE(w->pasta->currentRow(), n - 3);

    // A double click on a folder opens it and lists its pictures.
    w->pasta->scrollToItem(w->pasta->item(n - 1));
    const QRect viagem = w->pasta->visualItemRect(w->pasta->item(n - 1));
    QTest::mousePress(w->pasta->viewport(), Qt::LeftButton, {}, viagem.center());
    QTest::mouseDClick(w->pasta->viewport(), Qt::LeftButton, {}, viagem.center());
    QCOMPARE(w->pasta->caminho(), fotos + u"/Viagem"_s);
    QCOMPARE(w->arquivos->count(), 1);
    QCOMPARE(w->arquivos->item(0)->text(), u"praia.png"_s);

    // A folder that cannot be listed changes nothing.
    QVERIFY(!w->pasta->setCaminho(env.scratch(u"não existe"_s)));
    // The failed setCaminho keeps the path opened by the double click.
    QCOMPARE(w->pasta->caminho(), fotos + u"/Viagem"_s);

    // The drive list ends with the choice of any folder.
    const int outra = w->driver->count() - 1;
    QCOMPARE(w->driver->itemText(outra), u"Outra pasta…"_s);
    // The first answer is accepted through the folder dialog, and the empty second answer acts as
    // a cancel.
    env.files.answers = {fotos, u""_s};
    w->driver->setCurrentIndex(outra);
    // QComboBox emits activated only on user interaction, not on setCurrentIndex, so the signal is
    // emitted by hand.
    emit w->driver->activated(outra);
    QCOMPARE(w->pasta->caminho(), fotos);
    QCOMPARE(env.files.calls.last().kind, u"folder"_s);
    QCOMPARE(w->driver->currentIndex(), 0); // the volume that holds the folder
    w->driver->setCurrentIndex(outra);
    emit w->driver->activated(outra); // cancelled
    // After the cancel the folder stays where the accepted choice put it.
    QCOMPARE(w->pasta->caminho(), fotos);

    // A drive without a disc leaves the folder list where it was.
    w->driver->setCurrentIndex(1);
    // Z's scratch path was never created, so the folder stays at fotos, whose own entries are only
    // subfolders, hence no pictures listed.
    emit w->driver->activated(1);
    QCOMPARE(w->pasta->caminho(), fotos);
    QCOMPARE(w->arquivos->count(), 0);
    // A readable drive moves there.
    w->driver->setCurrentIndex(2);
    // Y points at fotos/Viagem, which holds only praia.png.
    emit w->driver->activated(2);
    QCOMPARE(w->pasta->caminho(), fotos + u"/Viagem"_s);
    QCOMPARE(w->arquivos->count(), 1);

    // A stick put in while the window is open is offered once the drop-down opens.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    unidades.add(u"X: PENDRIVE"_s, fotos);
    // Adding a volume alone does not update the combo; opening the drop-down rereads the volumes
    // while keeping "Outra pasta…" last and the current choice and folder unchanged.
    QCOMPARE(w->driver->findText(u"X: PENDRIVE"_s), -1);
    QTest::mouseClick(w->driver, Qt::LeftButton);
    QVERIFY(w->driver->findText(u"X: PENDRIVE"_s) >= 0);
    QCOMPARE(w->driver->itemText(w->driver->count() - 1), u"Outra pasta…"_s);
    QCOMPARE(w->driver->currentText(), u"Y: VIAGEM"_s);
    QCOMPARE(w->pasta->caminho(), fotos + u"/Viagem"_s);
    w->driver->hidePopup();
    QVERIFY(env.messages.shown.isEmpty());
    // The two calls are the accepted and the cancelled folder choices made earlier.
    QCOMPARE(env.files.calls.size(), 2); // no folder dialog on opening the list
    descarregar(w);
}

PANDORIM_TEST_MAIN(FerramentasTest)
#include "test_ferramentas.moc"
