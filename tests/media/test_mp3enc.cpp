// The WAV-to-MP3 tool: its checks, its run of the encoder and what it leaves on disk.
#include "comum/frmcarregando.h"
#include "environment.h"
#include "fakeprocess.h"
#include "media/frmmp3enc.h"
#include "noaccess.h"
#include "otherprocess.h"
#include "platform/db/files.h"
#include "platform/kit/form.h"
#include "smalldisk.h"
#include "writelimit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QtEndian>

#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace testing_support;
using platform::MsgIcon;

namespace {

const QString kFaltaArquivo =
    u"O arquivo WAV e o local para salvar o arquivo MP3 devem ser selecionados!"_s;
const QString kErroInterno = u"Não foi possível codificar o arquivo, ocorreu um erro interno, a "
                             "reinstalação do software pode corrigir o problema!"_s;
const QString kWavAusente =
    u"O arquivo selecionado não foi encontrado ou não é um arquivo WAV válido!"_s;
const QString kWavIlegivel =
    u"O arquivo selecionado não é um arquivo WAV que o codificador consiga ler. São aceitos "
    "arquivos WAV com som PCM de 8, 16, 24 ou 32 bits ou de ponto flutuante de 32 bits, mono ou "
    "estéreo, de 8000 a 96000 Hz."_s;
const QString kMesmoArquivo =
    u"O arquivo MP3 não pode ser salvo sobre o arquivo WAV selecionado!"_s;

// Opens the file for writing, emptying any old content, and returns true only when every byte was
// written. Callers wrap it in QVERIFY, so a failed setup stops the test before the form is
// touched.
bool escrever(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A WAV file of a 440 Hz tone: integer samples of `bits` bits, or 32-bit float samples when
// `formato` is 3 (formato 0xFFFE: the extensible form of 16-bit samples).
QByteArray wav(int bits, int canais, int taxa, double segundos, quint16 formato = 1) {
    // The sample count is per channel, rounded. For example, 44100 Hz for 0.1 s gives 4410. Each
    // pass of the outer loop writes one sample for every channel, so the channels come out
    // interleaved.
    const int amostras = int(std::lround(taxa * segundos));
    auto u32 = [](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        return QByteArray(b, 4);
    };
    auto u16 = [](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        return QByteArray(b, 2);
    };
    QByteArray dados;
    for (int i = 0; i < amostras; ++i) {
        // The amplitude is a quarter of full scale, so no sample reaches the limits of any sample
        // width.
        const double v = 0.25 * std::sin(2 * M_PI * 440 * i / taxa);
        for (int c = 0; c < canais; ++c) {
            if (formato == 3) {
                const float f = float(v);
                quint32 x = 0;
                std::memcpy(&x, &f, 4);
                dados += u32(x);
            } else if (bits == 8) {
                // Eight-bit samples are unsigned and centred on 128. A quarter of 127 is about 32,
                // so the tone swings roughly between 96 and 160.
                dados += char(quint8(128 + std::lround(v * 127)));
            } else {
                // Scales to the largest positive value of the width. For 16 bits that is 32767 ×
                // 0.25 ≈ 8192. The little-endian 32-bit form keeps two's complement, and left(bits
                // / 8) keeps its low bytes: three for 24-bit samples.
                const qint64 x = std::llround(v * double((qint64(1) << (bits - 1)) - 1));
                dados += u32(quint32(x)).left(bits / 8);
            }
        }
    }
    // Bytes per instant across all channels. For example, 16-bit stereo gives 4, and at 44100 Hz
    // the byte rate field becomes 176400.
    const int bloco = canais * bits / 8;
    QByteArray fmt = u16(formato) + u16(quint16(canais)) + u32(quint32(taxa)) +
                     u32(quint32(taxa * bloco)) + u16(quint16(bloco)) + u16(quint16(bits));
    // The extensible form appends a 22-byte extension: the valid bits, a channel mask chosen by
    // the channel count, and the sub-format.
    if (formato == 0xFFFE)
        fmt += u16(22) + u16(quint16(bits)) + u32(canais == 2 ? 3 : 4) + u16(1) +
               QByteArray::fromHex("000000001000800000aa00389b71");
    QByteArray w = "RIFF" + u32(quint32(4 + 8 + fmt.size() + 8 + dados.size())) + "WAVE";
    w += "LIST" + u32(4) + "INFO"; // a chunk the reader steps over
    // The "fmt " header sits at byte 24 and its body at byte 32, after the 12-byte RIFF header and
    // the 12-byte LIST chunk. encoderChecksBeforeStarting patches and cuts files at these offsets.
    w += "fmt " + u32(quint32(fmt.size())) + fmt;
    w += "data" + u32(quint32(dados.size())) + dados;
    return w;
}

// A short mono WAV file: 16-bit samples at 44100 Hz, a tenth of a second.
QByteArray wavCurto() {
    // Gives 4410 samples of 2 bytes, 8820 bytes of sound. It is the valid input of most tests and
    // the size the "mesmo" case expects the WAV to keep.
    return wav(16, 1, 44100, 0.1);
}

// lerMp3 fills this in. ok is set only when at least one audio frame was counted, and erro is
// filled only when a header fails the check.
struct Mp3 {
    bool ok = false;
    QString erro;
    int quadros = 0;     // audio frames, the information frame aside
    double segundos = 0; // what a player plays: the frames less the encoder's delay and padding
};

// Walks the frames of an MP3 file written by the encoder: every one must be MPEG-1 layer III
// at 128 kbit/s and 44100 Hz.
Mp3 lerMp3(const QByteArray& b) {
    Mp3 r;
    qsizetype i = 0;
    // Steps over an ID3v2 tag: 10 header bytes plus a size built from four 7-bit bytes. For
    // example, size bytes 00 00 02 01 give 2 × 128 + 1 = 257, so the first frame is read at byte
    // 267.
    if (b.startsWith("ID3") && b.size() >= 10)
        i = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
    int atraso = 0, enchimento = 0;
    bool primeiro = true;
    // The walk ends when fewer than 4 bytes remain. The first header that is not the expected one
    // ends it at once with ok left false, even after good frames.
    while (i + 4 <= b.size()) {
        const quint32 h = qFromBigEndian<quint32>(b.constData() + i);
        const quint32 versao = (h >> 19) & 3, camada = (h >> 17) & 3, taxa = (h >> 12) & 15,
                      amostragem = (h >> 10) & 3;
        // Per the MPEG audio header layout, this requires the 11 sync bits, version 3 (MPEG-1),
        // layer bits 1 (Layer III), bitrate index 9 (128 kbit/s) and sampling index 0 (44100 Hz).
        if ((h >> 21) != 0x7ff || versao != 3 || camada != 1 || taxa != 9 || amostragem != 0) {
            r.erro = u"frame at %1: header %2"_s.arg(i).arg(h, 8, 16);
            return r;
        }
        // 144 × 128000 / 44100 is 417 in integer arithmetic, plus 1 when the padding bit is set,
        // so every frame is 417 or 418 bytes long.
        const qsizetype tamanho = 144 * 128000 / 44100 + ((h >> 9) & 1);
        const QByteArray quadro = b.mid(i, tamanho);
        // Only the first frame can be taken for the information frame, and it is not counted. Any
        // later frame holding those words still counts as audio.
        if (primeiro && (quadro.contains("Info") || quadro.contains("Xing"))) {
            const qsizetype l = quadro.indexOf("LAME");
            // Reads the delay and padding only when the three bytes after the 21st byte past
            // "LAME" lie inside the frame. Otherwise both stay 0.
            if (l >= 0 && l + 24 <= quadro.size()) {
                const auto d = [&](int k) { return int(quint8(quadro[l + 21 + k])); };
                // The delay is the first byte and the high half of the second, 12 bits in all. The
                // padding is the low half of the second and all of the third.
                atraso = d(0) << 4 | d(1) >> 4;
                enchimento = (d(1) & 15) << 8 | d(2);
            }
        } else {
            ++r.quadros;
        }
        primeiro = false;
        i += tamanho;
    }
    // Each frame holds 1152 samples per channel. For example, 50 frames with delay 576 and padding
    // 1000 give (57600 − 1576) / 44100 ≈ 1.27 s.
    r.segundos = (r.quadros * 1152.0 - atraso - enchimento) / 44100.0;
    r.ok = r.quadros > 0;
    return r;
}

// Puts the program's encoder into the test's program folder.
bool colocarEncoder(const TestEnvironment& env) {
    // Any earlier copy is removed first because QFile::copy does not overwrite an existing file.
    // The copy is left readable, writable and runnable by its owner only.
    const QString destino = env.programFolder() + u"/encoder"_s;
    QFile::remove(destino);
    return QFile::copy(TestEnvironment::builtProgramFolder() + u"/encoder"_s, destino) &&
           QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
}

QByteArray conteudo(const QString& caminho) {
    QFile f(caminho);
    // A missing or unreadable file yields a marker instead of an empty array, so it can never
    // match an expected empty or real content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// Every name in a folder, hidden ones too: what a conversion left there.
QStringList nomesEm(const QString& pasta) {
    // Names come sorted by name; tests that compare with a literal list rely on that order.
    return QDir(pasta).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Whether `caminho` is a name the encoder's output has while it is written beside `mp3`.
bool temporarioDe(const QString& caminho, const QString& mp3) {
    // The name must be "." + the MP3's name + ".pandorim-mp3-" + six more characters, in the MP3's
    // folder. For example, "musica.mp3" (10 characters) matches ".musica.mp3.pandorim-mp3-Abcdef"
    // (31 characters).
    const QFileInfo t(caminho), m(mp3);
    return t.absolutePath() == m.absolutePath() &&
           t.fileName().startsWith(u"."_s + m.fileName() + u".pandorim-mp3-"_s) &&
           t.fileName().size() == m.fileName().size() + 21;
}

// Also unloads the progress form in case a conversion left it loaded. It then runs pending
// deferred deletions so no widget of this test survives into the next.
void descarregar(QWidget* w) {
    kit::unloadForm(w);
    kit::unloadForm(kit::loadedForm<frmcarregando>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What makes this test program, run again, the organizer of another process that converts one
// WAV file (ConversaoFilha): its program folder, the WAV and the MP3; and its temporary files.
constexpr char kPastaFilha[] = "PANDORIM_TESTE_MP3_PASTA";
// main runs ConversaoFilha instead of Mp3EncTest when the first of these variables is set.
constexpr char kWavFilha[] = "PANDORIM_TESTE_MP3_WAV";
constexpr char kMp3Filha[] = "PANDORIM_TESTE_MP3_DESTINO";
// Points the child's temporary files at a folder inside the scratch area.
constexpr char kTemporarios[] = "TMPDIR";

} // namespace

// Each slot builds its own TestEnvironment. Slots that start with a FakeProcessRunner read back
// what the form asked it to run; the others run the real encoder and check for lame on the path.
class Mp3EncTest : public QObject {
    Q_OBJECT
private slots:
    void encoderChecksBeforeStarting_data();
    void encoderChecksBeforeStarting();
    void encoderDialogsFillAndEmptyTheBoxes();
    void encoderRunsWithArgumentListAndWaits();
    void encoderFailureIsNotSuccess_data();
    void encoderFailureIsNotSuccess();
    void encoderRealConversion();
    void encoderFailureKeepsTheOldMp3_data();
    void encoderFailureKeepsTheOldMp3();
    void encoderOutputIs128kbps44kHzOfTheSameLength_data();
    void encoderOutputIs128kbps44kHzOfTheSameLength();
    void encoderEndsWithItsProgramAndItsFileGoesNextTime();
};

// The organizer in another process (runThisProgramAgain): converts the WAV file its
// environment names, and is killed while the encoder writes.
class ConversaoFilha : public QObject {
    Q_OBJECT
private slots:
    // The click blocks until the conversion ends. The parent kills this process with SIGKILL while
    // the encoder writes, so descarregar is reached only if the conversion finishes first.
    void converterAteSerEncerrada() {
        TestEnvironment env(false);
        // Takes the parent's program folder, where the parent copied the encoder, so the form
        // finds it there.
        env.folder.folder = qEnvironmentVariable(kPastaFilha);
        auto* w = kit::showForm<frmmp3enc>();
        w->txtwav->setText(qEnvironmentVariable(kWavFilha));
        w->txtmp3->setText(qEnvironmentVariable(kMp3Filha));
        QTest::mouseClick(w->cmdconverter, Qt::LeftButton);
        descarregar(w);
    }
};

// caso picks one change to a valid setup. titulo, icone and texto describe the single message that
// change must bring.
void Mp3EncTest::encoderChecksBeforeStarting_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<int>("icone");
    QTest::addColumn<QString>("texto");
    const int exclamacao = int(MsgIcon::Exclamation);
    const int critico = int(MsgIcon::Critical);
    QTest::newRow("both empty") << "vazios"
                                << "Info" << exclamacao << kFaltaArquivo;
    QTest::newRow("only WAV") << "sóWav"
                              << "Info" << exclamacao << kFaltaArquivo;
    QTest::newRow("only MP3") << "sóMp3"
                              << "Info" << exclamacao << kFaltaArquivo;
    QTest::newRow("no encoder") << "semEncoder"
                                << "Erro Interno" << critico << kErroInterno;
    QTest::newRow("empty encoder") << "encoderVazio"
                                   << "Erro Interno" << critico << kErroInterno;
    QTest::newRow("WAV deleted") << "wavApagado"
                                 << "Erro" << critico << kWavAusente;
    QTest::newRow("WAV hidden") << "wavOculto"
                                << "Erro" << critico << kWavAusente;
    QTest::newRow("WAV is a folder") << "wavPasta"
                                     << "Erro" << critico << kWavAusente;
    QTest::newRow("text named .wav") << "texto"
                                     << "Erro" << critico << kWavIlegivel;
    QTest::newRow("64-bit float WAV") << "flutuante64"
                                      << "Erro" << critico << kWavIlegivel;
    QTest::newRow("WAV without its sound data") << "semDados"
                                                << "Erro" << critico << kWavIlegivel;
    QTest::newRow("MP3 over the WAV") << "mesmo"
                                      << "Info" << exclamacao << kMesmoArquivo;
}

void Mp3EncTest::encoderChecksBeforeStarting() {
    QFETCH(QString, caso);
    QFETCH(QString, titulo);
    QFETCH(int, icone);
    QFETCH(QString, texto);
    // The encoder copy, a valid WAV and both paths are set first. Each case then breaks one thing,
    // so the message shows which check caught it.
    TestEnvironment env;
    FakeProcessRunner runner;
    QVERIFY(colocarEncoder(env));
    const QString wav = env.scratch(u"minha música.wav"_s);
    QVERIFY(escrever(wav, wavCurto()));
    auto* w = kit::showForm<frmmp3enc>();
    w->txtwav->setText(wav);
    w->txtmp3->setText(env.scratch(u"saída.mp3"_s));

    if (caso == u"vazios"_s) {
        w->txtwav->clear();
        w->txtmp3->clear();
    } else if (caso == u"sóWav"_s) {
        w->txtmp3->clear();
    } else if (caso == u"sóMp3"_s) {
        w->txtwav->clear();
    } else if (caso == u"semEncoder"_s) {
        QVERIFY(QFile::remove(env.programFolder() + u"/encoder"_s));
    } else if (caso == u"encoderVazio"_s) {
        QVERIFY(escrever(env.programFolder() + u"/encoder"_s, QByteArray()));
    } else if (caso == u"wavApagado"_s) {
        QVERIFY(QFile::remove(wav));
    } else if (caso == u"wavOculto"_s) {
        const QString oculto = env.scratch(u".oculto.wav"_s);
        QVERIFY(escrever(oculto, wavCurto()));
        w->txtwav->setText(oculto);
    } else if (caso == u"wavPasta"_s) {
        QVERIFY(QDir().mkpath(env.scratch(u"pasta.wav"_s)));
        w->txtwav->setText(env.scratch(u"pasta.wav"_s));
    } else if (caso == u"texto"_s) {
        QVERIFY(escrever(wav, "isto não é som\n"));
    } else if (caso == u"flutuante64"_s) {
        QByteArray bytes = ::wav(32, 1, 44100, 0.05, 3);
        // Byte 24 + 8 + 14 is the bits-per-sample field of the "fmt " body. It turns a 32-bit
        // float file into a claimed 64-bit float one.
        bytes[12 + 12 + 8 + 14] = 64; // bits per sample in the "fmt " chunk
        QVERIFY(escrever(wav, bytes));
    } else if (caso == u"semDados"_s) {
        // Keeps the RIFF header, the LIST chunk and the 16-byte "fmt " body, and cuts the "data"
        // chunk.
        QVERIFY(escrever(wav, wavCurto().left(12 + 12 + 8 + 16)));
    } else if (caso == u"mesmo"_s) {
        // Another spelling of the same file: the encoder would write over what it reads.
        w->txtmp3->setText(env.scratch(u"../scratch/./minha música.wav"_s));
    }

    QTest::mouseClick(w->cmdconverter, Qt::LeftButton);
    // Exactly one message must come from each case, with no encoder run recorded and no progress
    // form left.
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].title, titulo);
    QCOMPARE(int(env.messages.shown[0].icon), icone);
    QCOMPARE(env.messages.shown[0].text, texto);
    QVERIFY(runner.runs.isEmpty());
    QVERIFY(!kit::loadedForm<frmcarregando>());
    if (caso == u"mesmo"_s)
        QCOMPARE(QFile(wav).size(), wavCurto().size());
    descarregar(w);
}

void Mp3EncTest::encoderDialogsFillAndEmptyTheBoxes() {
    TestEnvironment env;
    auto* w = kit::showForm<frmmp3enc>();
    // Read-only boxes mean the path dialogs are the user's only way to fill them.
    QVERIFY(w->txtwav->isReadOnly());
    QVERIFY(w->txtmp3->isReadOnly());
    // The answers are taken in order: a path, then an empty answer, for each dialog. The empty
    // answer is expected to empty the box as well.
    env.files.answers = {u"/músicas/a b.wav"_s, u""_s, u"/saída/c d.mp3"_s, u""_s};
    QTest::mouseClick(w->cmdlocalwav, Qt::LeftButton);
    QCOMPARE(w->txtwav->text(), u"/músicas/a b.wav"_s);
    QTest::mouseClick(w->cmdlocalwav, Qt::LeftButton);
    QCOMPARE(w->txtwav->text(), QString());
    QTest::mouseClick(w->cmdlocalmp3, Qt::LeftButton);
    QCOMPARE(w->txtmp3->text(), u"/saída/c d.mp3"_s);
    QTest::mouseClick(w->cmdlocalmp3, Qt::LeftButton);
    QCOMPARE(w->txtmp3->text(), QString());

    // Four dialogs were asked for. Only the first of each kind is checked for its title and
    // filter.
    QCOMPARE(env.files.calls.size(), 4);
    QCOMPARE(env.files.calls[0].kind, u"open"_s);
    QCOMPARE(env.files.calls[0].title, u"Selecione o arquivo WAV que deseja converter"_s);
    QCOMPARE(env.files.calls[0].filter, u"Arquivo de som WAV|*.wav"_s);
    QCOMPARE(env.files.calls[2].kind, u"save"_s);
    QCOMPARE(env.files.calls[2].title, u"Selecione o local para salvar o arquivo"_s);
    QCOMPARE(env.files.calls[2].filter, u"Arquivo de som MP3|*.mp3"_s);
    QVERIFY(env.messages.shown.isEmpty());
    descarregar(w);
}

void Mp3EncTest::encoderRunsWithArgumentListAndWaits() {
    TestEnvironment env;
    FakeProcessRunner runner;
    QVERIFY(colocarEncoder(env));
    // Quotes, "$HOME" and "; rm -rf" would change meaning if passed through a shell. The run must
    // receive the paths exactly as typed, as separate arguments.
    QVERIFY(QDir().mkpath(env.scratch(u"pasta com \"aspas\" e $HOME"_s)));
    const QString wav = env.scratch(u"pasta com \"aspas\" e $HOME/faixa 1; rm -rf.wav"_s);
    const QString mp3 = env.scratch(u"pasta com \"aspas\" e $HOME/faixa 1.mp3"_s);
    QVERIFY(escrever(wav, wavCurto()));
    auto* w = kit::showForm<frmmp3enc>();
    w->txtwav->setText(wav);
    w->txtmp3->setText(mp3);

    bool progressoVisto = false;
    // This runs while the form waits for the encoder, so the checks inside see the form
    // mid-conversion.
    runner.onRun = [&](const QString&, const QStringList& args) {
        // While the encoder runs: the progress window is up, without Cancel.
        auto* p = kit::loadedForm<frmcarregando>();
        QVERIFY(p && p->isVisible());
        QCOMPARE(p->windowTitle(), u"Convertendo WAV em MP3"_s);
        QCOMPARE(p->Label1->text(), u"Convertendo arquivo..."_s);
        QCOMPARE(p->lbltexto->text(),
                 u"Aguarde enquanto o software converte o arquivo WAV selecionado para MP3"
                 "\r\nEste processo pode demorar dependendo do tamanho do arquivo e da "
                 "configuração do seu sistema.\r\n\r\nPor favor aguarde ..."_s);
        QVERIFY(!p->cmdcancelar->isVisible());
        // A second click meanwhile starts nothing.
        w->converter();
        progressoVisto = true;
        // Writes four bytes where the encoder was told to write (the second argument). The MP3
        // path later holds these bytes, so the temporary took the MP3's name.
        QVERIFY(escrever(args[1], QByteArray("\xff\xfb\x50\xc4", 4)));
    };
    QTest::mouseClick(w->cmdconverter, Qt::LeftButton);
    QVERIFY(progressoVisto);
    QCOMPARE(runner.runs.size(), 1);
    QCOMPARE(runner.runs[0].program, env.programFolder() + u"/encoder"_s);
    // The encoder writes beside the MP3 file, which takes what it wrote once it ended well.
    QCOMPARE(runner.runs[0].arguments.size(), 2);
    QCOMPARE(runner.runs[0].arguments[0], wav);
    QVERIFY2(temporarioDe(runner.runs[0].arguments[1], mp3),
             qPrintable(runner.runs[0].arguments[1]));
    // The form asks the runner to poll every 500 ms.
    QCOMPARE(runner.runs[0].pollMs, 500);
    QCOMPARE(conteudo(mp3), QByteArray("\xff\xfb\x50\xc4", 4));
    // Only the WAV and the MP3 remain in the folder; no temporary is left beside them.
    QCOMPARE(nomesEm(QFileInfo(mp3).path()),
             QStringList({u"faixa 1.mp3"_s, u"faixa 1; rm -rf.wav"_s}));
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(int(env.messages.shown[0].icon), int(MsgIcon::Information));
    QCOMPARE(env.messages.shown[0].title, u"Convertido"_s);
    QCOMPARE(env.messages.shown[0].text, u"O arquivo foi criado com sucesso em "_s + mp3);
    QVERIFY(!kit::loadedForm<frmcarregando>());
    // Ready for another conversion, with both paths.
    QCOMPARE(kit::loadedForm<frmmp3enc>(), w);
    QCOMPARE(w->txtwav->text(), wav);
    QCOMPARE(w->txtmp3->text(), mp3);

    // A relative name that starts with "-" cannot pass for an option of the encoder.
    const QString antes = QDir::currentPath();
    // Relative names are then resolved in the scratch folder.
    QVERIFY(QDir::setCurrent(env.scratch(u""_s)));
    QVERIFY(escrever(u"-r.wav"_s, wavCurto()));
    w->txtwav->setText(u"-r.wav"_s);
    w->txtmp3->setText(u"-o.mp3"_s);
    QTest::mouseClick(w->cmdconverter, Qt::LeftButton);
    QDir::setCurrent(antes);
    QCOMPARE(runner.runs.size(), 2);
    // The relative name is passed with "./" in front, so the encoder reads it as a file and not as
    // an option.
    QCOMPARE(runner.runs[1].arguments[0], u"./-r.wav"_s);
    QVERIFY2(temporarioDe(runner.runs[1].arguments[1], env.scratch(u"-o.mp3"_s)),
             qPrintable(runner.runs[1].arguments[1]));
    QVERIFY(QFileInfo::exists(env.scratch(u"-o.mp3"_s)));
    // The success message repeats the MP3 path as typed, still relative.
    QCOMPARE(env.messages.shown.last().text, u"O arquivo foi criado com sucesso em -o.mp3"_s);
    descarregar(w);
}

void Mp3EncTest::encoderFailureIsNotSuccess_data() {
    QTest::addColumn<bool>("iniciou");
    QTest::addColumn<bool>("caiu");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QByteArray>("saida"); // what the encoder leaves at the MP3 path; null: none
    QTest::addColumn<QString>("texto");
    // A null array means the fake encoder writes nothing. QByteArray("") is not null, so the
    // "empty MP3" row writes a file of zero bytes.
    const QByteArray nada;
    const QByteArray algo("\xff\xfb\x50\xc4", 4);
    QTest::newRow("cannot start")
        << false << false << -1 << nada
        << "Ocorreu o seguinte erro: não foi possível iniciar o codificador (Permissão negada).";
    QTest::newRow("crashed") << true << true << -1 << algo
                             << "Ocorreu o seguinte erro: o codificador foi interrompido antes de "
                                "terminar.";
    QTest::newRow("error exit, partial file")
        << true << false << 255 << algo
        << "Ocorreu o seguinte erro: o codificador terminou com o código de erro 255.";
    QTest::newRow("no MP3 written")
        << true << false << 0 << nada << "Ocorreu o seguinte erro: o arquivo MP3 não foi criado.";
    QTest::newRow("empty MP3") << true << false << 0 << QByteArray("")
                               << "Ocorreu o seguinte erro: o arquivo MP3 não foi criado.";
}

void Mp3EncTest::encoderFailureIsNotSuccess() {
    QFETCH(bool, iniciou);
    QFETCH(bool, caiu);
    QFETCH(int, codigo);
    QFETCH(QByteArray, saida);
    QFETCH(QString, texto);
    TestEnvironment env;
    FakeProcessRunner runner;
    QVERIFY(colocarEncoder(env));
    const QString wav = env.scratch(u"a.wav"_s);
    QVERIFY(escrever(wav, wavCurto()));
    runner.result.started = iniciou;
    runner.result.crashed = caiu;
    runner.result.exitCode = codigo;
    runner.result.error = u"Permissão negada"_s;
    runner.onRun = [&](const QString&, const QStringList& args) {
        // Writes into the temporary named by the second argument, as the real encoder would.
        if (!saida.isNull())
            escrever(args[1], saida);
    };
    // An MP3 of an earlier conversion stays as it was.
    const QString mp3 = env.scratch(u"a.mp3"_s);
    const QByteArray antigo("MP3 antigo");
    QVERIFY(escrever(mp3, antigo));
    auto* w = kit::showForm<frmmp3enc>();
    w->txtwav->setText(wav);
    w->txtmp3->setText(mp3);
    QTest::mouseClick(w->cmdconverter, Qt::LeftButton);
    QCOMPARE(runner.runs.size(), 1);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(int(env.messages.shown[0].icon), int(MsgIcon::Critical));
    QCOMPARE(env.messages.shown[0].title, u"Erro"_s);
    QCOMPARE(env.messages.shown[0].text, texto);
    // In every row, including a crash or error exit with a partial file, the old MP3 must keep its
    // content and the temporary must be gone.
    QCOMPARE(conteudo(mp3), antigo);
    QCOMPARE(nomesEm(env.scratch(u""_s)), QStringList({u"a.mp3"_s, u"a.wav"_s}));
    QVERIFY(!kit::loadedForm<frmcarregando>());
    QVERIFY(kit::loadedForm<frmmp3enc>());
    descarregar(w);
}

void Mp3EncTest::encoderRealConversion() {
    // Runs the real copied encoder, which needs lame to be found on the path.
    QVERIFY2(!QStandardPaths::findExecutable(u"lame"_s).isEmpty(),
             "the encoder needs lame (scripts/install-deps.sh installs it)");
    TestEnvironment env;
    QVERIFY(colocarEncoder(env));
    const QString wav = env.scratch(u"tom de teste.wav"_s);
    const QString mp3 = env.scratch(u"tom de teste.mp3"_s);
    QVERIFY(escrever(wav, wavCurto()));
    auto* w = kit::showForm<frmmp3enc>();
    w->txtwav->setText(wav);
    w->txtmp3->setText(mp3);
    QTest::mouseClick(w->cmdconverter, Qt::LeftButton);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].title, u"Convertido"_s);
    QFile f(mp3);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray inicio = f.read(4);
    // An MPEG audio frame (or an ID3v2 tag before it).
    QVERIFY(inicio.startsWith("ID3") ||
            (quint8(inicio[0]) == 0xFF && (quint8(inicio[1]) & 0xE0) == 0xE0));
    // A tenth of a second must still make a file larger than 200 bytes.
    QVERIFY(f.size() > 200);
    f.close();
    QVERIFY(!kit::loadedForm<frmcarregando>());

    // Over an old MP3: the new one takes its place and its permissions; nothing is left beside.
    const QByteArray novo = conteudo(mp3);
    QVERIFY(escrever(mp3, "MP3 antigo"));
    const auto modo = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    // The old file gets owner read and write plus group read. The replacing file must come out
    // with the same bits.
    QVERIFY(QFile::setPermissions(mp3, modo));
    env.messages.clear();
    QTest::mouseClick(w->cmdconverter, Qt::LeftButton);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].title, u"Convertido"_s);
    QCOMPARE(conteudo(mp3), novo);
    QCOMPARE(QFile::permissions(mp3) & QFileDevice::Permissions(0x7077), modo);
    QCOMPARE(nomesEm(env.scratch(u""_s)),
             QStringList({u"tom de teste.mp3"_s, u"tom de teste.wav"_s}));

    // A link to an MP3 in another folder: the file it leads to is written, the link stays.
    QVERIFY(QDir().mkpath(env.scratch(u"músicas"_s)));
    const QString distante = env.scratch(u"músicas/distante.mp3"_s);
    QVERIFY(escrever(distante, "MP3 antigo"));
    const QString atalho = env.scratch(u"atalho.mp3"_s);
    // The link is relative, so it resolves inside the scratch folder.
    QVERIFY(QFile::link(u"músicas/distante.mp3"_s, atalho));
    env.messages.clear();
    w->txtmp3->setText(atalho);
    QTest::mouseClick(w->cmdconverter, Qt::LeftButton);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].title, u"Convertido"_s);
    QVERIFY(QFileInfo(atalho).isSymLink());
    QCOMPARE(conteudo(distante), novo);
    // Nothing is left in the link target's folder besides the target itself.
    QCOMPARE(nomesEm(env.scratch(u"músicas"_s)), QStringList{u"distante.mp3"_s});

    // An MP3 path that cannot be written is a failure, not a success.
    env.messages.clear();
    // The folder named here does not exist, so the MP3 cannot be created; the text names that
    // cause.
    w->txtmp3->setText(env.scratch(u"não existe/x.mp3"_s));
    QTest::mouseClick(w->cmdconverter, Qt::LeftButton);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].title, u"Erro"_s);
    QCOMPARE(env.messages.shown[0].text,
             u"Ocorreu o seguinte erro: não foi possível gravar o arquivo MP3: o arquivo ou a "
             "pasta não existe."_s);

    // An encoder that cannot be started says so.
    env.messages.clear();
    // Clearing the owner's execute bit makes the start of the encoder fail. Only the start of the
    // message is compared.
    QVERIFY(QFile::setPermissions(env.programFolder() + u"/encoder"_s,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    w->txtmp3->setText(mp3);
    QTest::mouseClick(w->cmdconverter, Qt::LeftButton);
    QCOMPARE(env.messages.shown.size(), 1);
    QVERIFY(env.messages.shown[0].text.startsWith(
        u"Ocorreu o seguinte erro: não foi possível iniciar o codificador ("_s));
    QVERIFY(!kit::loadedForm<frmcarregando>());
    descarregar(w);
}

void Mp3EncTest::encoderFailureKeepsTheOldMp3_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("motivo"); // after "Ocorreu o seguinte erro: "
    const QString naoGravou = u"não foi possível gravar o arquivo MP3: "_s;
    QTest::newRow("disco cheio") << u"cheio"_s << naoGravou + u"não há espaço livre no disco."_s;
    QTest::newRow("limite de tamanho")
        << u"limite"_s
        << naoGravou + u"o arquivo ficou maior do que o disco ou o sistema permite."_s;
    QTest::newRow("pasta sem gravação")
        << u"pasta trancada"_s << naoGravou + u"sem permissão de acesso."_s;
    QTest::newRow("MP3 antigo só de leitura")
        << u"arquivo trancado"_s << naoGravou + u"sem permissão de acesso."_s;
    QTest::newRow("disco só de leitura")
        << u"disco só de leitura"_s << naoGravou + u"o disco só pode ser lido."_s;
    QTest::newRow("disco só de leitura, MP3 novo")
        << u"disco só de leitura, novo"_s << naoGravou + u"o disco só pode ser lido."_s;
    QTest::newRow("uma pasta") << u"pasta"_s << naoGravou + u"o caminho é uma pasta."_s;
    QTest::newRow("um dispositivo")
        << u"dispositivo"_s << naoGravou + u"o caminho não é de um arquivo."_s;
}

// Where the MP3 cannot be written, the old one stays as it was, nothing is left beside it, and
// the message says why.
void Mp3EncTest::encoderFailureKeepsTheOldMp3() {
    QFETCH(QString, caso);
    QFETCH(QString, motivo);
    QVERIFY2(!QStandardPaths::findExecutable(u"lame"_s).isEmpty(),
             "the encoder needs lame (scripts/install-deps.sh installs it)");
    TestEnvironment env;
    QVERIFY(colocarEncoder(env));
    // Twenty seconds: an MP3 of about 320 KB.
    const QString longo = env.scratch(u"longo.wav"_s);
    QVERIFY(escrever(longo, wav(16, 1, 44100, 20)));
    const QString pasta = env.scratch(u"destino"_s);
    QVERIFY(QDir().mkpath(pasta));
    const QString arquivo = pasta + u"/faixa.mp3"_s;
    QString mp3 = arquivo;
    const QByteArray antigo(100 * 1024, 'a');
    // In these cases no old MP3 is written beforehand, so the folder must end up empty.
    const bool novo = caso.endsWith(u"novo"_s) || caso == u"pasta trancada"_s;

    std::optional<SmallDisk> disco;
    if (caso == u"cheio"_s || caso.startsWith(u"disco"_s)) {
        // About 150 KB free once the old MP3 is in.
        disco.emplace(pasta, 256 * 1024);
        if (!disco->mounted())
            QSKIP("não foi possível montar um disco só para o teste");
    }
    if (!novo)
        QVERIFY(escrever(arquivo, antigo));
    // Only the "disco" cases need the disk read-only; "cheio" skips this check.
    if (caso.startsWith(u"disco"_s) && !disco->readOnly())
        QSKIP("não foi possível deixar o disco só de leitura");
    std::optional<NoAccess> trancado;
    if (caso == u"pasta trancada"_s)
        trancado.emplace(pasta, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    else if (caso == u"arquivo trancado"_s)
        trancado.emplace(arquivo, QFileDevice::ReadOwner);
    if (trancado && !trancado->applied())
        QSKIP("não foi possível tirar a permissão de gravação");
    if (caso == u"pasta"_s)
        mp3 = pasta;
    else if (caso == u"dispositivo"_s)
        mp3 = u"/dev/null"_s;

    auto* w = kit::showForm<frmmp3enc>();
    w->txtwav->setText(longo);
    w->txtmp3->setText(mp3);
    {
        std::optional<WriteLimit> limite;
        if (caso == u"limite"_s)
            limite.emplace(64 * 1024);
        QTest::mouseClick(w->cmdconverter, Qt::LeftButton);
    }
    // Write permission comes back before the folder is listed and the old MP3 is read.
    trancado.reset();
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(int(env.messages.shown[0].icon), int(MsgIcon::Critical));
    QCOMPARE(env.messages.shown[0].title, u"Erro"_s);
    QCOMPARE(env.messages.shown[0].text, u"Ocorreu o seguinte erro: "_s + motivo);
    QVERIFY(!kit::loadedForm<frmcarregando>());
    // The same listing checks both that no temporary is left and that the old MP3 is still there
    // when there was one.
    QCOMPARE(nomesEm(pasta), novo ? QStringList() : QStringList{u"faixa.mp3"_s});
    if (!novo)
        QVERIFY(conteudo(arquivo) == antigo);
    struct stat st {};
    // /dev/null must still be a character device: the "dispositivo" case did not replace it.
    QVERIFY(::stat("/dev/null", &st) == 0 && S_ISCHR(st.st_mode));
    descarregar(w);
}

void Mp3EncTest::encoderOutputIs128kbps44kHzOfTheSameLength_data() {
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("canais");
    QTest::addColumn<int>("taxa");
    QTest::addColumn<int>("formato");
    // The rows cover 8-, 16- and 24-bit integer, extensible and float input, mono and stereo, from
    // 8000 to 48000 Hz.
    QTest::newRow("8-bit mono 8 kHz") << 8 << 1 << 8000 << 1;
    QTest::newRow("8-bit stereo 11 kHz") << 8 << 2 << 11025 << 1;
    QTest::newRow("16-bit mono 22 kHz") << 16 << 1 << 22050 << 1;
    QTest::newRow("16-bit stereo 48 kHz") << 16 << 2 << 48000 << 1;
    QTest::newRow("16-bit extensible 32 kHz") << 16 << 2 << 32000 << 0xFFFE;
    QTest::newRow("24-bit mono 44 kHz") << 24 << 1 << 44100 << 1;
    QTest::newRow("24-bit stereo 16 kHz") << 24 << 2 << 16000 << 1;
    QTest::newRow("float mono 48 kHz") << 32 << 1 << 48000 << 3;
    QTest::newRow("float stereo 8 kHz") << 32 << 2 << 8000 << 3;
}

void Mp3EncTest::encoderOutputIs128kbps44kHzOfTheSameLength() {
    QFETCH(int, bits);
    QFETCH(int, canais);
    QFETCH(int, taxa);
    QFETCH(int, formato);
    QVERIFY2(!QStandardPaths::findExecutable(u"lame"_s).isEmpty(),
             "the encoder needs lame (scripts/install-deps.sh installs it)");
    TestEnvironment env;
    QVERIFY(colocarEncoder(env));
    // Whatever the input format, the MP3 must be 128 kbit/s at 44100 Hz and play within 0.1 s of
    // these 1.3 s.
    const double segundos = 1.3;
    const QString origem = env.scratch(u"som.wav"_s);
    const QString destino = env.scratch(u"som.mp3"_s);
    QVERIFY(escrever(origem, wav(bits, canais, taxa, segundos, quint16(formato))));
    auto* w = kit::showForm<frmmp3enc>();
    w->txtwav->setText(origem);
    w->txtmp3->setText(destino);
    QTest::mouseClick(w->cmdconverter, Qt::LeftButton);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].title, u"Convertido"_s);
    QFile f(destino);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const Mp3 mp3 = lerMp3(f.readAll());
    QVERIFY2(mp3.ok, qPrintable(mp3.erro));
    QVERIFY2(std::abs(mp3.segundos - segundos) <= 0.1, qPrintable(QString::number(mp3.segundos)));
    descarregar(w);
}

// The organizer killed while it converts over an old MP3: its encoder ends with it, the old
// MP3 stays, and the file the encoder was writing is left beside it until the next conversion
// to that MP3 removes it. That conversion leaves alone the file of another conversion to the
// same MP3 still under way, and every name of another form.
void Mp3EncTest::encoderEndsWithItsProgramAndItsFileGoesNextTime() {
    QVERIFY2(!QStandardPaths::findExecutable(u"lame"_s).isEmpty(),
             "the encoder needs lame (scripts/install-deps.sh installs it)");
    TestEnvironment env;
    QVERIFY(colocarEncoder(env));
    const QString pasta = env.scratch(u"destino"_s);
    QVERIFY(QDir().mkpath(pasta));
    QVERIFY(QDir().mkpath(env.scratch(u"tmp"_s)));
    const QString mp3 = pasta + u"/musica.mp3"_s;
    const QByteArray antigo("MP3 antigo");
    QVERIFY(escrever(mp3, antigo));
    // Ten minutes of sound: seconds of the encoder's work.
    const QString longo = env.scratch(u"longo.wav"_s);
    // At 8-bit mono 8000 Hz, ten minutes is 4.8 million samples, enough to keep the encoder busy
    // while the parent looks.
    QVERIFY(escrever(longo, wav(8, 1, 8000, 600)));

    // What the killed organizer leaves running becomes this process's to wait for.
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    // Setting kPastaFilha makes main in the new process run ConversaoFilha. The temporary folder
    // variable points its temporary files at scratch/tmp.
    pid_t organizador =
        runThisProgramAgain({{kPastaFilha, QFile::encodeName(env.programFolder())},
                             {kWavFilha, QFile::encodeName(longo)},
                             {kMp3Filha, QFile::encodeName(mp3)},
                             {kTemporarios, QFile::encodeName(env.scratch(u"tmp"_s))}});
    QList<pid_t> codificador;
    // On any failure or early return, kills and reaps whatever is still running and turns off the
    // sub-reaper setting.
    const auto limpar = qScopeGuard([&] {
        if (organizador > 0)
            killAndReap(organizador);
        for (const pid_t id : codificador)
            killAndReap(id);
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    });
    QVERIFY(organizador > 0);

    // Once the encoder has written part of the MP3 beside the old one:
    QString temporario;
    QElapsedTimer t;
    t.start();
    // Polls about once a millisecond, for up to 30 s, for a temporary of this MP3 that has bytes
    // in it.
    while (temporario.isEmpty() && t.elapsed() < 30000) {
        for (const QString& nome : nomesEm(pasta)) {
            if (temporarioDe(pasta + u"/"_s + nome, mp3) && QFileInfo(pasta, nome).size() > 0)
                temporario = nome;
        }
        // Reaps the organizer if it has already exited. Setting it to −1 stops the guard from
        // killing a process id that is no longer its child.
        if (temporario.isEmpty() && ::waitpid(organizador, nullptr, WNOHANG) == organizador) {
            organizador = -1;
            QFAIL("the organizer ended before its encoder wrote");
        }
        ::usleep(1000);
    }
    QVERIFY2(!temporario.isEmpty(), "the encoder wrote nothing");
    // The processes processesNaming reports for the temporary's name are taken as the encoder to
    // wait for.
    codificador = processesNaming(temporario);
    QVERIFY(!codificador.isEmpty());
    // the organizer holds that file locked, so that no other conversion's sweep takes it;
    const QByteArray caminho = QFile::encodeName(pasta + u"/"_s + temporario);
    const int olhar = ::open(caminho.constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(olhar >= 0);
    // A false result means another process holds the lock on the file's first byte.
    const bool livre = db::lockFirstByte(olhar);
    ::close(olhar);
    QVERIFY2(!livre, "the file of a conversion under way is not held");

    // it is killed, and its encoder ends with it, killed too;
    QCOMPARE(::kill(organizador, SIGKILL), 0);
    // Reaping the organizer here and setting −1 keeps the guard away from it.
    QCOMPARE(::waitpid(organizador, nullptr, 0), organizador);
    organizador = -1;
    // Each encoder process is reaped in turn and must have ended by SIGKILL, not by finishing its
    // work.
    while (!codificador.isEmpty()) {
        int fim = 0;
        QCOMPARE(::waitpid(codificador.first(), &fim, 0), codificador.first());
        codificador.removeFirst();
        QVERIFY2(WIFSIGNALED(fim) && WTERMSIG(fim) == SIGKILL,
                 "the encoder went on after the organizer was killed");
    }
    // the old MP3 is as it was, the encoder's file beside it.
    QCOMPARE(conteudo(mp3), antigo);
    QVERIFY(QFileInfo(pasta, temporario).size() > 0);

    // Beside them: the file of another program's conversion to this MP3, under way (locked), and
    // names of other forms.
    const QString viva = pasta + u"/.musica.mp3.pandorim-mp3-Viva42"_s;
    QVERIFY(escrever(viva, "outra conversão"));
    const int trava = ::open(QFile::encodeName(viva).constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(trava >= 0);
    // The guard closes the descriptor at the end of the test, which releases the lock.
    const auto soltar = qScopeGuard([trava] { ::close(trava); });
    QVERIFY(db::lockFirstByte(trava));
    // Every name the next conversion must leave: the locked one, a seven-character suffix, a
    // suffix with "-", another tag, another MP3's name, a name without the leading dot, and the
    // MP3 itself.
    QStringList ficam = {u".musica.mp3.pandorim-mp3-Viva42"_s,
                         u".musica.mp3.pandorim-mp3-Abcdefg"_s,
                         u".musica.mp3.pandorim-mp3-Abc-ef"_s,
                         u".musica.mp3.pandorim-copia-Abcdef"_s,
                         u".outra.mp3.pandorim-mp3-Abcdef"_s,
                         u"musica.mp3.pandorim-mp3-Abcdef"_s,
                         u"musica.mp3"_s};
    // Writes entries 1 to 5. Entry 0 was written and locked above, and entry 6 is the MP3 that
    // already exists.
    for (const QString& nome : ficam.mid(1, 5))
        QVERIFY(escrever(pasta + u"/"_s + nome, "alheio"));

    // The next conversion to the MP3 replaces it, and removes the killed one's file only.
    const QString curto = env.scratch(u"curto.wav"_s);
    QVERIFY(escrever(curto, wavCurto()));
    auto* w = kit::showForm<frmmp3enc>();
    w->txtwav->setText(curto);
    w->txtmp3->setText(mp3);
    QTest::mouseClick(w->cmdconverter, Qt::LeftButton);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].title, u"Convertido"_s);
    const Mp3 novo = lerMp3(conteudo(mp3));
    QVERIFY2(novo.ok, qPrintable(novo.erro));
    QStringList nomes = nomesEm(pasta);
    // Both lists are sorted the same way before comparing, since nomesEm's order comes from QDir.
    nomes.sort();
    ficam.sort();
    // The killed organizer's temporary is the only name to disappear.
    QCOMPARE(nomes, ficam);
    QCOMPARE(conteudo(viva), QByteArray("outra conversão"));
    descarregar(w);
}

int main(int argc, char** argv) {
    // The variable set by runThisProgramAgain makes this run the child organizer. Without it, the
    // normal test class runs.
    if (qEnvironmentVariableIsSet(kPastaFilha)) {
        ConversaoFilha filha;
        return pandorimTestMain(argc, argv, &filha);
    }
    Mp3EncTest tc;
    return pandorimTestMain(argc, argv, &tc);
}
#include "test_mp3enc.moc"
