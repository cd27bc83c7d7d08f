#pragma once
// Reads the ID3v1 tag of an MP3 file: the 128-byte block at the end of the file. Setting the
// file name reads the tag at once; the getters then give its fields. The file is never written
// and is not kept open; ID3v2 tags at the start of a file are not read.
//
//     idtag tag;
//     tag.setFilename("/música/faixa.mp3");
//     ui->titulo->setText(tag.Title());

#include <QString>
#include <QStringList>

class idtag {
public:
    // The file name as it was set.
    QString Filename() const { return nomeArquivo; }
    // Stores the name and reads its tag. A path that names no file, or no ".mp3", ".mp2" or
    // ".mp1" anywhere in it, changes nothing else. A file without a tag (or shorter than 128
    // bytes) gives the title "notieneid3" and empty other fields. Returns false only when the
    // file exists but cannot be read; every field but the name is then empty.
    bool setFilename(const QString& caminho);

    // The fields with the blanks around them removed; NUL characters that pad a field stay.
    QString Title() const;
    QString Artist() const;
    QString Genre() const;
    QString Album() const;
    QString Year() const;
    QString Comment() const;

    // The genre names, indexed by the genre number of the tag (0 to 147).
    static QStringList generos();

private:
    static bool arquivoValido(const QString& caminho);

    QString nomeArquivo;
    QString titulo;
    QString artista;
    QString album;
    QString comentario;
    QString ano;
    QString genero;
    QStringList listaGeneros;
};
