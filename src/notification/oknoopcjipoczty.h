#pragma once
// "Powiadamianie ": the mail account used for every notification e-mail, the e-mail switch, the status
// e-mail schedule and the general list "EmailA.txt". "Testuj" writes a task file for the sender
// program with the values in the window (saved or not), addressed to the sender itself. The password
// is masked on screen; the window never writes it anywhere but the task file, scrambled as all
// task files carry it.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QWidget;

struct UstawieniaPoczty {
    QString SerwerPoczty;
    QString PortPoczty = QStringLiteral("25");
    QString AdresNadawcy;
    QString HasloNadawcy;
    QString UserNadawcy;
    bool jestSSL = false;
    bool WysylacPocztaAlarmy = false;
    bool PingujDzialanie = false;
    int PingujOdKtorej = 1;
    int PingujCoIle = 1;
    bool JestModem = false;
    QString NazwaPolaczeniaModemowego;
};

class TFOpcje : public QDialog {
    Q_OBJECT
public:
    explicit TFOpcje(UstawieniaPoczty& u, QWidget* rodzic = nullptr);

    // Fills the controls (and the list from "EmailA.txt" when it exists; one that cannot be read is
    // said above the list, which is then neither shown nor saved).
    void FormShow();
    // "Zapisz": the controls into the settings, the list into "EmailA.txt" (unless it could not be
    // read), close.
    void ZapiszClick();
    // "Testuj": the test task file; returns its path (empty when it could not be written).
    QString TestujClick();

    QLineEdit* EditSerwer;
    QLineEdit* EditPort;
    QLineEdit* EditAdres;
    QLineEdit* EditHaslo;
    QLineEdit* EditUzytkownik;
    QCheckBox* CheckSSL;
    QCheckBox* CheckWysylac;
    QCheckBox* CheckStatus;
    QWidget* PanelStatusu;
    QSpinBox* SpinOdGodziny;
    QSpinBox* SpinCoIle;
    QPlainTextEdit* MemoAdresy;
    QLabel* EtykietaListy;  // why the list cannot be shown, when it cannot
    QPushButton* ButtonZapisz;
    QPushButton* ButtonAnuluj;
    QPushButton* ButtonTestuj;
    QPushButton* ButtonDomyslne;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    UstawieniaPoczty& u_;
    bool listaNieczytelna_ = false;
};

// Shows the window modally; true when "Zapisz" stored the settings.
bool PokazOpcjePowiadamiania(UstawieniaPoczty& u, QWidget* rodzic = nullptr);

// The system's default mail account. No mail client keeps one on this platform: always false and
// the arguments stay as they were.
bool CzytajRejestrPoczty(QString& nazwa, QString& serwer, QString& port);
// What "Pobierz domyślne z OE" tells the user when there is no such account.
QString TekstBrakuKontaPoczty();

// A settings window's tab of a general recipient list: the warning label above the list.
QWidget* ZakladkaListy(QWidget* rodzic, QLabel*& etykieta, QPlainTextEdit* memo);
// Fills the tab from the list `nazwa`; false when the file is there but cannot be read: the label
// then says so, the list stays empty and read-only, and its window must not save it.
bool WczytajZakladkeListy(const QString& nazwa, QLabel* etykieta, QPlainTextEdit* memo);

// Opens a help topic of "sundrel.chm" beside the program when a viewer for it exists.
void PokazPomocPowiadomien(const QString& temat);
