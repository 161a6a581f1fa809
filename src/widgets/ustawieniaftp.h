#pragma once
// The remote-access settings window "Ustawienia zdalnego dostępu": switches the service for remote
// recorders on or off ("ustawienia.ini", [Parametry] "AktywnyFTP") and edits its file-transfer account
// ("konfig.ini", [Ustawienia] "FTPUser" and "FTPp"). The password is masked on screen, and
// "konfig.ini" is kept readable by its owner only, since it holds the password.
//
// The service's sibling program, the remote-access analyser, is started once per run of the program:
// by the start-up when the service is on, or by the first save that switches it on.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace AnalizatorZdalny {
// Starts "analizatorSundrel" from the program folder unless this process already started it; true
// when it runs started by this process.
bool Uruchom();
// Forgets the start (tests).
void Zapomnij();
}  // namespace AnalizatorZdalny

class TFUstawieniaFtp : public QDialog {
    Q_OBJECT
public:
    explicit TFUstawieniaFtp(QWidget* rodzic = nullptr);

    // Reads the switch and the account into the controls.
    void FormShow();
    // "Zapisz": writes the account and the switch, starts the analyser when switched on, closes.
    void BitBtn1Click();
    // "Anuluj": closes without writing.
    void BitBtn2Click();

    QCheckBox* CheckBox1;
    QLineEdit* Edit1;  // "Adres IP serwera FTP", hidden and not saved
    QLineEdit* Edit2;  // user
    QLineEdit* Edit3;  // password
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

void PokazUstawieniaFtp(QWidget* rodzic = nullptr);
