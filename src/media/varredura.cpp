#include "media/varredura.h"

#include "platform/ansiwriter.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

// The folders are read with the system's own directory calls: a drive of 100,000 files is
// listed with one directory read per folder and one status call per file, where the file
// types come from the directory entries themselves.

namespace media::varredura {
namespace {

struct FecharPasta {
    void operator()(DIR* d) const { closedir(d); }
};
using Pasta = std::unique_ptr<DIR, FecharPasta>;

// The bytes of the folders whose names are not UTF-8 (written by older systems), by the
// readable path the walk gave them: the walk goes on inside them by their real names.
QHash<QString, QByteArray>& bytesDasPastas() {
    static QHash<QString, QByteArray> t;
    return t;
}

QByteArray bytesDe(const QString& pasta) {
    const auto& t = bytesDasPastas();
    const auto i = t.constFind(pasta);
    return i != t.constEnd() ? i.value() : QFile::encodeName(pasta);
}

Pasta abrir(const QString& pasta) {
    return Pasta(opendir(bytesDe(pasta).constData()));
}

// A name as the user reads it: UTF-8, or else Windows-1252, so that no byte is lost and two
// names never read alike.
QString nomeLegivel(const char* nome) {
    const QByteArray bytes(nome);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    if (!utf8.hasError())
        return texto;
    return platform::AnsiWriter::decode(bytes);
}

bool oculto(const char* nome) {
    return nome[0] == '.';
}

// Whether an entry is a folder itself (a link to a folder is not), from the entry's own type
// when the file system gives it.
bool ehPasta(DIR* d, const dirent* e) {
    if (e->d_type != DT_UNKNOWN)
        return e->d_type == DT_DIR;
    struct stat st;
    return fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

QStringList subpastas(const QString& pasta) {
    QStringList nomes;
    const QByteArray bytesDaPasta = bytesDe(pasta);
    if (Pasta d = abrir(pasta)) {
        while (const dirent* e = readdir(d.get())) {
            if (oculto(e->d_name) || !ehPasta(d.get(), e))
                continue;
            const QString nome = nomeLegivel(e->d_name);
            const QString sub = caminho(pasta, nome);
            QByteArray bytes = bytesDaPasta;
            if (!bytes.endsWith('/'))
                bytes += '/';
            bytes += e->d_name;
            if (QFile::encodeName(sub) != bytes)
                bytesDasPastas().insert(sub, bytes);
            nomes << nome;
        }
    }
    // Made once: a collator is costly to set up, and a drive has many folders.
    static const QCollator ordem = [] {
        QCollator c{QLocale(QLocale::Portuguese, QLocale::Brazil)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    std::sort(nomes.begin(), nomes.end(),
              [](const QString& a, const QString& b) { return ordem.compare(a, b) < 0; });
    QStringList caminhos;
    caminhos.reserve(nomes.size());
    for (const QString& n : nomes)
        caminhos << caminho(pasta, n);
    return caminhos;
}

QString caminho(const QString& pasta, const QString& nome) {
    if (pasta.endsWith(QLatin1Char('/')))
        return pasta + nome;
    return pasta + QLatin1Char('/') + nome;
}

bool listarArquivos(const QString& pasta, const CadaArquivo& cada) {
    Pasta d = abrir(pasta);
    if (!d)
        return true;
    // The paths are the folder's readable path, a "/" and the name, written in one buffer.
    QByteArray caminhoUtf8 = pasta.toUtf8();
    if (!pasta.endsWith(QLatin1Char('/')))
        caminhoUtf8 += '/';
    const qsizetype base = caminhoUtf8.size();
    QByteArray convertido;
    while (const dirent* e = readdir(d.get())) {
        if (oculto(e->d_name))
            continue;
        if (e->d_type == DT_DIR)
            continue;
        // A link to a file counts as the file; a link to nothing is no file. A file whose
        // status cannot be read is still listed, without its length.
        struct stat st;
        const bool lido = fstatat(dirfd(d.get()), e->d_name, &st, 0) == 0;
        if (lido ? !S_ISREG(st.st_mode) : e->d_type != DT_REG)
            continue;
        // An ASCII name is its own UTF-8; any other goes through its readable form.
        QByteArrayView nome(e->d_name, qsizetype(std::strlen(e->d_name)));
        if (!std::all_of(nome.begin(), nome.end(), [](char c) { return quint8(c) < 0x80; })) {
            convertido = nomeLegivel(e->d_name).toUtf8();
            nome = convertido;
        }
        caminhoUtf8.truncate(base);
        caminhoUtf8 += nome;
        if (!cada(nome, caminhoUtf8, lido ? qint64(st.st_size) : 0, lido))
            return false;
    }
    return true;
}

bool legivel(const QString& pasta) {
    if (pasta.isEmpty())
        return false;
    const QFileInfo info(pasta);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

} // namespace media::varredura
