/*
 * Builds the two progress windows of the disc catalog: frmcarregando, shown while a disc's folders
 * and subfolders are listed, and frmadicionando, shown while its files are added to the catalog.
 * Each constructor lays its widgets out top to bottom through the two local helpers and leaves the
 * texts, the bar's value and the counter to whoever shows the window. Only frmcarregando wires its
 * Cancel button, which raises cancelarCarregamento and unloads the window.
 */
#include "comum/frmcarregando.h"

#include "comum/ajudantes.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Word wrap lets the long explanations break across lines instead of stretching the window
// sideways.
QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setWordWrap(true);
    return l;
}

// With the range fixed at 0 to 100, callers set a percentage, starting from an empty bar.
QProgressBar* barra(QWidget* pai, const char* nome) {
    auto* b = new QProgressBar(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setRange(0, 100);
    b->setValue(0);
    return b;
}

} // namespace

frmcarregando::frmcarregando(QWidget* parent) : kit::Form(parent) {
    setObjectName(QStringLiteral("frmcarregando"));
    setWindowTitle(QStringLiteral("Carregando lista"));
    resize(460, 200);
    auto* v = new QVBoxLayout(this);
    Label1 = rotulo(this, "Label1", QStringLiteral("Carregando arquivos ..."));
    // Only the headline is bold: a copy of its font is changed and set back, so the other widgets
    // keep the form's font.
    QFont f = Label1->font();
    f.setBold(true);
    Label1->setFont(f);
    lbltexto = rotulo(
        this, "lbltexto",
        QStringLiteral("O software está carregando a lista de pastas e subpastas do cd-rom, por "
                       "favor aguarde, este processo pode demorar dependendo da quantidade de "
                       "arquivos no cd-rom ..."));
    progressobarra = barra(this, "progressobarra");
    progressobarra->setAccessibleName(QStringLiteral("Progresso"));
    cmdcancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdcancelar->setObjectName(QStringLiteral("cmdcancelar"));
    v->addWidget(Label1);
    // Stretch 1 gives the long explanation all spare height, which keeps the bar and the button at
    // the bottom.
    v->addWidget(lbltexto, 1);
    v->addWidget(progressobarra);
    v->addWidget(cmdcancelar, 0, Qt::AlignRight);
    // The flag is raised first and the window unloaded after, so the flag already holds by the
    // time the window is gone.
    connect(cmdcancelar, &QPushButton::clicked, this, [this] {
        cancelarCarregamento = true;
        kit::unloadForm(this);
    });
}

// Both windows load the same way: the background first, then fixarJanela with "ativo".
void frmcarregando::loadEvent() {
    loadBackground();
    fixarJanela(QStringLiteral("ativo"), this);
}

frmadicionando::frmadicionando(QWidget* parent) : kit::Form(parent) {
    setObjectName(QStringLiteral("frmadicionando"));
    setWindowTitle(QStringLiteral("Adicionando..."));
    resize(460, 180);
    auto* v = new QVBoxLayout(this);
    Label1 = rotulo(this, "Label1",
                    QStringLiteral("O software está adicionando todos os arquivos do cd-rom para "
                                   "o catalogo do banco de dados, por favor aguarde..."));
    // The counter reads 0 of 0 until the caller writes the real totals.
    lbladicionando = rotulo(this, "lbladicionando", QStringLiteral("Adicionado arquivo: 0 de 0"));
    progresso = barra(this, "progresso");
    progresso->setAccessibleName(QStringLiteral("Progresso"));
    // The catalog insert cannot be stopped halfway; this button does nothing.
    cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cancelar"));
    // Here the headline takes the spare height, since this window has no separate long text.
    v->addWidget(Label1, 1);
    v->addWidget(lbladicionando);
    v->addWidget(progresso);
    v->addWidget(cancelar, 0, Qt::AlignRight);
}

void frmadicionando::loadEvent() {
    loadBackground();
    fixarJanela(QStringLiteral("ativo"), this);
}
