#pragma once
// Reading a drive for the media catalog: the sub-folders of a folder and the files of a folder.
//
// Hidden entries (names that begin with ".") are left out, and so are links to folders, so
// that a walk never runs in circles; a link to a file is listed as that file.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>

namespace media::varredura {

// The full paths of a folder's sub-folders, in name order without regard to case. An
// unreadable folder has none.
QStringList subpastas(const QString& pasta);

// The full path of an entry of a folder: the folder, a "/" unless it ends with one, the name.
QString caminho(const QString& pasta, const QString& nome);

// Calls `cada` for every file of the folder, in the order the file system lists them, with
// its name and full path (caminho() of the folder and the name) in UTF-8, valid during the
// call, and its length; `lido` is false when the length could not be read (the file vanished
// or may not be examined), and the length is then 0. `cada` returns false to stop;
// listarArquivos then returns false.
using CadaArquivo =
    std::function<bool(QByteArrayView nome, QByteArrayView caminho, qint64 tamanho, bool lido)>;
bool listarArquivos(const QString& pasta, const CadaArquivo& cada);

// Whether the folder can be read (it exists, is a folder and may be listed).
bool legivel(const QString& pasta);

} // namespace media::varredura
