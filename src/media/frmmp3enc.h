#pragma once
// The WAV-to-MP3 tool: picks a WAV file and a place for the MP3 file and has the encoder of
// the program folder convert one into the other, waiting until it has ended.

#include "platform/kit/form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmmp3enc : public kit::Form {
    Q_OBJECT
public:
    explicit frmmp3enc(QWidget* parent = nullptr);

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
           *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr;
    QLineEdit* txtwav = nullptr;
    QToolButton* cmdlocalwav = nullptr;
    QLineEdit* txtmp3 = nullptr;
    QToolButton* cmdlocalmp3 = nullptr;
    QPushButton* cmdconverter = nullptr;
    QPushButton* cmdsair = nullptr;

    void escolherWav();
    void escolherMp3();
    void converter();

    // The encoder of the program folder.
    static QString arquivoEncoder();

protected:
    void loadEvent() override;

private:
    bool convertendo = false;
};
