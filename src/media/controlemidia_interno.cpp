#include "media/controlemidia_interno.h"

#include "comum/frmcarregando.h"
#include "platform/db/recordset.h"
#include "platform/kit/form.h"
#include "platform/values.h"

#include <QProgressBar>
#include <QTreeWidget>

#include <climits>

namespace media::interno {

void mensagem(platform::MsgIcon icone, const QString& titulo, const QString& texto) {
    platform::messageBox().show(icone, titulo, texto);
}

void fecharCarregando() {
    kit::unloadForm(kit::loadedForm<frmcarregando>());
}

void faixaCarregando(qsizetype maximo) {
    if (auto* p = kit::loadedForm<frmcarregando>()) {
        p->progressobarra->setMaximum(int(qMin<qsizetype>(maximo, INT_MAX)));
        p->progressobarra->setMinimum(0);
    }
}

void progressoCarregando(qsizetype valor) {
    if (auto* p = kit::loadedForm<frmcarregando>())
        p->progressobarra->setValue(int(qMin<qsizetype>(valor, INT_MAX)));
}

QTreeWidgetItem* linhaDoCatalogo(const db::Recordset& rs, FormaIcone forma, bool iconePeloTipo) {
    const auto texto = [&rs](const char* coluna) {
        return rs.value(QString::fromLatin1(coluna)).toString();
    };
    const QString nome = texto("nomearq");
    const QString tipo = texto("tipomidia");
    auto* item = new QTreeWidgetItem(
        QStringList{nome, texto("titulocd"), texto("comentarios"), texto("tipodados"), tipo,
                    texto("LocalArq"), texto("tamanho"), values::shownDate(texto("criacao"))});
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
    definirIcone(item, iconeTipoArquivo(iconePeloTipo ? tipo : nome, forma));
    return item;
}

void juntarLinhas(QTreeWidget* lista, QList<QTreeWidgetItem*>& linhas) {
    if (linhas.isEmpty())
        return;
    const bool semAtual = lista->currentItem() == nullptr;
    lista->addTopLevelItems(linhas);
    if (semAtual)
        lista->setCurrentItem(linhas.first());
    linhas.clear();
}

} // namespace media::interno
