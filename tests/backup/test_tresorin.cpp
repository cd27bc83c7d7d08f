// The backup manager's window: what it shows at start, a backup made or refused, the files the
// user chooses (typed, through links, cancelled), and the main program it starts on leaving.

#include "backup/copia.h"
#include "busytime.h"
#include "dialogosalvar.h"
#include "layouts.h"
#include "platform/kit/elidedlabel.h"
#include "tresorinfixture.h"
#include "writelimit.h"

#include <QAccessible>
#include <QRandomGenerator>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace testing_support;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using tresorin::frmprincipal;

class TresorinTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { descarregar(); }
    void sizeText_data();
    void sizeText();
    void startShowsFileSizeAndLastBackup_data();
    void startShowsFileSizeAndLastBackup();
    void backupAnsweredNo();
    void backupAnsweredYes();
    void failedBackupKeepsOldFile_data();
    void failedBackupKeepsOldFile();
    void backupOntoTheDataFileItself();
    void backupWritesTheFileTheTypedPathNames_data();
    void backupWritesTheFileTheTypedPathNames();
    void sourceThatCannotBeADataFile_data();
    void sourceThatCannotBeADataFile();
    void realDialogGivesWhatTheUserChose_data();
    void realDialogGivesWhatTheUserChose();
    void copiesThroughALink_data();
    void copiesThroughALink();
    void cancelledDialogsChangeNothing_data();
    void cancelledDialogsChangeNothing();
    void otherDataFileForThisRunOnly();
    void exitStartsMainProgram();
    void mainProgramThatDoesNotStart_data();
    void mainProgramThatDoesNotStart();
};

void TresorinTest::sizeText_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("1,5") << qint64(1572864) << "1,5 MegaBytes";
    QTest::newRow("not rounded") << qint64(1000000) << "0,95367431640625 MegaBytes";
    QTest::newRow("empty") << qint64(0) << "0 MegaBytes";
    QTest::newRow("no group separator") << qint64(5368709120) << "5120 MegaBytes";
    QTest::newRow("tiny") << qint64(10) << "9,5367431640625E-06 MegaBytes";
}

void TresorinTest::sizeText() {
    QFETCH(qint64, bytes);
    QFETCH(QString, esperado);
    QCOMPARE(tresorin::textoTamanho(bytes), esperado);
}

void TresorinTest::startShowsFileSizeAndLastBackup_data() {
    QTest::addColumn<bool>("comBanco");
    QTest::addColumn<QString>("gravado"); // "" = no setting
    QTest::addColumn<QString>("ultimo");
    QTest::addColumn<bool>("inteiro"); // the window shows all of it
    QTest::newRow("never") << true << ""
                           << "Nunca foi realizado" << true;
    QTest::newRow("stored") << true << kData << kData << true;
    // The settings file is the user's to edit.
    const QString editado = kData + QString(3000, u'9');
    QTest::newRow("edited by hand") << true << editado << editado << false;
    QTest::newRow("no data file") << false << ""
                                  << "Nunca foi realizado" << true;
}

void TresorinTest::startShowsFileSizeAndLastBackup() {
    QFETCH(bool, comBanco);
    QFETCH(QString, gravado);
    QFETCH(QString, ultimo);
    QFETCH(bool, inteiro);
    TestEnvironment env(comBanco);
    if (!gravado.isEmpty())
        env.settings.set(u"Tovaq"_s, u"configurações"_s, u"BackupData"_s, gravado);
    auto* w = kit::showForm<frmprincipal>();
    QCOMPARE(w->objectName(), u"frmprincipal"_s);
    QCOMPARE(w->windowTitle(), u"Gerenciador de backup"_s);
    QCOMPARE(texto(w, "txtbd"), env.dataFile());
    QVERIFY(w->txtbd->isReadOnly());
    const QString tamanho =
        comBanco ? tresorin::textoTamanho(QFileInfo(env.dataFile()).size()) : u"Local:"_s;
    QCOMPARE(texto(w, "lbltamanho"), tamanho);
    QCOMPARE(texto(w, "lblultimamanu"), ultimo);
    // A screen reader hears the values themselves.
    for (const char* nome : {"lbltamanho", "lblultimamanu"}) {
        QWidget* l = w->findChild<QWidget*>(QString::fromUtf8(nome));
        QVERIFY(l);
        QCOMPARE(QAccessible::queryAccessibleInterface(l)->text(QAccessible::Name), texto(w, nome));
    }
    // However long the stored text, the window keeps the size it opens with.
    assentarLayouts();
    QCOMPARE(w->size(), QSize(530, 465));
    auto* data = w->findChild<kit::ElidedLabel*>(u"lblultimamanu"_s);
    QVERIFY(data);
    QCOMPARE(data->isElided(), !inteiro);
    QVERIFY(env.messages.shown.isEmpty());
}

void TresorinTest::backupAnsweredNo() {
    TestEnvironment env;
    QVERIFY(insertNotes(env.dataFile(), 5));
    const QString destino = env.scratch(u"copia.mdb"_s);
    banco(destino, 2); // an older backup: replaced without a question
    auto* w = kit::showForm<frmprincipal>();
    env.files.answers = {destino};
    env.messages.answers = {MsgAnswer::No};
    clicar(w, "cmdbackup");

    QCOMPARE(env.files.calls.size(), 1);
    QCOMPARE(env.files.calls[0].kind, u"save"_s);
    QCOMPARE(env.files.calls[0].title, u"Realizar backup do banco de dados"_s);
    QCOMPARE(env.files.calls[0].filter, kFiltro);
    VERIFICAR_BANCO_PELO_TEXTO(destino, 5);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].icon, MsgIcon::Question);
    QCOMPARE(env.messages.shown[0].title, u"Backup"_s);
    QCOMPARE(env.messages.shown[0].text, kPerguntaBackup);
    QCOMPARE(env.messages.shown[0].buttons, MsgButtons::YesNo);
    QCOMPARE(backupGravado(env), kData);
    QCOMPARE(texto(w, "lblultimamanu"), kData);
    QVERIFY(env.launcher.started.isEmpty());
    QVERIFY(kit::loadedForm<frmprincipal>());
    QCOMPARE(arquivosDe(env.scratch(u""_s)), QStringList{u"copia.mdb"_s}); // no temporary left
}

void TresorinTest::backupAnsweredYes() {
    TestEnvironment env;
    criarPrograma(env);
    const QString destino = env.scratch(u"copia.mdb"_s);
    QPointer<frmprincipal> w = kit::showForm<frmprincipal>();
    env.files.answers = {destino};
    env.messages.answers = {MsgAnswer::Yes};
    clicar(w, "cmdbackup");

    VERIFICAR_BANCO(destino, 0);
    QCOMPARE(backupGravado(env), kData);
    QCOMPARE(env.launcher.started.size(), 1);
    QCOMPARE(env.launcher.started[0].program, env.programFolder() + u"/pandorim"_s);
    QVERIFY(env.launcher.started[0].arguments.isEmpty());
    QCOMPARE(env.messages.shown.size(), 1);
    QVERIFY(fechou(w));
}

void TresorinTest::failedBackupKeepsOldFile_data() {
    QTest::addColumn<bool>("comBanco");
    QTest::addColumn<QString>("destino"); // inside the scratch folder
    QTest::addColumn<bool>("discoCheio");
    // Another program is part way through a change to the data file ("dados") or to the old
    // backup ("destino"), begun with `inicio`.
    QTest::addColumn<QString>("emUso");
    QTest::addColumn<QByteArray>("inicio");
    QTest::addColumn<QString>("motivo"); // the end of the reason given after the fixed text
    const QString ocupado =
        u"O arquivo está em uso por outro programa. Espere um pouco e tente de novo."_s;
    QTest::newRow("no data file") << false << "copia.mdb" << false << "" << QByteArray()
                                  << u"/dados.mdb"_s;
    QTest::newRow("missing folder")
        << true << "nao/existe/copia.mdb" << false << "" << QByteArray() << u"a pasta não existe"_s;
    QTest::newRow("target is a folder")
        << true << "pasta" << false << "" << QByteArray() << u"/pasta"_s;
    QTest::newRow("write fails midway")
        << true << "copia.mdb" << true << "" << QByteArray()
        << u"Não há espaço livre no disco. Libere espaço e tente de novo."_s;
    // A busy data file is no damaged one: the copy fails, and is not called "not a data file".
    QTest::newRow("data file in use")
        << true << "copia.mdb" << false << "dados" << QByteArray("BEGIN EXCLUSIVE") << ocupado;
    // The old backup is that program's until it commits: it is not replaced under it.
    QTest::newRow("old backup in use, exclusive")
        << true << "copia.mdb" << false << "destino" << QByteArray("BEGIN EXCLUSIVE") << ocupado;
    QTest::newRow("old backup in use, write lock")
        << true << "copia.mdb" << false << "destino" << QByteArray("BEGIN IMMEDIATE") << ocupado;
}

void TresorinTest::failedBackupKeepsOldFile() {
    QFETCH(bool, comBanco);
    QFETCH(QString, destino);
    QFETCH(bool, discoCheio);
    QFETCH(QString, emUso);
    QFETCH(QByteArray, inicio);
    QFETCH(QString, motivo);
    const ShortBusyTime espera;
    TestEnvironment env(comBanco);
    if (comBanco)
        QVERIFY(insertNotes(env.dataFile(), 300)); // far larger than the old backup
    const QString copia = env.scratch(u"copia.mdb"_s);
    banco(copia, 2);
    const QByteArray antigo = conteudo(copia);
    struct stat inode {};
    QCOMPARE(::stat(QFile::encodeName(copia).constData(), &inode), 0);
    QVERIFY(QDir().mkpath(env.scratch(u"pasta"_s)));
    const QStringList antes = arquivosDe(env.scratch(u""_s));
    db::Connection outro;
    if (!emUso.isEmpty()) {
        const QString arquivo = emUso == u"dados"_s ? env.dataFile() : copia;
        QVERIFY2(outro.open(arquivo, kDataKey), qPrintable(outro.lastError()));
        QVERIFY(outro.execute(QString::fromLatin1(inicio)));
        QVERIFY(outro.execute(u"INSERT INTO anotacoes (titulo) VALUES ('do outro')"_s));
    }
    auto* w = kit::showForm<frmprincipal>();
    env.files.answers = {env.scratch(destino)};
    env.messages.answers = {MsgAnswer::Yes};
    {
        // The data file is larger than this; the old backup is smaller.
        WriteLimit limite(discoCheio ? 64 * 1024 : RLIM_INFINITY);
        clicar(w, "cmdbackup");
    }
    if (!emUso.isEmpty()) {
        QVERIFY2(outro.commit(), qPrintable(outro.lastError()));
        outro.close();
    }

    verificarFalha(env, kErroBackup, motivo);
    if (emUso == u"dados"_s)
        VERIFICAR_BANCO(env.dataFile(), 301);
    if (emUso == u"destino"_s) {
        // The same file, with that program's row in it.
        struct stat depois {};
        QCOMPARE(::stat(QFile::encodeName(copia).constData(), &depois), 0);
        QCOMPARE(depois.st_ino, inode.st_ino);
        VERIFICAR_BANCO(copia, 3);
    } else {
        QCOMPARE(conteudo(copia), antigo);
    }
    QCOMPARE(arquivosDe(env.scratch(u""_s)), antes);
    QCOMPARE(backupGravado(env), u"<ausente>"_s);
    QCOMPARE(texto(w, "lblultimamanu"), u"Nunca foi realizado"_s);
    QVERIFY(env.launcher.started.isEmpty());
}

void TresorinTest::backupOntoTheDataFileItself() {
    TestEnvironment env;
    const QByteArray original = conteudo(env.dataFile());
    QVERIFY(QFile::link(env.dataFile(), env.scratch(u"atalho.mdb"_s)));
    auto* w = kit::showForm<frmprincipal>();
    for (const QString& destino : {env.dataFile(), env.scratch(u"atalho.mdb"_s)}) {
        env.messages.clear();
        env.files.answers = {destino};
        clicar(w, "cmdbackup");
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.shown[0].icon, MsgIcon::Critical);
        QCOMPARE(env.messages.shown[0].text,
                 u"O arquivo escolhido para o backup é o próprio banco de dados. Escolha "
                 "outro arquivo para salvar o backup."_s);
    }
    QCOMPARE(conteudo(env.dataFile()), original);
    QVERIFY(!QFileInfo(env.dataFile()).isSymLink());
    QCOMPARE(backupGravado(env), u"<ausente>"_s);
}

void TresorinTest::backupWritesTheFileTheTypedPathNames_data() {
    QTest::addColumn<bool>("existe"); // an older backup lies in rede/bk
    QTest::newRow("new file") << false;
    QTest::newRow("older backup there") << true;
}

// In the real save dialog the user types "atalho/../bk/copia.mdb", where "atalho" leads to
// rede/sub: the system reads rede/bk/copia.mdb, and that file takes the backup, after a question
// that names it when it is there. The user's bk/copia.mdb, which the text seems to name, is
// never asked about nor touched, though the user says "Sim" to every question.
void TresorinTest::backupWritesTheFileTheTypedPathNames() {
    QFETCH(bool, existe);
    TestEnvironment env;
    platform::install(static_cast<platform::FileDialog*>(nullptr)); // the real dialog
    QVERIFY(insertNotes(env.dataFile(), 5));
    const QString p = QFileInfo(env.scratch(u""_s)).canonicalFilePath();
    QVERIFY(montarAtalho(p));
    const QString doUsuario = p + u"/bk/copia.mdb"_s;
    const QString destino = p + u"/rede/bk/copia.mdb"_s;
    banco(doUsuario, 3);
    const QByteArray antes = conteudo(doUsuario);
    if (existe)
        banco(destino, 2);
    auto* w = kit::showForm<frmprincipal>();
    env.messages.answers = {MsgAnswer::No};
    UsuarioSalvar usuario({p + u"/atalho/../bk/copia.mdb"_s}, QMessageBox::Yes);
    clicar(w, "cmdbackup");

    QCOMPARE(conteudo(doUsuario), antes);
    VERIFICAR_BANCO(destino, 5);
    const QStringList perguntas{destino + u" já existe.\nDeseja substituí-la?"_s};
    QCOMPARE(usuario.perguntas, existe ? perguntas : QStringList());
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].text, kPerguntaBackup);
}

void TresorinTest::sourceThatCannotBeADataFile_data() {
    QTest::addColumn<QString>("tipo");
    QTest::newRow("empty") << "vazio";
    QTest::newRow("not whole pages") << "pedaco";
    QTest::newRow("random bytes") << "aleatorio";
    QTest::newRow("unencrypted SQLite") << "aberto";
    QTest::newRow("another key") << "outra chave";
    QTest::newRow("damaged page") << "danificado";
    // Only a free page is damaged: the engine's check passes, but a copy reads every page. Of
    // the data file's page size, so a restore copies it straight into the data file.
    QTest::newRow("damaged free page") << "livre";
}

void TresorinTest::sourceThatCannotBeADataFile() {
    QFETCH(QString, tipo);
    TestEnvironment env;
    QVERIFY(insertNotes(env.dataFile(), 4));
    const QByteArray original = conteudo(env.dataFile());
    const QString estranho = env.scratch(u"estranho.mdb"_s);
    if (tipo == u"vazio"_s) {
        escrever(estranho, QByteArray());
    } else if (tipo == u"pedaco"_s) {
        escrever(estranho, QByteArray(1000, 'x'));
    } else if (tipo == u"aleatorio"_s) {
        QByteArray bytes(16 * 1024, '\0');
        for (char& c : bytes)
            c = static_cast<char>(QRandomGenerator::global()->bounded(256));
        escrever(estranho, bytes);
    } else if (tipo == u"aberto"_s) {
        QVERIFY(makePlainFile(estranho));
    } else if (tipo == u"outra chave"_s) {
        QVERIFY(makeDataFile(estranho, 1024, u"outra chave"_s));
    } else if (tipo == u"livre"_s) {
        QCOMPARE(pageSizeOf(env.dataFile()), 4096);
        banco(estranho, 300, 4096);
        QVERIFY(removerNotas(estranho, 20));
        QVERIFY(danificarPaginaLivre(estranho, 4096, 20));
    } else {
        // One page in the middle overwritten: the file opens, its check fails.
        banco(estranho, 300);
        QFile f(estranho);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(40 * 1024));
        f.write(QByteArray(1024, 'z'));
        f.close();
        QVERIFY(integrityByRawKey(estranho) != u"ok"_s);
    }
    const QByteArray bytesEstranho = conteudo(estranho);
    banco(env.scratch(u"copia.mdb"_s), 2);
    const QByteArray antigo = conteudo(env.scratch(u"copia.mdb"_s));
    auto* w = kit::showForm<frmprincipal>();
    env.messages.answers = {MsgAnswer::Yes, MsgAnswer::Yes};

    // Restoring it would replace the data with what is no data file.
    env.files.answers = {estranho};
    clicar(w, "cmdrestaurar");
    QCOMPARE(conteudo(env.dataFile()), original);

    // Backing it up would replace a good backup with it.
    env.files.answers = {estranho, env.scratch(u"copia.mdb"_s)};
    clicar(w, "cmdlocal");
    clicar(w, "cmdbackup");
    QCOMPARE(conteudo(env.scratch(u"copia.mdb"_s)), antigo);
    QCOMPARE(conteudo(estranho), bytesEstranho);

    QCOMPARE(env.messages.shown.size(), 2);
    QCOMPARE(env.messages.shown[0].icon, MsgIcon::Critical);
    QCOMPARE(env.messages.shown[0].title, u"Erro"_s);
    QCOMPARE(env.messages.shown[0].text,
             u"O arquivo \""_s + estranho +
                 u"\" não é um banco de dados do software. O banco de dados atual não foi "
                 "modificado."_s);
    QCOMPARE(env.messages.shown[1].icon, MsgIcon::Critical);
    QCOMPARE(env.messages.shown[1].text,
             u"O arquivo \""_s + estranho +
                 u"\" não é um banco de dados do software. O backup não foi realizado."_s);
    QCOMPARE(backupGravado(env), u"<ausente>"_s);
    QVERIFY(env.launcher.started.isEmpty());
    QCOMPARE(arquivosDe(env.scratch(u""_s)), QStringList({u"copia.mdb"_s, u"estranho.mdb"_s}));
    QCOMPARE(arquivosDe(env.programFolder()), QStringList({u"dados.mdb"_s, u"fundo.gif"_s}));
}

void TresorinTest::realDialogGivesWhatTheUserChose_data() {
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QStringList>("passos");    // at the dialog, which shows <p>/backups
    QTest::addColumn<QString>("copia");         // under <p>: the backup made; "" = none
    QTest::addColumn<int>("notasNoBanco");      // the data file's notes afterwards
    QTest::addColumn<QStringList>("mensagens"); // the program's messages
    // The user clicks the old backup, changes their mind and clicks a folder: "Abrir" goes into
    // the folder, and the user leaves. The data file keeps its rows.
    QTest::newRow("restore: backup clicked, then a folder")
        << u"cmdrestaurar"_s << QStringList{u"clicar:velho.mdb"_s, u"clicar:novos"_s, u"botao"_s}
        << u""_s << 5 << QStringList();
    // A screen reader or voice input puts the other backup's whole path in after the click:
    // that backup, the one the box shows, is what the data file takes.
    QTest::newRow("restore: backup clicked, another's path put in by accessibility")
        << u"cmdrestaurar"_s
        << QStringList{u"clicar:velho.mdb"_s, u"acessivel:<p>/outros/novo.mdb"_s, u"botao"_s}
        << u""_s << 3
        << QStringList{u"O backup foi restaurado com sucesso! deseja iniciar o software agora?"_s};
    QTest::newRow("backup: a name beginning with ~")
        << u"cmdbackup"_s << QStringList{u"digitar:~copia.mdb"_s, u"enter"_s}
        << u"backups/~copia.mdb"_s << 5 << QStringList{kPerguntaBackup};
    QTest::newRow("backup: a name with a double quote")
        << u"cmdbackup"_s << QStringList{u"digitar:meu \"bk\".mdb"_s, u"enter"_s}
        << u"backups/meu \"bk\".mdb"_s << 5 << QStringList{kPerguntaBackup};
    // "Email" less its first letter is an account ("mail"): the name is still read from the
    // folder shown.
    QTest::newRow("backup: a folder, then a name with a double quote")
        << u"cmdbackup"_s << QStringList{u"digitar:Email/meu \"bk\".mdb"_s, u"enter"_s}
        << u"backups/Email/meu \"bk\".mdb"_s << 5 << QStringList{kPerguntaBackup};
}

// What the user chose at the real dialog is what is copied: no other file of the folders
// shown, nor of the folder the program started in, is written or read.
void TresorinTest::realDialogGivesWhatTheUserChose() {
    QFETCH(QString, botao);
    QFETCH(QStringList, passos);
    QFETCH(QString, copia);
    QFETCH(int, notasNoBanco);
    QFETCH(QStringList, mensagens);
    TestEnvironment env;
    platform::install(static_cast<platform::FileDialog*>(nullptr)); // the real dialog
    QVERIFY(insertNotes(env.dataFile(), 5));
    const QString p = QFileInfo(env.scratch(u""_s)).canonicalFilePath();
    QVERIFY(QDir(p).mkpath(u"backups/novos"_s));
    QVERIFY(QDir(p).mkpath(u"backups/Email"_s));
    QVERIFY(QDir(p).mkpath(u"inicio"_s));
    const QString velho = p + u"/backups/velho.mdb"_s;
    banco(velho, 2);
    const QByteArray velhoAntes = conteudo(velho);
    QVERIFY(QDir(p).mkpath(u"outros"_s));
    banco(p + u"/outros/novo.mdb"_s, 3);
    for (QString& passo : passos)
        passo.replace(u"<p>"_s, p);
    const QString pastaAntes = QDir::currentPath();
    QVERIFY(QDir::setCurrent(p + u"/inicio"_s));
    auto* w = kit::showForm<frmprincipal>();
    env.messages.answers = {MsgAnswer::No};
    UsuarioDialogo usuario(QStringList{u"pasta:"_s + p + u"/backups"_s} + passos, QMessageBox::Yes);
    clicar(w, botao.toLatin1().constData());
    QDir::setCurrent(pastaAntes);

    VERIFICAR_BANCO(env.dataFile(), notasNoBanco);
    QCOMPARE(conteudo(velho), velhoAntes);
    QStringList feitos = arquivosDe(p + u"/backups"_s);
    QStringList esperados{u"Email"_s, u"novos"_s, u"velho.mdb"_s};
    QStringList noEmail;
    if (!copia.isEmpty()) {
        VERIFICAR_BANCO(p + u"/"_s + copia, 5);
        (copia.startsWith(u"backups/Email/"_s) ? noEmail : esperados)
            << QFileInfo(copia).fileName();
    }
    feitos.sort();
    esperados.sort();
    QCOMPARE(feitos, esperados);
    QCOMPARE(arquivosDe(p + u"/backups/Email"_s), noEmail);
    QCOMPARE(arquivosDe(p + u"/backups/novos"_s), QStringList());
    QCOMPARE(arquivosDe(p + u"/inicio"_s), QStringList());
    QStringList vistas;
    for (const auto& m : env.messages.shown)
        vistas << m.text;
    QCOMPARE(vistas, mensagens);
}

void TresorinTest::copiesThroughALink_data() {
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<int>("paginaAlvo"); // the file the link names; 0 = not there yet
    QTest::addColumn<bool>("relativa");  // a relative ../ link reached through a folder link
    QTest::newRow("backup onto a link") << "backup" << 1024 << false;
    QTest::newRow("backup onto a link to a new file") << "backup" << 0 << false;
    QTest::newRow("restore into a linked data file") << "restore" << 1024 << false;
    QTest::newRow("restore into a linked data file, 4 KB") << "restore" << 4096 << false;
    QTest::newRow("restore into a relative link behind a folder link") << "restore" << 1024 << true;
    QTest::newRow("backup onto a relative link behind a folder link, to a new file")
        << "backup" << 0 << true;
}

// A link names the file the user keeps elsewhere (another disk): the copy lands in that
// file, and the link stays. A relative link is followed from the folder it really lies in, as
// the system does: "atalho" -> "disco/programa" and "disco/programa/dados.mdb" ->
// "../dados/dados.mdb" name disco/dados/dados.mdb, and the data file in "dados" beside
// "atalho" (where the link's text seems to point) is left alone.
void TresorinTest::copiesThroughALink() {
    QFETCH(QString, operacao);
    QFETCH(int, paginaAlvo);
    QFETCH(bool, relativa);
    TestEnvironment env;
    const QString pastaReal = env.scratch(relativa ? u"disco/dados"_s : u"outro disco"_s);
    QVERIFY(QDir().mkpath(pastaReal));
    const QString real = pastaReal + u"/dados.mdb"_s;
    const QString atalho = env.scratch(relativa ? u"atalho/dados.mdb"_s : u"atalho.mdb"_s);
    const QString copia = env.scratch(u"copia.mdb"_s);
    const QString vizinho = env.scratch(u"dados/dados.mdb"_s);
    if (paginaAlvo > 0)
        banco(real, 2, paginaAlvo);
    if (relativa) {
        QVERIFY(QDir().mkpath(env.scratch(u"disco/programa"_s)));
        QCOMPARE(
            ::symlink("disco/programa", QFile::encodeName(env.scratch(u"atalho"_s)).constData()),
            0);
        QCOMPARE(
            ::symlink("../dados/dados.mdb",
                      QFile::encodeName(env.scratch(u"disco/programa/dados.mdb"_s)).constData()),
            0);
        QVERIFY(QDir().mkpath(env.scratch(u"dados"_s)));
        banco(vizinho, 4);
    } else {
        QVERIFY(QFile::link(real, atalho));
    }
    const QByteArray vizinhoAntes = conteudo(vizinho);
    banco(copia, 6);
    auto* w = kit::showForm<frmprincipal>();
    env.messages.answers = {MsgAnswer::No};
    if (operacao == u"backup"_s) {
        env.files.answers = {copia, atalho};
        clicar(w, "cmdlocal");
        clicar(w, "cmdbackup");
    } else {
        env.files.answers = {atalho, copia};
        clicar(w, "cmdlocal");
        clicar(w, "cmdrestaurar");
    }

    QCOMPARE(env.messages.count(u"Erro"_s), 0);
    QVERIFY(QFileInfo(atalho).isSymLink());
    VERIFICAR_BANCO(real, 6);
    QCOMPARE(arquivosDe(pastaReal), QStringList{u"dados.mdb"_s});
    if (relativa) {
        QVERIFY(QFileInfo(env.scratch(u"atalho"_s)).isSymLink());
        QCOMPARE(conteudo(vizinho), vizinhoAntes);
        QCOMPARE(arquivosDe(env.scratch(u"dados"_s)), QStringList{u"dados.mdb"_s});
        QCOMPARE(arquivosDe(env.scratch(u"disco/programa"_s)), QStringList{u"dados.mdb"_s});
    }
}

void TresorinTest::cancelledDialogsChangeNothing_data() {
    QTest::addColumn<QString>("botao");
    QTest::newRow("cmdlocal") << "cmdlocal";
    QTest::newRow("cmdbackup") << "cmdbackup";
    QTest::newRow("cmdrestaurar") << "cmdrestaurar";
}

void TresorinTest::cancelledDialogsChangeNothing() {
    QFETCH(QString, botao);
    TestEnvironment env;
    criarPrograma(env);
    const QByteArray original = conteudo(env.dataFile());
    auto* w = kit::showForm<frmprincipal>();
    // A database chosen first: cancelling afterwards still copies nothing.
    escrever(env.scratch(u"outro.mdb"_s), kOutroBanco);
    env.files.answers = {env.scratch(u"outro.mdb"_s), QString()};
    clicar(w, "cmdlocal");
    const QStringList antes = {texto(w, "txtbd"), texto(w, "lbltamanho"),
                               texto(w, "lblultimamanu")};
    clicar(w, botao.toLatin1().constData());

    QCOMPARE(env.files.calls.size(), 2);
    QCOMPARE(QStringList({texto(w, "txtbd"), texto(w, "lbltamanho"), texto(w, "lblultimamanu")}),
             antes);
    QCOMPARE(texto(w, "txtbd"), env.scratch(u"outro.mdb"_s));
    QCOMPARE(conteudo(env.dataFile()), original);
    QCOMPARE(conteudo(env.scratch(u"outro.mdb"_s)), kOutroBanco);
    QCOMPARE(arquivosDe(env.scratch(u""_s)), QStringList{u"outro.mdb"_s});
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(env.settings.values.isEmpty());
    QVERIFY(env.launcher.started.isEmpty());
}

void TresorinTest::otherDataFileForThisRunOnly() {
    TestEnvironment env;
    const QByteArray original = conteudo(env.dataFile());
    const QString outro = env.scratch(u"outro.mdb"_s);
    banco(outro, 6);
    env.settings.set(u"Tovaq"_s, u"Configurações"_s, u"BackupData"_s, kData);
    auto* w = kit::showForm<frmprincipal>();
    env.files.answers = {outro};
    clicar(w, "cmdlocal");
    QCOMPARE(env.files.calls[0].kind, u"open"_s);
    QCOMPARE(env.files.calls[0].title, u"Abrir Banco de dados para o gerenciador de backup"_s);
    QCOMPARE(env.files.calls[0].filter, u"Arquivos de Banco de dados do software|*.mdb"_s);
    QCOMPARE(texto(w, "txtbd"), outro);
    QCOMPARE(texto(w, "lbltamanho"), tresorin::textoTamanho(QFileInfo(outro).size()));
    QCOMPARE(texto(w, "lblultimamanu"), kData);

    // Backup and restore work on the chosen file.
    env.files.answers = {env.scratch(u"copia.mdb"_s)};
    clicar(w, "cmdbackup");
    VERIFICAR_BANCO(env.scratch(u"copia.mdb"_s), 6);
    const QString backup = env.scratch(u"fresco.mdb"_s);
    QVERIFY(TestEnvironment::copyFreshDataFile(backup));
    env.files.answers = {backup};
    clicar(w, "cmdrestaurar");
    VERIFICAR_BANCO(outro, 0);
    QCOMPARE(conteudo(env.dataFile()), original);
    QCOMPARE(env.messages.count(u"Erro"_s), 0);

    // The choice is not kept: a new start shows the program folder's data file.
    descarregar();
    w = kit::showForm<frmprincipal>();
    QCOMPARE(texto(w, "txtbd"), env.dataFile());
}

void TresorinTest::exitStartsMainProgram() {
    TestEnvironment env;
    criarPrograma(env);
    QPointer<frmprincipal> w = kit::showForm<frmprincipal>();
    QCOMPARE(w->cmdsair->text(), u"Fechar e abrir software"_s);
    clicar(w, "cmdsair");
    QCOMPARE(env.launcher.started.size(), 1);
    QCOMPARE(env.launcher.started[0].program, env.programFolder() + u"/pandorim"_s);
    QVERIFY(env.launcher.started[0].arguments.isEmpty());
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(fechou(w));

    // Closing the window by other means starts nothing.
    w = kit::showForm<frmprincipal>();
    w->close();
    QVERIFY(fechou(w));
    QCOMPARE(env.launcher.started.size(), 1);
}

void TresorinTest::mainProgramThatDoesNotStart_data() {
    QTest::addColumn<QString>("botao");
    QTest::addColumn<bool>("existe"); // the program file is there but does not start
    QTest::newRow("cmdsair, missing") << "cmdsair" << false;
    QTest::newRow("cmdsair, start fails") << "cmdsair" << true;
    QTest::newRow("backup, Yes") << "cmdbackup" << false;
    QTest::newRow("restore, Yes") << "cmdrestaurar" << false;
}

void TresorinTest::mainProgramThatDoesNotStart() {
    QFETCH(QString, botao);
    QFETCH(bool, existe);
    TestEnvironment env;
    if (existe) {
        criarPrograma(env);
        env.launcher.succeed = false;
    }
    const QString backup = env.scratch(u"copia.mdb"_s);
    banco(backup, 3);
    QPointer<frmprincipal> w = kit::showForm<frmprincipal>();
    env.files.answers = {backup};
    env.messages.answers = {MsgAnswer::Yes};
    clicar(w, botao.toLatin1().constData());

    // The copy was made and is reported as made; what failed is the start, and the window
    // stays so that the user is not left with neither program.
    const ShownMessage erro = env.messages.shown.last();
    QCOMPARE(erro.icon, MsgIcon::Critical);
    QCOMPARE(erro.title, u"Erro"_s);
    QCOMPARE(erro.text, u"Ocorreu o seguinte erro: não foi possível iniciar o software ("_s +
                            env.programFolder() + u"/pandorim)."_s);
    QCOMPARE(env.messages.shown.size(), botao == u"cmdsair"_s ? 1 : 2);
    QCOMPARE(env.launcher.started.size(), existe ? 1 : 0);
    QVERIFY(!fechou(w));
    if (botao == u"cmdbackup"_s) {
        VERIFICAR_BANCO(backup, 0);
        QCOMPARE(backupGravado(env), kData);
        QCOMPARE(texto(w, "lblultimamanu"), kData);
    }
}

PANDORIM_TEST_MAIN(TresorinTest)
#include "test_tresorin.moc"
