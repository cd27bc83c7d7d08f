#include "media/iconetipoarquivo.h"

#include "platform/kit/recordlist.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

#include <array>

namespace media {
namespace {

// The last `n` characters of a name in upper case (a shorter name whole), without making a
// string: the rule runs once per listed file.
struct Fim {
    char16_t c[4] = {};
    int n = 0;

    Fim(QStringView nome, int quantos) {
        const QStringView fim = nome.right(quantos);
        n = int(fim.size());
        for (int i = 0; i < n; ++i)
            c[i] = QChar(fim[i]).toUpper().unicode();
    }
    bool operator==(const char* e) const {
        int i = 0;
        for (; i < n && e[i]; ++i) {
            if (c[i] != char16_t(e[i]))
                return false;
        }
        return i == n && !e[i];
    }
};

struct Grupo {
    int icone;
    const char* fins[5]; // the unused places are null
};

// The groups in the order they are tested; the sound group is handled before them.
const Grupo kGrupos[] = {
    {2, {"AVI", "MPG", "ASF"}},
    {4, {"BMP", "GIF", "JPG"}},
    {5, {"TXT", "LOG", "BIN"}},
    {6, {"INI", "SYS", "DAT", "INF"}},
    {7, {"BAT"}},
    {8, {"REG", "KEY"}},
    {9, {"TML", "HTM"}},
    {10, {"ZIP", "TAR", "RAR", "CAB", ".GZ"}},
    {11, {"PDF"}},
    {12, {"DOC", "RTF"}},
    {13, {"DLL", "OCX"}},
};

template <class Lista> bool umDe(const Fim& fim, const Lista& fins) {
    for (const char* f : fins) {
        if (f && fim == f)
            return true;
    }
    return false;
}

// The colour and letter of each icon, drawn as a small page.
struct Desenho {
    QColor cor;
    const char* letra;
};
const Desenho kDesenhos[kIcones] = {
    {QColor(0, 128, 0), "♪"},   {QColor(128, 0, 128), "▶"}, {QColor(128, 128, 128), ""},
    {QColor(0, 128, 192), "▲"}, {QColor(64, 64, 64), "T"},  {QColor(160, 120, 0), "⚙"},
    {QColor(0, 0, 0), ">"},     {QColor(0, 96, 160), "R"},  {QColor(0, 64, 192), "@"},
    {QColor(192, 128, 0), "Z"}, {QColor(192, 0, 0), "P"},   {QColor(0, 64, 160), "W"},
    {QColor(96, 96, 160), "D"},
};

QIcon desenhar(const Desenho& d) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // The page: white with a coloured border and a folded corner.
    g.setPen(QPen(d.cor, 1));
    g.setBrush(Qt::white);
    const QPointF pagina[] = {{2.5, 0.5}, {10.5, 0.5}, {13.5, 3.5}, {13.5, 15.5}, {2.5, 15.5}};
    g.drawPolygon(pagina, 5);
    g.drawLine(QPointF(10.5, 0.5), QPointF(10.5, 3.5));
    g.drawLine(QPointF(10.5, 3.5), QPointF(13.5, 3.5));
    if (*d.letra) {
        QFont f = g.font();
        f.setPixelSize(9);
        f.setBold(true);
        g.setFont(f);
        g.drawText(QRectF(2, 4, 12, 11), Qt::AlignCenter, QString::fromUtf8(d.letra));
    }
    g.end();
    return QIcon(p);
}

} // namespace

int iconeTipoArquivo(QStringView nome, FormaIcone forma) {
    const Fim fim(nome, 3);
    static const char* const kSom[] = {"MP3", "WAV", "WMA"};
    if (umDe(fim, kSom))
        return 1;
    if (forma == FormaIcone::Completa && fim == "MID")
        return 1;
    if (forma != FormaIcone::SemMidEMidi && Fim(nome, 4) == "MIDI")
        return 1;
    for (const Grupo& g : kGrupos) {
        if (umDe(fim, g.fins))
            return g.icone;
    }
    return 3;
}

QIcon iconeArquivo(int n) {
    if (n < 1 || n > kIcones)
        return QIcon();
    // Kept for the whole run: the pictures are made once, on first use.
    static auto* icones = new std::array<QIcon, kIcones>();
    QIcon& icone = (*icones)[n - 1];
    if (icone.isNull())
        icone = desenhar(kDesenhos[n - 1]);
    return icone;
}

namespace {

// The last four characters of a name in UTF-8 (a shorter name whole): all that the icon and
// the media type look at.
QByteArrayView fimUtf8(QByteArrayView nome) {
    qsizetype inicio = nome.size();
    for (int caracteres = 0; inicio > 0 && caracteres < 4; ++caracteres) {
        --inicio;
        while (inicio > 0 && (quint8(nome[inicio]) & 0xC0) == 0x80)
            --inicio;
    }
    return nome.sliced(inicio);
}

} // namespace

const TiposPorFim::Tipo& TiposPorFim::de(QByteArrayView nome) {
    const QByteArrayView fim = fimUtf8(nome);
    const std::string chave(fim.data(), size_t(fim.size()));
    auto i = porFim_.find(chave);
    if (i == porFim_.end()) {
        const QString texto = QString::fromUtf8(fim);
        const QByteArray midia = tipoMidia(texto).toUtf8();
        i = porFim_
                .emplace(chave, Tipo{iconeTipoArquivo(QStringView(texto), forma_),
                                     std::string(midia.constData(), size_t(midia.size()))})
                .first;
    }
    return i->second;
}

int iconeTipoArquivo(QByteArrayView nome, FormaIcone forma) {
    // Only the end of the name counts: its last four characters.
    const QByteArrayView fim = fimUtf8(nome);
    char16_t ascii[4] = {};
    bool soAscii = true;
    for (qsizetype i = 0; i < fim.size(); ++i) {
        soAscii = soAscii && quint8(fim[i]) < 0x80;
        if (soAscii)
            ascii[i] = char16_t(fim[i]);
    }
    if (soAscii)
        return iconeTipoArquivo(QStringView(ascii, fim.size()), forma);
    return iconeTipoArquivo(QString::fromUtf8(fim), forma);
}

int iconeDaLinha(const kit::RecordList* lista, int linha) {
    if (!lista || linha < 0 || linha >= lista->rowCount())
        return 0;
    const int n = lista->rowIcon(linha);
    return n >= 1 && n <= kIcones ? n : 0;
}

QString tipoMidia(const QString& nome) {
    const QStringView fim = QStringView(nome).right(3);
    QString tipo;
    tipo.reserve(8 + fim.size());
    tipo += QLatin1String("Arquivo ");
    for (QChar c : fim) {
        if (c.unicode() >= 0x80) // beyond ASCII an upper case may be longer ("ß" gives "SS")
            return QLatin1String("Arquivo ") + fim.toString().toUpper();
        tipo += c.toUpper();
    }
    return tipo;
}

QString tamanhoTexto(qint64 bytes) {
    const std::string texto = tamanhoUtf8(bytes);
    return QString::fromLatin1(texto.data(), qsizetype(texto.size()));
}

std::string tamanhoUtf8(qint64 bytes) {
    // Cents of a megabyte, rounded half up, shown with two decimals, "." between thousands
    // and "," before the decimals: the stored form of money (money.h).
    constexpr qint64 kMega = 1024 * 1024;
    const qint64 b = bytes < 0 ? 0 : bytes;
    const qint64 centavos = (b / kMega) * 100 + ((b % kMega) * 100 + kMega / 2) / kMega;
    char buffer[40];
    char* p = buffer + sizeof buffer;
    const auto por = [&p](char ch) { *--p = ch; };
    for (const char ch : {'B', 'M', ' '})
        por(ch);
    por(char('0' + centavos % 10));
    por(char('0' + centavos / 10 % 10));
    por(',');
    qint64 inteiro = centavos / 100;
    int digitos = 0;
    do {
        if (digitos > 0 && digitos % 3 == 0)
            por('.');
        por(char('0' + inteiro % 10));
        inteiro /= 10;
        ++digitos;
    } while (inteiro > 0);
    return std::string(p, size_t(buffer + sizeof buffer - p));
}

} // namespace media
