// The search panel: the search by up to four criteria, the full listing and the clear.

#include "media/catalogo.h"
#include "media/controlemidia_interno.h"
#include "media/eventos.h"
#include "media/frmcontrolemidia.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/recordlist.h"
#include "platform/values.h"
#include "shell/ajudantes.h"
#include "shell/conexao.h"
#include "shell/frmcarregando.h"

#include <QComboBox>
#include <QLabel>

using platform::MsgIcon;
using namespace media::interno;

namespace {

const QString kTituloLocalizar = QStringLiteral("Localizar");

} // namespace

void frmcontrolemidia::mostrarProgressoBusca() {
    auto* p = kit::showForm<frmcarregando>();
    p->setWindowTitle(QStringLiteral("Localizando arquivos ...."));
    p->lbltexto->setText(
        QStringLiteral("O software está localizando os arquivos com os dados informados, por "
                       "favor aguarde este processo pode demorar dependendo do tamanho do banco "
                       "de dados."));
}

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
    if (values::trimSpaces(titulo).isEmpty() && values::trimSpaces(comentarios).isEmpty() &&
        values::trimSpaces(nome).isEmpty() && values::trimSpaces(tipo).isEmpty()) {
        listarTudo();
        return;
    }

    mostrarProgressoBusca();
    cancelarCarregamento = false;
    abrirConexao();
    if (!vivo(self)) {
        fecharCarregando();
        return;
    }
    rsArquivos = std::make_shared<db::Recordset>();
    const auto busca = media::catalogo::busca(titulo, comentarios, nome, tipo);
    const bool aberto = rsArquivos->open(conexao, busca.sql, busca.parametros);
    lstlocalizar->clearRows();
    if (haResultados(aberto,
                     QStringLiteral("Nenhum arquivo foi encontrado com os dados informados!")))
        preencherResultados();
}

void frmcontrolemidia::cmdlexibirtudo_Click() {
    Operacao op(this);
    if (op.aceita())
        listarTudo();
}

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
    const bool aberto = rsArquivos->open(conexao, media::catalogo::kSelecionarTudo);
    if (haResultados(aberto, QStringLiteral("Nenhum arquivo foi encontrado!")))
        preencherResultados();
}

bool frmcontrolemidia::haResultados(bool aberto, const QString& nenhum) {
    if (aberto && !rsArquivos->eof())
        return true;
    const QString erro = rsArquivos->lastError();
    rsArquivos->close();
    fecharCarregando();
    if (aberto)
        mensagem(MsgIcon::Information, kTituloLocalizar, nenhum);
    else
        mensagem(MsgIcon::Critical, kTituloErro, kErro + erro);
    return false;
}

void frmcontrolemidia::preencherResultados() {
    QPointer<frmcontrolemidia> self(this);
    // The recordset stays this one whatever runs while events do.
    const std::shared_ptr<db::Recordset> rs = rsArquivos;
    const int n = rs->recordCount();
    faixaCarregando(n);
    media::Eventos eventos;
    eventos.agora();
    if (!vivo(self)) {
        rs->close();
        fecharCarregando();
        return;
    }

    QList<QTreeWidgetItem*> linhas;
    for (int i = 1; i <= n && !rs->eof(); ++i, rs->moveNext()) {
        progressoCarregando(i);
        if (cancelarCarregamento)
            break;
        linhas << linhaDoCatalogo(*rs, media::FormaIcone::SemMid, false);
        if (eventos.vencido()) {
            juntarLinhas(lstlocalizar, linhas);
            eventos.agora();
            if (!vivo(self)) {
                rs->close();
                fecharCarregando();
                return;
            }
        }
    }
    juntarLinhas(lstlocalizar, linhas);
    rs->close();
    fecharCarregando();

    txtlcomentarios->clear();
    txtltitulo->clear();
    cboldados->setCurrentIndex(-1);
    cboldados->setEditText(QString());
    txtlnome->clear();
}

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
