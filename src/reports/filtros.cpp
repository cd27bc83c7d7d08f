/*
 * Shared pieces of the filter windows: builders that pair each check box with the controls it
 * governs, criterioDatas that adds a ticked date range to a Consulta, and concluir, which runs the
 * query and then fills a result window or reports that nothing was found. Each window builds
 * itself with blocoDatas and criterio, then on its button fills a Consulta and hands it to
 * concluir.
 */
#include "reports/filtros.h"

#include "comum/conexao.h"
#include "platform/db/recordset.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/inputhelpers.h"
#include "platform/kit/recordlist.h"
#include "platform/kit/widgets.h"
#include "platform/services.h"
#include "platform/values.h"
#include "records/registro.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace relatorios {

void blocoDatas(QWidget* pai, QVBoxLayout* v, QCheckBox*& caixa, const char* nomeCaixa,
                const QString& texto, kit::DatePicker*& inicio, const char* nomeInicio,
                kit::DatePicker*& fim, const char* nomeFim) {
    caixa = novaCaixaMarcar(pai, nomeCaixa, texto);
    inicio = kit::newDatePicker(pai, nomeInicio);
    fim = kit::newDatePicker(pai, nomeFim);
    v->addWidget(caixa);
    linhaDatas(v, inicio, fim);
    governar(caixa, {inicio, fim});
    kit::highlightFocus(inicio);
    kit::highlightFocus(fim);
}

void linhaDatas(QBoxLayout* layout, kit::DatePicker* inicio, kit::DatePicker* fim) {
    auto* linha = new QHBoxLayout;
    // The labels take the pickers' parents, so Qt deletes them with the same window, and setBuddy
    // links each label to the picker beside it.
    auto* entre = new QLabel(QStringLiteral("Mostrar apenas dados entre:"), inicio->parentWidget());
    entre->setBuddy(inicio);
    auto* e = new QLabel(QStringLiteral("e"), fim->parentWidget());
    e->setBuddy(fim);
    linha->addWidget(entre);
    linha->addWidget(inicio);
    linha->addWidget(e);
    linha->addWidget(fim);
    linha->addStretch(1);
    layout->addLayout(linha);
}

QComboBox* criterio(QWidget* pai, QVBoxLayout* v, QCheckBox*& caixa, const char* nomeCaixa,
                    const QString& textoCaixa, const char* nomeCombo, const QString& rotulo) {
    caixa = novaCaixaMarcar(pai, nomeCaixa, textoCaixa);
    QComboBox* combo = kit::newComboBox(pai, nomeCombo);
    v->addWidget(caixa);
    kit::addCaption(v, rotulo, combo);
    kit::highlightFocus(combo);
    governar(caixa, {combo});
    return combo;
}

bool criterioDatas(QWidget* janela, Consulta& consulta, const QCheckBox* caixa,
                   kit::DatePicker* inicio, kit::DatePicker* fim, const QString& coluna,
                   const QString& faltando) {
    // An unticked box adds no date condition and lets the report go on.
    if (!caixa->isChecked())
        return true;
    if (!inicio->checkText() || !fim->checkText())
        return false;
    // Both dates are checked before consulta is touched, so a half-filled range adds nothing to
    // the query.
    if (!fim->hasDate() || !inicio->hasDate()) {
        platform::messageBox().show(platform::MsgIcon::Exclamation, registro::kTituloErro, faltando,
                                    platform::MsgButtons::Ok, janela);
        return false;
    }
    // The stored forms of both dates become the two bound parameters, and BETWEEN includes both
    // end days.
    consulta.entreDatas(coluna, values::storedFromDate(inicio->date()),
                        values::storedFromDate(fim->date()));
    return true;
}

QList<QStringList> lerLinhas(db::Recordset& rs, Celulas celulas) {
    QList<QStringList> linhas;
    // recordCount only sizes the list, and eof ends the loop.
    linhas.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext())
        linhas << celulas(rs);
    return linhas;
}

void preencherResultado(JanelaResultado* janela, const QList<QStringList>& linhas,
                        const QString& total) {
    janela->lstlista->clearRows();
    janela->lstlista->addRows(linhas);
    janela->lbltotal->setText(total);
}

void semResultado(JanelaResultado* aberta, const QString& texto) {
    if (aberta)
        preencherResultado(aberta, {}, texto);
    registro::mostrarInfo(texto);
}

bool concluir(const Consulta& consulta, const QString& select, const LerTudo& ler,
              const QString& nenhum, const QString& total, JanelaResultado* (*aberta)(),
              JanelaResultado* (*mostrar)()) {
    abrirConexao();
    db::Recordset rs;
    if (!rs.open(conexao, consulta.sql(select), consulta.parametros())) {
        registro::mostrarErro(registro::kErro, rs.lastError());
        return false;
    }
    // An empty result shows no new result window, because aberta only finds one that is already
    // loaded.
    if (rs.eof()) {
        semResultado(aberta(), nenhum);
        return false;
    }
    const QList<QStringList> linhas = ler(rs);
    // mostrar is called only after the rows are read, so a result window appears only when there
    // are rows to put in it; "%1" in total becomes the row count, e.g. 12.
    preencherResultado(mostrar(), linhas, total.arg(linhas.size()));
    return true;
}

} // namespace relatorios
