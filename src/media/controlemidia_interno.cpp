/*
 * Shared helpers for the catalog window's panels. They show message boxes through the platform
 * service and drive the progress window's bar, which they touch only while that window is loaded,
 * so a call after it has closed does nothing. They also write one catalogue row into a RecordList
 * from a query whose columns 0 to 7 match the list, with column 7 converted from the stored date
 * to the shown one.
 */
#include "media/controlemidia_interno.h"

#include "comum/frmcarregando.h"
#include "platform/db/query.h"
#include "platform/kit/form.h"
#include "platform/kit/recordlist.h"
#include "platform/values.h"

#include <QProgressBar>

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
        // QProgressBar takes int, so the count is clamped to INT_MAX. A maximum of 0 with minimum
        // 0, as the callers pass for an unknown total, makes Qt show a busy bar.
        p->progressobarra->setMaximum(int(qMin<qsizetype>(maximo, INT_MAX)));
        p->progressobarra->setMinimum(0);
    }
}

void progressoCarregando(qsizetype valor) {
    if (auto* p = kit::loadedForm<frmcarregando>())
        p->progressobarra->setValue(int(qMin<qsizetype>(valor, INT_MAX)));
}

void linhaDoCatalogo(kit::RecordList& lista, const db::Query& q, FormaIcone forma,
                     bool iconePeloTipo) {
    // The columns come in list order: every cell but the date as the database returns it.
    constexpr int kData = 7;
    for (int c = 0; c < kData; ++c)
        lista.appendCell(q.utf8(c));
    QByteArray rascunho;
    lista.appendCell(values::shownDateUtf8(q.utf8(kData), rascunho));
    // The icon comes from column 4 (the media type) when iconePeloTipo is set, and from column 0
    // (the file name) otherwise.
    lista.endRow(kit::RecordModel::kNoKey, iconeTipoArquivo(q.utf8(iconePeloTipo ? 4 : 0), forma));
}

void usarIconesDoCatalogo(kit::RecordList& lista) {
    lista.setIconSource(&iconeArquivo);
}

} // namespace media::interno
