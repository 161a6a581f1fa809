#pragma once
// "Konfiguracja czujnika": shows and edits one sensor row. In direct work mode the settings that the
// device keeps are checked against the ranges of the fields that carry them, then written to it step
// by step; each value the device took goes into the row at once, so that a failed step, which names
// itself and leaves the window open, leaves row and device agreeing. In network-client
// mode this workstation does not own the line: nothing is sent and nothing is read from a device.
// The callers hold polling around the window, so its exchanges have the line to themselves. Every
// exchange runs beside the window (oknowymiany.h): the program goes on meanwhile, and a close stops the
// command between its exchanges.

#include "portyurzadzen.h"
#include "ramkaurzadzenia.h"
#include "rekordy.h"
#include "fkonfiglicznikradio.h"
#include "oknowymiany.h"
#include "zakrespola.h"

#include <QString>
#include <QVariant>
#include <QVariantHash>
#include <QVector>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QWidget;

class TFkonfigCzujnik : public OknoWymiany {
    Q_OBJECT
public:
    explicit TFkonfigCzujnik(QWidget* rodzic = nullptr);
    ~TFkonfigCzujnik() override;

    // One limit page: alarms, pre-alarms or second thresholds.
    struct Progi {
        QWidget* strona = nullptr;
        QGroupBox* grupaT = nullptr;
        QGroupBox* grupaH = nullptr;
        QCheckBox* T = nullptr;  // "Włączony"
        QCheckBox* H = nullptr;
        QDoubleSpinBox* Tmin = nullptr;
        QDoubleSpinBox* Tmax = nullptr;
        QDoubleSpinBox* Hmin = nullptr;
        QDoubleSpinBox* Hmax = nullptr;
        QSpinBox* czas = nullptr;
    };
    // A controller row of the controller box.
    struct Centralka {
        int nr = 0;
        QString nazwa;
        int typ = 0;
        int port = 0;
        int predkosc = 0;
        int adres = 0;
        int nrSeryjny = 0;
    };

    // Loads row `nr` (-1: an empty window for a new sensor) in work mode `tryb`, then applies the
    // rules of showing. The caller shows the window. False, with the first reason in blad, when a stored
    // row could not be read: the window would show defaults as the settings, and its OK send them.
    bool Wczytaj(int nr, int tryb, QString* blad = nullptr);

    // ---- commands ----
    void Button2Click();               // OK
    bool ZapiszCzujnikDoBazy();        // validation and store
    bool SprawdzDane();
    // False, with the message naming the position and its range followed by skutek, when the sensor's
    // position does not fit the field in which its controller's frames (or a remote recorder's image)
    // carry it: cut to that field it would name another sensor.
    bool PozycjaNaLinii(const QString& skutek);
    // The same when the sensor's page key of controller and position would reach the next
    // controller's keys.
    bool PozycjaWKluczuStron(const QString& skutek);
    void WyjscieZCzestotliwosci();     // leaving the interval edit
    void WyjscieZAdresu();             // leaving the address spin edit
    void WyslijOfsety();               // "Wyślij ofsety"
    void UstawJednostke();             // "Ustaw jednostkę temp."
    void KonfigurujLicznik();          // "Konfiguruj licznik"
    void UstawStanLicznika();          // "Ustaw stan licznika"
    void Chronologizacja();            // "Wykonaj chronologizację"
    void OdswiezRejestracje();         // "Odśwież rejestracje"
    void KasujLicznikRejestracji();    // "Kasuj licznik rejestracji"
    void WykazStron();                 // Ctrl+P
    void KasujRejestracje();           // Ctrl+E
    void SzukanieDziur();              // Ctrl+H
    void TrybSerwisowy();              // F10
    void PokazOfsety();                // F12
    void Pomoc();                      // F1
    void OdczytajBiezaceDane();        // one live read
    void CzytajOfsetyKlempo();         // page "Ofsety" of a Klempo sensor opened
    void ZmianaCentralki();            // the controller box changed
    void ZmianaTypu();                 // the per-type layout

    // ---- device steps of the OK ----
    // The values the OK would send, each against the range of the field that carries it: false, with
    // a message naming the first one outside, when any is.
    bool SprawdzZakresy();
    bool KrokiUrzadzenia();
    bool WyslijCzestotliwosc();
    bool WyslijAlarmy();
    // The other channel's row of a two-channel PAVONA PLUS device into wierszRodzenstwa, before its
    // first limit write; false, with a box naming the reason, when the row cannot be read.
    bool CzytajRodzenstwo();
    int WyslijAlarmyKanalow();
    bool WyslijPreAlarmyKanalow();
    int WyslijDeadAlarmyKanalow();

    // ---- state ----
    uint8_t typCzujnika = 0;
    int32_t adresRS485 = 0;
    uint32_t oryginalAdres = 0;
    int32_t NumerWBazie = -1;
    uint8_t TrybPr = 1;
    uint32_t jedn1 = 0;
    uint32_t jedn2 = 0;
    bool bylZmienionyAlarm = false;
    bool bylaZmienionyCzest = false;
    bool bylazmianaNazwy = false;
    QString CoileRej;
    bool ZapisanoSetupQVSA = false;
    // The device step that failed last, as the failure message names it.
    QString krokBledu;
    // The other channel's row (columns by upper-case name; empty without one), as the two-channel
    // limit writes carry it.
    QVariantHash wierszRodzenstwa;
    // A value the device took could not be stored in the row: the OK ends with the database named.
    bool bladZapisuPrzyjetych = false;
    TDaneKonfigLicznikRadio FdaneLicznika;
    // The ports the COM box offers, with the new mappings the stored row writes to "[Porty]".
    PortyCOM portyCOM;
    bool FDrugi = false;
    bool start = false;
    QVector<Centralka> centralki;

    // The controller box's current row (an empty row when the list is empty).
    Centralka centralka() const;
    int kanal() const;
    // Interval in minutes of the interval edit's text.
    int minutyCzestotliwosci() const;
    bool podlaczony() const;

    // ---- controls ----
    QTabWidget* Notebook;        // "Dane czujnika", "Alarmy", "Prealarmy", "Alarm drugi próg", "Ofsety", ...
    QWidget* StronaDane;
    QWidget* StronaOfsety;
    QWidget* StronaInformacje;
    QTabWidget* NotebookPolaczenie;  // "Centralka" / "BezCentralki"
    QWidget* StronaCentralka;
    QWidget* StronaBezCentralki;
    QLineEdit* EditNazwa;
    QComboBox* ComboTyp;
    QCheckBox* CheckAktywny;
    QCheckBox* CheckCzytaj;
    QCheckBox* CheckWzorcowy;
    QCheckBox* CheckPodlaczony;
    QLabel* LabelRejestracja;   // "Rejestracja co"
    QLineEdit* EditCzest;
    QLabel* LabelCzest;         // "HH:MM" / "MM:SS"
    QComboBox* ComboCentralka;
    QLineEdit* EditAdres;       // "Adres:" (serial number)
    QLineEdit* EditKanal;       // "Kanał pomiarowy:"
    QSpinBox* SpinWCentralce;   // the channel
    QComboBox* ComboCOM;        // the ports offered, each with its index (COM number minus 1)
    QComboBox* ComboPredkosc;
    QSpinBox* SpinAdres;        // "Adres RS-485: "
    QCheckBox* CheckGrupaAdr;   // "Pobierz z grupy"
    QComboBox* ComboGrupaAdr;
    QPushButton* ButtonPokazGrupy;
    QPushButton* ButtonPoziomy;
    QCheckBox* CheckGrupaCzest; // "Z grupy godzinowej"
    QComboBox* ComboGrupaCzest;
    QDoubleSpinBox* EditOfsetT;
    QDoubleSpinBox* EditOfsetH;
    QLabel* LabelOfsetH;
    QPushButton* ButtonWyslijOfsety;
    QPushButton* ButtonStartRej;
    QPushButton* ButtonStopRej;
    Progi Alarmy, Prealarmy, DeadAlarmy;
    QCheckBox* CheckDrzwi;      // "Alarmować stan drzwi"
    QGroupBox* GroupJednostka;  // " Jednostka "
    QComboBox* ComboJednostka;
    QLineEdit* EditNazwaD1;
    QLineEdit* EditNazwaD2;
    QLineEdit* EditDataProdukcji;
    QLineEdit* EditWersja;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnuluj;
    QPushButton* ButtonJednostka;
    QPushButton* ButtonChrono;
    QPushButton* ButtonOdswiez;
    QPushButton* ButtonKasujLicznik;
    QPushButton* ButtonKonfigLicznik;
    QPushButton* ButtonStanLicznika;
    QLabel* LabelWartosc1;
    QLabel* LabelWartosc2;
    QLabel* LabelStatus;
    QLabel* LabelTryb;          // status bar panel 1
    QLabel* LabelRamki;         // frame counter (F10)
    QWidget* PanelWartosc2;
    QTimer* TimerOdczytu;

protected:
    void done(int wynik) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void zbuduj();
    Progi zbudujProgi(const QString& tytul);
    void regulaTrybu();
    void kolorujProgi();
    void kolorujGrupe(QCheckBox* box, QDoubleSpinBox* a, QDoubleSpinBox* b);
    void UstawStronePolaczenia(bool podl);
    void regulaWzorcowego();
    void regulaGrupyCzest();
    void regulaGrupyAdr();
    void regulaOfsetow();
    // Fills the COM box from the port list, with the row's port selected (added when not listed).
    void wypelnijPorty(int port);
    int wybranyPort() const;
    bool bezposredni() const { return TrybPr == 1; }
    // In network-client mode: the service windows' refusal in a box, and true.
    bool odmowaKlienta() const;
    TParamTrans transCentralki() const;
    TParamTrans transWlasna() const;
    uint8_t adresCentralki() const;
    // The interval into the rows of the controller's attached sensors; the first also takes the edit's
    // text as the interval the device holds.
    bool zapiszCzestotliwoscWBazie(int minuty);
    bool zapiszCzestotliwoscCentralki(int minuty);
    bool zapiszCzestotliwoscCzujnika(int minuty);
    bool zapiszPrzyjetyAlarmQVSA();
    // A KRD setup write that failed part-way: the interval the recorder holds (its setup image read back
    // after the write; nothing when that read failed) into the rows and named in the failure message.
    void czestotliwoscZRejestratoraKRD(const std::optional<QByteArray>& obraz);
    // An Omnibloc alarm write that failed after `ramki` frames: their values into the row, their names
    // and those of the rest into the failure message.
    bool zapiszCzescAlarmowOmnibloc(int ramki);
    // The interval and the limits a radio configuration carried.
    bool zapiszKonfiguracjeRadiowa();
    // The sensor gets the Omnibloc/PAVONA form of the radio configuration.
    bool konfiguracjaRadiowaOmnibloc() const;
    // The sensor's interval goes to an Omnibloc or PAVONA PLUS device, which counts it to 4 hours, or
    // into a remote recorder's image, whose byte holds no whole hour beyond.
    bool czestotliwoscDoCzterechGodzin() const;
    // The sensor's pages are keyed by its controller and position.
    bool kluczStronZPozycji() const;
    // The positions the field of the sensor's controller takes (none when no frame carries it), and
    // whether the sensor's position is among them.
    std::optional<ZakresPolaUrzadzenia> zakresPozycji() const;
    bool pozycjaMiesciSie() const;
    // False, with the message naming the setting and its range, when a sensor of a remote recorder has
    // a setting its slot of the recorder's image cannot hold.
    bool slotRemoteWZakresie();
    bool zamienKonfiguracjeLicznika(int nr);
    // One limit page's columns (prefix "ALARM_", "PREALARM_" or "DEAD_ALARM_") of row nr.
    bool zapiszProgi(const Progi& p, const QString& prefiks, const QString& czas, int nr);
    // What a device step took, into the stored row (nothing while the sensor has no row yet); false
    // when the database did not take it.
    bool zapiszPrzyjete(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> parametry);
    // The limits first take the places of the fields that carried them (temperature in tenths when
    // temperatury, humidity to miejscaWilgotnosci places, not at all when it is negative).
    bool zapiszPrzyjeteProgi(const Progi& p, const QString& prefiks, const QString& czas, bool temperatury,
                             int miejscaWilgotnosci);
    bool ustawRadioKonfig(QByteArray& tekst, bool zigbit) const;
    void zapiszZdarzenie(int id, const QString& opis);
    void pokazOdczyt(const TDaneQVT& d);
    void wykonajOdczyt();
    // A command of the window that talks to a device, from its start to its end: refused (false) while
    // another one is under way; a live read under way is waited for first (false when the window was
    // closed meanwhile). The live read skips its turn while a command is under way.
    class Polecenie {
    public:
        explicit Polecenie(TFkonfigCzujnik& o);
        ~Polecenie();
        explicit operator bool() const { return wolno_; }

    private:
        TFkonfigCzujnik& o_;
        bool moje_ = false;
        bool wolno_ = false;
    };
    // One exchange of a command beside the window: its result code (-1 when it did not run). When the
    // window was closed meanwhile, przerwane is set: the command stores what the device took and shows
    // and sends nothing more (no further exchange runs).
    int wymienKod(const std::function<int()>& praca);
    // As wymienKod, for a write whose answer goes into the row or decides the next step: a close lets
    // the try in hand run to its end (ProbyDoKonca), so what the device took is known and stored.
    int zapisKod(const std::function<int()>& zapis);
    bool przerwane = false;
    bool polecenieTrwa_ = false;
    bool odczytTrwa_ = false;
    // Page commands: the key of the sensor's pages in STRONY.
    qint64 kluczStron() const;
    bool zapiszJesliNowy();
};

// The message of a row the database did not take.
QString TekstBleduZapisuCzujnika();
// The box's text when the other channel's row of a two-channel device could not be read, so that no
// limits were sent: with the reason.
QString TekstDrugiegoKanaluNieodczytanego(const QString& powod);

// Shows the window modally for row `nr` in work mode `tryb` (1 direct, 2 network client); `typ` is
// not used, the type comes from the row.
void PokazKonfiguracjeCzujnika(uint8_t typ, int32_t nr, uint8_t tryb);

// Test hook: called with the loaded window instead of running it modally.
using HakKonfiguracjiCzujnika = std::function<void(TFkonfigCzujnik&)>;
void UstawHakKonfiguracjiCzujnika(HakKonfiguracjiCzujnika hak);
