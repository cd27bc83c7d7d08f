#pragma once
// Progress window of long operations: headline, long text, progress bar and Cancel.

#include "platform/kit/form.h"

class QLabel;
class QProgressBar;
class QPushButton;

class frmcarregando : public kit::Form {
    Q_OBJECT
public:
    explicit frmcarregando(QWidget* parent = nullptr);
    QLabel* Label1 = nullptr;
    QLabel* lbltexto = nullptr;
    QProgressBar* progressobarra = nullptr;
    QPushButton* cmdcancelar = nullptr;

protected:
    void loadEvent() override;
};

// Insert-progress window of the media catalog.
class frmadicionando : public kit::Form {
    Q_OBJECT
public:
    explicit frmadicionando(QWidget* parent = nullptr);
    QLabel* Label1 = nullptr;
    QLabel* lbladicionando = nullptr;
    QProgressBar* progresso = nullptr;
    QPushButton* cancelar = nullptr;

protected:
    void loadEvent() override;
};
