#pragma once
// A picture shown in a window: kept as loaded and drawn scaled to the control, keeping its
// proportions. A click on it is reported, for windows where a click chooses another picture.

#include <QImage>
#include <QLabel>

class QuadroImagem : public QLabel {
    Q_OBJECT
public:
    // ampliar: a picture smaller than the control grows to fill it; otherwise only larger
    // pictures are reduced.
    explicit QuadroImagem(bool ampliar, QWidget* parent = nullptr);
    const QImage& imagem() const { return atual; }
    void setImagem(const QImage& imagem);

    // The picture of a file, read by its content (BMP, ICO, JPEG, GIF, PNG), or a null
    // picture when the file cannot be read as one.
    static QImage ler(const QString& arquivo);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void mostrar();
    QImage atual;
    bool ampliar;
};
