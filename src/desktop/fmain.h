#pragma once
// TFMain: the main window of the monitoring program and the shell of the whole run. It brings the
// program up in timed stages on the GUI thread (creation, showing, the 500 ms stage that reads the
// settings and opens the database, the 300 ms stage that establishes the user and loads the desktop,
// the 500 ms hand-over to the scheduler), holds the state that the scheduler, the reading intake, the
// desktop and the notification engine share, and closes the program in order: it stops polling,
// waits for the polling thread to end, saves the desktop and the settings and closes the databases.
//
// Flags that the polling thread reads are atomics. Every handler runs on the GUI thread; the close
// never blocks it: it waits for the polling thread through the 200 ms retry timer.

#include "ustawieniaprogramu.h"
#include "watekwymiany.h"

#include <functional>
#include <QAction>
#include <QDateTime>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

class PlikIni;
class PrzerwaBazy;
class KafelkiAlarmowOkna;
class ModemGSMOkna;
class PowiadomieniaOkna;
class PrzepytywanieOkna;
class StatusOkna;
class SygnalizacjaAlarmow;
struct ArgumentyPowiadomien;
class QFrame;
class TFramepod;
class TOknoPodglad2;
struct PamiecWierszyPulpitu;
struct TDaneQVT;
struct TCzasyAlarmow;
class QLabel;
class QMenu;
class QScrollArea;
class QThread;
class QTimer;
class QToolButton;

// One minute and one second as fractions of a day.
inline constexpr double MinutaDoby() { return 1.0 / 24 / 60; }
inline constexpr double SekundaDoby() { return 1.0 / 24 / 60 / 60; }

// Unit-level flags of the main window shared with the desktop and the notification engine.
extern std::atomic<bool> WczytywaniePulpitu;  // a desktop is being loaded or the user is being changed
extern std::atomic<bool> AplikacjaAktywna;    // the program is the active application
// Re-read periods in minutes of radio flash pages and of ZQ, ZQTV and Klempos pages.
extern std::atomic<int> CoIleCzytacFlashRadio;
extern std::atomic<int> CoIleCzytacStrony;

// The program's main window (set by its constructor).
class TFMain;
extern TFMain* FMain;

class TFMain : public QMainWindow {
    Q_OBJECT
public:
    // Creation (the first stage). The window is shown by its creator.
    explicit TFMain(QWidget* rodzic = nullptr);
    ~TFMain() override;

    // ---- start-up stages ----
    void FormShow();
    void Timer1Timer();
    void TimerstartTimer();
    void TimerPierwszyOdczytTimer();
    // The start-up met the database's connection lost while it checked the schema or read the user
    // (a server that stopped answering, a network error, a shutdown): an outage, not an answer. It is
    // logged once ("Start programu ..."), the window takes no command meanwhile, and the database is
    // opened again every second from the event loop; once that works, `dalej` goes on where the
    // start-up stopped (and may meet the loss again). A close ends the wait.
    void CzekajNaBazeStartu(const QString& utrata, std::function<void()> dalej);
    void TimerBazaStartuTimer();

    // ---- the close ----
    // Decides whether the close may go on now (see fmainzamkniecie.cpp).
    bool FormCloseQuery();
    void TimerwyjscieTimer();
    void FormClose();
    // Asks the window to close, as the close button does.
    void ZadajZamkniecie();
    // Silent close of other parts: no question.
    void ZamknijCicho();
    // A stop signal of the system: the silent close, once any modal window has been closed and its
    // caller's loop has returned.
    void ZamknijNaSygnal();

    void ApplicationEvents1Activate();
    void ApplicationEvents1Deactivate();
    // F1: the help topic "podstawoweinformacje.html" from the help folder beside the program.
    void pomocExecute();

    // ---- notification panel ----
    // Shows or hides the panel at the window's right edge below the top bar; the switch shows which.
    void ImageAlarmPowClick();
    // The tray balloon: the program comes up maximised with the panel shown.
    void TrayIcon1BalloonClick();
    // The count of the panel's entries, in sight only while there are any.
    void UstawLicznikPowiadomien(int ile);
    // A new entry brings a minimised program up.
    void PrzywrocZminimalizowane();

    // ---- settings files ----
    void WczytajUstawienia();
    void WczytajWyglad();
    void ZapiszUstawienia();

    // ---- users and work mode ----
    // Establishes the user of the run (third stage): the user number, or below 1 when none. With
    // `utrata`, a user read on a lost database connection gives 0 and the engine's words there instead
    // of the login window: only a user the database answered does not exist is asked for.
    int UstalUzytkownika(std::optional<QString>* utrata = nullptr);
    // Applies the user whose number is passed: the user type and the commands it offers. With
    // `utrata`, a type read on a lost database connection changes nothing and gives false and the
    // engine's words there; without it such a user gets the fewest rights.
    bool ZmianaUzytkownika(int typ, std::optional<QString>* utrata = nullptr);
    void PanelLogowanieClick();
    uint8_t UstawTrybPracy(uint8_t m);
    void UkryjPoleceniaArchiwum();
    void Administratorpraw1Click();
    void aktualizacje1Click();
    void Optymalizacjabazydanych1Click();
    void Ustawieniaautomatycznegoarchiwum1Click();
    // The tile look picked from the menu "Wygląd" (3, 4 or 5): every tile takes it.
    void UstawWygladCzujnikow(int wyglad);

    // ---- desktop: tiles and layout (fmainpulpit.cpp) ----
    void KasujPlikiFlash();
    void CzyscPamiec();
    void UmiescNAPulpicieWszystkieCzujniki();
    void UkryjWszystko();
    void PokazWszystko();
    // Page 1 has a background picture.
    bool StronaMaTlo() const;
    // The active page (null before the second start-up stage).
    TFramepod* AktywnaStrona() const;
    void UmiescWybranyCzujnik(int X, int Y);
    // "Umieść czujnik" of the menu, also the left panel's headings: the sensor where the page menu opened.
    void ACDodajCzujnikExecute();
    // The chart switch on (tag 1, "Wykres") or off (tag 0, "Wykres (wył.)").
    void UstawPrzelacznikWykresu(bool wlaczony);
    void DodajOknoCzujnika(int nr, int typ, const QString& nazwa, int Left, int Top, bool zPliku);
    void UstawOknoCzujnika(TOknoPodglad2* okno);
    bool ZnajdzOknoCzujnika(int nr, TOknoPodglad2*& okno) const;
    void UsunOknoCzujnika(TOknoPodglad2* okno);
    void UlozOkna();
    bool PrzesunOkno(TOknoPodglad2* okno);
    void PanelPodMouseUp(TOknoPodglad2* okno, Qt::MouseButton przycisk, Qt::KeyboardModifiers klawisze, int X, int Y);
    void UstawRozmiarPodkladu();
    void FormResize();
    void UstawAktywnosc();
    void SprawdzAktywnoscCzujnika(int nr);
    bool JestCzujnikRadiowyNAPulp(int nrser);
    void PopupMenuGlownePopup();
    void PopupMenuCzujnikiPopup(TOknoPodglad2* okno);
    void Zmienazw1Click();
    // The tile whose menu is open (the menu's popup component).
    TOknoPodglad2* kafelMenu = nullptr;
    // The tile the tile menu was opened on, while it is still on the desktop.
    TOknoPodglad2* kafelPolecenia() const;
    // Rows read once while tiles are placed (pulpitwiersze.h); null outside a placing.
    PamiecWierszyPulpitu* pamiecWierszy = nullptr;

    // ---- desktop: refresh after a reading and fill from the database (fmainodswiezanie.cpp) ----
    void AktualizujPoOdczycie(int nr_czujnika, const TDaneQVT& d, int alarm1, int alarm2, int prealarm1,
                              int prealarm2, int alarm3, int alarm4, const TCzasyAlarmow& czas_alarmu, int kod_bledu,
                              bool pierwszyodczyt);
    void WypelnijOknoZBazy(int nr);
    void UstawKolorRadia(int indeks);
    // Ctrl+R: the error and status registers of the first active radio controller, shown in a box.
    void acterrorstatuscentralkiradioExecute();

    // ---- desktop files (fmainplikpulpitu.cpp) ----
    // A named desktop read on a lost connection leaves the page as it was: with `utrata` given, the
    // engine's words go there for the caller to wait and read again; without it the desktop shown
    // counts as not loaded whole.
    void WczytajPanel(const QString& plik, std::optional<QString>* utrata = nullptr);
    void ZapiszPanel(const QString& plik);
    // Why the desktop shown is not the stored one (a read that failed): the close and a change of
    // user then keep the stored desktop. Empty once a named desktop was read whole.
    QString pulpitNiepelny;
    void ZapiszPulpitUzytkownika(const QString& tekst);
    void ACTZapiszExecute();
    void ACTOtworzPanelExecute();

    // ---- desktop: background, zoom and looks (fmainwyglad.cpp) ----
    void UstawPodklad();
    void PanelPodResize();
    void Powieksz();
    void Pomniejsz();
    void Rozciagnij();
    void DopasujDoOkna();
    void PrzepiszObrazki(TOknoPodglad2* okno);
    // The tile's colours, transparent captions and size from the settings and the chosen look.
    void UstawWygladKafla(TOknoPodglad2* okno);
    void UstawMaxStaryOdczyt();

    // Runs a command; an error it ends with is shown, as the program shows any unhandled error.
    static void ChronPolecenie(const std::function<void()>& f);
    // The same for a load the program makes by itself: a connection to the database lost under it
    // shows no box, since the timer that loads again (the scheduler's chart step) says the outage.
    static void ChronWczytanie(const std::function<void()>& f);

    // ---- the timers' handlers ----
    // Each tick goes to the object of the running program that owns it (the scheduler, the alarm
    // signalling, the external signaller, the status messages); without that object it does nothing.
    void ZegarglownyTimer();
    void TimerKoniecWatkuTimer();
    void TimerAwariaTimer();
    void TimerAlarmTimer();
    void TimerAlarmWizTimer();
    void TimerBuczekTimer();
    void TimerCzasTimer();
    // The states that outlasted their delays, from the reading intake to the notification engine.
    void SprawdzPowiadomieniaOAlarmach(const ArgumentyPowiadomien& a);
    // Asks the running polling thread (`mojwatek`) to stop: its exchange at hand is cut short (no
    // further tries, sensors or pages); does not wait for it.
    void ZakonczWatek();
    // True when no polling thread object is running any more.
    bool WatekZakonczony() const;

    // ---- radio page re-import (service command "Import rejestracji z plików stron") ----
    // One pass of TStronyWatek over the active radio sensors' page files beside the program; not
    // while a pass runs, and only in direct mode. A polling hold asks it to stop; the close asks it
    // and waits for it, as for the polling thread. Status-bar panel 2 says when a pass starts and how
    // it ended.
    void UruchomImportStron();
    void ZatrzymajImportStron(bool czekaj);
    QPointer<QThread> watekStr;
    std::atomic<bool> jestWatekStrony{false};

    // ---- menu commands (fmainmenu.cpp) ----
    void ACListaczujnikowExecute();
    void ImageButton9Click();
    void actDodajCzujniWizExecute();
    void ACTListaCentralekExecute();
    void actKreatorExecute();
    // "Odczyt rejestracji centralek kablowych": the chooser of the wired controllers, with polling held.
    void ACTOdczytCentralekKablowychExecute();
    // Whether an active wired controller is stored (jestSystemKablowy), read at start-up and after
    // every command that may change the controller list; the command above follows it.
    void SprawdzSystemKablowy();
    bool jestSystemKablowy = false;
    void ACTUstawieniaWydrukuExecute();
    void Poziomyalarmw1Click();
    void Grupypoziomwalarmowych1Click();
    void Grupygodzinrejestracji1Click();
    void Przegld1Click();
    void PowiadamianieoalarmachprzezEmail1Click();
    void KonfiguracjaGSM1Click();
    void Label72Click();
    void ACTKonfigurujCzujnikExecute();
    void KonfigurujCzujnik(int typ, int nr);
    void actrecznieczujExecute();
    // The device search of the PC's own line: every sensor put into service mode, or one new sensor
    // whose configuration then opens.
    void ACTWyszukajCzujnikiExecute();
    void ACTNowyCzujnikExecute();
    void ACTWykazRejestracjiExecute();
    void ActWykazAlarmowExecute();
    void ACTWykresExecute();
    void Postprejestracji1Click();
    void ActWykazobszarowalarmowychExecute();
    void ActionPlanowaneExecute();
    void ACTUsunczujnikExecute();
    void Pokaszczegy1Click();
    void Raportzuyciewody1Click();
    void Wykazrejestracjiprocesy1Click();
    void Wykresprocesy1Click();
    void Dostawy1Click();
    void imgRozmiarClick();
    void Button3Click();
    void ButtonxmlClick();
    // Services that other windows call.
    void AktualizujDaneCzujnika(int nr_czujnika, const QString& nazwa, int typ);
    void PokazWykres(int n);
    void PokazPosteprejestracji(int nr_czujnika);
    void PolaczenieCzujnikaZCentralka(int nr);
    void PokazListesygnalow(int nr);
    // Stops polling for a device window and waits for the running thread to end (its exchange cut
    // short), letting window messages through meanwhile (the thread may be handing a reading over),
    // and resumes it. Called by WstrzymaniePrzepytywania (dostepurzadzen.h), which counts the holds:
    // windows hold polling through it.
    void WylaczPrzepytywanie();
    void WlaczPrzepytywanie();
    // The scheduler of the running program, which sets itself here while it exists and owns the hold;
    // without it the hold is the bare one (the main timer stopped, the running thread asked to end).
    PrzepytywanieOkna* przepytywanie = nullptr;
    // The other objects of the running program that the window's timers, commands and tiles reach,
    // each set by the object itself while it exists: the notification engine with the alarm timers,
    // the tiles' alarm signalling, the notification panel's list, the GSM modem driver and the status
    // messages.
    PowiadomieniaOkna* powiadomienia = nullptr;
    KafelkiAlarmowOkna* kafelkiAlarmow = nullptr;
    SygnalizacjaAlarmow* panelPowiadomien = nullptr;
    ModemGSMOkna* modemGSM = nullptr;
    StatusOkna* statusOkna = nullptr;
    // The sensor numbers handed to the list windows (one a line).
    QStringList Memowybrane;

    // ---- program settings (fmainkonfiguracja.cpp) ----
    void ACTKonfiguracjaprogExecute();

    // ---- automatic tile groups (fmaingrupy.cpp) ----
    void btnGrupujClick();
    void btnRozgrupujClick();
    void DodajGrupe();
    void Rozgrupuj();
    bool CzyMoznaRobicGrupe() const;
    void UstawOpcjeGrupowania();
    void ZaznaczGrupe(int g);
    QWidget* btnGrupuj = nullptr;
    QWidget* btnRozgrupuj = nullptr;

    // ---- main chart (fmainwykres.cpp) ----
    void KlikniecieWCzujnik(TOknoPodglad2* kafel);
    // After every active sensor was placed: the chart of the selected tiles (the first one selected
    // when none is), the grouping options and the range bar reload.
    void PoUmieszczeniuCzujnikow();
    void WczytajWykresCzujnika();
    void DodajDaneDoWykresu(const QDateTime& oddatty);
    void ImgWykresonoffClick();
    // The chart frame over the whole page, and back below the tiles.
    void imgmaksClick();
    void imgminClick();
    void imgWydrukClick();
    // Asks where to write the chart's printout and writes it as PDF.
    void PokazWydrukWykresu();
    class WykresGlowny* wykres = nullptr;

    // ---- intake services (fmainuslugi.cpp) ----
    void ZapiszDoBazyInfo(int nr, const QString& data_prod, const QString& nr_urz, const QString& nr_ser,
                          const QString& wer);
    void ZmienStatusLANCentrali(int nr_centrali, int status, int typ_alarmu);
    void OdswiezPostepRejestracji(int nr, int Aktualna, int Ostatnia);
    void Kasujalarm1Click();
    // A device command of the window itself (a tile's alarm reset, the radio controller's registers):
    // `praca` runs on the exchange thread, the window's loop going on (tiles, clock, alarms) with
    // "Proszę czekać..." shown, and this returns once it has ended. False when the command must show
    // and do nothing more: another device command of the window is under way (this one did not run)
    // or the program is ending. `praca` works on the caller's copies only, never on the window.
    bool wymienZUrzadzeniem(const std::function<void()>& praca);
    // A device command of the window is under way.
    bool wymieniaZUrzadzeniem() const { return wymianaUrzadzenia_.trwa(); }
    // Recorders reported without internet access, with the time of the first report.
    QMap<int, QDateTime> memStatusyLAN;

    // Commands by the names the program's rules use ("Konfiguruj czujnik", "Lista centralek", ...),
    // whether action or menu item; null for an unknown name.
    QAction* akcja(const QString& nazwa) const;
    // The action of that name; a name without an action is a fault (std::logic_error).
    QAction* akcjaWymagana(const QString& nazwa) const;
    // Main menus by title ("Opcje serwisowe", "Ustawienia", "Pomoc", "Wygląd", ...).
    QMenu* menu(const QString& tytul) const;
    QString panelStatusu(int i) const;
    void UstawPanelStatusu(int i, const QString& tekst);

    // ---- shared fields ----
    bool pierwszeuruchomienie = true;
    bool ZapisacUstawienia = false;
    std::atomic<bool> trybwychodzenia{false};
    bool bylopytanie = false;
    bool wychodzenieciche = false;
    std::atomic<bool> wychodzenie{false};
    bool ZrobicRefreshBAzy = false;
    // The main database could not be opened at start-up: the program ends with a status that says so.
    bool BazaNieOtwarta = false;
    QDateTime CzasStartProgram;
    std::atomic<int> TrybPracy{1};
    std::atomic<int> TypUzytkownika{0};
    std::atomic<bool> JestWatek{false};
    std::atomic<int> iloscwatkow{0};
    QPointer<QThread> mojwatek;
    std::atomic<bool> JestWyszukiwanie{false};
    std::atomic<bool> PierwszyOdczytPoUrucomieniu{true};
    QDateTime OstatniKoniecWatku;
    QDateTime NastepneSprawdzenieCzasuWCentralkach;
    QDateTime NastepneGSMIkopia, NastepneAutoCSV, NastepneDodaniePunktowWykres;
    QList<TOknoPodglad2*> listaOkien;       // the tiles of the desktop, in the order of creation
    std::array<TFramepod*, 6> podklady{};  // desktop pages 1..5 ("framePod" + n); only page 1 is created
    int AktywnyPodklad = 1;
    int Wygladczujnika = 3;
    bool DodaniePoinstalacji = false;
    bool OdczytWstepny = false;  // a desktop file's tiles are being placed
    QPoint punkt;                // where in the page the page menu was last opened
    int gridX = 0, gridY = 0;
    int iloscAlarmow = 0;
    QDateTime ostatniaDataOD, ostatniaDataDO;
    // The settings read at start-up and written back at the close (work mode and look are held in
    // TrybPracy and Wygladczujnika while the program runs).
    UstawieniaProgramu ustawienia;
    // What this start found wrong with its settings files (said in the start's boxes).
    std::vector<PlikiOdlozone::Odlozony> uwagiUstawien;
    std::unique_ptr<PlikIni> FPCzyArchiwum, FDlaINi, FIniMAile, FPNaprawa;
    // Command line after the program name ("U" and the user number).
    QStringList ParametryStartu;
    // The desktop file of the run.
    QString plikPulpitu;

    // ---- timers ----
    QTimer* Timer1;
    QTimer* Timerstart;
    QTimer* TimerPierwszyOdczyt;
    QTimer* Timerwyjscie;
    int TimerwyjscieTag = 0;  // close retries so far; never reset
    QTimer* Zegarglowny;
    QTimer* TimerKoniecWatku;
    QTimer* TimerAwaria;
    QTimer* TimerAlarm;
    QTimer* TimerAlarmWiz;
    QTimer* TimerCzas;
    QTimer* TimerBuczek;
    QTimer* TimerBazaStartu;  // the start-up's reopen while it waits for the database (1000 ms)

    // ---- visual parts ----
    QWidget* PanelPrzyciski;
    QFrame* PanelLogowanie;
    QLabel* NaglowekAkcje;         // the left panel's headings "Akcje"
    QLabel* NaglowekRejestratory;  // and "Rejestratory"
    QWidget* Panel1;
    QWidget* PasekGorny;  // the top panel's controls, in rows that wrap
    QLabel* ImageLogo;
    QLabel* LabelVer;
    QToolButton* SpeedButton12;  // alarm sound on
    // The notification panel (hidden at start) with its switch, its two pictures and the count of
    // its entries, which shows only while there are entries.
    QWidget* PanelPowiadomienia;
    QWidget* PanelAlarmy;
    QToolButton* ImageAlarmPow;
    QPixmap alarmonpict, alarmooffPict;
    QLabel* ShapeileAl;
    QLabel* LabelErr;
    QWidget* Panelintranet;
    QWidget* FrameWykres;
    QLabel* ImgWykresonoff;
    QToolButton* imgmaks = nullptr;  // the chart frame's enlarge picture
    QToolButton* imgmin = nullptr;   // and its restore picture
    QWidget* ObszarStron;  // holds the desktop pages
    QList<QToolButton*> PrzyciskiStron;  // the five page buttons
    QList<QWidget*> PrzyciskiTrybuBezposredniego;  // "DODAJ CZUJNIK", "DODAJ REJESTRATOR", "POWIADOMIENIA SMS"
    QMenu* PopupMenuGlowne;
    QMenu* PopupMenuCzujnik;

signals:
    // The close has run to its end; the program's message loop ends.
    void zamkniete();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Clicks on the chart switch picture.
    bool eventFilter(QObject* o, QEvent* e) override;
    // Opens the main database on the connection string; 0 opened, 1 server unreachable, 2 other error.
    virtual int OtworzBaze(const QString& nazwa);

private:
    void zbudujOkno();
    void zbudujMenu();
    // The desktop's commands and tile menu items (fmainpulpit.cpp).
    void zbudujPulpit();
    // The commands of the menus, buttons and keys (fmainmenu.cpp).
    void zbudujPolecenia();
    // The tile a tile-menu command works on, null when the menu was not opened on a tile.
    // A list of the command's tile (readings or alarms) over a period asked under the given title.
    void ListaKafla(const QString& tytul,
                    const std::function<void(const QStringList&, int, bool, const QDateTime&, const QDateTime&)>& okno);
    QAction* dodajAkcje(const QString& nazwa, const QString& napis = QString());
    void ustawWlaczone(const QStringList& nazwy, bool wlaczone);
    void ustawWidoczne(const QStringList& nazwy, bool widoczne);
    void zablokujPrzyciskiStron();
    void ustawAkcjePowiekszenia();
    // What a start in a work mode and the switch to it in the settings share: a network client's entry
    // in the process registry under this workstation's address, and the chart over the tiles with a
    // tile chosen for it (fmainstart.cpp).
    void ZarejestrujKlienta();
    void PokazWykresNadKaflami();
    // The wired controllers' download command: shown while a wired controller exists outside an
    // archive installation, offered in direct mode to a user of type 1 to 3.
    void ustawOdczytCentralekKablowych();
    void pokazLogo();
    void ustawPanelPowiadomien();
    bool wylaczono() const { return wychodzenie.load(); }

    QMap<QString, QAction*> akcje_;
    QMap<QString, QMenu*> menu_;
    std::array<QLabel*, 3> panele_{};
    // The second and third stages' parts that talk to the database, each run again after a wait.
    void sprawdzBazeStartu();
    void ustalUzytkownikaStartu();
    void wczytajPulpitStartu();
    void dokonczTrzeciEtap();

    bool startZakonczony_ = false;  // the scheduler has been handed over
    std::function<void()> poPowrocieBazy_;   // where the start-up goes on once the database answers
    std::unique_ptr<PrzerwaBazy> przerwaStartu_;
    std::optional<bool> restartStartu_;      // the restart mark's verdict, taken once
    QString bezZnacznikaRestartu_;           // why the mark logged nobody in (with a false verdict)
    int uzytkownikStartu_ = 0;               // the user the start-up established, not yet applied
    bool zamknieto_ = false;
    // The window's own device commands, one at a time.
    WatekWymiany wymianaUrzadzenia_{this};
};
