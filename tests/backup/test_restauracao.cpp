// Restoring a backup through the backup manager's window: into a good, damaged, missing or busy
// data file, from a backup of either page size; and copies that meet hot journals, stale logs
// and another program writing the file.

#include "backup/copia.h"
#include "busytime.h"
#include "dialogosalvar.h"
#include "tresorinfixture.h"
#include "writelimit.h"

#include <memory>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

using namespace testing_support;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using tresorin::frmprincipal;

class RestauracaoTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { descarregar(); }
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
    void copiesUnderFaults_data();
    void copiesUnderFaults();
};

void RestauracaoTest::restore() {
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
    VERIFICAR_BANCO_PELO_TEXTO(env.dataFile(), 7);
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
    VERIFICAR_BANCO_PELO_TEXTO(env.dataFile(), 0);
    QCOMPARE(env.launcher.started.size(), 1);
    QCOMPARE(env.launcher.started[0].program, env.programFolder() + u"/pandorim"_s);
    QVERIFY(fechou(w));
}

void RestauracaoTest::failedRestoreKeepsDataFile_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("motivo"); // the end of the reason given after the fixed text
    QTest::newRow("backup missing") << "backup" << u"sumiu.mdb"_s;
    QTest::newRow("data file's folder gone") << "pasta" << u"sub/outro.mdb"_s;
    QTest::newRow("write fails midway")
        << "limite" << u"Não há espaço livre no disco. Libere espaço e tente de novo."_s;
}

void RestauracaoTest::failedRestoreKeepsDataFile() {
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

    verificarFalha(env, kErroRestauracao, motivo);
    // A restore that fails part way is rolled back by the engine: the same data, whole.
    if (caso == u"limite"_s)
        VERIFICAR_BANCO(env.dataFile(), 4);
    else
        QCOMPARE(conteudo(env.dataFile()), original);
    QCOMPARE(arquivosDe(env.programFolder()), QStringList({u"dados.mdb"_s, u"fundo.gif"_s}));
    QVERIFY(env.launcher.started.isEmpty());
}

void RestauracaoTest::restoreOverADataFileInUseChangesNothing_data() {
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
void RestauracaoTest::restoreOverADataFileInUseChangesNothing() {
    QFETCH(QByteArray, inicio);
    QFETCH(int, paginaBackup);
    const ShortBusyTime espera;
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

void RestauracaoTest::restoreOverADamagedDataFile_data() {
    QTest::addColumn<int>("pagina");
    QTest::addColumn<int>("danificada");   // the page overwritten, counted from 1; 0: a free one
    QTest::addColumn<QByteArray>("outro"); // how another program holds the file, if one does
    QTest::newRow("4 KB, second page") << 4096 << 2 << QByteArray();
    QTest::newRow("4 KB, third page") << 4096 << 3 << QByteArray();
    QTest::newRow("1 KB, second page") << 1024 << 2 << QByteArray();
    // A damaged file that another program is writing is still that program's: it stays.
    QTest::newRow("4 KB, second page, write lock") << 4096 << 2 << QByteArray("BEGIN IMMEDIATE");
    QTest::newRow("4 KB, second page, exclusive lock")
        << 4096 << 2 << QByteArray("BEGIN EXCLUSIVE");
    // Most notes were removed, and one of the pages they leave free is damaged: the engine's
    // check, which never reads a free page, passes and every note reads. The backup is the file
    // as it was before, with fewer notes: the same page size and as many pages, so it is copied
    // straight into the data file, which reads every page it writes over.
    QTest::newRow("4 KB, a free page") << 4096 << 0 << QByteArray();
    QTest::newRow("1 KB, a free page") << 1024 << 0 << QByteArray();
}

// The data file still opens, but a page past the first fails the cipher's check (a free one
// too, which only a copy reads): this is what a restore is for. The backup, of the same page size,
// takes its place, and the question follows only once the restored file reads whole.
void RestauracaoTest::restoreOverADamagedDataFile() {
    QFETCH(int, pagina);
    QFETCH(int, danificada);
    QFETCH(QByteArray, outro);
    const ShortBusyTime espera;
    TestEnvironment env;
    const QString dados = env.dataFile();
    banco(dados, 400, pagina);
    const QString backup = env.scratch(u"copia.mdb"_s);
    int notasBackup = 2;
    if (danificada == 0) {
        QVERIFY(removerNotas(dados, 50));
        QVERIFY(QFile::copy(dados, backup));
        QVERIFY(removerNotas(backup, 40));
        notasBackup = 40;
        QCOMPARE(QFileInfo(backup).size(), QFileInfo(dados).size());
        QVERIFY(danificarPaginaLivre(dados, pagina, 50));
        VERIFICAR_BANCO(dados, 50);
    } else {
        banco(backup, 2, pagina);
        QVERIFY(sobrescrever(dados, qint64(danificada - 1) * pagina + 200));
        QVERIFY(integrityByRawKey(dados) != u"ok"_s);
    }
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
        VERIFICAR_BANCO(dados, notasBackup);
        QCOMPARE(pageSizeOf(dados), pagina);
    } else {
        verificarFalha(env, kErroRestauracao,
                       u"O arquivo está em uso por outro programa. Espere um pouco e tente de "
                       "novo."_s);
        struct stat depois {};
        QCOMPARE(::stat(QFile::encodeName(dados).constData(), &depois), 0);
        QCOMPARE(depois.st_ino, antes.st_ino);
        QCOMPARE(conteudo(dados), danificado);
    }
    VERIFICAR_BANCO(backup, notasBackup);
    QCOMPARE(arquivosDe(env.programFolder()), QStringList({u"dados.mdb"_s, u"fundo.gif"_s}));
    QVERIFY(env.launcher.started.isEmpty());
}

void RestauracaoTest::restoreFromTheDataFileItself() {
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
void RestauracaoTest::restoreReadsTheFileTheTypedPathNames() {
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

// The programs refuse a file of a format newer than they know: restoring one would leave
// the user with no data file the main program opens.
void RestauracaoTest::restoreOfANewerFormatIsRefused() {
    TestEnvironment env;
    QVERIFY(insertNotes(env.dataFile(), 4));
    const QByteArray original = conteudo(env.dataFile());
    const QString backup = env.scratch(u"nova.mdb"_s);
    banco(backup, 3);
    {
        sqlite3* h = nullptr;
        const QByteArray chave = rawKeyOf(backup);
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

void RestauracaoTest::copiesUnderFaults_data() {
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

void RestauracaoTest::copiesUnderFaults() {
    QFETCH(QString, operacao);
    QFETCH(QString, caso);
    QFETCH(int, paginaDados);
    QFETCH(int, paginaBackup);
    TestEnvironment env;
    const QString dados = env.dataFile();
    const QString backup = env.scratch(u"copia.mdb"_s);
    banco(dados, 50, paginaDados, caso == u"escritor"_s);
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
    QCOMPARE(integrityByRawKey(dados), u"ok"_s);
    QCOMPARE(integrityByRawKey(backup), u"ok"_s);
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

PANDORIM_TEST_MAIN(RestauracaoTest)
#include "test_restauracao.moc"
