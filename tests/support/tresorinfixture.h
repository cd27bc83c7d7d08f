#pragma once
// What the tests of the backup manager's window share: its texts, its buttons and labels, and the
// data files they back up and restore, whole, damaged or with a log beside them.

#include "backup/frmprincipal.h"
#include "datafiles.h"
#include "environment.h"
#include "platform/db/connection.h"
#include "platform/kit/form.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <sqlcipher/sqlite3.h>

namespace testing_support {

inline const QString kData = QStringLiteral("segunda-feira, 14 de dezembro de 2026 - 09:05:07");
inline const QString kPerguntaBackup =
    QStringLiteral("O backup foi realizado com sucesso! deseja abrir o software agora?");
inline const QString kPerguntaRestauracao =
    QStringLiteral("O backup foi restaurado com sucesso! deseja iniciar o software agora?");
inline const QString kErroBackup =
    QStringLiteral("Ocorreu um erro ao tentar realizar o backup, se o software Finovra estiver "
                   "aberto você devera fecha-lô para poder efetuar o backup!");
inline const QString kErroRestauracao =
    QStringLiteral("Ocorreu um erro ao tentar restaurar o backup, se o software Finovrax estiver "
                   "aberto você devera fecha-lô para poder restaurar o backup!");
inline const QString kFiltro = QStringLiteral("Arquivos de banco de dados(*.mdb)|*.mdb");

// The only message shown is the critical "Erro" of a failed copy: `texto` (kErroBackup,
// kErroRestauracao), then "\n\nMotivo: " and a reason that ends with `motivo`.
inline void verificarFalha(const TestEnvironment& env, const QString& texto,
                           const QString& motivo) {
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].icon, platform::MsgIcon::Critical);
    QCOMPARE(env.messages.shown[0].title, QStringLiteral("Erro"));
    const QString dito = env.messages.shown[0].text;
    QVERIFY2(dito.startsWith(texto + QStringLiteral("\n\nMotivo: ")) && dito.endsWith(motivo),
             qPrintable(dito));
}

// Contents that have the shape of a data file (whole pages) and are none.
inline const QByteArray kOutroBanco = QByteArray(3 * 1024, 'b');

inline QByteArray conteudo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<ausente>");
    return f.readAll();
}

inline void escrever(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Puts an executable main program into the program folder.
inline void criarPrograma(TestEnvironment& env) {
    const QString caminho = env.programFolder() + QStringLiteral("/pandorim");
    escrever(caminho, "#!/bin/sh\n");
    QFile::setPermissions(caminho, QFile::permissions(caminho) | QFileDevice::ExeOwner);
}

inline QString backupGravado(TestEnvironment& env) {
    return env.settings.get(QStringLiteral("Tovaq"), QStringLiteral("Configurações"),
                            QStringLiteral("BackupData"), QStringLiteral("<ausente>"));
}

inline void clicar(tresorin::frmprincipal* w, const char* nome) {
    auto* b = w->findChild<QPushButton*>(QString::fromLatin1(nome));
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

inline QString texto(tresorin::frmprincipal* w, const char* nome) {
    const QString n = QString::fromLatin1(nome);
    if (auto* l = w->findChild<QLabel*>(n))
        return l->text();
    if (auto* t = w->findChild<QLineEdit*>(n))
        return t->text();
    return QStringLiteral("<sem controle>");
}

inline void descarregar() {
    kit::unloadForm(kit::loadedForm<tresorin::frmprincipal>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Whether the window unloaded itself, once its deferred deletion has run.
inline bool fechou(QPointer<tresorin::frmprincipal>& w) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return w.isNull() && !kit::loadedForm<tresorin::frmprincipal>();
}

inline QStringList arquivosDe(const QString& pasta) {
    return QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// A data file holding `notas` notes, copied from the one made for that page size, or under a
// salt of its own (makeDataFileOwnSalt) for a file that another connection writes meanwhile.
inline void banco(const QString& caminho, int notas, int pagina = 1024, bool salProprio = false) {
    QVERIFY(salProprio ? makeDataFileOwnSalt(caminho, pagina) : copyDataFile(caminho, pagina));
    if (notas > 0)
        QVERIFY(insertNotes(caminho, notas));
    QCOMPARE(rowCount(caminho), static_cast<long long>(notas));
}

// Overwrites 64 bytes of the file at `posicao`.
inline bool sobrescrever(const QString& caminho, qint64 posicao) {
    QFile f(caminho);
    return f.open(QIODevice::ReadWrite) && f.seek(posicao) && f.write(QByteArray(64, 'x')) == 64;
}

// Removes every note of the file after the first `ficam`. The file keeps its size (no VACUUM,
// and the data file never shrinks by itself): their pages stay in it, free.
inline bool removerNotas(const QString& caminho, int ficam) {
    db::Connection c;
    return c.open(caminho, kDataKey) &&
           c.execute(QStringLiteral("DELETE FROM anotacoes WHERE \"código\" > ?"), {ficam}) &&
           c.scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong() >= 10;
}

// Overwrites 64 bytes of a free page of the file, which holds `notas` notes: the engine's check
// still passes and every note reads. The page is found by trying each one on a copy, from the
// last back. False when none is free.
inline bool danificarPaginaLivre(const QString& caminho, int pagina, int notas) {
    const QString prova = caminho + QStringLiteral(".prova");
    for (qint64 p = QFileInfo(caminho).size() / pagina; p > 1; --p) {
        const qint64 posicao = (p - 1) * pagina + 200;
        QFile::remove(prova);
        if (!QFile::copy(caminho, prova) || !sobrescrever(prova, posicao))
            break;
        if (integrityByRawKey(prova) == QStringLiteral("ok") && rowCount(prova) == notas) {
            QFile::remove(prova);
            return sobrescrever(caminho, posicao);
        }
    }
    QFile::remove(prova);
    return false;
}

// The file is a whole data file holding `notas` notes, read with the raw key that the key cache
// holds for its salt (put there by whoever made the file: the program, or these helpers).
#define VERIFICAR_BANCO(caminho, notas)                                                            \
    do {                                                                                           \
        QCOMPARE(integrityByRawKey(caminho), QStringLiteral("ok"));                                \
        QCOMPARE(rowCount(caminho), static_cast<long long>(notas));                                \
    } while (false)

// The same, read with the key text as another program would: a full key derivation.
#define VERIFICAR_BANCO_PELO_TEXTO(caminho, notas)                                                 \
    do {                                                                                           \
        QCOMPARE(integrity(caminho), QStringLiteral("ok"));                                        \
        QCOMPARE(rowCount(caminho), static_cast<long long>(notas));                                \
    } while (false)

// A write-ahead log with committed frames beside `path`, taken from another data file that a
// program kept in WAL mode and was killed before it wrote the frames back.
inline bool deixarWal(const QString& path, int notas) {
    const QString outro = path + QStringLiteral(".outro");
    if (!copyDataFile(outro))
        return false;
    sqlite3* h = nullptr;
    const QByteArray chave = rawKeyOf(outro);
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
    QFile::remove(path + QStringLiteral("-wal"));
    feito = feito && QFileInfo(outro + QStringLiteral("-wal")).size() > 0 &&
            QFile::copy(outro + QStringLiteral("-wal"), path + QStringLiteral("-wal"));
    sqlite3_close_v2(h);
    for (const QString& sufixo :
         {QStringLiteral(""), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(outro + sufixo);
    return feito;
}

} // namespace testing_support
