/*
 * Reads the last 128 bytes of an MP3 file as an ID3v1 tag and keeps its fields as text.
 * setFilename() checks the path, reads the block, decodes each fixed-width field from the Windows
 * code page and looks up the genre number in a '|'-separated name list. The getters only trim the
 * stored text, so they must be called after setFilename().
 */
#include "media/idtag.h"

#include "platform/values.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Genre names separated by '|'; a name's position, counted from 0, is the genre number stored in
// the tag.
const char* const kGeneros =
    "Blues|Classic Rock|Country|Dance|Disco|Funk|Grunge|Hip-Hop|Jazz|Metal|New Age|Oldies|Other|"
    "Pop|R&B|Rap|Reggae|Rock|Techno|Industrial|Alternative|Ska|Death Metal|Pranks|Soundtrack|"
    "Euro-Techno|Ambient|Trip Hop|Vocal|Jazz+Funk|Fusion|Trance|Classical|Instrumental|Acid|"
    "House|Game|Sound Clip|Gospel|Noise|Alt. Rock|Bass|Soul|Punk|Space|Meditative|"
    "Instrumental Pop|Instrumental Rock|Ethnic|Gothic|Darkwave|Techno-Industrial|Electronic|"
    "Pop-Folk|Eurodance|Dream|Southern Rock|Comedy|Cult|Gangsta Rap|Top 40|Christian Rap|"
    "Pop/Punk|Jungle|Native American|Cabaret|New Wave|Phychedelic|Rave|Showtunes|Trailer|Lo-Fi|"
    "Tribal|Acid Punk|Acid Jazz|Polka|Retro|Musical|Rock & Roll|Hard Rock|Folk|Folk/Rock|"
    "National Folk|Swing|Fast-Fusion|Bebob|Latin|Revival|Celtic|Blue Grass|Avantegarde|"
    "Gothic Rock|Progressive Rock|Psychedelic Rock|Symphonic Rock|Slow Rock|Big Band|Chorus|"
    "Easy Listening|Acoustic|Humour|Speech|Chanson|Opera|Chamber Music|Sonata|Symphony|"
    "Booty Bass|Primus|Porn Groove|Satire|Slow Jam|Club|Tango|Samba|Folklore|Ballad|"
    "power Ballad|Rhythmic Soul|Freestyle|Duet|Punk Rock|Drum Solo|A Capella|Euro-House|"
    "Dance Hall|Goa|Drum & Bass|Club-House|Hardcore|Terror|indie|Brit Pop|Negerpunk|"
    "Polsk Punk|Beat|Christian Gangsta Rap|Heavy Metal|Black Metal|Crossover|"
    "Comteporary Christian|Christian Rock|Merengue|Salsa|Trash Metal|Anime|JPop|Synth Pop";

// Code points of the bytes 0x80 to 0x9F in Windows-1252; the five bytes the code page leaves
// undefined keep their own value, as the system's conversion does.
constexpr char16_t kAlto[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// One character per byte, as the tag's text is in the Windows code page.
QString textoAnsi(const QByteArray& bytes) {
    QString s;
    s.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes 0x80 to 0x9F go through kAlto at index b - 0x80; every other byte already equals
        // its Unicode code point, so byte 0xE9 gives U+00E9.
        s.append(QChar(b >= 0x80 && b <= 0x9F ? kAlto[b - 0x80] : char16_t(b)));
    }
    return s;
}

// The size of the ID3v1 block at the end of the file, and the number of bytes read from there.
constexpr qint64 kBloco = 128;

} // namespace

QStringList idtag::generos() {
    // A new list on each call; the index into it is the tag's genre byte.
    return QString::fromLatin1(kGeneros).split(QLatin1Char('|'));
}

bool idtag::arquivoValido(const QString& caminho) {
    // Hidden files count; a folder does not.
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile())
        return false;
    // The extension may appear anywhere in the path, not only at its end: "a.MP3.bak" passes.
    for (const char* ext : {".mp3", ".mp2", ".mp1"})
        if (caminho.contains(QLatin1String(ext), Qt::CaseInsensitive))
            return true;
    return false;
}

bool idtag::setFilename(const QString& caminho) {
    // The name is stored before the check, so an invalid path still changes Filename() while every
    // field keeps its earlier value.
    listaGeneros = generos();
    nomeArquivo = caminho;
    if (!arquivoValido(caminho))
        return true;
    titulo.clear();
    artista.clear();
    album.clear();
    ano.clear();
    comentario.clear();

    // A file shorter than the block is not opened: the block is all NUL, so there is no tag.
    QByteArray bloco(kBloco, '\0');
    const qint64 tamanho = QFileInfo(caminho).size();
    // For a 1,000-byte file the seek goes to byte 872 and reads bytes 872 to 999.
    if (tamanho >= kBloco) {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly) || !f.seek(tamanho - kBloco) ||
            f.read(bloco.data(), kBloco) != kBloco) {
            // The fields of the file read before must not pass for this one's.
            genero.clear();
            return false;
        }
    }

    if (!bloco.startsWith("TAG")) {
        titulo = QStringLiteral("notieneid3");
        genero.clear();
        return true;
    }
    // Fixed layout after the "TAG" marker: title at bytes 3-32, artist 33-62, album 63-92, year
    // 93-96, comment 97-126, and the genre byte at 127.
    titulo = textoAnsi(bloco.mid(3, 30));
    artista = textoAnsi(bloco.mid(33, 30));
    album = textoAnsi(bloco.mid(63, 30));
    ano = textoAnsi(bloco.mid(93, 4));
    comentario = textoAnsi(bloco.mid(97, 30));
    const int numero = static_cast<unsigned char>(bloco.at(127));
    // A genre byte beyond the list, such as 255, gives an empty genre instead of indexing past the
    // end.
    genero = numero < listaGeneros.size() ? listaGeneros.at(numero) : QString();
    return true;
}

QString idtag::Title() const {
    // Each getter passes its stored field through values::trimSpaces; the stored field keeps the
    // block's padding.
    return values::trimSpaces(titulo);
}

QString idtag::Artist() const {
    return values::trimSpaces(artista);
}

QString idtag::Genre() const {
    return values::trimSpaces(genero);
}

QString idtag::Album() const {
    return values::trimSpaces(album);
}

QString idtag::Year() const {
    return values::trimSpaces(ano);
}

QString idtag::Comment() const {
    return values::trimSpaces(comentario);
}
