/*
 * Tests a registry layer that turns values written under a Windows-style Run key into desktop
 * autostart entries in the user's config folder. The execLine rows check how a program path
 * becomes an Exec value, and openKey checks which root and subkey pairs open. entryOnOffOn,
 * refusedNamesAndValues and unwritableFolder go through openKey and then setTextValue, and read
 * back the written file. desktopStartsProgram checks a real entry with desktop-file-validate and
 * starts it with gio launch. Every test that writes builds a TestEnvironment first, so entries
 * land under env.configHome().
 */
#include "environment.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace testing_support;
namespace reg = platform::registry;

namespace {

// Reads the whole file as UTF-8, or returns the marker "<ausente>" when it cannot be opened, so a
// missing file differs from any expected content and shows up in failure messages.
QString conteudo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<ausente>");
    return QString::fromUtf8(f.readAll());
}

// The Run subkey in upper case; openKey_data pairs it with several roots and appends "ONCE" to it,
// and a mixed-case row there shows that the subkey match ignores case.
const QString kRun = QStringLiteral("SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUN");

} // namespace

class RegistryTest : public QObject {
    Q_OBJECT
private slots:
    void execLine_data();
    void execLine();
    void openKey_data();
    void openKey();
    void entryOnOffOn();
    void refusedNamesAndValues_data();
    void refusedNamesAndValues();
    void unwritableFolder();
    void desktopStartsProgram_data();
    void desktopStartsProgram();
};

void RegistryTest::execLine_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/opt/pandorim/pandorim"
                           << R"("/opt/pandorim/pandorim")";
    QTest::newRow("blank") << "/home/ana/Meus Programas/pandorim"
                           << R"("/home/ana/Meus Programas/pandorim")";
    // Semicolons, ampersands, pipes, redirections, globs, apostrophes and parentheses need no
    // escape once they are inside the quotes, so they pass through unchanged.
    QTest::newRow("shell characters") << "/tmp/a;rm -rf ~ &|<>*?'(x)/p"
                                      << R"("/tmp/a;rm -rf ~ &|<>*?'(x)/p")";
    // Inside quotes: \" \` \$ \\ ; then each backslash is doubled once more as a string value.
    QTest::newRow("dollar") << "/tmp/$HOME/p"
                            << R"("/tmp/\\$HOME/p")";
    // The quote gets an escaping backslash, and that backslash is then doubled, giving \\" before
    // b.
    QTest::newRow("quote") << "/tmp/a\"b/p"
                           << R"("/tmp/a\\"b/p")";
    QTest::newRow("backtick") << "/tmp/`id`/p"
                              << R"("/tmp/\\`id\\`/p")";
    QTest::newRow("backslash") << "/tmp/a\\b/p"
                               << R"("/tmp/a\\\\b/p")";
    // A "%" in the path: the quoted path goes to the shell's fixed script as its argument.
    QTest::newRow("percent") << "/tmp/100%f/p"
                             << R"(/bin/sh -c "exec \\"\\$1\\"" sh "/tmp/100%%f/p")";
    // Both rules combine: each % becomes %%, and $, ` and " are escaped twice inside the argument
    // handed to the fixed /bin/sh script.
    QTest::newRow("percent with shell characters")
        << "/tmp/50% $(id) `id` \"x\"/p"
        << R"(/bin/sh -c "exec \\"\\$1\\"" sh "/tmp/50%% \\$(id) \\`id\\` \\"x\\"/p")";
    // The real line feed and tab in the input are expected as the two-character escapes \n and \t,
    // so the Exec value stays on one line.
    QTest::newRow("line feed and tab") << "/tmp/a\nb\tc"
                                       << R"("/tmp/a\nb\tc")";
}

// Needs no TestEnvironment, because it only compares the returned text.
void RegistryTest::execLine() {
    QFETCH(QString, program);
    QFETCH(QString, exec);
    QCOMPARE(reg::execLine(program), exec);
}

// Only the local-machine and current-user roots with the Run path are expected to open; the
// classes and users roots, root 0, RunOnce, an empty subkey and any other key must fail.
void RegistryTest::openKey_data() {
    QTest::addColumn<quint32>("root");
    QTest::addColumn<QString>("subKey");
    QTest::addColumn<bool>("opens");
    QTest::newRow("machine Run") << quint32(reg::kLocalMachine) << kRun << true;
    QTest::newRow("user Run, mixed case")
        << quint32(reg::kCurrentUser) << "Software\\microsoft\\Windows\\CurrentVersion\\Run"
        << true;
    QTest::newRow("other root") << quint32(reg::kClassesRoot) << kRun << false;
    QTest::newRow("users root") << quint32(reg::kUsers) << kRun << false;
    QTest::newRow("unknown root") << quint32(0) << kRun << false;
    QTest::newRow("RunOnce") << quint32(reg::kLocalMachine) << kRun + u"ONCE"_s << false;
    QTest::newRow("root itself") << quint32(reg::kCurrentUser) << "" << false;
    QTest::newRow("other key") << quint32(reg::kLocalMachine) << "SOFTWARE\\Quintavor" << false;
}

// Only the Run key exists; opening any other key fails and writes nothing.
void RegistryTest::openKey() {
    QFETCH(quint32, root);
    QFETCH(QString, subKey);
    QFETCH(bool, opens);
    TestEnvironment env;
    // Preset to a nonzero value, so the next checks prove that openKey writes the handle: a failed
    // open must leave it 0.
    reg::Key key = 99;
    const long status = reg::openKey(root, subKey, key);
    QCOMPARE(status == reg::kOk, opens);
    QCOMPARE(key != 0, opens);
    // A handle left at 0 by a failed open must be rejected by setTextValue with kInvalidHandle.
    if (!opens)
        QCOMPARE(reg::setTextValue(key, u"Pandorim1"_s, u"/opt/p"_s), reg::kInvalidHandle);
    QCOMPARE(reg::closeKey(key), opens ? reg::kOk : reg::kInvalidHandle);
    // A failed open must not create the autostart folder; after a successful open the folder may
    // or may not exist.
    QVERIFY(!QDir(env.configHome() + u"/autostart"_s).exists() || opens);
}

// The entry lives in the user's autostart folder; switching off keeps it, hidden and without
// a program; switching on again brings the program back and drops Hidden.
void RegistryTest::entryOnOffOn() {
    TestEnvironment env;
    const QString arquivo = env.configHome() + u"/autostart/Pandorim1.desktop"_s;
    // autostartFile maps a value name to <configHome>/autostart/<name>.desktop.
    QCOMPARE(reg::autostartFile(u"Pandorim1"_s), arquivo);
    reg::Key key = 0;
    QCOMPARE(reg::openKey(reg::kLocalMachine, kRun, key), reg::kOk);

    QCOMPARE(reg::setTextValue(key, u"Pandorim1"_s, u"/home/ana/Meus Programas/pandorim"_s),
             reg::kOk);
    // The entry when switched on: type, name, the quoted Exec line from execLine, and
    // Terminal=false, with no Hidden line.
    const QString ligado = u"[Desktop Entry]\nType=Application\nName=Pandorim1\n"
                           "Exec=\"/home/ana/Meus Programas/pandorim\"\nTerminal=false\n"_s;
    QCOMPARE(conteudo(arquivo), ligado);

    // An empty value switches the entry off: the file is rewritten with Hidden=true, and the Exec
    // and Terminal lines are gone.
    QCOMPARE(reg::setTextValue(key, u"Pandorim1"_s, u""_s), reg::kOk);
    QCOMPARE(conteudo(arquivo), u"[Desktop Entry]\nType=Application\nName=Pandorim1\n"
                                "Hidden=true\n"_s);

    QCOMPARE(reg::setTextValue(key, u"Pandorim1"_s, u"/home/ana/Meus Programas/pandorim"_s),
             reg::kOk);
    QCOMPARE(conteudo(arquivo), ligado);
    // After on, off and on again the folder holds just the one entry, so no temporary or backup
    // file is left behind.
    QCOMPARE(QDir(env.configHome() + u"/autostart"_s).entryList(QDir::Files),
             QStringList{u"Pandorim1.desktop"_s});
}

// The bad names are empty, "..", a name containing slashes and a name with a line feed; the last
// row has a valid name but a control character in the value.
void RegistryTest::refusedNamesAndValues_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::newRow("empty name") << ""
                                << "/opt/p";
    QTest::newRow("dot dot") << ".."
                             << "/opt/p";
    QTest::newRow("slash in name") << "../../bin/p"
                                   << "/opt/p";
    QTest::newRow("line feed in name") << "P\nExec=x"
                                       << "/opt/p";
    QTest::newRow("control character in value") << u"Pandorim1"_s << u"/opt/p\x01q"_s;
}

// A name that would leave the autostart folder or break the entry's lines writes nothing.
void RegistryTest::refusedNamesAndValues() {
    QFETCH(QString, name);
    QFETCH(QString, value);
    TestEnvironment env;
    reg::Key key = 0;
    QCOMPARE(reg::openKey(reg::kCurrentUser, kRun, key), reg::kOk);
    // Each refusal returns kInvalidParameter before anything is created: the config home must stay
    // entirely empty, not just lack the entry.
    QCOMPARE(reg::setTextValue(key, name, value), reg::kInvalidParameter);
    QVERIFY(!QDir(env.configHome() + u"/autostart"_s).exists());
    QCOMPARE(QDir(env.configHome()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

// A plain file sits where the autostart folder should be, so the folder cannot be made. openKey
// still succeeds, and only setTextValue reports kWriteFault.
void RegistryTest::unwritableFolder() {
    TestEnvironment env;
    QFile bloqueio(env.configHome() + u"/autostart"_s);
    QVERIFY(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    reg::Key key = 0;
    QCOMPARE(reg::openKey(reg::kLocalMachine, kRun, key), reg::kOk);
    QCOMPARE(reg::setTextValue(key, u"Pandorim1"_s, u"/opt/p"_s), reg::kWriteFault);
}

// Folder names mix the characters that execLine escapes. Rows with a % go through the /bin/sh -c
// form; the "no percent" row takes the plain quoted form.
void RegistryTest::desktopStartsProgram_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("blanks, quotes, dollar, percent, apostrophe")
        << R"(Meus "Programas" $HOME 100%f d'Ana)";
    QTest::newRow("backslash, backtick, doubled percent, equals")
        << R"(a\b `id` 50%% x=y; $(true) %u)";
    QTest::newRow("no percent") << R"(Meus "Programas" $HOME `id` d'Ana\z)";
}

// The written entry passes the format's validator, and a GLib desktop really starts the
// program from that folder, as the one program with no arguments.
void RegistryTest::desktopStartsProgram() {
    QFETCH(QString, folder);
    TestEnvironment env;
    const QString pasta = env.scratch(folder);
    QVERIFY(QDir().mkpath(pasta));
    const QString programa = pasta + u"/pandorim"_s;
    const QString marcador = env.scratch(u"marcador"_s);
    QFile script(programa);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script writes its $0 and its argument count, joined by "|", to the marker file;
    // "<program>|0" then proves it started as that exact path with no arguments.
    script.write("#!/bin/sh\nprintf '%s|%s' \"$0\" \"$#\" > '" + marcador.toUtf8() + "'\n");
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));

    reg::Key key = 0;
    QCOMPARE(reg::openKey(reg::kLocalMachine, kRun, key), reg::kOk);
    QCOMPARE(reg::setTextValue(key, u"Pandorim1"_s, programa), reg::kOk);
    const QString arquivo = reg::autostartFile(u"Pandorim1"_s);

    QProcess validar;
    validar.setProcessChannelMode(QProcess::MergedChannels);
    validar.start(u"desktop-file-validate"_s, {arquivo});
    QVERIFY2(validar.waitForFinished(20000),
             "desktop-file-validate ausente (scripts/install-deps.sh)");
    const QString avisos = QString::fromUtf8(validar.readAll());
    // The validator must exit normally with code 0 and print nothing at all, so a warning fails
    // the test as well; the message adds the entry's content.
    QVERIFY2(validar.exitStatus() == QProcess::NormalExit && validar.exitCode() == 0 &&
                 avisos.isEmpty(),
             qPrintable(avisos + conteudo(arquivo)));

    QProcess iniciar;
    iniciar.setProcessChannelMode(QProcess::MergedChannels);
    iniciar.start(u"gio"_s, {u"launch"_s, arquivo});
    QVERIFY2(iniciar.waitForFinished(20000), "gio ausente (scripts/install-deps.sh)");
    const QString saida = QString::fromUtf8(iniciar.readAll());
    QVERIFY2(iniciar.exitStatus() == QProcess::NormalExit && iniciar.exitCode() == 0,
             qPrintable(saida + conteudo(arquivo)));
    // The marker may be written after gio has returned, so it is polled for up to 10000 ms.
    QTRY_COMPARE_WITH_TIMEOUT(conteudo(marcador), programa + u"|0"_s, 10000);
}

PANDORIM_CORE_TEST_MAIN(RegistryTest)
#include "test_registry.moc"
