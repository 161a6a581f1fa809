#pragma once
// The login window: checks a login name and password against UZYTKOWNICY, records each attempt in
// ZDARZENIA (event 1 success, 2 failure) and lets the user change his password. The outcome is the
// login state of the program: NrUzytkownika (set by the main window from the result),
// NazwaUzytkownika and PrawaUzytkownika.
//
// Passwords are compared in the program against their salted hashes (HaslaUzytkownikow); a password
// still stored as typed is accepted once and replaced by its hash. An empty (or blank) password
// matches a user whose stored password is empty or NULL. A failed attempt looks the same whether the
// login name exists or not.

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TDMbazy;
class ZapytanieBazy;

class TFKontrolaDostepu : public QDialog {
    Q_OBJECT
public:
    // Works on the data module's connection (the program's DMbazy when none is given).
    explicit TFKontrolaDostepu(TDMbazy* dm = nullptr, QWidget* rodzic = nullptr);
    ~TFKontrolaDostepu() override;

    // The user's number when the typed login and password match, else -1. Sets NazwaUzytkownika and
    // PrawaUzytkownika (two spaces and 0 when nothing matches). Throws BladBazy on a database error.
    int SprawdzUzytkownika();
    // Stores the hash of the new password (Edit1) for the user `ID`.
    bool ZapiszHaslo();

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void SpeedButton1Click();
    // Cancel, Escape and closing the window: ID -1.
    void reject() override;

    QLabel* Label1;
    QLineEdit* EditUzytkownik;
    QLineEdit* EditHaslo;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* SpeedButton1;

    int ID = -1;
    bool jestzmiana = false;

    static constexpr int WysokoscZwykla = 208;
    static constexpr int WysokoscZmiany = 280;

private:
    void ustawWysokosc(int h);
    bool dodajZdarzenie(int idZdarzenia, const QString& opis, int nrUsera);

    TDMbazy& dm_;
    // The password-change fields, shown only in the taller state.
    QList<QWidget*> polaZmiany_;
    std::unique_ptr<ZapytanieBazy> qUzytkownik;
    std::unique_ptr<ZapytanieBazy> qZmienHaslo;
    std::unique_ptr<ZapytanieBazy> qDodajZdarzenie;
};

// Shows the login window modally and returns the number of the user who logged in, or -1. A
// non-empty `login` is filled in as the login name, and the password is asked.
int PokazLogowanie(TDMbazy* dm = nullptr, const QString& login = QString());
