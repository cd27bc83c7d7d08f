#pragma once
// The cover printer: a picture for the front and one for the back of a CD case; the back one
// prints stretched to the back cover's rectangle.

#include "media/quadroimagem.h"
#include "platform/kit/form.h"

#include <QImage>

class QLabel;
class QPushButton;

class frmcapa : public kit::Form {
    Q_OBJECT
public:
    explicit frmcapa(QWidget* parent = nullptr);

    QLabel* lblcapa = nullptr;
    QLabel* Label16 = nullptr;
    QuadroImagem* imgfrente = nullptr;
    QPushButton* cmdcfrente = nullptr;
    QLabel* Label17 = nullptr;
    QuadroImagem* imgverso = nullptr;
    QPushButton* cmdcverso = nullptr;

    // Asks for a picture file and shows it in the image; a cancel, or a file that is no
    // picture, leaves the image as it was.
    void escolherImagem(QuadroImagem* img);
    // Prints the back picture stretched to the back cover's rectangle.
    void imprimirVerso();

    // The picture shown before the user chooses one.
    static QImage imagemPadrao();
    // The back cover's rectangle on the page, in millimetres from the top left corner of the
    // printable area.
    static QRectF retanguloVerso();
};
