#pragma once
// Writes one text value under a registry key given as one full path: a root name beginning
// with "HKEY_", a backslash, then the sub-key path ("HKEY_CURRENT_USER" alone is the root
// itself). Registry failures are silent: an unknown root, a key that does not exist or a
// failed write leave everything as it was.

#include "platform/registry.h"

#include <QString>

#include <cstdint>

// Handle of the key opened by the last write.
extern platform::registry::Key chaveRegistro;
// Root key of the path of the last write; 0 when unknown.
extern std::uint32_t raizRegistro;
// Result code of the last registry call.
extern long statusRegistro;

// The predefined handle of a root key name ("HKEY_LOCAL_MACHINE" -> 0x80000002), compared
// with case; 0 for any other text.
std::uint32_t obterRaizRegistro(const QString& nome);

// Checks and splits a full key path. On success `raiz` receives the root's handle (0 for an
// unknown root) and `caminho` becomes the sub-key path. A path that does not begin with
// "HKEY_" or that ends with "\" shows the "Incorrect Format:" message and gives root 0,
// leaving `caminho` as it was.
void separarChaveRegistro(QString& caminho, std::uint32_t& raiz);

// Stores `valor` as the text value `nome` of the key at the full path `caminho`. The key
// must exist; nothing is created and nothing is reported.
void gravarValorRegistro(QString caminho, const QString& nome, const QString& valor);
