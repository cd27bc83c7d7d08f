#include "shell/procedimentos.h"

#include "shell/ligacoes.h"

#include <QHash>

namespace shell {
namespace {

QHash<QString, Procedimento>& tabela() {
    static QHash<QString, Procedimento> t;
    static bool cheia = false;
    if (!cheia) {
        cheia = true;
        registrarProcedimentos([](const QString& nome, Procedimento p) { t.insert(nome, p); });
    }
    return t;
}

} // namespace

bool chamar(const QString& nome) {
    const auto& t = tabela();
    auto it = t.constFind(nome);
    if (it == t.constEnd() || !*it)
        return false;
    // A copy: the procedure may replace its own entry while it runs.
    Procedimento p = *it;
    p();
    return true;
}

bool existe(const QString& nome) {
    return tabela().contains(nome);
}

void definir(const QString& nome, Procedimento p) {
    if (p)
        tabela().insert(nome, std::move(p));
    else
        tabela().remove(nome);
}

void restaurarProcedimentos() {
    auto& t = tabela();
    t.clear();
    registrarProcedimentos([&t](const QString& nome, Procedimento p) { t.insert(nome, p); });
}

} // namespace shell
