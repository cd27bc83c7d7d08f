/*
 * Implements the shared pieces of the filter windows. A check box enables and empties the controls
 * it governs. Consulta gathers WHERE conditions with their bound values, kept in matching order.
 * Helpers make sure conexao is open and fill combo boxes from a table.
 */
#include "reports/relatorios.h"

#include "comum/conexao.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/form.h"
#include "platform/kit/widgets.h"
#include "records/registro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>

namespace relatorios {

QCheckBox* novaCaixaMarcar(QWidget* pai, const char* nome, const QString& texto) {
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setToolTip(kDicaCaixa);
    return c;
}

void governar(QCheckBox* caixa, const QList<QWidget*>& controles) {
    // A QPointer lets the handler skip a control deleted after this call instead of touching it.
    QList<QPointer<QWidget>> guardados;
    for (QWidget* c : controles)
        guardados << c;
    const auto aplicar = [guardados](bool marcado) {
        for (const QPointer<QWidget>& c : guardados) {
            if (!c)
                continue;
            c->setEnabled(marcado);
            if (marcado)
                continue;
            if (auto* combo = qobject_cast<QComboBox*>(c.data())) {
                combo->setCurrentIndex(-1);
                if (combo->isEditable())
                    combo->setEditText(QString());
            } else if (auto* data = qobject_cast<kit::DatePicker*>(c.data())) {
                data->clear();
            }
        }
    };
    // The box is the connection's context, so the handler goes away with the box.
    QObject::connect(caixa, &QCheckBox::toggled, caixa, aplicar);
    aplicar(caixa->isChecked());
}

void Consulta::entreDatas(const QString& coluna, const QString& inicio, const QString& fim) {
    // Conditions and values are appended together, which keeps each "?" paired with its value in
    // order.
    condicoes << coluna + QStringLiteral(" BETWEEN ? AND ?");
    valores << inicio << fim;
}

void Consulta::contem(const QString& coluna, const QString& texto) {
    // The text Ana gives the pattern "%Ana%"; an empty text gives "%%", which matches any non-null
    // text.
    como(coluna, QLatin1Char('%') + texto + QLatin1Char('%'));
}

void Consulta::como(const QString& coluna, const QString& padrao) {
    condicoes << coluna + QStringLiteral(" LIKE ?");
    valores << padrao;
}

QString Consulta::sql(const QString& select) const {
    QString texto = select;
    if (!condicoes.isEmpty())
        texto += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    // Without conditions, the result is the plain SELECT followed by ORDER BY rowid.
    return texto + QStringLiteral(" ORDER BY rowid");
}

void garantirConexao() {
    if (!conexao || !conexao->isOpen())
        abrirConexao();
    else
        conferirConexao(); // a file a restore put in place is the one read
}

void preencherListas(const QString& tabela, const QList<Lista>& listas) {
    for (const Lista& l : listas) {
        // A connection that could not be opened was reported already.
        if (!conexao || !conexao->isOpen())
            return;
        if (!registro::preencherCombo(l.caixa, tabela, QString::fromLatin1(l.coluna))) {
            registro::mostrarErro(registro::kErro, conexao->lastError());
            return;
        }
    }
}

} // namespace relatorios
