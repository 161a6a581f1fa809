#pragma once
// The window of the user administration program: the list of users on the left, the fields of the
// chosen one on the right, browsing and editing as its two states. It works on a connection of its
// own; everything it stores goes through RejestrUzytkownikow.

#include "polaczeniebazy.h"
#include "rejestruzytkownikow.h"

#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QToolButton;
class QWidget;

namespace Wardhall {

class TFMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFMain(QWidget* rodzic = nullptr);
    ~TFMain() override;

    // Opens the database of the connection string; on failure says so, logs why in the system log and
    // closes the window shortly after. True when the list is loaded.
    bool OtworzBaze(const QString& polaczenie);
    // The last OtworzBaze opened the database.
    bool bazaOtwarta() const { return bazaOtwarta_; }

    void PokazDaneUzytkownika();
    void WlaczEdycje();
    void WylaczEdycje();
    void NowyUzytkownikClick();
    void EdytujUzytkownikaClick();
    void UsunUzytkownikaClick();
    void ZmianaHaslaClick();
    void ZapiszClick();
    void AnulujClick();
    bool ZapiszUzytkownika();
    bool SprawdzDaneUzytkownika();

    bool edycja() const { return edycja_; }
    const QVector<WierszUzytkownika>& wiersze() const { return wiersze_; }
    // Chooses the grid row (-1: none).
    void WybierzWiersz(int wiersz);

    QWidget* PanelPrzeglad;
    QWidget* PanelEd;
    QToolButton* btnFiltr;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QTableWidget* RxDBGrid1;
    QLineEdit* Editimie;
    QLineEdit* Editnazwisko;
    QLineEdit* EditPass;  // the login name
    QComboBox* ComboTyp;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* SpeedButtonZmianaHasla;
    QCheckBox* CheckBox1;
    QTimer* Timerkoniec;

    int nr_usera = -1;

private:
    void odswiezListe();
    const WierszUzytkownika* biezacy() const;

    PolaczenieBazy IBDatabase1;
    RejestrUzytkownikow rejestr_;
    bool bazaOtwarta_ = false;
    QVector<WierszUzytkownika> wiersze_;
    // The password given in the dialog since editing began; none keeps the stored one.
    std::optional<QString> noweHaslo_;
    bool edycja_ = false;
};

// The program's start: the first argument must be the access code (otherwise "Brak dostępu" and no
// window), the second is the connection string. Returns the shown window, or null.
std::unique_ptr<TFMain> UruchomAdministratora(const QStringList& argumenty);

}  // namespace Wardhall
