#include "backup/copia.h"
#include "backup/frmprincipal.h"
#include "datafiles.h"
#include "dialogosalvar.h"
#include "environment.h"
#include "layouts.h"
#include "platform/db/connection.h"
#include "platform/kit/elidedlabel.h"
#include "platform/kit/form.h"
#include "writelimit.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

#include <sqlcipher/sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace testing_support;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using tresorin::frmprincipal;

namespace {

const QString kData = QStringLiteral("segunda-feira, 14 de dezembro de 2026 - 09:05:07");
const QString kPerguntaBackup =
    QStringLiteral("O backup foi realizado com sucesso! deseja abrir o software agora?");
const QString kPerguntaRestauracao =
    QStringLiteral("O backup foi restaurado com sucesso! deseja iniciar o software agora?");
const QString kErroBackup =
    QStringLiteral("Ocorreu um erro ao tentar realizar o backup, se o software Finovra estiver "
                   "aberto você devera fecha-lô para poder efetuar o backup!");
const QString kErroRestauracao =
    QStringLiteral("Ocorreu um erro ao tentar restaurar o backup, se o software Finovrax estiver "
                   "aberto você devera fecha-lô para poder restaurar o backup!");
const QString kFiltro = QStringLiteral("Arquivos de banco de dados(*.mdb)|*.mdb");

// Contents that have the shape of a data file (whole pages) and are none.
const QByteArray kOutroBanco = QByteArray(3 * 1024, 'b');

QByteArray conteudo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<ausente>");
    return f.readAll();
}

void escrever(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Puts an executable main program into the program folder.
void criarPrograma(TestEnvironment& env) {
    const QString caminho = env.programFolder() + u"/pandorim"_s;
    escrever(caminho, "#!/bin/sh\n");
    QFile::setPermissions(caminho, QFile::permissions(caminho) | QFileDevice::ExeOwner);
}

QString backupGravado(TestEnvironment& env) {
    return env.settings.get(u"Tovaq"_s, u"Configurações"_s, u"BackupData"_s, u"<ausente>"_s);
}

void clicar(frmprincipal* w, const char* nome) {
    auto* b = w->findChild<QPushButton*>(QString::fromLatin1(nome));
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

QString texto(frmprincipal* w, const char* nome) {
    const QString n = QString::fromLatin1(nome);
    if (auto* l = w->findChild<QLabel*>(n))
        return l->text();
    if (auto* t = w->findChild<QLineEdit*>(n))
        return t->text();
    return QStringLiteral("<sem controle>");
}

void descarregar() {
    kit::unloadForm(kit::loadedForm<frmprincipal>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Whether the window unloaded itself, once its deferred deletion has run.
bool fechou(QPointer<frmprincipal>& w) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return w.isNull() && !kit::loadedForm<frmprincipal>();
}

QStringList arquivosDe(const QString& pasta) {
    return QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// A data file holding `notas` notes.
void banco(const QString& caminho, int notas, int pagina = 1024) {
    QVERIFY(makeDataFile(caminho, pagina));
    if (notas > 0)
        QVERIFY(insertNotes(caminho, notas));
    QCOMPARE(rowCount(caminho), static_cast<long long>(notas));
}

// The file is a whole data file, read with the key text, holding `notas` notes.
#define VERIFICAR_BANCO(caminho, notas)                                                            \
    do {                                                                                           \
        QCOMPARE(integrity(caminho), u"ok"_s);                                                     \
        QCOMPARE(rowCount(caminho), static_cast<long long>(notas));                                \
    } while (false)

// A write-ahead log with committed frames beside `path`, taken from another data file that a
// program kept in WAL mode and was killed before it wrote the frames back.
bool deixarWal(const QString& path, int notas) {
    const QString outro = path + u".outro"_s;
    if (!makeDataFile(outro))
        return false;
    sqlite3* h = nullptr;
    const QByteArray chave = kDataKey.toUtf8();
    const QByteArray sql =
        "PRAGMA cipher_page_size = 1024; PRAGMA journal_mode = WAL; "
        "PRAGMA wal_autocheckpoint = 0; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
        "FROM n WHERE i < " +
        QByteArray::number(notas) +
        ") INSERT INTO anotacoes (titulo, anotacoes) SELECT 'wal ' || i, hex(randomblob(400)) "
        "FROM n";
    bool feito = sqlite3_open_v2(QFile::encodeName(outro).constData(), &h, SQLITE_OPEN_READWRITE,
                                 nullptr) == SQLITE_OK &&
                 sqlite3_key(h, chave.constData(), int(chave.size())) == SQLITE_OK &&
                 sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    QFile::remove(path + u"-wal"_s);
    feito = feito && QFileInfo(outro + u"-wal"_s).size() > 0 &&
            QFile::copy(outro + u"-wal"_s, path + u"-wal"_s);
    sqlite3_close_v2(h);
    for (const QString& sufixo : {u""_s, u"-wal"_s, u"-shm"_s})
        QFile::remove(outro + sufixo);
    return feito;
}

} // namespace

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
    void restore();
    void failedRestoreKeepsDataFile_data();
    void failedRestoreKeepsDataFile();
    void restoreOverADataFileInUseChangesNothing_data();
    void restoreOverADataFileInUseChangesNothing();
    void restoreOverADamagedDataFile_data();
    void restoreOverADamagedDataFile();
    void restoreFromTheDataFileItself();
    void restoreReadsTheFileTheTypedPathNames();
    void restoreOfANewerFormatIsRefused();
    void realDialogGivesWhatTheUserChose_data();
    void realDialogGivesWhatTheUserChose();
    void copiesThroughALink_data();
    void copiesThroughALink();
    void copiesUnderFaults_data();
    void copiesUnderFaults();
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
    VERIFICAR_BANCO(destino, 5);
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

    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].icon, MsgIcon::Critical);
    QCOMPARE(env.messages.shown[0].title, u"Erro"_s);
    const QString dito = env.messages.shown[0].text;
    QVERIFY2(dito.startsWith(kErroBackup + u"\n\nMotivo: "_s) && dito.endsWith(motivo),
             qPrintable(dito));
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
    } else {
        // One page in the middle overwritten: the file opens, its check fails.
        banco(estranho, 300);
        QFile f(estranho);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(40 * 1024));
        f.write(QByteArray(1024, 'z'));
        f.close();
        QVERIFY(integrity(estranho) != u"ok"_s);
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

void TresorinTest::restore() {
    TestEnvironment env;
    criarPrograma(env);
    QFile::setPermissions(env.dataFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString backup = env.scratch(u"copia.mdb"_s);
    banco(backup, 7);
    QPointer<frmprincipal> w = kit::showForm<frmprincipal>();

    // Answered No: the window stays; no setting is written.
    env.files.answers = {backup};
    env.messages.answers = {MsgAnswer::No};
    clicar(w, "cmdrestaurar");
    QCOMPARE(env.files.calls.size(), 1);
    QCOMPARE(env.files.calls[0].kind, u"open"_s);
    QCOMPARE(env.files.calls[0].title, u"Restaurar backup do banco de dados"_s);
    QCOMPARE(env.files.calls[0].filter, kFiltro);
    VERIFICAR_BANCO(env.dataFile(), 7);
    VERIFICAR_BANCO(backup, 7);
    QCOMPARE(QFile::permissions(env.dataFile()) & QFileDevice::ReadOther,
             QFileDevice::Permissions());
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].icon, MsgIcon::Question);
    QCOMPARE(env.messages.shown[0].title, u"Backup"_s);
    QCOMPARE(env.messages.shown[0].text, kPerguntaRestauracao);
    QCOMPARE(texto(w, "lbltamanho"), tresorin::textoTamanho(QFileInfo(env.dataFile()).size()));
    QCOMPARE(texto(w, "lblultimamanu"), u"Nunca foi realizado"_s);
    QVERIFY(env.settings.values.isEmpty());
    QVERIFY(env.launcher.started.isEmpty());
    QVERIFY(kit::loadedForm<frmprincipal>());

    // Answered Yes: the main program starts and the window goes.
    banco(backup, 0);
    env.files.answers = {backup};
    env.messages.answers = {MsgAnswer::Yes};
    clicar(w, "cmdrestaurar");
    VERIFICAR_BANCO(env.dataFile(), 0);
    QCOMPARE(env.launcher.started.size(), 1);
    QCOMPARE(env.launcher.started[0].program, env.programFolder() + u"/pandorim"_s);
    QVERIFY(fechou(w));
}

void TresorinTest::failedRestoreKeepsDataFile_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("motivo"); // the end of the reason given after the fixed text
    QTest::newRow("backup missing") << "backup" << u"sumiu.mdb"_s;
    QTest::newRow("data file's folder gone") << "pasta" << u"sub/outro.mdb"_s;
    QTest::newRow("write fails midway")
        << "limite" << u"Não há espaço livre no disco. Libere espaço e tente de novo."_s;
}

void TresorinTest::failedRestoreKeepsDataFile() {
    QFETCH(QString, caso);
    QFETCH(QString, motivo);
    TestEnvironment env;
    QVERIFY(insertNotes(env.dataFile(), 4));
    const QByteArray original = conteudo(env.dataFile());
    banco(env.scratch(u"copia.mdb"_s), 2);
    QVERIFY(QDir().mkpath(env.scratch(u"sub"_s)));
    banco(env.scratch(u"sub/outro.mdb"_s), 1);
    auto* w = kit::showForm<frmprincipal>();
    if (caso == u"backup"_s) {
        env.files.answers = {env.scratch(u"sumiu.mdb"_s)};
    } else if (caso == u"limite"_s) {
        banco(env.scratch(u"grande.mdb"_s), 300);
        env.files.answers = {env.scratch(u"grande.mdb"_s)};
    } else {
        env.files.answers = {env.scratch(u"sub/outro.mdb"_s), env.scratch(u"copia.mdb"_s)};
        clicar(w, "cmdlocal");
        QVERIFY(QDir(env.scratch(u"sub"_s)).removeRecursively());
    }
    env.messages.answers = {MsgAnswer::Yes};
    {
        WriteLimit limite(caso == u"limite"_s ? 64 * 1024 : RLIM_INFINITY);
        clicar(w, "cmdrestaurar");
    }

    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].icon, MsgIcon::Critical);
    QCOMPARE(env.messages.shown[0].title, u"Erro"_s);
    const QString dito = env.messages.shown[0].text;
    QVERIFY2(dito.startsWith(kErroRestauracao + u"\n\nMotivo: "_s) && dito.endsWith(motivo),
             qPrintable(dito));
    // A restore that fails part way is rolled back by the engine: the same data, whole.
    if (caso == u"limite"_s)
        VERIFICAR_BANCO(env.dataFile(), 4);
    else
        QCOMPARE(conteudo(env.dataFile()), original);
    QCOMPARE(arquivosDe(env.programFolder()), QStringList({u"dados.mdb"_s, u"fundo.gif"_s}));
    QVERIFY(env.launcher.started.isEmpty());
}

void TresorinTest::restoreOverADataFileInUseChangesNothing_data() {
    QTest::addColumn<QByteArray>("inicio"); // how the other program began its change
    QTest::addColumn<int>("paginaBackup");
    QTest::newRow("exclusive lock") << QByteArray("BEGIN EXCLUSIVE") << 4096;
    QTest::newRow("write lock") << QByteArray("BEGIN IMMEDIATE") << 4096;
    QTest::newRow("write lock, backup of another page size")
        << QByteArray("BEGIN IMMEDIATE") << 1024;
}

// Another program is part way through a change to the data file (the shell of the engine, say):
// the restore waits the engine's time, then fails saying the file is in use, and leaves the
// file, which that program's commit then reaches, as it is.
void TresorinTest::restoreOverADataFileInUseChangesNothing() {
    QFETCH(QByteArray, inicio);
    QFETCH(int, paginaBackup);
    TestEnvironment env;
    const QString dados = env.dataFile();
    banco(dados, 4, 4096);
    const QString backup = env.scratch(u"copia.mdb"_s);
    banco(backup, 2, paginaBackup);
    struct stat antes {};
    QCOMPARE(::stat(QFile::encodeName(dados).constData(), &antes), 0);
    db::Connection outro;
    QVERIFY2(outro.open(dados, kDataKey), qPrintable(outro.lastError()));
    QVERIFY(outro.execute(QString::fromLatin1(inicio)));
    QVERIFY(outro.execute(u"INSERT INTO anotacoes (titulo, anotacoes) VALUES ('do outro', 'x')"_s));

    auto* w = kit::showForm<frmprincipal>();
    env.files.answers = {backup};
    env.messages.answers = {MsgAnswer::Yes};
    clicar(w, "cmdrestaurar");
    QVERIFY2(outro.commit(), qPrintable(outro.lastError()));
    outro.close();

    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].icon, MsgIcon::Critical);
    QCOMPARE(env.messages.shown[0].title, u"Erro"_s);
    QVERIFY2(env.messages.shown[0].text.startsWith(kErroRestauracao + u"\n\nMotivo: "_s) &&
                 env.messages.shown[0].text.endsWith(
                     u"O arquivo está em uso por outro programa. Espere um pouco e tente de "
                     "novo."_s),
             qPrintable(env.messages.shown[0].text));
    struct stat depois {};
    QCOMPARE(::stat(QFile::encodeName(dados).constData(), &depois), 0);
    QCOMPARE(depois.st_ino, antes.st_ino);
    VERIFICAR_BANCO(dados, 5);
    QCOMPARE(arquivosDe(env.programFolder()), QStringList({u"dados.mdb"_s, u"fundo.gif"_s}));
    QVERIFY(env.launcher.started.isEmpty());
}

void TresorinTest::restoreOverADamagedDataFile_data() {
    QTest::addColumn<int>("pagina");
    QTest::addColumn<int>("danificada");   // the page overwritten, counted from 1
    QTest::addColumn<QByteArray>("outro"); // how another program holds the file, if one does
    QTest::newRow("4 KB, second page") << 4096 << 2 << QByteArray();
    QTest::newRow("4 KB, third page") << 4096 << 3 << QByteArray();
    QTest::newRow("1 KB, second page") << 1024 << 2 << QByteArray();
    // A damaged file that another program is writing is still that program's: it stays.
    QTest::newRow("4 KB, second page, write lock") << 4096 << 2 << QByteArray("BEGIN IMMEDIATE");
    QTest::newRow("4 KB, second page, exclusive lock")
        << 4096 << 2 << QByteArray("BEGIN EXCLUSIVE");
}

// The data file still opens, but a page past the first fails the cipher's check: this is what
// a restore is for. The backup, of the same page size, takes its place, and the question
// follows only once the restored file reads whole.
void TresorinTest::restoreOverADamagedDataFile() {
    QFETCH(int, pagina);
    QFETCH(int, danificada);
    QFETCH(QByteArray, outro);
    TestEnvironment env;
    const QString dados = env.dataFile();
    banco(dados, 400, pagina);
    const QString backup = env.scratch(u"copia.mdb"_s);
    banco(backup, 2, pagina);
    {
        QFile f(dados);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(qint64(danificada - 1) * pagina + 200));
        QCOMPARE(f.write(QByteArray(64, 'x')), 64LL);
    }
    QVERIFY(integrity(dados) != u"ok"_s);
    const QByteArray danificado = conteudo(dados);
    struct stat antes {};
    QCOMPARE(::stat(QFile::encodeName(dados).constData(), &antes), 0);
    db::Connection programa;
    if (!outro.isEmpty()) {
        QVERIFY2(programa.open(dados, kDataKey), qPrintable(programa.lastError()));
        QVERIFY2(programa.execute(QString::fromLatin1(outro)), qPrintable(programa.lastError()));
    }

    auto* w = kit::showForm<frmprincipal>();
    env.files.answers = {backup};
    env.messages.answers = {MsgAnswer::No};
    clicar(w, "cmdrestaurar");
    if (!outro.isEmpty())
        programa.close(); // it gives up its change to the file

    QCOMPARE(env.messages.shown.size(), 1);
    const QString dito = env.messages.shown[0].text;
    if (outro.isEmpty()) {
        QCOMPARE(dito, kPerguntaRestauracao);
        VERIFICAR_BANCO(dados, 2);
        QCOMPARE(pageSizeOf(dados), pagina);
    } else {
        QCOMPARE(env.messages.shown[0].title, u"Erro"_s);
        QVERIFY2(dito.startsWith(kErroRestauracao + u"\n\nMotivo: "_s) &&
                     dito.endsWith(u"O arquivo está em uso por outro programa. Espere um pouco e "
                                   "tente de novo."_s),
                 qPrintable(dito));
        struct stat depois {};
        QCOMPARE(::stat(QFile::encodeName(dados).constData(), &depois), 0);
        QCOMPARE(depois.st_ino, antes.st_ino);
        QCOMPARE(conteudo(dados), danificado);
    }
    VERIFICAR_BANCO(backup, 2);
    QCOMPARE(arquivosDe(env.programFolder()), QStringList({u"dados.mdb"_s, u"fundo.gif"_s}));
    QVERIFY(env.launcher.started.isEmpty());
}

void TresorinTest::restoreFromTheDataFileItself() {
    TestEnvironment env;
    const QByteArray original = conteudo(env.dataFile());
    auto* w = kit::showForm<frmprincipal>();
    env.files.answers = {env.dataFile()};
    clicar(w, "cmdrestaurar");
    QCOMPARE(conteudo(env.dataFile()), original);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].text, kPerguntaRestauracao);
}

// In the real open dialog the user types "atalho/../bk/copia.mdb", where "atalho" leads to
// rede/sub: the system reads rede/bk/copia.mdb, and the data file takes that backup. The user's
// bk/copia.mdb, another backup that the text seems to name, is neither restored nor touched.
void TresorinTest::restoreReadsTheFileTheTypedPathNames() {
    TestEnvironment env;
    platform::install(static_cast<platform::FileDialog*>(nullptr)); // the real dialog
    QVERIFY(insertNotes(env.dataFile(), 5));
    const QString p = QFileInfo(env.scratch(u""_s)).canonicalFilePath();
    QVERIFY(montarAtalho(p));
    const QString outro = p + u"/bk/copia.mdb"_s;
    banco(outro, 3);
    banco(p + u"/rede/bk/copia.mdb"_s, 2);
    const QByteArray outroAntes = conteudo(outro);
    auto* w = kit::showForm<frmprincipal>();
    env.messages.answers = {MsgAnswer::No};
    UsuarioSalvar usuario({p + u"/atalho/../bk/copia.mdb"_s}, QMessageBox::Yes);
    clicar(w, "cmdrestaurar");

    VERIFICAR_BANCO(env.dataFile(), 2);
    QCOMPARE(conteudo(outro), outroAntes);
    QVERIFY(usuario.perguntas.isEmpty());
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].text, kPerguntaRestauracao);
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

// The programs refuse a file of a format newer than they know: restoring one would leave
// the user with no data file the main program opens.
void TresorinTest::restoreOfANewerFormatIsRefused() {
    TestEnvironment env;
    QVERIFY(insertNotes(env.dataFile(), 4));
    const QByteArray original = conteudo(env.dataFile());
    const QString backup = env.scratch(u"nova.mdb"_s);
    banco(backup, 3);
    {
        sqlite3* h = nullptr;
        const QByteArray chave = kDataKey.toUtf8();
        const QByteArray sql =
            "PRAGMA cipher_page_size = " + QByteArray::number(pageSizeOf(backup)) +
            "; PRAGMA user_version = " + QByteArray::number(db::kNewestKnownVersion + 1);
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(backup).constData(), &h, SQLITE_OPEN_READWRITE,
                                 nullptr),
                 SQLITE_OK);
        sqlite3_key(h, chave.constData(), int(chave.size()));
        const int rc = sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_close_v2(h);
        QCOMPARE(rc, SQLITE_OK);
    }
    auto* w = kit::showForm<frmprincipal>();
    env.files.answers = {backup};
    env.messages.answers = {MsgAnswer::Yes};
    clicar(w, "cmdrestaurar");

    QCOMPARE(conteudo(env.dataFile()), original);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].icon, MsgIcon::Critical);
    QCOMPARE(env.messages.shown[0].title, u"Erro"_s);
    QCOMPARE(env.messages.shown[0].text,
             u"O arquivo \""_s + backup +
                 u"\" foi gravado por uma versão mais nova do software. O banco de dados atual "
                 "não foi modificado."_s);
    QVERIFY(env.launcher.started.isEmpty());

    // Its backup, though, is a copy like any other.
    env.messages.clear();
    env.files.answers = {backup, env.scratch(u"copia.mdb"_s)};
    env.messages.answers = {MsgAnswer::No};
    clicar(w, "cmdlocal");
    clicar(w, "cmdbackup");
    QCOMPARE(env.messages.count(u"Erro"_s), 0);
    VERIFICAR_BANCO(env.scratch(u"copia.mdb"_s), 3);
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

void TresorinTest::copiesUnderFaults_data() {
    QTest::addColumn<QString>("operacao"); // "backup" or "restore"
    QTest::addColumn<QString>("caso");
    QTest::addColumn<int>("paginaDados");
    QTest::addColumn<int>("paginaBackup");
    QTest::newRow("backup, hot journal") << "backup"
                                         << "diario" << 1024 << 1024;
    QTest::newRow("backup, hot journal, 4 KB") << "backup"
                                               << "diario" << 4096 << 1024;
    QTest::newRow("backup, writer") << "backup"
                                    << "escritor" << 1024 << 1024;
    QTest::newRow("backup, writer, 4 KB") << "backup"
                                          << "escritor" << 4096 << 4096;
    QTest::newRow("restore, hot journal") << "restore"
                                          << "diario" << 1024 << 1024;
    QTest::newRow("restore, backup's hot journal") << "restore"
                                                   << "diario do backup" << 4096 << 4096;
    QTest::newRow("restore, writer") << "restore"
                                     << "escritor" << 1024 << 1024;
    QTest::newRow("restore, damaged, stale journal") << "restore"
                                                     << "danificado" << 1024 << 1024;
    QTest::newRow("restore, damaged, stale WAL") << "restore"
                                                 << "wal" << 1024 << 1024;
    QTest::newRow("backup, old backup's stale WAL") << "backup"
                                                    << "wal" << 1024 << 1024;
    QTest::newRow("restore, 4 KB over 1 KB") << "restore"
                                             << "" << 1024 << 4096;
    QTest::newRow("restore, 1 KB over 4 KB") << "restore"
                                             << "" << 4096 << 1024;
}

void TresorinTest::copiesUnderFaults() {
    QFETCH(QString, operacao);
    QFETCH(QString, caso);
    QFETCH(int, paginaDados);
    QFETCH(int, paginaBackup);
    TestEnvironment env;
    const QString dados = env.dataFile();
    const QString backup = env.scratch(u"copia.mdb"_s);
    banco(dados, 50, paginaDados);
    banco(backup, 20, paginaBackup);
    const QByteArray backupAntes = conteudo(backup);
    std::unique_ptr<NoteWriter> escritor;
    if (caso == u"diario"_s) {
        // A program killed mid commit: pages of 300 uncommitted notes in the file.
        QVERIFY(leaveHotJournal(dados, 300));
    } else if (caso == u"diario do backup"_s) {
        QVERIFY(leaveHotJournal(backup, 300));
    } else if (caso == u"danificado"_s) {
        // The file no longer opens; the journal beside it belongs to what it was.
        const QString outro = env.scratch(u"outro.mdb"_s);
        banco(outro, 10);
        QVERIFY(leaveHotJournal(outro, 300));
        QVERIFY(QFile::copy(outro + u"-journal"_s, dados + u"-journal"_s));
        QFile::remove(outro);
        QFile::remove(outro + u"-journal"_s);
        escrever(dados, QByteArray(16 * 1024, 'r'));
    } else if (caso == u"wal"_s) {
        // A log that belongs to what the replaced file was: never to be read into the copy.
        if (operacao == u"restore"_s)
            escrever(dados, QByteArray(16 * 1024, 'r'));
        QVERIFY(deixarWal(operacao == u"restore"_s ? dados : backup, 300));
    } else if (caso == u"escritor"_s) {
        escritor = std::make_unique<NoteWriter>(dados);
        QVERIFY(escritor->waitFor(5));
    }
    auto* w = kit::showForm<frmprincipal>();
    env.files.answers = {backup};
    env.messages.answers = {MsgAnswer::No};
    clicar(w, operacao == u"backup"_s ? "cmdbackup" : "cmdrestaurar");
    int escritos = 0;
    if (escritor) {
        QVERIFY(escritor->waitFor(5));
        escritor->stop();
        QCOMPARE(escritor->failures.load(), 0);
        escritos = escritor->commits;
    }

    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].icon, MsgIcon::Question);
    QCOMPARE(env.messages.shown[0].text,
             operacao == u"backup"_s ? kPerguntaBackup : kPerguntaRestauracao);
    QCOMPARE(integrity(dados), u"ok"_s);
    QCOMPARE(integrity(backup), u"ok"_s);
    if (operacao == u"backup"_s) {
        // Every committed write is in the data file; the backup is one moment of it.
        QCOMPARE(rowCount(dados), 50LL + escritos);
        const long long n = rowCount(backup);
        QVERIFY2(n >= 50 && n <= 50 + escritos, qPrintable(QString::number(n)));
        if (!escritor)
            QCOMPARE(n, 50LL);
        QCOMPARE(pageSizeOf(backup), paginaDados);
    } else {
        const long long n = rowCount(dados);
        QVERIFY2(n >= 20 && n <= 20 + escritos, qPrintable(QString::number(n)));
        if (!escritor)
            QCOMPARE(n, 20LL);
        QCOMPARE(pageSizeOf(dados), paginaBackup);
        QCOMPARE(rowCount(backup), 20LL);
        if (caso != u"diario do backup"_s)
            QCOMPARE(conteudo(backup), backupAntes);
    }
    // No journal or log that could be played into the new data; the old one kept aside.
    QVERIFY(!QFile::exists(dados + u"-journal"_s));
    QStringList esperados = {u"dados.mdb"_s, u"fundo.gif"_s};
    QStringList copias = {u"copia.mdb"_s};
    if (caso == u"danificado"_s)
        esperados.insert(1, u"dados.mdb-journal.antes-da-restauracao"_s);
    if (caso == u"wal"_s && operacao == u"restore"_s)
        esperados.insert(1, u"dados.mdb-wal.antes-da-restauracao"_s);
    if (caso == u"wal"_s && operacao == u"backup"_s)
        copias.append(u"copia.mdb-wal.antes-da-restauracao"_s);
    QCOMPARE(arquivosDe(env.programFolder()), esperados);
    QCOMPARE(arquivosDe(env.scratch(u""_s)), copias);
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
