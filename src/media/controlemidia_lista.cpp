// The disc-list panel: the titles, the files of the chosen title, and the removal and the
// editor of a disc.

#include "comum/conexao.h"
#include "comum/frmcarregando.h"
#include "media/catalogo.h"
#include "media/controlemidia_interno.h"
#include "media/frmcontrolemidia.h"
#include "media/frmeditar.h"
#include "platform/kit/eventthrottle.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/recordlist.h"
#include "platform/kit/shorttext.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using platform::MsgIcon;
using namespace media::interno;

namespace {

// Shown when a remove or edit is asked with no title chosen in lstcds.
const QString kNenhumSelecionado = QStringLiteral("Nenhum cd/dvd selecionado!");
const QString kNaoExisteMais = QStringLiteral("Este cd/dvd não existe mais no banco de dados.");

} // namespace

// Empty when there is no current item or the current one is not selected. Every caller takes empty
// to mean that no disc is chosen.
QString frmcontrolemidia::tituloEscolhido() const {
    const QListWidgetItem* item = lstcds->currentItem();
    return item && item->isSelected() ? kit::itemText(item) : QString();
}

// Reloads the catalogued titles into lstcds under a progress window whose Cancel button is hidden,
// so this load runs to its end.
void frmcontrolemidia::listaDEcd() {
    Operacao op(this);
    if (!op.aceita())
        return;
    QPointer<frmcontrolemidia> self(this);

    if (auto* p = kit::showForm<frmcarregando>()) {
        p->setWindowTitle(QStringLiteral("Carregando CD/DVD..."));
        p->lbltexto->setText(
            QStringLiteral(" O software está carregando a lista de CD's e DVD's que estão "
                           "cadastrados no banco de dados, por favor aguarde ..."));
        QFont f = p->lbltexto->font();
        f.setPointSize(12);
        p->lbltexto->setFont(f);
        p->cmdcancelar->setVisible(false);
    }
    // A single round of events lets the progress window paint before the query runs.
    kit::EventThrottle().now();
    if (!vivo(self)) {
        fecharCarregando();
        return;
    }

    abrirConexao();
    if (!vivo(self)) {
        fecharCarregando();
        return;
    }
    // A fresh recordset holds this query only and is closed before returning.
    rsArquivos = std::make_shared<db::Recordset>();
    const bool aberto = rsArquivos->open(conexao, media::catalogo::kSelecionarTitulos);
    // preenchendoTitulos is true only while lstcds is cleared and filled.
    preenchendoTitulos = true;
    lstcds->clear();
    // A failed open leaves lstcds empty and shows no message.
    if (aberto) {
        QStringList titulos;
        for (; !rsArquivos->eof(); rsArquivos->moveNext())
            titulos << rsArquivos->value(0).toString();
        kit::addTextItems(lstcds, titulos);
        // No row is current after the fill, so no disc counts as chosen until one is clicked.
        lstcds->setCurrentRow(-1);
    }
    preenchendoTitulos = false;
    rsArquivos->close();
    fecharCarregando();
}

// Loads the chosen title's files into lstcdsarquivos. While another operation runs, it only sets
// recarregarDisco and loads nothing now.
void frmcontrolemidia::lstcds_Click() {
    const QString titulo = tituloEscolhido();
    if (titulo.isEmpty())
        return;
    if (emOperacao) {
        recarregarDisco = true;
        return;
    }
    Operacao op(this);
    QPointer<frmcontrolemidia> self(this);

    // This load is not cancelled: the window's Cancel only closes it.
    kit::showForm<frmcarregando>();
    abrirConexao();
    if (!vivo(self)) {
        fecharCarregando();
        return;
    }
    lstcdsarquivos->clearRows();
    // The rows go straight from the statement into the list: no recordset holds them.
    rsArquivos = std::make_shared<db::Recordset>();
    db::Query q;
    // A failed open or a title with no rows leaves the list cleared, with no message.
    if (!q.open(conexao, media::catalogo::kSelecionarDisco, {titulo}) || !q.next()) {
        fecharCarregando();
        return;
    }
    // A maximum of 0 gives a bar without a known end.
    faixaCarregando(0);
    kit::EventThrottle eventos;
    eventos.now();
    if (!vivo(self)) {
        fecharCarregando();
        return;
    }
    // The first row was already fetched by next() above, hence do-while.
    do {
        // The icon comes from the media type column (iconePeloTipo true) under the SemMidEMidi
        // form.
        linhaDoCatalogo(*lstcdsarquivos, q, media::FormaIcone::SemMidEMidi, true);
    } while (q.next());
    lstcdsarquivos->showAppended();
    q.close();
    eventos.now();
    fecharCarregando();
    if (!vivo(self))
        return;
    lblarquivosnocd->setText(QStringLiteral("Este cd/dvd possuí ") +
                             QString::number(lstcdsarquivos->rowCount()) +
                             QStringLiteral(" arquivos."));
}

// Ignored while another operation runs. The title is removed only after a Yes answer, and lstcds
// is reloaded afterwards.
void frmcontrolemidia::cmdcremover_Click() {
    if (emOperacao)
        return;
    QPointer<frmcontrolemidia> self(this);
    const QString titulo = tituloEscolhido();
    if (titulo.isEmpty()) {
        mensagem(MsgIcon::Exclamation, kTituloInfo, kNenhumSelecionado);
        return;
    }
    abrirConexao();
    if (!vivo(self))
        return;
    const auto resposta =
        platform::messageBox().show(MsgIcon::Question, QStringLiteral("Remover cd"),
                                    QStringLiteral("Tem certeza que deseja deletar o cd-rom ") +
                                        titulo + QStringLiteral(" e todo seu conteúdo?"),
                                    platform::MsgButtons::YesNo, this);
    if (resposta != platform::MsgAnswer::Yes || !vivo(self))
        return;
    QString erro;
    int removidas = 0;
    // removidas counts the rows removed; a false return is a query failure with its text in erro.
    if (!media::catalogo::removerDisco(*conexao, titulo, &removidas, &erro)) {
        mensagem(MsgIcon::Critical, kTituloErro, kErro + erro);
        return;
    }
    if (removidas == 0) {
        // Removed meanwhile by another program on the same data file: nothing was removed here.
        mensagem(MsgIcon::Exclamation, kTituloInfo, kNaoExisteMais);
        if (vivo(self))
            listaDEcd();
        return;
    }
    mensagem(MsgIcon::Information, QStringLiteral("Confirmação"),
             QStringLiteral("O cd-rom foi removido com sucesso!"));
    // The reload drops the removed title from lstcds.
    if (vivo(self))
        listaDEcd();
}

void frmcontrolemidia::cmdeditarcd_Click() {
    const QString titulo = tituloEscolhido();
    if (titulo.isEmpty()) {
        mensagem(MsgIcon::Exclamation, kTituloInfo, kNenhumSelecionado);
        return;
    }
    // The editor starts from what the disc's rows carry now: saving it unchanged must write
    // back the same data type and comment.
    QPointer<frmcontrolemidia> self(this);
    abrirConexao();
    if (!vivo(self))
        return;
    media::catalogo::Disco disco;
    QString erro;
    // A false return with an empty erro means the title was not found; a non-empty erro is a query
    // failure.
    if (!media::catalogo::lerDisco(conexao, titulo, &disco, &erro)) {
        mensagem(erro.isEmpty() ? MsgIcon::Exclamation : MsgIcon::Critical,
                 erro.isEmpty() ? kTituloInfo : kTituloErro,
                 erro.isEmpty() ? kNaoExisteMais : kErro + erro);
        return;
    }
    // The editor opens on the title with the disc's current comment and data type filled in.
    frmeditar* e = kit::showForm<frmeditar>();
    e->editarDisco(titulo);
    e->txtcomentario->setText(disco.comentarios);
    e->cbodados->setEditText(disco.tipodados);
}
