#include "media/frmmp3enc.h"

#include "comum/frmcarregando.h"
#include "platform/db/failure.h"
#include "platform/db/files.h"
#include "platform/process.h"
#include "platform/services.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtEndian>

#include <cerrno>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kInfo = QStringLiteral("Info");
const QString kErro = QStringLiteral("Erro");
const QString kPrefixoErro = QStringLiteral("Ocorreu o seguinte erro: ");

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setWordWrap(true);
    return l;
}

QLineEdit* caixa(QWidget* pai, const char* nome, QLabel* legenda) {
    auto* t = new QLineEdit(pai);
    t->setObjectName(QString::fromLatin1(nome));
    t->setReadOnly(true);
    legenda->setBuddy(t);
    return t;
}

QToolButton* botaoImagem(QWidget* pai, const char* nome, const QString& acessivel) {
    auto* b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setIcon(pai->style()->standardIcon(QStyle::SP_DirOpenIcon));
    b->setAutoRaise(true);
    b->setAccessibleName(acessivel);
    b->setToolTip(acessivel);
    return b;
}

// A path the encoder cannot take for one of its options, even when it begins with "-".
QString argumento(const QString& caminho) {
    return QFileInfo(caminho).isRelative() ? QStringLiteral("./") + caminho : caminho;
}

const QString kWavIlegivel = QStringLiteral(
    "O arquivo selecionado não é um arquivo WAV que o codificador consiga ler. São aceitos "
    "arquivos WAV com som PCM de 8, 16, 24 ou 32 bits ou de ponto flutuante de 32 bits, mono ou "
    "estéreo, de 8000 a 96000 Hz.");

quint16 u16(const QByteArray& b, int pos) {
    return qFromLittleEndian<quint16>(b.constData() + pos);
}

quint32 u32(const QByteArray& b, int pos) {
    return qFromLittleEndian<quint32>(b.constData() + pos);
}

// The "fmt " chunk of a sound the encoder reads: integer PCM of 8 to 32 bits or 32-bit float
// (plain or in the extensible form), one or two channels.
bool formatoLegivel(const QByteArray& fmt) {
    constexpr quint16 kPcm = 1;
    constexpr quint16 kFlutuante = 3;
    constexpr quint16 kExtensivel = 0xFFFE;
    quint16 formato = u16(fmt, 0);
    const quint16 canais = u16(fmt, 2);
    const quint32 taxa = u32(fmt, 4);
    const quint16 bits = u16(fmt, 14);
    if (formato == kExtensivel) {
        if (fmt.size() < 40)
            return false;
        formato = u16(fmt, 24); // the first field of the sub-format's GUID
    }
    const bool amostras =
        (formato == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
        (formato == kFlutuante && bits == 32);
    return amostras && (canais == 1 || canais == 2) && taxa >= 8000 && taxa <= 96000;
}

// Whether the file is a RIFF/WAVE file that the encoder reads: a readable "fmt " chunk
// followed by the sound's "data" chunk. The encoder itself takes anything, even text, as raw
// sound.
bool wavLegivel(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray riff = f.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return false;
    bool formato = false;
    for (;;) {
        const QByteArray cabecalho = f.read(8);
        if (cabecalho.size() < 8)
            return false;
        const QByteArray id = cabecalho.left(4);
        const quint32 tamanho = u32(cabecalho, 4);
        if (id == "data")
            return formato;
        if (id == "fmt ") {
            if (formato || tamanho < 16 || tamanho > 4096)
                return false;
            const QByteArray fmt = f.read(tamanho);
            if (fmt.size() != qsizetype(tamanho) || !formatoLegivel(fmt))
                return false;
            formato = true;
            if (tamanho % 2 != 0)
                f.read(1);
        } else if (!f.seek(f.pos() + qint64(tamanho) + qint64(tamanho % 2))) {
            return false;
        }
    }
}

// Whether both paths name one file: the encoder would write over the file it reads.
bool mesmoArquivo(const QString& a, const QString& b) {
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (fa.absoluteFilePath() == fb.absoluteFilePath())
        return true;
    const QString ca = fa.canonicalFilePath();
    return !ca.isEmpty() && ca == fb.canonicalFilePath();
}

// In place of a system error: the path names something other than a file or a folder.
constexpr int kNaoEArquivo = -1;

// The MP3 file could not be written: the system's reason, in the words of the saved lists.
QString naoGravou(int erro) {
    return QStringLiteral("não foi possível gravar o arquivo MP3: %1.")
        .arg(erro == kNaoEArquivo ? QStringLiteral("o caminho não é de um arquivo")
                                  : db::describeSystemError(erro));
}

// Why the file the MP3 is to replace may not be replaced, by the system's own check of this
// user's rights: a folder or a device is no MP3 file, and a file that may only be read is kept
// as the system would keep it from any other save. 0 when there is no such file or it may be
// replaced.
int recusaDoAlvo(const QString& alvo) {
    const QByteArray nome = QFile::encodeName(alvo);
    struct stat st {};
    if (::stat(nome.constData(), &st) != 0)
        return 0;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return kNaoEArquivo; // a device or a pipe is never replaced
    return db::fileRefusesWriting(alvo);
}

// The program's own mark in the name of the file the encoder writes (after ownNameBeside's).
const QString kMarcaMp3 = QStringLiteral("mp3-");

// The file the encoder writes: ".<name>.pandorim-mp3-XXXXXX" beside the chosen one (the
// program's own mark, then six letters or digits at random), a name no user gives a file. It
// takes the chosen file's place only once the encoder has written it; otherwise it is removed
// and the old file stays as it was. It is held locked while the conversion lives: a conversion
// cut short (the program killed, the computer off) leaves it unlocked, and the next conversion
// to the same file removes it; another program's conversion still under way keeps its own.
class Mp3Temporario {
public:
    Mp3Temporario() = default;
    ~Mp3Temporario() { descartar(); }
    Mp3Temporario(const Mp3Temporario&) = delete;
    Mp3Temporario& operator=(const Mp3Temporario&) = delete;

    // Removes what conversions to `alvo` cut short left beside it, then creates the file
    // there, locked; 0, or the system's error that refused it.
    int criar(const QString& alvo) {
        db::removeOwnLeftovers(alvo, kMarcaMp3);
        QString nome;
        const int fd = db::createOwnLockedBeside(alvo, kMarcaMp3, 0666, &nome);
        if (fd < 0)
            return errno;
        fd_ = fd;
        arquivo_ = QFile::encodeName(nome);
        return 0;
    }

    QString caminho() const { return QFile::decodeName(arquivo_); }

    // Whether the encoder left a file with something in it under the name.
    bool escrito() const {
        struct stat st {};
        return nossa() && ::fstat(fd_, &st) == 0 && st.st_size > 0;
    }

    // Why the encoder could not write the file, as the system answers a write of it now: a
    // full disk (ENOSPC, EDQUOT), a disk error. 0 when the write goes through, so that the
    // encoder failed for another reason, or when nothing can be learnt.
    int porQueNaoGravou() const {
        struct stat st {};
        if (fd_ < 0 || ::fstat(fd_, &st) != 0)
            return 0;
        // More than the encoder writes at once: a disk that refused its last write has not
        // this much left either.
        qint64 sondagem = 64 * 1024;
        // The encoder inherits this program's limit on a file's size. A file that reached it
        // was cut there; a write past it would end this program too (SIGXFSZ).
        rlimit limite{};
        if (::getrlimit(RLIMIT_FSIZE, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY) {
            if (rlim_t(st.st_size) >= limite.rlim_cur)
                return EFBIG;
            sondagem = qMin(sondagem, qint64(limite.rlim_cur - rlim_t(st.st_size)));
        }
        const QByteArray zeros(sondagem, '\0');
        for (qint64 feito = 0; feito < sondagem;) {
            const ssize_t n = ::pwrite(fd_, zeros.constData() + feito, size_t(sondagem - feito),
                                       off_t(st.st_size + feito));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return errno;
            if (n == 0)
                return 0;
            feito += n;
        }
        return 0;
    }

    // Puts the written file in the place of `alvo`, with the old file's permissions; 0, or the
    // system's error (the file is then removed).
    int porNoLugar(const QString& alvo) {
        if (!nossa())
            return ENOENT;
        db::takePermissionsOf(caminho(), alvo);
        if (::fsync(fd_) != 0 || ::rename(arquivo_.constData(), QFile::encodeName(alvo)) != 0) {
            const int e = errno;
            descartar();
            return e;
        }
        ::close(fd_);
        fd_ = -1;
        arquivo_.clear();
        db::syncFolder(QFileInfo(alvo).absolutePath());
        return 0;
    }

    // Removes the file, if the name is still the one this program made.
    void descartar() {
        if (fd_ < 0)
            return;
        if (nossa())
            ::unlink(arquivo_.constData());
        ::close(fd_);
        fd_ = -1;
        arquivo_.clear();
    }

private:
    // Whether the name still names the file made here.
    bool nossa() const { return fd_ >= 0 && db::stillNames(fd_, arquivo_); }

    int fd_ = -1;
    QByteArray arquivo_;
};

// Why the conversion failed, for the message; "" when the MP3 file was written.
QString motivoFalha(const platform::ProcessResult& r, const Mp3Temporario& saida) {
    if (!r.started)
        return QStringLiteral("não foi possível iniciar o codificador (%1).").arg(r.error);
    const bool escrito = saida.escrito();
    if (!r.crashed && r.exitCode == 0 && escrito)
        return QString();
    if (const int erro = saida.porQueNaoGravou())
        return naoGravou(erro);
    if (r.crashed)
        return QStringLiteral("o codificador foi interrompido antes de terminar.");
    if (r.exitCode != 0)
        return QStringLiteral("o codificador terminou com o código de erro %1.").arg(r.exitCode);
    return QStringLiteral("o arquivo MP3 não foi criado.");
}

} // namespace

frmmp3enc::frmmp3enc(QWidget* parent) : kit::Form(parent) {
    setObjectName(QStringLiteral("frmmp3enc"));
    setWindowTitle(QStringLiteral("WAV para MP3"));
    resize(520, 330);

    Label1 = rotulo(this, "Label1", QStringLiteral("Encoder de MP3"));
    QFont titulo = Label1->font();
    titulo.setBold(true);
    titulo.setPointSizeF(titulo.pointSizeF() * 1.5);
    Label1->setFont(titulo);
    Label2 = rotulo(this, "Label2", QStringLiteral("Conversor de arquivos WAV para MP3"));
    Label3 = rotulo(this, "Label3", QStringLiteral("Arquivo WAV:"));
    txtwav = caixa(this, "txtwav", Label3);
    cmdlocalwav = botaoImagem(this, "cmdlocalwav", QStringLiteral("Escolher arquivo WAV"));
    Label6 = rotulo(this, "Label6",
                    QStringLiteral("Clique no ícone ao lado para carregar o arquivo wav que deseja "
                                   "converter."));
    Label5 = rotulo(this, "Label5", QStringLiteral("Local para salvar:"));
    txtmp3 = caixa(this, "txtmp3", Label5);
    cmdlocalmp3 = botaoImagem(this, "cmdlocalmp3", QStringLiteral("Escolher local do MP3"));
    Label7 = rotulo(this, "Label7",
                    QStringLiteral("Clique no ícone ao lado para selecionar o local onde deseja "
                                   "salvar o arquivo convertido em mp3."));
    Label4 = rotulo(this, "Label4",
                    QStringLiteral("Os arquivos são codificados no padrão 128Kbps (44100Hz)"));
    cmdconverter = new QPushButton(QStringLiteral("Converter para MP3"), this);
    cmdconverter->setObjectName(QStringLiteral("cmdconverter"));
    cmdsair = new QPushButton(QStringLiteral("Sair"), this);
    cmdsair->setObjectName(QStringLiteral("cmdsair"));

    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(Label2);
    auto* g = new QGridLayout;
    g->addWidget(Label3, 0, 0);
    g->addWidget(txtwav, 0, 1);
    g->addWidget(cmdlocalwav, 0, 2);
    g->addWidget(Label6, 1, 1, 1, 2);
    g->addWidget(Label5, 2, 0);
    g->addWidget(txtmp3, 2, 1);
    g->addWidget(cmdlocalmp3, 2, 2);
    g->addWidget(Label7, 3, 1, 1, 2);
    g->setColumnStretch(1, 1);
    v->addLayout(g);
    v->addStretch(1);
    v->addWidget(Label4);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmdconverter);
    botoes->addWidget(cmdsair);
    v->addLayout(botoes);

    connect(cmdlocalwav, &QToolButton::clicked, this, [this] { escolherWav(); });
    connect(cmdlocalmp3, &QToolButton::clicked, this, [this] { escolherMp3(); });
    connect(cmdconverter, &QPushButton::clicked, this, [this] { converter(); });
    connect(cmdsair, &QPushButton::clicked, this, [this] { kit::unloadForm(this); });
}

void frmmp3enc::loadEvent() {
    loadBackground();
}

QString frmmp3enc::arquivoEncoder() {
    return platform::programFolder().file(QStringLiteral("encoder"));
}

void frmmp3enc::escolherWav() {
    // A cancelled dialog gives "", which empties the box.
    txtwav->setText(
        platform::fileDialog().openFile(QStringLiteral("Selecione o arquivo WAV que deseja "
                                                       "converter"),
                                        QStringLiteral("Arquivo de som WAV|*.wav"), this));
}

void frmmp3enc::escolherMp3() {
    txtmp3->setText(
        platform::fileDialog().saveFile(QStringLiteral("Selecione o local para salvar o arquivo"),
                                        QStringLiteral("Arquivo de som MP3|*.mp3"), this));
}

void frmmp3enc::converter() {
    if (convertendo)
        return;
    auto& msg = platform::messageBox();
    const QString wav = txtwav->text();
    const QString mp3 = txtmp3->text();
    if (wav.isEmpty() || mp3.isEmpty()) {
        msg.show(platform::MsgIcon::Exclamation, kInfo,
                 QStringLiteral("O arquivo WAV e o local para salvar o arquivo MP3 devem ser "
                                "selecionados!"),
                 platform::MsgButtons::Ok, this);
        return;
    }
    const QString encoder = arquivoEncoder();
    const QFileInfo infoEncoder(encoder);
    if (!infoEncoder.isFile() || infoEncoder.size() == 0) {
        msg.show(platform::MsgIcon::Critical, QStringLiteral("Erro Interno"),
                 QStringLiteral("Não foi possível codificar o arquivo, ocorreu um erro interno, a "
                                "reinstalação do software pode corrigir o problema!"),
                 platform::MsgButtons::Ok, this);
        return;
    }
    // Only a normal file will do: a folder, or a hidden file, counts as missing.
    const QFileInfo infoWav(wav);
    if (!infoWav.isFile() || infoWav.isHidden()) {
        msg.show(platform::MsgIcon::Critical, kErro,
                 QStringLiteral("O arquivo selecionado não foi encontrado ou não é um arquivo WAV "
                                "válido!"),
                 platform::MsgButtons::Ok, this);
        return;
    }
    if (!wavLegivel(wav)) {
        msg.show(platform::MsgIcon::Critical, kErro, kWavIlegivel, platform::MsgButtons::Ok, this);
        return;
    }
    if (mesmoArquivo(wav, mp3)) {
        msg.show(platform::MsgIcon::Exclamation, kInfo,
                 QStringLiteral("O arquivo MP3 não pode ser salvo sobre o arquivo WAV "
                                "selecionado!"),
                 platform::MsgButtons::Ok, this);
        return;
    }

    // The MP3 goes where the path leads, through any link; the encoder writes it beside that
    // file first.
    const QString alvo = db::followLinks(mp3);
    Mp3Temporario saida;
    int recusa = recusaDoAlvo(alvo);
    if (recusa == 0)
        recusa = saida.criar(alvo);
    if (recusa != 0) {
        msg.show(platform::MsgIcon::Critical, kErro, kPrefixoErro + naoGravou(recusa),
                 platform::MsgButtons::Ok, this);
        return;
    }

    convertendo = true;
    QPointer<frmmp3enc> self(this);
    auto* progresso = kit::showForm<frmcarregando>();
    progresso->lbltexto->setText(
        QStringLiteral("Aguarde enquanto o software converte o arquivo WAV selecionado para MP3"
                       "\r\nEste processo pode demorar dependendo do tamanho do arquivo e da "
                       "configuração do seu sistema.\r\n\r\nPor favor aguarde ..."));
    progresso->Label1->setText(QStringLiteral("Convertendo arquivo..."));
    progresso->setWindowTitle(QStringLiteral("Convertendo WAV em MP3"));
    progresso->cmdcancelar->setVisible(false);
    // Once, so that the progress window paints before the wait.
    QCoreApplication::processEvents();

    const platform::ProcessResult r =
        platform::processRunner().run(encoder, {argumento(wav), saida.caminho()}, 500);
    QString falha = motivoFalha(r, saida);
    if (falha.isEmpty()) {
        if (const int erro = saida.porNoLugar(alvo))
            falha = naoGravou(erro);
    }
    saida.descartar();

    // The progress window stays above the others: it goes first, so the message is seen.
    kit::unloadForm(kit::loadedForm<frmcarregando>());
    QWidget* dono = self.data();
    if (falha.isEmpty())
        msg.show(platform::MsgIcon::Information, QStringLiteral("Convertido"),
                 QStringLiteral("O arquivo foi criado com sucesso em ") + mp3,
                 platform::MsgButtons::Ok, dono);
    else
        msg.show(platform::MsgIcon::Critical, kErro, kPrefixoErro + falha, platform::MsgButtons::Ok,
                 dono);
    if (self)
        self->convertendo = false;
}
