#pragma once
// "Wyszukiwanie urządzeń": finds sensors and enters them in CZUJNIKI. The direct search takes the
// sensors a technician puts into service mode (address 247) one after another, gives each a bus
// address of its own and, on the PC's own port, stores a row for it. The controller search asks a
// controller, by its family, for the sensors it knows, stores a row for each one the database lacks
// and marks every listed one active again.
//
// Nothing is lost by a search: the address probe stays below 246 and stops when the port cannot be
// opened; a controller search that read no table gives back the activity it took away; a KLEMPOS
// controller takes at most the 32 sensors its four areas hold; a radio sensor that does not answer its
// first read is left for the next pass.
//
// Every exchange runs beside the window (watekwymiany.h), so that the program goes on while a device
// answers or stays silent; the window is its own progress. A close during a step stops the exchange
// in hand after its try and the step with it; the end of the search then goes out as on any close,
// except that a controller which gave no answer to the exchange the close stopped is not asked again.
// A close during that end stops it too.

#include "rekordy.h"
#include "ramkaurzadzenia.h"
#include "watekwymiany.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;

// A KLEMPO sensor found through its KLEMPOS controller.
struct TdaneCzujnikowKlempos {
    int numer = -1;    // its NR_CZUJNIKA (-1 until stored, 0 when the store failed)
    int adres = 0;     // the address to give it
    int nr_seryjny = 0;
    QByteArray numerROM;  // the 1-Wire ROM code, family byte first (8 bytes)
};

class TFszukanieCzujnika : public QDialog {
    Q_OBJECT
public:
    // Sensors a KLEMPOS controller holds: four configuration areas of eight 11-byte entries.
    static constexpr int MaksKlempos = 32;
    static constexpr int AdresSerwisowy = 247;
    // The first address the probe of a parked sensor tries, and the first it must not reach.
    static constexpr int PierwszyAdresParkowania = 170;
    static constexpr int KoniecAdresowParkowania = 246;

    explicit TFszukanieCzujnika(QWidget* rodzic = nullptr);
    ~TFszukanieCzujnika() override;
    // An exchange with a device is under way beside the window.
    bool wymienia() const { return wymiana_.trwa(); }

    // Window events.
    void FormShow();
    void TimerSzukanieTimer();
    void TimerCentralkiTimer();
    void Button1Click();

    // Direct search.
    void SzukajBezposrednio();
    int WezMaxAdres();
    // A free bus address; -1 when the stored addresses cannot be read.
    int WolnyAdres(bool dwaAdresy);
    void PrzeadresujNowe();
    static int TypZInfo(int typ, int podtyp);
    static int NumerOprogramowania(const QString& wersja);

    // Controller search.
    void InicjujCentralke();
    void PrzeszukajCentralke();
    void ZakonczSzukanie();
    void SzukajQVDL();
    void SzukajRadiowe();
    void SzukajZigBit();
    void SzukajOmnibloc();
    void SzukajPavona();
    void SzukajKlempos();
    void ZakonczKlempos();
    // The KLEMPOS configuration text of the found sensors, after their addresses are settled (steps
    // 2 to 4 of the end of a KLEMPOS search, without the row updates).
    QByteArray UlozKonfiguracjeKlempos();

    // State of the search.
    QVector<TDaneCzujnika> TabCzujniki;
    int iloscZnalezionych = 0;
    QVector<TdaneCzujnikowKlempos> daneKlempos = QVector<TdaneCzujnikowKlempos>(MaksKlempos + 1);
    int wynik = 0;
    int typczujn = -1;
    int Tryb_szukania = 0;
    int nr_centr = 0;
    int ileznalazl = 0;
    bool jestObsluga = false;
    int licznikOdczytowCentralki = 0;
    int ktoryklempospytam = 0;
    int nr_portu = 0;
    int czestotliwosc = 15;
    int maxAdres = PierwszyAdresParkowania;
    int NowaKablowa = 0;
    bool ZajeteAdresy[33] = {};
    bool NowyKlempos = true;
    int iloscProbKlempos = 0;
    int CoIleCzytacCentralke = 500;
    bool pytajZigBit = true;
    // memczujnikiCentr: the one searched controller.
    int ile_czujnikow = 0;
    bool try_testowy = false;
    // The hidden list of the numbers of the stored sensors.
    QStringList noweCzujniki;

    // The controller's row as last read.
    int adresCentr = 0;
    TParamTrans tCentr;
    int typCentr = -1;
    QString nazwaCentr;

    QLabel* LabelUwaga1;
    QLabel* LabelUwaga2;
    QLabel* LabelUwaga3;
    QLabel* LabelIlosc;
    QProgressBar* ProgressBar1;
    QWidget* PanelZnalezione;
    QListWidget* ListaZnalezione;
    QPushButton* Button1;
    QTimer* TimerSzukanie;
    QTimer* TimerCentralki;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    // Runs one exchange beside the window and gives its result code, the window's events going on
    // meanwhile. Nothing when the exchange did not run (a close cut the step, another is under way) or
    // a close stopped it without an answer: the step does nothing more then.
    std::optional<int> wymien(const std::function<int()>& praca);
    // "Zamknij", Escape: a close, or the cut of the end under way.
    void zamknijOkno();
    TDaneCzujnika nowyWiersz() const;
    bool czytajCentralke();
    void pokazIlosc();
    bool naLiscie(const QString& tekst) const;
    void dopiszNaListe(const QString& tekst);
    void dopiszNowy(int nr);
    // How the count of a node table read is shown: the numbers the search listed from the tables
    // (VIVO - VJ), or the rows it stored (PAVONA PLUS, the radio part of Omnibloc).
    enum class LicznikTabeli { Wymienione, Zapisane };
    void PoOdczycieTabeli(int nowe, LicznikTabeli licznik);
    void PrzejdzTabeleWezlow(const QByteArray& tabela, LicznikTabeli licznik,
                             const std::function<bool(int numer, const QString& tekst)>& dodaj);
    void zamknijSam();
    // Stores the other channel of a two-channel device whose first channel is `d` (already stored).
    void zapiszDrugiKanal(TDaneCzujnika d);
    // Keeps a known sensor's name, alarm settings and duration; false (the reason in blad) when its row
    // cannot be read, so that defaults are never stored over them.
    bool zachowajUstawienia(TDaneCzujnika& d, int nr, QString& blad);
    // The stored rows could not be read (the device at hand is neither listed nor stored nor given an
    // address, and the next pass tries again) or a row of the search was refused: said once per search
    // in the system log.
    void bladBazy(const QString& powod);
    void zapiszIdentyfikacje(int nr, const QString& numerSeryjny, const QString& numerUrzadzenia);
    void przywrocAktywne();

    bool zakonczono_ = false;
    bool zamknijPoKroku_ = false;
    // A close cut the step (or the end) under way: it takes no further exchange.
    bool przerwijKrok_ = false;
    // The exchange a close stopped got no answer.
    bool bezOdpowiedzi_ = false;
    // The end of the search is under way.
    bool konczy_ = false;
    WatekWymiany wymiana_{this};
    bool odczytanoTabele_ = false;
    QList<int> aktywnePrzedSzukaniem_;
    bool zgloszonoBladBazy_ = false;
    // The addresses the controller's rows take could not be read: no address is given.
    bool adresyNieznane_ = false;
};

// Shows the search modally. `lista` receives the numbers of the stored sensors, `typ` the type of the
// last sensor registered by the direct search. Modes 0 and 1 search directly on COM port `port` (asked
// for when `nowaKablowa` is 0), mode 2 through controller `nrCentralki`. `gora` is the window's top
// edge (0: centred). The result is the number of the last row the direct search stored (0 none), -1
// when the port choice was cancelled or device work is not allowed at this workstation.
// A wait during which the search window keeps answering (its "Zamknij" included).
void CzekajWSzukaniu(int ms);

int PokazWyszukiwanie(QStringList& lista, int& typ, int tryb, int port, int gora, int nrCentralki, int nowaKablowa);
