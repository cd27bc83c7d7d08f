#include "comum/frmcarregando.h"
#include "environment.h"
#include "fakeprocess.h"
#include "fakevolumes.h"
#include "media/frmcapa.h"
#include "media/frmimagem.h"
#include "media/frmmp3enc.h"
#include "platform/kit/form.h"
#include "printrecorder.h"
#include "shell/procedimentos.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QtEndian>

#include <cmath>
#include <cstring>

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
const QString kErroImpressora =
    u"Ocorreu um erro, verifique se a impressora está ligada e conectada ao computador"_s;

bool escrever(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A WAV file of a 440 Hz tone: integer samples of `bits` bits, or 32-bit float samples when
// `formato` is 3 (formato 0xFFFE: the extensible form of 16-bit samples).
QByteArray wav(int bits, int canais, int taxa, double segundos, quint16 formato = 1) {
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
        const double v = 0.25 * std::sin(2 * M_PI * 440 * i / taxa);
        for (int c = 0; c < canais; ++c) {
            if (formato == 3) {
                const float f = float(v);
                quint32 x = 0;
                std::memcpy(&x, &f, 4);
                dados += u32(x);
            } else if (bits == 8) {
                dados += char(quint8(128 + std::lround(v * 127)));
            } else {
                const qint64 x = std::llround(v * double((qint64(1) << (bits - 1)) - 1));
                dados += u32(quint32(x)).left(bits / 8);
            }
        }
    }
    const int bloco = canais * bits / 8;
    QByteArray fmt = u16(formato) + u16(quint16(canais)) + u32(quint32(taxa)) +
                     u32(quint32(taxa * bloco)) + u16(quint16(bloco)) + u16(quint16(bits));
    if (formato == 0xFFFE)
        fmt += u16(22) + u16(quint16(bits)) + u32(canais == 2 ? 3 : 4) + u16(1) +
               QByteArray::fromHex("000000001000800000aa00389b71");
    QByteArray w = "RIFF" + u32(quint32(4 + 8 + fmt.size() + 8 + dados.size())) + "WAVE";
    w += "LIST" + u32(4) + "INFO"; // a chunk the reader steps over
    w += "fmt " + u32(quint32(fmt.size())) + fmt;
    w += "data" + u32(quint32(dados.size())) + dados;
    return w;
}

// A short mono WAV file: 16-bit samples at 44100 Hz, a tenth of a second.
QByteArray wavCurto() {
    return wav(16, 1, 44100, 0.1);
}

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
    if (b.startsWith("ID3") && b.size() >= 10)
        i = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
    int atraso = 0, enchimento = 0;
    bool primeiro = true;
    while (i + 4 <= b.size()) {
        const quint32 h = qFromBigEndian<quint32>(b.constData() + i);
        const quint32 versao = (h >> 19) & 3, camada = (h >> 17) & 3, taxa = (h >> 12) & 15,
                      amostragem = (h >> 10) & 3;
        if ((h >> 21) != 0x7ff || versao != 3 || camada != 1 || taxa != 9 || amostragem != 0) {
            r.erro = u"frame at %1: header %2"_s.arg(i).arg(h, 8, 16);
            return r;
        }
        const qsizetype tamanho = 144 * 128000 / 44100 + ((h >> 9) & 1);
        const QByteArray quadro = b.mid(i, tamanho);
        if (primeiro && (quadro.contains("Info") || quadro.contains("Xing"))) {
            const qsizetype l = quadro.indexOf("LAME");
            if (l >= 0 && l + 24 <= quadro.size()) {
                const auto d = [&](int k) { return int(quint8(quadro[l + 21 + k])); };
                atraso = d(0) << 4 | d(1) >> 4;
                enchimento = (d(1) & 15) << 8 | d(2);
            }
        } else {
            ++r.quadros;
        }
        primeiro = false;
        i += tamanho;
    }
    r.segundos = (r.quadros * 1152.0 - atraso - enchimento) / 44100.0;
    r.ok = r.quadros > 0;
    return r;
}

// Puts the program's encoder into the test's program folder.
bool colocarEncoder(const TestEnvironment& env) {
    const QString destino = env.programFolder() + u"/encoder"_s;
    QFile::remove(destino);
    return QFile::copy(TestEnvironment::builtProgramFolder() + u"/encoder"_s, destino) &&
           QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
}

QImage imagem(int largura, int altura, QColor cor) {
    QImage i(largura, altura, QImage::Format_RGB32);
    i.fill(cor);
    return i;
}

void descarregar(QWidget* w) {
    kit::unloadForm(w);
    kit::unloadForm(kit::loadedForm<frmcarregando>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class FerramentasTest : public QObject {
    Q_OBJECT
private slots:
    void toolsOpenFromTheProcedureTable();

    // WAV to MP3.
    void encoderChecksBeforeStarting_data();
    void encoderChecksBeforeStarting();
    void encoderDialogsFillAndEmptyTheBoxes();
    void encoderRunsWithArgumentListAndWaits();
    void encoderFailureIsNotSuccess_data();
    void encoderFailureIsNotSuccess();
    void encoderRealConversion();
    void encoderOutputIs128kbps44kHzOfTheSameLength_data();
    void encoderOutputIs128kbps44kHzOfTheSameLength();

    // Cover printer.
    void coverPrintsBackStretchedToItsRectangle();
    void coverPictureChoice();
    void coverPrintFailures_data();
    void coverPrintFailures();

    // Image viewer.
    void viewerListsAndStepsThroughPictures();
    void viewerFoldersAndDrives();
};

void FerramentasTest::toolsOpenFromTheProcedureTable() {
    TestEnvironment env;
    const QDir program(env.programFolder());
    QVERIFY(shell::chamar(shell::Procedimento::abrirFrmcapa));
    QVERIFY(shell::chamar(shell::Procedimento::abrirFrmimagem));
    QVERIFY(shell::chamar(shell::Procedimento::abrirFrmmp3enc));
    auto* capa = kit::loadedForm<frmcapa>();
    auto* imagem = kit::loadedForm<frmimagem>();
    auto* mp3 = kit::loadedForm<frmmp3enc>();
    QVERIFY(capa && capa->isVisible());
    QVERIFY(imagem && imagem->isVisible());
    QVERIFY(mp3 && mp3->isVisible());
    QCOMPARE(capa->windowTitle(), u"Criador de Capa"_s);
    QCOMPARE(imagem->windowTitle(), u"Visualizador de imagens"_s);
    QCOMPARE(mp3->windowTitle(), u"WAV para MP3"_s);
    QVERIFY(mp3->hasBackground());
    // Opening again gives the same window.
    QVERIFY(shell::chamar(shell::Procedimento::abrirFrmmp3enc));
    QCOMPARE(kit::loadedForm<frmmp3enc>(), mp3);
    // "Sair" closes it; the next opening starts with empty boxes.
    mp3->txtwav->setText(u"/x.wav"_s);
    QTest::mouseClick(mp3->cmdsair, Qt::LeftButton);
    QVERIFY(!kit::loadedForm<frmmp3enc>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(shell::chamar(shell::Procedimento::abrirFrmmp3enc));
    QCOMPARE(kit::loadedForm<frmmp3enc>()->txtwav->text(), QString());
    descarregar(kit::loadedForm<frmmp3enc>());
    descarregar(capa);
    descarregar(imagem);
}

void FerramentasTest::encoderChecksBeforeStarting_data() {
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

void FerramentasTest::encoderChecksBeforeStarting() {
    QFETCH(QString, caso);
    QFETCH(QString, titulo);
    QFETCH(int, icone);
    QFETCH(QString, texto);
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
        bytes[12 + 12 + 8 + 14] = 64; // bits per sample in the "fmt " chunk
        QVERIFY(escrever(wav, bytes));
    } else if (caso == u"semDados"_s) {
        QVERIFY(escrever(wav, wavCurto().left(12 + 12 + 8 + 16)));
    } else if (caso == u"mesmo"_s) {
        // Another spelling of the same file: the encoder would write over what it reads.
        w->txtmp3->setText(env.scratch(u"../scratch/./minha música.wav"_s));
    }

    QTest::mouseClick(w->cmdconverter, Qt::LeftButton);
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

void FerramentasTest::encoderDialogsFillAndEmptyTheBoxes() {
    TestEnvironment env;
    auto* w = kit::showForm<frmmp3enc>();
    QVERIFY(w->txtwav->isReadOnly());
    QVERIFY(w->txtmp3->isReadOnly());
    env.files.answers = {u"/músicas/a b.wav"_s, u""_s, u"/saída/c d.mp3"_s, u""_s};
    QTest::mouseClick(w->cmdlocalwav, Qt::LeftButton);
    QCOMPARE(w->txtwav->text(), u"/músicas/a b.wav"_s);
    QTest::mouseClick(w->cmdlocalwav, Qt::LeftButton);
    QCOMPARE(w->txtwav->text(), QString());
    QTest::mouseClick(w->cmdlocalmp3, Qt::LeftButton);
    QCOMPARE(w->txtmp3->text(), u"/saída/c d.mp3"_s);
    QTest::mouseClick(w->cmdlocalmp3, Qt::LeftButton);
    QCOMPARE(w->txtmp3->text(), QString());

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

void FerramentasTest::encoderRunsWithArgumentListAndWaits() {
    TestEnvironment env;
    FakeProcessRunner runner;
    QVERIFY(colocarEncoder(env));
    QVERIFY(QDir().mkpath(env.scratch(u"pasta com \"aspas\" e $HOME"_s)));
    const QString wav = env.scratch(u"pasta com \"aspas\" e $HOME/faixa 1; rm -rf.wav"_s);
    const QString mp3 = env.scratch(u"pasta com \"aspas\" e $HOME/faixa 1.mp3"_s);
    QVERIFY(escrever(wav, wavCurto()));
    auto* w = kit::showForm<frmmp3enc>();
    w->txtwav->setText(wav);
    w->txtmp3->setText(mp3);

    bool progressoVisto = false;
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
        QVERIFY(escrever(args[1], QByteArray("\xff\xfb\x50\xc4", 4)));
    };
    QTest::mouseClick(w->cmdconverter, Qt::LeftButton);
    QVERIFY(progressoVisto);
    QCOMPARE(runner.runs.size(), 1);
    QCOMPARE(runner.runs[0].program, env.programFolder() + u"/encoder"_s);
    QCOMPARE(runner.runs[0].arguments, QStringList({wav, mp3}));
    QCOMPARE(runner.runs[0].pollMs, 500);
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
    QVERIFY(QDir::setCurrent(env.scratch(u""_s)));
    QVERIFY(escrever(u"-r.wav"_s, wavCurto()));
    w->txtwav->setText(u"-r.wav"_s);
    w->txtmp3->setText(u"-o.mp3"_s);
    QTest::mouseClick(w->cmdconverter, Qt::LeftButton);
    QDir::setCurrent(antes);
    QCOMPARE(runner.runs.size(), 2);
    QCOMPARE(runner.runs[1].arguments, QStringList({u"./-r.wav"_s, u"./-o.mp3"_s}));
    QCOMPARE(env.messages.shown.last().text, u"O arquivo foi criado com sucesso em -o.mp3"_s);
    descarregar(w);
}

void FerramentasTest::encoderFailureIsNotSuccess_data() {
    QTest::addColumn<bool>("iniciou");
    QTest::addColumn<bool>("caiu");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QByteArray>("saida"); // what the encoder leaves at the MP3 path; null: none
    QTest::addColumn<QString>("texto");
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

void FerramentasTest::encoderFailureIsNotSuccess() {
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
        if (!saida.isNull())
            escrever(args[1], saida);
    };
    auto* w = kit::showForm<frmmp3enc>();
    w->txtwav->setText(wav);
    w->txtmp3->setText(env.scratch(u"a.mp3"_s));
    QTest::mouseClick(w->cmdconverter, Qt::LeftButton);
    QCOMPARE(runner.runs.size(), 1);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(int(env.messages.shown[0].icon), int(MsgIcon::Critical));
    QCOMPARE(env.messages.shown[0].title, u"Erro"_s);
    QCOMPARE(env.messages.shown[0].text, texto);
    QVERIFY(!kit::loadedForm<frmcarregando>());
    QVERIFY(kit::loadedForm<frmmp3enc>());
    descarregar(w);
}

void FerramentasTest::encoderRealConversion() {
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
    QVERIFY(f.size() > 200);
    QVERIFY(!kit::loadedForm<frmcarregando>());

    // An MP3 path the encoder cannot write is a failure, not a success.
    env.messages.clear();
    w->txtmp3->setText(env.scratch(u"não existe/x.mp3"_s));
    QTest::mouseClick(w->cmdconverter, Qt::LeftButton);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].title, u"Erro"_s);
    QVERIFY(env.messages.shown[0].text.startsWith(u"Ocorreu o seguinte erro: o codificador "
                                                  "terminou com o código de erro "_s));

    // An encoder that cannot be started says so.
    env.messages.clear();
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

void FerramentasTest::encoderOutputIs128kbps44kHzOfTheSameLength_data() {
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("canais");
    QTest::addColumn<int>("taxa");
    QTest::addColumn<int>("formato");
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

void FerramentasTest::encoderOutputIs128kbps44kHzOfTheSameLength() {
    QFETCH(int, bits);
    QFETCH(int, canais);
    QFETCH(int, taxa);
    QFETCH(int, formato);
    QVERIFY2(!QStandardPaths::findExecutable(u"lame"_s).isEmpty(),
             "the encoder needs lame (scripts/install-deps.sh installs it)");
    TestEnvironment env;
    QVERIFY(colocarEncoder(env));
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

void FerramentasTest::coverPrintsBackStretchedToItsRectangle() {
    TestEnvironment env;
    PrintRecorder rec;
    auto* w = kit::showForm<frmcapa>();
    const double twips = 1440.0 / 25.4;
    const QRectF esperado(10 * twips, 122.45 * twips, 149.7 * twips, 117.6 * twips);

    // Before any choice the placeholder prints.
    QTest::mouseClick(w->cmdcverso, Qt::LeftButton);
    QCOMPARE(rec.documents.size(), 1);
    QVERIFY(rec.documents[0].ended);
    QCOMPARE(rec.documents[0].pictures.size(), 1);
    QCOMPARE(rec.documents[0].pictures[0].size, QSize(445, 229));
    const QRectF alvo = rec.documents[0].pictures[0].target;
    QVERIFY(std::abs(alvo.left() - esperado.left()) < 0.01);
    QVERIFY(std::abs(alvo.top() - esperado.top()) < 0.01);
    QVERIFY(std::abs(alvo.width() - esperado.width()) < 0.01);
    QVERIFY(std::abs(alvo.height() - esperado.height()) < 0.01);
    // It ends 240.05 mm from the top of the printable area.
    QVERIFY(std::abs(alvo.bottom() - 240.05 * twips) < 0.01);
    QVERIFY(rec.documents[0].texts.isEmpty());

    // A tall narrow picture is stretched to the same rectangle.
    const QString alta = env.scratch(u"alta.png"_s);
    QVERIFY(imagem(30, 300, Qt::blue).save(alta));
    env.files.answers = {alta};
    w->escolherImagem(w->imgverso);
    QTest::mouseClick(w->cmdcverso, Qt::LeftButton);
    QCOMPARE(rec.documents.size(), 2);
    QCOMPARE(rec.documents[1].pictures[0].size, QSize(30, 300));
    QCOMPARE(rec.documents[1].pictures[0].target, alvo);

    // The front's print button prints nothing.
    QTest::mouseClick(w->cmdcfrente, Qt::LeftButton);
    QCOMPARE(rec.documents.size(), 2);
    QVERIFY(env.messages.shown.isEmpty());
    descarregar(w);
}

void FerramentasTest::coverPictureChoice() {
    TestEnvironment env;
    auto* w = kit::showForm<frmcapa>();
    const QString frente = env.scratch(u"frente.jpg"_s);
    QVERIFY(imagem(60, 40, Qt::red).save(frente));
    const QString falsa = env.scratch(u"falsa.bmp"_s);
    QVERIFY(escrever(falsa, "não sou uma imagem"));
    const QString verso = env.scratch(u"verso.gif"_s);
    QVERIFY(imagem(20, 10, Qt::green).save(env.scratch(u"verso.png"_s)));
    QVERIFY(QFile::rename(env.scratch(u"verso.png"_s), verso)); // read by content, not by name

    // A click on the front image chooses it; the back keeps its placeholder.
    env.files.answers = {frente, u""_s, falsa, env.scratch(u"sumiu.jpg"_s), verso};
    w->show();
    QTest::mouseClick(w->imgfrente, Qt::LeftButton);
    QCOMPARE(w->imgfrente->imagem().size(), QSize(60, 40));
    QCOMPARE(w->imgverso->imagem().size(), QSize(445, 229));
    QVERIFY(!w->imgfrente->pixmap().isNull());
    // A cancel, a file that is no picture and a missing file leave the picture.
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(w->imgfrente, Qt::LeftButton);
        QCOMPARE(w->imgfrente->imagem().size(), QSize(60, 40));
    }
    QTest::mouseClick(w->imgverso, Qt::LeftButton);
    QCOMPARE(w->imgverso->imagem().size(), QSize(20, 10));
    QCOMPARE(w->imgfrente->imagem().size(), QSize(60, 40));

    QCOMPARE(env.files.calls.size(), 5);
    for (const auto& c : env.files.calls) {
        QCOMPARE(c.kind, u"open"_s);
        QCOMPARE(c.title, u"Abrir Imagem"_s);
        QCOMPARE(c.filter, u"Arquivos de imagem (*.bmp;*.jpg;*.gif;*.tif)|*.bmp;*.jpg;"
                           "*.gif;*.tif"_s);
    }
    QVERIFY(env.messages.shown.isEmpty());
    descarregar(w);
}

void FerramentasTest::coverPrintFailures_data() {
    QTest::addColumn<QString>("falha");
    QTest::newRow("no printer") << "semImpressora";
    QTest::newRow("refused") << "recusa";
    QTest::newRow("drawing fails") << "desenho";
}

void FerramentasTest::coverPrintFailures() {
    QFETCH(QString, falha);
    TestEnvironment env;
    PrintRecorder rec;
    rec.noPrinter = falha == u"semImpressora"_s;
    rec.refuseBegin = falha == u"recusa"_s;
    rec.failAfterDraws = falha == u"desenho"_s ? 0 : -1;
    auto* w = kit::showForm<frmcapa>();
    QTest::mouseClick(w->cmdcverso, Qt::LeftButton);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(int(env.messages.shown[0].icon), int(MsgIcon::Critical));
    QCOMPARE(env.messages.shown[0].title, u"Erro"_s);
    QCOMPARE(env.messages.shown[0].text, kErroImpressora);
    for (const auto& d : rec.documents)
        QVERIFY(!d.ended);
    QVERIFY(!platform::printer().documentOpen());
    QVERIFY(kit::loadedForm<frmcapa>());

    // The printer works again: the next print goes through.
    rec.noPrinter = rec.refuseBegin = false;
    rec.failAfterDraws = -1;
    QTest::mouseClick(w->cmdcverso, Qt::LeftButton);
    QVERIFY(rec.documents.last().ended);
    QCOMPARE(rec.documents.last().pictures.size(), 1);
    descarregar(w);
}

void FerramentasTest::viewerListsAndStepsThroughPictures() {
    TestEnvironment env;
    const QString fotos = env.scratch(u"fotos"_s);
    QVERIFY(QDir().mkpath(fotos + u"/subpasta"_s));
    QVERIFY(imagem(10, 11, Qt::red).save(fotos + u"/a.png"_s));
    QVERIFY(imagem(12, 13, Qt::green).save(fotos + u"/B.JPG"_s, "JPG"));
    QVERIFY(imagem(14, 15, Qt::blue).save(fotos + u"/c.bmp"_s));
    QVERIFY(imagem(16, 17, Qt::gray).save(fotos + u"/d.PNG"_s, "PNG"));
    QVERIFY(escrever(fotos + u"/e quebrada.png"_s, "isto não é uma imagem"));
    QVERIFY(imagem(18, 19, Qt::gray).save(fotos + u"/f.ico"_s, "ICO"));
    QVERIFY(escrever(fotos + u"/notas.txt"_s, "x"));
    QVERIFY(imagem(5, 5, Qt::gray).save(fotos + u"/foto.jpeg"_s, "JPG"));
    QVERIFY(imagem(5, 5, Qt::gray).save(fotos + u"/.oculta.png"_s));
    QVERIFY(imagem(5, 5, Qt::gray).save(fotos + u"/subpasta/dentro.png"_s));

    auto* w = kit::showForm<frmimagem>();
    QVERIFY(w->pasta->setCaminho(fotos));
    QStringList nomes;
    for (int i = 0; i < w->arquivos->count(); ++i)
        nomes << w->arquivos->item(i)->text();
    QCOMPARE(nomes, QStringList({u"a.png"_s, u"B.JPG"_s, u"c.bmp"_s, u"d.PNG"_s,
                                 u"e quebrada.png"_s, u"f.ico"_s}));
    QCOMPARE(w->arquivos->currentRow(), -1);

    auto tamanho = [w] { return w->imgvisualizador->imagem().size(); };
    // Previous with nothing selected does nothing; next selects the first row.
    QTest::mouseClick(w->cmdvanterior, Qt::LeftButton);
    QCOMPARE(w->arquivos->currentRow(), -1);
    QVERIFY(w->imgvisualizador->imagem().isNull());
    QTest::mouseClick(w->cmdvproximo, Qt::LeftButton);
    QCOMPARE(w->arquivos->currentRow(), 0);
    QCOMPARE(tamanho(), QSize(10, 11));
    QTest::mouseClick(w->cmdvproximo, Qt::LeftButton);
    QCOMPARE(tamanho(), QSize(12, 13));
    QTest::mouseClick(w->cmdvproximo, Qt::LeftButton);
    QTest::mouseClick(w->cmdvproximo, Qt::LeftButton);
    QCOMPARE(tamanho(), QSize(16, 17));
    // The broken file keeps the picture shown.
    QTest::mouseClick(w->cmdvproximo, Qt::LeftButton);
    QCOMPARE(w->arquivos->currentRow(), 4);
    QCOMPARE(tamanho(), QSize(16, 17));
    QTest::mouseClick(w->cmdvproximo, Qt::LeftButton);
    QCOMPARE(tamanho(), QSize(18, 19));
    // Past the last row nothing changes.
    QTest::mouseClick(w->cmdvproximo, Qt::LeftButton);
    QCOMPARE(w->arquivos->currentRow(), 5);
    QCOMPARE(tamanho(), QSize(18, 19));

    // A click on a row shows it.
    const QRect linha = w->arquivos->visualItemRect(w->arquivos->item(2));
    QTest::mouseClick(w->arquivos->viewport(), Qt::LeftButton, {}, linha.center());
    QCOMPARE(w->arquivos->currentRow(), 2);
    QCOMPARE(tamanho(), QSize(14, 15));

    // Up from the first row nothing is selected, and the picture stays.
    QTest::mouseClick(w->cmdvanterior, Qt::LeftButton);
    QTest::mouseClick(w->cmdvanterior, Qt::LeftButton);
    QCOMPARE(w->arquivos->currentRow(), 0);
    QCOMPARE(tamanho(), QSize(10, 11));
    QTest::mouseClick(w->cmdvanterior, Qt::LeftButton);
    QCOMPARE(w->arquivos->currentRow(), -1);
    QVERIFY(w->arquivos->selectedItems().isEmpty());
    QCOMPARE(tamanho(), QSize(10, 11));

    // An empty folder: an empty list, the buttons do nothing, the picture stays.
    QVERIFY(QDir().mkpath(env.scratch(u"vazia"_s)));
    QVERIFY(w->pasta->setCaminho(env.scratch(u"vazia"_s)));
    QCOMPARE(w->arquivos->count(), 0);
    QTest::mouseClick(w->cmdvproximo, Qt::LeftButton);
    QTest::mouseClick(w->cmdvanterior, Qt::LeftButton);
    QCOMPARE(w->arquivos->currentRow(), -1);
    QCOMPARE(tamanho(), QSize(10, 11));
    QVERIFY(env.messages.shown.isEmpty());
    descarregar(w);
}

void FerramentasTest::viewerFoldersAndDrives() {
    TestEnvironment env;
    const QString fotos = env.scratch(u"fotos"_s);
    QVERIFY(QDir().mkpath(fotos + u"/Viagem"_s));
    QVERIFY(QDir().mkpath(fotos + u"/aniversário"_s));
    QVERIFY(QDir().mkpath(fotos + u"/.oculta"_s));
    QVERIFY(imagem(5, 6, Qt::red).save(fotos + u"/Viagem/praia.png"_s));

    FakeVolumes unidades;
    unidades.add(u"/"_s, u"/"_s, true);
    unidades.add(u"Z: sem disco"_s, env.scratch(u"sem disco"_s));
    unidades.add(u"Y: VIAGEM"_s, fotos + u"/Viagem"_s);

    auto* w = kit::showForm<frmimagem>();
    QCOMPARE(w->driver->count(), 4);
    QCOMPARE(w->driver->itemText(1), u"Z: sem disco"_s);
    QVERIFY(w->pasta->setCaminho(fotos));
    // The folders from the root down to this one, then its own folders.
    const int n = w->pasta->count();
    QVERIFY(n >= 3);
    QCOMPARE(w->pasta->item(0)->data(Qt::UserRole).toString(), u"/"_s);
    QCOMPARE(w->pasta->item(n - 3)->data(Qt::UserRole).toString(), fotos);
    QCOMPARE(w->pasta->item(n - 2)->text().trimmed(), u"aniversário"_s);
    QCOMPARE(w->pasta->item(n - 1)->text().trimmed(), u"Viagem"_s);
    QCOMPARE(w->pasta->currentRow(), n - 3);

    // A double click on a folder opens it and lists its pictures.
    w->pasta->scrollToItem(w->pasta->item(n - 1));
    const QRect viagem = w->pasta->visualItemRect(w->pasta->item(n - 1));
    QTest::mousePress(w->pasta->viewport(), Qt::LeftButton, {}, viagem.center());
    QTest::mouseDClick(w->pasta->viewport(), Qt::LeftButton, {}, viagem.center());
    QCOMPARE(w->pasta->caminho(), fotos + u"/Viagem"_s);
    QCOMPARE(w->arquivos->count(), 1);
    QCOMPARE(w->arquivos->item(0)->text(), u"praia.png"_s);

    // A folder that cannot be listed changes nothing.
    QVERIFY(!w->pasta->setCaminho(env.scratch(u"não existe"_s)));
    QCOMPARE(w->pasta->caminho(), fotos + u"/Viagem"_s);

    // The drive list ends with the choice of any folder.
    const int outra = w->driver->count() - 1;
    QCOMPARE(w->driver->itemText(outra), u"Outra pasta…"_s);
    env.files.answers = {fotos, u""_s};
    w->driver->setCurrentIndex(outra);
    emit w->driver->activated(outra);
    QCOMPARE(w->pasta->caminho(), fotos);
    QCOMPARE(env.files.calls.last().kind, u"folder"_s);
    QCOMPARE(w->driver->currentIndex(), 0); // the volume that holds the folder
    w->driver->setCurrentIndex(outra);
    emit w->driver->activated(outra); // cancelled
    QCOMPARE(w->pasta->caminho(), fotos);

    // A drive without a disc leaves the folder list where it was.
    w->driver->setCurrentIndex(1);
    emit w->driver->activated(1);
    QCOMPARE(w->pasta->caminho(), fotos);
    QCOMPARE(w->arquivos->count(), 0);
    // A readable drive moves there.
    w->driver->setCurrentIndex(2);
    emit w->driver->activated(2);
    QCOMPARE(w->pasta->caminho(), fotos + u"/Viagem"_s);
    QCOMPARE(w->arquivos->count(), 1);

    // A stick put in while the window is open is offered once the drop-down opens.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    unidades.add(u"X: PENDRIVE"_s, fotos);
    QCOMPARE(w->driver->findText(u"X: PENDRIVE"_s), -1);
    QTest::mouseClick(w->driver, Qt::LeftButton);
    QVERIFY(w->driver->findText(u"X: PENDRIVE"_s) >= 0);
    QCOMPARE(w->driver->itemText(w->driver->count() - 1), u"Outra pasta…"_s);
    QCOMPARE(w->driver->currentText(), u"Y: VIAGEM"_s);
    QCOMPARE(w->pasta->caminho(), fotos + u"/Viagem"_s);
    w->driver->hidePopup();
    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(env.files.calls.size(), 2); // no folder dialog on opening the list
    descarregar(w);
}

PANDORIM_TEST_MAIN(FerramentasTest)
#include "test_ferramentas.moc"
