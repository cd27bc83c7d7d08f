#pragma once
// The image viewer: a drive, a folder and the folder's picture files; the chosen file is shown,
// and two buttons step through the list.

#include "platform/kit/form.h"

#include <QListWidget>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QuadroImagem;

// The folder list: the folders from the root down to the current one, then the current one's
// folders. A double click (or Enter) on a folder makes it the current one.
class ListaPastasImagem : public QListWidget {
    Q_OBJECT
public:
    explicit ListaPastasImagem(QWidget* parent = nullptr);
    QString caminho() const { return atual; }
    // Moves to a folder; false (and nothing changes) when it cannot be listed.
    bool setCaminho(const QString& pasta);

signals:
    void caminhoMudou();

private:
    QString atual;
};

class frmimagem : public kit::Form {
    Q_OBJECT
public:
    explicit frmimagem(QWidget* parent = nullptr);

    QLabel* lblimagens = nullptr;
    QLabel* Label13 = nullptr;
    QComboBox* driver = nullptr;
    ListaPastasImagem* pasta = nullptr;
    QListWidget* arquivos = nullptr;
    QFrame* picvisualizador = nullptr;
    QuadroImagem* imgvisualizador = nullptr;
    QPushButton* cmdvanterior = nullptr;
    QPushButton* cmdvproximo = nullptr;

    // The pattern of the file list.
    static QStringList padraoArquivos();

    // Fills the drive list: the mounted volumes, then an entry to choose any folder.
    void carregarUnidades();

private:
    void mudarUnidade(int indice);
    void listarArquivos();
    void mostrarSelecionado();
    void anterior();
    void proximo();
    void marcarUnidade(const QString& pasta);
};
