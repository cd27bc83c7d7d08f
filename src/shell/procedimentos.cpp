/*
 * Keeps one function per procedure in a fixed array indexed by the enumerator's value, filled on
 * first use from registrarProcedimentos. Calling, checking, replacing and restoring all go through
 * that one table.
 */
#include "shell/procedimentos.h"

#include "shell/ligacoes.h"

#include <array>

namespace shell {
namespace {

#define SHELL_PROCEDIMENTO_CONTAR(nome) +1
// The leading 1 is the slot of nenhum. With the 68 listed procedures the expansion gives 69, so
// indexes 0 through 68 are valid.
constexpr std::size_t kQuantos = 1 SHELL_PROCEDIMENTOS(SHELL_PROCEDIMENTO_CONTAR);
#undef SHELL_PROCEDIMENTO_CONTAR

using Tabela = std::array<Acao, kQuantos>;

std::size_t indice(Procedimento p) {
    return static_cast<std::size_t>(p);
}

void preencher(Tabela& t) {
    for (Acao& a : t)
        a = nullptr;
    registrarProcedimentos([&t](Procedimento p, Acao a) { t[indice(p)] = std::move(a); });
    // Cleared after registering, so nenhum never runs, whatever the registrar stored.
    t[indice(Procedimento::nenhum)] = nullptr;
}

Tabela& tabela() {
    static Tabela t;
    static bool cheia = false;
    if (!cheia) {
        // Set before filling, so a call to tabela() made during the fill gets the table as it
        // stands instead of filling it again.
        cheia = true;
        preencher(t);
    }
    return t;
}

} // namespace

bool chamar(Procedimento p) {
    // A copy: the procedure may replace its own entry while it runs.
    Acao a = tabela()[indice(p)];
    if (!a)
        return false;
    a();
    return true;
}

bool existe(Procedimento p) {
    return static_cast<bool>(tabela()[indice(p)]);
}

QString nome(Procedimento p) {
#define SHELL_PROCEDIMENTO_NOME(n) QStringLiteral(#n),
    static const std::array<QString, kQuantos> nomes = {
        QStringLiteral("nenhum"), SHELL_PROCEDIMENTOS(SHELL_PROCEDIMENTO_NOME)};
#undef SHELL_PROCEDIMENTO_NOME
    return nomes[indice(p)];
}

const std::vector<Procedimento>& todosProcedimentos() {
#define SHELL_PROCEDIMENTO_VALOR(n) Procedimento::n,
    static const std::vector<Procedimento> todos = {SHELL_PROCEDIMENTOS(SHELL_PROCEDIMENTO_VALOR)};
#undef SHELL_PROCEDIMENTO_VALOR
    return todos;
}

void definir(Procedimento p, Acao acao) {
    if (p != Procedimento::nenhum)
        tabela()[indice(p)] = std::move(acao);
}

void restaurarProcedimentos() {
    preencher(tabela());
}

} // namespace shell
