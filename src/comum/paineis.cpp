/*
 * Holds the main window's panel lookup; until one is set, every query returns a Paineis whose
 * pointers are all null.
 */
#include "comum/paineis.h"

namespace paineis {
namespace {

Fonte fonteAtual = nullptr;

} // namespace

void definirFonte(Fonte fonte) {
    fonteAtual = fonte;
}

Paineis atuais() {
    return fonteAtual ? fonteAtual(true) : Paineis{};
}

Paineis janelaEInicio() {
    return fonteAtual ? fonteAtual(false) : Paineis{};
}

} // namespace paineis
