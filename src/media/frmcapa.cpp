/*
 * Builds the cover window: two clickable picture frames, front and back, each starting with a
 * drawn placeholder, and a print button under each. Clicking a frame opens a file dialog and
 * replaces that frame's picture only when the chosen file reads as an image. Printing the back
 * first takes the printing turn from output::ImpressaoExclusiva. It then converts the fixed
 * millimetre rectangle to twips and hands the picture and rectangle to the platform printer. The
 * document is ended normally, or killed when a print failure is thrown.
 */
#include "media/frmcapa.h"
#include "output/modimpressao.h"

#include "platform/printsurface.h"
#include "platform/services.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Twips are 1/1440 inch and an inch is 25.4 mm, so one millimetre is about 56.69 twips; 10 mm
// becomes about 566.9 twips.
constexpr double kTwipsPorMm = 1440.0 / 25.4;

// Caption and pattern list joined by a bar, passed as one string to the platform file dialog's
// openFile.
const QString kFiltroImagem =
    QStringLiteral("Arquivos de imagem (*.bmp;*.jpg;*.gif;*.tif)|*.bmp;*.jpg;*.gif;*.tif");

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

} // namespace

// The placeholder is 445 by 229 pixels, light grey, with a 2-pixel dashed border inset from every
// edge and a centred prompt to click.
QImage frmcapa::imagemPadrao() {
    QImage img(445, 229, QImage::Format_RGB32);
    img.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&img);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 2, Qt::DashLine));
    p.drawRect(img.rect().adjusted(4, 4, -5, -5));
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("Clique aqui para escolher a imagem"));
    return img;
}

// Left 10 mm, top 122.45 mm, 149.7 mm wide and 117.6 mm tall, so it spans 10 to 159.7 mm across
// and 122.45 to 240.05 mm down.
QRectF frmcapa::retanguloVerso() {
    return QRectF(10.0, 122.45, 149.7, 117.6);
}

frmcapa::frmcapa(QWidget* parent) : kit::Form(parent) {
    setObjectName(QStringLiteral("frmcapa"));
    setWindowTitle(QStringLiteral("Criador de Capa"));
    resize(520, 640);

    lblcapa = rotulo(this, "lblcapa", QStringLiteral("Criador de capa"));
    QFont titulo = lblcapa->font();
    titulo.setBold(true);
    titulo.setPointSizeF(titulo.pointSizeF() * 1.5);
    lblcapa->setFont(titulo);
    Label16 = rotulo(this, "Label16", QStringLiteral("Frente"));
    imgfrente = new QuadroImagem(true, this);
    imgfrente->setObjectName(QStringLiteral("imgfrente"));
    imgfrente->setMinimumSize(223, 115);
    imgfrente->setFrameShape(QFrame::Box);
    imgfrente->setCursor(Qt::PointingHandCursor);
    imgfrente->setAccessibleName(QStringLiteral("Imagem da frente"));
    Label16->setBuddy(imgfrente);
    cmdcfrente = new QPushButton(QStringLiteral("Imprimir"), this);
    cmdcfrente->setObjectName(QStringLiteral("cmdcfrente"));
    cmdcfrente->setAccessibleName(QStringLiteral("Imprimir frente"));
    Label17 = rotulo(this, "Label17", QStringLiteral("Verso"));
    imgverso = new QuadroImagem(true, this);
    imgverso->setObjectName(QStringLiteral("imgverso"));
    imgverso->setMinimumSize(223, 115);
    imgverso->setFrameShape(QFrame::Box);
    imgverso->setCursor(Qt::PointingHandCursor);
    imgverso->setAccessibleName(QStringLiteral("Imagem do verso"));
    Label17->setBuddy(imgverso);
    cmdcverso = new QPushButton(QStringLiteral("Imprimir"), this);
    cmdcverso->setObjectName(QStringLiteral("cmdcverso"));
    cmdcverso->setAccessibleName(QStringLiteral("Imprimir verso"));

    // Each frame gets its own placeholder, and the back printout uses that placeholder until the
    // user picks a picture.
    imgfrente->setImagem(imagemPadrao());
    imgverso->setImagem(imagemPadrao());

    auto* v = new QVBoxLayout(this);
    v->addWidget(lblcapa);
    v->addWidget(Label16);
    v->addWidget(imgfrente, 1);
    v->addWidget(cmdcfrente, 0, Qt::AlignRight);
    v->addWidget(Label17);
    v->addWidget(imgverso, 1);
    v->addWidget(cmdcverso, 0, Qt::AlignRight);

    // Both frames share escolherImagem; each lambda passes the frame that should receive the new
    // picture.
    connect(imgfrente, &QuadroImagem::clicked, this, [this] { escolherImagem(imgfrente); });
    connect(imgverso, &QuadroImagem::clicked, this, [this] { escolherImagem(imgverso); });
    connect(cmdcverso, &QPushButton::clicked, this, [this] { imprimirVerso(); });
    // The front has a print button but no printout of its own.
}

void frmcapa::escolherImagem(QuadroImagem* img) {
    const QString arquivo =
        platform::fileDialog().openFile(QStringLiteral("Abrir Imagem"), kFiltroImagem, this);
    const QImage nova = QuadroImagem::ler(arquivo);
    // Only a non-null image replaces the frame's picture, so a cancelled dialog or a file ler
    // cannot read leaves the frame as it was.
    if (!nova.isNull())
        img->setImagem(nova);
}

void frmcapa::imprimirVerso() {
    // Never into the document of a printout that is letting events run.
    output::ImpressaoExclusiva vez;
    // When another printout holds the turn, the click does nothing and shows no message.
    if (!vez.obtida())
        return;
    platform::Printer& impressora = platform::printer();
    const QRectF mm = retanguloVerso();
    // Every edge is scaled by the same factor: the left 10 mm becomes about 567 twips and the
    // width of 149.7 mm about 8487 twips.
    const QRectF alvo(mm.left() * kTwipsPorMm, mm.top() * kTwipsPorMm, mm.width() * kTwipsPorMm,
                      mm.height() * kTwipsPorMm);
    try {
        impressora.paintPicture(imgverso->imagem(), alvo);
        // endDoc runs only if paintPicture did not throw.
        impressora.endDoc();
    } catch (const platform::PrintFailure&) {
        // A failure in either call abandons the unfinished document with killDoc before the user
        // is told.
        impressora.killDoc();
        platform::messageBox().show(
            platform::MsgIcon::Critical, QStringLiteral("Erro"),
            QStringLiteral(
                "Ocorreu um erro, verifique se a impressora está ligada e conectada ao computador"),
            platform::MsgButtons::Ok, this);
    }
}
