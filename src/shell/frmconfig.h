#pragma once
// The settings window: the panel opened at start-up, the backup copy on exit, starting with
// the desktop session and the data file on a network share. Every choice is saved the moment
// it is made; there is no OK or Cancel.
//
// The option buttons and the check box run their handlers whenever their state changes, by a
// click or from code, and only then; carregar() relies on it.

#include "platform/kit/form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmconfig : public kit::Form {
    Q_OBJECT
public:
    explicit frmconfig(QWidget* parent = nullptr);

    // Fills the window from the stored settings. Run after the window is shown, and again
    // each time the settings button is pressed while it is open.
    void carregar();

    QLabel* Label1 = nullptr;
    QComboBox* cboinicio = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optsimb = nullptr;
    QRadioButton* optnaob = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtlocal = nullptr;
    QPushButton* cmdlocal = nullptr;
    QGroupBox* Frame2 = nullptr;
    QRadioButton* optsimi = nullptr;
    QRadioButton* optnaoi = nullptr;
    QCheckBox* chkrede = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtbd = nullptr;
    QPushButton* cmdlocalbd = nullptr;
    QPushButton* cmdtestabd = nullptr;
    QPushButton* cmdsair = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cboinicio_LostFocus();
    void optsimb_Click();
    void optnaob_Click();
    void cmdlocal_Click();
    void optsimi_Click();
    void optnaoi_Click();
    void chkrede_Click();
    void cmdlocalbd_Click();
    void cmdtestabd_Click();
};

// The program that the start-with-session entry starts: the running program unless a path
// was set. An empty path brings back the running program.
QString caminhoPrograma();
void definirCaminhoPrograma(const QString& caminho);
