#include "backup/frmprincipal.h"

#include "backup/copia.h"
#include "platform/datakey.h"
#include "platform/db/copy.h"
#include "platform/kit/elidedlabel.h"
#include "platform/kit/widgets.h"
#include "platform/services.h"
#include "platform/values.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tresorin {
namespace {

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

const QString kTituloErro = QStringLiteral("Erro");
const QString kTituloPergunta = QStringLiteral("Backup");
const QString kFiltroBackup = QStringLiteral("Arquivos de banco de dados(*.mdb)|*.mdb");

const QString kErroBackup =
    QStringLiteral("Ocorreu um erro ao tentar realizar o backup, se o software Finovra estiver "
                   "aberto você devera fecha-lô para poder efetuar o backup!");
const QString kErroRestauracao =
    QStringLiteral("Ocorreu um erro ao tentar restaurar o backup, se o software Finovrax estiver "
                   "aberto você devera fecha-lô para poder restaurar o backup!");

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

QString nativo(const QString& caminho) {
    return QDir::toNativeSeparators(caminho);
}

QString dataUltimoBackup() {
    return platform::settings().get(platform::kAppBackup, kSecao, kBackupData, kNuncaFeito);
}

// The current date in long form, " - ", then the current time.
QString agora() {
    const QDateTime momento = platform::clock().now();
    return values::longDate(momento.date()) + QStringLiteral(" - ") +
           values::longTime(momento.time());
}

} // namespace

frmprincipal::frmprincipal(QWidget* parent) : kit::Form(parent) {
    setObjectName(QStringLiteral("frmprincipal"));
    setWindowTitle(QStringLiteral("Gerenciador de backup"));
    resize(530, 465); // 7950 by 6975 twips

    txtbd = new QLineEdit(this);
    txtbd->setObjectName(QStringLiteral("txtbd"));
    txtbd->setReadOnly(true);
    lbllocal = rotulo(this, "lbllocal", QStringLiteral("Local:"));
    lbllocal->setBuddy(txtbd);

    Label5 = rotulo(this, "Label5", QStringLiteral("Informações do banco de dados:"));
    QFont negrito = Label5->font();
    negrito.setBold(true);
    Label5->setFont(negrito);
    Label8 = rotulo(this, "Label8", QStringLiteral("Tamanho do banco de dados:"));
    lbltamanho = rotulo(this, "lbltamanho", QStringLiteral("Local:"));
    lbltamanho->setAccessibleDescription(Label8->text()); // the name is the size shown
    Label6 = rotulo(this, "Label6", QStringLiteral("Ultima vez que foi realizado o backup:"));
    // The date as the settings file holds it, on two lines where one is too short; whatever
    // else the file was given is cut short there, never the window widened.
    lblultimamanu = kit::newValueLabel(this, "lblultimamanu", QStringLiteral("Nunca"), 2);
    lblultimamanu->setAccessibleDescription(Label6->text()); // the name is the date shown

    Label1 = rotulo(this, "Label1", QStringLiteral(" > Salvar backup"));
    Label1->setFont(negrito);
    Label2 = rotulo(this, "Label2",
                    QStringLiteral("Realiza um backup do banco de dados para posterior "
                                   "restauração caso necessário"));
    Label2->setWordWrap(true);
    Label3 = rotulo(this, "Label3", QStringLiteral(" > Restaurar backup"));
    Label3->setFont(negrito);
    Label4 = rotulo(this, "Label4",
                    QStringLiteral("Permite restaurar um backup anteriormente salvo. Obs: todos "
                                   "os dados cadastrados atualmente serão peridos."));
    Label4->setWordWrap(true);

    cmdbackup = botao(this, "cmdbackup", QStringLiteral("Salvar backup"));
    cmdrestaurar = botao(this, "cmdrestaurar", QStringLiteral("Restaurar backup"));
    cmdlocal = botao(this, "cmdlocal", QStringLiteral("Modificar local"));
    cmdsair = botao(this, "cmdsair", QStringLiteral("Fechar e abrir software"));

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(20, 20, 20, 20);
    v->setSpacing(8);
    v->addWidget(Label5);
    auto* linhaLocal = new QHBoxLayout;
    linhaLocal->addWidget(lbllocal);
    linhaLocal->addWidget(txtbd, 1);
    linhaLocal->addWidget(cmdlocal);
    v->addLayout(linhaLocal);
    auto* grade = new QGridLayout;
    grade->addWidget(Label8, 0, 0);
    grade->addWidget(lbltamanho, 0, 1);
    grade->addWidget(Label6, 1, 0);
    grade->addWidget(lblultimamanu, 1, 1);
    grade->setColumnStretch(1, 1);
    v->addLayout(grade);
    v->addSpacing(16);
    v->addWidget(Label1);
    v->addWidget(Label2);
    v->addWidget(cmdbackup, 0, Qt::AlignLeft);
    v->addSpacing(8);
    v->addWidget(Label3);
    v->addWidget(Label4);
    v->addWidget(cmdrestaurar, 0, Qt::AlignLeft);
    v->addStretch(1);
    v->addWidget(cmdsair, 0, Qt::AlignRight);

    connect(cmdlocal, &QPushButton::clicked, this, &frmprincipal::cmdlocal_Click);
    connect(cmdbackup, &QPushButton::clicked, this, &frmprincipal::cmdbackup_Click);
    connect(cmdrestaurar, &QPushButton::clicked, this, &frmprincipal::cmdrestaurar_Click);
    connect(cmdsair, &QPushButton::clicked, this, &frmprincipal::cmdsair_Click);

    loadBackground();
}

void frmprincipal::loadEvent() {
    txtbd->setText(nativo(platform::programFolder().file(kArquivoBanco)));
    mostrarInformacoes();
}

void frmprincipal::mostrarInformacoes() {
    if (const auto tamanho = tamanhoArquivo(txtbd->text()))
        lbltamanho->setText(*tamanho);
    lblultimamanu->setText(dataUltimoBackup());
}

void frmprincipal::cmdlocal_Click() {
    const QString escolhido = platform::fileDialog().openFile(
        QStringLiteral("Abrir Banco de dados para o gerenciador de backup"),
        QStringLiteral("Arquivos de Banco de dados do software|*.mdb"), this);
    if (escolhido.isEmpty())
        return;
    // For this run only: the next start shows the program folder's data file again.
    txtbd->setText(nativo(escolhido));
    mostrarInformacoes();
}

void frmprincipal::cmdbackup_Click() {
    const QString destino = platform::fileDialog().saveFile(
        QStringLiteral("Realizar backup do banco de dados"), kFiltroBackup, this);
    if (destino.isEmpty())
        return;
    const QString origem = txtbd->text();
    // The copy is checked (opened with the key, integrity_check) before it replaces the
    // chosen file; only then is it announced.
    const db::CopyResult resultado = db::backupDatabase(origem, destino, platform::dataKey());
    switch (resultado.status) {
    case db::CopyStatus::Copied:
        break;
    case db::CopyStatus::SameFile:
        // A "backup" that is the data file itself would keep nothing apart from it.
        platform::messageBox().show(
            MsgIcon::Critical, kTituloErro,
            QStringLiteral("O arquivo escolhido para o backup é o próprio banco de dados. "
                           "Escolha outro arquivo para salvar o backup."),
            MsgButtons::Ok, this);
        return;
    case db::CopyStatus::SourceInvalid:
        platform::messageBox().show(MsgIcon::Critical, kTituloErro,
                                    QStringLiteral("O arquivo \"%1\" não é um banco de dados do "
                                                   "software. O backup não foi realizado.")
                                        .arg(nativo(origem)),
                                    MsgButtons::Ok, this);
        return;
    case db::CopyStatus::Failed:
        // Why, after the fixed text, as for a restore: an old backup or a data file in use by
        // another program is left as it is, and the user learns to wait for that program.
        platform::messageBox().show(MsgIcon::Critical, kTituloErro,
                                    kErroBackup + QStringLiteral("\n\nMotivo: ") + resultado.error,
                                    MsgButtons::Ok, this);
        return;
    }
    const MsgAnswer resposta = platform::messageBox().show(
        MsgIcon::Question, kTituloPergunta,
        QStringLiteral("O backup foi realizado com sucesso! deseja abrir o software agora?"),
        MsgButtons::YesNo, this);
    // The backup is made whatever the answer.
    platform::settings().set(platform::kAppBackup, kSecao, kBackupData, agora());
    if (resposta == MsgAnswer::Yes && abrirSoftware())
        return; // the window is gone
    lblultimamanu->setText(dataUltimoBackup());
}

void frmprincipal::cmdrestaurar_Click() {
    const QString origem = platform::fileDialog().openFile(
        QStringLiteral("Restaurar backup do banco de dados"), kFiltroBackup, this);
    if (origem.isEmpty())
        return;
    // The chosen file must open with the key and pass the engine's check before anything
    // is touched; the data file then takes it through the engine (see db/copy.h).
    const db::CopyResult resultado =
        db::restoreDatabase(origem, txtbd->text(), platform::dataKey());
    switch (resultado.status) {
    case db::CopyStatus::Copied:
    case db::CopyStatus::SameFile: // the data file already holds the chosen file
        break;
    case db::CopyStatus::SourceInvalid:
        platform::messageBox().show(
            MsgIcon::Critical, kTituloErro,
            (resultado.newerFormat
                 ? QStringLiteral("O arquivo \"%1\" foi gravado por uma versão mais nova do "
                                  "software. O banco de dados atual não foi modificado.")
                 : QStringLiteral("O arquivo \"%1\" não é um banco de dados do software. O banco "
                                  "de dados atual não foi modificado."))
                .arg(nativo(origem)),
            MsgButtons::Ok, this);
        return;
    case db::CopyStatus::Failed:
        // Why, after the fixed text: a data file in use by another program is left as it is,
        // and the user learns to close that program, not that anything is damaged.
        platform::messageBox().show(MsgIcon::Critical, kTituloErro,
                                    kErroRestauracao + QStringLiteral("\n\nMotivo: ") +
                                        resultado.error,
                                    MsgButtons::Ok, this);
        return;
    }
    // The data file now has the backup's size.
    if (const auto tamanho = tamanhoArquivo(txtbd->text()))
        lbltamanho->setText(*tamanho);
    const MsgAnswer resposta = platform::messageBox().show(
        MsgIcon::Question, kTituloPergunta,
        QStringLiteral("O backup foi restaurado com sucesso! deseja iniciar o software agora?"),
        MsgButtons::YesNo, this);
    if (resposta == MsgAnswer::Yes)
        abrirSoftware();
}

void frmprincipal::cmdsair_Click() {
    abrirSoftware();
}

bool frmprincipal::abrirSoftware() {
    const QString programa = platform::programFolder().file(kProgramaPrincipal);
    const QFileInfo info(programa);
    if (!info.isFile() || !info.isExecutable() || !platform::launcher().start(programa, {})) {
        // Closing now would leave the user with neither program.
        platform::messageBox().show(MsgIcon::Critical, kTituloErro,
                                    QStringLiteral("Ocorreu o seguinte erro: não foi possível "
                                                   "iniciar o software (%1).")
                                        .arg(nativo(programa)),
                                    MsgButtons::Ok, this);
        return false;
    }
    kit::unloadForm(this);
    return true;
}

} // namespace tresorin
