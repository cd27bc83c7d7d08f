/*
 * Builds the disc editor window and runs its save. The constructor lays out a read-only old-title
 * box, a new-title box, a data-type list and a comment box. editarDisco then records which stored
 * title a save rewrites. cmdsalvar_Click checks the new title and hands the rewrite to
 * media::catalogo::editarDisco. It passes two callbacks that open and advance a frmcarregando
 * progress window, and it turns the result into a message. After a successful save, the catalog
 * window's disc list is reloaded when that window is open, and the editor closes itself.
 */
#include "media/frmeditar.h"

#include "comum/conexao.h"
#include "comum/frmcarregando.h"
#include "media/catalogo.h"
#include "media/frmcontrolemidia.h"
#include "platform/kit/elidedlabel.h"
#include "platform/kit/inputhelpers.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/widgets.h"
#include "platform/services.h"
#include "platform/values.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using platform::MsgIcon;

namespace {

const QString kTituloInfo = QStringLiteral("Info");
const QString kTituloPadrao = QStringLiteral("Título do cd/dvd");

// The instruction with the title spliced in. The constructor uses a placeholder until editarDisco
// supplies the real title.
QString instrucao(const QString& titulo) {
    return QStringLiteral("Para editar os dados do cd/dvd ") + titulo +
           QStringLiteral(", digite os novos dados e clique em Salvar Alterações, todos as "
                          "informações do cd/dvd serão modificadas.");
}

// Every text box of the form is made here, so each one gets its object name, starting text and
// focus highlight the same way.
kit::LineEdit* novaCaixa(QWidget* pai, const char* nome, const QString& texto) {
    auto* c = new kit::LineEdit(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setText(texto);
    kit::highlightFocus(c);
    return c;
}

// The label goes above its field, and its buddy ties the label to the field for keyboard access.
void rotular(QVBoxLayout* v, QWidget* pai, const QString& texto, QWidget* campo) {
    auto* l = new QLabel(texto, pai);
    l->setBuddy(campo);
    v->addWidget(l);
    v->addWidget(campo);
}

void mensagem(MsgIcon icone, const QString& titulo, const QString& texto) {
    platform::messageBox().show(icone, titulo, texto);
}

} // namespace

frmeditar::frmeditar(QWidget* parent) : kit::Form(parent) {
    setObjectName(QStringLiteral("frmeditar"));
    setWindowTitle(QStringLiteral("Editar dados"));
    resize(460, 360);
    auto* v = new QVBoxLayout(this);

    // The instruction names the disc: a long title is cut short, never the window widened.
    lbltop = kit::newValueLabel(this, "lbltop", instrucao(QStringLiteral("XXXX")), 4);
    v->addWidget(lbltop);

    txtantigo = novaCaixa(this, "txtantigo", kTituloPadrao);
    // The disc being edited is the one the window was opened for: its title is shown only.
    txtantigo->setReadOnly(true);
    rotular(v, this, QStringLiteral("Titulo antigo:"), txtantigo);
    txttitulo = novaCaixa(this, "txttitulo", kTituloPadrao);
    rotular(v, this, QStringLiteral("Título do CD:"), txttitulo);
    cbodados = kit::newComboBox(this, "cbodados");
    cbodados->addItems({QStringLiteral("Programas"), QStringLiteral("Backup"),
                        QStringLiteral("Músicas"), QStringLiteral("VideoClips"),
                        QStringLiteral("Misto")});
    // Index 4 is "Misto", the last of the five entries, so the editor starts on the mixed type.
    cbodados->setCurrentIndex(4);
    kit::highlightFocus(cbodados);
    rotular(v, this, QStringLiteral("Tipo de dados:"), cbodados);
    txtcomentario = novaCaixa(this, "txtcomentario", QString());
    rotular(v, this, QStringLiteral("Comentários:"), txtcomentario);
    v->addStretch(1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    cmdsalvar = new QPushButton(QStringLiteral("Salvar alterações"), this);
    cmdsalvar->setObjectName(QStringLiteral("cmdsalvar"));
    cmdcancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdcancelar->setObjectName(QStringLiteral("cmdcancelar"));
    botoes->addWidget(cmdsalvar);
    botoes->addWidget(cmdcancelar);
    v->addLayout(botoes);

    connect(cmdsalvar, &QPushButton::clicked, this, [this] { cmdsalvar_Click(); });
    connect(cmdcancelar, &QPushButton::clicked, this, [this] { cmdcancelar_Click(); });
}

void frmeditar::loadEvent() {
    loadBackground();
}

void frmeditar::editarDisco(const QString& titulo) {
    antigo = titulo;
    // Only after this call does a save have a disc to rewrite; a save before it stops at the
    // "Nenhum cd/dvd selecionado" message.
    temDisco = true;
    lbltop->setText(instrucao(titulo));
    txtantigo->setText(titulo);
    txttitulo->setText(titulo);
}

void frmeditar::cmdsalvar_Click() {
    // The window can be gone after abrirConexao returns. The guarded pointer and isUnloading stop
    // the save there instead of touching a closed window.
    QPointer<frmeditar> self(this);
    abrirConexao();
    if (!self || isUnloading())
        return;
    // Blanks are trimmed first, so a title of only spaces counts as empty and is refused before
    // the disc check.
    const QString novo = values::trimSpaces(txttitulo->text());
    if (novo.isEmpty()) {
        mensagem(MsgIcon::Exclamation, kTituloInfo,
                 QStringLiteral("É necessário digitar um nome para o CD/DVD!"));
        return;
    }
    if (!temDisco) {
        mensagem(MsgIcon::Exclamation, kTituloInfo, QStringLiteral("Nenhum cd/dvd selecionado!"));
        return;
    }
    // The data type and comment are trimmed as well; all three fields of the rewrite come from the
    // boxes, not from the stored row.
    const media::catalogo::Disco disco{novo, values::trimSpaces(cbodados->currentText()),
                                       values::trimSpaces(txtcomentario->text())};
    // A new name is checked; the same name, blanks aside, is not.
    const bool verificarNome = values::trimSpaces(antigo) != novo;

    // Passed to editarDisco to open the progress window with n as its maximum. Its Cancel is
    // hidden, so the rewrite cannot be stopped from there once begun.
    const auto inicio = [](int n) {
        auto* p = kit::showForm<frmcarregando>();
        p->Label1->setText(QStringLiteral("Atualizando dados ..."));
        p->lbltexto->setText(QStringLiteral(
            "Aguarde enquanto o software modifica as informações para o CD/DVD selecionado, "
            "este processo pode demorar dependendo da quantidade de arquivos no CD/DVD."));
        p->cmdcancelar->setVisible(false);
        p->progressobarra->setMinimum(0);
        p->progressobarra->setMaximum(n);
    };
    // The progress window is looked up at each step rather than held, so a step after that window
    // has gone does nothing.
    const auto passo = [](int i) {
        if (auto* p = kit::loadedForm<frmcarregando>())
            p->progressobarra->setValue(i);
    };
    QString erro;
    const auto resultado =
        media::catalogo::editarDisco(conexao, antigo, disco, verificarNome, inicio, passo, &erro);
    // The progress window is closed before any message, whatever the result, so the message is not
    // left behind it.
    kit::unloadForm(kit::loadedForm<frmcarregando>());

    // Three of the results end the save with their own message and leave the editor open. Falhou
    // shows the text that editarDisco wrote into erro.
    switch (resultado) {
    case media::catalogo::Edicao::NomeExiste:
        mensagem(MsgIcon::Exclamation, kTituloInfo,
                 QStringLiteral("O nome digitado já existe por favor selecione outro nome!"));
        return;
    case media::catalogo::Edicao::SemLinhas:
        mensagem(MsgIcon::Exclamation, kTituloInfo,
                 QStringLiteral("Este cd/dvd não existe mais no banco de dados, nada foi "
                                "alterado."));
        return;
    case media::catalogo::Edicao::Falhou:
        mensagem(MsgIcon::Critical, QStringLiteral("Erro"),
                 QStringLiteral("Ocorreu o seguinte erro: ") + erro);
        return;
    case media::catalogo::Edicao::Feita:
        break;
    }
    mensagem(MsgIcon::Information, kTituloInfo,
             QStringLiteral("Todos os dados do CD/DVD foram atualizados com sucesso!"));
    // Reloading the catalog window's list makes the new title show there; nothing is reloaded when
    // that window is not open.
    if (auto* w = kit::loadedForm<frmcontrolemidia>())
        w->carregarlista();
    // The message box may have let the editor close meanwhile, so it is unloaded only while it
    // still exists.
    if (self)
        kit::unloadForm(self);
}

void frmeditar::cmdcancelar_Click() {
    kit::unloadForm(this);
}
