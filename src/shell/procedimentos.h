/*
 * Lists every procedure once in the SHELL_PROCEDIMENTOS X-macro. That one list is expanded into
 * the enum, the size of the table, the name array and the vector of all procedures, so they cannot
 * drift apart. The enum value doubles as the table index, with nenhum at 0. To add a procedure,
 * add an X line (each but the last ends in a backslash) and a matching r line in
 * registrarProcedimentos; without the latter the name exists but chamar returns false. Tests
 * replace entries with definir and undo them with restaurarProcedimentos.
 */
#pragma once
// The procedures the main window, its toolbars, keys and menus reach in the units: the
// record kinds, list outputs, reports, media tools and other windows. Each is an enumerator,
// so a misspelt procedure does not compile and searching for its name finds every caller.
// The table of functions is filled in one place (ligacoes.cpp); tests may replace an entry
// to see what ran.

#include <QString>

#include <functional>
#include <vector>

namespace shell {

// Every procedure, once: the enumerators below and their names for tests and messages.
#define SHELL_PROCEDIMENTOS(X)                                                                     \
    X(imprimirContatos)                                                                            \
    X(imprimirCompromissos)                                                                        \
    X(imprimirAnotacoes)                                                                           \
    X(imprimirContas)                                                                              \
    X(imprimirLivros)                                                                              \
    X(imprimirCds)                                                                                 \
    X(exportarContatosHTML)                                                                        \
    X(exportarContatosTXT)                                                                         \
    X(exportarCompromissosHTML)                                                                    \
    X(exportarCompromissosTXT)                                                                     \
    X(exportarAnotacoesHTML)                                                                       \
    X(exportarAnotacoesTXT)                                                                        \
    X(exportarLivrosHTML)                                                                          \
    X(exportarLivrosTXT)                                                                           \
    X(exportarCdsHTML)                                                                             \
    X(exportarCdsTXT)                                                                              \
    X(exportarContasHTML)                                                                          \
    X(exportarContasTXT)                                                                           \
    X(carregarCds)                                                                                 \
    X(adicionarCd)                                                                                 \
    X(editarCd)                                                                                    \
    X(removerCd)                                                                                   \
    X(carregarContas)                                                                              \
    X(adicionarConta)                                                                              \
    X(editarConta)                                                                                 \
    X(removerConta)                                                                                \
    X(carregarContatos)                                                                            \
    X(filtrarContatos)                                                                             \
    X(adicionarContato)                                                                            \
    X(editarContato)                                                                               \
    X(removerContato)                                                                              \
    X(carregarCompromissos)                                                                        \
    X(filtrarCompromissos)                                                                         \
    X(adicionarCompromisso)                                                                        \
    X(editarCompromisso)                                                                           \
    X(removerCompromisso)                                                                          \
    X(carregarAnotacoes)                                                                           \
    X(adicionarAnotacao)                                                                           \
    X(editarAnotacao)                                                                              \
    X(removerAnotacao)                                                                             \
    X(carregarSenhas)                                                                              \
    X(adicionarSenha)                                                                              \
    X(editarSenha)                                                                                 \
    X(removerSenha)                                                                                \
    X(alternarSenhas)                                                                              \
    X(carregarLivros)                                                                              \
    X(adicionarLivro)                                                                              \
    X(editarLivro)                                                                                 \
    X(removerLivro)                                                                                \
    X(carregarTelaInicial)                                                                         \
    X(anteciparTelaInicial)                                                                        \
    X(lerMesAoIniciar)                                                                             \
    X(aguardarMesNoPrimeiroQuadro)                                                                 \
    X(tomarMesLido)                                                                                \
    X(abrirFrmrelatorios)                                                                          \
    X(abrirRelatorioContatos)                                                                      \
    X(abrirRelatorioCompromissos)                                                                  \
    X(abrirRelatorioLivros)                                                                        \
    X(abrirRelatorioCds)                                                                           \
    X(abrirRelatorioContas)                                                                        \
    X(abrirFrmcalendario)                                                                          \
    X(abrirFrmcontrolemidia)                                                                       \
    X(abrirFrmcapa)                                                                                \
    X(abrirFrmimagem)                                                                              \
    X(abrirFrmmp3enc)                                                                              \
    X(abrirFrmconfig)                                                                              \
    X(emailcontato)                                                                                \
    X(sitecontato)

// Expands each X entry to its name and a comma, so after nenhum (0) the enumerators count up in
// list order: imprimirContatos is 1, and sitecontato, the 68th entry, is 68. These values index
// the table and the name array directly, so inserting a line in the middle renumbers every
// procedure after it.
#define SHELL_PROCEDIMENTO_ENUM(nome) nome,
// nenhum: no procedure (a section without a loader, a menu's separator line).
enum class Procedimento { nenhum, SHELL_PROCEDIMENTOS(SHELL_PROCEDIMENTO_ENUM) };
#undef SHELL_PROCEDIMENTO_ENUM

using Acao = std::function<void()>;

// Runs the procedure; returns false when no function fills its entry.
bool chamar(Procedimento p);
// Tells whether the procedure's entry holds a function, without running it. It is false for
// nenhum, which is kept empty, and for any procedure given an empty function through definir. The
// first of existe, chamar or definir to run fills the table from registrarProcedimentos.
bool existe(Procedimento p);
// The procedure's name as written in the code ("adicionarConta").
QString nome(Procedimento p);
// Every procedure but nenhum, in the order above.
const std::vector<Procedimento>& todosProcedimentos();
// Puts or replaces a procedure's function (an empty function removes it).
void definir(Procedimento p, Acao acao);
// Brings the table back to the program's own procedures.
void restaurarProcedimentos();

} // namespace shell
