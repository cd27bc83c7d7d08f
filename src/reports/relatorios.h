#pragma once
// What the filter windows of the filtered reports share.
//
// An opener (abridores.h) shows its filter window without blocking and has it fill its combo boxes
// with the values already stored (the income and expense window has none). The filter window builds
// one SELECT from the user's criteria, runs it, fills its result window's list and count label
// and closes itself.
//
// Every query takes the user's texts and dates as bound values: a text criterion is
// "column LIKE ?" with the text between two "%" signs (so "%" and "_" typed by the user still
// act as wildcards, and an apostrophe is an ordinary character), a date range is
// "column BETWEEN ? AND ?" with the stored form "yyyy/mm/dd" of both dates, ends included.

#include <QList>
#include <QString>
#include <QVariantList>

class QCheckBox;
class QComboBox;
class QWidget;

namespace relatorios {

inline const QString kTituloFiltro = QStringLiteral("Relatório personalizado");
inline const QString kDicaCaixa =
    QStringLiteral("Selecione está opção para mostrar apenas dados entre as datas definidas "
                   "abaixo");
inline const QString kVisualizar = QStringLiteral("Visualizar na tela");
inline const QString kDataFaltando =
    QStringLiteral("Quando a caixa de seleção 'Filtrar dados por data' etiver marcada a data "
                   "inicial e final devem ser informadas!");

// The check-box rule of the filter windows: ticked, the controls it governs are enabled;
// not ticked, they are disabled and emptied (a combo box loses its text but keeps its list,
// a date picker holds no date). Applied at once to the box's present state, and on every
// change of it, by the user or by code.
QCheckBox* novaCaixaMarcar(QWidget* pai, const char* nome, const QString& texto);
void governar(QCheckBox* caixa, const QList<QWidget*>& controles);

// The WHERE part of a report query, built from fixed column names and bound values.
class Consulta {
public:
    // "coluna BETWEEN ? AND ?" with both dates in their stored form.
    void entreDatas(const QString& coluna, const QString& inicio, const QString& fim);
    // "coluna LIKE ?" with "%" + texto + "%"; the text as typed, not trimmed.
    void contem(const QString& coluna, const QString& texto);
    // "coluna LIKE ?" with the pattern as given.
    void como(const QString& coluna, const QString& padrao);
    // select + " WHERE " + the conditions joined by AND (no WHERE without conditions), then
    // the table's stored order.
    QString sql(const QString& select) const;
    QVariantList parametros() const { return valores; }

private:
    QStringList condicoes;
    QVariantList valores;
};

// The combo fillers of the filter windows: adds the distinct stored values of each column of
// `tabela` to its box's list (not emptied first; the text stays), on conexao. Nothing is read
// when conexao is not open (the failure to open it was reported where it was opened). A
// query that fails shows the "Erro" message and stops there; the boxes keep what was added
// before it.
struct Lista {
    QComboBox* caixa;
    const char* coluna;
};
void preencherListas(const QString& tabela, const QList<Lista>& listas);

// Ensures conexao is an open connection on the data file, opening it when it is not, or
// when another file was put in place of the one it is on (a failure to open is reported by
// abrirConexao itself).
void garantirConexao();

} // namespace relatorios
