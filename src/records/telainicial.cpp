#include "records/telainicial.h"

#include "comum/conexao.h"
#include "comum/paineis.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/kit/form.h"
#include "platform/kit/recordlist.h"
#include "platform/services.h"
#include "platform/values.h"

#include <QColor>

namespace {

// Column headers with their widths in twips.
const QList<QPair<QString, int>>& colunasCompromissos() {
    static const QList<QPair<QString, int>> c = {
        {QStringLiteral("Data"), 1440},
        {QStringLiteral("Hora"), 1440},
        {QStringLiteral("Título do compromisso"), 2640},
        {QStringLiteral("Local"), 1440},
        {QStringLiteral("Estatus"), 1440},
    };
    return c;
}

const QList<QPair<QString, int>>& colunasAniversarios() {
    static const QList<QPair<QString, int>> c = {
        {QStringLiteral("Nome do contato"), 3240},
        {QStringLiteral("Telefone"), 1540},
        {QStringLiteral("E-mail"), 2040},
        {QStringLiteral("Data nasc"), 1440},
    };
    return c;
}

// Sets the headers once, so that widths the user changed stay while the window is open.
void prepararColunas(kit::RecordList& lista, const QList<QPair<QString, int>>& colunas) {
    bool iguais = lista.columnCount() == colunas.size();
    for (int i = 0; iguais && i < colunas.size(); ++i)
        iguais = lista.headerText(i) == colunas[i].first;
    if (!iguais)
        lista.setColumns(colunas);
}

// A date written "yyyy/mm/dd" (as the tables keep it) or "dd/mm/yyyy" (as lists show it).
QDate lerData(const QString& texto) {
    const QDate d = values::dateFromStored(texto);
    return d.isValid() ? d : values::dateFromShown(texto);
}

// What the dates of one month of any year hold: "/05/" ("yyyy/05/dd", "dd/05/yyyy"). The scans
// look for it with instr, byte for byte: digits and slashes have no case, so it finds exactly
// what the LIKE pattern "%/05/%" finds, without the case-folding comparison for every row.
QString marcaDoMes(const QDate& hoje) {
    return QLatin1Char('/') + QStringLiteral("%1").arg(hoje.month(), 2, 10, QLatin1Char('0')) +
           QLatin1Char('/');
}

// The month scans read every page of two whole tables once and need none of them again: they
// run on a connection of their own with a small page cache (256 KiB), so that the kept
// connection's large cache neither grows by those pages (fresh memory, paid for page by page)
// nor loses the pages it holds for the next actions. The kept connection serves when that one
// cannot be opened.
std::shared_ptr<db::Connection> conexaoDasVarreduras() {
    if (!conexao || !conexao->isOpen())
        return conexao;
    auto propria = std::make_shared<db::Connection>();
    if (!propria->open(conexao->path(), chaveBanco()) ||
        !propria->execute(QStringLiteral("PRAGMA cache_size = -256")))
        return conexao;
    return propria;
}

void carregarCompromissosDoMes(kit::RecordList& lista, const QDate& hoje,
                               const std::shared_ptr<db::Connection>& banco) {
    lista.clearRows();
    rsCompromisso = std::make_shared<db::Recordset>();
    if (rsCompromisso->open(banco,
                            QStringLiteral("SELECT \"código\", Data, hora, titulo, \"local\" "
                                           "FROM compromisso WHERE instr(Data, ?) > 0 "
                                           "ORDER BY Data ASC"),
                            {marcaDoMes(hoje)})) {
        for (; !rsCompromisso->eof(); rsCompromisso->moveNext()) {
            const QDate data = lerData(rsCompromisso->text(QStringLiteral("Data")));
            const int i = lista.addRow(values::shownFromDate(data));
            lista.setRowKey(i, rsCompromisso->value(QStringLiteral("código")));
            lista.setCell(i, 1, values::shownText(rsCompromisso->value(QStringLiteral("hora"))));
            lista.setCell(i, 2, values::shownText(rsCompromisso->value(QStringLiteral("titulo"))));
            lista.setCell(i, 3, values::shownText(rsCompromisso->value(QStringLiteral("local"))));
            if (data.isValid())
                lista.setCell(i, 4, QString::number(hoje.daysTo(data)) + QStringLiteral(" dias"));
        }
    }
    rsCompromisso->close();
    rsCompromisso.reset();
}

void carregarAniversariosDoMes(kit::RecordList& lista, const QDate& hoje,
                               const std::shared_ptr<db::Connection>& banco) {
    lista.clearRows();
    rsAgenda = std::make_shared<db::Recordset>();
    if (rsAgenda->open(banco,
                       QStringLiteral("SELECT \"código\", nome, tel2, email, nascimento "
                                      "FROM agenda WHERE instr(nascimento, ?) > 0 "
                                      "ORDER BY nascimento"),
                       {marcaDoMes(hoje)})) {
        for (; !rsAgenda->eof(); rsAgenda->moveNext()) {
            const int i = lista.addRow(rsAgenda->text(QStringLiteral("nome")));
            lista.setRowKey(i, rsAgenda->value(QStringLiteral("código")));
            lista.setCell(i, 1, values::shownText(rsAgenda->value(QStringLiteral("tel2"))));
            lista.setCell(i, 2, values::shownText(rsAgenda->value(QStringLiteral("email"))));
            lista.setCell(
                i, 3, values::shownFromDate(lerData(rsAgenda->text(QStringLiteral("nascimento")))));
        }
    }
    rsAgenda->close();
    rsAgenda.reset();
}

} // namespace

void carregarTelaInicial() {
    PainelInicio* w = paineis::inicio();
    if (!w)
        return;
    abrirConexao();
    const auto banco = conexaoDasVarreduras();
    const QDate hoje = platform::clock().today();
    prepararColunas(*w->lstcompmes, colunasCompromissos());
    carregarCompromissosDoMes(*w->lstcompmes, hoje, banco);
    MudarCor(*w->lstcompmes, QStringLiteral("0"));
    prepararColunas(*w->lstnivermes, colunasAniversarios());
    carregarAniversariosDoMes(*w->lstnivermes, hoje, banco);
    MudarCor(*w->lstnivermes, QStringLiteral("3"));
}

void MudarCor(kit::RecordList& lista, const QString& coluna) {
    const int linhas = lista.rowCount();
    if (linhas == 0)
        return;
    bool numero = false;
    const int c = coluna.trimmed().toInt(&numero);
    if (!numero || c < 0 || c >= lista.columnCount()) {
        for (int i = 0; i < linhas; ++i)
            lista.setRowBackground(i, QColor());
        return;
    }
    const QDate hoje = platform::clock().today();
    const QColor vermelho(255, 0, 0);
    const QColor branco(255, 255, 255);
    for (int i = 0; i < linhas; ++i)
        lista.setRowBackground(i, lerData(lista.cell(i, c)) == hoje ? vermelho : branco);
    lista.setCurrentRow(linhas - 1);
}
