#pragma once
// The catalogue's file names kept in memory for the search: each name folded by the like() rule
// (functions.h), so that a part of a file name is looked for with one pass over a buffer instead
// of like() over every row; only the rows found are then read, each tested again by the whole
// search.
//
// The catalog window keeps them while it is open (NomesMantidos): a worker
// thread with a connection of its own on the data file reads them as soon as the window opens,
// so that the first search finds them ready, or waits only for the rest of the reading. That
// connection never writes, so its PRAGMA data_version changes exactly when any other connection
// or program (this one's included) has committed a change to the file; the worker looks at it a
// few times a second and reads the names again after every change, so that the search after a
// write finds them ready too.
//
// A search uses the names only when the file, as the search's own query reads it, is the file
// the names were read from: the query first reads its first row (taking its view of the file),
// then the worker is asked whether anything was committed since its reading. When something was,
// the search waits for the names read again; when that cannot be told (a writer is busy), it runs
// as plain SQL. Either way its rows are exactly those of busca().
//
// The names take their folded UTF-8 text, one byte more per name and four bytes per row number:
// about 1.3 times the names' own text for names of 17 bytes.

#include "media/catalogo.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>

namespace db {
class Connection;
class Query;
} // namespace db

namespace media::catalogo {

// Keeps the names of the catalogue of the data file `arquivo` (opened with `chave`) while it
// lives: their reading starts at once on a worker thread. A newer keeping replaces the names kept
// before; when this one goes while it is still the newest, a reading under way is cancelled, the
// worker thread is waited for and the names are released. The application object's end stops
// the keeping too.
class NomesMantidos {
public:
    NomesMantidos(const QString& arquivo, const QString& chave);
    ~NomesMantidos();
    NomesMantidos(const NomesMantidos&) = delete;
    NomesMantidos& operator=(const NomesMantidos&) = delete;

private:
    quint64 vez_;
};

// Opens `q` on the search over four criteria, standing before its first row: exactly the rows of
// busca(titulo, comentarios, nome, tipodados), in its order. With a part of a file name it uses the
// kept names (those of a reading of its own when none are kept for the connection's file) as
// described above; *pelosNomes tells whether they chose the rows. False, with the reason in
// q.lastError(), when the query cannot be opened.
bool abrirBusca(db::Query& q, const std::shared_ptr<db::Connection>& c, const QString& titulo,
                const QString& comentarios, const QString& nome, const QString& tipodados,
                bool* pelosNomes = nullptr);

// The memory the kept names take, their own UTF-8 text, and in how many parts (read side by
// side) they were read; all 0 while none are ready.
struct MemoriaDosNomes {
    std::size_t usada = 0;
    std::size_t texto = 0;
    std::size_t partes = 0;
};
MemoriaDosNomes memoriaDosNomes();

// For the tests: the steps of the reading and of a search, reported as they happen. Lendo and
// Lidos run on the worker thread: the reading's view of the file is taken and the names are
// about to be read; the names are read and about to be handed over. Aguardando, Confirmados and
// Parando run on the calling thread: a search waits for a reading under way; a search uses the
// names, the file being as they were read; the keeping stops. A test may hold the worker inside
// the callback. Set it only while no names are kept.
enum class Etapa { Lendo, Lidos, Aguardando, Confirmados, Parando };
void observarEtapas(std::function<void(Etapa)> observador);

} // namespace media::catalogo
