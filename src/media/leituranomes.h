#pragma once
// Inside the catalogue's names kept in memory (nomesdobrados.h) only: the names of one reading,
// how they are read, and how a part of a name is looked for in them.

#include <QString>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace db {
class Connection;
} // namespace db

namespace media::catalogo::nomes {

// The names of one reading (opaque outside leituranomes.cpp).
struct Nomes;

// What a reading gives: the names and the reading connection's PRAGMA data_version they were
// read at; or no names, when they could not be read (transitoria: the file was busy or the
// reading was stopped, so it may be tried again; otherwise not until the file changes).
struct Leitura {
    std::shared_ptr<const Nomes> nomes;
    qint64 versao = -1;
    bool transitoria = false;
};

// Reads the names in one read transaction of `c`, which is open on `arquivo` (with `chave`). A
// large catalogue is read in parts side by side, each further part through a connection of its
// own opened for the reading; every part is read while c's transaction holds the file still, so
// all of them see the same state of it. `parar` stops the reading; `lendo` runs once the
// reading's view of the file is taken.
Leitura ler(db::Connection& c, const QString& arquivo, const QString& chave,
            const std::atomic<bool>& parar, const std::function<void()>& lendo);

// The rows whose name, folded, the like() pattern "%nome%" matches, in order; false when there
// are more than `limite`.
bool achar(const Nomes& n, const QString& nome, std::size_t limite, std::vector<qint64>* achadas);

// The memory the names take, the bytes of the names' own UTF-8 text, and the parts read.
std::size_t memoria(const Nomes& n);
std::size_t bytes(const Nomes& n);
std::size_t partes(const Nomes& n);

} // namespace media::catalogo::nomes
