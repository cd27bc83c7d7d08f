/*
 * Builds the income and expense filter and runs its report over table lucrodesp. cmdnatela_Click
 * requires both dates and adds a BETWEEN on the chosen date column, plus LIKE conditions for
 * status and kind. It opens the query into rsRelatorio, shows the result window and lets pending
 * events run. It then reads every record into rows while contas::Totais sums them for the count
 * label. The emCurso flag and the QPointer checks keep a second click, or a window closed during
 * those events, from breaking the run.
 */
#include "reports/frmretlucrodesp.h"

#include "comum/conexao.h"
#include "platform/db/recordset.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/inputhelpers.h"
#include "platform/kit/recordlist.h"
#include "platform/kit/widgets.h"
#include "platform/money.h"
#include "platform/services.h"
#include "platform/values.h"
#include "records/contas.h"
#include "records/registro.h"
#include "reports/filtros.h"
#include "reports/frmlucrodespresult.h"
#include "reports/relatorios.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The column order matches Campo below: kData reads column 0 and kEstatus column 6.
const QString kSelecionar =
    QStringLiteral("SELECT Data, tipo, descricao, cliforn, valor, Vencimento, estatus "
                   "FROM lucrodesp");
enum Campo { kData, kTipo, kDescricao, kCliforn, kValor, kVencimento, kEstatus };

// The three texts of cboconta. cmdnatela_Click compares the current text with them, and kAmbos
// adds no condition.
const QString kAmbos = QStringLiteral("DESPESAS E RECEITAS");
const QString kDespesas = QStringLiteral("DESPESAS");
const QString kReceitas = QStringLiteral("RECEITAS");

QRadioButton* opcao(QWidget* pai, const char* nome, const QString& texto) {
    auto* o = new QRadioButton(texto, pai);
    o->setObjectName(QString::fromLatin1(nome));
    return o;
}

} // namespace

frmretlucrodesp::frmretlucrodesp(QWidget* parent) : kit::Form(parent) {
    setObjectName(QStringLiteral("frmretlucrodesp"));
    setWindowTitle(relatorios::kTituloFiltro);
    resize(420, 400);
    auto* v = new QVBoxLayout(this);

    Frame9 = new QGroupBox(QStringLiteral("Baseado em:"), this);
    Frame9->setObjectName(QStringLiteral("Frame9"));
    auto* base = new QHBoxLayout(Frame9);
    optdatacadp = opcao(Frame9, "optdatacadp", QStringLiteral("Data de Cadastro"));
    optvenccadp = opcao(Frame9, "optvenccadp", QStringLiteral("Data de Vencimento"));
    base->addWidget(optdatacadp);
    base->addWidget(optvenccadp);
    // The registration date is the default basis of the period.
    optdatacadp->setChecked(true);
    v->addWidget(Frame9);

    auto* datas = new QHBoxLayout;
    auto* inicio = new QVBoxLayout;
    auto* fim = new QVBoxLayout;
    cbodatainicialp = kit::newDatePicker(this, "cbodatainicialp");
    cbodatafinalp = kit::newDatePicker(this, "cbodatafinalp");
    kit::addCaption(inicio, QStringLiteral("Data inicial:"), cbodatainicialp);
    kit::addCaption(fim, QStringLiteral("Data final:"), cbodatafinalp);
    datas->addLayout(inicio);
    datas->addLayout(fim);
    v->addLayout(datas);

    // The status options form a group of their own, apart from the frame's.
    auto* tipoDados = new QWidget(this);
    // Qt makes radio buttons exclusive among siblings of one parent, so giving these three a
    // parent of their own keeps them from unticking the frame's two.
    auto* status = new QVBoxLayout(tipoDados);
    status->setContentsMargins(0, 0, 0, 0);
    auto* rotuloTipo = new QLabel(QStringLiteral("Tipo de dados:"), tipoDados);
    opttodosp = opcao(tipoDados, "opttodosp", QStringLiteral("Mostrar todos os dados"));
    optconcluidosp = opcao(tipoDados, "optconcluidosp", QStringLiteral("Apenas contas concluídas"));
    optpendentesp = opcao(tipoDados, "optpendentesp", QStringLiteral("Apenas contas pendentes"));
    rotuloTipo->setBuddy(opttodosp);
    status->addWidget(rotuloTipo);
    status->addWidget(opttodosp);
    status->addWidget(optconcluidosp);
    status->addWidget(optpendentesp);
    // Showing all data adds no status condition, and it is the default.
    opttodosp->setChecked(true);
    v->addWidget(tipoDados);

    cboconta = new QComboBox(this);
    cboconta->setObjectName(QStringLiteral("cboconta"));
    cboconta->addItems({kAmbos, kDespesas, kReceitas});
    cboconta->setCurrentIndex(0);
    // Typing picks nothing: the text is always one of the three.
    cboconta->installEventFilter(this);
    // While the popup list is open it receives the keys, so it needs the filter as well.
    cboconta->view()->installEventFilter(this);
    kit::addCaption(v, QStringLiteral("Tipo de conta:"), cboconta);
    v->addStretch(1);

    cmdnatela = kit::newButton(this, "cmdnatela", relatorios::kVisualizar);
    v->addWidget(cmdnatela, 0, Qt::AlignRight);

    kit::highlightFocus(cbodatainicialp);
    kit::highlightFocus(cbodatafinalp);
    connect(cmdnatela, &QPushButton::clicked, this, [this] { cmdnatela_Click(); });
}

frmretlucrodesp::~frmretlucrodesp() = default;

void frmretlucrodesp::loadEvent() {
    loadBackground();
}

// Swallows only key presses whose text starts with a printable character, on the box or its open
// list. Arrows, Enter and Escape carry no printable text, so they still move through or close the
// list.
bool frmretlucrodesp::eventFilter(QObject* watched, QEvent* event) {
    const bool conta = watched == cboconta || watched == cboconta->view();
    if (conta && event->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(event);
        if (!tecla->text().isEmpty() && tecla->text().at(0).isPrint())
            return true;
    }
    return kit::Form::eventFilter(watched, event);
}

void frmretlucrodesp::cmdnatela_Click() {
    // Set while processEvents runs below, so a click arriving then does nothing.
    if (emCurso)
        return;
    contas::Totais totais;
    // When either picker's checkText fails, the click stops here without a message from this
    // method.
    if (!cbodatainicialp->checkText() || !cbodatafinalp->checkText())
        return;
    // Here the period is not optional: both dates are required.
    if (!cbodatainicialp->hasDate() || !cbodatafinalp->hasDate()) {
        platform::messageBox().show(platform::MsgIcon::Exclamation, registro::kTituloErro,
                                    kDatasFaltando, platform::MsgButtons::Ok, this);
        // The result window's total label is reset to the zeroed totals even though no query ran.
        kit::form<frmlucrodespresult>()->lbltotal->setText(kTotaisZerados);
        return;
    }
    relatorios::Consulta consulta;
    // The chosen option picks the column the range applies to: Data for the registration date,
    // Vencimento for the due date.
    consulta.entreDatas(optdatacadp->isChecked() ? QStringLiteral("Data")
                                                 : QStringLiteral("Vencimento"),
                        values::storedFromDate(cbodatainicialp->date()),
                        values::storedFromDate(cbodatafinalp->date()));
    // como adds no "%", so only the exact status text matches.
    if (optpendentesp->isChecked())
        consulta.como(QStringLiteral("estatus"), QStringLiteral("Pendente"));
    else if (optconcluidosp->isChecked())
        consulta.como(QStringLiteral("estatus"), QStringLiteral("Concluído"));
    const QString conta = cboconta->currentText();
    // Compared with the exact item text; kAmbos matches neither branch, so both kinds are listed.
    if (conta == kDespesas)
        consulta.como(QStringLiteral("tipo"), QStringLiteral("DESPESA"));
    else if (conta == kReceitas)
        consulta.como(QStringLiteral("tipo"), QStringLiteral("RECEITA"));

    // The connection the last operation left; one is opened when none is open.
    relatorios::garantirConexao();
    // A new recordset replaces the previous report's; any other shared owner still keeps the old
    // one.
    rsRelatorio = std::make_shared<db::Recordset>();
    if (!rsRelatorio->open(conexao, consulta.sql(kSelecionar), consulta.parametros())) {
        registro::mostrarErro(registro::kErro, rsRelatorio->lastError());
        return;
    }
    // No result window opens for an empty result; the message asks the user to check the dates.
    if (rsRelatorio->eof()) {
        registro::mostrarInfo(kNenhum);
        return;
    }

    // A QPointer turns null if its window is deleted while processEvents runs, so self and
    // resultado are checked before use afterwards.
    QPointer<frmretlucrodesp> self = this;
    QPointer<frmlucrodespresult> resultado = kit::showForm<frmlucrodespresult>();
    // The recordset stays with this report even if the window goes while events run.
    const std::shared_ptr<db::Recordset> rs = rsRelatorio;
    emCurso = true;
    QCoreApplication::processEvents();
    // emCurso belongs to this window, so it is reset only when the window still exists.
    if (self)
        emCurso = false;
    if (!resultado)
        return; // closed meanwhile: nowhere to list the entries

    QList<QStringList> linhas;
    linhas.reserve(rs->recordCount());
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        const QString tipo = rs->value(kTipo).toString();
        const QString estatus = rs->value(kEstatus).toString();
        const QVariant valor = rs->value(kValor);
        // Each record adds its kind, status and value text to the totals.
        totais.somar(tipo, estatus, valor.toString());
        // Cells in the list's order: date, kind, description, client or supplier, value
        // re-formatted as money, due date and status. An invalid value gives an empty cell.
        linhas << QStringList{registro::celulaData(rs->value(kData)),
                              tipo,
                              rs->value(kDescricao).toString(),
                              registro::celulaTexto(rs->value(kCliforn)),
                              valor.isValid() ? money::reformat(valor.toString()) : QString(),
                              registro::celulaData(rs->value(kVencimento)),
                              estatus};
    }
    // legenda gives the count label's text, built from the sums.
    relatorios::preencherResultado(resultado, linhas, totais.legenda());
    // Closes this window only if it survived the events above.
    if (self)
        kit::unloadForm(self);
}
