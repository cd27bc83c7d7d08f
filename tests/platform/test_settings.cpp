/*
 * Tests IniSettingsStore, which stores text by application, section and key. Section and key names
 * ignore case, and a slash stays part of a section name. Absent keys give the caller's default,
 * and values survive the file written under configHome/<app>/<app>.ini. Two threads with their own
 * stores set different keys in one file and must lose none. Each test creates a TestEnvironment
 * before any store.
 */
#include "environment.h"
#include "platform/settings_ini.h"

#include <QFile>
#include <QTest>

#include <thread>

using namespace Qt::StringLiterals;

using namespace testing_support;

class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    void sectionsAndKeysIgnoreCase();
    void slashIsPartOfTheSectionName();
    void missingKeyGivesDefault();
    void savedAtOnceAndValuesRoundTrip();
    void concurrentWritersLoseNoSetting();
};

void SettingsTest::sectionsAndKeysIgnoreCase() {
    TestEnvironment env;
    platform::IniSettingsStore store;
    // The key is written with a lower-case section and read back in mixed case and all caps. The
    // second set, with different casing, replaces that value instead of adding a key.
    store.set(u"Quintavor"_s, u"configurações"_s, u"TelaInicio"_s, u"Senhas"_s);
    QCOMPARE(store.get(u"Quintavor"_s, u"Configurações"_s, u"telainicio"_s), u"Senhas"_s);
    QCOMPARE(store.get(u"Quintavor"_s, u"CONFIGURAÇÕES"_s, u"TELAINICIO"_s), u"Senhas"_s);
    store.set(u"Quintavor"_s, u"Configurações"_s, u"TELAINICIO"_s, u"Ferramentas"_s);
    QCOMPARE(store.get(u"Quintavor"_s, u"configurações"_s, u"TelaInicio"_s), u"Ferramentas"_s);
    // Another application is another store.
    QCOMPARE(store.get(u"Tovaq"_s, u"configurações"_s, u"TelaInicio"_s, u"x"_s), u"x"_s);
}

void SettingsTest::slashIsPartOfTheSectionName() {
    TestEnvironment env;
    platform::IniSettingsStore store;
    // "configurações/iniciar" is a section of its own, separate from "configurações", and its last
    // part alone, "iniciar", finds nothing.
    store.set(u"Quintavor"_s, u"configurações/iniciar"_s, u"Ativo"_s, u"sim"_s);
    store.set(u"Quintavor"_s, u"configurações"_s, u"Ativo"_s, u"nao"_s);
    QCOMPARE(store.get(u"Quintavor"_s, u"Configurações/Iniciar"_s, u"Ativo"_s), u"sim"_s);
    QCOMPARE(store.get(u"Quintavor"_s, u"configurações"_s, u"Ativo"_s), u"nao"_s);
    QCOMPARE(store.get(u"Quintavor"_s, u"iniciar"_s, u"Ativo"_s, u"none"_s), u"none"_s);
}

void SettingsTest::missingKeyGivesDefault() {
    TestEnvironment env;
    platform::IniSettingsStore store;
    QCOMPARE(store.get(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s, u"SemRede"_s),
             u"SemRede"_s);
    // With no default given, an absent key reads as a null QString.
    QCOMPARE(store.get(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s), QString());
    store.set(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s, u""_s);
    // A stored empty text is a value, not an absent key.
    QCOMPARE(store.get(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s, u"SemRede"_s), u""_s);
}

void SettingsTest::savedAtOnceAndValuesRoundTrip() {
    TestEnvironment env;
    // The value holds =, a backslash, a line feed, brackets, a semicolon and non-ASCII letters,
    // all special or risky in an INI file, and must come back exactly.
    const QString odd = u"a=b\\c\nlinha 2 [x] ;não"_s;
    platform::IniSettingsStore().set(u"Quintavor"_s, u"Configurações"_s, u"BLocal"_s, odd);
    // The temporary store is already destroyed here; the application name serves both as the
    // folder and as the file name.
    QVERIFY(QFile::exists(env.configHome() + u"/Quintavor/Quintavor.ini"_s));
    // A second store reads what the first one wrote.
    QCOMPARE(platform::IniSettingsStore().get(u"Quintavor"_s, u"configurações"_s, u"blocal"_s),
             odd);
}

// The two programs (and two windows of one) write the same file, each reading it, changing one
// key and writing it back: no writer may put back a file that lacks another's setting.
void SettingsTest::concurrentWritersLoseNoSetting() {
    TestEnvironment env;
    constexpr int kPerWriter = 60;
    // Each thread builds its own store, so the writers share only the file; keys are a0..a59 and
    // b0..b59.
    const auto writer = [](const QString& prefix) {
        platform::IniSettingsStore store;
        for (int i = 0; i < kPerWriter; ++i)
            store.set(u"Quintavor"_s, u"Configurações"_s, prefix + QString::number(i), u"v"_s);
    };
    std::thread a(writer, u"a"_s);
    std::thread b(writer, u"b"_s);
    a.join();
    b.join();
    // A fresh store reads all 120 keys; any key not reading "v" is listed in the failure message.
    platform::IniSettingsStore store;
    QStringList lost;
    for (const QString& prefix : {u"a"_s, u"b"_s})
        for (int i = 0; i < kPerWriter; ++i)
            if (store.get(u"Quintavor"_s, u"Configurações"_s, prefix + QString::number(i)) !=
                u"v"_s)
                lost << prefix + QString::number(i);
    QVERIFY2(lost.isEmpty(), qPrintable(lost.join(u' ')));
}

PANDORIM_CORE_TEST_MAIN(SettingsTest)
#include "test_settings.moc"
