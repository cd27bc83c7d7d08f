#pragma once
// The start panel: the appointments of the current month and the contacts whose birthday
// falls in it; and the marking of a list's rows whose date is today.

#include <QString>

#include <chrono>
#include <functional>

namespace kit {
class RecordList;
} // namespace kit

// Fills lstcompmes and lstnivermes of the main window (nothing when it is not loaded) with
// the rows of the current month, of any year, from the tables compromisso and agenda, and
// marks both with MudarCor. Opens the connection with abrirConexao and leaves it open;
// closes and releases rsCompromisso and rsAgenda. Shows no message of its own: a query that
// fails leaves its list empty.
//
// The two month scans read whole tables: they run side by side on two worker threads, each
// with a connection of its own on the same file and key, so that the main thread is free while
// they read. The call sets the headers, empties both lists, sets the panel's lendoMes and
// returns; the rows come on the main thread once both scans are over, then the lists are
// marked, lendoMes is cleared and the panel's mesLido runs. A call while a reading is under way
// stops that reading first: its rows never reach the lists. When the window goes, its reading
// is stopped and waited for; so it is when the application object ends. With no open
// connection the lists stay empty, and mesLido runs before the call returns.
void carregarTelaInicial();

// Starts the month's reading as the main window loads with the start panel as its first
// screen, before the window shows and while the data file's key is still being derived: the
// scans wait for the key on their threads, and their rows go into the lists as soon as they
// are read, often before the first frame. The call of carregarTelaInicial that follows takes
// that reading as its own when it was made on the same file, key and day and nothing was
// written to the file since it began (each scan's data_version); otherwise it reads again.
// Rows that failed to be read leave the lists empty until that call.
void anteciparTelaInicial();

// Starts that reading before the main window exists, as the program starts (the window is built
// meanwhile): the window's anteciparTelaInicial takes it when it was made on the same file, key
// and day, and stops it otherwise; rows read before the window took it go into the lists then.
// No window taking it, it is stopped when the application object ends.
void lerMesAoIniciar();

// As the main window's first frame is about to be drawn, with the start panel's month reading
// taken by the window and still under way: waits a few milliseconds for its scans to end, and
// hands their rows to the lists at once if they did. Rows nearly read then show in that frame,
// instead of coming right after it and painting the lists a second time; a reading that takes
// longer goes on as before.
void aguardarMesNoPrimeiroQuadro();
// The same without waiting: the rows of a reading whose scans are over go into the lists now,
// not on the queued call that hands them over.
void tomarMesLido();

// Marks the rows of `lista` whose date cell is today's date (year included): a red
// background behind each such row, white behind every other row; the last row is left
// selected. `coluna` names the date column as text: "0" the item text, "n" sub-item n. A
// cell is taken as a date in the shown "dd/mm/yyyy" or the stored "yyyy/mm/dd" form; any
// other text is never marked. An empty list is left untouched. A column text that is not a
// column of the list marks nothing and clears the rows' backgrounds.
void MudarCor(kit::RecordList& lista, const QString& coluna);

// For the tests: the steps of the month's reading, reported as they happen. Lendo and Lidos run
// on a worker thread: the appointments' scan has read its first row (it holds its view of the
// file) and reads the rest next; both scans are over and the rows are about to be handed to the
// lists. Parando runs on the main thread: a reading under way is being stopped (its window
// goes, a newer reading replaces it, or the application ends) and is then waited for. A test may
// hold a worker inside the callback, and must let it go at Parando. Set it only while no reading
// runs.
enum class EtapaDoMes { Lendo, Lidos, Parando };
// For the tests: a reading begun before the main window holds its rows, waiting for the window.
bool mesLidoSemJanela();
void observarLeituraDoMes(std::function<void(EtapaDoMes)> observador);
// For the tests: how long aguardarMesNoPrimeiroQuadro waits at most (8 ms unless set); returns
// the time it replaces.
std::chrono::milliseconds definirEsperaNoPrimeiroQuadro(std::chrono::milliseconds limite);
