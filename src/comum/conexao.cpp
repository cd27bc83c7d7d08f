#include "comum/conexao.h"

#include "platform/datakey.h"
#include "platform/db/upgrade.h"
#include "platform/services.h"

#include <algorithm>

std::shared_ptr<db::Connection> conexao;
std::shared_ptr<db::Recordset> rsAgenda;
std::shared_ptr<db::Recordset> rsCompromisso;
std::shared_ptr<db::Recordset> rsAnotacoes;
std::shared_ptr<db::Recordset> rsCadcd;
std::shared_ptr<db::Recordset> rsSenhas;
std::shared_ptr<db::Recordset> rsLivros;
std::shared_ptr<db::Recordset> rsLucrodesp;

using namespace conexao_config;

QString chaveBanco() {
    return platform::dataKey();
}

QString arquivoBanco() {
    const QString rede = platform::settings().get(platform::kAppMain, kSecao, kRedeLocal, kSemRede);
    if (rede == kSemRede)
        return platform::programFolder().file(kArquivo);
    return rede;
}

namespace {

// What the kept connection was opened with. The key text is compared, not derived again.
std::weak_ptr<db::Connection> mantida;
QString chaveMantida;

// The connection open now can serve the next action as it is: it is the one this routine
// opened, still open, on the file the settings name now (the very file, not one renamed
// into its place since), with the same key, and idle. SQLite itself notices rows written
// meanwhile by any other connection or program and drops the pages it kept.
bool podeReaproveitar(const QString& arquivo, const QString& chave) {
    const auto atual = mantida.lock();
    return atual && atual == conexao && atual->isOpen() && chave == chaveMantida &&
           atual->isIdle() && atual->isOnFile(arquivo) && db::usableAsItIs(atual->schemaVersion());
}

} // namespace

void abrirConexao() {
    const QString arquivo = arquivoBanco();
    const QString chave = chaveBanco();
    if (podeReaproveitar(arquivo, chave))
        return;
    // The previous connection is released, not closed: recordsets opened on it keep it.
    conexao = std::make_shared<db::Connection>();
    mantida.reset();
    chaveMantida.clear();
    bool aberto = conexao->open(arquivo, chave);
    QString motivo;
    if (aberto && conexao->schemaVersion() != db::kSchemaVersion) {
        // A file of an older version is converted once; a failure leaves it untouched. One
        // marked 4 by an earlier build is brought back to the current version where it can be.
        conexao->close();
        aberto = db::upgradeIfNeeded(arquivo, chave, &motivo) && conexao->open(arquivo, chave);
        // The connection goes on only with a file this version uses as it stands: the one
        // opened now may not be the one converted (another program may have put a file in its
        // place).
        if (aberto && !db::usableAsItIs(conexao->schemaVersion())) {
            motivo = QStringLiteral("O arquivo de dados %1 continua num formato antigo (formato "
                                    "%2; esta versão usa o formato %3) depois da conversão. "
                                    "Verifique se outro programa o trocou e tente de novo.")
                         .arg(arquivo)
                         .arg(std::max(conexao->schemaVersion(), 1))
                         .arg(db::kSchemaVersion);
            conexao->close();
            aberto = false;
        }
    }
    if (aberto) {
        // Kept for the next actions, with room for the pages of a large catalogue.
        conexao->execute(QStringLiteral("PRAGMA cache_size = -%1").arg(kCachePaginasKiB));
        mantida = conexao;
        chaveMantida = chave;
        return;
    }
    platform::settings().set(platform::kAppMain, kSecao, kRedeLocal, kSemRede);
    QString texto =
        QStringLiteral("Ocorreu um erro fatal ao tentar abrir o banco de dados, o software irá "
                       "tentar utilizar o banco de dados local! (reinicie o software, se "
                       "continuar a ter problemas entre em contato conosco pelo e-mail "
                       "suporte@quintavo.example)");
    // A file of a newer version is not broken: the user must learn that this program is too
    // old for it. Nor is a file of an older version that could not be converted: the user
    // learns why, and what it needs.
    if (!motivo.isEmpty())
        texto += QStringLiteral("\n\n") + motivo;
    else if (conexao->refusedAsNewer())
        texto += QStringLiteral("\n\n") + conexao->lastError();
    platform::messageBox().show(platform::MsgIcon::Critical, QStringLiteral("Erro Fatal"), texto);
}

bool conferirConexao() {
    const auto atual = mantida.lock();
    if (!atual || atual != conexao || !atual->isOpen() || atual->isOnFile(arquivoBanco()))
        return false;
    abrirConexao();
    // A failed open was reported there; the caller's own query then fails its own way.
    return conexao && conexao->isOpen();
}

void fecharConexao() {
    std::shared_ptr<db::Recordset>* recordsets[] = {
        &rsAgenda, &rsCompromisso, &rsAnotacoes, &rsCadcd, &rsSenhas, &rsLivros, &rsLucrodesp};
    for (auto* rs : recordsets) {
        if (*rs)
            (*rs)->close();
    }
    for (auto* rs : recordsets)
        rs->reset();
    if (conexao)
        conexao->close();
    conexao.reset();
}

bool testarBanco(const QString& path) {
    db::Connection teste;
    // A file that opens only for reading would fail at the first save: it does not pass.
    return teste.open(path, chaveBanco()) && !teste.isReadOnly();
}
