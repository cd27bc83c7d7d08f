#pragma once
// Bits of the filter windows' design and of the endings of their reports.

#include "platform/kit/form.h"
#include "reports/relatorios.h"
#include "reports/resultado.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QVBoxLayout;

namespace db {
class Recordset;
} // namespace db

namespace kit {
class DatePicker;
} // namespace kit

namespace relatorios {

// The row "Mostrar apenas dados entre:" <inicio> "e" <fim>, each label the buddy of its picker.
void linhaDatas(QBoxLayout* layout, kit::DatePicker* inicio, kit::DatePicker* fim);

// The date block of a filter window: the check box `nomeCaixa` with `texto` added to `v`, and
// below it linhaDatas with two new pickers, enabled only while the box is ticked (governar)
// and coloured while they have the focus.
void blocoDatas(QWidget* pai, QVBoxLayout* v, QCheckBox*& caixa, const char* nomeCaixa,
                const QString& texto, kit::DatePicker*& inicio, const char* nomeInicio,
                kit::DatePicker*& fim, const char* nomeFim);

// One criterion of a filter window: its check box, then its combo box under a caption; the
// box governs the combo, which shows where the focus is.
QComboBox* criterio(QWidget* pai, QVBoxLayout* v, QCheckBox*& caixa, const char* nomeCaixa,
                    const QString& textoCaixa, const char* nomeCombo, const QString& rotulo);

// The date part of a report query: with `caixa` ticked, "coluna BETWEEN ? AND ?" over the two
// pickers' dates. False when a picker shows text that is no date (its "Data inválida"
// message, kit::DatePicker::checkText) or, after the exclamation message `faltando` over
// `janela`, when a date is missing; true with the box not ticked.
bool criterioDatas(QWidget* janela, Consulta& consulta, const QCheckBox* caixa,
                   kit::DatePicker* inicio, kit::DatePicker* fim, const QString& coluna,
                   const QString& faltando = kDataFaltando);

// The cells of one record, in list order.
using Celulas = QStringList (*)(const db::Recordset& rs);

// Every record of `rs`, from its current row on, as list rows.
QList<QStringList> lerLinhas(db::Recordset& rs, Celulas celulas);

// Puts the rows of a report into a result window: empties its list, adds the rows in order
// and writes the count label.
void preencherResultado(JanelaResultado* janela, const QList<QStringList>& linhas,
                        const QString& total);

// A report that found nothing: the user is told by the "Info" message `texto`. A result
// window of the report that is open (`aberta`, may be null) then shows `texto` in its count
// label over an empty list, not the rows of an earlier report.
void semResultado(JanelaResultado* aberta, const QString& texto);

// The ending of a filter window's report: runs `select` with the criteria of `consulta` on
// conexao (a failure shows the "Erro" message); nothing found is semResultado over the open
// result window with `nenhum`; otherwise the rows `ler` reads fill the result window `mostrar`
// shows, with the count label `total` ("%1" stands for the count). True when the result
// window was filled: the filter window then unloads itself.
using LerTudo = std::function<QList<QStringList>(db::Recordset& rs)>;
bool concluir(const Consulta& consulta, const QString& select, const LerTudo& ler,
              const QString& nenhum, const QString& total, JanelaResultado* (*aberta)(),
              JanelaResultado* (*mostrar)());
template <class W>
bool concluir(const Consulta& consulta, const QString& select, const LerTudo& ler,
              const QString& nenhum, const QString& total) {
    return concluir(
        consulta, select, ler, nenhum, total,
        []() -> JanelaResultado* { return kit::loadedForm<W>(); },
        []() -> JanelaResultado* { return kit::showForm<W>(); });
}

} // namespace relatorios
