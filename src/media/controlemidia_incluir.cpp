// The cataloguing panel: the drive scan, its preview and the insert of a disc's files.

#include "comum/ajudantes.h"
#include "comum/conexao.h"
#include "comum/frmcarregando.h"
#include "media/catalogo.h"
#include "media/controlemidia_interno.h"
#include "media/frmcontrolemidia.h"
#include "media/varredura.h"
#include "platform/kit/eventthrottle.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/recordlist.h"
#include "platform/services.h"
#include "platform/values.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>

using platform::MsgIcon;
using namespace media::interno;

namespace {

// Shown in lblstat when a scan stops because the user cancelled it; a scan whose window has closed
// skips it.
const QString kCancelada = QStringLiteral("A operação foi cancelada");
const QString kTituloExiste =
    QStringLiteral("Já existe um cd-rom cadastrado com este nome, selecione outro nome!");
const QString kHD =
    QStringLiteral("Não é possível catalogar os arquivos do HD, por favor selecione "
                   "um drive como cd-rom, dvd-rom, etc.");

// Unloads the insert's progress window if it is loaded. Every exit from CadastrarArquivos after
// that window is shown goes through here.
void fecharAdicionando() {
    kit::unloadForm(kit::loadedForm<frmadicionando>());
}

// Status text for a count, e.g. 120 gives "120 arquivos.".
QString arquivos(int n) {
    return QString::number(n) + QStringLiteral(" arquivos.");
}

} // namespace

// The checks run in this order: the title is not empty, the drive is not the system disk, and the
// title is not already catalogued. Only then does the full scan run, followed by the insert. A bad
// title is refused before a long scan starts, and the operation returns at once if Operacao does
// not accept it.
void frmcontrolemidia::cmdiinluir_Click() {
    Operacao op(this);
    if (!op.aceita())
        return;
    // Message boxes, the connection and the scan can all let events run and close the window.
    // vivo(self) is checked after each of them before any member is touched.
    QPointer<frmcontrolemidia> self(this);

    if (txtititulo->text().isEmpty()) {
        txtititulo->setFocus();
        mensagem(MsgIcon::Exclamation, kTituloErro,
                 QStringLiteral("Digite um título para o cd-rom!"));
        return;
    }
    if (localDoSistema()) {
        mensagem(MsgIcon::Exclamation, kTituloErro, kHD);
        return;
    }

    abrirConexao();
    if (!vivo(self))
        return;
    bool existe = false;
    QString erro;
    // A false return means the query itself failed, and erro holds its text; existe is only
    // meaningful on success.
    if (!media::catalogo::tituloExiste(*conexao, txtititulo->text(), &existe, &erro)) {
        mensagem(MsgIcon::Critical, kTituloErro, kErro + erro);
        return;
    }
    if (existe) {
        mensagem(MsgIcon::Exclamation, kTituloErro, kTituloExiste);
        // The message box may have let the window close, so focus is set only if it is still
        // alive.
        if (vivo(self))
            txtititulo->setFocus();
        return;
    }

    // Only a finished scan goes on. An unreadable drive has already shown its message, and a
    // cancelled scan has already set lblstat or lost its window.
    if (varrerUnidade(media::FormaIcone::Completa) != FimVarredura::Concluida || !vivo(self))
        return;
    // The scan's progress window stays open until here and is closed before the insert opens its
    // own.
    fecharCarregando();
    CadastrarArquivos();
    if (!vivo(self))
        return;
    lblstat->setText(arquivos(lstarquivoinc->rowCount()));
}

// Runs the same scan as the insert, but with a different icon form and without the title checks or
// any storing. It is only a preview of the drive.
void frmcontrolemidia::cmdverificar_Click() {
    Operacao op(this);
    if (!op.aceita())
        return;
    QPointer<frmcontrolemidia> self(this);
    if (localDoSistema()) {
        mensagem(MsgIcon::Exclamation, kTituloErro, kHD);
        return;
    }
    if (varrerUnidade(media::FormaIcone::SemMidEMidi) != FimVarredura::Concluida || !vivo(self))
        return;
    fecharCarregando();
    lblstat->setText(arquivos(lstarquivoinc->rowCount()));
}

// Works in two passes. The first walks the folders breadth first into lstpastas; the second lists
// each queued folder's files in that order into lstarquivoinc and encontrados. The result is
// Ilegivel, Cancelada or Concluida.
frmcontrolemidia::FimVarredura frmcontrolemidia::varrerUnidade(media::FormaIcone forma) {
    QPointer<frmcontrolemidia> self(this);
    const QString raiz = localEscolhido();
    if (!media::varredura::legivel(raiz)) {
        mensagem(MsgIcon::Critical, QStringLiteral("erro"),
                 QStringLiteral("Não foi possível ler está unidade de cd-rom/dvd-rom verifique se "
                                "o cd-rom/dvd-rom está inserido na unidade e tente novamente!"));
        return FimVarredura::Ilegivel;
    }

    // Earlier results are dropped. shrink_to_fit also returns the memory a previous large scan
    // held in encontrados.
    lstarquivoinc->clearRows();
    encontrados.clear();
    encontrados.shrink_to_fit();
    lstpastas.clear();
    // Reset so that a cancel left over from an earlier run does not stop this one at once.
    cancelarCarregamento = false;
    lstpastas << raiz;
    kit::showForm<frmcarregando>();
    // The queue grows while it is walked, so this range is only a starting guess: 2 for the root
    // alone.
    faixaCarregando(lstpastas.size() + 1);
    kit::EventThrottle eventos;
    // now() lets pending events run so the progress window paints; the window may close meanwhile,
    // hence the check.
    eventos.now();
    if (!vivo(self)) {
        fecharCarregando();
        return FimVarredura::Cancelada;
    }
    const auto cancelada = [this] {
        lblstat->setText(kCancelada);
        return FimVarredura::Cancelada;
    };

    // The walk, breadth first: the whole tree into the queue, without reading any file.
    for (qsizetype i = 0; i < lstpastas.size(); ++i) {
        // lstpastas.size() is read again on each pass, so folders appended during the walk are
        // visited later. For example, a root with 2 subfolders grows the queue from 1 to 3, and i
        // runs 0, 1, 2.
        progressoCarregando(i);
        for (const QString& sub : media::varredura::subpastas(lstpastas[i])) {
            lstpastas << sub;
            if (cancelarCarregamento)
                return cancelada();
        }
    }

    // The listing: every queued folder's files, one row each.
    eventos.now();
    if (!vivo(self)) {
        fecharCarregando();
        return FimVarredura::Cancelada;
    }
    // The queue is complete now, so the range is the exact folder count.
    faixaCarregando(lstpastas.size());
    eventos.now();
    if (!vivo(self)) {
        fecharCarregando();
        return FimVarredura::Cancelada;
    }

    // Every file found is kept as data (UTF-8, as it is stored), and shown through the list.
    const auto juntar = [&] { lstarquivoinc->showAppended(); };
    // Gives each file name its icon and media type under the chosen form.
    media::TiposPorFim tipos(forma);
    bool fechada = false;
    for (qsizetype k = 0; k < lstpastas.size(); ++k) {
        progressoCarregando(k);
        if (cancelarCarregamento) {
            juntar();
            return cancelada();
        }
        // The callback runs once per file. It returns false to stop the listing, and a false
        // result from listarArquivos is handled as a stop.
        const bool inteira = media::varredura::listarArquivos(
            lstpastas[k],
            [&](QByteArrayView nome, QByteArrayView caminho, qint64 tamanho, bool lido) {
                const media::TiposPorFim::Tipo& tipo = tipos.de(nome);
                // The size text is filled only when the file could be read (lido); otherwise it
                // stays empty.
                media::catalogo::Linha linha{std::string(nome.data(), size_t(nome.size())),
                                             std::string(caminho.data(), size_t(caminho.size())),
                                             lido ? media::tamanhoUtf8(tamanho) : std::string(),
                                             tipo.midia};
                // The cells go in list column order (name, size, media type, path), which the
                // saved lists and printouts read by position.
                lstarquivoinc->appendCell(nome);
                lstarquivoinc->appendCell(QByteArrayView(linha.tamanho));
                lstarquivoinc->appendCell(QByteArrayView(linha.tipomidia));
                lstarquivoinc->appendCell(caminho);
                lstarquivoinc->endRow(kit::RecordModel::kNoKey, tipo.icone);
                encontrados.push_back(std::move(linha));
                // Most files return here without running events. Only when the throttle is due are
                // the new rows shown and events run.
                if (!eventos.due())
                    return true;
                juntar();
                eventos.now();
                if (!vivo(self)) {
                    fechada = true;
                    return false;
                }
                // The listing goes on unless Cancel was pressed during those events.
                return !cancelarCarregamento;
            });
        // When the window has closed, the scan stops without touching lblstat.
        if (fechada) {
            fecharCarregando();
            return FimVarredura::Cancelada;
        }
        if (!inteira) {
            juntar();
            return cancelada();
        }
    }
    // Shows the rows appended since the last due point.
    juntar();
    return FimVarredura::Concluida;
}

// Stores the scanned files as one Insercao: comecar with the disc and today's date, inserir for
// each row, then concluir. Every failure goes through falhou.
void frmcontrolemidia::CadastrarArquivos() {
    QPointer<frmcontrolemidia> self(this);
    // The rows are written from what the scan found, never read back from the list.
    const int n = int(encontrados.size());
    // The same title, data type and comment for every row of this insert.
    const media::catalogo::Disco disco{txtititulo->text(), cboidados->currentText(),
                                       txticomentario->text()};
    // An empty scan stores nothing, and no progress window is opened.
    if (n == 0) {
        mensagem(MsgIcon::Information, QStringLiteral("Adicionar"),
                 QStringLiteral("Nenhum arquivo foi encontrado no local selecionado, nada foi "
                                "incluído no banco de dados."));
        return;
    }

    {
        auto* a = kit::showForm<frmadicionando>();
        a->progresso->setMinimum(0);
        // The bar runs from 0 to n; mostrar sets it to i for row i.
        a->progresso->setMaximum(n);
    }
    kit::EventThrottle eventos;
    eventos.now();
    if (!vivo(self)) {
        fecharAdicionando();
        return;
    }

    // Marks the progress window with fixarJanela before showing the error, then unloads it. The
    // error text and code come from the Insercao.
    const auto falhou = [](const media::catalogo::Insercao& ins) {
        if (auto* a = kit::loadedForm<frmadicionando>())
            fixarJanela(QStringLiteral("desativo"), a);
        mensagem(MsgIcon::Critical, kTituloErro,
                 QStringLiteral("Ocorreu o seguinte erro ao tenta cadastrar os arquivos: ") +
                     ins.erro() + QStringLiteral(" - ") + QString::number(ins.codigo()));
        // Nothing of this disc was stored: the window has nothing left to show.
        fecharAdicionando();
    };

    abrirConexao();
    if (!vivo(self)) {
        fecharAdicionando();
        return;
    }
    media::catalogo::Insercao ins(conexao);
    // Today's date in the stored format, written with the disc.
    const QString hoje = values::storedFromDate(platform::clock().today());
    // The title is checked again here because events ran during the scan since cmdiinluir_Click's
    // check.
    switch (ins.comecar(disco, hoje)) {
    case media::catalogo::Insercao::Inicio::Pronta:
        break;
    case media::catalogo::Insercao::Inicio::TituloExiste:
        fecharAdicionando();
        mensagem(MsgIcon::Exclamation, kTituloErro, kTituloExiste);
        return;
    case media::catalogo::Insercao::Inicio::Falhou:
        falhou(ins);
        return;
    }

    // i is 1-based. With n = 300 and i = 1, list row 0 is selected and the window shows "1 de
    // 300".
    const auto mostrar = [&](int i) {
        lstarquivoinc->setCurrentRow(i - 1);
        if (auto* a = kit::loadedForm<frmadicionando>()) {
            a->lbladicionando->setText(QStringLiteral("Adiconando arquivo ") + QString::number(i) +
                                       QStringLiteral(" de ") + QString::number(n));
            a->progresso->setValue(i);
        }
    };
    for (int i = 1; i <= n; ++i) {
        // The first row is always shown; after that, only when the throttle is due.
        if (i == 1 || eventos.due()) {
            mostrar(i);
            eventos.now();
            if (!vivo(self)) {
                fecharAdicionando(); // the insert is rolled back
                return;
            }
        }
        if (size_t(i) > encontrados.size()) {
            // The found files changed while events ran: they can no longer be stored.
            falhou(ins);
            return;
        }
        if (!ins.inserir(encontrados[size_t(i - 1)])) {
            falhou(ins);
            return;
        }
    }
    // Brings the bar to its end even when the last rows were not displayed.
    mostrar(n);
    // The insert ends here; a false result takes the same error path as a failed row.
    if (!ins.concluir()) {
        falhou(ins);
        return;
    }
    fecharAdicionando();
    mensagem(MsgIcon::Information, QStringLiteral("Adicionar"),
             QStringLiteral("Todos os arquivos foram incluídos com sucesso no banco de dados"));
    // The message box may have closed the window, so lblstat is set only if it is alive.
    if (vivo(self))
        lblstat->setText(arquivos(n));
}
