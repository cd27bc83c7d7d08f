#pragma once
// What every list of the media catalog derives from a file's name: the file-type icon (one of
// 13, by the end of the name), the media type text and the size text.
//
// The icon rule looks at the last three characters of the name in upper case (a shorter name
// whole), and at the last four for "MIDI":
//
//   1 sound     MP3 WAV WMA, MID, MIDI      8 registry  REG KEY
//   2 video     AVI MPG ASF                 9 web page  TML HTM
//   3 other     anything else               10 archive  ZIP TAR RAR CAB .GZ
//   4 picture   BMP GIF JPG                 11 PDF      PDF
//   5 text      TXT LOG BIN                 12 document DOC RTF
//   6 settings  INI SYS DAT INF             13 library  DLL OCX
//   7 batch     BAT
//
// The lists use three forms of it: the cataloguing scan the whole rule; the search results
// without "MID"; the preview scan and the disc contents without "MID" and "MIDI".

#include <QByteArrayView>
#include <QIcon>
#include <QString>

#include <string>
#include <unordered_map>

namespace kit {
class RecordList;
} // namespace kit

namespace media {

enum class FormaIcone {
    Completa,   // the whole rule
    SemMid,     // "MID" is not sound (search results)
    SemMidEMidi // neither "MID" nor "MIDI" is sound (preview scan, disc contents)
};

inline constexpr int kIcones = 13;

// The icon number, 1 to 13, of a file name.
int iconeTipoArquivo(QStringView nome, FormaIcone forma);
// The same for a name in UTF-8.
int iconeTipoArquivo(QByteArrayView nome, FormaIcone forma);

// The 16 by 16 picture of icon n (1 to 13); a null icon for any other number.
QIcon iconeArquivo(int n);

// The icon number a row of a list shows; 0 when it shows none of the 13 or does not exist.
int iconeDaLinha(const kit::RecordList* lista, int linha);

// "Arquivo " followed by the last three characters of the name in upper case.
QString tipoMidia(const QString& nome);

// The length in megabytes with two decimals in the Brazilian form, followed by " MB":
// 1,572,864 bytes give "1,50 MB", 0 bytes "0,00 MB". Rounded half up.
QString tamanhoTexto(qint64 bytes);
// The same text (ASCII, so its own UTF-8).
std::string tamanhoUtf8(qint64 bytes);

// The icon number (in one form of the rule) and the media type of file names in UTF-8, worked
// out once per ending of a name and then looked up: the files of a drive share few endings.
class TiposPorFim {
public:
    explicit TiposPorFim(FormaIcone forma) : forma_(forma) {}
    struct Tipo {
        int icone;
        std::string midia; // tipoMidia() in UTF-8
    };
    const Tipo& de(QByteArrayView nome);

private:
    FormaIcone forma_;
    std::unordered_map<std::string, Tipo> porFim_;
};

} // namespace media
