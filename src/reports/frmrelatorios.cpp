/*
 * Builds the report chooser and dispatches its choice: each option button is paired with an opener
 * from abridores.h, and Avançar calls the opener of the checked button and then unloads the
 * chooser if it still exists. Cancelar only unloads it. On the left, a narrow dark band sits under
 * a 64-pixel picture, and on the right are the options with their descriptions and the two
 * buttons.
 */
#include "reports/frmrelatorios.h"

#include "reports/abridores.h"
#include "reports/relatorios.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Adds an option button and, under it, its wrapped description indented 20 pixels. Both go
// straight into v, so the order of the calls is the order on screen.
QRadioButton* opcao(QWidget* pai, QVBoxLayout* v, const char* nome, const QString& texto,
                    const QString& descricao) {
    auto* o = new QRadioButton(texto, pai);
    o->setObjectName(QString::fromLatin1(nome));
    auto* linha = new QLabel(descricao, pai);
    linha->setWordWrap(true);
    linha->setIndent(20);
    v->addWidget(o);
    v->addWidget(linha);
    return o;
}

} // namespace

frmrelatorios::frmrelatorios(QWidget* parent) : kit::Form(parent) {
    setObjectName(QStringLiteral("frmrelatorios"));
    setWindowTitle(QStringLiteral("Gerenciador de relatórios"));
    resize(520, 420);

    auto* h = new QHBoxLayout(this);
    auto* lado = new QVBoxLayout;
    imgsenha = new QLabel(this);
    imgsenha->setObjectName(QStringLiteral("imgsenha"));
    imgsenha->setFixedSize(64, 64);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAutoFillBackground(true);
    // The Window colour only shows because autoFillBackground is on, and the stretch factor of 1
    // makes the 12-pixel strip fill the side under the picture.
    QPalette faixa = Label2->palette();
    faixa.setColor(QPalette::Window, QColor(0, 51, 102));
    Label2->setPalette(faixa);
    Label2->setFixedWidth(12);
    lado->addWidget(imgsenha);
    lado->addWidget(Label2, 1, Qt::AlignHCenter);
    h->addLayout(lado);

    auto* v = new QVBoxLayout;
    optcontato = opcao(this, v, "optcontato", QStringLiteral("Agenda de contato"),
                       QStringLiteral("> Relátorio filtrado por data de nascimento, estado, "
                                      "cidade, bairro e tipo de contato."));
    optcompromisso = opcao(this, v, "optcompromisso", QStringLiteral("Compromissos"),
                           QStringLiteral("> Relátorio filtrado por data do compromisso e local do "
                                          "compromisso."));
    optlucrodesp = opcao(this, v, "optlucrodesp", QStringLiteral("Lucros e Despesas"),
                         QStringLiteral("> Relátorio filtrado por tipo de conta, vencimento, "
                                        "data de cadastro, pendentes e concluídos."));
    optlivros = opcao(this, v, "optlivros", QStringLiteral("Livros"),
                      QStringLiteral("> Relátorio filtrado por Autor, Livraria, gênero, ano de "
                                     "publicação e idioma."));
    optcd = opcao(this, v, "optcd", QStringLiteral("CD-DVD-VHS"),
                  QStringLiteral("> Relátorio filtrado por artista/elenco, produtor(a), gênero, "
                                 "conteúdo, tipo e gravadora/distribuidora."));
    // All five buttons share this parent, so Qt keeps them exclusive and one of them is checked
    // from the start.
    optcontato->setChecked(true);
    v->addStretch(1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    cmdavanca = new QPushButton(QStringLiteral("Avançar >>"), this);
    cmdavanca->setObjectName(QStringLiteral("cmdavanca"));
    cmdcancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdcancelar->setObjectName(QStringLiteral("cmdcancelar"));
    botoes->addWidget(cmdavanca);
    botoes->addWidget(cmdcancelar);
    v->addLayout(botoes);
    h->addLayout(v, 1);

    // With this as the context object, the connections end when the form is destroyed.
    connect(cmdavanca, &QPushButton::clicked, this, [this] { cmdavanca_Click(); });
    connect(cmdcancelar, &QPushButton::clicked, this, [this] { cmdcancelar_Click(); });
}

void frmrelatorios::cmdavanca_Click() {
    // The table pairs each option with its opener, so a new report needs its button and one entry
    // here.
    const std::pair<QRadioButton*, void (*)()> opcoes[] = {
        {optcontato, abrirRelatorioContatos},
        {optcompromisso, abrirRelatorioCompromissos},
        {optlucrodesp, abrirRelatorioContas},
        {optlivros, abrirRelatorioLivros},
        {optcd, abrirRelatorioCds}};
    // The QPointer turns null if the chooser is destroyed while the opener runs, so the unload
    // below is then skipped instead of using a deleted object.
    QPointer<frmrelatorios> self = this;
    for (const auto& [opcao, abrir] : opcoes) {
        if (opcao->isChecked()) {
            abrir();
            break;
        }
    }
    // The opener may have shown a message (and run events) meanwhile.
    if (self)
        kit::unloadForm(self);
}

void frmrelatorios::cmdcancelar_Click() {
    // Closing without a choice opens nothing.
    kit::unloadForm(this);
}
