// What the user reads after a window's fixed text when the engine or the system fails: a
// Portuguese sentence for every failure a user can meet, and for any other the engine's code
// named in Portuguese with the engine's own text after it.
#include "environment.h"
#include "platform/db/failure.h"

#include <QTest>

#include <sqlcipher/sqlite3.h>

#include <cerrno>

using namespace Qt::StringLiterals;

// Both tests are data-driven: each _data slot fills a table, and Qt Test runs the matching slot
// once per row, fetching the columns by the names given in addColumn.
class FailureTest : public QObject {
    Q_OBJECT
private slots:
    void engineFailureInPortuguese_data();
    void engineFailureInPortuguese();
    void systemErrorInPortuguese_data();
    void systemErrorInPortuguese();
};

// Extended codes such as SQLITE_BUSY_RECOVERY or SQLITE_CORRUPT_VTAB expect the same phrase as
// their primary code. The sentence therefore follows the kind of failure, not the exact code.
void FailureTest::engineFailureInPortuguese_data() {
    QTest::addColumn<int>("codigo");
    QTest::addColumn<int>("sistema"); // the errno behind it, 0 when none
    QTest::addColumn<QString>("diz"); // what the text says; empty for a failure without one
    const QString soLeitura = u"O arquivo só pode ser lido"_s;
    const QString emUso = u"O arquivo está em uso por outro programa"_s;
    const QString cheio = u"Não há espaço livre no disco"_s;
    const QString naoEDados = u"não é um arquivo de dados deste programa ou está danificado"_s;
    const QString naoAbre = u"Não foi possível abrir o arquivo ou a sua pasta"_s;
    const QString semPermissao = u"Você não tem permissão"_s;
    const QString memoria = u"Não há memória suficiente"_s;
    QTest::newRow("arquivo só de leitura") << SQLITE_READONLY << 0 << soLeitura;
    QTest::newRow("diário que não pode ser desfeito") << SQLITE_READONLY_ROLLBACK << 0 << soLeitura;
    QTest::newRow("sem trava de leitura") << SQLITE_READONLY_CANTLOCK << 0 << soLeitura;
    QTest::newRow("arquivo trocado")
        << SQLITE_READONLY_DBMOVED << 0 << u"O arquivo foi movido ou trocado por outro"_s;
    QTest::newRow("ocupado") << SQLITE_BUSY << 0 << emUso;
    QTest::newRow("ocupado, recuperando") << SQLITE_BUSY_RECOVERY << 0 << emUso;
    QTest::newRow("travado") << SQLITE_LOCKED << 0 << emUso;
    QTest::newRow("travado, cache partilhado") << SQLITE_LOCKED_SHAREDCACHE << 0 << emUso;
    QTest::newRow("disco cheio") << SQLITE_FULL << 0 << cheio;
    // One engine code, SQLITE_IOERR_WRITE, leads to different sentences by errno. ENOSPC and
    // EDQUOT give the disk-full sentence, EIO the write-error one, EPERM the permission one and
    // EROFS the read-only one.
    QTest::newRow("gravação sem espaço") << SQLITE_IOERR_WRITE << ENOSPC << cheio;
    QTest::newRow("cota esgotada") << SQLITE_IOERR_WRITE << EDQUOT << cheio;
    QTest::newRow("não é banco de dados") << SQLITE_NOTADB << 0 << naoEDados;
    QTest::newRow("danificado") << SQLITE_CORRUPT << 0 << naoEDados;
    QTest::newRow("danificado, tabela virtual") << SQLITE_CORRUPT_VTAB << 0 << naoEDados;
    QTest::newRow("não abre") << SQLITE_CANTOPEN << ENOENT << naoAbre;
    QTest::newRow("é uma pasta") << SQLITE_CANTOPEN_ISDIR << 0 << naoAbre;
    QTest::newRow("sem pasta temporária") << SQLITE_CANTOPEN_NOTEMPDIR << 0 << naoAbre;
    // SQLITE_CANTOPEN keeps the generic cannot-open sentence with ENOENT. With EACCES or EROFS the
    // errno overrides it with the permission or read-only sentence.
    QTest::newRow("não abre, sem permissão") << SQLITE_CANTOPEN << EACCES << semPermissao;
    QTest::newRow("não abre, disco só de leitura") << SQLITE_CANTOPEN << EROFS << soLeitura;
    QTest::newRow("erro de disco") << SQLITE_IOERR << EIO << u"Erro de leitura ou gravação"_s;
    QTest::newRow("erro de leitura") << SQLITE_IOERR_READ << EIO << u"Erro de leitura no disco"_s;
    QTest::newRow("leitura curta") << SQLITE_IOERR_SHORT_READ << 0 << u"Erro de leitura no disco"_s;
    QTest::newRow("erro de gravação")
        << SQLITE_IOERR_WRITE << EIO << u"Erro de gravação no disco"_s;
    QTest::newRow("fsync") << SQLITE_IOERR_FSYNC << EIO << u"Erro de gravação no disco"_s;
    QTest::newRow("trava da rede") << SQLITE_IOERR_LOCK << 0 << u"Erro de leitura ou gravação"_s;
    QTest::newRow("erro de disco, sem permissão") << SQLITE_IOERR_WRITE << EPERM << semPermissao;
    QTest::newRow("erro de disco, só de leitura") << SQLITE_IOERR_WRITE << EROFS << soLeitura;
    QTest::newRow("sem permissão") << SQLITE_PERM << 0 << semPermissao;
    QTest::newRow("não autorizado") << SQLITE_AUTH << 0 << semPermissao;
    QTest::newRow("texto longo demais") << SQLITE_TOOBIG << 0 << u"O texto é longo demais"_s;
    QTest::newRow("sem memória") << SQLITE_NOMEM << 0 << memoria;
    QTest::newRow("sem memória no disco") << SQLITE_IOERR_NOMEM << 0 << memoria;
    // The errno counts only under a failure to open, read or write a file.
    QTest::newRow("ocupado, errno antigo") << SQLITE_BUSY << EACCES << emUso;
    // These three codes (a plain SQL error, a unique-constraint violation and the unlisted 999)
    // have no Portuguese sentence. Their empty phrase makes the test slot expect the generic coded
    // message instead.
    QTest::newRow("erro de SQL") << SQLITE_ERROR << 0 << QString();
    QTest::newRow("restrição única") << SQLITE_CONSTRAINT_UNIQUE << 0 << QString();
    QTest::newRow("código desconhecido") << 999 << 0 << QString();
}

void FailureTest::engineFailureInPortuguese() {
    QFETCH(int, codigo);
    QFETCH(int, sistema);
    QFETCH(QString, diz);
    // The engine's own English, as it comes with the failure.
    const QString doMotor = QString::fromUtf8(sqlite3_errstr(codigo)) + u": agenda.código"_s;
    const QString texto = db::describeFailure(codigo, doMotor, sistema);
    // When a phrase is expected, the engine's English must be gone entirely from the result. The
    // result must also read as a finished sentence ending in a period.
    if (!diz.isEmpty()) {
        QVERIFY2(texto.contains(diz), qPrintable(texto));
        QVERIFY2(!texto.contains(QString::fromUtf8(sqlite3_errstr(codigo))), qPrintable(texto));
        QVERIFY2(texto.endsWith(u'.'), qPrintable(texto));
    } else {
        // Named in Portuguese by its code, the engine's text after it for support.
        QCOMPARE(texto,
                 u"O banco de dados não concluiu a operação (código %1). Para o suporte: "_s.arg(
                     codigo) +
                     doMotor);
        // Called with only the code, describeFailure must fall back to sqlite3_errstr of that code
        // as the support text.
        QCOMPARE(db::describeFailure(codigo),
                 u"O banco de dados não concluiu a operação (código %1). Para o suporte: "_s.arg(
                     codigo) +
                     QString::fromUtf8(sqlite3_errstr(codigo)));
    }
}

// Each errno maps to a lowercase phrase meant to follow a window's fixed text. The EXDEV row has
// no phrase of its own, so only the generic prefix is checked: the system number followed by an
// opening parenthesis. Whatever follows inside is left unchecked.
void FailureTest::systemErrorInPortuguese_data() {
    QTest::addColumn<int>("erro");
    QTest::addColumn<QString>("diz");
    QTest::newRow("sem permissão") << EACCES << u"sem permissão de acesso"_s;
    QTest::newRow("operação não permitida") << EPERM << u"sem permissão de acesso"_s;
    QTest::newRow("não existe") << ENOENT << u"o arquivo ou a pasta não existe"_s;
    QTest::newRow("disco cheio") << ENOSPC << u"não há espaço livre no disco"_s;
    QTest::newRow("disco só de leitura") << EROFS << u"o disco só pode ser lido"_s;
    QTest::newRow("erro de disco") << EIO << u"erro de leitura ou gravação no disco"_s;
    QTest::newRow("rede fora do ar") << ESTALE << u"a pasta de rede não está disponível"_s;
    QTest::newRow("cota excedida") << EDQUOT << u"não há espaço livre no disco"_s;
    QTest::newRow("arquivo grande demais")
        << EFBIG << u"o arquivo ficou maior do que o disco ou o sistema permite"_s;
    QTest::newRow("não é uma pasta") << ENOTDIR << u"uma parte do caminho não é uma pasta"_s;
    QTest::newRow("outro") << EXDEV << u"erro %1 do sistema ("_s.arg(EXDEV);
}

// The number, and the toolkit's words for it (a saved file's errorString()), say the same.
void FailureTest::systemErrorInPortuguese() {
    QFETCH(int, erro);
    QFETCH(QString, diz);
    const QString texto = db::describeSystemError(erro);
    // Only a prefix is required, so text after the phrase may vary without failing the row.
    QVERIFY2(texto.startsWith(diz), qPrintable(texto));
    // describeSystemText receives Qt's description of the same errno, which is what a file's
    // errorString() carries. It must reproduce the identical sentence, so the numeric route and
    // the textual route agree.
    QCOMPARE(db::describeSystemText(qt_error_string(erro)), texto);
}

PANDORIM_CORE_TEST_MAIN(FailureTest)
#include "test_failure.moc"
