#pragma once
// The password change dialog of the user administration program: the worker's name, the login name
// (which may be corrected), and the new password typed twice. The password stored before is never
// shown: the program holds only its hash.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFZmianaHasla : public QDialog {
    Q_OBJECT
public:
    explicit TFZmianaHasla(QWidget* rodzic = nullptr);

    // "OK": closes confirmed when the two passwords are equal, otherwise says so and stays open.
    void BitBtn1Click();

    QLabel* LabelPracownik;
    QLineEdit* EditNazwa;
    QLineEdit* EditNoweHaslo;
    QLineEdit* EditWeryfikacjaHasla;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

// Shows the dialog modally. Confirmed: true, `nazwa` gets the login name from the dialog and
// `noweHaslo` the new password. Cancelled: false, `nazwa` is left as it was and `noweHaslo` is empty.
bool PokazZmianeHasla(const QString& pracownik, QString& nazwa, QString& noweHaslo);
