#pragma once
// The installation wizard of a networked recorder kit: finds the recorder on a COM port or the
// network, stores it as a controller row, keeps or clears what the recorder holds, enrols and sets up
// its wireless sensors, and prepares the alarm notification (SIM, network SMS service, none) and the
// recorder's network. Pages are addressed by name, each built by its own builder; links, choices and
// the other controls of a page are found by their object names. The window keeps its size (886 x 615):
// a page that holds more scrolls. Tab reaches every link and choice, Enter acts on it, Escape asks as
// any other close from outside does.
//
// Device images are written back only after they were read in this run: a recorder's GSM or network
// image is never replaced by a copy that did not come from it.

#include "portyurzadzen.h"
#include "ramkaurzadzenia.h"
#include "rekordy.h"
#include "stronakreatora.h"
#include "watekwymiany.h"

#include <QDialog>
#include <QLabel>
#include <QMap>
#include <QStringList>
#include <functional>
#include <vector>

class QCheckBox;
class QDoubleSpinBox;
class QEventLoop;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTimer;

class TFWizardNew : public QDialog {
    Q_OBJECT
public:
    explicit TFWizardNew(QWidget* rodzic = nullptr);
    ~TFWizardNew() override;

    // Navigation by page name.
    QString strona() const;
    void otworzStrone(const QString& nazwa);
    // The names of the pages, in the order they were built.
    QStringList strony() const;
    // A link or choice picture of a page by its object name, or none.
    EtykietaKreatora* link(const QString& strona, const QString& nazwa) const;
    WyborKreatora* wybor(const QString& strona, const QString& nazwa) const;
    QString statusStrony(const QString& strona) const;
    // Whether settings the operator gave reached the recorder: a failure is said at once, with its
    // reason, and named again on the last page.
    void ustawieniaWRejestratorze(const QString& ustawienia, bool zapisane, const QString& powod);

    // A device exchange of the window is under way beside its loop.
    bool wymianaTrwa() const { return wymiana_.trwa(); }

    // Operating system major version, as the welcome page asks it (tests set it).
    int wersjaSystemu = 10;

    // Steps (named as the program's other parts refer to them).
    void PodajPorty();
    int PodajnrComa() const;
    void SzukajRejestratora(bool usb);
    void WybierzRejestrator(uint32_t nr_seryjny);
    void ZapiszCentralke();  // "Dalej >" of the name page
    void SprawdzenieCzyCentralaNowa();
    void NowyStart();
    void PrzepiszDaneZCentrali();
    // With `zIdentyfikatoremSieci` the recorder's radio network identifier is read after the search has
    // been started and shown beside the list.
    void RozpocznijWyszukiwanieCzujnikow(bool zIdentyfikatoremSieci = false);
    void UruchomSzukanieCzujnikow();
    void SkanujPamiecRadiowa();
    void KoniecWyszukiwaniaCzujnikow();
    void WczytajCzujnikiCentralki();
    void PokazParametryCzujnika(int nr);
    // False when the step goes no further: Escape ended the writes (the window closes), or the settings
    // could not be read or stored (said; nothing was sent and the page keeps what the user entered).
    bool ZapiszParametryCzujnika();
    // One row of a refrigerator sensor pair (its NUMER_URZADZENIA "1" or "2" in a slot), jest false
    // without one.
    struct WierszPary {
        bool jest = false;
        int nr = 0, coile = 0;
        double tmin = 0, tmax = 0, hmin = 0, hmax = 0, ptmin = 0, ptmax = 0, phmin = 0, phmax = 0;
        int at = 0, ah = 0, czas = 0, pat = 0, pah = 0, pczas = 0;
    };
    // The two-channel alarm (or pre-alarm) write of the page's sensor in its slot, with the other row of
    // its pair beside it. The result code; Escape may have ended it (zamknijPoEscape).
    int WyslijAlarmyCzujnika(bool prealarm, int slot, const WierszPary& inny);
    void RozpocznijSkanowanieSIM();
    void ZakonczSkanowanieSIM();
    void PokazNumeryTelefonow();
    // False when the numbers are kept on the page (a number too long) or Escape ended the step.
    bool ZapiszUstawieniaGSM();
    void SprawdzSiec(bool cloud);
    // With `restart` the recorder's restart, which makes the settings take effect, follows the write in
    // the same exchange and is never cut off from it. False when Escape ended the step.
    bool ZapiszUstawieniaSieciowe(bool cloud, bool restart = false);
    void KoniecInstalacji();

    // State (see the wizard's description).
    int nrWbazie = -1;
    int nrportu = -1;
    TParamTrans t{-1, 12, 0, 0};
    int adresRS = 1;
    uint32_t nr_seryjny_centralki = 0;
    QString nazwaCentr;
    uint32_t FwynikWatka = 0;
    bool FjestWatek = false;  // the recorder search's exchange is under way
    bool wyjdzzWyszukiwania = false;
    bool FbyloWiecejCentral = false;
    bool FBylOdzyskCzujnikow = false;
    bool jestobsluga = false;
    bool koniecTrybuSzukania = true;
    bool koniecSzukaniaSieci = true;
    int pozycjaQVTHR = 0, iloscCzujnikow = 0, nrWbazieczujnik = 0;
    bool FDrugi = false, FWszystkieBezSondy = false;
    // The settings page holds the stored settings of nrWbazieczujnik (read in full).
    bool parametryWczytane_ = false;
    // A search pass could not read the stored rows: said once in the system log.
    bool zgloszonoBladBazy_ = false;
    int FTrybSMS = 0;
    QString FNastepnaStrona;
    QString FPin;
    QStringList FNumeryTelefonow;
    QByteArray Ustawienia;          // gsm_t as last read from the recorder
    bool FjestObrazGSM = false;     // Ustawienia came from the recorder
    eth_config_t FUstawieniaLAN{};
    bool FjestObrazLAN = false;     // FUstawieniaLAN came from the recorder
    // Settings the operator gave that did not reach the recorder, named on the last page.
    QStringList niezapisaneUstawienia;
    int FBylUstawionyLAN = 0;
    bool koniecTrybuPIN = true;
    int koniec = 0;
    bool wyjscie = false;

    struct NowaCentrala {
        uint32_t nr_seryjny;
        QString nazwa;
    };
    std::vector<NowaCentrala> memNoweCentrale;
    struct CzujnikNaLiscie {
        int id;
        int jestSonda;
    };
    std::vector<CzujnikNaLiscie> memCzujnikiPamiec;
    std::vector<CzujnikNaLiscie> memczujniki;
    int pozycjaWLiscie = 0;
    QStringList Memo1;  // sensor numbers found in this search
    QStringList Memo7;  // serial numbers the network search returned

    // Controls the steps read and fill.
    QStackedWidget* Notebook1;
    QStringList ComboBoxCom;
    int ComboBoxComIndex = -1;
    // The ports of the last search with their new mappings, written to "[Porty]" with the
    // recorder's row; the refusal text shown last.
    PortyCOM portyCOM;
    QString pokazanaOdmowaPortow;
    QLineEdit* EditNazwa;
    QListWidget* JvDBGrid1;
    QPlainTextEdit* MemoJakieSaWcentrali;
    QLabel* LabelCzekaj;
    QCheckBox* CheckBoxCzujnikiVJ;
    QPlainTextEdit* memoCzujniki;
    QLabel* Labelpanid;
    QLineEdit* EditnazwaCzujnika;
    QSpinBox* IntEdit1;
    QCheckBox *CheckBox25, *CheckBox1, *CheckBox2, *CheckBox3;
    QDoubleSpinBox *FloatEdit1, *FloatEdit2, *FloatEdit3, *FloatEdit4, *FloatEdit5, *FloatEdit6, *FloatEdit7,
        *FloatEdit8;
    QSpinBox *IntEdit4, *IntEdit2;
    QWidget* PanelWilgotnosc;
    QLabel* LabelPozycja;
    QLabel* Labelnazwaczujnika2;
    QLineEdit* EDITPIN;
    QLineEdit* EditNr[10];
    QRadioButton *rbDHCP1, *rbDHCP2, *RadioButton1, *RadioButton2;
    QSpinBox* AdresyLAN[12];
    QSpinBox* AdresyCloud[12];
    QTimer *TimerSzukajcentrali, *TimerSprawdzSkanowaniePavona, *TimerSzukanie, *timerSprawdzaniePIN,
        *TimerSprawdzDHCP;
    // The new-sensor wizard: only sensors without a row are listed, and they alone are set up.
    bool trybCzujnikow = false;
    bool Fwynik = false;  // new sensor rows were stored in this run
    int wyborPolaczenia = 0;  // 0 USB, 1 LAN, 2 WIFI
    int wyborSMS = 0;         // 0 SIM card, 1 network SMS service, 2 none

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Asks for the keyboard as the window shows: at the first start the desktop hides just before, and
    // a window manager leaves the keyboard where it was unless asked, so Escape and the other keys
    // reached the wizard only after a click into it.
    void showEvent(QShowEvent* e) override;

protected:
    // Replaces what a page's link does.
    void zmienAkcje(const QString& strona, const QString& link, std::function<void()> akcja);
    StronaKreatora* dodajStrone(const QString& nazwa, const QStringList& teksty);
    EtykietaKreatora* dodajLink(const QString& strona, const QString& nazwa, const QString& tekst,
                                StronaKreatora::Miejsce miejsce, std::function<void()> akcja);
    // The captions "Alarm " and "Prealarm " of the sensor settings drawn as plain captions instead of
    // links that toggle their boxes.
    void podpisyAlarmowBezLinkow();
    QList<int> zapiszWierszeNowegoCzujnika(int n, const TDaneQVT& d);
    // The window's device exchanges run on the exchange thread, one at a time, so that the program's
    // loop goes on while the recorder answers or stays silent. `praca` runs there on copies of what it
    // needs and leaves its results in objects it shares with `koniec`, which takes them on the
    // window's thread; false (and nothing started) while another exchange is under way.
    bool uruchomWymiane(std::function<void()> praca, std::function<void()> koniec);
    // The exchange under way is told to stop (no further try, a silent recorder not waited for) and
    // joined; its `koniec` does not run.
    void zatrzymajWymiane();
    // An exchange the window waits for before it goes on; the program's loop goes on meanwhile, the
    // operator's input to the window waits until the exchange has ended. A read whose step changes
    // nothing without its answer is `przerywalna`: Escape then ends it at once (no further try, a
    // silent recorder not waited for), the step is left (zamknijPoEscape) and the window closes as on
    // any Escape; every other input to the window is dropped meanwhile. A write is `przerywalna` as
    // well: Escape ends it between its tries (or between the exchanges of the work), never between it
    // and a step the work runs under WatekWymiany::bezPrzerwania.
    void wymianaZCzekaniem(std::function<void()> praca, bool przerywalna = false);
    // Escape ended the step's read: true, and the window's close follows once the step has returned.
    bool zamknijPoEscape();
    // A step's exchange that returns its result code, run as wymianaZCzekaniem runs it; `praca` works
    // on the step's own copies, never on the window.
    template <class Praca>
    KodWynikuKomunikacji wymianaWynik(Praca&& praca, bool przerywalna = false) {
        KodWynikuKomunikacji w = Kod::Zamykanie;
        wymianaZCzekaniem([&w, &praca] { w = praca(); }, przerywalna);
        return w;
    }

private:
    void ustawStatus(const QString& strona, const QString& tekst, const QColor& kolor);
    // One pass of the sensor search: the table read, then the state reads of the numbers it needs.
    void czytajStanyCzujnikow(const QByteArray& tabela);
    void zapiszZnalezioneCzujniki(const QByteArray& tabela, const QMap<int, TDaneQVT>& odczytane);
    void koniecPrzebiegu();
    // The recorder searches for sensors: the passes begin.
    void szukanieWlaczone();
    // A search pass could not read the stored rows (the sensors concerned wait for a later pass).
    void bladOdczytuBazy(const QString& powod);
    // The recorder search's exchange on one COM port (mode 1) or the network (mode 2), waited for with
    // the window answering.
    void uruchomWatek(int tryb);
    // The recorder search's exchange asked to stop (cut short, no further try) and joined: the line is
    // free when this returns.
    void zatrzymajWatek();
    void krokWstecz();
    void porzuc();
    void usunZapisanaCentralke();
    void dalejPolaczenie();
    void dalejZPolaczenia(const QString& strona);
    void ustawZegar();
    void dalejCzujnik();
    void poprzedniCzujnik();
    void pytanieOSonde();
    void nastepnyCzujnik();
    void stronaKoncowaCzujnikow();
    void tickSzukanie();
    void tickPANID();
    void tickPIN();
    void tickDHCP();
    // The recorder reported its working internet connection.
    void polaczenieSieciOK();
    void linkWlozKarte();
    void linkSprawdzDHCP(bool cloud);
    void wypelnijAdresy(bool cloud);
    void ustawWidocznoscAdresow(bool cloud);
    // One builder per page (kreatorinstalacjistrony.cpp).
    void budujStrony();
    void budujStartPlus();
    void budujPodlaczenia();
    void budujPolaczenie(const QString& nazwa, const QString& tekst);
    void budujWyborCentraliLAN();
    void budujNazweCentralki();
    void budujCzyOdzyskacDane();
    void budujWlaczCzujniki();
    void budujDodajCzujniki();
    void budujUstawParamCzujniki();
    void budujWyborDrugiCzujnik();
    void budujWyborAbonamentu();
    void budujWlozKarteSIM();
    void budujWprowadzPIN();
    void budujNumeryTelefonow();
    void budujSprawdzDHCP(bool cloud);
    void budujUstawieniaSieci(bool cloud);
    void budujPytanieCloud();
    void budujEkranKoncowy();
    void dodajStatus(const QString& strona, bool pasek);
    // Steps behind the pages' links.
    void dalejWlaczCzujniki();
    void konfigurujSonde();
    void wprowadzPIN();
    void dalejUstawieniaSieci(bool cloud);

    EtykietaKreatora *LinkAlarm = nullptr, *LinkPrealarm = nullptr;
    QLabel *PodpisAlarm = nullptr, *PodpisPrealarm = nullptr;

    QMap<QString, StronaKreatora*> strony_;
    QStringList kolejnosc_;
    QMap<QString, QLabel*> statusy_;
    QMap<QString, QProgressBar*> paski_;
    QString stronaSprawdzania_;
    QEventLoop* petlaCzekania_ = nullptr;  // while wymianaZCzekaniem waits
    bool escapeWCzasieWymiany_ = false;
    // Last, so that it is gone (its exchange ended) before anything else of the window.
    WatekWymiany wymiana_{this};
};

// Creates the wizard, shows it modally and frees it; `koniec` is 1 when the installation was completed.
// The result is false in every case.
bool PokazKreatorInstalacji(int& koniec);
