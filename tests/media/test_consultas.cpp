// The catalog's reading side and its edits: the disc list and a disc's files, the removal
// and the editor of a disc, the search and the full listing.

#include "catalogofixture.h"
#include "comum/ajudantes.h"
#include "media/catalogo.h"
#include "media/frmeditar.h"
#include "media/iconetipoarquivo.h"
#include "platform/db/query.h"
#include "platform/values.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTimer>

using namespace testing_support;
using platform::MsgAnswer;
using platform::MsgIcon;

namespace {

const QString kNenhum = QStringLiteral("Nenhum cd/dvd selecionado!");
const QString kNomeExiste =
    QStringLiteral("O nome digitado já existe por favor selecione outro nome!");
const QString kAtualizado =
    QStringLiteral("Todos os dados do CD/DVD foram atualizados com sucesso!");
const QString kNadaCriterios =
    QStringLiteral("Nenhum arquivo foi encontrado com os dados informados!");
const QString kNadaTudo = QStringLiteral("Nenhum arquivo foi encontrado!");

// Watches the progress window from the moment it shows: the values its bar takes.
class Progresso : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* ev) override {
        auto* p = qobject_cast<frmcarregando*>(o);
        if (p && ev->type() == QEvent::Show && !ligado) {
            ligado = true;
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

QStringList itens(const QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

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
    void editorOpens();
    void clickedDiscShowsFilesAndSavesUnchanged();
    void editorSaves_data();
    void editorSaves();
    void editorWritesEveryRowWithProgress();
    void search_data();
    void search();
    void searchThroughTheNamesInMemory_data();
    void searchThroughTheNamesInMemory();
    void namesInMemoryFollowEveryWrite();
    void blankCriteriaListEverything();
    void nothingFound();
    void cancelDuringTheListing();
    void cancelStopsALongFullListing();
    void clear();

private:
    void escolher(const QString& titulo);
    frmeditar* abrirEditor(const QString& titulo);

    std::unique_ptr<CatalogoFixture> f;
};

void ConsultasTest::init() {
    f = std::make_unique<CatalogoFixture>();
}

void ConsultasTest::cleanup() {
    f.reset();
}

void ConsultasTest::escolher(const QString& titulo) {
    QVERIFY2(f->clicarTitulo(titulo), qPrintable(titulo));
}

frmeditar* ConsultasTest::abrirEditor(const QString& titulo) {
    f->w->cmdlistam->click();
    escolher(titulo);
    f->w->cmdeditarcd->click();
    return kit::loadedForm<frmeditar>();
}

void ConsultasTest::discListAndContents() {
    frmcontrolemidia* w = f->w;
    w->cmdlistam->click();
    QCOMPARE(w->lstcds->count(), 0); // empty catalog
    QVERIFY(!kit::loadedForm<frmcarregando>());

    f->semear("zeta", {"z.txt"});
    f->semear("Álbum", {"b.mp3", "a.mid", "c.midi"}, "Músicas", "ao vivo");
    f->semear("beta", {"x.doc"}, "Backup");
    w->cmdlistam->click();
    QCOMPARE(itens(w->lstcds), QStringList({"Álbum", "beta", "zeta"}));
    QCOMPARE(w->tituloEscolhido(), QString());

    escolher("Álbum");
    QVERIFY(!kit::loadedForm<frmcarregando>());
    QCOMPARE(w->lstcdsarquivos->rowCount(), 3);
    QCOMPARE(w->lblarquivosnocd->text(), QString("Este cd/dvd possuí 3 arquivos."));
    const QStringList esperado = {"b.mp3",   "Álbum",       "ao vivo",
                                  "Músicas", "Arquivo MP3", "/media/disco/b.mp3",
                                  "0,01 MB", "01/12/2026"};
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
    escolher("beta");
    QVERIFY(f->banco->execute("DELETE FROM arquivos WHERE titulocd = 'zeta'"));
    escolher("zeta");
    QCOMPARE(w->lstcdsarquivos->rowCount(), 0);
    QCOMPARE(w->lblarquivosnocd->text(), QString("Este cd/dvd possuí 1 arquivos."));
}

void ConsultasTest::contentsMatchTheTitleExactly() {
    // Titles with LIKE wildcards, an apostrophe, or another case are discs of their own.
    f->semear("a_c", {"1.txt"});
    f->semear("abc", {"2.txt", "3.txt"});
    f->semear("100%", {"4.txt"});
    f->semear("1000", {"5.txt"});
    f->semear("Caixa d'água", {"6.txt"});
    f->semear("fotos", {"7.txt"});
    f->semear("Fotos", {"8.txt", "9.txt"});
    f->w->cmdlistam->click();
    const struct {
        const char* titulo;
        QStringList nomes;
    } casos[] = {{"a_c", {"1.txt"}},   {"abc", {"2.txt", "3.txt"}},
                 {"100%", {"4.txt"}},  {"Caixa d'água", {"6.txt"}},
                 {"fotos", {"7.txt"}}, {"Fotos", {"8.txt", "9.txt"}}};
    for (const auto& c : casos) {
        escolher(c.titulo);
        QCOMPARE(CatalogoFixture::coluna(f->w->lstcdsarquivos, 0), c.nomes);
    }
}

void ConsultasTest::contentsOfACataloguedTree() {
    f->criar({{"um.txt", 2048}, {"pasta/dois.pdf", 3}});
    QVERIFY(f->escolherDisco());
    f->catalogar("Documentos", "Programas", "meu comentário");
    f->w->cmdlistam->click();
    escolher("Documentos");
    QCOMPARE(f->w->lstcdsarquivos->rowCount(), 2);
    QCOMPARE(CatalogoFixture::coluna(f->w->lstcdsarquivos, 7),
             QStringList({"14/12/2026", "14/12/2026"}));
    QCOMPARE(CatalogoFixture::coluna(f->w->lstcdsarquivos, 3),
             QStringList({"Programas", "Programas"}));
}

void ConsultasTest::titleChosenDuringAnotherOperation() {
    f->semear("Fotos", {"a.jpg", "b.jpg"});
    f->semear("Rock", {"c.mp3"});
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
    QCOMPARE(w->tituloEscolhido(), QString("Rock"));
    QCOMPARE(w->lstcdsarquivos->rowCount(), 0);
    QTRY_COMPARE(w->lstcdsarquivos->rowCount(), 1);
    QCOMPARE(w->lstcdsarquivos->cell(0, 0), QString("c.mp3"));
}

void ConsultasTest::removal() {
    f->semear("Fotos", {"a.jpg", "b.jpg"});
    f->semear("fotos", {"c.jpg"});
    f->semear("Caixa d'água", {"d.txt"});
    f->w->cmdlistam->click();
    escolher("Fotos");

    // No: nothing happens.
    f->w->cmdcremover->click();
    QCOMPARE(f->env.messages.shown.size(), 1);
    const ShownMessage q = f->env.messages.shown.first();
    QCOMPARE(q.text, QString("Tem certeza que deseja deletar o cd-rom Fotos e todo seu conteúdo?"));
    QCOMPARE(q.title, QString("Remover cd"));
    QCOMPARE(q.icon, MsgIcon::Question);
    QCOMPARE(q.buttons, platform::MsgButtons::YesNo);
    QCOMPARE(f->contarTudo(), 4);

    // Yes: exactly that disc goes, its case twin stays; the titles reload, the files stay.
    f->env.messages.answers.push_back(MsgAnswer::Yes);
    f->w->cmdcremover->click();
    QCOMPARE(f->textos().last(), QString("O cd-rom foi removido com sucesso!"));
    QCOMPARE(f->env.messages.shown.last().title, QString("Confirmação"));
    QCOMPARE(f->contar("Fotos"), 0);
    QCOMPARE(f->contar("fotos"), 1);
    QCOMPARE(itens(f->w->lstcds), QStringList({"Caixa d'água", "fotos"}));
    QCOMPARE(f->w->lstcdsarquivos->rowCount(), 2);

    // A title with an apostrophe is removed like any other.
    escolher("Caixa d'água");
    f->env.messages.answers.push_back(MsgAnswer::Yes);
    f->w->cmdcremover->click();
    QCOMPARE(f->contar("Caixa d'água"), 0);
    QCOMPARE(f->contarTudo(), 1);
}

void ConsultasTest::removalWithoutTitle() {
    f->semear("", {"sem-titulo.txt"});
    f->semear("Fotos", {"a.jpg"});
    f->w->cmdlistam->click();
    f->env.messages.answers.push_back(MsgAnswer::Yes);
    f->w->cmdcremover->click();
    f->w->cmdeditarcd->click();
    QCOMPARE(f->textos(), QStringList({kNenhum, kNenhum}));
    QCOMPARE(f->env.messages.shown.first().title, QString("Info"));
    QCOMPARE(f->env.messages.shown.first().icon, MsgIcon::Exclamation);
    QCOMPARE(f->contarTudo(), 2);
    QVERIFY(!kit::loadedForm<frmeditar>());
}

void ConsultasTest::editorOpens() {
    f->semear("Shows", {"a.avi", "b.avi"}, "VideoClips", "ao vivo");
    f->semear("Outro", {"c.txt"}, "Backup", "x");
    frmeditar* e = abrirEditor("Shows");
    QVERIFY(e && e->isVisible());
    QCOMPARE(e->windowTitle(), QString("Editar dados"));
    QCOMPARE(e->lbltop->text(),
             QString("Para editar os dados do cd/dvd Shows, digite os novos dados e clique em "
                     "Salvar Alterações, todos as informações do cd/dvd serão modificadas."));
    QCOMPARE(e->txtantigo->text(), QString("Shows"));
    QVERIFY(e->txtantigo->isReadOnly());
    QCOMPARE(e->txttitulo->text(), QString("Shows"));
    QCOMPARE(e->txtcomentario->text(), QString("ao vivo"));
    QCOMPARE(e->cbodados->currentText(), QString("VideoClips"));
    // Choosing another disc meanwhile leaves the editor on its own.
    escolher("Outro");
    QCOMPARE(e->tituloAntigo(), QString("Shows"));
    // Opening it again refills it.
    f->w->cmdeditarcd->click();
    QCOMPARE(kit::loadedForm<frmeditar>(), e);
    QCOMPARE(e->txttitulo->text(), QString("Outro"));
    QCOMPARE(e->cbodados->currentText(), QString("Backup"));
    // Cancel writes nothing.
    e->txttitulo->setText("Mudado");
    e->cmdcancelar->click();
    QVERIFY(!kit::loadedForm<frmeditar>());
    QCOMPARE(f->contar("Outro"), 1);
}

void ConsultasTest::clickedDiscShowsFilesAndSavesUnchanged() {
    f->semear("Arquivo morto", {"a.doc", "b.doc"}, "Backup", "a");
    f->semear("Zé", {"c.mp3"}, "Músicas", "rock ");
    const auto todas = [this] {
        QStringList out;
        db::Recordset rs;
        rs.open(f->banco, "SELECT rowid, * FROM arquivos ORDER BY rowid");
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
    QVERIFY(f->clicarTitulo("Arquivo morto"));
    QCOMPARE(w->tituloEscolhido(), QString("Arquivo morto"));
    QCOMPARE(CatalogoFixture::coluna(w->lstcdsarquivos, 0), QStringList({"a.doc", "b.doc"}));
    // The keyboard: the next title.
    w->lstcds->setFocus();
    QTest::keyClick(w->lstcds, Qt::Key_Down);
    QCOMPARE(CatalogoFixture::coluna(w->lstcdsarquivos, 0), QStringList{"c.mp3"});
    QVERIFY(f->clicarTitulo("Arquivo morto"));
    QCOMPARE(w->lstcdsarquivos->rowCount(), 2);

    // The editor starts from the disc's own data; saving it unchanged changes no byte.
    QTest::mouseClick(w->cmdeditarcd, Qt::LeftButton);
    frmeditar* e = kit::loadedForm<frmeditar>();
    QVERIFY(e);
    QCOMPARE(e->cbodados->currentText(), QString("Backup"));
    QCOMPARE(e->txtcomentario->text(), QString("a"));
    QTest::mouseClick(e->cmdsalvar, Qt::LeftButton);
    QCOMPARE(f->textos(), QStringList{kAtualizado});
    QCOMPARE(todas(), antes);
}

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
    QTest::newRow("case only") << "Fotos"
                               << "Misto"
                               << "" << kNomeExiste << "fotos";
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
    f->semear("fotos", {"a.jpg", "b.jpg", "c.jpg"}, "Misto", "praia");
    f->semear("músicas", {"d.mp3"}, "Músicas", "rock");
    frmeditar* e = abrirEditor("fotos");
    QVERIFY(e);
    e->txttitulo->setText(titulo);
    e->cbodados->setEditText(tipo);
    e->txtcomentario->setText(comentario);
    e->cmdsalvar->click();
    QCOMPARE(f->textos(), QStringList{mensagem});
    const auto linhas = f->linhas(gravado);
    QCOMPARE(linhas.size(), 3);
    if (mensagem == kAtualizado) {
        QCOMPARE(f->env.messages.shown.first().title, QString("Info"));
        for (const auto& l : linhas) {
            QCOMPARE(l.tipodados, values::trimSpaces(tipo));
            QCOMPARE(l.comentarios, values::trimSpaces(comentario));
        }
        QVERIFY(!kit::loadedForm<frmeditar>());
        QVERIFY(f->w->piclista->isVisible());
        QVERIFY(itens(f->w->lstcds).contains(gravado));
    } else {
        QCOMPARE(kit::loadedForm<frmeditar>(), e); // open, with what was typed
        QCOMPARE(e->txttitulo->text(), titulo);
        QCOMPARE(linhas.first().comentarios, QString("praia"));
    }
    QCOMPARE(f->linhas("músicas").first().comentarios, QString("rock"));
}

void ConsultasTest::editorWritesEveryRowWithProgress() {
    QStringList nomes;
    for (int i = 0; i < 500; ++i)
        nomes << QStringLiteral("f%1.txt").arg(i);
    f->semear("grande", nomes);
    f->semear("outro", {"x.txt"});
    int inicio = -1;
    QList<int> passos;
    const auto r = media::catalogo::editarDisco(
        f->banco, "grande", {"Enorme", "Backup", "novo"}, true, [&](int n) { inicio = n; },
        [&](int i) { passos << i; }, nullptr);
    QCOMPARE(r, media::catalogo::Edicao::Feita);
    QCOMPARE(inicio, 500);
    QCOMPARE(passos.size(), 500);
    QCOMPARE(passos.first(), 1);
    QCOMPARE(passos.last(), 500);
    QCOMPARE(f->contar("Enorme"), 500);
    QCOMPARE(f->contar("outro"), 1);

    // Through the editor: the progress window, without Cancel, follows the rows written.
    frmeditar* e = abrirEditor("Enorme");
    QVERIFY(e);
    e->txttitulo->setText("Grande 2");
    Progresso espiao;
    qApp->installEventFilter(&espiao);
    e->cmdsalvar->click();
    qApp->removeEventFilter(&espiao);
    QCOMPARE(f->textos().last(), kAtualizado);
    QCOMPARE(f->contar("Grande 2"), 500);
    QCOMPARE(espiao.rotulo, QString("Atualizando dados ..."));
    QVERIFY(!espiao.cancelarVisivel);
    QCOMPARE(espiao.maximo, 500);
    QCOMPARE(espiao.valores.size(), 500);
    QCOMPARE(espiao.valores.first(), 1);
    QCOMPARE(espiao.valores.last(), 500);
    QVERIFY(!kit::loadedForm<frmcarregando>());

    // A failing row leaves every row as it was and says so.
    QVERIFY(f->banco->execute(
        "CREATE TRIGGER falha BEFORE UPDATE ON arquivos WHEN NEW.nomearq = 'f250.txt' "
        "BEGIN SELECT RAISE(ABORT, 'falha simulada'); END"));
    QString erro;
    QCOMPARE(media::catalogo::editarDisco(f->banco, "Grande 2", {"G3", "Misto", ""}, true, {}, {},
                                          &erro),
             media::catalogo::Edicao::Falhou);
    QVERIFY2(erro.contains("falha simulada"), qPrintable(erro));
    QCOMPARE(f->contar("Grande 2"), 500);
    // A disc with no rows left is no success.
    QCOMPARE(
        media::catalogo::editarDisco(f->banco, "sumiu", {"G3", "Misto", ""}, false, {}, {}, &erro),
        media::catalogo::Edicao::SemLinhas);
}

void ConsultasTest::search_data() {
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("comentarios");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QStringList>("achados");
    QTest::newRow("title fragment, any case") << "FOT"
                                              << ""
                                              << ""
                                              << "" << QStringList{"a.jpg", "b.mid", "c.midi"};
    QTest::newRow("type fragment") << ""
                                   << ""
                                   << ""
                                   << "mis" << QStringList{"a.jpg", "b.mid", "c.midi"};
    QTest::newRow("m finds three types")
        << ""
        << ""
        << ""
        << "m" << QStringList{"a.jpg", "b.mid", "c.midi", "d.mp3", "e.exe"};
    QTest::newRow("two criteria") << ""
                                  << ""
                                  << "mid"
                                  << "misto" << QStringList{"b.mid", "c.midi"};
    QTest::newRow("blanks in a criterion count") << ""
                                                 << "  "
                                                 << ""
                                                 << "m" << QStringList{"d.mp3"};
    QTest::newRow("percent is a wildcard") << ""
                                           << ""
                                           << "%.mid"
                                           << "" << QStringList{"b.mid", "c.midi"};
    QTest::newRow("apostrophe is plain") << "d'á"
                                         << ""
                                         << ""
                                         << "" << QStringList{"f.txt"};
    QTest::newRow("no null column found") << ""
                                          << ""
                                          << "g.t"
                                          << "" << QStringList{};
    // The name criterion goes through the index of names: same rules as the other columns.
    QTest::newRow("name, accented capitals") << ""
                                             << ""
                                             << "CANÇÃO"
                                             << "" << QStringList{"Canção.wav"};
    QTest::newRow("name, ASCII capitals") << ""
                                          << ""
                                          << ".WAV"
                                          << "" << QStringList{"Canção.wav"};
    QTest::newRow("name, underscore is one character") << ""
                                                       << ""
                                                       << "c._id"
                                                       << "" << QStringList{"c.midi"};
    QTest::newRow("name and title") << "ROCK"
                                    << ""
                                    << "."
                                    << "" << QStringList{"d.mp3"};
    QTest::newRow("name, percent inside") << ""
                                          << ""
                                          << "a%o"
                                          << "" << QStringList{"Canção.wav"};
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
    f->semear("Fotos", {"a.jpg", "b.mid", "c.midi"}, "Misto", "praia");
    f->semear("Rock", {"d.mp3"}, "Músicas", "dois  blanks");
    f->semear("Jogos", {"e.exe"}, "Programas", "");
    f->semear("Caixa d'água", {"f.txt"}, "Backup", "x");
    QVERIFY(f->banco->execute("INSERT INTO arquivos (nomearq, titulocd) VALUES ('g.txt', 'G')"));
    // Written as any other client would, with plain SQL (and later renamed).
    QVERIFY(f->banco->execute("INSERT INTO arquivos (nomearq, titulocd, comentarios, tipodados) "
                              "VALUES ('velho.wav', 'Sons', 'c', 'Texto')"));
    QVERIFY(f->banco->execute("UPDATE arquivos SET nomearq = 'Canção.wav' WHERE nomearq = "
                              "'velho.wav'"));
    frmcontrolemidia* w = f->w;
    w->cmdlocalizarm->click();
    w->txtltitulo->setText(titulo);
    w->txtlcomentarios->setText(comentarios);
    w->txtlnome->setText(nome);
    w->cboldados->setEditText(tipo);
    w->cmdlocalizar->click();
    QVERIFY(!kit::loadedForm<frmcarregando>());
    QCOMPARE(CatalogoFixture::coluna(w->lstlocalizar, 0), achados);
    if (achados.isEmpty()) {
        QCOMPARE(f->textos(), QStringList{kNadaCriterios});
        QCOMPARE(w->txtlnome->text(), nome); // criteria kept
        return;
    }
    QVERIFY(f->env.messages.shown.isEmpty());
    for (const QString& c : {w->txtltitulo->text(), w->txtlcomentarios->text(), w->txtlnome->text(),
                             w->cboldados->currentText()})
        QCOMPARE(c, QString());
    QCOMPARE(w->cboldados->count(), 5);
    // Icons without "MID": .mid is other, .midi sound.
    const QStringList nomes = CatalogoFixture::coluna(w->lstlocalizar, 0);
    if (nomes.contains("b.mid")) {
        QCOMPARE(media::iconeDaLinha(w->lstlocalizar, int(nomes.indexOf("b.mid"))), 3);
        QCOMPARE(media::iconeDaLinha(w->lstlocalizar, int(nomes.indexOf("c.midi"))), 1);
    }
}

namespace {

// The file names a search gives, in order.
QStringList nomesDaBusca(const media::catalogo::Busca& b) {
    db::Query q;
    QStringList out;
    if (!q.open(conexao, b.sql, b.parametros))
        return {QStringLiteral("ERRO: ") + q.lastError()};
    while (q.next())
        out << q.text(0);
    return out;
}

} // namespace

void ConsultasTest::searchThroughTheNamesInMemory_data() {
    search_data();
    QTest::newRow("name, underscore and percent") << ""
                                                  << ""
                                                  << "_.m%"
                                                  << "" << QStringList{"b.mid", "c.midi", "d.mp3"};
    QTest::newRow("name, Kelvin sign folds onto k")
        << ""
        << "" << QString::fromUtf8("\u212A") << "" << QStringList{"K.TXT"};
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
    QVERIFY(f->banco->execute(
        QStringLiteral("INSERT INTO arquivos (nomearq, titulocd, comentarios, tipodados) VALUES "
                       "('Canção.wav', 'Sons', 'c', 'Texto'), ('K.TXT', 'K', 'c', 'Texto'), "
                       "(NULL, 'Sem nome', 'c', 'Texto')")));
    abrirConexao();
    const auto sql = media::catalogo::busca(titulo, comentarios, nome, tipo);
    const auto memoria = media::catalogo::buscaPelosNomes(conexao, titulo, comentarios, nome, tipo);
    if (!nome.isEmpty())
        QVERIFY(memoria.sql != sql.sql); // the names in memory were used
    QCOMPARE(nomesDaBusca(sql), achados);
    QCOMPARE(nomesDaBusca(memoria), achados);
}

// Rows written after a first search, by another connection with plain SQL or by this one, are
// found by the next; a row deleted or renamed is not.
void ConsultasTest::namesInMemoryFollowEveryWrite() {
    f->semear(QStringLiteral("Fotos"), {QStringLiteral("praia.jpg"), QStringLiteral("serra.jpg")});
    abrirConexao();
    const auto busca = [](const QString& nome) {
        return nomesDaBusca(
            media::catalogo::buscaPelosNomes(conexao, QString(), QString(), nome, QString()));
    };
    QCOMPARE(busca(QStringLiteral("JPG")),
             QStringList({QStringLiteral("praia.jpg"), QStringLiteral("serra.jpg")}));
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

void ConsultasTest::blankCriteriaListEverything() {
    frmcontrolemidia* w = f->w;
    w->txtltitulo->setText("   ");
    w->cboldados->setEditText(" ");
    w->cmdlocalizar->click();
    QCOMPARE(f->textos(), QStringList{kNadaTudo});
    QCOMPARE(w->txtltitulo->text(), QString("   ")); // nothing found: kept
    f->semear("Fotos", {"a.jpg"});
    QVERIFY(f->banco->execute("INSERT INTO arquivos (nomearq) VALUES ('sem-titulo.txt')"));
    w->cmdlocalizar->click();
    QCOMPARE(CatalogoFixture::coluna(w->lstlocalizar, 0), QStringList({"a.jpg", "sem-titulo.txt"}));
    QCOMPARE(w->lstlocalizar->cell(1, 1), QString()); // a null cell stays empty
    QCOMPARE(w->txtltitulo->text(), QString());
    // "Exibir Tudo" ignores the criteria and empties them.
    w->txtlnome->setText("nada disso");
    w->cmdlexibirtudo->click();
    QCOMPARE(w->lstlocalizar->rowCount(), 2);
    QCOMPARE(w->txtlnome->text(), QString());
}

void ConsultasTest::nothingFound() {
    frmcontrolemidia* w = f->w;
    w->cmdlexibirtudo->click();
    w->txtlnome->setText("x");
    w->cmdlocalizar->click();
    QCOMPARE(f->textos(), QStringList({kNadaTudo, kNadaCriterios}));
    for (const auto& m : f->env.messages.shown) {
        QCOMPARE(m.title, QString("Localizar"));
        QCOMPARE(m.icon, MsgIcon::Information);
    }
    QCOMPARE(w->lstlocalizar->rowCount(), 0);
    QVERIFY(!kit::loadedForm<frmcarregando>());
    // A search the data file cannot answer says so, rather than "nothing found".
    QVERIFY(f->banco->execute("ALTER TABLE arquivos RENAME TO arquivos_velho"));
    w->txtlnome->setText("x");
    w->cmdlocalizar->click();
    QCOMPARE(f->env.messages.shown.last().title, QString("Erro"));
    QVERIFY(f->textos().last().startsWith("Ocorreu o seguinte erro: "));
}

void ConsultasTest::cancelDuringTheListing() {
    QStringList nomes;
    for (int i = 0; i < 10; ++i)
        nomes << QStringLiteral("f%1.txt").arg(i);
    f->semear("Dez", nomes);
    frmcontrolemidia* w = f->w;
    auto* t = new QTimer(w);
    t->setInterval(0);
    connect(t, &QTimer::timeout, t, [w, t] {
        if (w->lstlocalizar->rowCount() < 3)
            return;
        if (auto* p = kit::loadedForm<frmcarregando>())
            p->cmdcancelar->click();
        t->stop();
    });
    t->start();
    w->txtlnome->setText("f");
    w->cmdlocalizar->click();
    QVERIFY(cancelarCarregamento);
    QCOMPARE(w->lstlocalizar->rowCount(), 3);
    QVERIFY(f->env.messages.shown.isEmpty());
    QCOMPARE(w->txtlnome->text(), QString());
    QVERIFY(!kit::loadedForm<frmcarregando>());
}

void ConsultasTest::cancelStopsALongFullListing() {
    constexpr int kLinhas = 50000;
    {
        db::Transaction tx(*f->banco);
        for (int i = 0; i < kLinhas; ++i)
            QVERIFY(f->banco->execute(
                "INSERT INTO arquivos (nomearq, titulocd, LocalArq, tamanho, criacao, tipomidia, "
                "tipodados, comentarios) VALUES (?, 'Grande', ?, '0,01 MB', '2026/12/14', "
                "'Arquivo TXT', 'Misto', '')",
                {QStringLiteral("f%1.txt").arg(i), QStringLiteral("/m/f%1.txt").arg(i)}));
        QVERIFY(tx.commit());
    }
    // Events every few milliseconds, as a user's long load lets them run.
    kit::EventThrottle::intervalMs() = 5;
    frmcontrolemidia* w = f->w;
    int visto = -1;
    auto* t = new QTimer(w);
    t->setInterval(0);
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
    kit::EventThrottle::intervalMs() = 0;
    QVERIFY(cancelarCarregamento);
    QVERIFY(visto > 0);
    // The load stopped at the Cancel: the rows read up to then, and no more.
    QVERIFY2(w->lstlocalizar->rowCount() < kLinhas,
             qPrintable(QString::number(w->lstlocalizar->rowCount())));
    QVERIFY(w->lstlocalizar->rowCount() >= visto);
    QCOMPARE(w->lstlocalizar->cell(0, 0), QString("f0.txt"));
    QCOMPARE(w->lstlocalizar->cell(0, 7), QString("14/12/2026"));
    QVERIFY(f->env.messages.shown.isEmpty());
    QVERIFY(!kit::loadedForm<frmcarregando>());
    QVERIFY(!w->ocupado());
}

void ConsultasTest::clear() {
    f->semear("Fotos", {"a.jpg"});
    frmcontrolemidia* w = f->w;
    w->cmdlexibirtudo->click();
    w->txtltitulo->setText("a");
    w->txtlcomentarios->setText("b");
    w->txtlnome->setText("c");
    w->cboldados->setCurrentIndex(2);
    w->cmdllimpar->click();
    QCOMPARE(w->lstlocalizar->rowCount(), 0);
    for (const QString& c : {w->txtltitulo->text(), w->txtlcomentarios->text(), w->txtlnome->text(),
                             w->cboldados->currentText()})
        QCOMPARE(c, QString());
    QCOMPARE(w->cboldados->count(), 5);
    QVERIFY(f->env.messages.shown.isEmpty());
}

PANDORIM_TEST_MAIN(ConsultasTest)
#include "test_consultas.moc"
