#include "comum/conexao.h"
#include "environment.h"
#include "platform/kit/form.h"
#include "shell/frmconfig.h"
#include "shell/modregistro.h"
#include "shell/procedimentos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace testing_support;

namespace {

const QString kRun =
    QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUN");
const QString kPrograma = QStringLiteral("/opt/Meus Programas/pandorim");

QString lido(TestEnvironment& env, const QString& secao, const QString& chave) {
    return env.settings.get("Quintavor", secao, chave, "<ausente>");
}

QString entrada(TestEnvironment& env) {
    QFile f(env.configHome() + "/autostart/Pandorim1.desktop");
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<ausente>");
    return QString::fromUtf8(f.readAll());
}

const QString kLigada = QStringLiteral("[Desktop Entry]\nType=Application\nName=Pandorim1\n"
                                       "Exec=\"/opt/Meus Programas/pandorim\"\nTerminal=false\n");
const QString kDesligada =
    QStringLiteral("[Desktop Entry]\nType=Application\nName=Pandorim1\nHidden=true\n");

frmconfig* abrir() {
    auto* f = kit::showForm<frmconfig>();
    f->carregar();
    return f;
}

} // namespace

class FrmConfigTest : public QObject {
    Q_OBJECT
private slots:
    void init() { definirCaminhoPrograma(kPrograma); }
    void cleanup() {
        kit::unloadForm(kit::loadedForm<frmconfig>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        definirCaminhoPrograma(QString());
        shell::restaurarProcedimentos();
    }
    void carregarWithNothingStored();
    void carregarWithStoredSettings();
    void emRede_data();
    void emRede();
    void settingsButtonRefillsOpenWindow();
    void startWithSessionOnAndOff();
    void backupOnExit();
    void networkCheckBox();
    void fileDialogs();
    void testButton_data();
    void testButton();
    void startPanelCombo();
    void separarChaveRegistro__data();
    void separarChaveRegistro_();
    void gravarValorRegistro__data();
    void gravarValorRegistro_();
};

// A fresh window over an empty store: only the network setting is written (EmRede absent
// unchecks the box), and nothing reaches the autostart folder.
void FrmConfigTest::carregarWithNothingStored() {
    TestEnvironment env;
    auto* f = abrir();
    QCOMPARE(f->windowTitle(), QString("Configurações do software"));
    QVERIFY(f->optnaoi->isChecked());
    QCOMPARE(entrada(env), QString("<ausente>"));
    QVERIFY(!QDir(env.configHome() + "/autostart").exists());
    QVERIFY(f->optnaob->isChecked());
    QVERIFY(!f->txtlocal->isEnabled());
    QVERIFY(!f->cmdlocal->isEnabled());
    QCOMPARE(f->txtlocal->text(), QDir::homePath() + "/dados.mdb");
    QCOMPARE(f->cboinicio->currentText(), QString("Tela Inicial"));
    QVERIFY(!f->chkrede->isChecked());
    QCOMPARE(f->txtbd->text(), env.dataFile());
    QVERIFY(!f->txtbd->isEnabled());
    QVERIFY(!f->cmdlocalbd->isEnabled());
    QVERIFY(f->cmdtestabd->isEnabled());
    QCOMPARE(env.settings.values.size(), 2);
    QCOMPARE(lido(env, "Configurações", "EmRede"), QString("0"));
    QCOMPARE(lido(env, "Configurações", "RedeLocal"), QString("SemRede"));
    QVERIFY(env.messages.shown.isEmpty());
}

// Ativo "sim" writes the entry again with the program's current path; every stored value
// shows, and no setting changes.
void FrmConfigTest::carregarWithStoredSettings() {
    TestEnvironment env;
    env.settings.set("Quintavor", "configurações/iniciar", "Ativo", "sim");
    env.settings.set("Quintavor", "configurações", "BackupAoSair", "sim");
    env.settings.set("Quintavor", "configurações", "BLocal", "/srv/cópias/dados.mdb");
    env.settings.set("Quintavor", "configurações", "TelaInicio", "Senhas");
    env.settings.set("Quintavor", "Configurações", "EmRede", "1");
    env.settings.set("Quintavor", "Configurações", "RedeLocal", "/mnt/rede/dados.mdb");
    QDir().mkpath(env.configHome() + "/autostart");
    QFile velha(env.configHome() + "/autostart/Pandorim1.desktop");
    QVERIFY(velha.open(QIODevice::WriteOnly));
    velha.write("[Desktop Entry]\nType=Application\nName=Pandorim1\nExec=/antigo/pandorim\n");
    velha.close();
    const auto antes = env.settings.values;

    auto* f = abrir();
    QVERIFY(f->optsimi->isChecked());
    QCOMPARE(entrada(env), kLigada);
    QVERIFY(f->optsimb->isChecked());
    QVERIFY(f->txtlocal->isEnabled());
    QVERIFY(f->cmdlocal->isEnabled());
    QCOMPARE(f->txtlocal->text(), QString("/srv/cópias/dados.mdb"));
    QCOMPARE(f->cboinicio->currentText(), QString("Senhas"));
    QVERIFY(f->chkrede->isChecked());
    QVERIFY(f->txtbd->isEnabled());
    QVERIFY(f->cmdlocalbd->isEnabled());
    QCOMPARE(f->txtbd->text(), QString("/mnt/rede/dados.mdb"));
    QCOMPARE(env.settings.values, antes);
}

void FrmConfigTest::emRede_data() {
    QTest::addColumn<QString>("emRede"); // "<ausente>": not stored
    QTest::addColumn<QString>("redeLocal");
    QTest::addColumn<bool>("marcado");
    QTest::addColumn<QString>("mostrado"); // "<local>": the program folder's file
    QTest::newRow("absent") << "<ausente>"
                            << "/mnt/rede/dados.mdb" << false << "<local>";
    QTest::newRow("0") << "0"
                       << "/mnt/rede/dados.mdb" << false << "<local>";
    QTest::newRow("sim is not a number") << "sim"
                                         << "/mnt/rede/dados.mdb" << false << "<local>";
    QTest::newRow("2") << "2"
                       << "/mnt/rede/dados.mdb" << false << "<local>";
    QTest::newRow("1") << "1"
                       << "/mnt/rede/dados.mdb" << true << "/mnt/rede/dados.mdb";
    QTest::newRow("1 with blanks") << " 1 "
                                   << "/mnt/rede/dados.mdb" << true << "/mnt/rede/dados.mdb";
    // After a failed open the connection routine put back "SemRede": still checked, the
    // local file shown.
    QTest::newRow("1 after a failed open") << "1"
                                           << "SemRede" << true << "<local>";
}

void FrmConfigTest::emRede() {
    QFETCH(QString, emRede);
    QFETCH(QString, redeLocal);
    QFETCH(bool, marcado);
    QFETCH(QString, mostrado);
    TestEnvironment env;
    if (emRede != "<ausente>")
        env.settings.set("Quintavor", "Configurações", "EmRede", emRede);
    env.settings.set("Quintavor", "Configurações", "RedeLocal", redeLocal);
    auto* f = abrir();
    QCOMPARE(f->chkrede->isChecked(), marcado);
    QCOMPARE(f->txtbd->isEnabled(), marcado);
    QCOMPARE(f->cmdlocalbd->isEnabled(), marcado);
    QCOMPARE(f->txtbd->text(), mostrado == "<local>" ? env.dataFile() : mostrado);
    QCOMPARE(lido(env, "Configurações", "EmRede"), marcado ? emRede : QString("0"));
    QCOMPARE(lido(env, "Configurações", "RedeLocal"), marcado ? redeLocal : QString("SemRede"));
}

// The settings button shows the window and fills it; pressed again while it is open, the
// same window is filled anew.
void FrmConfigTest::settingsButtonRefillsOpenWindow() {
    TestEnvironment env;
    QVERIFY(shell::chamar(shell::Procedimento::abrirFrmconfig));
    auto* f = kit::loadedForm<frmconfig>();
    QVERIFY(f);
    QVERIFY(f->isVisible());
    QCOMPARE(f->txtbd->text(), env.dataFile());
    f->txtlocal->setText("digitado");
    env.settings.set("Quintavor", "configurações", "TelaInicio", "Compromisso");
    QVERIFY(shell::chamar(shell::Procedimento::abrirFrmconfig));
    QCOMPARE(kit::loadedForm<frmconfig>(), f);
    QCOMPARE(f->cboinicio->currentText(), QString("Compromisso"));
    QCOMPARE(f->txtlocal->text(), QDir::homePath() + "/dados.mdb");
}

// SIM writes the entry with the program's path quoted (a blank in it stays one program);
// NÃO keeps the entry, hidden. Each choice saves Ativo at once.
void FrmConfigTest::startWithSessionOnAndOff() {
    TestEnvironment env;
    auto* f = abrir();
    f->optsimi->click();
    QCOMPARE(entrada(env), kLigada);
    QCOMPARE(lido(env, "configurações/iniciar", "Ativo"), QString("sim"));
    f->optnaoi->click();
    QCOMPARE(entrada(env), kDesligada);
    QCOMPARE(lido(env, "configurações/iniciar", "Ativo"), QString("nao"));
    // Clicking the option already chosen changes nothing.
    QFile::remove(env.configHome() + "/autostart/Pandorim1.desktop");
    f->optnaoi->click();
    QCOMPARE(entrada(env), QString("<ausente>"));
    // Never a system-wide entry: the only file written is the user's.
    f->optsimi->click();
    QCOMPARE(QDir(env.configHome() + "/autostart").entryList(QDir::Files),
             QStringList{"Pandorim1.desktop"});
}

void FrmConfigTest::backupOnExit() {
    TestEnvironment env;
    auto* f = abrir();
    f->optsimb->click();
    QVERIFY(f->txtlocal->isEnabled());
    QVERIFY(f->cmdlocal->isEnabled());
    QCOMPARE(lido(env, "configurações", "BackupAoSair"), QString("sim"));
    f->optnaob->click();
    QVERIFY(!f->txtlocal->isEnabled());
    QVERIFY(!f->cmdlocal->isEnabled());
    QCOMPARE(lido(env, "configurações", "BackupAoSair"), QString("nao"));
}

// Unchecking and checking again stores the path shown, the local file's full path; text
// typed into txtbd is not saved by itself.
void FrmConfigTest::networkCheckBox() {
    TestEnvironment env;
    env.settings.set("Quintavor", "Configurações", "EmRede", "1");
    env.settings.set("Quintavor", "Configurações", "RedeLocal", "/mnt/rede/dados.mdb");
    auto* f = abrir();
    f->chkrede->click();
    QCOMPARE(lido(env, "Configurações", "EmRede"), QString("0"));
    QCOMPARE(lido(env, "Configurações", "RedeLocal"), QString("SemRede"));
    QCOMPARE(f->txtbd->text(), env.dataFile());
    QVERIFY(!f->txtbd->isEnabled());
    QVERIFY(!f->cmdlocalbd->isEnabled());
    f->chkrede->click();
    QCOMPARE(lido(env, "Configurações", "EmRede"), QString("1"));
    QCOMPARE(lido(env, "Configurações", "RedeLocal"), env.dataFile());
    QVERIFY(f->txtbd->isEnabled());
    QVERIFY(f->cmdlocalbd->isEnabled());
    QTest::keyClicks(f->txtbd, "/outro");
    QCOMPARE(lido(env, "Configurações", "RedeLocal"), env.dataFile());
}

void FrmConfigTest::fileDialogs() {
    TestEnvironment env;
    env.settings.set("Quintavor", "configurações", "BackupAoSair", "sim");
    env.settings.set("Quintavor", "Configurações", "EmRede", "1");
    env.settings.set("Quintavor", "Configurações", "RedeLocal", "/mnt/rede/dados.mdb");
    auto* f = abrir();
    const auto antes = env.settings.values;

    // Cancelled: nothing changes.
    env.files.answers = {"", ""};
    f->cmdlocal->click();
    f->cmdlocalbd->click();
    QCOMPARE(env.settings.values, antes);
    QCOMPARE(f->txtlocal->text(), QDir::homePath() + "/dados.mdb");
    QCOMPARE(f->txtbd->text(), QString("/mnt/rede/dados.mdb"));
    QCOMPARE(env.files.calls.size(), 2);
    QCOMPARE(env.files.calls[0].kind, QString("save"));
    QCOMPARE(env.files.calls[0].title, QString("Definir local do banco de dados"));
    QCOMPARE(env.files.calls[0].filter, QString("Arquivo de banco de dados(.mdb)|*.mdb"));
    QCOMPARE(env.files.calls[1].kind, QString("open"));
    QCOMPARE(env.files.calls[1].title, QString("Abrir Banco de dados em rede"));
    QCOMPARE(env.files.calls[1].filter, QString("Arquivos de Banco de dados do software|*.mdb"));

    // Chosen: shown and saved; the network file leaves EmRede alone.
    env.files.answers = {"/srv/copia dados.mdb", "/mnt/outra/dados.mdb"};
    f->cmdlocal->click();
    f->cmdlocalbd->click();
    QCOMPARE(f->txtlocal->text(), QString("/srv/copia dados.mdb"));
    QCOMPARE(lido(env, "configurações", "BLocal"), QString("/srv/copia dados.mdb"));
    QCOMPARE(f->txtbd->text(), QString("/mnt/outra/dados.mdb"));
    QCOMPARE(lido(env, "Configurações", "RedeLocal"), QString("/mnt/outra/dados.mdb"));
    QCOMPARE(lido(env, "Configurações", "EmRede"), QString("1"));
}

void FrmConfigTest::testButton_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("conecta");
    QTest::newRow("missing file") << "missing" << false;
    QTest::newRow("empty path") << "empty" << false;
    QTest::newRow("wrong key") << "wrongkey" << false;
    QTest::newRow("not a database") << "text" << false;
    QTest::newRow("good file") << "good" << true;
}

// Its own connection on txtbd, with the data file's rules and key: only a real data file
// passes, nothing is created, and neither the settings nor conexao change.
void FrmConfigTest::testButton() {
    QFETCH(QString, caso);
    QFETCH(bool, conecta);
    TestEnvironment env;
    QDir().mkpath(env.scratch("rede"));
    QString caminho = env.scratch("rede/dados.mdb");
    if (caso == "empty")
        caminho.clear();
    else if (caso == "wrongkey" || caso == "good")
        QVERIFY(TestEnvironment::copyFreshDataFile(caminho));
    else if (caso == "text") {
        QFile t(caminho);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("isto não é um banco de dados\n");
    }
    if (caso == "wrongkey")
        env.settings.set("Quintavor", "Configurações", "ChaveBanco", "outra chave");
    auto* f = abrir();
    f->txtbd->setText(caminho);
    const auto antes = env.settings.values;
    const QStringList arquivos = QDir(env.scratch("rede")).entryList(QDir::Files);

    f->cmdtestabd->click();
    QCOMPARE(env.messages.shown.size(), 1);
    const ShownMessage& m = env.messages.shown[0];
    if (conecta) {
        QCOMPARE(m.icon, platform::MsgIcon::Information);
        QCOMPARE(m.title, QString("Teste de banco de dados"));
        QCOMPARE(m.text, QString("Teste relizado com sucesso!"));
    } else {
        QCOMPARE(m.icon, platform::MsgIcon::Critical);
        QCOMPARE(m.title, QString("Erro"));
        QCOMPARE(m.text, QString("Não foi possível conectar-se ao banco de dados da rede!"));
    }
    QCOMPARE(env.settings.values, antes);
    QCOMPARE(QDir(env.scratch("rede")).entryList(QDir::Files), arquivos);
    QVERIFY(!conexao);
}

// Typing picks nothing; choosing an item saves it at once (closing by the close box gives
// no focus change); losing the focus saves the text, changed or not.
void FrmConfigTest::startPanelCombo() {
    TestEnvironment env;
    env.settings.set("Quintavor", "configurações", "TelaInicio", "Compromisso");
    auto* f = abrir();
    QCOMPARE(f->cboinicio->count(), 10);
    QCOMPARE(f->cboinicio->itemText(5), QString("Controle de Mídia"));
    QTest::keyClicks(f->cboinicio, "Senhas");
    QCOMPARE(f->cboinicio->currentText(), QString("Compromisso"));
    QCOMPARE(lido(env, "configurações", "TelaInicio"), QString("Compromisso"));

    QTest::keyClick(f->cboinicio, Qt::Key_Down);
    QCOMPARE(f->cboinicio->currentText(), QString("Anotações"));
    QCOMPARE(lido(env, "configurações", "TelaInicio"), QString("Anotações"));
    f->close();
    QCOMPARE(lido(env, "configurações", "TelaInicio"), QString("Anotações"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A stored value that names no panel is shown as it is and saved back on leaving.
    env.settings.set("Quintavor", "configurações", "TelaInicio", "Outra tela");
    f = abrir();
    QCOMPARE(f->cboinicio->currentText(), QString("Outra tela"));
    env.settings.remove("Quintavor", "configurações", "TelaInicio");
    QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(f->cboinicio, &saida);
    QCOMPARE(lido(env, "configurações", "TelaInicio"), QString("Outra tela"));
    // Opening its own list is no loss of focus.
    env.settings.remove("Quintavor", "configurações", "TelaInicio");
    QFocusEvent lista(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(f->cboinicio, &lista);
    QCOMPARE(lido(env, "configurações", "TelaInicio"), QString("<ausente>"));
}

void FrmConfigTest::separarChaveRegistro__data() {
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<quint32>("raiz");
    QTest::addColumn<QString>("resto");
    QTest::addColumn<bool>("mensagem");
    QTest::newRow("Run path") << kRun << quint32(0x80000002)
                              << "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUN" << false;
    QTest::newRow("bare root") << "HKEY_CURRENT_USER" << quint32(0x80000001) << "" << false;
    QTest::newRow("classes root") << "HKEY_CLASSES_ROOT\\.txt" << quint32(0x80000000) << ".txt"
                                  << false;
    QTest::newRow("dyn data") << "HKEY_DYN_DATA\\x" << quint32(0x80000006) << "x" << false;
    QTest::newRow("unknown root") << "HKEY_NOWHERE\\SOFTWARE" << quint32(0) << "SOFTWARE" << false;
    QTest::newRow("root in other case")
        << "HKEY_Local_Machine\\SOFTWARE" << quint32(0) << "SOFTWARE" << false;
    QTest::newRow("lower-case root")
        << "hkey_local_machine\\SOFTWARE" << quint32(0) << "hkey_local_machine\\SOFTWARE" << true;
    QTest::newRow("trailing backslash") << "HKEY_LOCAL_MACHINE\\SOFTWARE\\" << quint32(0)
                                        << "HKEY_LOCAL_MACHINE\\SOFTWARE\\" << true;
    QTest::newRow("empty") << "" << quint32(0) << "" << true;
}

void FrmConfigTest::separarChaveRegistro_() {
    QFETCH(QString, caminho);
    QFETCH(quint32, raiz);
    QFETCH(QString, resto);
    QFETCH(bool, mensagem);
    TestEnvironment env;
    const QString original = caminho;
    std::uint32_t obtida = 12345;
    separarChaveRegistro(caminho, obtida);
    QCOMPARE(quint32(obtida), raiz);
    QCOMPARE(caminho, resto);
    QCOMPARE(env.messages.shown.size(), mensagem ? 1 : 0);
    if (mensagem) {
        const ShownMessage& m = env.messages.shown[0];
        QCOMPARE(m.icon, platform::MsgIcon::None);
        QCOMPARE(m.title, QString("Quintavor"));
        QCOMPARE(m.text, "Incorrect Format:\n\n" + original);
        QCOMPARE(m.buttons, platform::MsgButtons::Ok);
    }
}

void FrmConfigTest::gravarValorRegistro__data() {
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<bool>("grava");
    QTest::newRow("machine Run") << kRun << true;
    QTest::newRow("user Run, other case")
        << "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run" << true;
    QTest::newRow("bare root") << "HKEY_CURRENT_USER" << false;
    QTest::newRow("RunOnce") << kRun + "ONCE" << false;
    QTest::newRow("other key") << "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quintavor" << false;
    QTest::newRow("unknown root")
        << "HKEY_NOWHERE\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUN" << false;
    QTest::newRow("malformed") << kRun + "\\" << false;
}

// Only the Run key holds values; any other key, known or not, changes nothing and tells
// nothing (a malformed path only shows its format message).
void FrmConfigTest::gravarValorRegistro_() {
    QFETCH(QString, caminho);
    QFETCH(bool, grava);
    TestEnvironment env;
    const QString copia = caminho;
    gravarValorRegistro(caminho, "Pandorim1", kPrograma);
    QCOMPARE(caminho, copia);
    QCOMPARE(entrada(env), grava ? kLigada : QString("<ausente>"));
    QCOMPARE(env.messages.shown.size(), caminho.endsWith('\\') ? 1 : 0);
    if (grava) {
        gravarValorRegistro(caminho, "Pandorim1", "");
        QCOMPARE(entrada(env), kDesligada);
    }
}

PANDORIM_TEST_MAIN(FrmConfigTest)
#include "test_frmconfig.moc"
