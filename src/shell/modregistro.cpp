/*
 * Maps a root key name to its predefined handle through a fixed name table, splits a full key path
 * into root and sub-key, and writes one text value. The write goes through the three globals in
 * order: the split sets raizRegistro, opening sets chaveRegistro and statusRegistro, then writing
 * and closing set statusRegistro again. After a call the globals show the last step reached.
 */
#include "shell/modregistro.h"

#include "platform/services.h"

#include <array>

platform::registry::Key chaveRegistro = 0;
std::uint32_t raizRegistro = 0;
long statusRegistro = 0;

namespace {

struct Raiz {
    const char* nome;
    std::uint32_t handle;
};

constexpr std::array<Raiz, 7> kRaizes = {{
    {"HKEY_CLASSES_ROOT", platform::registry::kClassesRoot},
    {"HKEY_CURRENT_USER", platform::registry::kCurrentUser},
    {"HKEY_LOCAL_MACHINE", platform::registry::kLocalMachine},
    {"HKEY_USERS", platform::registry::kUsers},
    {"HKEY_PERFORMANCE_DATA", platform::registry::kPerformanceData},
    {"HKEY_CURRENT_CONFIG", platform::registry::kCurrentConfig},
    {"HKEY_DYN_DATA", platform::registry::kDynData},
}};

} // namespace

std::uint32_t obterRaizRegistro(const QString& nome) {
    for (const Raiz& r : kRaizes) {
        if (nome == QLatin1String(r.nome))
            return r.handle;
    }
    return 0;
}

void separarChaveRegistro(QString& caminho, std::uint32_t& raiz) {
    const qsizetype barra = caminho.indexOf(QLatin1Char('\\'));
    if (!caminho.startsWith(QLatin1String("HKEY_")) || caminho.endsWith(QLatin1Char('\\'))) {
        platform::messageBox().show(platform::MsgIcon::None, platform::kAppMain,
                                    QStringLiteral("Incorrect Format:\n\n") + caminho);
        raiz = 0;
        return;
    }
    // For "HKEY_CURRENT_USER\Software\X" the backslash is at index 17, so the root name is the
    // first 17 characters and caminho becomes "Software\X". "HKEY_FOO\Y" passes the prefix check
    // but gets root 0.
    if (barra >= 0) {
        raiz = obterRaizRegistro(caminho.left(barra));
        caminho = caminho.mid(barra + 1);
    } else {
        raiz = obterRaizRegistro(caminho);
        caminho.clear();
    }
}

void gravarValorRegistro(QString caminho, const QString& nome, const QString& valor) {
    separarChaveRegistro(caminho, raizRegistro);
    if (raizRegistro == 0)
        return;
    // A failed open returns before any write, and statusRegistro keeps the open's code.
    statusRegistro = platform::registry::openKey(raizRegistro, caminho, chaveRegistro);
    if (statusRegistro != platform::registry::kOk)
        return;
    statusRegistro = platform::registry::setTextValue(chaveRegistro, nome, valor);
    statusRegistro = platform::registry::closeKey(chaveRegistro);
}
