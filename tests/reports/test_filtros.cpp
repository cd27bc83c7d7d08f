// The report chooser, the openers and the contact and appointment filter windows, driven
// through their named controls over rows written straight into the data file; checked against
// the cells and the count label of the result windows and the messages shown.

#include "comum/conexao.h"
#include "environment.h"
#include "platform/db/connection.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/form.h"
#include "platform/kit/recordlist.h"
#include "registrofixture.h"
#include "reports/abridores.h"
#include "reports/frmcompresult.h"
#include "reports/frmcontatoresult.h"
#include "reports/frmrelatorios.h"
#include "reports/frmretcomp.h"
#include "reports/frmretcontato.h"
#include "reports/frmretlivrocd.h"
#include "reports/frmretlucrodesp.h"
#include "reports/relatorios.h"
#include "shell/procedimentos.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace testing_support;
using platform::MsgIcon;

namespace {

// Qt Test suite for the report chooser, the report openers and the contact and appointment filter
// windows. Each test seeds rows into the data file's tables through semear, opens a window through
// a shell procedure or an opener, drives its named controls by clicking, ticking and typing, and
// then checks which forms are loaded, the cells and count label of the result window, and the
// messages recorded in env->messages. init gives each test function and each data row a fresh
// environment and connection. cleanup closes every window and restores the procedures, so no form
// or registration carries over to the next test. After a click that may close a window, posted
// DeferredDelete events are flushed so the list of loaded forms is read without it. coluna returns
// column c of a record list as strings by forwarding to colunaDaLista.
QStringList coluna(const kit::RecordList* l, int c) {
    return colunaDaLista(l, c);
}

// Returns every cell of row r, in column order, so a whole result row can be compared at once.
QStringList linha(const kit::RecordList* l, int r) {
    return linhaDaLista(l, r);
}

// Lists every item text in index order, duplicates included, so the tests can see when an opener
// appends a list a second time.
QStringList itens(const QComboBox* c) {
    QStringList t;
    for (int i = 0; i < c->count(); ++i)
        t << c->itemText(i);
    return t;
}

// Types into an editable combo box; QTest types ASCII only, the rest goes in as one insert.
void digitar(QComboBox* c, const QString& texto) {
    // A single character of 128 or above sends the whole text through insert. The combo box must
    // be editable, because lineEdit() is null otherwise. For example, "SP" is typed key by key,
    // while "São" goes in as one insert.
    bool ascii = true;
    for (QChar ch : texto)
        ascii = ascii && ch.unicode() < 128;
    if (ascii)
        QTest::keyClicks(c, texto);
    else
        c->lineEdit()->insert(texto);
}

// Object names of all loaded forms, sorted so comparisons do not depend on load order. An empty
// list means no form is loaded.
QStringList janelasAbertas() {
    QStringList t;
    for (QWidget* w : kit::loadedForms())
        t << w->objectName();
    t.sort();
    return t;
}

} // namespace

// Private slots are run by Qt Test. Each slot ending in _data supplies rows that the slot of the
// same name fetches with QFETCH, and init and cleanup wrap each row.
class FiltrosTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void chooserOpensTheChosenReport_data();
    void chooserOpensTheChosenReport();
    void chooserCancelAndReload();
    void proceduresAreRegistered();
    void bothBookAndCdPanels();
    void reportChecksTheDatesShown_data();
    void reportChecksTheDatesShown();

    void contactReport_data();
    void contactReport();
    void contactCells();
    void contactCheckBoxRule();
    void contactMissingDate();
    void contactNoRowsClearsAnOpenResult();
    void contactOpenerAppendsAgain();
    void contactQueryFailure();
    void contactWithoutDataFile();

    void appointmentReport_data();
    void appointmentReport();
    void appointmentPlacesWithoutConnection();
    void appointmentMissingDate();

private:
    void semear(const QString& tabela, const QVariantMap& campos);
    void semearContatos();
    void semearCompromissos();

    // Recreated in every init. It records the messages shown and gives the path of the data file.
    std::unique_ptr<TestEnvironment> env;
    // Opened in init and used to seed rows and to run raw SQL. contactWithoutDataFile resets it
    // before deleting the file.
    std::shared_ptr<db::Connection> banco;
};

void FiltrosTest::init() {
    env = std::make_unique<TestEnvironment>();
    // If the file cannot be opened, the test stops here and reports the connection's last error.
    QVERIFY2(abrirBanco(banco, *env), qPrintable(banco->lastError()));
}

void FiltrosTest::cleanup() {
    // Windows are closed first, then the procedures are restored, and only then are the connection
    // and environment ended.
    fecharTodasJanelas();
    shell::restaurarProcedimentos();
    encerrar(banco, env);
}

// Column names are taken from the map keys and double-quoted. keys() and values() of a QVariantMap
// both follow key order, so the i-th column lines up with the i-th value. For example, {nome,
// tipo} gives "nome","tipo" with its two values in that order. A QVariant() value stores no value
// (NULL).
void FiltrosTest::semear(const QString& tabela, const QVariantMap& campos) {
    QStringList colunas;
    for (const QString& c : campos.keys())
        colunas << QLatin1Char('"') + c + QLatin1Char('"');
    QVERIFY2(inserir(banco, tabela, colunas, campos.values()), qPrintable(banco->lastError()));
}

// Seeds six contacts in this order, which is also the order the result list shows them. The states
// are SP for Ana, Carla and Davi, RJ for Bruno, MG for Ester, and none for Zé. Only Ana, Davi and
// Zé have lowercase "f" as their type. The filter, cell and count tests all rely on these values.
void FiltrosTest::semearContatos() {
    const auto contato = [this](const char* nome, const char* tipo, const QVariant& nascimento,
                                const QVariant& estado, const QVariant& cidade,
                                const QVariant& bairro) {
        // The helper fills only these six columns; every other column of agenda is left to its
        // default.
        semear(QStringLiteral("agenda"), {{QStringLiteral("nome"), QString::fromUtf8(nome)},
                                          {QStringLiteral("tipo"), QString::fromUtf8(tipo)},
                                          {QStringLiteral("nascimento"), nascimento},
                                          {QStringLiteral("estado"), estado},
                                          {QStringLiteral("cidade"), cidade},
                                          {QStringLiteral("bairro"), bairro}});
    };
    // Ana and Davi share district "Centro ", so the district list still holds four distinct
    // values, not five.
    contato("Ana", "f", QStringLiteral("1990/02/01"), QStringLiteral("SP "),
            QString::fromUtf8("São Paulo "), QStringLiteral("Centro "));
    contato("Bruno", "j", QStringLiteral("1985/07/10"), QStringLiteral("RJ "),
            QStringLiteral("Rio "), QStringLiteral("Copacabana "));
    contato("Carla", "F", QStringLiteral("1990/12/31"), QStringLiteral("SP "),
            QStringLiteral("Campinas "), QString::fromUtf8("Cambuí "));
    // A file of an older version may hold no value (NULL) where our windows store "".
    contato("Davi", "f", QStringLiteral("1990/05/05"), QStringLiteral("SP "), QVariant(),
            QStringLiteral("Centro "));
    contato("Ester", "", QStringLiteral("2000/02/01"), QStringLiteral("MG "),
            QStringLiteral("Belo Horizonte "), QString::fromUtf8("D'Ávila "));
    // Zé has no state, city or district, so the combo boxes leave him out. He is still listed
    // whenever no criterion is typed.
    contato("Zé", "f", QStringLiteral("1970/03/03"), QVariant(), QVariant(), QVariant());
}

// ---- Chooser and openers

void FiltrosTest::chooserOpensTheChosenReport_data() {
    // opcao is the object name of the radio button to tick. janelas is the exact set of forms
    // expected after Avançar, and painel names the frmretlivrocd panel that must be visible.
    QTest::addColumn<QString>("opcao");
    QTest::addColumn<QStringList>("janelas");
    QTest::addColumn<QString>("painel");
    QTest::newRow("contatos") << QStringLiteral("") << QStringList{QStringLiteral("frmretcontato")}
                              << QStringLiteral("");
    QTest::newRow("compromissos") << QStringLiteral("optcompromisso")
                                  << QStringList{QStringLiteral("frmretcomp")}
                                  << QStringLiteral("");
    QTest::newRow("contas") << QStringLiteral("optlucrodesp")
                            << QStringList{QStringLiteral("frmretlucrodesp")} << QStringLiteral("");
    QTest::newRow("livros") << QStringLiteral("optlivros")
                            << QStringList{QStringLiteral("frmretlivrocd")}
                            << QStringLiteral("piclivro");
    QTest::newRow("cds") << QStringLiteral("optcd") << QStringList{QStringLiteral("frmretlivrocd")}
                         << QStringLiteral("piccd");
}

void FiltrosTest::chooserOpensTheChosenReport() {
    QFETCH(QString, opcao);
    QFETCH(QStringList, janelas);
    QFETCH(QString, painel);
    semearContatos();
    // One CD and one book, so each panel's combo box holds exactly one item when that panel is
    // filled.
    semear(QStringLiteral("cadcd"), {{QStringLiteral("titulo"), QStringLiteral("Disco")},
                                     {QStringLiteral("artista"), QStringLiteral("Banda ")},
                                     {QStringLiteral("genero"), QStringLiteral("Rock ")}});
    semear(QStringLiteral("livros"), {{QStringLiteral("titulo"), QStringLiteral("Livro")},
                                      {QStringLiteral("autor"), QStringLiteral("Autora ")}});
    // chamar returns false when the procedure cannot be run, which fails the test here.
    QVERIFY(shell::chamar(shell::Procedimento::abrirFrmrelatorios));
    auto* c = kit::loadedForm<frmrelatorios>();
    QVERIFY(c && c->isVisible());
    QCOMPARE(c->windowTitle(), QStringLiteral("Gerenciador de relatórios"));
    QVERIFY(c->optcontato->isChecked());
    // The radio button is found by its object name, so a name in the data rows that does not exist
    // would dereference null.
    if (!opcao.isEmpty())
        c->findChild<QRadioButton*>(opcao)->setChecked(true);
    QTest::mouseClick(c->cmdavanca, Qt::LeftButton);
    // Flushes pending deferred deletions. The expected list then holds only the filter window, so
    // the chooser must not remain loaded after Avançar.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(janelasAbertas(), janelas);
    // The comparison above has proved there is exactly one loaded form, so value(0) is that filter
    // window.
    QWidget* filtro = kit::loadedForms().value(0);
    QVERIFY(filtro->isVisible());
    QCOMPARE(filtro->windowTitle(), QStringLiteral("Relatório personalizado"));
    if (auto* f = kit::loadedForm<frmretcontato>()) {
        // Avançar with the selection untouched: the three combo boxes are filled.
        QCOMPARE(itens(f->cboestado), (QStringList{QStringLiteral("SP "), QStringLiteral("RJ "),
                                                   QStringLiteral("MG ")}));
        // Four cities come from the seeds: São Paulo, Rio, Campinas and Belo Horizonte. Davi's
        // NULL city and Zé's are left out. Of the five non-NULL districts, the repeated "Centro "
        // is listed once, which gives four.
        QCOMPARE(f->cbocidade->count(), 4);
        QCOMPARE(f->cbobairro->count(), 4);
    }
    // When one option is chosen, only its panel is visible and only its combo box is filled from
    // the one seeded row; the other panel's combo stays empty.
    if (auto* f = kit::loadedForm<frmretlivrocd>()) {
        QCOMPARE(f->piccd->isVisible(), painel == QStringLiteral("piccd"));
        QCOMPARE(f->piclivro->isVisible(), painel == QStringLiteral("piclivro"));
        QCOMPARE(itens(f->cboartistacd).size(), painel == QStringLiteral("piccd") ? 1 : 0);
        QCOMPARE(itens(f->cboautorliv).size(), painel == QStringLiteral("piclivro") ? 1 : 0);
    }
}

// Cancel must unload the chooser, not just hide it, so the next load starts from its defaults
// again.
void FiltrosTest::chooserCancelAndReload() {
    auto* c = kit::showForm<frmrelatorios>();
    c->optcd->setChecked(true);
    QTest::mouseClick(c->cmdcancelar, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The empty list shows that Cancelar unloaded the chooser once deferred deletions ran.
    QVERIFY(janelasAbertas().isEmpty());
    // Loaded anew: the contact report is chosen again.
    c = kit::showForm<frmrelatorios>();
    QVERIFY(c->optcontato->isChecked());
    QVERIFY(!c->optcd->isChecked());
}

void FiltrosTest::proceduresAreRegistered() {
    using P = shell::Procedimento;
    // Maps each registered procedure to the form it must leave loaded. Books and CDs both open
    // frmretlivrocd.
    const std::pair<P, const char*> casos[] = {{P::abrirRelatorioContatos, "frmretcontato"},
                                               {P::abrirRelatorioCompromissos, "frmretcomp"},
                                               {P::abrirRelatorioContas, "frmretlucrodesp"},
                                               {P::abrirRelatorioLivros, "frmretlivrocd"},
                                               {P::abrirRelatorioCds, "frmretlivrocd"}};
    for (const auto& [procedimento, janela] : casos) {
        // On failure the message names the procedure through shell::nome.
        QVERIFY2(shell::chamar(procedimento), qPrintable(shell::nome(procedimento)));
        QCOMPARE(janelasAbertas(), QStringList{QString::fromLatin1(janela)});
        // Forms are unloaded and their deletion flushed between cases, so each case starts with no
        // window.
        kit::unloadAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Opening books and then CDs must give one window that shows both panels, each keeping its own
// state.
void FiltrosTest::bothBookAndCdPanels() {
    semear(QStringLiteral("cadcd"), {{QStringLiteral("titulo"), QStringLiteral("Disco")},
                                     {QStringLiteral("artista"), QStringLiteral("Banda ")},
                                     {QStringLiteral("dist"), QStringLiteral("Selo ")}});
    semear(QStringLiteral("livros"), {{QStringLiteral("titulo"), QStringLiteral("Livro")},
                                      {QStringLiteral("autor"), QStringLiteral("Autora ")}});
    abrirRelatorioLivros();
    auto* f = kit::loadedForm<frmretlivrocd>();
    f->chkautorliv->setChecked(true);
    f->cboautorliv->setEditText(QStringLiteral("Aut"));
    abrirRelatorioCds();
    // The second opener reuses the form already loaded; it does not create a second instance.
    QCOMPARE(kit::loadedForm<frmretlivrocd>(), f);
    QVERIFY(f->piclivro->isVisible());
    QVERIFY(f->piccd->isVisible());
    // The panel shown last lies on top.
    QVERIFY(f->children().indexOf(f->piccd) > f->children().indexOf(f->piclivro));
    // The book panel keeps its criteria; the CD panel is refilled, its texts emptied.
    QCOMPARE(f->cboautorliv->currentText(), QStringLiteral("Aut"));
    // Ticks the CD artist criterion and types into it, to show what reopening the CD panel keeps
    // and what it resets.
    f->chkartistacd->setChecked(true);
    f->cboartistacd->setEditText(QStringLiteral("x"));
    abrirRelatorioCds();
    // The tick survives reopening, but the text is emptied. The list is refilled to exactly one
    // item instead of being appended, unlike the contact window's lists.
    QVERIFY(f->chkartistacd->isChecked());
    QCOMPARE(f->cboartistacd->currentText(), QString());
    QCOMPARE(itens(f->cboartistacd), QStringList{QStringLiteral("Banda ")});
    // The label combo box is filled from the dist column seeded above.
    QCOMPARE(itens(f->cbogravcd), QStringList{QStringLiteral("Selo ")});
}

namespace {

// A filter window's dates: its opener, the check box that turns the dates on (none: always
// on), the two fields with their captions as the messages name them, and "Visualizar na tela".
struct FiltroDatas {
    // Opener run to load the filter window.
    void (*abrir)();
    const char* janela;
    // Object name of the date check box. It is nullptr for the accounts window, whose date fields
    // are always enabled.
    const char* caixa;
    // Object names of the first and last DatePicker.
    const char* campos[2];
    // Captions that mensagemDataInvalida puts into the refusal text for each field.
    const char* legendas[2];
    const char* botao;
};

// Indexed by the filtro column of reportChecksTheDatesShown_data: 0 contacts, 1 appointments, 2
// CDs, 3 books, 4 accounts. Entries 2 and 3 share the window frmretlivrocd but name different
// fields and buttons.
const FiltroDatas kFiltrosDatas[] = {
    {abrirRelatorioContatos,
     "frmretcontato",
     "chkdata",
     {"cbodata1", "cbodata2"},
     {"Mostrar apenas dados entre", "e"},
     "cmdnatela"},
    {abrirRelatorioCompromissos,
     "frmretcomp",
     "chkdata",
     {"cbodata1", "cbodata2"},
     {"Mostrar apenas dados entre", "e"},
     "cmdnatela"},
    {abrirRelatorioCds,
     "frmretlivrocd",
     "chkdatacd",
     {"cbodata1cd", "cbodata2cd"},
     {"Mostrar apenas dados entre", "e"},
     "cmdnatelacd"},
    {abrirRelatorioLivros,
     "frmretlivrocd",
     "chkdataliv",
     {"cbodata1liv", "cbodata2liv"},
     {"Mostrar apenas dados entre", "e"},
     "cmdnatelaliv"},
    {abrirRelatorioContas,
     "frmretlucrodesp",
     nullptr,
     {"cbodatainicialp", "cbodatafinalp"},
     {"Data inicial", "Data final"},
     "cmdnatela"},
};

} // namespace

void FiltrosTest::reportChecksTheDatesShown_data() {
    // Must lie in 0..4, the entries of kFiltrosDatas.
    QTest::addColumn<int>("filtro"); // in kFiltrosDatas
    QTest::addColumn<int>("campo");  // 0 the first date, 1 the last
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("data"); // the text is a date

    // Day 31 of February, a thirteenth month, a two-digit year and eight zeros are all refused.
    // The accounts rows show that 29 February is refused in a common year and accepted in a leap
    // year.
    QTest::newRow("contatos, dia que não existe")
        << 0 << 0 << QStringLiteral("31/02/1982") << false;
    QTest::newRow("compromissos, mês 13") << 1 << 1 << QStringLiteral("12/13/2020") << false;
    QTest::newRow("cds, ano pela metade") << 2 << 0 << QStringLiteral("01/02/19") << false;
    QTest::newRow("livros, zeros") << 3 << 1 << QStringLiteral("00000000") << false;
    QTest::newRow("contas, inicial") << 4 << 0 << QStringLiteral("31/06/2024") << false;
    QTest::newRow("contas, final") << 4 << 1 << QStringLiteral("29/02/2027") << false;
    // Dates, put in the same way, run the report.
    QTest::newRow("contatos, data") << 0 << 0 << QStringLiteral("1/1/1980") << true;
    // Eight digits with no separators are accepted as a date when they form a real day.
    QTest::newRow("livros, data") << 3 << 1 << QStringLiteral("31122026") << true;
    QTest::newRow("contas, data") << 4 << 1 << QStringLiteral("29/02/2028") << true;
}

// The dates are on and filled; then, the focus on "Visualizar na tela", a screen reader puts
// the text into one of them and the button is clicked.
void FiltrosTest::reportChecksTheDatesShown() {
    QFETCH(int, filtro);
    QFETCH(int, campo);
    QFETCH(QString, texto);
    QFETCH(bool, data);
    // The row's filtro picks the window and field names used below.
    const FiltroDatas& d = kFiltrosDatas[filtro];
    const QString janela = QString::fromLatin1(d.janela);
    d.abrir();
    QWidget* f = kit::loadedForms().value(0);
    QVERIFY(f && f->objectName() == janela);
    // Ticking the box is what enables the two fields, which the loop then checks.
    if (d.caixa)
        f->findChild<QCheckBox*>(QString::fromLatin1(d.caixa))->setChecked(true);
    kit::DatePicker* datas[2];
    for (int i = 0; i < 2; ++i) {
        datas[i] = f->findChild<kit::DatePicker*>(QString::fromLatin1(d.campos[i]));
        QVERIFY(datas[i] && datas[i]->isEnabled());
    }
    // Both fields first get valid dates, so only the field under test holds a bad text. antes
    // keeps how that field showed its date, for comparing after a refusal.
    datas[0]->setDate(QDate(2026, 1, 1));
    datas[1]->setDate(QDate(2026, 1, 31));
    const QString antes = datas[campo]->lineEdit()->text();
    auto* botao = f->findChild<QPushButton*>(QString::fromLatin1(d.botao));
    // The focus stays on the button, so the text enters the field without the field gaining focus,
    // as the screen reader does in the comment above.
    botao->setFocus(Qt::OtherFocusReason);
    QVERIFY(escreverAcessivel(datas[campo]->lineEdit(), texto));
    // The field shows the raw text before the click, so any refusal comes from the click itself.
    QCOMPARE(datas[campo]->lineEdit()->text(), texto);
    QTest::mouseClick(botao, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (data) {
        // The report ran: it found nothing ("Info") or its result window took the place of
        // the filter window.
        QCOMPARE(env->messages.count(QStringLiteral("Data inválida")), 0);
        // Either branch is enough: the date shown was read and used, whether or not it matched any
        // rows.
        QVERIFY(env->messages.count(QStringLiteral("Info")) == 1 ||
                janelasAbertas() != QStringList{janela});
        return;
    }
    // Exactly one message: for example, the row "contas, final" expects the caption "Data final"
    // together with the refused text.
    QCOMPARE(env->messages.shown.size(), 1);
    const ShownMessage& m = env->messages.shown[0];
    QCOMPARE(m.icon, MsgIcon::Exclamation);
    QCOMPARE(m.title, QStringLiteral("Data inválida"));
    QCOMPARE(m.text, mensagemDataInvalida(QString::fromUtf8(d.legendas[campo]), texto));
    // Nothing ran: the filter window alone is open, with the date it held shown again.
    QCOMPARE(janelasAbertas(), QStringList{janela});
    QVERIFY(f->isVisible());
    // After the refusal, the field shows the date it held before, not the refused text.
    QCOMPARE(datas[campo]->lineEdit()->text(), antes);
}

// ---- Contacts

void FiltrosTest::contactReport_data() {
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("cidade");
    QTest::addColumn<QString>("bairro");
    QTest::addColumn<QStringList>("nomes");
    // Davi has no city and Zé no state, city or district: an empty criterion lists them, a
    // typed one never matches a missing value.
    QTest::newRow("sem critérios")
        << ""
        << ""
        << ""
        << "" << QStringLiteral("")
        << QStringList{QStringLiteral("Ana"),  QStringLiteral("Bruno"), QStringLiteral("Carla"),
                       QStringLiteral("Davi"), QStringLiteral("Ester"), QString::fromUtf8("Zé")};
    QTest::newRow("estado") << ""
                            << ""
                            << "SP "
                            << "" << QStringLiteral("")
                            << QStringList{QStringLiteral("Ana"), QStringLiteral("Carla"),
                                           QStringLiteral("Davi")};
    QTest::newRow("sem distinguir maiúsculas")
        << ""
        << ""
        << "sp"
        << "" << QStringLiteral("")
        << QStringList{QStringLiteral("Ana"), QStringLiteral("Carla"), QStringLiteral("Davi")};
    QTest::newRow("curinga %") << ""
                               << ""
                               << ""
                               << "C%s" << QStringLiteral("")
                               << QStringList{QStringLiteral("Carla")};
    QTest::newRow("curinga _") << ""
                               << ""
                               << ""
                               << "" << QStringLiteral("Cambu_ ")
                               << QStringList{QStringLiteral("Carla")};
    QTest::newRow("apóstrofo") << ""
                               << ""
                               << ""
                               << "" << QStringLiteral("D'Á")
                               << QStringList{QStringLiteral("Ester")};
    QTest::newRow("injeção") << ""
                             << ""
                             << "' OR 1=1 --"
                             << ""
                             << "" << QStringList{};
    QTest::newRow("três critérios")
        << ""
        << ""
        << "SP"
        << "São" << QStringLiteral("Cen") << QStringList{QStringLiteral("Ana")};
    // A range of full dates: Ester's birthday in another year is not in it.
    QTest::newRow("nascimento") << "01/01/1990"
                                << "30/12/1990"
                                << ""
                                << "" << QStringLiteral("")
                                << QStringList{QStringLiteral("Ana"), QStringLiteral("Davi")};
    // Ana is born on the first day of the range and Carla on the last, so both ends are included.
    QTest::newRow("pontas incluídas")
        << "01/02/1990"
        << "31/12/1990"
        << ""
        << "" << QStringLiteral("")
        << QStringList{QStringLiteral("Ana"), QStringLiteral("Carla"), QStringLiteral("Davi")};
    // When the first date is after the last, no contact matches and the "Info" message is shown.
    QTest::newRow("datas invertidas") << "31/12/1990"
                                      << "01/01/1990"
                                      << ""
                                      << ""
                                      << "" << QStringList{};
}

void FiltrosTest::contactReport() {
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QString, estado);
    QFETCH(QString, cidade);
    QFETCH(QString, bairro);
    QFETCH(QStringList, nomes);
    semearContatos();
    abrirRelatorioContatos();
    auto* f = kit::loadedForm<frmretcontato>();
    // Dates are set only when the row gives a first date. click() ticks chkdata, which enables
    // both date fields.
    if (!de.isEmpty()) {
        f->chkdata->click();
        f->cbodata1->setText(de);
        f->cbodata2->setText(ate);
    }
    const std::tuple<QCheckBox*, QComboBox*, QString> criterios[] = {
        {f->chkestado, f->cboestado, estado},
        {f->chkcidade, f->cbocidade, cidade},
        {f->chkbairro, f->cbobairro, bairro}};
    // An empty criterion leaves its box unticked, so the column is not filtered at all.
    for (const auto& [caixa, combo, texto] : criterios) {
        if (texto.isEmpty())
            continue;
        caixa->setChecked(true);
        digitar(combo, texto);
        // Checks that the text arrived whole, including non-ASCII text such as "São" that went in
        // through insert.
        QCOMPARE(combo->currentText(), texto);
    }
    QTest::mouseClick(f->cmdnatela, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // No match: one Information message, the filter window stays loaded, and no result window is
    // opened.
    if (nomes.isEmpty()) {
        QCOMPARE(env->messages.shown.size(), 1);
        QCOMPARE(env->messages.shown[0].icon, MsgIcon::Information);
        QCOMPARE(env->messages.shown[0].title, QStringLiteral("Info"));
        QCOMPARE(env->messages.shown[0].text, QStringLiteral("Nenhum contato encontrado"));
        QVERIFY(kit::loadedForm<frmretcontato>());
        QVERIFY(!kit::loadedForm<frmcontatoresult>());
        return;
    }
    QVERIFY(env->messages.shown.isEmpty());
    // With matches, the filter window is unloaded and replaced by the result window.
    QVERIFY(!kit::loadedForm<frmretcontato>());
    auto* r = kit::loadedForm<frmcontatoresult>();
    QVERIFY(r && r->isVisible());
    // Column 1 holds the names; column 0 holds the row number, as contactCells shows.
    QCOMPARE(coluna(r->lstlista, 1), nomes);
    // For example, three names give "Você tem 3 contato(s) no período informado.".
    QCOMPARE(r->lbltotal->text(),
             QStringLiteral("Você tem %1 contato(s) no período informado.").arg(nomes.size()));
    // A screen reader hears the count itself.
    QCOMPARE(QAccessible::queryAccessibleInterface(r->lbltotal)->text(QAccessible::Name),
             r->lbltotal->text());
}

// Seeds one contact with all sixteen shown columns filled, and one with most columns missing, to
// check how each cell is formatted.
void FiltrosTest::contactCells() {
    semear(QStringLiteral("agenda"), {{QStringLiteral("nome"), QStringLiteral("Ana Souza")},
                                      {QStringLiteral("tipo"), QStringLiteral("f")},
                                      {QStringLiteral("grupo"), QStringLiteral("Amigos ")},
                                      {QStringLiteral("cpf"), QVariant()},
                                      {QStringLiteral("nascimento"), QStringLiteral("1990/02/01")},
                                      {QStringLiteral("pais"), QStringLiteral("Brasil ")},
                                      {QStringLiteral("estado"), QStringLiteral("SP ")},
                                      {QStringLiteral("cidade"), QStringLiteral("  Santos")},
                                      {QStringLiteral("bairro"), QStringLiteral("Centro ")},
                                      {QStringLiteral("endereco"), QStringLiteral("Rua A, 1 ")},
                                      {QStringLiteral("tel"), QStringLiteral("01000-000 ")},
                                      {QStringLiteral("tel2"), QStringLiteral("11 5555 ")},
                                      {QStringLiteral("cel"), QStringLiteral("11 9999 ")},
                                      {QStringLiteral("email"), QStringLiteral("ana@x.com ")},
                                      {QStringLiteral("site"), QStringLiteral("ana.com.br ")}});
    semear(QStringLiteral("agenda"), {{QStringLiteral("nome"), QStringLiteral("Empresa")},
                                      {QStringLiteral("tipo"), QStringLiteral("F")},
                                      {QStringLiteral("estado"), QStringLiteral("RJ ")},
                                      {QStringLiteral("cidade"), QStringLiteral("Rio ")},
                                      {QStringLiteral("bairro"), QStringLiteral("Lapa ")}});
    abrirRelatorioContatos();
    QTest::mouseClick(kit::loadedForm<frmretcontato>()->cmdnatela, Qt::LeftButton);
    auto* r = kit::loadedForm<frmcontatoresult>();
    QVERIFY(r);
    QCOMPARE(r->lstlista->columnCount(), 16);
    QCOMPARE(r->lstlista->headerText(15), QStringLiteral("Site"));
    // The expected cells show type "f" as Pessoa Física, a NULL cpf as a single space, and the
    // stored year/month/day birth date as day/month/year. The city stored as "  Santos" is shown
    // as "Santos ".
    QCOMPARE(
        linha(r->lstlista, 0),
        (QStringList{QStringLiteral("1"), QStringLiteral("Ana Souza"),
                     QStringLiteral("Pessoa Física"), QStringLiteral("Amigos "),
                     QStringLiteral(" "), QStringLiteral("01/02/1990"), QStringLiteral("Brasil "),
                     QStringLiteral("SP "), QStringLiteral("Santos "), QStringLiteral("Centro "),
                     QStringLiteral("Rua A, 1 "), QStringLiteral("01000-000 "),
                     QStringLiteral("11 5555 "), QStringLiteral("11 9999 "),
                     QStringLiteral("ana@x.com "), QStringLiteral("ana.com.br ")}));
    // Only "f" is a person; a missing birth date leaves its cell empty.
    QCOMPARE(r->lstlista->cell(1, 2), QStringLiteral("Pessoa Jurídica"));
    // An uppercase "F" counts as Pessoa Jurídica. A missing birth date gives an empty cell, not a
    // space, and column 0 numbers the rows from 1.
    QCOMPARE(r->lstlista->cell(1, 5), QString());
    QCOMPARE(r->lstlista->cell(1, 0), QStringLiteral("2"));
}

void FiltrosTest::contactCheckBoxRule() {
    semearContatos();
    abrirRelatorioContatos();
    // Checks the enable-and-clear rule that ties each check box to its criterion.
    auto* f = kit::loadedForm<frmretcontato>();
    // As loaded: nothing ticked, every criterion disabled and empty.
    for (QCheckBox* c : {f->chkdata, f->chkestado, f->chkcidade, f->chkbairro}) {
        QVERIFY(!c->isChecked());
        QCOMPARE(c->toolTip(), relatorios::kDicaCaixa);
    }
    for (QWidget* c :
         QList<QWidget*>{f->cbodata1, f->cbodata2, f->cboestado, f->cbocidade, f->cbobairro})
        QVERIFY(!c->isEnabled());

    f->chkestado->click();
    QVERIFY(f->cboestado->isEnabled());
    // Index 1 is "RJ ", because the states are listed in the order the seeds first give them.
    f->cboestado->setCurrentIndex(1); // "RJ "
    QCOMPARE(f->cboestado->currentText(), QStringLiteral("RJ "));
    // Unticking disables the combo box and clears its text, but keeps its three items.
    f->chkestado->click();
    QVERIFY(!f->cboestado->isEnabled());
    QCOMPARE(f->cboestado->currentText(), QString());
    QCOMPARE(f->cboestado->count(), 3);

    f->chkdata->click();
    f->cbodata1->setText(QStringLiteral("01/01/1990"));
    f->cbodata2->setText(QStringLiteral("31/12/1990"));
    // Unticking the date box clears both pickers and disables them.
    f->chkdata->click();
    QVERIFY(!f->cbodata1->hasDate() && !f->cbodata2->hasDate());
    QVERIFY(!f->cbodata1->isEnabled());

    // The cleared state no longer filters: every contact is listed.
    QTest::mouseClick(f->cmdnatela, Qt::LeftButton);
    // All six seeded contacts are listed.
    QCOMPARE(kit::loadedForm<frmcontatoresult>()->lstlista->rowCount(), 6);
}

void FiltrosTest::contactMissingDate() {
    semearContatos();
    abrirRelatorioContatos();
    auto* f = kit::loadedForm<frmretcontato>();
    // Only the first date is set, so the first click must be refused.
    f->chkdata->setChecked(true);
    f->cbodata1->setText(QStringLiteral("01/01/1990"));
    for (int vez = 0; vez < 2; ++vez) {
        QTest::mouseClick(f->cmdnatela, Qt::LeftButton);
        // Each refused click adds exactly one message, so the count after click vez is vez + 1.
        QCOMPARE(env->messages.shown.size(), vez + 1);
        const ShownMessage m = env->messages.shown.last();
        QCOMPARE(m.icon, MsgIcon::Exclamation);
        QCOMPARE(m.title, QStringLiteral("Erro"));
        QCOMPARE(m.text, QStringLiteral("Quando a caixa de seleção 'Filtrar dados por data de "
                                        "nascimento' etiver marcada a data inicial e final "
                                        "devem ser informadas!"));
        QVERIFY(kit::loadedForm<frmretcontato>());
        QVERIFY(!kit::loadedForm<frmcontatoresult>());
        // Only the second date now: still refused.
        f->cbodata1->clear();
        f->cbodata2->setText(QStringLiteral("31/12/1990"));
    }
    // The second date typed in the loop is kept by the refusal.
    QCOMPARE(f->cbodata2->text(), QStringLiteral("31/12/1990"));
}

void FiltrosTest::contactNoRowsClearsAnOpenResult() {
    semearContatos();
    abrirRelatorioContatos();
    // First run with no criteria: a result window holding all six contacts.
    QTest::mouseClick(kit::loadedForm<frmretcontato>()->cmdnatela, Qt::LeftButton);
    auto* r = kit::loadedForm<frmcontatoresult>();
    QCOMPARE(r->lstlista->rowCount(), 6);

    // The opener loads the filter window again while the result window stays open.
    abrirRelatorioContatos();
    auto* f = kit::loadedForm<frmretcontato>();
    f->chkbairro->setChecked(true);
    f->cbobairro->setEditText(QStringLiteral("nenhum"));
    QTest::mouseClick(f->cmdnatela, Qt::LeftButton);
    // The open result window is reused and emptied: no rows, its label set to kNenhum, and one
    // "Info" message shown.
    QCOMPARE(kit::loadedForm<frmcontatoresult>(), r);
    QCOMPARE(r->lstlista->rowCount(), 0);
    QCOMPARE(r->lbltotal->text(), frmretcontato::kNenhum);
    QCOMPARE(env->messages.count(QStringLiteral("Info")), 1);
    // The filter window stays with the user's criteria.
    QCOMPARE(f->cbobairro->currentText(), QStringLiteral("nenhum"));
}

// Running the opener again on the window already loaded keeps the user's tick and text.
void FiltrosTest::contactOpenerAppendsAgain() {
    semearContatos();
    abrirRelatorioContatos();
    auto* f = kit::loadedForm<frmretcontato>();
    f->chkestado->setChecked(true);
    f->cboestado->setEditText(QStringLiteral("SP"));
    abrirRelatorioContatos();
    QCOMPARE(kit::loadedForm<frmretcontato>(), f);
    // The second call appends the three states again instead of replacing them, which gives six
    // items.
    QCOMPARE(itens(f->cboestado),
             (QStringList{QStringLiteral("SP "), QStringLiteral("RJ "), QStringLiteral("MG "),
                          QStringLiteral("SP "), QStringLiteral("RJ "), QStringLiteral("MG ")}));
    QCOMPARE(f->cboestado->currentText(), QStringLiteral("SP"));
    QVERIFY(f->chkestado->isChecked());
}

void FiltrosTest::contactQueryFailure() {
    semearContatos();
    abrirRelatorioContatos();
    // The window has already filled its lists; renaming the table makes only the report's own
    // query fail.
    QVERIFY(banco->execute(QStringLiteral("ALTER TABLE agenda RENAME TO agenda_velha")));
    QTest::mouseClick(kit::loadedForm<frmretcontato>()->cmdnatela, Qt::LeftButton);
    QCOMPARE(env->messages.shown.size(), 1);
    const ShownMessage m = env->messages.shown[0];
    QCOMPARE(m.icon, MsgIcon::Critical);
    QCOMPARE(m.title, QStringLiteral("Erro"));
    // The critical message carries the database's error text, which names the missing table.
    QVERIFY2(m.text.startsWith(QStringLiteral("Ocorreu o seguinte erro: ")) &&
                 m.text.contains(QStringLiteral("agenda")),
             qPrintable(m.text));
    // A failed query leaves the filter window open and opens no result window.
    QVERIFY(kit::loadedForm<frmretcontato>());
    QVERIFY(!kit::loadedForm<frmcontatoresult>());
}

void FiltrosTest::contactWithoutDataFile() {
    // The test's connection is dropped and the file is deleted, so the report's connection routine
    // cannot find the data.
    banco.reset();
    QVERIFY(QFile::remove(env->dataFile()));
    abrirRelatorioContatos();
    // The connection routine reports its own failure, once; the empty lists say nothing more.
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].title, QStringLiteral("Erro Fatal"));
    auto* f = kit::loadedForm<frmretcontato>();
    // With no data, the state list stays empty.
    QCOMPARE(f->cboestado->count(), 0);
    QTest::mouseClick(f->cmdnatela, Qt::LeftButton);
    // The click runs the connection routine again, which gives a second "Erro Fatal", and then the
    // failed query gives the "Erro" message, for three in all.
    QCOMPARE(env->messages.shown.size(), 3);
    QCOMPARE(env->messages.shown[1].title, QStringLiteral("Erro Fatal"));
    QCOMPARE(env->messages.shown[2].title, QStringLiteral("Erro"));
    QVERIFY(env->messages.shown[2].text.startsWith(QStringLiteral("Ocorreu o seguinte erro: ")));
    QVERIFY(kit::loadedForm<frmretcontato>());
    QVERIFY(!kit::loadedForm<frmcontatoresult>());
}

// ---- Appointments

void FiltrosTest::semearCompromissos() {
    // Seeds five appointments into compromisso; the date column is named "Data".
    const auto comp = [this](const char* data, const char* hora, const char* titulo,
                             const QVariant& local) {
        semear(QStringLiteral("compromisso"),
               {{QStringLiteral("Data"), QString::fromUtf8(data)},
                {QStringLiteral("hora"), QString::fromUtf8(hora)},
                {QStringLiteral("titulo"), QString::fromUtf8(titulo)},
                {QStringLiteral("local"), local}});
    };
    comp("2026/12/11", "10h ", "Dentista", QStringLiteral("Clínica "));
    // The hour "  9h" is shown as "9h " in the result rows below.
    comp("2026/12/14", "  9h", "Reunião ", QStringLiteral("Sala 2 "));
    // An empty hour is shown as a single space.
    comp("2026/12/15", "", "Almoço", QStringLiteral("Centro "));
    comp("2025/12/20", "20h ", "Festa", QStringLiteral("Sala 5 "));
    // A file of an older version may hold no place at all (NULL).
    comp("2026/12/14", "8h ", "Sem lugar", QVariant());
}

void FiltrosTest::appointmentReport_data() {
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QString>("local");
    QTest::addColumn<QList<QStringList>>("linhas");
    // The last cell counts days from Reunião's day, which the expectations take as today.
    // Dentista, three days before, shows -3; Almoço, the day after, shows 1; Festa, a year less
    // six days before, shows -359.
    const QStringList dentista = {QStringLiteral("11/12/2026"), QStringLiteral("10h "),
                                  QStringLiteral("Dentista"), QStringLiteral("Clínica "),
                                  QStringLiteral("-3 dias")};
    const QStringList reuniao = {QStringLiteral("14/12/2026"), QStringLiteral("9h "),
                                 QStringLiteral("Reunião "), QStringLiteral("Sala 2 "),
                                 QStringLiteral("0 dias")};
    const QStringList almoco = {QStringLiteral("15/12/2026"), QStringLiteral(" "),
                                QStringLiteral("Almoço"), QStringLiteral("Centro "),
                                QStringLiteral("1 dias")};
    const QStringList festa = {QStringLiteral("20/12/2025"), QStringLiteral("20h "),
                               QStringLiteral("Festa"), QStringLiteral("Sala 5 "),
                               QStringLiteral("-359 dias")};
    // The NULL place is shown as a single space.
    const QStringList semLugar = {QStringLiteral("14/12/2026"), QStringLiteral("8h "),
                                  QStringLiteral("Sem lugar"), QStringLiteral(" "),
                                  QStringLiteral("0 dias")};
    // The appointment with no place: an empty criterion, or "%" alone, lists it; a criterion
    // that needs a character never matches it.
    QTest::newRow("sem critérios")
        << ""
        << ""
        << "" << QList<QStringList>{dentista, reuniao, almoco, festa, semLugar};
    // "sala" matches Sala 2 and Sala 5 regardless of case, and never the appointment with no
    // place.
    QTest::newRow("local") << ""
                           << ""
                           << "sala" << QList<QStringList>{reuniao, festa};
    QTest::newRow("só %") << ""
                          << ""
                          << "%" << QList<QStringList>{dentista, reuniao, almoco, festa, semLugar};
    // The range crosses a year boundary: it takes Festa and Dentista and stops before Reunião.
    QTest::newRow("virada do ano") << "01/12/2025"
                                   << "12/12/2026"
                                   << "" << QList<QStringList>{dentista, festa};
    // A range of one day holds both appointments on that day, so both ends are included.
    QTest::newRow("só datas") << "14/12/2026"
                              << "14/12/2026"
                              << "" << QList<QStringList>{reuniao, semLugar};
    QTest::newRow("data e local") << "01/12/2025"
                                  << "14/12/2026"
                                  << "Sala" << QList<QStringList>{reuniao, festa};
    // No appointment falls in the range, so the "Nenhum compromisso encontrado" message is
    // expected.
    QTest::newRow("nenhum") << "16/12/2026"
                            << "31/12/2026"
                            << "" << QList<QStringList>{};
}

void FiltrosTest::appointmentReport() {
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QString, local);
    QFETCH(QList<QStringList>, linhas);
    semearCompromissos();
    abrirRelatorioCompromissos();
    auto* f = kit::loadedForm<frmretcomp>();
    // Four distinct places, in seed order, without the NULL one, are loaded before any criterion
    // is set.
    QCOMPARE(itens(f->cbolocal),
             (QStringList{QStringLiteral("Clínica "), QStringLiteral("Sala 2 "),
                          QStringLiteral("Centro "), QStringLiteral("Sala 5 ")}));
    if (!de.isEmpty()) {
        f->chkdata->setChecked(true);
        f->cbodata1->setText(de);
        f->cbodata2->setText(ate);
    }
    if (!local.isEmpty()) {
        f->chklocal->setChecked(true);
        digitar(f->cbolocal, local);
    }
    QTest::mouseClick(f->cmdnatela, Qt::LeftButton);
    // No match: one message; the filter window stays and no result window opens.
    if (linhas.isEmpty()) {
        QCOMPARE(env->messages.shown.size(), 1);
        QCOMPARE(env->messages.shown[0].text, QStringLiteral("Nenhum compromisso encontrado"));
        QVERIFY(kit::loadedForm<frmretcomp>());
        QVERIFY(!kit::loadedForm<frmcompresult>());
        return;
    }
    QVERIFY(env->messages.shown.isEmpty());
    QVERIFY(!kit::loadedForm<frmretcomp>());
    auto* r = kit::loadedForm<frmcompresult>();
    QVERIFY(r && r->isVisible());
    // The row count is checked first, so a missing or extra row fails before the rows are compared
    // one by one.
    QCOMPARE(r->lstlista->rowCount(), linhas.size());
    for (int i = 0; i < linhas.size(); ++i)
        QCOMPARE(linha(r->lstlista, i), linhas[i]);
    // For example, two rows give "Você tem 2 compromisso(s) no período informado.".
    QCOMPARE(r->lbltotal->text(),
             QStringLiteral("Você tem %1 compromisso(s) no período informado.").arg(linhas.size()));
}

void FiltrosTest::appointmentPlacesWithoutConnection() {
    semearCompromissos();
    // Nothing has opened the connection yet: the places are read all the same.
    fecharConexao();
    abrirRelatorioCompromissos();
    auto* f = kit::loadedForm<frmretcomp>();
    QCOMPARE(f->cbolocal->count(), 4);
    QVERIFY(env->messages.shown.isEmpty());
    // Again while open: the places are appended a second time.
    abrirRelatorioCompromissos();
    // The second call appends the four places again, giving 8.
    QCOMPARE(f->cbolocal->count(), 8);
}

void FiltrosTest::appointmentMissingDate() {
    semearCompromissos();
    abrirRelatorioCompromissos();
    auto* f = kit::loadedForm<frmretcomp>();
    f->chkdata->setChecked(true);
    f->cbodata2->setText(QStringLiteral("31/12/2026"));
    // Day 31 of February is not a real day, so this picker holds no date even though it holds
    // text.
    f->cbodata1->setText(QStringLiteral("31/02/2026")); // no such day: no date
    QTest::mouseClick(f->cmdnatela, Qt::LeftButton);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Exclamation);
    // A field without a date gives the kDataFaltando message, not the invalid-date message, and no
    // report runs.
    QCOMPARE(env->messages.shown[0].text, relatorios::kDataFaltando);
    QVERIFY(!kit::loadedForm<frmcompresult>());
}

PANDORIM_TEST_MAIN(FiltrosTest)
#include "test_filtros.moc"
