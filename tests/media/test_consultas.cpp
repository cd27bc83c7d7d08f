// The catalog's reading side and its edits: the disc list and a disc's files, the removal
// and the editor of a disc, the search and the full listing.

#include "catalogofixture.h"
#include "comum/ajudantes.h"
#include "layouts.h"
#include "media/catalogo.h"
#include "media/frmeditar.h"
#include "media/iconetipoarquivo.h"
#include "media/nomesdobrados.h"
#include "platform/db/query.h"
#include "platform/kit/elidedlabel.h"
#include "platform/kit/shorttext.h"
#include "platform/values.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

using namespace testing_support;
using platform::MsgAnswer;
using platform::MsgIcon;
using Etapa = media::catalogo::Etapa;

namespace {

// Shown when removing or editing is asked for while no title is chosen in the disc list.
const QString kNenhum = QStringLiteral("Nenhum cd/dvd selecionado!");
// Shown when the editor's trimmed new title matches another disc regardless of case, or differs
// from the edited title only in case.
const QString kNomeExiste =
    QStringLiteral("O nome digitado já existe por favor selecione outro nome!");
const QString kAtualizado =
    QStringLiteral("Todos os dados do CD/DVD foram atualizados com sucesso!");
// Shown when a search with at least one non-blank criterion finds nothing. kNadaTudo below is for
// a full listing, or blank criteria, that finds nothing.
const QString kNadaCriterios =
    QStringLiteral("Nenhum arquivo foi encontrado com os dados informados!");
const QString kNadaTudo = QStringLiteral("Nenhum arquivo foi encontrado!");

// Watches the progress window from the moment it shows: the values its bar takes.
class Progresso : public QObject {
public:
    // Installed on the application, this filter sees every Show event. It returns false, so every
    // event still reaches its target.
    bool eventFilter(QObject* o, QEvent* ev) override {
        auto* p = qobject_cast<frmcarregando*>(o);
        // Only the first frmcarregando shown is hooked, so a window shown again does not add a
        // second connection and double the values.
        if (p && ev->type() == QEvent::Show && !ligado) {
            ligado = true;
            // Each bar value is recorded together with the label, the visibility of Cancel and the
            // maximum as they stand at that moment. The last call therefore holds the window's
            // final state.
            connect(p->progressobarra, &QProgressBar::valueChanged, this, [this, p](int v) {
                rotulo = p->Label1->text();
                cancelarVisivel = p->cmdcancelar->isVisible();
                maximo = p->progressobarra->maximum();
                valores << v;
            });
        }
        return false;
    }
    bool ligado = false;
    QString rotulo;
    bool cancelarVisivel = true;
    int maximo = 0;
    QList<int> valores;
};

// The rows' texts in list order, for comparing a whole QListWidget at once.
QStringList itens(const QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// Notes the steps of the names' reading and of the searches, and holds the worker at one step
// until a search waits for the names or their keeping stops.
class Etapas {
public:
    // `segurar` is the step at which the worker is held. Only its first occurrence holds, so a
    // step the worker repeats passes on later occurrences.
    explicit Etapas(Etapa segurar) : segurar(segurar) {}
    // Runs on the worker thread through the observer hook. The step is recorded under the lock,
    // and waiters are woken so esperarSegurado can check again.
    void anotar(Etapa e) {
        std::unique_lock<std::mutex> lk(m);
        vistas << e;
        // The worker is released either when a search starts waiting for the names or when the
        // worker is stopping. This can happen before the held step; the wait below then returns at
        // once.
        if (e == Etapa::Aguardando || e == Etapa::Parando)
            liberado = true;
        cv.notify_all();
        // `segurou` is set before waiting, which tells esperarSegurado the worker has reached the
        // step. The worker then stays blocked on the lock's condition until another step sets
        // `liberado`.
        if (e == segurar && !segurou) {
            segurou = true;
            cv.notify_all();
            cv.wait(lk, [this] { return liberado; });
        }
    }
    // Waits until the worker is held.
    void esperarSegurado() {
        // Blocks the test thread until anotar has seen the held step. Nothing can set `segurou`
        // otherwise, so this never returns if that step does not occur.
        std::unique_lock<std::mutex> lk(m);
        cv.wait(lk, [this] { return segurou; });
    }
    // Returns a copy taken under the lock, so the worker can keep appending while the test
    // compares.
    QList<Etapa> lista() {
        const std::lock_guard<std::mutex> g(m);
        return vistas;
    }

private:
    const Etapa segurar;
    std::mutex m;
    std::condition_variable cv;
    // Every step in the order anotar received it, duplicates included.
    QList<Etapa> vistas;
    bool segurou = false;
    bool liberado = false;
};

} // namespace

class ConsultasTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void discListAndContents();
    void contentsMatchTheTitleExactly();
    void contentsOfACataloguedTree();
    void titleChosenDuringAnotherOperation();
    void removal();
    void removalWithoutTitle();
    void removalOfADiscGoneMeanwhile();
    void editorOpens();
    void longTitleKeepsTheEditorSize();
    void pastedBookAsTitleListsItsBeginning();
    void clickedDiscShowsFilesAndSavesUnchanged();
    void editorSaves_data();
    void editorSaves();
    void editorWritesEveryRowWithProgress();
    void editorNeverJoinsTwoDiscs();
    void search_data();
    void search();
    void typedDataTypeIsKeptAsTyped();
    void searchThroughTheNamesInMemory_data();
    void searchThroughTheNamesInMemory();
    void namesInMemoryFollowEveryWrite();
    void manyNamesFoundInMemory();
    void searchWhileTheNamesAreBeingRead();
    void writeAfterTheReadingIsSeen();
    void closingWhileTheNamesAreRead();
    void largeCatalogueReadInParts();
    void blankCriteriaListEverything();
    void nothingFound();
    void cancelDuringTheListing();
    void cancelStopsALongFullListing();
    void clear();

private:
    void escolher(const QString& titulo);
    frmeditar* abrirEditor(const QString& titulo);
    // Opens the catalog window anew with its names' reading observed, held at `segurar`, and
    // waits until the worker is held there.
    void reabrirObservando(Etapa segurar);
    // Types a part of a file name in the search panel and clicks "Localizar".
    void localizarNome(const QString& nome);

    // Built by init and destroyed first in cleanup, so the window and its worker are gone before
    // the observer is cleared.
    std::unique_ptr<CatalogoFixture> f;
    // Outlives f during cleanup: the observer lambda holds a raw pointer to this object, so it is
    // freed only after the observer is unset.
    std::unique_ptr<Etapas> etapas;
};

// No disc tree is written. These cases seed rows directly with semear or SQL.
void ConsultasTest::init() {
    f = std::make_unique<CatalogoFixture>();
}

void ConsultasTest::cleanup() {
    f.reset();
    // The window and the worker are gone: nothing calls the observer any more.
    media::catalogo::observarEtapas(nullptr);
    etapas.reset();
}

void ConsultasTest::reabrirObservando(Etapa segurar) {
    // The current window is unloaded and its deferred delete flushed, so its worker no longer
    // runs. The observer installed next therefore sees only the new window's steps.
    kit::unloadForm(f->w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    etapas = std::make_unique<Etapas>(segurar);
    // The observer is installed before the window is shown, so the new worker reports from its
    // first step.
    media::catalogo::observarEtapas([e = etapas.get()](Etapa x) { e->anotar(x); });
    f->w = kit::showForm<frmcontrolemidia>();
    etapas->esperarSegurado();
}

// Real mouse and key events go through the widgets as a user's would. The name is typed character
// by character into the name field.
void ConsultasTest::localizarNome(const QString& nome) {
    frmcontrolemidia* w = f->w;
    QTest::mouseClick(w->cmdlocalizarm, Qt::LeftButton);
    w->txtlnome->setFocus();
    QTest::keyClicks(w->txtlnome, nome);
    QTest::mouseClick(w->cmdlocalizar, Qt::LeftButton);
}

// Picks the title in the disc list through the fixture. A failure records the case as failed and
// returns from this helper only.
void ConsultasTest::escolher(const QString& titulo) {
    QVERIFY2(f->clicarTitulo(titulo), qPrintable(titulo));
}

// Switches to the list panel, picks the title and presses Editar. The result is null when no
// editor opened.
frmeditar* ConsultasTest::abrirEditor(const QString& titulo) {
    f->w->cmdlistam->click();
    escolher(titulo);
    f->w->cmdeditarcd->click();
    return kit::loadedForm<frmeditar>();
}

void ConsultasTest::discListAndContents() {
    frmcontrolemidia* w = f->w;
    w->cmdlistam->click();
    // An empty catalog gives an empty list, with no progress window along the way.
    QCOMPARE(w->lstcds->count(), 0); // empty catalog
    QVERIFY(!kit::loadedForm<frmcarregando>());

    f->semear(u"zeta"_s, {u"z.txt"_s});
    f->semear(u"Álbum"_s, {u"b.mp3"_s, u"a.mid"_s, u"c.midi"_s}, u"Músicas"_s, u"ao vivo"_s);
    f->semear(u"beta"_s, {u"x.doc"_s}, u"Backup"_s);
    w->cmdlistam->click();
    // The titles are listed in sorted order, with the accented "Álbum" before "beta".
    QCOMPARE(itens(w->lstcds), QStringList({u"Álbum"_s, u"beta"_s, u"zeta"_s}));
    // Reloading the titles leaves none of them chosen.
    QCOMPARE(w->tituloEscolhido(), QString());

    escolher(u"Álbum"_s);
    QVERIFY(!kit::loadedForm<frmcarregando>());
    QCOMPARE(w->lstcdsarquivos->rowCount(), 3);
    QCOMPARE(w->lblarquivosnocd->text(), u"Este cd/dvd possuí 3 arquivos."_s);
    // The eight columns of a file row are: name, title, comment, data type, media type, path, size
    // and date. The values come from what semear writes, and the date column shows the stored date
    // reordered as day/month/year.
    const QStringList esperado = {u"b.mp3"_s,   u"Álbum"_s,       u"ao vivo"_s,
                                  u"Músicas"_s, u"Arquivo MP3"_s, u"/media/disco/b.mp3"_s,
                                  u"0,01 MB"_s, u"01/12/2026"_s};
    for (int c = 0; c < 8; ++c)
        QCOMPARE(w->lstcdsarquivos->cell(0, c), esperado[c]);
    // Icons by the media type, without the MIDI endings.
    QCOMPARE(media::iconeDaLinha(w->lstcdsarquivos, 0), 1);
    QCOMPARE(media::iconeDaLinha(w->lstcdsarquivos, 1), 3);
    QCOMPARE(media::iconeDaLinha(w->lstcdsarquivos, 2), 3);

    // Reloading the titles leaves the files of the last disc and nothing chosen.
    w->cmdlistam->click();
    QCOMPARE(w->tituloEscolhido(), QString());
    QCOMPARE(w->lstcdsarquivos->rowCount(), 3);
    // A title gone meanwhile empties the files and keeps the count label.
    escolher(u"beta"_s);
    // The rows are removed behind the window's back, after "zeta" was listed but before it is
    // chosen.
    QVERIFY(f->banco->execute(u"DELETE FROM arquivos WHERE titulocd = 'zeta'"_s));
    escolher(u"zeta"_s);
    QCOMPARE(w->lstcdsarquivos->rowCount(), 0);
    // Choosing the vanished title empties the file list, while the count label still shows beta's
    // single file.
    QCOMPARE(w->lblarquivosnocd->text(), u"Este cd/dvd possuí 1 arquivos."_s);
}

void ConsultasTest::contentsMatchTheTitleExactly() {
    // Titles with LIKE wildcards, an apostrophe, or another case are discs of their own.
    f->semear(u"a_c"_s, {u"1.txt"_s});
    f->semear(u"abc"_s, {u"2.txt"_s, u"3.txt"_s});
    f->semear(u"100%"_s, {u"4.txt"_s});
    f->semear(u"1000"_s, {u"5.txt"_s});
    f->semear(u"Caixa d'água"_s, {u"6.txt"_s});
    f->semear(u"fotos"_s, {u"7.txt"_s});
    f->semear(u"Fotos"_s, {u"8.txt"_s, u"9.txt"_s});
    f->w->cmdlistam->click();
    const struct {
        QString titulo;
        QStringList nomes;
    } casos[] = {{u"a_c"_s, {u"1.txt"_s}},   {u"abc"_s, {u"2.txt"_s, u"3.txt"_s}},
                 {u"100%"_s, {u"4.txt"_s}},  {u"Caixa d'água"_s, {u"6.txt"_s}},
                 {u"fotos"_s, {u"7.txt"_s}}, {u"Fotos"_s, {u"8.txt"_s, u"9.txt"_s}}};
    for (const auto& c : casos) {
        escolher(c.titulo);
        QCOMPARE(CatalogoFixture::coluna(f->w->lstcdsarquivos, 0), c.nomes);
    }
}

// Two files are catalogued through the real scan with a type and a comment, then read back through
// the list panel.
void ConsultasTest::contentsOfACataloguedTree() {
    f->criar({{u"um.txt"_s, 2048}, {u"pasta/dois.pdf"_s, 3}});
    QVERIFY(f->escolherDisco());
    f->catalogar(u"Documentos"_s, u"Programas"_s, u"meu comentário"_s);
    f->w->cmdlistam->click();
    escolher(u"Documentos"_s);
    QCOMPARE(f->w->lstcdsarquivos->rowCount(), 2);
    // Both files carry the date of the cataloguing in day/month/year form, and the type the
    // catalogue was given.
    QCOMPARE(CatalogoFixture::coluna(f->w->lstcdsarquivos, 7),
             QStringList({u"14/12/2026"_s, u"14/12/2026"_s}));
    QCOMPARE(CatalogoFixture::coluna(f->w->lstcdsarquivos, 3),
             QStringList({u"Programas"_s, u"Programas"_s}));
}

void ConsultasTest::titleChosenDuringAnotherOperation() {
    f->semear(u"Fotos"_s, {u"a.jpg"_s, u"b.jpg"_s});
    f->semear(u"Rock"_s, {u"c.mp3"_s});
    frmcontrolemidia* w = f->w;
    w->cmdlistam->click();
    // A title chosen while the full listing runs loads once the listing is over.
    auto* t = new QTimer(w);
    t->setInterval(0);
    connect(t, &QTimer::timeout, t, [w, t] {
        if (!w->ocupado())
            return;
        w->lstcds->setCurrentRow(1);
        t->stop();
    });
    t->start();
    w->cmdlexibirtudo->click();
    QCOMPARE(w->lstlocalizar->rowCount(), 3);
    // The choice took effect during the listing, but the file list still shows 0 rows right after
    // the listing returns.
    QCOMPARE(w->tituloEscolhido(), u"Rock"_s);
    QCOMPARE(w->lstcdsarquivos->rowCount(), 0);
    // QTRY_COMPARE runs the event loop until the files appear. The load is therefore carried out
    // after the listing, not skipped.
    QTRY_COMPARE(w->lstcdsarquivos->rowCount(), 1);
    QCOMPARE(w->lstcdsarquivos->cell(0, 0), u"c.mp3"_s);
}

void ConsultasTest::removal() {
    f->semear(u"Fotos"_s, {u"a.jpg"_s, u"b.jpg"_s});
    f->semear(u"fotos"_s, {u"c.jpg"_s});
    f->semear(u"Caixa d'água"_s, {u"d.txt"_s});
    f->w->cmdlistam->click();
    escolher(u"Fotos"_s);

    // No: nothing happens.
    f->w->cmdcremover->click();
    QCOMPARE(f->env.messages.shown.size(), 1);
    const ShownMessage q = f->env.messages.shown.first();
    QCOMPARE(q.text, u"Tem certeza que deseja deletar o cd-rom Fotos e todo seu conteúdo?"_s);
    QCOMPARE(q.title, u"Remover cd"_s);
    QCOMPARE(q.icon, MsgIcon::Question);
    QCOMPARE(q.buttons, platform::MsgButtons::YesNo);
    QCOMPARE(f->contarTudo(), 4);

    // Yes: exactly that disc goes, its case twin stays; the titles reload, the files stay.
    f->env.messages.answers.push_back(MsgAnswer::Yes);
    f->w->cmdcremover->click();
    QCOMPARE(f->textos().last(), u"O cd-rom foi removido com sucesso!"_s);
    QCOMPARE(f->env.messages.shown.last().title, u"Confirmação"_s);
    QCOMPARE(f->contar(u"Fotos"_s), 0);
    QCOMPARE(f->contar(u"fotos"_s), 1);
    QCOMPARE(itens(f->w->lstcds), QStringList({u"Caixa d'água"_s, u"fotos"_s}));
    // The file panel still shows the two files of the removed disc. Only the titles were reloaded.
    QCOMPARE(f->w->lstcdsarquivos->rowCount(), 2);

    // A title with an apostrophe is removed like any other.
    escolher(u"Caixa d'água"_s);
    f->env.messages.answers.push_back(MsgAnswer::Yes);
    f->w->cmdcremover->click();
    QCOMPARE(f->contar(u"Caixa d'água"_s), 0);
    QCOMPARE(f->contarTudo(), 1);
}

void ConsultasTest::removalWithoutTitle() {
    // A disc with an empty title is seeded. It is listed, but no title is chosen.
    f->semear(u""_s, {u"sem-titulo.txt"_s});
    f->semear(u"Fotos"_s, {u"a.jpg"_s});
    f->w->cmdlistam->click();
    // The Yes queued here is never asked for. Both buttons stop at kNenhum before any
    // confirmation.
    f->env.messages.answers.push_back(MsgAnswer::Yes);
    f->w->cmdcremover->click();
    f->w->cmdeditarcd->click();
    // Remove and Edit each show kNenhum once, and neither deletes a row nor opens the editor.
    QCOMPARE(f->textos(), QStringList({kNenhum, kNenhum}));
    QCOMPARE(f->env.messages.shown.first().title, u"Info"_s);
    QCOMPARE(f->env.messages.shown.first().icon, MsgIcon::Exclamation);
    QCOMPARE(f->contarTudo(), 2);
    QVERIFY(!kit::loadedForm<frmeditar>());
}

void ConsultasTest::removalOfADiscGoneMeanwhile() {
    // The data file may be shared: another program removed the disc after the list was read.
    f->semear(u"Fotos"_s, {u"a.jpg"_s});
    f->semear(u"Rock"_s, {u"b.mp3"_s});
    f->w->cmdlistam->click();
    escolher(u"Fotos"_s);
    // The rows are deleted after the title was chosen, as another program sharing the data file
    // could do.
    QVERIFY(f->banco->execute(u"DELETE FROM arquivos WHERE titulocd = 'Fotos'"_s));
    f->env.messages.answers.push_back(MsgAnswer::Yes);
    // Although the user confirms, the window finds the disc gone. It reports that instead of
    // success and reloads the titles.
    QTest::mouseClick(f->w->cmdcremover, Qt::LeftButton);
    QVERIFY(!f->textos().contains(u"O cd-rom foi removido com sucesso!"_s));
    QCOMPARE(f->textos().last(), u"Este cd/dvd não existe mais no banco de dados."_s);
    QCOMPARE(f->env.messages.shown.last().icon, MsgIcon::Exclamation);
    QCOMPARE(f->env.messages.shown.last().title, u"Info"_s);
    // The list no longer offers it.
    QCOMPARE(itens(f->w->lstcds), QStringList{u"Rock"_s});
    QCOMPARE(f->contarTudo(), 1);
}

void ConsultasTest::editorOpens() {
    f->semear(u"Shows"_s, {u"a.avi"_s, u"b.avi"_s}, u"VideoClips"_s, u"ao vivo"_s);
    f->semear(u"Outro"_s, {u"c.txt"_s}, u"Backup"_s, u"x"_s);
    frmeditar* e = abrirEditor(u"Shows"_s);
    QVERIFY(e && e->isVisible());
    QCOMPARE(e->windowTitle(), u"Editar dados"_s);
    QCOMPARE(e->lbltop->text(),
             u"Para editar os dados do cd/dvd Shows, digite os novos dados e clique em "
             "Salvar Alterações, todos as informações do cd/dvd serão modificadas."_s);
    // The old title is shown read-only, while the new title field starts as a copy of it.
    QCOMPARE(e->txtantigo->text(), u"Shows"_s);
    QVERIFY(e->txtantigo->isReadOnly());
    QCOMPARE(e->txttitulo->text(), u"Shows"_s);
    QCOMPARE(e->txtcomentario->text(), u"ao vivo"_s);
    QCOMPARE(e->cbodados->currentText(), u"VideoClips"_s);
    // Choosing another disc meanwhile leaves the editor on its own.
    escolher(u"Outro"_s);
    // Choosing another disc does not change the open editor's old title.
    QCOMPARE(e->tituloAntigo(), u"Shows"_s);
    // Opening it again refills it.
    f->w->cmdeditarcd->click();
    QCOMPARE(kit::loadedForm<frmeditar>(), e);
    QCOMPARE(e->txttitulo->text(), u"Outro"_s);
    QCOMPARE(e->cbodados->currentText(), u"Backup"_s);
    // Cancel writes nothing.
    e->txttitulo->setText(u"Mudado"_s);
    // Cancel closes the editor. The changed title field is discarded, and "Outro" keeps its row.
    e->cmdcancelar->click();
    QVERIFY(!kit::loadedForm<frmeditar>());
    QCOMPARE(f->contar(u"Outro"_s), 1);
}

// The instruction names the disc: a title of 300 characters shows cut short and the editor
// keeps its size.
void ConsultasTest::longTitleKeepsTheEditorSize() {
    const QString longo = QString(300, u'M');
    f->semear(u"Curto"_s, {u"a.txt"_s});
    f->semear(longo, {u"b.txt"_s});
    frmeditar* e = abrirEditor(u"Curto"_s);
    QVERIFY(e && QTest::qWaitForWindowExposed(e));
    assentarLayouts();
    auto* instrucao = qobject_cast<kit::ElidedLabel*>(e->lbltop);
    QVERIFY(instrucao);
    // With a short title, the instruction label fits without being cut.
    QVERIFY(!instrucao->isElided()); // a title of a usual length shows the whole instruction
    // The size and the minimum size hint are taken before the long title is loaded. They must not
    // grow with it.
    const QSize tamanho = e->size();
    const QSize minimo = e->minimumSizeHint();
    QCOMPARE(abrirEditor(longo), e);
    assentarLayouts();
    QCOMPARE(e->lbltop->text(), u"Para editar os dados do cd/dvd "_s + longo +
                                    u", digite os novos dados e clique em Salvar Alterações, "
                                    "todos as informações do cd/dvd serão modificadas."_s);
    QCOMPARE(e->size(), tamanho);
    QCOMPARE(e->minimumSizeHint(), minimo);
    QVERIFY(instrucao->isElided());
    // The lines shown begin with the instruction's start and then the long title, so it is the end
    // that was cut.
    QVERIFY(instrucao->shownLines().join(QString()).startsWith(
        u"Para editar os dados do cd/dvd MMM"_s));
}

// A book pasted as a disc's title: the title list and the disc's files show its beginning,
// while a click, the editor and a save unchanged work with the whole title.
void ConsultasTest::pastedBookAsTitleListsItsBeginning() {
    // Sixteen characters repeated 65536 times make 1048576 characters; dropping the trailing blank
    // leaves one fewer.
    const QString livro = u"Fotos da viagem "_s.repeated(65536).chopped(1); // 1 MB
    f->semear(u"Curto"_s, {u"a.txt"_s});
    f->semear(livro, {u"b.jpg"_s, u"c.jpg"_s}, u"Backup"_s, u"praia"_s);
    frmcontrolemidia* w = f->w;
    w->cmdlistam->click();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->lstcds->count(), 2);
    // Width of the screen's available area. The listed item must fit inside it.
    const int tela = w->screen()->availableGeometry().width();
    QListWidgetItem* item = w->lstcds->item(1);
    // The title list shows a prefix of the title followed by an ellipsis (U+2026).
    QVERIFY(item->text().endsWith(QChar(0x2026)));
    QVERIFY(livro.startsWith(item->text().chopped(1)));
    const QRect r = w->lstcds->visualItemRect(item);
    QVERIFY2(r.width() <= tela, qPrintable(QString::number(r.width())));

    // Clicking the shortened item still chooses the whole title.
    QVERIFY(f->clicarTitulo(livro));
    QCOMPARE(w->tituloEscolhido(), livro);
    QCOMPARE(CatalogoFixture::coluna(w->lstcdsarquivos, 0), QStringList({u"b.jpg"_s, u"c.jpg"_s}));
    // cell() returns the stored whole title, while the model's display text below is cut to
    // kit::kShownChars characters plus an ellipsis.
    QCOMPARE(w->lstcdsarquivos->cell(0, 1), livro); // the saved lists write the whole title
    QCOMPARE(w->lstcdsarquivos->model()->index(0, 1).data().toString(),
             livro.left(kit::kShownChars) + QChar(0x2026));

    QTest::mouseClick(w->cmdeditarcd, Qt::LeftButton);
    frmeditar* e = kit::loadedForm<frmeditar>();
    QVERIFY(e);
    QCOMPARE(e->txtantigo->text(), livro);
    QCOMPARE(e->txttitulo->text(), livro);
    QCOMPARE(e->txtcomentario->text(), u"praia"_s);
    // Saving unchanged succeeds and both rows keep the whole title.
    QTest::mouseClick(e->cmdsalvar, Qt::LeftButton);
    QCOMPARE(f->textos(), QStringList{kAtualizado});
    QCOMPARE(f->contar(livro), 2);
}

void ConsultasTest::clickedDiscShowsFilesAndSavesUnchanged() {
    f->semear(u"Arquivo morto"_s, {u"a.doc"_s, u"b.doc"_s}, u"Backup"_s, u"a"_s);
    f->semear(u"Zé"_s, {u"c.mp3"_s}, u"Músicas"_s, u"rock "_s);
    // Reads every row with its rowid, joining the fields with the unit separator (U+001F). Each
    // row then compares as one string, so any changed value or rowid shows up.
    const auto todas = [this] {
        QStringList out;
        db::Recordset rs;
        rs.open(f->banco, u"SELECT rowid, * FROM arquivos ORDER BY rowid"_s);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c)
                cells << rs.value(c).toString();
            out << cells.join(QChar(0x1f));
        }
        return out;
    };
    const QStringList antes = todas();
    frmcontrolemidia* w = f->w;
    w->cmdlistam->click();
    QVERIFY(QTest::qWaitForWindowExposed(w));

    // The mouse: a click on a title shows its files.
    QVERIFY(f->clicarTitulo(u"Arquivo morto"_s));
    QCOMPARE(w->tituloEscolhido(), u"Arquivo morto"_s);
    QCOMPARE(CatalogoFixture::coluna(w->lstcdsarquivos, 0), QStringList({u"a.doc"_s, u"b.doc"_s}));
    // The keyboard: the next title.
    w->lstcds->setFocus();
    // The Down key moves to the next title, "Zé", and its files load as they do after a click.
    QTest::keyClick(w->lstcds, Qt::Key_Down);
    QCOMPARE(CatalogoFixture::coluna(w->lstcdsarquivos, 0), QStringList{u"c.mp3"_s});
    QVERIFY(f->clicarTitulo(u"Arquivo morto"_s));
    QCOMPARE(w->lstcdsarquivos->rowCount(), 2);

    // The editor starts from the disc's own data; saving it unchanged changes no byte.
    QTest::mouseClick(w->cmdeditarcd, Qt::LeftButton);
    frmeditar* e = kit::loadedForm<frmeditar>();
    QVERIFY(e);
    QCOMPARE(e->cbodados->currentText(), u"Backup"_s);
    QCOMPARE(e->txtcomentario->text(), u"a"_s);
    QTest::mouseClick(e->cmdsalvar, Qt::LeftButton);
    QCOMPARE(f->textos(), QStringList{kAtualizado});
    // An unchanged save rewrites no value and keeps every rowid, including the comment's trailing
    // blank on the other disc.
    QCOMPARE(todas(), antes);
}

// `gravado` is the title under which the three rows of "fotos" must be found afterwards: the new
// title on success, or "fotos" when the save is refused. On success the title, type and comment
// are stored trimmed.
void ConsultasTest::editorSaves_data() {
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("comentario");
    QTest::addColumn<QString>("mensagem"); // kAtualizado when saved
    QTest::addColumn<QString>("gravado");  // the title the rows then carry
    QTest::newRow("unchanged") << "fotos"
                               << "Misto"
                               << "praia" << kAtualizado << "fotos";
    QTest::newRow("blanks around") << "  fotos  "
                                   << " Backup "
                                   << "  " << kAtualizado << "fotos";
    QTest::newRow("rename") << "Férias 2026"
                            << "Misto"
                            << "" << kAtualizado << "Férias 2026";
    QTest::newRow("apostrophe") << "Caixa d'água"
                                << "Misto"
                                << "" << kAtualizado << "Caixa d'água";
    // A rename that only changes the case of the edited disc's title is refused, just like a
    // rename to another disc's title.
    QTest::newRow("case only") << "Fotos"
                               << "Misto"
                               << "" << kNomeExiste << "fotos";
    // The match with the other disc folds case through accented capitals: "MÚSICAS" meets
    // "músicas".
    QTest::newRow("other disc") << "MÚSICAS"
                                << "Misto"
                                << "" << kNomeExiste << "fotos";
    QTest::newRow("other disc, blanks") << " músicas "
                                        << "Misto"
                                        << "" << kNomeExiste << "fotos";
    QTest::newRow("blank title") << "   "
                                 << "Misto"
                                 << ""
                                 << "É necessário digitar um nome para o CD/DVD!"
                                 << "fotos";
}

void ConsultasTest::editorSaves() {
    QFETCH(QString, titulo);
    QFETCH(QString, tipo);
    QFETCH(QString, comentario);
    QFETCH(QString, mensagem);
    QFETCH(QString, gravado);
    // "fotos" has three rows, so three rows must be found under `gravado` in every case.
    f->semear(u"fotos"_s, {u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s}, u"Misto"_s, u"praia"_s);
    f->semear(u"músicas"_s, {u"d.mp3"_s}, u"Músicas"_s, u"rock"_s);
    frmeditar* e = abrirEditor(u"fotos"_s);
    QVERIFY(e);
    e->txttitulo->setText(titulo);
    // The data type combo is editable, so the typed text is set directly, blanks included.
    e->cbodados->setEditText(tipo);
    e->txtcomentario->setText(comentario);
    e->cmdsalvar->click();
    QCOMPARE(f->textos(), QStringList{mensagem});
    const auto linhas = f->linhas(gravado);
    QCOMPARE(linhas.size(), 3);
    if (mensagem == kAtualizado) {
        QCOMPARE(f->env.messages.shown.first().title, u"Info"_s);
        for (const auto& l : linhas) {
            // The stored type and comment are the typed values after values::trimSpaces.
            QCOMPARE(l.tipodados, values::trimSpaces(tipo));
            QCOMPARE(l.comentarios, values::trimSpaces(comentario));
        }
        QVERIFY(!kit::loadedForm<frmeditar>());
        QVERIFY(f->w->piclista->isVisible());
        QVERIFY(itens(f->w->lstcds).contains(gravado));
    } else {
        // A refusal keeps the same editor open with the typed title, and the rows keep their old
        // comment.
        QCOMPARE(kit::loadedForm<frmeditar>(), e); // open, with what was typed
        QCOMPARE(e->txttitulo->text(), titulo);
        QCOMPARE(linhas.first().comentarios, u"praia"_s);
    }
    // The other disc's comment never changes, whatever the edit of "fotos" did.
    QCOMPARE(f->linhas(u"músicas"_s).first().comentarios, u"rock"_s);
}

void ConsultasTest::editorWritesEveryRowWithProgress() {
    QStringList nomes;
    for (int i = 0; i < 500; ++i)
        nomes << QStringLiteral("f%1.txt").arg(i);
    f->semear(u"grande"_s, nomes);
    f->semear(u"outro"_s, {u"x.txt"_s});
    int inicio = -1;
    QList<int> passos;
    // The editarDisco arguments are the connection, the current title, the new title, type and
    // comment, a flag, a callback given the row count at the start, a callback given each row
    // number as it is written, and an optional error text.
    const auto r = media::catalogo::editarDisco(
        f->banco, u"grande"_s, {u"Enorme"_s, u"Backup"_s, u"novo"_s}, true,
        [&](int n) { inicio = n; }, [&](int i) { passos << i; }, nullptr);
    QCOMPARE(r, media::catalogo::Edicao::Feita);
    QCOMPARE(inicio, 500);
    QCOMPARE(passos.size(), 500);
    // The progress steps run from 1 to the row count, one per row.
    QCOMPARE(passos.first(), 1);
    QCOMPARE(passos.last(), 500);
    QCOMPARE(f->contar(u"Enorme"_s), 500);
    QCOMPARE(f->contar(u"outro"_s), 1);

    // Through the editor: the progress window, without Cancel, follows the rows written.
    frmeditar* e = abrirEditor(u"Enorme"_s);
    QVERIFY(e);
    e->txttitulo->setText(u"Grande 2"_s);
    // The filter is installed only around the save, so it records the progress window that this
    // save opens.
    Progresso espiao;
    qApp->installEventFilter(&espiao);
    e->cmdsalvar->click();
    qApp->removeEventFilter(&espiao);
    QCOMPARE(f->textos().last(), kAtualizado);
    QCOMPARE(f->contar(u"Grande 2"_s), 500);
    QCOMPARE(espiao.rotulo, u"Atualizando dados ..."_s);
    // The update's progress window hides its Cancel button.
    QVERIFY(!espiao.cancelarVisivel);
    QCOMPARE(espiao.maximo, 500);
    QCOMPARE(espiao.valores.size(), 500);
    QCOMPARE(espiao.valores.first(), 1);
    QCOMPARE(espiao.valores.last(), 500);
    QVERIFY(!kit::loadedForm<frmcarregando>());

    // A failing row leaves every row as it was and says so.
    QVERIFY(f->banco->execute(
        u"CREATE TRIGGER falha BEFORE UPDATE ON arquivos WHEN NEW.nomearq = 'f250.txt' "
        "BEGIN SELECT RAISE(ABORT, 'falha simulada'); END"_s));
    QString erro;
    QCOMPARE(media::catalogo::editarDisco(f->banco, u"Grande 2"_s, {u"G3"_s, u"Misto"_s, u""_s},
                                          true, {}, {}, &erro),
             media::catalogo::Edicao::Falhou);
    QVERIFY2(erro.contains(u"falha simulada"_s), qPrintable(erro));
    // All 500 rows keep the title "Grande 2", so the rows written before the failure were undone
    // along with it.
    QCOMPARE(f->contar(u"Grande 2"_s), 500);
    // A disc with no rows left is no success.
    QCOMPARE(media::catalogo::editarDisco(f->banco, u"sumiu"_s, {u"G3"_s, u"Misto"_s, u""_s}, false,
                                          {}, {}, &erro),
             media::catalogo::Edicao::SemLinhas);
}

void ConsultasTest::editorNeverJoinsTwoDiscs() {
    // The insert keeps blanks around a title, so " fotos" and "fotos" are two discs. Saving the
    // first trims its title: it must not become the second.
    f->semear(u" fotos"_s, {u"a.jpg"_s, u"b.jpg"_s}, u"Misto"_s, u"praia"_s);
    f->semear(u"FOTOS"_s, {u"c.jpg"_s}, u"Backup"_s, u"casa"_s);
    frmeditar* e = abrirEditor(u" fotos"_s);
    QVERIFY(e);
    e->txtcomentario->setText(u"praia 2026"_s);
    QTest::mouseClick(e->cmdsalvar, Qt::LeftButton);
    QCOMPARE(f->textos(), QStringList{kNomeExiste});
    QCOMPARE(kit::loadedForm<frmeditar>(), e);
    // Both rows keep the title with its leading blank and their old comment, so nothing was merged
    // into "FOTOS".
    QCOMPARE(f->contar(u" fotos"_s), 2);
    QCOMPARE(f->linhas(u" fotos"_s).first().comentarios, u"praia"_s);
    QCOMPARE(f->contar(u"FOTOS"_s), 1);
    QCOMPARE(f->linhas(u"FOTOS"_s).first().comentarios, u"casa"_s);

    // With no other disc of that title, the blanks go as before.
    QVERIFY(f->banco->execute(u"DELETE FROM arquivos WHERE titulocd = 'FOTOS'"_s));
    // Earlier messages are cleared, so the next comparison sees only this save's message.
    f->env.messages.shown.clear();
    QTest::mouseClick(e->cmdsalvar, Qt::LeftButton);
    QCOMPARE(f->textos(), QStringList{kAtualizado});
    QCOMPARE(f->contar(u"fotos"_s), 2);
    QCOMPARE(f->linhas(u"fotos"_s).first().comentarios, u"praia 2026"_s);
}

// `achados` lists the file names expected in the results, in order. The rows below are seeded by
// `search`. A criterion matches as a case-insensitive fragment of its column, `%` and `_` act as
// LIKE wildcards, and blanks inside a criterion are kept.
void ConsultasTest::search_data() {
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("comentarios");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QStringList>("achados");
    QTest::newRow("title fragment, any case")
        << "FOT"
        << ""
        << "" << u""_s << QStringList{u"a.jpg"_s, u"b.mid"_s, u"c.midi"_s};
    QTest::newRow("type fragment")
        << ""
        << ""
        << "" << u"mis"_s << QStringList{u"a.jpg"_s, u"b.mid"_s, u"c.midi"_s};
    // "m" occurs in Misto, Músicas and Programas, but not in Backup.
    QTest::newRow("m finds three types")
        << ""
        << ""
        << "" << u"m"_s << QStringList{u"a.jpg"_s, u"b.mid"_s, u"c.midi"_s, u"d.mp3"_s, u"e.exe"_s};
    QTest::newRow("two criteria") << ""
                                  << ""
                                  << "mid" << u"misto"_s << QStringList{u"b.mid"_s, u"c.midi"_s};
    // A comment of two blanks matches only "dois  blanks", which has two blanks in a row.
    QTest::newRow("blanks in a criterion count") << ""
                                                 << "  "
                                                 << "" << u"m"_s << QStringList{u"d.mp3"_s};
    QTest::newRow("percent is a wildcard")
        << ""
        << ""
        << "%.mid" << u""_s << QStringList{u"b.mid"_s, u"c.midi"_s};
    QTest::newRow("apostrophe is plain") << "d'á"
                                         << ""
                                         << "" << u""_s << QStringList{u"f.txt"_s};
    // g.txt has only a name and a title. Its NULL columns keep it out of any search with a
    // criterion, so "g.t" finds nothing.
    QTest::newRow("no null column found") << ""
                                          << ""
                                          << "g.t"
                                          << "" << QStringList{};
    // The name criterion goes through the index of names: same rules as the other columns.
    QTest::newRow("name, accented capitals") << ""
                                             << ""
                                             << "CANÇÃO" << u""_s << QStringList{u"Canção.wav"_s};
    QTest::newRow("name, ASCII capitals") << ""
                                          << ""
                                          << ".WAV" << u""_s << QStringList{u"Canção.wav"_s};
    // "_" stands for exactly one character, so "c._id" matches the ".mid" inside "c.midi" and no
    // other name.
    QTest::newRow("name, underscore is one character")
        << ""
        << ""
        << "c._id" << u""_s << QStringList{u"c.midi"_s};
    QTest::newRow("name and title") << "ROCK"
                                    << ""
                                    << "." << u""_s << QStringList{u"d.mp3"_s};
    // "a%o" matches the "a" then "o" in "Canção" with any characters between them.
    QTest::newRow("name, percent inside") << ""
                                          << ""
                                          << "a%o" << u""_s << QStringList{u"Canção.wav"_s};
    QTest::newRow("name not there") << ""
                                    << ""
                                    << "canção.mp3"
                                    << "" << QStringList{};
}

void ConsultasTest::search() {
    QFETCH(QString, titulo);
    QFETCH(QString, comentarios);
    QFETCH(QString, nome);
    QFETCH(QString, tipo);
    QFETCH(QStringList, achados);
    f->semear(u"Fotos"_s, {u"a.jpg"_s, u"b.mid"_s, u"c.midi"_s}, u"Misto"_s, u"praia"_s);
    f->semear(u"Rock"_s, {u"d.mp3"_s}, u"Músicas"_s, u"dois  blanks"_s);
    f->semear(u"Jogos"_s, {u"e.exe"_s}, u"Programas"_s, u""_s);
    f->semear(u"Caixa d'água"_s, {u"f.txt"_s}, u"Backup"_s, u"x"_s);
    // A row holding only a name and a title; its other columns stay NULL.
    QVERIFY(f->banco->execute(u"INSERT INTO arquivos (nomearq, titulocd) VALUES ('g.txt', 'G')"_s));
    // Written as any other client would, with plain SQL (and later renamed).
    QVERIFY(f->banco->execute(u"INSERT INTO arquivos (nomearq, titulocd, comentarios, tipodados) "
                              "VALUES ('velho.wav', 'Sons', 'c', 'Texto')"_s));
    QVERIFY(f->banco->execute(u"UPDATE arquivos SET nomearq = 'Canção.wav' WHERE nomearq = "
                              "'velho.wav'"_s));
    frmcontrolemidia* w = f->w;
    w->cmdlocalizarm->click();
    w->txtltitulo->setText(titulo);
    w->txtlcomentarios->setText(comentarios);
    w->txtlnome->setText(nome);
    w->cboldados->setEditText(tipo);
    w->cmdlocalizar->click();
    // These results are small enough that no progress window is left open.
    QVERIFY(!kit::loadedForm<frmcarregando>());
    QCOMPARE(CatalogoFixture::coluna(w->lstlocalizar, 0), achados);
    // When nothing is found, the message is shown and the criteria stay in their fields.
    if (achados.isEmpty()) {
        QCOMPARE(f->textos(), QStringList{kNadaCriterios});
        QCOMPARE(w->txtlnome->text(), nome); // criteria kept
        return;
    }
    QVERIFY(f->env.messages.shown.isEmpty());
    // After a search that finds rows, every criterion field is emptied, and the combo keeps its
    // five items.
    for (const QString& c : {w->txtltitulo->text(), w->txtlcomentarios->text(), w->txtlnome->text(),
                             w->cboldados->currentText()})
        QCOMPARE(c, QString());
    QCOMPARE(w->cboldados->count(), 5);
    // Icons without "MID": .mid is other, .midi sound.
    const QStringList nomes = CatalogoFixture::coluna(w->lstlocalizar, 0);
    // A .mid row gets icon 3 and a .midi row icon 1 in the search results.
    if (nomes.contains(u"b.mid"_s)) {
        QCOMPARE(media::iconeDaLinha(w->lstlocalizar, int(nomes.indexOf(u"b.mid"_s))), 3);
        QCOMPARE(media::iconeDaLinha(w->lstlocalizar, int(nomes.indexOf(u"c.midi"_s))), 1);
    }
}

namespace {

// The file names a search gives, in order.
QStringList nomesDaBusca(const media::catalogo::Busca& b) {
    // Runs the search's SQL with its parameters on `conexao`. A failure returns a single "ERRO: "
    // entry, so the comparison shows the error instead of an empty list.
    db::Query q;
    QStringList out;
    if (!q.open(conexao, b.sql, b.parametros))
        return {QStringLiteral("ERRO: ") + q.lastError()};
    while (q.next())
        out << q.text(0);
    return out;
}

// The file names the search through the names in memory gives, in order.
QStringList nomesPelaMemoria(const QString& titulo, const QString& comentarios, const QString& nome,
                             const QString& tipo, bool* pelosNomes = nullptr) {
    // abrirBusca opens the search on the query. Through `pelosNomes`, it also reports whether the
    // names kept in memory chose the rows.
    db::Query q;
    if (!media::catalogo::abrirBusca(q, conexao, titulo, comentarios, nome, tipo, pelosNomes))
        return {QStringLiteral("ERRO: ") + q.lastError()};
    QStringList out;
    while (q.next())
        out << q.text(0);
    return out;
}

} // namespace

void ConsultasTest::searchThroughTheNamesInMemory_data() {
    // Every row of search_data is reused, so the in-memory search must agree with the SQL search
    // on all of them, plus the rows below.
    search_data();
    QTest::newRow("name, underscore and percent")
        << ""
        << ""
        << "_.m%"
        << "" << QStringList{u"b.mid"_s, u"c.midi"_s, u"d.mp3"_s};
    // KELVIN SIGN (U+212A) has to match the "K" of K.TXT, as the SQL search does.
    QTest::newRow("name, Kelvin sign folds onto k")
        << ""
        << "" << QString::fromUtf8("\u212A") << "" << QStringList{u"K.TXT"_s};
}

// The names kept in memory give exactly the rows of the SQL search.
void ConsultasTest::searchThroughTheNamesInMemory() {
    QFETCH(QString, titulo);
    QFETCH(QString, comentarios);
    QFETCH(QString, nome);
    QFETCH(QString, tipo);
    QFETCH(QStringList, achados);
    f->semear(QStringLiteral("Fotos"),
              {QStringLiteral("a.jpg"), QStringLiteral("b.mid"), QStringLiteral("c.midi")},
              QStringLiteral("Misto"), QStringLiteral("praia"));
    f->semear(QStringLiteral("Rock"), {QStringLiteral("d.mp3")}, QStringLiteral("Músicas"),
              QStringLiteral("dois  blanks"));
    f->semear(QStringLiteral("Jogos"), {QStringLiteral("e.exe")}, QStringLiteral("Programas"),
              QString());
    f->semear(QStringLiteral("Caixa d'água"), {QStringLiteral("f.txt")}, QStringLiteral("Backup"),
              QStringLiteral("x"));
    QVERIFY(f->banco->execute(
        QStringLiteral("INSERT INTO arquivos (nomearq, titulocd) VALUES ('g.txt', 'G')")));
    // The extra rows include K.TXT and a row whose name is NULL. The in-memory search must skip
    // the NULL name as the SQL search does.
    QVERIFY(f->banco->execute(
        QStringLiteral("INSERT INTO arquivos (nomearq, titulocd, comentarios, tipodados) VALUES "
                       "('Canção.wav', 'Sons', 'c', 'Texto'), ('K.TXT', 'K', 'c', 'Texto'), "
                       "(NULL, 'Sem nome', 'c', 'Texto')")));
    // The connection is opened after all the seeding, so its names are read with every row already
    // present.
    abrirConexao();
    const auto sql = media::catalogo::busca(titulo, comentarios, nome, tipo);
    bool pelosNomes = false;
    QCOMPARE(nomesPelaMemoria(titulo, comentarios, nome, tipo, &pelosNomes), achados);
    // The names in memory choose the rows exactly when a name criterion is given.
    QCOMPARE(pelosNomes, !nome.isEmpty()); // the names in memory chose the rows
    QCOMPARE(nomesDaBusca(sql), achados);
}

// Rows written after a first search, by another connection with plain SQL or by this one, are
// found by the next; a row deleted or renamed is not.
void ConsultasTest::namesInMemoryFollowEveryWrite() {
    f->semear(QStringLiteral("Fotos"), {QStringLiteral("praia.jpg"), QStringLiteral("serra.jpg")});
    abrirConexao();
    // The lambda appends a marker when the names in memory were not used, so such a search fails
    // the comparison visibly.
    const auto busca = [](const QString& nome) {
        bool pelosNomes = false;
        QStringList achados = nomesPelaMemoria(QString(), QString(), nome, QString(), &pelosNomes);
        if (!pelosNomes)
            achados << QStringLiteral("(sem os nomes em memória)");
        return achados;
    };
    QCOMPARE(busca(QStringLiteral("JPG")),
             QStringList({QStringLiteral("praia.jpg"), QStringLiteral("serra.jpg")}));
    // The row is written through f->banco, a connection other than `conexao`, and the next search
    // must still see it.
    QVERIFY(f->banco->execute(
        QStringLiteral("INSERT INTO arquivos (nomearq, titulocd, tipodados, comentarios) VALUES "
                       "('rio.jpg', 'Fotos', 'Misto', '')")));
    QCOMPARE(busca(QStringLiteral("jpg")),
             QStringList({QStringLiteral("praia.jpg"), QStringLiteral("serra.jpg"),
                          QStringLiteral("rio.jpg")}));
    QVERIFY(f->banco->execute(QStringLiteral("DELETE FROM arquivos WHERE nomearq = 'serra.jpg'")));
    QVERIFY(f->banco->execute(
        QStringLiteral("UPDATE arquivos SET nomearq = 'rio.png' WHERE nomearq = 'rio.jpg'")));
    QCOMPARE(busca(QStringLiteral("jpg")), QStringList({QStringLiteral("praia.jpg")}));
    // This write goes through `conexao` itself.
    QVERIFY(conexao->execute(
        QStringLiteral("INSERT INTO arquivos (nomearq, titulocd, tipodados, comentarios) VALUES "
                       "('mar.JPG', 'Fotos', 'Misto', '')")));
    QCOMPARE(busca(QStringLiteral("jpg")),
             QStringList({QStringLiteral("praia.jpg"), QStringLiteral("mar.JPG")}));
    // Another connection object (the kept one let go) reads the names again.
    fecharConexao();
    abrirConexao();
    QCOMPARE(busca(QStringLiteral("png")), QStringList({QStringLiteral("rio.png")}));
}

// More names found than a query lists in its text: they pass through a temporary table of the
// connection, the rows are still exactly those of the SQL search, nothing reaches the data
// file and the connection is left idle for the next action.
void ConsultasTest::manyNamesFoundInMemory() {
    QStringList nomes;
    // 700 names, more than the in-memory search can list in a query's text, so the found rows pass
    // through a temporary table.
    for (int i = 0; i < 700; ++i)
        nomes << QStringLiteral("foto%1.jpg").arg(i);
    f->semear(QStringLiteral("Fotos"), nomes);
    f->semear(QStringLiteral("Sons"), {QStringLiteral("a.mp3")});
    abrirConexao();
    const auto busca = [](const QString& nome) {
        const auto sql = media::catalogo::busca(QString(), QString(), nome, QString());
        return std::make_pair(nomesPelaMemoria(QString(), QString(), nome, QString()),
                              nomesDaBusca(sql));
    };
    auto [memoria, sql] = busca(QStringLiteral("JPG"));
    QCOMPARE(memoria.size(), 700);
    QCOMPARE(memoria, sql);
    // After the search the connection is idle, with no statement left open.
    QVERIFY(conexao->isIdle());
    QVERIFY(f->banco->execute(
        QStringLiteral("UPDATE arquivos SET nomearq = 'foto0.png' WHERE nomearq = 'foto0.jpg'")));
    std::tie(memoria, sql) = busca(QStringLiteral("foto1"));
    QCOMPARE(memoria.size(), 111); // foto1, foto10 to foto19, foto100 to foto199
    QCOMPARE(memoria, sql);
    std::tie(memoria, sql) = busca(QStringLiteral("jpg"));
    QCOMPARE(memoria.size(), 699);
    QCOMPARE(memoria, sql);
    // The temporary table "arquivos_achados" never appears in the data file's sqlite_master.
    QCOMPARE(f->banco
                 ->scalar(QStringLiteral(
                     "SELECT count(*) FROM sqlite_master WHERE name = 'arquivos_achados'"))
                 .toInt(),
             0);
    // Searched inside a transaction of the caller's: the same rows, and the transaction with
    // its pending row is left as it was.
    QVERIFY(conexao->begin());
    QVERIFY(conexao->execute(
        QStringLiteral("INSERT INTO arquivos (nomearq, titulocd, tipodados, comentarios) "
                       "VALUES ('novo.jpg', 'Fotos', 'Misto', '')")));
    std::tie(memoria, sql) = busca(QStringLiteral("jpg"));
    // The search sees the pending novo.jpg, so 699 plus 1 gives 700, and it leaves the caller's
    // transaction open.
    QCOMPARE(memoria.size(), 700);
    QCOMPARE(memoria, sql);
    QVERIFY(conexao->inTransaction());
    QVERIFY(conexao->rollback());
    // After the rollback, only the 699 committed .jpg names are left.
    QCOMPARE(conexao
                 ->scalar(QStringLiteral("SELECT count(*) FROM arquivos WHERE nomearq LIKE "
                                         "'%jpg'"))
                 .toInt(),
             699);
}

// A search clicked while the worker is still reading the names waits for the rest of the reading
// and gives exactly the rows of the SQL search.
void ConsultasTest::searchWhileTheNamesAreBeingRead() {
    QStringList fotos;
    for (int i = 0; i < 200; ++i)
        fotos << QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
    f->semear(u"Fotos"_s, fotos);
    // "img_0007.mp3" must match "img_000" regardless of case, while "Ímg_0001.wav" begins with an
    // accented letter and must not match.
    f->semear(u"Sons"_s, {u"img_0007.mp3"_s, u"Ímg_0001.wav"_s});
    // The worker is held while it reads the names. The search below releases it when the search
    // starts waiting.
    reabrirObservando(Etapa::Lendo);
    localizarNome(u"img_000"_s);
    // The worker was held at Lendo. The search waited, then the names were read and confirmed.
    QCOMPARE(etapas->lista(),
             QList<Etapa>({Etapa::Lendo, Etapa::Aguardando, Etapa::Lidos, Etapa::Confirmados}));
    const QStringList sql =
        nomesDaBusca(media::catalogo::busca(QString(), QString(), u"img_000"_s, QString()));
    QCOMPARE(sql.size(), 11); // IMG_0000.JPG to IMG_0009.JPG and img_0007.mp3
    QCOMPARE(CatalogoFixture::coluna(f->w->lstlocalizar, 0), sql);
}

// Rows another program wrote, renamed and removed after the names were read, and before the
// search, are seen by it: the names read before those writes are read again.
void ConsultasTest::writeAfterTheReadingIsSeen() {
    f->semear(u"Fotos"_s, {u"praia.jpg"_s, u"serra.jpg"_s, u"rio.jpg"_s});
    // The worker is held just after reading the names. The three writes below happen while it is
    // held.
    reabrirObservando(Etapa::Lidos);
    QVERIFY(f->banco->execute(
        u"INSERT INTO arquivos (nomearq, titulocd, tipodados, comentarios) VALUES ('mar.JPG', "
        "'Fotos', 'Misto', '')"_s));
    QVERIFY(f->banco->execute(u"UPDATE arquivos SET nomearq = 'serra.png' WHERE nomearq = "
                              "'serra.jpg'"_s));
    QVERIFY(f->banco->execute(u"DELETE FROM arquivos WHERE nomearq = 'rio.jpg'"_s));
    localizarNome(u"jpg"_s);
    QCOMPARE(CatalogoFixture::coluna(f->w->lstlocalizar, 0),
             QStringList({u"praia.jpg"_s, u"mar.JPG"_s}));
    const QList<Etapa> vistas = etapas->lista();
    // The names are read, the search waits, and the names are read a second time because of the
    // writes made after the first reading.
    QCOMPARE(vistas.mid(0, 3), QList<Etapa>({Etapa::Lendo, Etapa::Lidos, Etapa::Aguardando}));
    QCOMPARE(vistas.count(Etapa::Lidos), 2);
    QCOMPARE(vistas.last(), Etapa::Confirmados);
}

// Closing the window while the worker is inside its reading stops it there: the window goes at
// once, the names are never handed over and nothing is kept.
void ConsultasTest::closingWhileTheNamesAreRead() {
    f->semear(u"Fotos"_s, {u"praia.jpg"_s});
    // The worker is held inside its reading. Closing the window makes it stop, which releases it.
    reabrirObservando(Etapa::Lendo);
    kit::unloadForm(f->w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!kit::loadedForm<frmcontrolemidia>());
    // Only Lendo and Parando appear: the worker stops without the reading ever finishing.
    QCOMPARE(etapas->lista(), QList<Etapa>({Etapa::Lendo, Etapa::Parando}));
    QCOMPARE(media::catalogo::memoriaDosNomes().usada, std::size_t(0));
}

// A catalogue large enough to be read in parts side by side, its names repeated across the
// parts' bounds: every search still gives exactly the rows of the SQL search, and the names
// take at most 1.6 times their own text.
void ConsultasTest::largeCatalogueReadInParts() {
    constexpr int kLinhas = 40000;
    {
        // All 40000 inserts are committed in one transaction.
        db::Transaction tx(*f->banco);
        // Each name takes one of 5000 values, so each appears 8 times, under titles "Disco 0" to
        // "Disco 7". Every name is "Foto_" plus five digits plus ".JPG", 14 characters long.
        for (int i = 0; i < kLinhas; ++i)
            QVERIFY(f->banco->execute(
                u"INSERT INTO arquivos (nomearq, titulocd, tipodados, comentarios) VALUES (?, ?, "
                "'Misto', '')"_s,
                {QStringLiteral("Foto_%1.JPG").arg(i % 5000, 5, 10, QLatin1Char('0')),
                 QStringLiteral("Disco %1").arg(i / 5000)}));
        QVERIFY(tx.commit());
    }
    abrirConexao();
    // The fragments cover a case-insensitive name start, a name's end, an underscore wildcard, the
    // shared extension and a fragment that matches nothing.
    for (const QString& nome : {u"foto_0001"_s, u"04999."_s, u"4_9"_s, u".jpg"_s, u"nada"_s}) {
        bool pelosNomes = false;
        const QStringList memoria =
            nomesPelaMemoria(QString(), QString(), nome, QString(), &pelosNomes);
        QVERIFY2(pelosNomes, qPrintable(nome));
        QCOMPARE(memoria,
                 nomesDaBusca(media::catalogo::busca(QString(), QString(), nome, QString())));
    }
    const auto memoria = media::catalogo::memoriaDosNomes();
    // The text held equals 40000 names of 14 characters each, so repeated names are each counted.
    QCOMPARE(memoria.texto, std::size_t(kLinhas * 14));
    QVERIFY2(double(memoria.usada) <= 1.6 * double(memoria.texto),
             qPrintable(QString::number(memoria.usada)));
    // Splitting into parts needs more than one hardware thread, so the check applies only then.
    if (std::thread::hardware_concurrency() > 1)
        QVERIFY(memoria.partes > 1);
}

void ConsultasTest::blankCriteriaListEverything() {
    frmcontrolemidia* w = f->w;
    // Criteria made only of blanks count as none, so on an empty catalog they give kNadaTudo.
    w->txtltitulo->setText(u"   "_s);
    w->cboldados->setEditText(u" "_s);
    w->cmdlocalizar->click();
    QCOMPARE(f->textos(), QStringList{kNadaTudo});
    QCOMPARE(w->txtltitulo->text(), u"   "_s); // nothing found: kept
    f->semear(u"Fotos"_s, {u"a.jpg"_s});
    // A row with only a name. Blank criteria still list it, unlike a search with a name criterion.
    QVERIFY(f->banco->execute(u"INSERT INTO arquivos (nomearq) VALUES ('sem-titulo.txt')"_s));
    w->cmdlocalizar->click();
    QCOMPARE(CatalogoFixture::coluna(w->lstlocalizar, 0),
             QStringList({u"a.jpg"_s, u"sem-titulo.txt"_s}));
    QCOMPARE(w->lstlocalizar->cell(1, 1), QString()); // a null cell stays empty
    QCOMPARE(w->txtltitulo->text(), QString());
    // "Exibir Tudo" ignores the criteria and empties them.
    w->txtlnome->setText(u"nada disso"_s);
    w->cmdlexibirtudo->click();
    QCOMPARE(w->lstlocalizar->rowCount(), 2);
    QCOMPARE(w->txtlnome->text(), QString());
}

void ConsultasTest::nothingFound() {
    frmcontrolemidia* w = f->w;
    w->cmdlexibirtudo->click();
    w->txtlnome->setText(u"x"_s);
    w->cmdlocalizar->click();
    // The full listing of the empty catalog gives kNadaTudo, and the search with a criterion gives
    // kNadaCriterios, both titled "Localizar".
    QCOMPARE(f->textos(), QStringList({kNadaTudo, kNadaCriterios}));
    for (const auto& m : f->env.messages.shown) {
        QCOMPARE(m.title, u"Localizar"_s);
        QCOMPARE(m.icon, MsgIcon::Information);
    }
    QCOMPARE(w->lstlocalizar->rowCount(), 0);
    QVERIFY(!kit::loadedForm<frmcarregando>());
    // A search the data file cannot answer says so, rather than "nothing found".
    QVERIFY(f->banco->execute(u"ALTER TABLE arquivos RENAME TO arquivos_velho"_s));
    w->txtlnome->setText(u"x"_s);
    w->cmdlocalizar->click();
    QCOMPARE(f->env.messages.shown.last().title, u"Erro"_s);
    QVERIFY(f->textos().last().startsWith(u"Ocorreu o seguinte erro: "_s));
}

void ConsultasTest::cancelDuringTheListing() {
    QStringList nomes;
    for (int i = 0; i < 10; ++i)
        nomes << QStringLiteral("f%1.txt").arg(i);
    f->semear(u"Dez"_s, nomes);
    frmcontrolemidia* w = f->w;
    auto* t = new QTimer(w);
    t->setInterval(0);
    // After three rows are listed, the callback clicks Cancel once if the progress window is
    // loaded, then stops the timer.
    connect(t, &QTimer::timeout, t, [w, t] {
        if (w->lstlocalizar->rowCount() < 3)
            return;
        if (auto* p = kit::loadedForm<frmcarregando>())
            p->cmdcancelar->click();
        t->stop();
    });
    t->start();
    w->txtlnome->setText(u"f"_s);
    w->cmdlocalizar->click();
    QVERIFY(cancelarCarregamento);
    // Exactly three rows remain: no row is added once the cancel is seen.
    QCOMPARE(w->lstlocalizar->rowCount(), 3);
    QVERIFY(f->env.messages.shown.isEmpty());
    // The criteria are emptied even though the search was cancelled.
    QCOMPARE(w->txtlnome->text(), QString());
    QVERIFY(!kit::loadedForm<frmcarregando>());
}

void ConsultasTest::cancelStopsALongFullListing() {
    constexpr int kLinhas = 50000;
    {
        db::Transaction tx(*f->banco);
        for (int i = 0; i < kLinhas; ++i)
            QVERIFY(f->banco->execute(
                u"INSERT INTO arquivos (nomearq, titulocd, LocalArq, tamanho, criacao, tipomidia, "
                "tipodados, comentarios) VALUES (?, 'Grande', ?, '0,01 MB', '2026/12/14', "
                "'Arquivo TXT', 'Misto', '')"_s,
                {QStringLiteral("f%1.txt").arg(i), QStringLiteral("/m/f%1.txt").arg(i)}));
        QVERIFY(tx.commit());
    }
    // Events every few milliseconds, as a user's long load lets them run.
    kit::EventThrottle::intervalMs() = 5;
    frmcontrolemidia* w = f->w;
    int visto = -1;
    auto* t = new QTimer(w);
    t->setInterval(0);
    // The callback records how many rows were listed when it pressed Cancel. The final count must
    // be at least that and below the total.
    connect(t, &QTimer::timeout, t, [w, t, &visto] {
        if (w->lstlocalizar->rowCount() == 0)
            return;
        visto = w->lstlocalizar->rowCount();
        if (auto* p = kit::loadedForm<frmcarregando>())
            p->cmdcancelar->click();
        t->stop();
    });
    t->start();
    w->cmdlexibirtudo->click();
    // The interval is set back to 0 after the listing, so later cases run with events unthrottled
    // again.
    kit::EventThrottle::intervalMs() = 0;
    QVERIFY(cancelarCarregamento);
    QVERIFY(visto > 0);
    // The load stopped at the Cancel: the rows read up to then, and no more.
    QVERIFY2(w->lstlocalizar->rowCount() < kLinhas,
             qPrintable(QString::number(w->lstlocalizar->rowCount())));
    QVERIFY(w->lstlocalizar->rowCount() >= visto);
    // The first row carries its name and its date in day/month/year form, which shows the listing
    // filled whole rows before it stopped.
    QCOMPARE(w->lstlocalizar->cell(0, 0), u"f0.txt"_s);
    QCOMPARE(w->lstlocalizar->cell(0, 7), u"14/12/2026"_s);
    QVERIFY(f->env.messages.shown.isEmpty());
    QVERIFY(!kit::loadedForm<frmcarregando>());
    QVERIFY(!w->ocupado());
}

void ConsultasTest::clear() {
    f->semear(u"Fotos"_s, {u"a.jpg"_s});
    frmcontrolemidia* w = f->w;
    // The full listing fills the results, so "Limpar" has rows to remove.
    w->cmdlexibirtudo->click();
    w->txtltitulo->setText(u"a"_s);
    w->txtlcomentarios->setText(u"b"_s);
    w->txtlnome->setText(u"c"_s);
    // Index 2 selects one of the five data types, so the clear must empty the combo's current text
    // too.
    w->cboldados->setCurrentIndex(2);
    w->cmdllimpar->click();
    QCOMPARE(w->lstlocalizar->rowCount(), 0);
    for (const QString& c : {w->txtltitulo->text(), w->txtlcomentarios->text(), w->txtlnome->text(),
                             w->cboldados->currentText()})
        QCOMPARE(c, QString());
    QCOMPARE(w->cboldados->count(), 5);
    QVERIFY(f->env.messages.shown.isEmpty());
}

// A data type typed in part (a search criterion, an edited disc's type) is kept as typed:
// the list offers its five items, it never completes what the user typed.
void ConsultasTest::typedDataTypeIsKeptAsTyped() {
    f->semear(u"Fotos"_s, {u"a.jpg"_s}, u"Misto"_s, u"praia"_s);
    frmcontrolemidia* w = f->w;
    w->cmdlocalizarm->click();
    // Keyboard events only reach a widget in the active window, so the case waits until the window
    // is active.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->cboldados->setFocus();
    QTest::keyClicks(w->cboldados->lineEdit(), u"Vid"_s);
    // Tab leaves the field. The text "Vid" stays as typed instead of being completed to one of the
    // combo's items.
    QTest::keyClick(w->cboldados->lineEdit(), Qt::Key_Tab);
    QCOMPARE(w->cboldados->currentText(), u"Vid"_s);

    frmeditar* e = abrirEditor(u"Fotos"_s);
    QVERIFY(e);
    e->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(e));
    e->cbodados->setFocus();
    e->cbodados->lineEdit()->clear();
    QTest::keyClicks(e->cbodados->lineEdit(), u"back"_s);
    QTest::keyClick(e->cbodados->lineEdit(), Qt::Key_Tab);
    // In the editor too, "back" stays as typed, not completed to "Backup".
    QCOMPARE(e->cbodados->currentText(), u"back"_s);
}
PANDORIM_TEST_MAIN(ConsultasTest)
#include "test_consultas.moc"
