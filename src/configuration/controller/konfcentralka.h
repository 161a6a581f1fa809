#pragma once
// "Ustawienia rejestratora": adds or edits one controller (name, active flag, port, speed, bus address
// or the serial number of a recorder on the local network) and starts every device service of that
// controller: its clock, reset, link test, firmware version, address and speed changes, the memory
// image files, adding its sensors, and the family dialogs of the button bar.
//
// Device work holds polling while it runs and is refused in network-client mode (the window then
// stores rows only). Every value reaching SQL is bound.

#include "haczyk.h"
#include "portyurzadzen.h"
#include "ramkaurzadzenia.h"
#include "rekordy.h"
#include "siecradiowa.h"
#include "watekwymiany.h"

#include <QDateTime>
#include <QDialog>
#include <QVector>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;

// What the controller windows do on the main window and the rest of the program, called directly.
// The desktop tiles follow the sensors' activity; nothing without a main window.
void UstawAktywnoscPulpitu();
// Clears the desktop and places every active sensor on it; nothing without a main window.
void UlozPulpitAktywnymi();
// Clears a controller's clock-difference flag (ROZNICA_CZASU = 0 of its row).
void ZerujRozniceCzasu(int nrCentralki);
// The allowed clock difference in minutes: the program's setting, 5 without a main window.
int DopuszczalnaRoznicaCzasu();
// The file dialogs of the memory image, run as every modal window (empty: cancelled).
QString PlikObrazuDoZapisu();
QString PlikObrazuDoOdczytu();

// The sensor list of one controller (the lists' window, filtered to it).
void PokazListeCzujnikowCentralki(int nrCentralki);
// The recordings download window of one controller (start at once, download mode, part of a run over
// all) on the program's database.
void PokazPobranieRejestracji(int nrCentralki, bool start, int tryb, bool wszystkie);

// The serial ports this computer has, behind a replaceable entry. No cycle between libraries: the
// entry stands for the machine, whose adapters the tests of the port box make up.
namespace UslugiKonfCentralki {
// The serial ports offered in the port box. Default: ListaPortowCOM().
extern Haczyk<PortyCOM()> ListaPortow;
void PrzywrocDomyslne();
}  // namespace UslugiKonfCentralki

// Records an event in ZDARZENIA with the logged-in user's number.
void ZapiszZdarzenieCentralki(int id, const QString& opis);
// Speed index of the speed list to the code a device takes; 100 for an index without a code.
int KodPredkosci(int indeks);
// The Klempos sensor table of the joined areas: serial number, ROM code, bus address of each entry up
// to the first one without the 1-Wire family code 0x26.
struct WpisKlempos {
    int nrSeryjny = 0;
    QByteArray rom;
    int adres = 0;
};
QVector<WpisKlempos> TabelaKlempos(const QByteArray& obszary);

class TFKonfCentralka : public QDialog {
    Q_OBJECT
public:
    explicit TFKonfCentralka(QWidget* rodzic = nullptr);
    ~TFKonfCentralka() override;

    // ---- state ----
    int AdresRS485 = 0;
    int NumerWBazie = -1;
    int PredkoscTR = 6;
    uint8_t TrybPr = 1;
    QDateTime CzasCentralki;
    bool jestOdczytanyCzascentr = false;
    bool byloWyszukiwanie = false;
    bool WyjsciowaAktywnosc = false;
    int nr_seryjny_centralki = 0;
    bool FUDP = false;
    int Fnrser = 0;
    bool bylaZmianaNazwy = false;
    bool ladowanie = false;
    QVector<WezelCzujnikaR> memCzujnikiR;
    PortyCOM porty;

    // ---- controls ----
    QLineEdit* EditNazwa;
    QCheckBox* CheckBoxAktywny;
    QLabel* Label8;
    QComboBox* ComboBoxTyp;
    QLabel* LabelAdres;
    QSpinBox* RxSpinEditadres;
    QLabel* LabelPort;
    QComboBox* ComboBox1;
    QLabel* LabelPredkosc;
    QComboBox* ComboBox2;
    QSpinBox* IntEdit1;
    QLabel* Label12;
    QLineEdit* editnrseryjny;
    QLabel* Labelnrser;
    QPlainTextEdit* Memo1;
    QWidget* Panel6;
    QLabel* Label11;
    QLabel* LabelPANID;
    QLabel* LabelVPin;
    QPushButton* Button2;  // OK
    QPushButton* Button1;  // Anuluj
    QPushButton* Button4;  // Zmień typ
    QPushButton* Button3;  // speed test (hidden)
    QTabWidget* PageControl1;
    QWidget* TabDane;
    QWidget* TabCzas;
    QPushButton* SpeedButton6;   // Test komunikacji
    QPushButton* SpeedButton13;  // Odczytaj wersję programu >
    QLabel* LabelCzasKomputera;
    QLabel* LabelCzasCentralki;
    QPushButton* SpeedButton1;  // Odczyt z rejestratora
    QPushButton* SpeedButton2;  // Zapis do rejestratora
    QWidget* Panel3;            // top bar
    QToolButton* btnszczegoly;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton7;
    QToolButton* SpeedButton8;
    QToolButton* SpeedButton9;
    QToolButton* SpeedButton10;
    QToolButton* SpeedButton11;
    QToolButton* SpeedButton12;
    QToolButton* SpeedButtonGSM;
    QToolButton* SpeedButtonGSMold;
    QToolButton* SpeedButtonAlarmy;
    QToolButton* SpeedButton14;
    QTimer* Timer1;

    // ---- loading, saving, controls ----
    void Wczytaj(int nrCentralki, uint8_t trybPracy);
    void FormShow();
    void UstawTrybPracy();
    void ComboBoxTypChange();
    bool ZapiszCentralke();
    void Button2Click();
    void Button4Click();
    void Timer1Timer();
    void PageControl1Change();
    void btnszczegolyClick();
    void DodajCzujnikiQVSA();
    void DodajCzujnikiKRD();
    void DodajCzujnikiFerox();
    void DodajCzujnikiZTW();
    void DodajCzujnikiRNQ();
    void DodajCzujnikiZQ();
    // The ZQ recorder's channels into their rows; a row that could not be read or written is said.
    void zapiszCzujnikiZQ(const TKonfigZQ& konfig, const TFunkcjeZQ& f);
    int Typ() const;
    int NrPortu() const;
    void UstawPort(int port);

    // ---- device services ----
    void OdczytajCzasCentralki();
    void ZapiszCzasCentralki();
    void SpeedButton5Click();   // reset
    void SpeedButton6Click();   // test
    void SpeedButton13Click();  // version
    void RxSpinEditadresChange();
    void ComboBox2Change();
    void SpeedButton3Click();  // memory image to a file
    void SpeedButton4Click();  // memory image from a file
    void OdczytajKonfiguracjeKlempos();
    void SynchronizujCzujnikiKlempos(const QByteArray& obszary, int nrCentralki, TParamTrans t);

    // ---- dialogs of the button bar ----
    void SpeedButton7Click();   // scheme
    void SpeedButton8Click();   // diagnostics
    void SpeedButton9Click();   // calibration
    void SpeedButton10Click();  // recordings
    void SpeedButton11Click();  // family setup
    void SpeedButton12Click();  // radio setup
    void SpeedButtonGSMoldClick();
    void SpeedButtonAlarmyClick();
    void SpeedButton14Click();
    void OdczytajInfoLAN();

    // Transmission parameters from the port and speed boxes.
    TParamTrans Trans() const;
    // As Trans, but port -100 and the address edit's value when the recorder is reached by serial number.
    TParamTrans TransUDP() const;
    // False (with the message) in network-client mode: nothing may reach a device then. False
    // (silently) while a device command of the window is under way: one at a time.
    bool WolnoUrzadzenie() const;
    // A device command's exchange is under way beside the window.
    bool Wymienia() const { return wymiana_.trwa(); }
    // A close (Anuluj, Escape, the window's X) during a device command stops its exchange after the
    // try under way and takes effect once it has ended.
    void done(int wynik) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    void pokazCzas(const QDateTime& czas);
    void ustawAdresBezZdarzen(int adres);
    void ustawPredkoscBezZdarzen(int indeks);
    int adres() const;
    void zmienCzestotliwosc(int wartosc);
    bool uniwersalne(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> parametry);
    int poprzedniIndeksPredkosci_ = 6;
    // Runs a command's exchange beside the window and waits for it with the window's events going on
    // (painting, the program's timers, the keys). The exchange works on the caller's copies only.
    // False when a close was asked meanwhile: the window is closed by then, and the caller shows
    // nothing more (the results are there all the same, for a step that must follow a write).
    bool wymien(const std::function<void()>& praca);
    // One exchange giving a result code; -1 after a cancel.
    int wymienWynik(const std::function<int()>& praca);
    // A cancel stopped a device command: the window is closed, no further device work follows.
    bool zamykane() const { return wymiana_.przerwany(); }
    WatekWymiany wymiana_{this};
    std::optional<int> zamkniecie_;
};

// Creates the window, fills it, shows it modally and frees it. nrCentralki -1: a new controller.
void PokazKonfiguracjeCentralki(int nrCentralki, uint8_t trybPracy);
