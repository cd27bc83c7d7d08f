// The writers that replace a file keep the old one when the disk is full.
#include "environment.h"
#include "platform/ansiwriter.h"
#include "platform/settings_ini.h"
#include "writelimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace testing_support;

namespace {

QByteArray conteudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

QStringList arquivosDe(const QString& pasta) {
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class WritersTest : public QObject {
    Q_OBJECT
private slots:
    void savedPageOnAFullDisk();
    void settingsOnAFullDisk();
};

void WritersTest::savedPageOnAFullDisk() {
    TestEnvironment env;
    const QString pagina = env.scratch(u"lista.html"_s);
    {
        platform::AnsiWriter antigo(pagina, platform::AnsiWriter::Html);
        antigo.writeLine(QStringLiteral("<p>lista antiga</p>"));
        QVERIFY(antigo.commit());
    }
    const QByteArray antes = conteudo(pagina);
    bool gravou = true;
    QString erro;
    {
        // Every line fits the writer's buffer; the disk fills when it is written out.
        WriteLimit limite(4096);
        platform::AnsiWriter out(pagina, platform::AnsiWriter::Html);
        for (int i = 0; i < 200; ++i)
            out.writeLine(QStringLiteral("<tr><td>linha %1</td></tr>").arg(i));
        gravou = out.commit();
        erro = out.errorString();
    }
    QVERIFY(!gravou);
    QVERIFY(!erro.isEmpty());
    QCOMPARE(conteudo(pagina), antes);
    QCOMPARE(arquivosDe(env.scratch(u""_s)), QStringList{u"lista.html"_s});
}

void WritersTest::settingsOnAFullDisk() {
    TestEnvironment env;
    platform::IniSettingsStore store;
    store.set(QStringLiteral("Tovaq"), QStringLiteral("Configurações"),
              QStringLiteral("BackupData"), QStringLiteral("antes"));
    const QString arquivo = platform::IniSettingsStore::fileFor(QStringLiteral("Tovaq"));
    const QByteArray antes = conteudo(arquivo);
    QVERIFY(antes.contains("antes"));
    {
        WriteLimit limite(4096);
        store.set(QStringLiteral("Tovaq"), QStringLiteral("Configurações"),
                  QStringLiteral("BackupData"), QString(8192, QLatin1Char('x')));
    }
    QCOMPARE(conteudo(arquivo), antes);
    QCOMPARE(store.get(QStringLiteral("Tovaq"), QStringLiteral("Configurações"),
                       QStringLiteral("BackupData")),
             QStringLiteral("antes"));
    QCOMPARE(arquivosDe(QFileInfo(arquivo).path()), QStringList{QFileInfo(arquivo).fileName()});
}

PANDORIM_CORE_TEST_MAIN(WritersTest)
#include "test_writers.moc"
