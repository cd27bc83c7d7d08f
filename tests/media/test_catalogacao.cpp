// The catalog window's panels and the cataloguing of a folder tree offered as a volume: the
// scan, its preview, the insert in one transaction, the checks before them and cancelling.

#include "catalogofixture.h"
#include "comum/ajudantes.h"
#include "media/iconetipoarquivo.h"
#include "shell/procedimentos.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace testing_support;
using platform::MsgAnswer;
using platform::MsgIcon;

namespace {

const QString kSucesso =
    QStringLiteral("Todos os arquivos foram incluídos com sucesso no banco de dados");
const QString kExiste =
    QStringLiteral("Já existe um cd-rom cadastrado com este nome, selecione outro nome!");
const QString kHD = QStringLiteral("Não é possível catalogar os arquivos do HD, por favor "
                                   "selecione um drive como cd-rom, dvd-rom, etc.");
const QString kIlegivel =
    QStringLiteral("Não foi possível ler está unidade de cd-rom/dvd-rom verifique se o "
                   "cd-rom/dvd-rom está inserido na unidade e tente novamente!");

// A tree A/B and C beside root files, with hidden entries that must be left out.
const QList<ArquivoDeTeste> kArvore = {
    {u"leia.txt"_s, 10},   {u"musica.mp3"_s, 1572864},      {u".oculto.txt"_s, 3},
    {u"A/tema.mid"_s, 0},  {u"A/B/pagina.html"_s, 1048576}, {u"C/backup.tar.gz"_s, 5},
    {u"C/tema.midi"_s, 7}, {u".escondida/x.txt"_s, 1}};

// Runs `acao` at every pass of the event loop until it returns true.
void quando(QObject* dono, std::function<bool()> acao) {
    // The interval of 0 makes the timer fire whenever the event loop gets control. The action
    // therefore runs only while events are being processed, as they are inside f->catalogar here.
    // Parenting the timer to `dono` ties its lifetime to that object.
    auto* t = new QTimer(dono);
    t->setInterval(0);
    // The timer itself is the connection's context. Stopping it is the only end the loop has; a
    // callback that never returns true keeps polling until `dono` is destroyed.
    QObject::connect(t, &QTimer::timeout, t, [t, acao] {
        if (acao())
            t->stop();
    });
    t->start();
}

// This acts only while the progress form frmcarregando is loaded. Otherwise it does nothing, so a
// `quando` loop simply tries again on the next pass.
void clicarCancelar() {
    if (auto* p = kit::loadedForm<frmcarregando>())
        p->cmdcancelar->click();
}

// The window marks the active panel's menu button through the palette's Button role. The tests
// expect (255, 224, 192) on the active button and (255, 255, 192) on the others.
QColor corDe(const QPushButton* b) {
    return b->palette().color(QPalette::Button);
}

} // namespace

// Each private slot is a Qt Test case. init and cleanup run around every one of them, so each case
// starts from a new fixture and a new file tree.
class CatalogacaoTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensOnTheStartPanel();
    void panelSwitching();
    void openedByTheMainWindowsProcedure();
    void cataloguesTheTree();
    void insertCounterShowsEveryRow();
    void previewStoresNothingAndLeavesMidiOut();
    void titleChecks_data();
    void titleChecks();
    void systemVolumeIsRefused();
    void unreadableDriveKeepsThePreviousList();
    void cancelDuringTheWalk();
    void cancelDuringTheListing();
    void insertFailureStoresNothing();
    void closingTheWindowDuringTheInsertStoresNothing();
    void emptyFolderStoresNothing();
    void otherFolderChoice();
    void discMountedWhileThePanelShows();
    void namesThatAreNotUtf8();

private:
    // Rebuilt by init and destroyed by cleanup. A case may replace f->w with another window, and
    // the fixture then works with that one.
    std::unique_ptr<CatalogoFixture> f;
};

// Writes kArvore under the fixture's root and selects that root as the disc. If the selection
// fails, the QVERIFY fails the case before its body runs.
void CatalogacaoTest::init() {
    f = std::make_unique<CatalogoFixture>();
    f->criar(kArvore);
    QVERIFY(f->escolherDisco());
}

// Destroying the fixture here means no window, timer or database survives into the next case.
void CatalogacaoTest::cleanup() {
    f.reset();
}

void CatalogacaoTest::opensOnTheStartPanel() {
    frmcontrolemidia* w = f->w;
    QCOMPARE(w->windowTitle(), u"Controle de arquivos em CD e DVD"_s);
    QVERIFY(w->picprincipal->isVisible());
    QVERIFY(!w->piclista->isVisible() && !w->picincluir->isVisible() &&
            !w->piclocalizar->isVisible());
    // The start button carries the active colour and the list button the inactive one, the same
    // pair panelSwitching checks for every button.
    QCOMPARE(corDe(w->cmdprincipalm), QColor(255, 224, 192));
    QCOMPARE(corDe(w->cmdlistam), QColor(255, 255, 192));
    // Nothing is loaded before "Lista de CD/DVD".
    QCOMPARE(w->lstcds->count(), 0);
    QCOMPARE(w->txtititulo->text(), u"Título do cd/dvd"_s);
    QCOMPARE(w->cboidados->currentText(), u"Misto"_s);
    QCOMPARE(w->cboldados->currentText(), QString());
    // The type combo used for searching has five items but starts with empty text, so a search
    // does not filter by type by default.
    QCOMPARE(w->cboldados->count(), 5);
    // The drive selector: the volumes, then "Outra pasta…"; it starts on the current one.
    QCOMPARE(w->driverlocal->itemText(w->driverlocal->count() - 1), u"Outra pasta…"_s);
    // A count of 3 means two volume entries come before the trailing "Outra pasta…" entry.
    QCOMPARE(w->driverlocal->count(), 3);
}

// Each pair is clicked in turn. Every time, only that pair's panel may be visible and only its
// button may carry the active colour.
void CatalogacaoTest::panelSwitching() {
    frmcontrolemidia* w = f->w;
    f->semear(u"Fotos"_s, {u"a.jpg"_s});
    const struct {
        QPushButton* botao;
        QFrame* painel;
    } casos[] = {{w->cmdincluirm, w->picincluir},
                 {w->cmdlocalizarm, w->piclocalizar},
                 {w->cmdlistam, w->piclista},
                 {w->cmdprincipalm, w->picprincipal}};
    // Text typed into the search panel before switching. It must survive all four switches.
    w->txtlnome->setText(u"guardado"_s);
    for (const auto& c : casos) {
        c.botao->click();
        for (const auto& o : casos) {
            QCOMPARE(o.painel->isVisible(), o.painel == c.painel);
            QCOMPARE(corDe(o.botao),
                     o.botao == c.botao ? QColor(255, 224, 192) : QColor(255, 255, 192));
        }
    }
    // Switching keeps what the panels hold; the disc list was loaded on its way.
    QCOMPARE(w->txtlnome->text(), u"guardado"_s);
    // One disc was seeded, so one title means the list button loaded the titles when its panel was
    // shown.
    QCOMPARE(w->lstcds->count(), 1);
    // Each press of "Lista de CD/DVD" reloads the titles.
    f->semear(u"Backup"_s, {u"b.zip"_s});
    // carregarlista is the method behind the list button. Calling it after a second disc is seeded
    // must show both titles.
    w->carregarlista();
    QCOMPARE(w->lstcds->count(), 2);
    QVERIFY(w->piclista->isVisible());
    w->carregarloc();
    QVERIFY(w->piclocalizar->isVisible());
}

// The window is unloaded and its deferred delete is flushed, so no frmcontrolemidia is left. The
// shell procedure must then create and show one on its own.
void CatalogacaoTest::openedByTheMainWindowsProcedure() {
    kit::unloadForm(f->w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!kit::loadedForm<frmcontrolemidia>());
    QVERIFY(shell::chamar(shell::Procedimento::abrirFrmcontrolemidia));
    auto* w = kit::loadedForm<frmcontrolemidia>();
    QVERIFY(w && w->isVisible());
    // The new window is handed to the fixture so that later steps and cleanup act on the live
    // window, not on the deleted one.
    f->w = w;
}

// The title and the comment carry blanks around them. The stored rows below must keep them exactly
// as typed.
void CatalogacaoTest::cataloguesTheTree() {
    f->catalogar(u" Fotos de 2026 "_s, u"Backup"_s, u"  férias  "_s);
    QCOMPARE(f->textos(), QStringList{kSucesso});
    QCOMPARE(f->env.messages.shown.last().title, u"Adicionar"_s);
    QCOMPARE(f->env.messages.shown.last().icon, MsgIcon::Information);
    QVERIFY(!kit::loadedForm<frmcarregando>());
    QVERIFY(!kit::loadedForm<frmadicionando>());
    // Six files: the tree has eight entries, minus ".oculto.txt" and everything under
    // ".escondida".
    QCOMPARE(f->w->lblstat->text(), u"6 arquivos."_s);

    // The queue: root, then A and C, then A/B; hidden folders are not walked.
    const QString r = f->raiz();
    // Folders are queued breadth-first: the root, then its subfolders A and C, then A's subfolder
    // B.
    QCOMPARE(f->w->filaPastas(), QStringList({r, r + u"/A"_s, r + u"/C"_s, r + u"/A/B"_s}));
    // The scan list follows the queue, folder by folder; hidden files are left out.
    QStringList pastas;
    // Column 3 holds each row's full path. Collapsing runs of the same parent folder gives the
    // order in which folders were listed, which must match the queue.
    for (const QString& local : CatalogoFixture::coluna(f->w->lstarquivoinc, 3)) {
        const QString pasta = QFileInfo(local).path();
        if (pastas.isEmpty() || pastas.last() != pasta)
            pastas << pasta;
    }
    QCOMPARE(pastas, QStringList({r, r + u"/A"_s, r + u"/C"_s, r + u"/A/B"_s}));
    // Six rows are numbered 0 to 5, so the current row is the last one written.
    QCOMPARE(f->w->lstarquivoinc->currentRow(), 5); // the last row inserted

    // Every row as the insert writes it: title and comment as typed, today's date.
    const auto linhas = f->linhas(u" Fotos de 2026 "_s);
    QCOMPARE(linhas.size(), 6);
    QMap<QString, LinhaCatalogo> porNome;
    for (const auto& l : linhas) {
        QCOMPARE(l.tipodados, u"Backup"_s);
        QCOMPARE(l.comentarios, u"  férias  "_s);
        QCOMPARE(l.criacao, u"2026/12/14"_s);
        porNome.insert(l.nomearq, l);
    }
    // The expected size is the byte count in MB with a comma: 1572864 / 1048576 gives "1,50 MB",
    // and 10 bytes gives "0,00 MB". The media type is "Arquivo " plus the name's last three
    // characters in upper case, so "pagina.html" gives "TML" and "backup.tar.gz" gives ".GZ".
    const struct {
        const char *nome, *local, *tamanho, *tipo;
        int icone;
    } esperados[] = {{"leia.txt", "leia.txt", "0,00 MB", "Arquivo TXT", 5},
                     {"musica.mp3", "musica.mp3", "1,50 MB", "Arquivo MP3", 1},
                     {"tema.mid", "A/tema.mid", "0,00 MB", "Arquivo MID", 1},
                     {"pagina.html", "A/B/pagina.html", "1,00 MB", "Arquivo TML", 9},
                     {"backup.tar.gz", "C/backup.tar.gz", "0,00 MB", "Arquivo .GZ", 10},
                     {"tema.midi", "C/tema.midi", "0,00 MB", "Arquivo IDI", 1}};
    for (const auto& e : esperados) {
        QVERIFY2(porNome.contains(QString::fromUtf8(e.nome)), e.nome);
        const LinhaCatalogo l = porNome.value(QString::fromUtf8(e.nome));
        QCOMPARE(l.LocalArq, r + u"/"_s + QString::fromUtf8(e.local));
        QCOMPARE(l.tamanho, QString::fromUtf8(e.tamanho));
        QCOMPARE(l.tipomidia, QString::fromUtf8(e.tipo));
        // Each file is located in the scan list by its name in column 0, because the table above
        // is not in scan order.
        const int linha =
            int(CatalogoFixture::coluna(f->w->lstarquivoinc, 0).indexOf(QString::fromUtf8(e.nome)));
        QCOMPARE(media::iconeDaLinha(f->w->lstarquivoinc, linha), e.icone);
        QCOMPARE(f->w->lstarquivoinc->cell(linha, 1), QString::fromUtf8(e.tamanho));
    }
    // A second time, in another case: refused as existing, nothing scanned.
    f->catalogar(u" fotos DE 2026 "_s);
    QCOMPARE(f->textos().last(), kExiste);
    QCOMPARE(f->contarTudo(), 6);
}

// The callback records each new text of the insert window's counter and that window's progress
// maximum. It returns false on every pass, so it keeps watching until the window is destroyed.
void CatalogacaoTest::insertCounterShowsEveryRow() {
    QStringList contador;
    int maximo = 0;
    quando(f->w, [&contador, &maximo] {
        if (auto* a = kit::loadedForm<frmadicionando>()) {
            if (contador.isEmpty() || contador.last() != a->lbladicionando->text())
                contador << a->lbladicionando->text();
            maximo = a->progresso->maximum();
        }
        return false;
    });
    f->catalogar(u"Disco 1"_s);
    QCOMPARE(maximo, 6);
    QStringList esperado;
    // The expected labels, one per row written, from 1 of 6 to 6 of 6.
    for (int i = 1; i <= 6; ++i)
        esperado << QStringLiteral("Adiconando arquivo %1 de 6").arg(i);
    // The design text shows first, while the window paints before the rows.
    QCOMPARE(contador.first(), u"Adicionado arquivo: 0 de 0"_s);
    QCOMPARE(contador.mid(1), esperado);
}

// The preview button scans the disc and fills the list, but it shows no message and stores no row.
void CatalogacaoTest::previewStoresNothingAndLeavesMidiOut() {
    f->w->cmdincluirm->click();
    f->w->txtititulo->clear(); // the preview does not look at the title
    f->w->cmdverificar->click();
    QVERIFY(f->env.messages.shown.isEmpty());
    QCOMPARE(f->w->lblstat->text(), u"6 arquivos."_s);
    QCOMPARE(f->contarTudo(), 0);
    QVERIFY(!kit::loadedForm<frmcarregando>());
    const QStringList nomes = CatalogoFixture::coluna(f->w->lstarquivoinc, 0);
    // In the preview, both .mid and .midi rows get icon 3, while the same files catalogued in
    // cataloguesTheTree get icon 1. The .mp3 row gets 1 in both cases.
    for (const char* n : {"tema.mid", "tema.midi"})
        QCOMPARE(media::iconeDaLinha(f->w->lstarquivoinc, int(nomes.indexOf(QString::fromUtf8(n)))),
                 3);
    QCOMPARE(media::iconeDaLinha(f->w->lstarquivoinc, int(nomes.indexOf(u"musica.mp3"_s))), 1);
}

// An empty `mensagem` means the title must be accepted and all six files stored. Otherwise that
// exact error text is expected and nothing is stored. The percent and underscore rows seed a title
// that the new title would match if those characters were treated as LIKE wildcards.
void CatalogacaoTest::titleChecks_data() {
    QTest::addColumn<QString>("existente");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("mensagem"); // "" = catalogued
    QTest::newRow("empty") << ""
                           << ""
                           << "Digite um título para o cd-rom!";
    QTest::newRow("blanks are a title") << ""
                                        << "   "
                                        << "";
    QTest::newRow("design text is a title") << ""
                                            << "Título do cd/dvd"
                                            << "";
    QTest::newRow("same title other case") << "Fotos"
                                           << "FOTOS" << kExiste;
    QTest::newRow("apostrophe") << ""
                                << "Caixa d'água"
                                << "";
    QTest::newRow("apostrophe existing") << "Caixa d'água"
                                         << "caixa D'ÁGUA" << kExiste;
    QTest::newRow("percent is no wildcard") << "100 fotos"
                                            << "100%"
                                            << "";
    QTest::newRow("underscore is no wildcard") << "abc"
                                               << "a_c"
                                               << "";
}

void CatalogacaoTest::titleChecks() {
    QFETCH(QString, existente);
    QFETCH(QString, titulo);
    QFETCH(QString, mensagem);
    // The existing disc is seeded with one file, so a refused catalogue leaves exactly that one
    // row.
    if (!existente.isEmpty())
        f->semear(existente, {u"velho.txt"_s});
    // Focus starts on the window, so the final check shows that a refusal moves focus to the title
    // field.
    f->w->setFocus();
    f->catalogar(titulo);
    if (mensagem.isEmpty()) {
        QCOMPARE(f->textos(), QStringList{kSucesso});
        QCOMPARE(f->contar(titulo), 6);
    } else {
        QCOMPARE(f->textos(), QStringList{mensagem});
        QCOMPARE(f->env.messages.shown.first().title, u"Erro"_s);
        QCOMPARE(f->env.messages.shown.first().icon, MsgIcon::Exclamation);
        // Nothing was added: zero rows, or the single seeded row when an existing title was set
        // up.
        QCOMPARE(f->contarTudo(), existente.isEmpty() ? 0 : 1);
        QCOMPARE(f->w->lstarquivoinc->rowCount(), 0); // nothing was scanned
        QCOMPARE(f->w->focusWidget(), static_cast<QWidget*>(f->w->txtititulo));
    }
}

// "/" counts as the system volume. The next line tries both the catalogue and the preview, and
// each of them must refuse with kHD.
void CatalogacaoTest::systemVolumeIsRefused() {
    QVERIFY(f->escolherDisco(u"/"_s));
    f->catalogar(u"Sistema"_s);
    f->w->cmdverificar->click();
    QCOMPARE(f->textos(), QStringList({kHD, kHD}));
    QCOMPARE(f->contarTudo(), 0);
    QCOMPARE(f->w->lstarquivoinc->rowCount(), 0);
}

// A first preview fills six rows. A volume whose folder was never created is then added and
// selected.
void CatalogacaoTest::unreadableDriveKeepsThePreviousList() {
    f->w->cmdincluirm->click();
    f->w->cmdverificar->click();
    QCOMPARE(f->w->lstarquivoinc->rowCount(), 6);
    f->unidades.add(u"VAZIO"_s, f->env.scratch(u"sem-disco"_s)); // no such folder
    f->w->atualizarUnidades();
    QVERIFY(f->escolherDisco(f->env.scratch(u"sem-disco"_s)));
    f->catalogar(u"Nada"_s);
    f->w->cmdverificar->click();
    // Both the catalogue and the preview of the missing folder show kIlegivel, with the title
    // "erro" in lower case and a Critical icon.
    QCOMPARE(f->textos(), QStringList({kIlegivel, kIlegivel}));
    QCOMPARE(f->env.messages.shown.first().title, u"erro"_s);
    QCOMPARE(f->env.messages.shown.first().icon, MsgIcon::Critical);
    // The six rows from the earlier preview stay, so a failed read does not clear the list.
    QCOMPARE(f->w->lstarquivoinc->rowCount(), 6);
    QCOMPARE(f->contarTudo(), 0);
}

// The callback clicks Cancel on every pass until cancelarCarregamento reads true. The first pass
// with a loaded progress form therefore cancels before any row is listed.
void CatalogacaoTest::cancelDuringTheWalk() {
    // Pressed at the first events, before the walk: seen while the walk queues folders.
    quando(f->w, [] {
        clicarCancelar();
        return cancelarCarregamento;
    });
    f->catalogar(u"Cancelado"_s);
    QVERIFY(cancelarCarregamento);
    QCOMPARE(f->w->lblstat->text(), u"A operação foi cancelada"_s);
    // The cancel was seen during the folder walk, before any file was listed, so the list stays
    // empty.
    QCOMPARE(f->w->lstarquivoinc->rowCount(), 0);
    QVERIFY(f->env.messages.shown.isEmpty());
    QVERIFY(!kit::loadedForm<frmcarregando>());
    QCOMPARE(f->contarTudo(), 0);
}

// The callback waits for two listed rows before clicking Cancel once. The count of exactly 2 then
// shows that no row is added after the cancel is seen.
void CatalogacaoTest::cancelDuringTheListing() {
    quando(f->w, [this] {
        if (f->w->lstarquivoinc->rowCount() < 2)
            return false;
        clicarCancelar();
        return true;
    });
    f->catalogar(u"Cancelado"_s);
    QCOMPARE(f->w->lblstat->text(), u"A operação foi cancelada"_s);
    QCOMPARE(f->w->lstarquivoinc->rowCount(), 2);
    QVERIFY(f->env.messages.shown.isEmpty());
    QCOMPARE(f->contarTudo(), 0);
    // The window takes the next operation.
    QVERIFY(!f->w->ocupado());
    f->w->cmdverificar->click();
    QCOMPARE(f->w->lstarquivoinc->rowCount(), 6);
}

// The trigger counts the rows already stored under the new row's title. With four of them present,
// the fifth insert aborts.
void CatalogacaoTest::insertFailureStoresNothing() {
    // The fifth row written fails; the four before it must not stay.
    QVERIFY(
        f->banco->execute(u"CREATE TRIGGER falha BEFORE INSERT ON arquivos "
                          "WHEN (SELECT count(*) FROM arquivos WHERE titulocd = NEW.titulocd) >= 4 "
                          "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"_s));
    f->catalogar(u"Falha"_s);
    // Exactly one message, the error, appears. The success message is never shown after a failed
    // insert.
    QCOMPARE(f->env.messages.shown.size(), 1);
    const ShownMessage m = f->env.messages.shown.first();
    QCOMPARE(m.title, u"Erro"_s);
    QCOMPARE(m.icon, MsgIcon::Critical);
    QVERIFY2(m.text.startsWith(u"Ocorreu o seguinte erro ao tenta cadastrar os arquivos: "_s),
             qPrintable(m.text));
    // The message carries the trigger's text, and its end, " - 19", is the number of the error the
    // insert reported.
    QVERIFY2(m.text.contains(u"disco cheio"_s) && m.text.endsWith(u" - 19"_s), qPrintable(m.text));
    // Zero rows means the four inserts before the failure were undone with it.
    QCOMPARE(f->contarTudo(), 0);
    QVERIFY(!kit::loadedForm<frmadicionando>());
    QVERIFY(!f->w->ocupado());
    // The title is free: once the cause is gone, the same disc goes in.
    QVERIFY(f->banco->execute(u"DROP TRIGGER falha"_s));
    f->catalogar(u"Falha"_s);
    QCOMPARE(f->contar(u"Falha"_s), 6);
}

void CatalogacaoTest::closingTheWindowDuringTheInsertStoresNothing() {
    // Once the insert window's progress reaches 3, the callback closes the catalog window. This
    // happens in the middle of the insert.
    quando(f->w, [this] {
        auto* a = kit::loadedForm<frmadicionando>();
        if (!a || a->progresso->value() < 3)
            return false;
        kit::unloadForm(f->w);
        return true;
    });
    // A QPointer becomes null when the window is deleted, which the check after the deferred
    // delete relies on.
    QPointer<frmcontrolemidia> w = f->w;
    f->catalogar(u"Fechado"_s);
    QVERIFY(!kit::loadedForm<frmcontrolemidia>());
    QVERIFY(!kit::loadedForm<frmadicionando>());
    QVERIFY(f->env.messages.shown.isEmpty());
    // The rows written before the close were not kept.
    QCOMPARE(f->contarTudo(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w);
    // A new window is shown so the fixture and cleanup have a live one again.
    f->w = kit::showForm<frmcontrolemidia>();
}

// The new folder holds only a hidden file inside an ordinary subfolder, so the walk enters "sub"
// but finds nothing to list.
void CatalogacaoTest::emptyFolderStoresNothing() {
    const QString vazia = f->env.scratch(u"vazia"_s);
    f->criar({{u"sub/.oculto"_s, 1}}, vazia);
    f->unidades.add(u"VAZIA"_s, vazia);
    f->w->atualizarUnidades();
    QVERIFY(f->escolherDisco(vazia));
    f->catalogar(u"Vazio"_s);
    // The only message is the "nothing found" one under the title "Adicionar". The insert window
    // never opens.
    QCOMPARE(f->env.messages.shown.size(), 1);
    QCOMPARE(f->env.messages.shown.first().title, u"Adicionar"_s);
    QVERIFY(f->textos().first().startsWith(u"Nenhum arquivo foi encontrado"_s));
    QCOMPARE(f->w->lblstat->text(), u"0 arquivos."_s);
    QCOMPARE(f->contarTudo(), 0);
    QVERIFY(!kit::loadedForm<frmadicionando>());
}

// Choosing the last entry, "Outra pasta…", opens a folder dialog. With no answer queued the dialog
// is cancelled, and the selector goes back to its earlier index.
void CatalogacaoTest::otherFolderChoice() {
    QComboBox* d = f->w->driverlocal;
    const int disco = d->currentIndex();
    // Cancelled: the selector goes back to where it was.
    d->setCurrentIndex(d->count() - 1);
    QCOMPARE(d->currentIndex(), disco);
    QCOMPARE(f->env.files.calls.size(), 1);
    QCOMPARE(f->env.files.calls.first().kind, u"folder"_s);
    // A folder chosen becomes an entry of its own, and it is scanned.
    const QString outra = f->raiz() + u"/C"_s;
    // This time the dialog is given the answer C, a folder holding two of the tree's files.
    f->env.files.answers.push_back(outra);
    d->setCurrentIndex(d->count() - 1);
    QCOMPARE(f->w->localEscolhido(), outra);
    // The chosen folder becomes the current location, while "Outra pasta…" stays the last entry.
    // The folder therefore gets an entry of its own.
    QCOMPARE(d->itemText(d->count() - 1), u"Outra pasta…"_s);
    f->w->cmdverificar->click();
    QCOMPARE(f->w->lstarquivoinc->rowCount(), 2);
    // It stays on offer when the volumes are listed again.
    f->w->atualizarUnidades();
    QCOMPARE(f->w->localEscolhido(), outra);
    // "/" chosen as a folder is the system disk.
    f->env.files.answers.push_back(u"/"_s);
    d->setCurrentIndex(d->count() - 1);
    QVERIFY(f->w->localDoSistema());
}

// The new volume is registered after the panel is already open, so the selector cannot list it
// yet.
void CatalogacaoTest::discMountedWhileThePanelShows() {
    // The user opens the panel, then puts the disc in: it is mounted only now.
    frmcontrolemidia* w = f->w;
    w->cmdincluirm->click();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QString antes = w->localEscolhido();
    const QString novo = f->env.scratch(u"disco-novo"_s);
    f->criar({{u"faixa.mp3"_s, 10}}, novo);
    f->unidades.add(u"DISCO NOVO"_s, novo);
    QComboBox* d = w->driverlocal;
    QCOMPARE(d->findData(novo), -1);
    // Opening the drop-down offers it, and leaves the choice as it was.
    QTest::mouseClick(d, Qt::LeftButton);
    QVERIFY(d->findData(novo) >= 0);
    QCOMPARE(w->localEscolhido(), antes);
    d->hidePopup();
    QCOMPARE(d->itemText(d->count() - 1), u"Outra pasta…"_s);
    QVERIFY(f->env.files.calls.isEmpty());
    // Selecting the new volume and previewing it lists its one file.
    QVERIFY(f->escolherDisco(novo));
    w->cmdverificar->click();
    QCOMPARE(CatalogoFixture::coluna(w->lstarquivoinc, 0), QStringList{u"faixa.mp3"_s});
}

PANDORIM_TEST_MAIN(CatalogacaoTest)
void CatalogacaoTest::namesThatAreNotUtf8() {
    // Names written by older systems, as their bytes stand on the disc, and how they are kept.
    const struct {
        QByteArray bytes; // relative to the root
        QString local;    // the stored path, relative to the root
    } casos[] = {
        {"caf\xe9.txt", u"café.txt"_s}, // Latin-1 twins stay two files
        {"caf\xe8.txt", u"cafè.txt"_s},
        {"ma\xc3\xa7\xc3\xa3.txt", u"maçã.txt"_s}, // UTF-8 as it is
        {"\x93"
         "cita\x94.txt",
         u"“cita”.txt"_s},                              // Windows-1252 quotes
        {"x\x81.txt", u"x\u0081.txt"_s},                // a byte the code page leaves undefined
        {"m\xfasica/faixa.mp3", u"música/faixa.mp3"_s}, // the walk goes into a Latin-1 folder
    };
    // The root is emptied so that only the raw-named entries below exist on the disc.
    QVERIFY(QDir(f->raiz()).removeRecursively() && QDir().mkpath(f->raiz()));
    // encodeName turns the root into the bytes the file system uses, so raw name bytes can be
    // appended unchanged.
    const QByteArray raiz = QFile::encodeName(f->raiz());
    // The folder and the files are created with POSIX calls on raw bytes, so Qt's name conversion
    // cannot alter them before the scan sees them.
    QVERIFY(::mkdir((raiz + "/m\xfasica").constData(), 0700) == 0);
    for (const auto& c : casos) {
        // O_CREAT with no data makes an empty file at exactly those bytes. Its size does not
        // matter here.
        const int fd = ::open((raiz + '/' + c.bytes).constData(), O_WRONLY | O_CREAT, 0600);
        QVERIFY2(fd >= 0, c.bytes.constData());
        ::close(fd);
    }
    QVERIFY(f->escolherDisco());
    f->catalogar(u"Antigo"_s);
    QCOMPARE(f->textos(), QStringList{kSucesso});
    QStringList guardados;
    for (const auto& l : f->linhas(u"Antigo"_s)) {
        // The stored name must be the last part of the stored path, decoded the same way.
        QCOMPARE(QFileInfo(l.LocalArq).fileName(), l.nomearq);
        // The path is made relative to the root by dropping the root and the slash after it.
        guardados << l.LocalArq.mid(f->raiz().size() + 1);
    }
    // Both lists are sorted before comparing, because only the set of stored paths is checked, not
    // the scan order.
    guardados.sort();
    QStringList esperados;
    for (const auto& c : casos)
        esperados << c.local;
    esperados.sort();
    QCOMPARE(guardados, esperados);
}

#include "test_catalogacao.moc"
