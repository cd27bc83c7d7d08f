#include "comum/paineis.h"

namespace paineis {
namespace {

Fonte fonteAtual = nullptr;

} // namespace

void definirFonte(Fonte fonte) {
    fonteAtual = fonte;
}

Paineis atuais() {
    return fonteAtual ? fonteAtual() : Paineis{};
}

} // namespace paineis
