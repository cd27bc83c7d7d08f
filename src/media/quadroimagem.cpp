/*
 * Shows one picture in a label, always drawn from the full-size image it keeps, so each resize
 * scales the original and never an already scaled copy. A left click released inside the control
 * emits clicked(). ler() loads a file by its content, turned upright by its orientation metadata.
 */
#include "media/quadroimagem.h"

#include <QImageReader>
#include <QMouseEvent>

QuadroImagem::QuadroImagem(bool amplia, QWidget* parent) : QLabel(parent), ampliar(amplia) {
    setAlignment(Qt::AlignCenter);
    // Ignored: the pixmap's size never asks the layout for room, so the control's size comes from
    // the window and the picture follows it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void QuadroImagem::setImagem(const QImage& imagem) {
    atual = imagem;
    mostrar();
}

void QuadroImagem::mostrar() {
    const QSize area = contentsRect().size();
    // With no picture, or a control not yet given any room, the label is cleared.
    if (atual.isNull() || area.isEmpty()) {
        setPixmap(QPixmap());
        return;
    }
    if (!ampliar && atual.width() <= area.width() && atual.height() <= area.height()) {
        setPixmap(QPixmap::fromImage(atual));
        return;
    }
    setPixmap(
        QPixmap::fromImage(atual.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void QuadroImagem::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A press dragged off the control and released elsewhere is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void QuadroImagem::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    mostrar();
}

QImage QuadroImagem::ler(const QString& arquivo) {
    if (arquivo.isEmpty())
        return QImage();
    QImageReader leitor(arquivo);
    leitor.setDecideFormatFromContent(true);
    leitor.setAutoTransform(true);
    return leitor.read();
}
