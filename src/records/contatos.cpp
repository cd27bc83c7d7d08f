/*
 * Lists the contacts of table agenda in the panel's list, searches them by one chosen column and
 * hands this kind's settings to registro's shared edit and remove routines. The full list and the
 * search both run kSelecionarLista with the ORDER BY of the checked option button. Both pass every
 * row through celulas, which writes kColunas cells; the key is field 0. The search maps the
 * combo's caption to a column through a fixed table and binds the typed text as a prefix pattern.
 */
#include "records/contatos.h"

#include "comum/conexao.h"
#include "comum/paineis.h"
#include "platform/kit/form.h"
#include "platform/kit/recordlist.h"
#include "platform/values.h"
#include "records/frmcadcontato.h"
#include "records/registro.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace contatos {

// Sixteen columns, matching kColunas. celulas reads them by position, so a column added here also
// needs kColunas and celulas to change.
const char* const kSelecionarLista =
    "SELECT \"código\", nome, tipo, grupo, cpf, nascimento, pais, estado, cidade, bairro, "
    "endereco, tel, tel2, cel, email, site FROM agenda";

namespace {

const QString kTodos = QStringLiteral("Exibindo todos os contatos");

// The fields of kSelecionarLista with cells of their own form; the others but código show
// free text (trimmed, one blank added).
constexpr int kCampoTipo = 2;
constexpr int kCampoNascimento = 5;

// Writes one cell per column, in select order.
void celulas(registro::Linha& c) {
    static const QString fisica = QStringLiteral("Pessoa Física");
    static const QString juridica = QStringLiteral("Pessoa Jurídica");
    c.bruto(0); // código, as it is
    for (int i = 1; i < kColunas; ++i) {
        // Only an exact lower-case "f" shows Pessoa Física; any other value, a blank one included,
        // shows Pessoa Jurídica.
        if (i == kCampoTipo)
            c.celula(c.texto(i) == QLatin1String("f") ? fisica : juridica);
        else if (i == kCampoNascimento)
            c.data(i);
        else
            c.textoLivre(i);
    }
}

QString ordem(const PainelContatos* w) {
    // The checked button picks the ORDER BY column; the entry without a button names bairro.
    return registro::ordenarPor({{w->optnome, "nome"},
                                 {w->opttipo, "tipo"},
                                 {w->optpais, "pais"},
                                 {w->optestado, "estado"},
                                 {w->optcidade, "cidade"},
                                 {nullptr, "bairro"}});
}

// The column of the search criterion, by the combo's text without regard to case; "" when
// the text names none.
QString criterio(const QString& texto) {
    static const std::pair<const char*, const char*> tabela[] = {
        {"Nome do contato", "nome"},   {"Data de nascimento", "nascimento"},
        {"Grupo do contato", "grupo"}, {"País", "pais"},
        {"Estado", "estado"},          {"Cidade", "cidade"},
        {"Bairro", "bairro"}};
    // Both sides are lowered, so "estado" and "ESTADO" both select the estado column.
    const QString t = texto.toLower();
    for (const auto& [nome, coluna] : tabela) {
        if (QString::fromUtf8(nome).toLower() == t)
            return QString::fromLatin1(coluna);
    }
    return QString();
}

} // namespace
} // namespace contatos

using namespace contatos;

void carregarContatos() {
    auto* w = paineis::contatos();
    if (!w)
        return;
    // Key field 0 is the código; no values are bound.
    registro::carregarLista(w->lstcontato, rsAgenda,
                            QString::fromUtf8(kSelecionarLista) + QStringLiteral(" ORDER BY ") +
                                ordem(w),
                            {}, 0, celulas);
    // Resets the label that a search may have changed.
    w->lblcontato->setText(kTodos);
}

void filtrarContatos() {
    auto* w = paineis::contatos();
    if (!w)
        return;
    // Any caption that is not in the table gives an empty column and takes the branch that clears
    // the list.
    const QString coluna = criterio(w->cbotipocontato->currentText());
    const QString texto = w->txtbuscacontato->text();
    if (coluna.isEmpty()) {
        // No such criterion: nothing can match.
        w->lstcontato->clearRows();
    } else {
        // The column comes from the table above; the text is a bound value, so the user's
        // "%" and "_" still act as wildcards but nothing else of it reaches the SQL.
        registro::carregarLista(w->lstcontato, rsAgenda,
                                QString::fromUtf8(kSelecionarLista) + QStringLiteral(" WHERE ") +
                                    coluna + QStringLiteral(" LIKE ? ORDER BY ") + ordem(w),
                                {values::trimSpaces(texto) + QLatin1Char('%')}, 0, celulas);
    }
    // The label shows the caption and the text as typed, even when the list was cleared.
    w->lblcontato->setText(QStringLiteral("Filtrando dados por ") +
                           w->cbotipocontato->currentText() + QStringLiteral(" - ") + texto);
}

namespace {

registro::Tipo tipo(PainelContatos* w) {
    registro::Tipo t;
    t.lista = w->lstcontato;
    t.tabela = QStringLiteral("agenda");
    t.global = &rsAgenda;
    t.recarregar = carregarContatos;
    t.sucesso = QStringLiteral("Contato removido com sucesso do banco de dados!");
    // The key argument is unused; when the row was not read, the window opens with the edit
    // captions but with empty fields.
    t.abrirEdicao = [](const QVariant&, db::Recordset& rs, const QString& erro) {
        auto* f = kit::showForm<frmcadcontato>();
        f->setWindowTitle(QStringLiteral("Editar contato"));
        f->cmdok->setText(frmcadcontato::kEditar);
        if (erro.isEmpty())
            f->mostrar(rs);
        f->carregar();
        return f;
    };
    return t;
}

} // namespace

void removerContato() {
    if (auto* w = paineis::contatos())
        registro::remover(tipo(w));
}

void adicionarContato() {
    // Needs no panel; the window can open while the main window is not loaded.
    auto* f = kit::showForm<frmcadcontato>();
    f->setWindowTitle(QStringLiteral("Cadastrar novo contato"));
    f->cmdok->setText(frmcadcontato::kAdicionar);
    f->carregar();
}

void editarContato() {
    if (auto* w = paineis::contatos())
        registro::editar(tipo(w));
}
