#include "environment.h"
#include "platform/settings_ini.h"

#include <QFile>
#include <QTest>

using namespace testing_support;

class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    void sectionsAndKeysIgnoreCase();
    void slashIsPartOfTheSectionName();
    void missingKeyGivesDefault();
    void savedAtOnceAndValuesRoundTrip();
};

void SettingsTest::sectionsAndKeysIgnoreCase() {
    TestEnvironment env;
    platform::IniSettingsStore store;
    store.set("Quintavor", "configurações", "TelaInicio", "Senhas");
    QCOMPARE(store.get("Quintavor", "Configurações", "telainicio"), QString("Senhas"));
    QCOMPARE(store.get("Quintavor", "CONFIGURAÇÕES", "TELAINICIO"), QString("Senhas"));
    store.set("Quintavor", "Configurações", "TELAINICIO", "Ferramentas");
    QCOMPARE(store.get("Quintavor", "configurações", "TelaInicio"), QString("Ferramentas"));
    // Another application is another store.
    QCOMPARE(store.get("Tovaq", "configurações", "TelaInicio", "x"), QString("x"));
}

void SettingsTest::slashIsPartOfTheSectionName() {
    TestEnvironment env;
    platform::IniSettingsStore store;
    store.set("Quintavor", "configurações/iniciar", "Ativo", "sim");
    store.set("Quintavor", "configurações", "Ativo", "nao");
    QCOMPARE(store.get("Quintavor", "Configurações/Iniciar", "Ativo"), QString("sim"));
    QCOMPARE(store.get("Quintavor", "configurações", "Ativo"), QString("nao"));
    QCOMPARE(store.get("Quintavor", "iniciar", "Ativo", "none"), QString("none"));
}

void SettingsTest::missingKeyGivesDefault() {
    TestEnvironment env;
    platform::IniSettingsStore store;
    QCOMPARE(store.get("Quintavor", "Configurações", "RedeLocal", "SemRede"), QString("SemRede"));
    QCOMPARE(store.get("Quintavor", "Configurações", "RedeLocal"), QString());
    store.set("Quintavor", "Configurações", "RedeLocal", "");
    // A stored empty text is a value, not an absent key.
    QCOMPARE(store.get("Quintavor", "Configurações", "RedeLocal", "SemRede"), QString(""));
}

void SettingsTest::savedAtOnceAndValuesRoundTrip() {
    TestEnvironment env;
    const QString odd = "a=b\\c\nlinha 2 [x] ;não";
    platform::IniSettingsStore().set("Quintavor", "Configurações", "BLocal", odd);
    QVERIFY(QFile::exists(env.configHome() + "/Quintavor/Quintavor.ini"));
    // A second store reads what the first one wrote.
    QCOMPARE(platform::IniSettingsStore().get("Quintavor", "configurações", "blocal"), odd);
}

PANDORIM_CORE_TEST_MAIN(SettingsTest)
#include "test_settings.moc"
