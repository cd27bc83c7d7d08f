// The search panel: the search by up to four criteria, the full listing and the clear.

#include "comum/ajudantes.h"
#include "comum/conexao.h"
#include "comum/frmcarregando.h"
#include "media/catalogo.h"
#include "media/controlemidia_interno.h"
#include "media/frmcontrolemidia.h"
#include "media/nomesdobrados.h"
#include "platform/db/query.h"
#include "platform/kit/eventthrottle.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/recordlist.h"
#include "platform/values.h"

#include <QComboBox>
#include <QLabel>

using platform::MsgIcon;
using namespace media::interno;

namespace {

// Title of the messages for a search that finds no rows.
const QString kTituloLocalizar = QStringLiteral("Localizar");

} // namespace

// Opens the progress window with the search texts. It is used by both the criteria search and the
// full listing.
void frmcontrolemidia::mostrarProgressoBusca() {
    auto* p = kit::showForm<frmcarregando>();
    p->setWindowTitle(QStringLiteral("Localizando arquivos ...."));
    p->lbltexto->setText(
        QStringLiteral("O software está localizando os arquivos com os dados informados, por "
                       "favor aguarde este processo pode demorar dependendo do tamanho do banco "
                       "de dados."));
}

// An empty list of criteria falls back to the full listing. Otherwise the search runs on the
// criteria, and the rows go into lstlocalizar.
void frmcontrolemidia::cmdlocalizar_Click() {
    Operacao op(this);
    if (!op.aceita())
        return;
    QPointer<frmcontrolemidia> self(this);

    // The criteria as typed: blanks around them count in the search, but four blank
    // criteria list everything.
    const QString titulo = txtltitulo->text();
    const QString comentarios = txtlcomentarios->text();
    const QString nome = txtlnome->text();
    const QString tipo = cboldados->currentText();
    // The spaces are trimmed only for this blank test; the criteria passed to the search keep
    // them.
    if (values::trimSpaces(titulo).isEmpty() && values::trimSpaces(comentarios).isEmpty() &&
        values::trimSpaces(nome).isEmpty() && values::trimSpaces(tipo).isEmpty()) {
        listarTudo();
        return;
    }

    mostrarProgressoBusca();
    // Reset so that a cancel left from an earlier load does not stop this one.
    cancelarCarregamento = false;
    abrirConexao();
    if (!vivo(self)) {
        fecharCarregando();
        return;
    }
    // The rows go straight from the statement into the list: no recordset holds them.
    rsArquivos = std::make_shared<db::Recordset>();
    db::Query q;
    const bool aberto = media::catalogo::abrirBusca(q, conexao, titulo, comentarios, nome, tipo);
    lstlocalizar->clearRows();
    // haResultados fetches the first row. It closes everything and shows a message when there is
    // none.
    if (haResultados(q, aberto,
                     QStringLiteral("Nenhum arquivo foi encontrado com os dados informados!")))
        preencherResultados(q);
}

// Runs the full listing only when Operacao accepts it.
void frmcontrolemidia::cmdlexibirtudo_Click() {
    Operacao op(this);
    if (op.aceita())
        listarTudo();
}

// Lists every catalogued file without criteria, through the same result path as the search.
void frmcontrolemidia::listarTudo() {
    QPointer<frmcontrolemidia> self(this);
    lstlocalizar->clearRows();
    mostrarProgressoBusca();
    cancelarCarregamento = false;
    abrirConexao();
    if (!vivo(self)) {
        fecharCarregando();
        return;
    }
    rsArquivos = std::make_shared<db::Recordset>();
    db::Query q;
    const bool aberto = q.open(conexao, media::catalogo::kSelecionarTudo);
    if (haResultados(q, aberto, QStringLiteral("Nenhum arquivo foi encontrado!")))
        preencherResultados(q);
}

// On true, q is left on its first row for preencherResultados. On false, q and the progress window
// are closed, and a failed open or fetch is told apart from an empty result.
bool frmcontrolemidia::haResultados(db::Query& q, bool aberto, const QString& nenhum) {
    if (aberto && q.next())
        return true;
    const bool falhou = !aberto || q.failed();
    // The error text is read before close() can discard it.
    const QString erro = q.lastError();
    q.close();
    fecharCarregando();
    if (falhou)
        mensagem(MsgIcon::Critical, kTituloErro, kErro + erro);
    else
        mensagem(MsgIcon::Information, kTituloLocalizar, nenhum);
    return false;
}

void frmcontrolemidia::preencherResultados(db::Query& q) {
    QPointer<frmcontrolemidia> self(this);
    // The rows are counted as they come from the statement: the bar runs without a known end.
    faixaCarregando(0);
    kit::EventThrottle eventos;
    eventos.now();
    if (!vivo(self)) {
        q.close();
        fecharCarregando();
        return;
    }

    // i counts the rows as they are written, and the bar shows it.
    qsizetype i = 0;
    do {
        ++i;
        // A cancel stops before the current row is written; rows already appended stay in the
        // list.
        if (cancelarCarregamento)
            break;
        linhaDoCatalogo(*lstlocalizar, q, media::FormaIcone::SemMid, false);
        // Rows are shown and events run only when the throttle is due, not on each row.
        if (eventos.due()) {
            lstlocalizar->showAppended();
            progressoCarregando(i);
            eventos.now();
            if (!vivo(self)) {
                q.close();
                fecharCarregando();
                return;
            }
        }
    } while (q.next());
    // Shows the rows appended since the last due point.
    lstlocalizar->showAppended();
    q.close();
    fecharCarregando();

    // The criteria are cleared after every fill, including one stopped by Cancel.
    txtlcomentarios->clear();
    txtltitulo->clear();
    cboldados->setCurrentIndex(-1);
    cboldados->setEditText(QString());
    txtlnome->clear();
}

// Ignored while another operation runs; otherwise it clears the criteria and the results.
void frmcontrolemidia::cmdllimpar_Click() {
    if (emOperacao)
        return;
    txtlcomentarios->clear();
    txtltitulo->clear();
    lstlocalizar->clearRows();
    cboldados->setCurrentIndex(-1);
    cboldados->setEditText(QString());
    txtlnome->clear();
}
