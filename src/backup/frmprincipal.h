#pragma once
// The backup manager's only window: where the data file lies, its size and the date of the
// last backup; a backup copy of the data file, a restore of a backup over it, the choice of
// another data file for this run, and the way back to the main program.

#include "platform/kit/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tresorin {

// The settings of this program: application Tovaq, this section.
inline const QString kSecao = QStringLiteral("Configurações");
inline const QString kBackupData = QStringLiteral("BackupData");
inline const QString kNuncaFeito = QStringLiteral("Nunca foi realizado");

// The main program, beside this one in the program folder.
inline const QString kProgramaPrincipal = QStringLiteral("pandorim");

class frmprincipal : public kit::Form {
    Q_OBJECT
public:
    explicit frmprincipal(QWidget* parent = nullptr);

    QLabel* lbllocal = nullptr;
    QLineEdit* txtbd = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* lbltamanho = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* lblultimamanu = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* cmdbackup = nullptr;
    QPushButton* cmdrestaurar = nullptr;
    QPushButton* cmdlocal = nullptr;
    QPushButton* cmdsair = nullptr;

protected:
    void loadEvent() override;

private:
    void cmdlocal_Click();
    void cmdbackup_Click();
    void cmdrestaurar_Click();
    void cmdsair_Click();

    // Shows the data file's size and the date of the last backup; a value that cannot be
    // had leaves its label as it was.
    void mostrarInformacoes();
    // Starts the main program and unloads this window. When the program cannot be started,
    // says so and stays open (false).
    bool abrirSoftware();
};

} // namespace tresorin
