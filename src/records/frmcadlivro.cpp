/*
 * Builds the book entry window. A single button both adds and edits, and its caption tells which.
 * The read-only txtcodigo shows kAutomatico until mostrar puts a stored código in it.
 * cmdinserir_Click turns that text into the key for gravarRegistro, so only a numeric código
 * selects a row. carregar fills the genre, author and publisher lists and reports the first
 * failure through erro. After a successful write, the window closes conexao, shows a message,
 * reloads the list with carregarLivros and unloads itself through a guarded pointer.
 */
#include "records/frmcadlivro.h"

#include "comum/conexao.h"
#include "platform/db/recordset.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/inputhelpers.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/widgets.h"
#include "platform/services.h"
#include "platform/values.h"
#include "records/livros.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kTabela = QStringLiteral("livros");

// The face of a locked box.
const QColor kCinza = QColor(212, 208, 200);

} // namespace

frmcadlivro::frmcadlivro(QWidget* parent) : registro::JanelaCadastro(parent) {
    setObjectName(QStringLiteral("frmcadlivro"));
    setWindowTitle(QStringLiteral("Cadastro de livros"));
    resize(560, 440);

    auto* v = new QVBoxLayout(this);

    auto* linha1 = new QHBoxLayout;
    // A plain line edit, not a kit one, so it gets none of the focus or Enter handling given to
    // the entries below.
    txtcodigo = new QLineEdit(kAutomatico, this);
    txtcodigo->setObjectName(QStringLiteral("txtcodigo"));
    // Read-only and painted grey: only mostrar changes the código, and the user cannot type a key.
    txtcodigo->setReadOnly(true);
    txtcodigo->setAlignment(Qt::AlignCenter);
    QPalette cinza = txtcodigo->palette();
    cinza.setColor(QPalette::Base, kCinza);
    txtcodigo->setPalette(cinza);
    kit::addCaption(kit::addColumn(linha1), QStringLiteral("Código"), txtcodigo);
    txtisbn = kit::newLineEdit(this, "txtisbn");
    kit::addCaption(kit::addColumn(linha1, 2), QStringLiteral("ISBN do livro:"), txtisbn);
    cbodata = kit::newDatePicker(this, "cbodata");
    kit::addCaption(kit::addColumn(linha1), QStringLiteral("Data de cadastro"), cbodata);
    v->addLayout(linha1);

    txtitulo = kit::newLineEdit(this, "txtitulo");
    kit::addCaption(v, QStringLiteral("Título do livro:"), txtitulo);
    cboautor = kit::newComboBox(this, "cboautor");
    kit::addCaption(v, QStringLiteral("Autor:"), cboautor);
    cboeditora = kit::newComboBox(this, "cboeditora");
    kit::addCaption(v, QStringLiteral("Editora:"), cboeditora);
    cbogenero = kit::newComboBox(this, "cbogenero");
    kit::addCaption(v, QStringLiteral("Gênero:"), cbogenero);

    auto* linha2 = new QHBoxLayout;
    cboidioma = kit::newComboBox(this, "cboidioma");
    cboidioma->addItems({QStringLiteral("Português"), QStringLiteral("Inglês"),
                         QStringLiteral("Francês"), QStringLiteral("Alemão"),
                         QStringLiteral("Espanhol"), QStringLiteral("Italiano"),
                         QStringLiteral("Japonês"), QStringLiteral("Outros")});
    cboidioma->setCurrentIndex(-1); // no language until one is picked or typed
    kit::addCaption(kit::addColumn(linha2, 2), QStringLiteral("Idioma:"), cboidioma);
    txtpaginas = kit::newLineEdit(this, "txtpaginas");
    kit::addCaption(kit::addColumn(linha2), QStringLiteral("Número de páginas:"), txtpaginas);
    txtano = kit::newLineEdit(this, "txtano");
    kit::addCaption(kit::addColumn(linha2), QStringLiteral("Ano de publicação:"), txtano);
    v->addLayout(linha2);

    txtinformacoes = kit::newLineEdit(this, "txtinformacoes");
    kit::addCaption(v, QStringLiteral("Comentários:"), txtinformacoes);
    v->addStretch(1);

    // Starts in add mode; an edit opener has to change this caption for cmdinserir_Click to edit.
    cmdinserir = kit::newButton(this, "cmdinserir", kAdicionar);
    cmdcancelar = kit::newButton(this, "cmdcancelar", registro::kCancelar);
    kit::addButtonRow(v, cmdinserir, cmdcancelar);

    // Chains Tab from txtcodigo through entradas() in their listed order, then to the save and
    // cancel buttons. Each entry also highlights on focus and moves on with Enter.
    QWidget* anterior = txtcodigo;
    for (QWidget* entrada : entradas()) {
        kit::highlightFocus(entrada);
        kit::enterMovesToNext(entrada);
        QWidget::setTabOrder(anterior, entrada);
        anterior = entrada;
    }
    QWidget::setTabOrder(anterior, cmdinserir);
    QWidget::setTabOrder(cmdinserir, cmdcancelar);

    connect(cmdinserir, &QPushButton::clicked, this, [this] { cmdinserir_Click(); });
    connect(cmdcancelar, &QPushButton::clicked, this, [this] { cmdcancelar_Click(); });
}

// This order is both the Tab and the Enter order; a new input control must be added here to join
// the chain.
QList<QWidget*> frmcadlivro::entradas() const {
    return {txtisbn,   cbodata,   txtitulo,   cboautor, cboeditora,
            cbogenero, cboidioma, txtpaginas, txtano,   txtinformacoes};
}

bool frmcadlivro::carregar(QString* erro) {
    abrirConexao();
    const std::pair<QComboBox*, const char*> combos[] = {
        {cbogenero, "genero"}, {cboautor, "autor"}, {cboeditora, "editora"}};
    for (const auto& [caixa, coluna] : combos) {
        // Checked again before each column, so a connection that closes partway through is
        // reported rather than read from. erro may be null.
        if (!conexao || !conexao->isOpen()) {
            if (erro)
                *erro = QStringLiteral("A conexão com o banco de dados está fechada.");
            return false;
        }
        // Stops at the first failure: if autor fails, genero's list is already filled and
        // editora's stays as it was.
        if (!registro::preencherCombo(caixa, kTabela, QString::fromLatin1(coluna))) {
            if (erro)
                *erro = conexao->lastError();
            return false;
        }
    }
    return true;
}

void frmcadlivro::mostrar(const db::Recordset& rs) {
    using values::readText;
    // Puts the stored key into the box; cmdinserir_Click parses it back to choose the row.
    txtcodigo->setText(rs.value(QStringLiteral("código")).toString());
    cbodata->setDate(values::dateFromStored(readText(rs.value(QStringLiteral("Data")))));
    txtisbn->setText(readText(rs.value(QStringLiteral("isbn"))));
    // The title as stored, so that saving it unchanged keeps it to the byte.
    txtitulo->setText(rs.value(QStringLiteral("titulo")).toString());
    const std::pair<QComboBox*, const char*> combos[] = {
        {cbogenero, "genero"}, {cboautor, "autor"}, {cboeditora, "editora"}, {cboidioma, "idioma"}};
    for (const auto& [caixa, coluna] : combos)
        caixa->setEditText(readText(rs.value(QString::fromLatin1(coluna))));
    const std::pair<QLineEdit*, const char*> caixas[] = {
        {txtpaginas, "paginas"}, {txtano, "ano"}, {txtinformacoes, "comentarios"}};
    for (const auto& [caixa, coluna] : caixas)
        caixa->setText(readText(rs.value(QString::fromLatin1(coluna))));
}

// The title is written untrimmed; the other fields pass through storedText, and the date through
// storedFromDate.
registro::Campos frmcadlivro::campos() const {
    using values::storedText;
    return {
        {QStringLiteral("Data"), values::storedFromDate(cbodata->date())},
        {QStringLiteral("isbn"), storedText(txtisbn->text())},
        {QStringLiteral("titulo"), txtitulo->text()}, // as typed
        {QStringLiteral("genero"), storedText(cbogenero->currentText())},
        {QStringLiteral("autor"), storedText(cboautor->currentText())},
        {QStringLiteral("editora"), storedText(cboeditora->currentText())},
        {QStringLiteral("idioma"), storedText(cboidioma->currentText())},
        {QStringLiteral("paginas"), storedText(txtpaginas->text())},
        {QStringLiteral("ano"), storedText(txtano->text())},
        {QStringLiteral("comentarios"), storedText(txtinformacoes->text())},
    };
}

void frmcadlivro::cmdinserir_Click() {
    // A blank or spaces-only title is refused in both modes, and focus returns to the title box.
    if (values::trimSpaces(txtitulo->text()).isEmpty()) {
        platform::messageBox().show(platform::MsgIcon::Exclamation, QStringLiteral("Adicionar"),
                                    QStringLiteral("O título do livro deve ser informado!"));
        txtitulo->setFocus();
        return;
    }
    abrirConexao();
    // Decided once, so both the write and the success message use the same mode.
    const bool adicionando = registro::modoAdicionar(cmdinserir->text(), kAdicionar);
    bool numero = false;
    const qlonglong codigo = txtcodigo->text().toLongLong(&numero);
    // "Automático": no edit opener filled the window, and no book has that código.
    if (!gravarRegistro(rsLivros, kTabela, adicionando, numero ? QVariant(codigo) : QVariant(),
                        campos(), registro::kErro))
        return;
    // Closed only after a successful write; a failed one returns with the window still open.
    conexao->close();
    // The message lets events run: the window may be closed meanwhile.
    QPointer<frmcadlivro> janela(this);
    registro::mostrarInfo(adicionando ? QStringLiteral("Livro cadastrado com sucesso!")
                                      : QStringLiteral("Livro editado com sucesso!"));
    // Runs even if the window was closed while the message was up, since the list belongs to the
    // opener.
    carregarLivros();
    // The guarded pointer is null if the window is already gone.
    kit::unloadForm(janela);
}

void frmcadlivro::cmdcancelar_Click() {
    kit::unloadForm(this);
}
