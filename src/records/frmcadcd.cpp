/*
 * Builds the CD/DVD/VHS entry window for table cadcd, fills it from a row and writes it back
 * either as a new row or over that row. mostrar fills the controls from a recordset and keeps the
 * stored date for a later save. carregar fills the four combo lists. The caption of cmdinserir
 * then decides whether a click adds or edits. Both writers check the title, gather campos and pass
 * them to gravarRegistro. On success they close the connection, reload the list through
 * carregarCds and unload the window. The código box shows kAutomatico until mostrar puts a row's
 * key in it, and editar reads that key back from the box.
 */
#include "records/frmcadcd.h"

#include "comum/conexao.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/form.h"
#include "platform/kit/inputhelpers.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/widgets.h"
#include "platform/services.h"
#include "platform/values.h"
#include "records/cds.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using platform::MsgIcon;

namespace {

const QString kTabela = QStringLiteral("cadcd");
const QString kTituloCadastro = QStringLiteral("Cadastro");

// Radio buttons with the same group box as parent exclude each other, so Tipo and Conteúdo are two
// independent choices.
QRadioButton* novaOpcao(QGroupBox* quadro, QHBoxLayout* linha, const char* nome,
                        const QString& texto) {
    auto* o = new QRadioButton(texto, quadro);
    o->setObjectName(QString::fromLatin1(nome));
    linha->addWidget(o);
    return o;
}

// Returns the box and passes back, through linha, the row layout that novaOpcao fills.
QGroupBox* novoQuadro(QWidget* pai, const char* nome, const QString& titulo, QHBoxLayout*& linha) {
    auto* q = new QGroupBox(titulo, pai);
    q->setObjectName(QString::fromLatin1(nome));
    linha = new QHBoxLayout(q);
    return q;
}

} // namespace

frmcadcd::frmcadcd(QWidget* parent) : registro::JanelaCadastro(parent) {
    setObjectName(QStringLiteral("frmcadcd"));
    // The window starts in add mode; cmdinserir gets the same caption below.
    setWindowTitle(kAdicionar);
    resize(587, 497);

    auto* v = new QVBoxLayout(this);
    // Must run before the tab order below, which uses the código box, the date picker and the
    // radio buttons made there.
    montarTopo(v);

    txtitulo = kit::newLineEdit(this, "txtitulo");
    kit::addCaption(v, QStringLiteral("Título do CD/DVD/VHS:"), txtitulo);
    cboartista = kit::newComboBox(this, "cboartista");
    kit::addCaption(v, QStringLiteral("Artista/Elenco:"), cboartista);

    auto* linha4 = new QHBoxLayout;
    cbodist = kit::newComboBox(this, "cbodist");
    kit::addCaption(kit::addColumn(linha4), QStringLiteral("Gravadora/Distribuidora:"), cbodist);
    cbodiretor = kit::newComboBox(this, "cbodiretor");
    kit::addCaption(kit::addColumn(linha4), QStringLiteral("Diretor(a):"), cbodiretor);
    v->addLayout(linha4);

    cbogenero = kit::newComboBox(this, "cbogenero");
    kit::addCaption(v, QStringLiteral("Gênero:"), cbogenero);

    auto* linha6 = new QHBoxLayout;
    cboidioma = kit::newComboBox(this, "cboidioma");
    cboidioma->addItems(
        {QStringLiteral("Português"), QStringLiteral("Inglês"), QStringLiteral("Frances")});
    // The language list is offered, but no item is preselected, so the saved idioma stays empty
    // unless one is chosen or typed.
    cboidioma->setCurrentIndex(-1); // the list is offered, the text starts empty
    cboidioma->setEditText(QString());
    kit::addCaption(kit::addColumn(linha6, 2), QStringLiteral("Idioma:"), cboidioma);
    txtclassificacao = kit::newLineEdit(this, "txtclassificacao");
    kit::addCaption(kit::addColumn(linha6), QStringLiteral("Classificação"), txtclassificacao);
    txtduracao = kit::newLineEdit(this, "txtduracao");
    kit::addCaption(kit::addColumn(linha6), QStringLiteral("Duração"), txtduracao);
    txtano = kit::newLineEdit(this, "txtano");
    kit::addCaption(kit::addColumn(linha6), QStringLiteral("Ano:"), txtano);
    v->addLayout(linha6);

    txtinformacoes = kit::newLineEdit(this, "txtinformacoes");
    kit::addCaption(v, QStringLiteral("Comentários/sinpose:"), txtinformacoes);
    v->addStretch(1);

    cmdinserir = kit::newButton(this, "cmdinserir", kAdicionar);
    cmdcancelar = kit::newButton(this, "cmdcancelar", registro::kCancelar);
    kit::addButtonRow(v, cmdinserir, cmdcancelar);

    for (QWidget* campo : std::initializer_list<QWidget*>{txtitulo, cboartista, cbodist, cbodiretor,
                                                          cbogenero, cboidioma, txtclassificacao,
                                                          txtduracao, txtano, txtinformacoes})
        kit::highlightFocus(campo);

    // Includes the widgets created by montarTopo.
    const QList<QWidget*> ordem = {
        txtcodigo, cbodata,    txtitulo,         cboartista, cbodist,  cbodiretor,
        cbogenero, cboidioma,  txtclassificacao, txtduracao, txtano,   txtinformacoes,
        optdvd,    optcd,      optvhs,           optshow,    optfilme, optmusica,
        optmisto,  cmdinserir, cmdcancelar};
    // Chains each widget to the next: twenty links for the twenty-one widgets.
    for (qsizetype i = 0; i + 1 < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i], ordem[i + 1]);

    connect(cmdinserir, &QPushButton::clicked, this, [this] { cmdinserir_Click(); });
    connect(cmdcancelar, &QPushButton::clicked, this, [this] { cmdcancelar_Click(); });
}

void frmcadcd::montarTopo(QVBoxLayout* v) {
    auto* linha = new QHBoxLayout;

    auto* esquerda = new QHBoxLayout;
    txtcodigo = kit::newLineEdit(this, "txtcodigo");
    // Read-only because editar takes the row's key from this box's text.
    txtcodigo->setReadOnly(true);
    txtcodigo->setText(kAutomatico);
    QPalette cinza = txtcodigo->palette();
    cinza.setColor(QPalette::Base, QColor(224, 224, 224));
    txtcodigo->setPalette(cinza);
    kit::addCaption(kit::addColumn(esquerda), QStringLiteral("Código"), txtcodigo);
    cbodata = kit::newDatePicker(this, "cbodata");
    kit::addCaption(kit::addColumn(esquerda), QStringLiteral("Data de cadastro"), cbodata);
    auto* blocoEsquerda = new QVBoxLayout;
    blocoEsquerda->addLayout(esquerda);
    blocoEsquerda->addStretch(1);
    linha->addLayout(blocoEsquerda, 1);

    auto* direita = new QVBoxLayout;
    QHBoxLayout* tipos = nullptr;
    Frame1 = novoQuadro(this, "Frame1", QStringLiteral("Tipo"), tipos);
    optdvd = novaOpcao(Frame1, tipos, "optdvd", QStringLiteral("DVD"));
    optcd = novaOpcao(Frame1, tipos, "optcd", QStringLiteral("CD"));
    optvhs = novaOpcao(Frame1, tipos, "optvhs", QStringLiteral("VHS"));
    // DVD and Show (below) start checked, so each group always has one choice.
    optdvd->setChecked(true);
    direita->addWidget(Frame1);
    QHBoxLayout* conteudos = nullptr;
    Frame2 = novoQuadro(this, "Frame2", QStringLiteral("Conteúdo"), conteudos);
    optshow = novaOpcao(Frame2, conteudos, "optshow", QStringLiteral("Show"));
    optfilme = novaOpcao(Frame2, conteudos, "optfilme", QStringLiteral("Filme"));
    optmusica = novaOpcao(Frame2, conteudos, "optmusica", QStringLiteral("Música"));
    optmisto = novaOpcao(Frame2, conteudos, "optmisto", QStringLiteral("Misto"));
    optshow->setChecked(true);
    direita->addWidget(Frame2);
    linha->addLayout(direita);

    v->addLayout(linha);
}

void frmcadcd::loadEvent() {
    JanelaCadastro::loadEvent();
    // Today's date on every load; a mostrar call made after the load replaces it with the stored
    // date.
    cbodata->setDate(platform::clock().today());
}

void frmcadcd::mostrar(const db::Recordset& rs) {
    using values::readText;
    txtcodigo->setText(rs.value(QStringLiteral("código")).toString());
    // Keeps the raw stored value, its parsed date and a flag, so campos(true) can tell whether the
    // picker was left unchanged.
    dataLida = rs.value(QStringLiteral("Data"));
    dataLidaComo = values::dateFromStored(values::readText(dataLida));
    temDataLida = true;
    cbodata->setDate(dataLidaComo);
    // The title as stored: it is written back as typed, so an unchanged title stays whole.
    txtitulo->setText(rs.value(QStringLiteral("titulo")).toString());
    cboartista->setEditText(readText(rs.value(QStringLiteral("artista"))));

    // Compared in upper case; a type that is neither CD nor DVD, a blank one included, selects
    // VHS.
    const QString tipo = readText(rs.value(QStringLiteral("tipo"))).toUpper();
    if (tipo == QLatin1String("CD"))
        optcd->setChecked(true);
    else if (tipo == QLatin1String("DVD"))
        optdvd->setChecked(true);
    else
        optvhs->setChecked(true);
    // Any content that is not FILME, MÚSICA or MISTO selects Show. MÚSICA uses QStringLiteral
    // because of its non-ASCII letter.
    const QString conteudo = readText(rs.value(QStringLiteral("conteudo"))).toUpper();
    if (conteudo == QLatin1String("FILME"))
        optfilme->setChecked(true);
    else if (conteudo == QStringLiteral("MÚSICA"))
        optmusica->setChecked(true);
    else if (conteudo == QLatin1String("MISTO"))
        optmisto->setChecked(true);
    else
        optshow->setChecked(true);

    cbogenero->setEditText(readText(rs.value(QStringLiteral("genero"))));
    cbodiretor->setEditText(readText(rs.value(QStringLiteral("direcao"))));
    txtclassificacao->setText(readText(rs.value(QStringLiteral("classificacao"))));
    cboidioma->setEditText(readText(rs.value(QStringLiteral("idioma"))));
    txtano->setText(readText(rs.value(QStringLiteral("ano"))));
    txtduracao->setText(readText(rs.value(QStringLiteral("duracao"))));
    cbodist->setEditText(readText(rs.value(QStringLiteral("dist"))));
    txtinformacoes->setText(readText(rs.value(QStringLiteral("comentario"))));
}

registro::Campos frmcadcd::campos(bool manterData) const {
    using values::storedText;
    // An edited record whose date was left as shown keeps its stored Data to the byte.
    const QVariant data = manterData && temDataLida && cbodata->date() == dataLidaComo
                              ? dataLida
                              : QVariant(values::storedFromDate(cbodata->date()));
    // The same defaults as in mostrar: VHS when neither CD nor DVD is checked, and SHOW when no
    // other content is checked.
    QString tipo = QStringLiteral("VHS");
    if (optcd->isChecked())
        tipo = QStringLiteral("CD");
    else if (optdvd->isChecked())
        tipo = QStringLiteral("DVD");
    QString conteudo = QStringLiteral("SHOW");
    if (optfilme->isChecked())
        conteudo = QStringLiteral("FILME");
    else if (optmusica->isChecked())
        conteudo = QStringLiteral("MÚSICA");
    else if (optmisto->isChecked())
        conteudo = QStringLiteral("MISTO");
    return {
        {QStringLiteral("Data"), data},
        {QStringLiteral("titulo"), txtitulo->text()},
        {QStringLiteral("artista"), storedText(cboartista->currentText())},
        {QStringLiteral("tipo"), tipo},
        {QStringLiteral("conteudo"), conteudo},
        {QStringLiteral("genero"), storedText(cbogenero->currentText())},
        {QStringLiteral("direcao"), storedText(cbodiretor->currentText())},
        {QStringLiteral("classificacao"), storedText(txtclassificacao->text())},
        {QStringLiteral("idioma"), storedText(cboidioma->currentText())},
        {QStringLiteral("ano"), storedText(txtano->text())},
        {QStringLiteral("duracao"), storedText(txtduracao->text())},
        {QStringLiteral("dist"), storedText(cbodist->currentText())},
        {QStringLiteral("comentario"), storedText(txtinformacoes->text())},
    };
}

void frmcadcd::cmdinserir_Click() {
    abrirConexao();
    // The add caption is compared with its case.
    if (cmdinserir->text() == kAdicionar)
        adicionar();
    else
        editar();
}

namespace {

// The title check of both writers; false (after the message) when the title is blank.
bool tituloPreenchido(const QString& titulo) {
    // A title made only of blanks counts as empty.
    if (!values::trimSpaces(titulo).isEmpty())
        return true;
    platform::messageBox().show(MsgIcon::Exclamation, registro::kTituloErro,
                                QStringLiteral("O título do CD/DVD/VHS deve ser digitado!"));
    return false;
}

void mostrarCadastro(const QString& texto) {
    platform::messageBox().show(MsgIcon::Information, kTituloCadastro, texto);
}

} // namespace

void frmcadcd::adicionar() {
    if (!tituloPreenchido(txtitulo->text()))
        return;
    abrirConexao();
    // On failure the window stays open with its fields and the connection is left as
    // gravarRegistro left it; a success message follows only a stored row.
    if (!gravarRegistro(rsCadcd, kTabela, true, QVariant(), campos(false), registro::kErroIncluir))
        return;
    conexao->close();
    carregarCds();
    mostrarCadastro(QStringLiteral("Os dados foram cadastrados com sucesso no banco de dados!"));
    kit::unloadForm(this);
}

void frmcadcd::editar() {
    if (!tituloPreenchido(txtitulo->text()))
        return;
    abrirConexao();
    bool numero = false;
    // The key is read back from the código box's text.
    const qlonglong codigo = txtcodigo->text().toLongLong(&numero);
    // A window that no edit opener filled holds "Automático": no row has it.
    if (!gravarRegistro(rsCadcd, kTabela, false, numero ? QVariant(codigo) : QVariant(),
                        campos(true), registro::kErroEditar))
        return;
    conexao->close();
    carregarCds();
    kit::unloadForm(this);
    // The window is closed by now: nothing of it is used below.
    mostrarCadastro(QStringLiteral("Os dados foram editados com sucesso no banco de dados!"));
}

void frmcadcd::carregar() {
    // The connection open at this moment; one is opened only when there is none.
    if (!conexao || !conexao->isOpen())
        abrirConexao();
    // Each combo lists the values of the cadcd column named beside it.
    const std::pair<QComboBox*, const char*> combos[] = {
        {cboartista, "artista"}, {cbogenero, "genero"}, {cbodist, "dist"}, {cbodiretor, "direcao"}};
    for (const auto& [caixa, coluna] : combos)
        registro::preencherCombo(caixa, kTabela, QString::fromLatin1(coluna));
}

void frmcadcd::cmdcancelar_Click() {
    // Closes the window without writing anything.
    kit::unloadForm(this);
}
