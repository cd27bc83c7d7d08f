/*
 * Tests for the frmconfig settings window and the registry helpers it uses, under Qt Test. Each
 * test builds its own TestEnvironment, which supplies a fake settings store, a message recorder,
 * scripted file-dialog answers, a config home and a scratch folder. Most tests open the window
 * through abrir and then check widget states, stored settings and the user's autostart entry. init
 * and cleanup keep the program path, the loaded form and the shell procedures from leaking between
 * tests and data rows. The last two test pairs call separarChaveRegistro and gravarValorRegistro
 * directly, and show that a value written to a Run key ends up as the user's autostart file.
 */
#include "comum/conexao.h"
#include "environment.h"
#include "noaccess.h"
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

#include <optional>

using namespace Qt::StringLiterals;

using namespace testing_support;

namespace {

// Machine Run key in upper case; the gravarValorRegistro rows show that writes under it produce
// the user's Pandorim1.desktop.
const QString kRun =
    QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUN");
// Contains a blank on purpose, so every Exec line built from it has to be quoted to stay one
// program (see kLigada).
const QString kPrograma = QStringLiteral("/opt/Meus Programas/pandorim");

// Returns "<ausente>" for a missing key, so a test can tell an absent value from an empty one;
// note that tests use both "configurações" and "Configurações" as section names.
QString lido(TestEnvironment& env, const QString& secao, const QString& chave) {
    return env.settings.get(u"Quintavor"_s, secao, chave, u"<ausente>"_s);
}

// Reads the user's autostart entry whole, or gives "<ausente>" when the file cannot be opened,
// which here means it was never written or was removed.
QString entrada(TestEnvironment& env) {
    QFile f(env.configHome() + u"/autostart/Pandorim1.desktop"_s);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<ausente>");
    return QString::fromUtf8(f.readAll());
}

// Expected entry when start-with-session is on; the Exec path is quoted because kPrograma holds a
// blank.
const QString kLigada = QStringLiteral("[Desktop Entry]\nType=Application\nName=Pandorim1\n"
                                       "Exec=\"/opt/Meus Programas/pandorim\"\nTerminal=false\n");
// Expected entry when start-with-session is off: the file stays, with Hidden=true and no Exec
// line.
const QString kDesligada =
    QStringLiteral("[Desktop Entry]\nType=Application\nName=Pandorim1\nHidden=true\n");

// Shows the form and then calls carregar; carregar itself can write settings (EmRede/RedeLocal),
// so tests take a "before" snapshot only after this call.
frmconfig* abrir() {
    auto* f = kit::showForm<frmconfig>();
    f->carregar();
    return f;
}

} // namespace

class FrmConfigTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and each data row, so every autostart entry carries
    // kPrograma.
    void init() { definirCaminhoPrograma(kPrograma); }
    // Unloads the form, then delivers DeferredDelete so the window is really destroyed before the
    // next abrir builds a new one; only after that are the program path and the shell procedures
    // reset.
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
    QCOMPARE(f->windowTitle(), u"Configurações do software"_s);
    QVERIFY(f->optnaoi->isChecked());
    QCOMPARE(entrada(env), u"<ausente>"_s);
    QVERIFY(!QDir(env.configHome() + u"/autostart"_s).exists());
    QVERIFY(f->optnaob->isChecked());
    QVERIFY(!f->txtlocal->isEnabled());
    QVERIFY(!f->cmdlocal->isEnabled());
    // With BLocal absent, the backup path defaults to the home folder plus /dados.mdb.
    QCOMPARE(f->txtlocal->text(), QDir::homePath() + u"/dados.mdb"_s);
    QCOMPARE(f->cboinicio->currentText(), u"Tela Inicial"_s);
    QVERIFY(!f->chkrede->isChecked());
    QCOMPARE(f->txtbd->text(), env.dataFile());
    QVERIFY(!f->txtbd->isEnabled());
    QVERIFY(!f->cmdlocalbd->isEnabled());
    QVERIFY(f->cmdtestabd->isEnabled());
    // Exactly two values: carregar wrote EmRede=0 and RedeLocal=SemRede because EmRede was absent,
    // and wrote nothing else.
    QCOMPARE(env.settings.values.size(), 2);
    QCOMPARE(lido(env, u"Configurações"_s, u"EmRede"_s), u"0"_s);
    QCOMPARE(lido(env, u"Configurações"_s, u"RedeLocal"_s), u"SemRede"_s);
    QVERIFY(env.messages.shown.isEmpty());
}

// Ativo "sim" writes the entry again with the program's current path; every stored value
// shows, and no setting changes.
void FrmConfigTest::carregarWithStoredSettings() {
    TestEnvironment env;
    env.settings.set(u"Quintavor"_s, u"configurações/iniciar"_s, u"Ativo"_s, u"sim"_s);
    env.settings.set(u"Quintavor"_s, u"configurações"_s, u"BackupAoSair"_s, u"sim"_s);
    env.settings.set(u"Quintavor"_s, u"configurações"_s, u"BLocal"_s, u"/srv/cópias/dados.mdb"_s);
    env.settings.set(u"Quintavor"_s, u"configurações"_s, u"TelaInicio"_s, u"Senhas"_s);
    env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"EmRede"_s, u"1"_s);
    env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s, u"/mnt/rede/dados.mdb"_s);
    // A stale entry pointing at an old path; carregar must replace it, since Ativo is "sim".
    QDir().mkpath(env.configHome() + u"/autostart"_s);
    QFile velha(env.configHome() + u"/autostart/Pandorim1.desktop"_s);
    QVERIFY(velha.open(QIODevice::WriteOnly));
    velha.write("[Desktop Entry]\nType=Application\nName=Pandorim1\nExec=/antigo/pandorim\n");
    velha.close();
    // Taken before opening: carregar may rewrite the entry but must leave every stored setting as
    // it was.
    const auto antes = env.settings.values;

    auto* f = abrir();
    QVERIFY(f->optsimi->isChecked());
    // Equality with kLigada proves the old Exec=/antigo/pandorim line was rewritten with the
    // current path.
    QCOMPARE(entrada(env), kLigada);
    QVERIFY(f->optsimb->isChecked());
    QVERIFY(f->txtlocal->isEnabled());
    QVERIFY(f->cmdlocal->isEnabled());
    QCOMPARE(f->txtlocal->text(), u"/srv/cópias/dados.mdb"_s);
    QCOMPARE(f->cboinicio->currentText(), u"Senhas"_s);
    QVERIFY(f->chkrede->isChecked());
    QVERIFY(f->txtbd->isEnabled());
    QVERIFY(f->cmdlocalbd->isEnabled());
    QCOMPARE(f->txtbd->text(), u"/mnt/rede/dados.mdb"_s);
    QCOMPARE(env.settings.values, antes);
}

// Only a value that reads as 1 after trimming blanks checks the box; "0", "2", a non-number or an
// absent key all leave it unchecked, and carregar then resets both settings.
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
    // The "absent" row leaves EmRede unset rather than storing the marker text.
    if (emRede != u"<ausente>"_s)
        env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"EmRede"_s, emRede);
    env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s, redeLocal);
    auto* f = abrir();
    QCOMPARE(f->chkrede->isChecked(), marcado);
    QCOMPARE(f->txtbd->isEnabled(), marcado);
    QCOMPARE(f->cmdlocalbd->isEnabled(), marcado);
    // "<local>" resolves to env.dataFile(), the file in the program folder.
    QCOMPARE(f->txtbd->text(), mostrado == u"<local>"_s ? env.dataFile() : mostrado);
    // When the box is checked, stored values are kept exactly as stored, e.g. " 1 " stays " 1 ";
    // when it is unchecked, carregar writes EmRede 0 and RedeLocal SemRede.
    QCOMPARE(lido(env, u"Configurações"_s, u"EmRede"_s), marcado ? emRede : u"0"_s);
    QCOMPARE(lido(env, u"Configurações"_s, u"RedeLocal"_s), marcado ? redeLocal : u"SemRede"_s);
}

// The settings button shows the window and fills it; pressed again while it is open, the
// same window is filled anew.
void FrmConfigTest::settingsButtonRefillsOpenWindow() {
    TestEnvironment env;
    // chamar runs the registered procedure and returns true when it ran; the form is then found
    // through kit::loadedForm.
    QVERIFY(shell::chamar(shell::Procedimento::abrirFrmconfig));
    auto* f = kit::loadedForm<frmconfig>();
    QVERIFY(f);
    QVERIFY(f->isVisible());
    QCOMPARE(f->txtbd->text(), env.dataFile());
    // Both the typed text and the changed TelaInicio must be overwritten by the second press,
    // which shows it calls carregar again.
    f->txtlocal->setText(u"digitado"_s);
    env.settings.set(u"Quintavor"_s, u"configurações"_s, u"TelaInicio"_s, u"Compromisso"_s);
    QVERIFY(shell::chamar(shell::Procedimento::abrirFrmconfig));
    // Same pointer: a second press reuses the open window instead of creating another one.
    QCOMPARE(kit::loadedForm<frmconfig>(), f);
    QCOMPARE(f->cboinicio->currentText(), u"Compromisso"_s);
    // Back to the default because BLocal is still absent; the typed "digitado" is lost.
    QCOMPARE(f->txtlocal->text(), QDir::homePath() + u"/dados.mdb"_s);
}

// SIM writes the entry with the program's path quoted (a blank in it stays one program);
// NÃO keeps the entry, hidden. Each choice saves Ativo at once.
void FrmConfigTest::startWithSessionOnAndOff() {
    TestEnvironment env;
    auto* f = abrir();
    f->optsimi->click();
    QCOMPARE(entrada(env), kLigada);
    QCOMPARE(lido(env, u"configurações/iniciar"_s, u"Ativo"_s), u"sim"_s);
    f->optnaoi->click();
    QCOMPARE(entrada(env), kDesligada);
    QCOMPARE(lido(env, u"configurações/iniciar"_s, u"Ativo"_s), u"nao"_s);
    // Clicking the option already chosen changes nothing.
    QFile::remove(env.configHome() + u"/autostart/Pandorim1.desktop"_s);
    f->optnaoi->click();
    QCOMPARE(entrada(env), u"<ausente>"_s);
    // Never a system-wide entry: the only file written is the user's.
    f->optsimi->click();
    // After switching back on, the user's autostart folder holds only this one file.
    QCOMPARE(QDir(env.configHome() + u"/autostart"_s).entryList(QDir::Files),
             QStringList{u"Pandorim1.desktop"_s});
}

// Each backup option saves BackupAoSair at once and enables or disables the backup path widgets to
// match.
void FrmConfigTest::backupOnExit() {
    TestEnvironment env;
    auto* f = abrir();
    f->optsimb->click();
    QVERIFY(f->txtlocal->isEnabled());
    QVERIFY(f->cmdlocal->isEnabled());
    QCOMPARE(lido(env, u"configurações"_s, u"BackupAoSair"_s), u"sim"_s);
    f->optnaob->click();
    QVERIFY(!f->txtlocal->isEnabled());
    QVERIFY(!f->cmdlocal->isEnabled());
    QCOMPARE(lido(env, u"configurações"_s, u"BackupAoSair"_s), u"nao"_s);
}

// Unchecking and checking again stores the path shown, the local file's full path; text
// typed into txtbd is not saved by itself.
void FrmConfigTest::networkCheckBox() {
    TestEnvironment env;
    env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"EmRede"_s, u"1"_s);
    env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s, u"/mnt/rede/dados.mdb"_s);
    auto* f = abrir();
    f->chkrede->click();
    QCOMPARE(lido(env, u"Configurações"_s, u"EmRede"_s), u"0"_s);
    QCOMPARE(lido(env, u"Configurações"_s, u"RedeLocal"_s), u"SemRede"_s);
    QCOMPARE(f->txtbd->text(), env.dataFile());
    QVERIFY(!f->txtbd->isEnabled());
    QVERIFY(!f->cmdlocalbd->isEnabled());
    f->chkrede->click();
    QCOMPARE(lido(env, u"Configurações"_s, u"EmRede"_s), u"1"_s);
    // Re-checking stores env.dataFile(), the path shown at that moment, not the old /mnt/rede
    // path.
    QCOMPARE(lido(env, u"Configurações"_s, u"RedeLocal"_s), env.dataFile());
    QVERIFY(f->txtbd->isEnabled());
    QVERIFY(f->cmdlocalbd->isEnabled());
    // Typing changes only the field; RedeLocal is saved by the checkbox or the file dialog, not by
    // edits.
    QTest::keyClicks(f->txtbd, u"/outro"_s);
    QCOMPARE(lido(env, u"Configurações"_s, u"RedeLocal"_s), env.dataFile());
}

void FrmConfigTest::fileDialogs() {
    TestEnvironment env;
    env.settings.set(u"Quintavor"_s, u"configurações"_s, u"BackupAoSair"_s, u"sim"_s);
    env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"EmRede"_s, u"1"_s);
    env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"RedeLocal"_s, u"/mnt/rede/dados.mdb"_s);
    auto* f = abrir();
    const auto antes = env.settings.values;

    // Cancelled: nothing changes.
    env.files.answers = {u""_s, u""_s};
    f->cmdlocal->click();
    f->cmdlocalbd->click();
    QCOMPARE(env.settings.values, antes);
    // Still the default even though BackupAoSair is "sim", because BLocal was never stored.
    QCOMPARE(f->txtlocal->text(), QDir::homePath() + u"/dados.mdb"_s);
    QCOMPARE(f->txtbd->text(), u"/mnt/rede/dados.mdb"_s);
    // One save dialog for the backup path and one open dialog for the network file; filters use
    // the "description|pattern" form.
    QCOMPARE(env.files.calls.size(), 2);
    QCOMPARE(env.files.calls[0].kind, u"save"_s);
    QCOMPARE(env.files.calls[0].title, u"Definir local do banco de dados"_s);
    QCOMPARE(env.files.calls[0].filter, u"Arquivo de banco de dados(.mdb)|*.mdb"_s);
    QCOMPARE(env.files.calls[1].kind, u"open"_s);
    QCOMPARE(env.files.calls[1].title, u"Abrir Banco de dados em rede"_s);
    QCOMPARE(env.files.calls[1].filter, u"Arquivos de Banco de dados do software|*.mdb"_s);

    // Chosen: shown and saved; the network file leaves EmRede alone.
    env.files.answers = {u"/srv/copia dados.mdb"_s, u"/mnt/outra/dados.mdb"_s};
    f->cmdlocal->click();
    f->cmdlocalbd->click();
    QCOMPARE(f->txtlocal->text(), u"/srv/copia dados.mdb"_s);
    QCOMPARE(lido(env, u"configurações"_s, u"BLocal"_s), u"/srv/copia dados.mdb"_s);
    QCOMPARE(f->txtbd->text(), u"/mnt/outra/dados.mdb"_s);
    QCOMPARE(lido(env, u"Configurações"_s, u"RedeLocal"_s), u"/mnt/outra/dados.mdb"_s);
    // Choosing a network file updates RedeLocal only; EmRede keeps its stored "1".
    QCOMPARE(lido(env, u"Configurações"_s, u"EmRede"_s), u"1"_s);
}

// Only the good copy should connect; wrong key, missing, empty, non-database and read-only files
// must all fail.
void FrmConfigTest::testButton_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("conecta");
    QTest::newRow("missing file") << "missing" << false;
    QTest::newRow("empty path") << "empty" << false;
    QTest::newRow("wrong key") << "wrongkey" << false;
    QTest::newRow("not a database") << "text" << false;
    QTest::newRow("file that cannot be written") << "readonly" << false;
    QTest::newRow("good file") << "good" << true;
}

// Its own connection on txtbd, with the data file's rules and key: only a real data file
// passes, nothing is created, and neither the settings nor conexao change.
void FrmConfigTest::testButton() {
    QFETCH(QString, caso);
    QFETCH(bool, conecta);
    TestEnvironment env;
    QDir().mkpath(env.scratch(u"rede"_s));
    QString caminho = env.scratch(u"rede/dados.mdb"_s);
    if (caso == u"empty"_s)
        caminho.clear();
    else if (caso == u"wrongkey"_s || caso == u"good"_s || caso == u"readonly"_s)
        QVERIFY(TestEnvironment::copyFreshDataFile(caminho));
    std::optional<NoAccess> semEscrita;
    if (caso == u"readonly"_s) {
        // Leaves only owner and group read permission on the copy; applied() must confirm it took
        // effect, or the row would test nothing.
        semEscrita.emplace(caminho, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        QVERIFY(semEscrita->applied());
    } else if (caso == u"text"_s) {
        QFile t(caminho);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("isto não é um banco de dados\n");
    }
    if (caso == u"wrongkey"_s)
        env.settings.set(u"Quintavor"_s, u"Configurações"_s, u"ChaveBanco"_s, u"outra chave"_s);
    auto* f = abrir();
    f->txtbd->setText(caminho);
    // Snapshots of the settings and of the folder listing, taken after carregar and after setting
    // txtbd, prove that the test saves nothing and creates no file.
    const auto antes = env.settings.values;
    const QStringList arquivos = QDir(env.scratch(u"rede"_s)).entryList(QDir::Files);

    f->cmdtestabd->click();
    // Each case shows exactly one message box, success or error.
    QCOMPARE(env.messages.shown.size(), 1);
    const ShownMessage& m = env.messages.shown[0];
    if (conecta) {
        QCOMPARE(m.icon, platform::MsgIcon::Information);
        QCOMPARE(m.title, u"Teste de banco de dados"_s);
        QCOMPARE(m.text, u"Teste relizado com sucesso!"_s);
    } else {
        QCOMPARE(m.icon, platform::MsgIcon::Critical);
        QCOMPARE(m.title, u"Erro"_s);
        QCOMPARE(m.text, u"Não foi possível conectar-se ao banco de dados da rede!"_s);
    }
    QCOMPARE(env.settings.values, antes);
    QCOMPARE(QDir(env.scratch(u"rede"_s)).entryList(QDir::Files), arquivos);
    // The global connection stays null: the test connection is separate from conexao and leaves it
    // untouched.
    QVERIFY(!conexao);
}

// Typing picks nothing; choosing an item saves it at once (closing by the close box gives
// no focus change); losing the focus saves the text, changed or not.
void FrmConfigTest::startPanelCombo() {
    TestEnvironment env;
    env.settings.set(u"Quintavor"_s, u"configurações"_s, u"TelaInicio"_s, u"Compromisso"_s);
    auto* f = abrir();
    // Ten fixed panel names; the check on item 5 pins their order.
    QCOMPARE(f->cboinicio->count(), 10);
    QCOMPARE(f->cboinicio->itemText(5), u"Controle de Mídia"_s);
    // Typing "Senhas" neither selects an item nor saves one.
    QTest::keyClicks(f->cboinicio, u"Senhas"_s);
    QCOMPARE(f->cboinicio->currentText(), u"Compromisso"_s);
    QCOMPARE(lido(env, u"configurações"_s, u"TelaInicio"_s), u"Compromisso"_s);

    // Key_Down moves from Compromisso to the next item, Anotações, and selecting it saves
    // TelaInicio at once.
    QTest::keyClick(f->cboinicio, Qt::Key_Down);
    QCOMPARE(f->cboinicio->currentText(), u"Anotações"_s);
    QCOMPARE(lido(env, u"configurações"_s, u"TelaInicio"_s), u"Anotações"_s);
    // Closing gives no focus change, so the value saved by the selection is what remains.
    f->close();
    QCOMPARE(lido(env, u"configurações"_s, u"TelaInicio"_s), u"Anotações"_s);
    // Delivers the deferred delete so that the next abrir builds a fresh window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A stored value that names no panel is shown as it is and saved back on leaving.
    env.settings.set(u"Quintavor"_s, u"configurações"_s, u"TelaInicio"_s, u"Outra tela"_s);
    f = abrir();
    QCOMPARE(f->cboinicio->currentText(), u"Outra tela"_s);
    // The stored value is removed first, so that any write made on focus loss becomes visible.
    env.settings.remove(u"Quintavor"_s, u"configurações"_s, u"TelaInicio"_s);
    QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(f->cboinicio, &saida);
    QCOMPARE(lido(env, u"configurações"_s, u"TelaInicio"_s), u"Outra tela"_s);
    // Opening its own list is no loss of focus.
    env.settings.remove(u"Quintavor"_s, u"configurações"_s, u"TelaInicio"_s);
    // PopupFocusReason is the combo opening its own list; that focus-out must not save.
    QFocusEvent lista(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(f->cboinicio, &lista);
    QCOMPARE(lido(env, u"configurações"_s, u"TelaInicio"_s), u"<ausente>"_s);
}

// An exact upper-case root name gives its root value and the text after the first backslash; an
// unknown or mixed-case name still loses its prefix but gives root 0; lower case, a trailing
// backslash or an empty path leave the path as it was and show the format message.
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
    // Seeded with a non-zero value to prove the function always writes the root, including 0 on
    // failing rows.
    std::uint32_t obtida = 12345;
    separarChaveRegistro(caminho, obtida);
    QCOMPARE(quint32(obtida), raiz);
    QCOMPARE(caminho, resto);
    QCOMPARE(env.messages.shown.size(), mensagem ? 1 : 0);
    if (mensagem) {
        const ShownMessage& m = env.messages.shown[0];
        QCOMPARE(m.icon, platform::MsgIcon::None);
        QCOMPARE(m.title, u"Quintavor"_s);
        // The message repeats the path as it was passed in, after a fixed "Incorrect Format"
        // heading.
        QCOMPARE(m.text, u"Incorrect Format:\n\n"_s + original);
        QCOMPARE(m.buttons, platform::MsgButtons::Ok);
    }
}

// Only the Run key itself writes, whatever its letter case or known root; RunOnce, other keys, an
// unknown root or a trailing backslash write nothing.
void FrmConfigTest::gravarValorRegistro__data() {
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<bool>("grava");
    QTest::newRow("machine Run") << kRun << true;
    QTest::newRow("user Run, other case")
        << "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run" << true;
    QTest::newRow("bare root") << "HKEY_CURRENT_USER" << false;
    QTest::newRow("RunOnce") << kRun + u"ONCE"_s << false;
    QTest::newRow("other key") << "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quintavor" << false;
    QTest::newRow("unknown root")
        << "HKEY_NOWHERE\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUN" << false;
    QTest::newRow("malformed") << kRun + u"\\"_s << false;
}

// Only the Run key holds values; any other key, known or not, changes nothing and tells
// nothing (a malformed path only shows its format message).
void FrmConfigTest::gravarValorRegistro_() {
    QFETCH(QString, caminho);
    QFETCH(bool, grava);
    TestEnvironment env;
    // Used to check that the call leaves the caller's path string unchanged.
    const QString copia = caminho;
    gravarValorRegistro(caminho, u"Pandorim1"_s, kPrograma);
    QCOMPARE(caminho, copia);
    QCOMPARE(entrada(env), grava ? kLigada : u"<ausente>"_s);
    // Only the malformed row ends in a backslash, so it alone shows the format message.
    QCOMPARE(env.messages.shown.size(), caminho.endsWith(u'\\') ? 1 : 0);
    if (grava) {
        // An empty value turns the entry off, into kDesligada, instead of deleting the file.
        gravarValorRegistro(caminho, u"Pandorim1"_s, u""_s);
        QCOMPARE(entrada(env), kDesligada);
    }
}

// Supplies main() for this test class; the moc include below is needed because the class uses
// Q_OBJECT in a .cpp file.
PANDORIM_TEST_MAIN(FrmConfigTest)
#include "test_frmconfig.moc"
