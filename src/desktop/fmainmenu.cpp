// The main window's commands: the main menu, the tile and desktop menus, the left button panel, the
// top panel's buttons and the keys. Each command opens one window of another part through its entry
// (oknainnychczesci.h) with the steps around it that keep the bus and the downloads out of the way:
// polling stopped for a window that talks to devices, automatic downloads held for a window that
// reads what they write, and the period the user last picked proposed again. The steps are undone
// also when the window ends with an error, which is then shown in a box.

#include "fmain.h"

#include "dmbazy.h"
#include "dmbazy2.h"
#include "danegsm.h"
#include "dostepurzadzen.h"
#include "flagiodczytu.h"
#include "klepsydra.h"
#include "komunikaty.h"
#include "oknainnychczesci.h"
#include "oknopodglad2.h"
#include "fposteprejestracji.h"
#include "polaczeniebazy.h"
#include "przepytywanieokna.h"
#include "pulpitwiersze.h"
#include "stronywatku.h"
#include "ukladprzeplywowy.h"
#include "uslugiakwizycji.h"
#include "watekstron.h"
#include "modemgsmokna.h"
#include "wspolne.h"
#include "zakresdat.h"
#include "wykresglowny.h"
#include "zegar.h"

#include <QEventLoop>
#include <QLabel>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace {
QString u(const char* t) { return QString::fromUtf8(t); }

void chron(const std::function<void()>& f) { TFMain::ChronPolecenie(f); }

// Automatic downloads held for the body, released also after an error. A hold inside another one
// (a process chart asks for its run inside the chart command) leaves the release to the outer one.
int glebokoscWstrzymania = 0;
void bezRejestracji(const std::function<void()>& f) {
    AutomatycznyOdczytRejestracji = false;
    ++glebokoscWstrzymania;
    struct Po {
        ~Po() {
            if (--glebokoscWstrzymania == 0) AutomatycznyOdczytRejestracji = true;
        }
    } po;
    f();
}

struct DaneCzujnika {
    bool jest = false;
    int typ = 0;
    int nrCentralki = 0;
    int nrWCentralce = 0;
    QDateTime wylStart, wylKoniec;
    QString opisWyl;
};

// The sensor's row through the main data module's named statement.
DaneCzujnika czytajCzujnik(int nr) {
    DaneCzujnika d;
    if (!DMbazy) return d;
    ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qDaneCzujnika"));
    q.zamknij();
    q.ustawParametr(QStringLiteral("nr"), nr);
    q.otworz();
    if (!q.eof()) {
        d.jest = true;
        d.typ = q.pole(QStringLiteral("TYP_CZUJNIKA")).toInt();
        d.nrCentralki = q.pole(QStringLiteral("NR_CENTRALKI")).toInt();
        d.nrWCentralce = q.pole(QStringLiteral("NR_W_CENTRALCE")).toInt();
        d.wylStart = q.pole(QStringLiteral("WYLACZENIE_START")).toDateTime();
        d.wylKoniec = q.pole(QStringLiteral("WYLACZENIE_KONIEC")).toDateTime();
        d.opisWyl = q.pole(QStringLiteral("OPIS_WYLACZENIE")).toString();
    }
    q.zamknij();
    return d;
}

}  // namespace

TOknoPodglad2* TFMain::kafelPolecenia() const {
    return kafelMenu && listaOkien.contains(kafelMenu) ? kafelMenu : nullptr;
}

void TFMain::zbudujPolecenia() {
    const auto polacz = [this](QAction* a, void (TFMain::*h)()) {
        if (a) connect(a, &QAction::triggered, this, [this, h] { chron([this, h] { (this->*h)(); }); });
    };
    const auto nowa = [this](const char* nazwa) {
        QAction* a = akcja(u(nazwa));
        return a ? a : dodajAkcje(u(nazwa));
    };

    // Main menu.
    polacz(akcja(u("Lista czujników")), &TFMain::ACListaczujnikowExecute);
    polacz(akcja(u("Grupy czujników")), &TFMain::ImageButton9Click);
    polacz(akcja(u("Dziennik zdarzeń")), &TFMain::DziennikZdarzenClick);
    polacz(akcja(u("Lista dokumentów")), &TFMain::ListaDokumentowClick);
    polacz(akcja(u("Dodaj czujniki")), &TFMain::actDodajCzujniWizExecute);
    polacz(akcja(u("Lista centralek")), &TFMain::ACTListaCentralekExecute);
    polacz(akcja(u("Dodaj rejestrator")), &TFMain::actKreatorExecute);
    polacz(akcja(u("Odczyt rejestracji centralek kablowych")), &TFMain::ACTOdczytCentralekKablowychExecute);
    polacz(akcja(u("Konfiguracja programu")), &TFMain::ACTKonfiguracjaprogExecute);
    polacz(akcja(u("Ustawienia wydruku")), &TFMain::ACTUstawieniaWydrukuExecute);
    polacz(akcja(u("Poziomy alarmów")), &TFMain::Poziomyalarmw1Click);
    polacz(akcja(u("Grupy poziomów alarmowych")), &TFMain::Grupypoziomwalarmowych1Click);
    polacz(akcja(u("Grupy godzin rejestracji")), &TFMain::Grupygodzinrejestracji1Click);
    polacz(akcja(u("Przegląd logu zdarzeń")), &TFMain::Przegld1Click);
    polacz(akcja(u("Powiadamianie o alarmach przez E-mail")), &TFMain::PowiadamianieoalarmachprzezEmail1Click);
    polacz(akcja(u("Konfiguracja GSM")), &TFMain::KonfiguracjaGSM1Click);

    // Tile menu, in its order.
    for (const char* n : {"Wykaz rejestracji", "Wykaz alarmów", "Wykres", "Wykaz obszarów alarmowych", "Pokaż szczegóły",
                          "Kasuj alarm", "Raport zużycie wody", "Dostawy"})
        nowa(n);
    polacz(akcja(u("Konfiguruj czujnik")), &TFMain::ACTKonfigurujCzujnikExecute);
    polacz(akcja(u("Wykaz rejestracji")), &TFMain::ACTWykazRejestracjiExecute);
    polacz(akcja(u("Wykaz alarmów")), &TFMain::ActWykazAlarmowExecute);
    polacz(akcja(u("Wykres")), &TFMain::ACTWykresExecute);
    polacz(akcja(u("Postęp rejestracji")), &TFMain::Postprejestracji1Click);
    polacz(akcja(u("Wykaz obszarów alarmowych")), &TFMain::ActWykazobszarowalarmowychExecute);
    polacz(akcja(u("Planowane wyłączenie alarmów")), &TFMain::ActionPlanowaneExecute);
    polacz(akcja(u("Usuń czujnik")), &TFMain::ACTUsunczujnikExecute);
    polacz(akcja(u("Pokaż szczegóły")), &TFMain::Pokaszczegy1Click);
    polacz(akcja(u("Wyszukaj czujniki")), &TFMain::ACTWyszukajCzujnikiExecute);
    polacz(akcja(u("Nowy czujnik")), &TFMain::ACTNowyCzujnikExecute);
    polacz(akcja(u("Kasuj alarm")), &TFMain::Kasujalarm1Click);
    polacz(akcja(u("Raport zużycie wody")), &TFMain::Raportzuyciewody1Click);
    polacz(akcja(u("Wykaz rejestracji - procesy")), &TFMain::Wykazrejestracjiprocesy1Click);
    polacz(akcja(u("Wykres - procesy")), &TFMain::Wykresprocesy1Click);
    polacz(akcja(u("Dostawy")), &TFMain::Dostawy1Click);
    // Tile actions that no menu shows: the signal levels and the radio path of the tile's sensor.
    const auto kafla = [this](const char* nazwa, void (TFMain::*h)(int)) {
        connect(akcja(u(nazwa)), &QAction::triggered, this, [this, h] {
            chron([this, h] {
                if (TOknoPodglad2* k = kafelPolecenia()) (this->*h)(k->nr_czujnika);
            });
        });
    };
    kafla("Wykaz poziomu sygnału", &TFMain::PokazListesygnalow);
    kafla("Połączenie czujnika z centralką", &TFMain::PolaczenieCzujnikaZCentralka);
    // The menu's removal entry follows the rules of the removal command.
    QAction* usun = akcja(u("Usuń czujnik"));
    QAction* usunZPulpitu = akcja(u("Usuń czujnik z pulpitu"));
    connect(usun, &QAction::changed, this, [usun, usunZPulpitu] { usunZPulpitu->setEnabled(usun->isEnabled()); });
    PopupMenuCzujnik->clear();
    for (const char* n : {"Zmień nazwę", "Konfiguruj czujnik", "Wykaz rejestracji", "Wykaz alarmów", "Wykres",
                          "Postęp rejestracji", "Wykaz obszarów alarmowych", "Planowane wyłączenie alarmów",
                          "Usuń czujnik z pulpitu", "Pokaż szczegóły", "Kasuj alarm", "Raport zużycie wody",
                          "Wykaz rejestracji - procesy", "Wykres - procesy", "Dostawy"})
        PopupMenuCzujnik->addAction(akcja(u(n)));

    // Desktop menu.
    QAction* raport = dodajAkcje(u("Drukuj raport z pulpitu"));
    connect(raport, &QAction::triggered, this, [this] { chron([this] { OknaInnychCzesci::DrukujRaportZPulpitu(*this); }); });
    PopupMenuGlowne->addAction(raport);
    QAction* wspolny = dodajAkcje(u("Wykres wspólny z pulpitu"));
    connect(wspolny, &QAction::triggered, this, [this] { chron([this] { OknaInnychCzesci::WykresWspolnyZPulpitu(*this); }); });
    PopupMenuGlowne->addAction(wspolny);

    // Keys, on the window's own actions. Ctrl+N creates a sensor for the users "Konfiguruj czujnik" is
    // offered to (set with the rights, ZmianaUzytkownika): a tile's menu that hides that entry for its
    // kind leaves the key alone.
    akcja(u("Otwórz"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    akcja(QStringLiteral("Zapisz"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction* nowyCzujnik = dodajAkcje(QStringLiteral("actrecznieczuj"));
    nowyCzujnik->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    addAction(nowyCzujnik);
    polacz(nowyCzujnik, &TFMain::actrecznieczujExecute);
    nowyCzujnik->setEnabled(!Wspolne::TrybArchiwum);

    // Left button panel: the buttons call the handlers directly, whatever the user type.
    const auto przycisk = [this](const char* napis, const std::function<void()>& h) {
        if (auto* b = PanelPrzyciski->findChild<QToolButton*>(u(napis)))
            connect(b, &QToolButton::clicked, this, [h] { chron(h); });
    };
    przycisk("LISTA CZUJNIKÓW", [this] { ACListaczujnikowExecute(); });
    przycisk("GRUPY CZUJNIKÓW", [this] { ImageButton9Click(); });
    przycisk("DODAJ CZUJNIK", [this] {
        if (TrybPracy == 1) actDodajCzujniWizExecute();
    });
    przycisk("LISTA REJESTRATORÓW", [this] { ACTListaCentralekExecute(); });
    przycisk("DODAJ REJESTRATOR", [this] {
        if (TrybPracy == 1) actKreatorExecute();
    });
    przycisk("POWIADOMIENIA SMS", [this] {
        if (TrybPracy == 1) Label72Click();
    });

    // Top panel buttons, after the sound switch.
    auto* gora = static_cast<UkladPrzeplywowy*>(PasekGorny->layout());
    int gdzie = gora->indexOf(SpeedButton12) + 1;
    const auto obrazek = [&](const char* nazwa, const char* podpowiedz, const char* napis, int tag,
                             const std::function<void()>& h) {
        auto* b = new QToolButton(Panel1);
        b->setObjectName(QLatin1String(nazwa));
        b->setToolTip(u(podpowiedz));
        b->setText(u(napis));
        b->setProperty("tag", tag);
        gora->insertWidget(gdzie++, b);
        connect(b, &QToolButton::clicked, this, [h] { chron(h); });
        return b;
    };
    obrazek("imgRozmiar", "Zmień rozmiar czujników", "Rozmiar", 7, [this] { imgRozmiarClick(); });
    btnGrupuj = obrazek("btnGrupuj", "Grupuj", "Grupuj", 9, [this] { btnGrupujClick(); });
    btnRozgrupuj = obrazek("btnRozgrupuj", "Rozgrupuj", "Rozgrupuj", 10, [this] { btnRozgrupujClick(); });
    btnGrupuj->hide();
    btnRozgrupuj->hide();
    obrazek("Button3", "Wydruk tabeli", "Wydruk", 11, [this] { Button3Click(); });
    obrazek("Buttonxml", "Eksport XML", "XML", 13, [this] { ButtonxmlClick(); });

    // The main chart in its frame, its switch and its printout.
    wykres = new WykresGlowny(*this, FrameWykres);
    auto* ramka = new QVBoxLayout(FrameWykres);
    ramka->setContentsMargins(0, 0, 0, 0);
    ramka->addWidget(wykres);
    obrazek("imgWydruk", "Drukuj wykres", "Drukuj", 8, [this] { imgWydrukClick(); });
    // The frame's own enlarge and restore pictures, in its top right corner over the chart; one of
    // the two is shown at a time.
    const auto ramkowy = [this](const char* nazwa, const char* podpowiedz, Qt::ArrowType strzalka,
                                void (TFMain::*h)()) {
        auto* b = new QToolButton(FrameWykres);
        b->setObjectName(QLatin1String(nazwa));
        b->setToolTip(u(podpowiedz));
        b->setArrowType(strzalka);
        b->setAutoRaise(true);
        b->setFixedSize(20, 20);
        connect(b, &QToolButton::clicked, this, [this, h] { chron([this, h] { (this->*h)(); }); });
        return b;
    };
    imgmaks = ramkowy("imgmaks", "Powiększ wykres", Qt::UpArrow, &TFMain::imgmaksClick);
    imgmin = ramkowy("imgmin", "Przywróć wykres pod czujnikami", Qt::DownArrow, &TFMain::imgminClick);
    imgmin->hide();
    FrameWykres->installEventFilter(this);
    ImgWykresonoff->installEventFilter(this);
    wykres->LabelWykresCzujnik->installEventFilter(this);

    // A device's identity read by the device operations goes into its sensor row.
    UstawZapisDoBazyInfo([](int32_t nr, const QString& data, const QString& wersja, const QString& seryjny,
                            const QString& numer) {
        if (FMain) FMain->ZapiszDoBazyInfo(nr, data, numer, seryjny, wersja);
    });
}

// ---- common steps ----

void TFMain::WylaczPrzepytywanie() {
    ZatrzymajImportStron(false);
    if (przepytywanie) {
        przepytywanie->WylaczPrzepytywanie();
    } else {
        // Without the scheduler: the bare hold, so a device window still finds the bus free.
        Zegarglowny->stop();
        JestWyszukiwanie = true;
        AutomatycznyOdczytRejestracji = false;
        ZakonczWatek();
    }
    if (WatekZakonczony()) return;
    // The thread ends soon, its exchange cut short; its hand-overs need this thread's messages.
    QEventLoop petla;
    QTimer sprawdz;
    connect(&sprawdz, &QTimer::timeout, &petla, [this, &petla] {
        if (WatekZakonczony() || wylaczono()) petla.quit();
    });
    sprawdz.start(20);
    petla.exec();
}

void TFMain::WlaczPrzepytywanie() {
    if (przepytywanie) {
        przepytywanie->WlaczPrzepytywanie();
        return;
    }
    JestWyszukiwanie = false;
    AutomatycznyOdczytRejestracji = true;
}

namespace {
// Polling held for the body, resumed also after an error. The hourglass shows from the click until
// the window opens: the hold first lets the polling thread give the line up.
void bezPrzepytywania(const std::function<void()>& f) {
    KlepsydraDoOkna klepsydra;
    WstrzymaniePrzepytywania w;
    f();
}

// A wizard runs with polling held and the desktop hidden, from an empty list of new sensors; the
// desktop comes back and polling resumes also after an error.
void wKreatorze(TFMain& o, const std::function<void()>& f) {
    KlepsydraDoOkna klepsydra;
    WstrzymaniePrzepytywania w;
    struct Po {
        TFMain& o;
        ~Po() { o.PokazWszystko(); }
    } po{o};
    o.UkryjWszystko();
    if (DMbazy) DMbazy->memNoweCzujniki.clear();
    f();
}

// The period of a sensor command, proposed from the last one picked; false when cancelled.
bool okres(TFMain& o, const QString& tytul, QDateTime& od, QDateTime& do_) {
    od = o.ostatniaDataOD.isValid() ? o.ostatniaDataOD : Zegar::teraz().addDays(-1);
    if (!PokazWyborZakresu(od, do_, tytul)) return false;
    o.ostatniaDataOD = od;
    o.ostatniaDataDO = do_;
    return true;
}
}  // namespace

// ---- main menu and buttons ----

void TFMain::ACListaczujnikowExecute() {
    bezPrzepytywania([] {
        QString nazwa;
        int typ = 0;
        OknaInnychCzesci::PokazListeCzujnikow(nazwa, typ, false, 0);
    });
}

void TFMain::ImageButton9Click() {
    bezRejestracji([] { OknaInnychCzesci::PokazGrupyCzujnikow(true); });
}

void TFMain::actDodajCzujniWizExecute() {
    bool dodane = false;
    wKreatorze(*this, [&] { dodane = OknaInnychCzesci::PokazKreatorCzujnikow(); });
    if (dodane) {
        ustawienia.PierwszyStartPoinstalacji = 0;
        UmiescNAPulpicieWszystkieCzujniki();
    }
    UstawAktywnosc();
}

void TFMain::ACTListaCentralekExecute() {
    struct Po {
        TFMain& o;
        ~Po() { o.SprawdzSystemKablowy(); }
    } po{*this};
    bezRejestracji([] { bezPrzepytywania([] { OknaInnychCzesci::PokazListeCentralek(); }); });
}

void TFMain::ACTOdczytCentralekKablowychExecute() {
    bezPrzepytywania([] { OknaInnychCzesci::PokazWyborCentralkiKablowej(); });
}

void TFMain::SprawdzSystemKablowy() {
    bool jest = false;
    if (DMbazy) {
        try {
            ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qQVDLXJU"));
            q.zamknij();
            q.otworz();
            jest = !q.eof();
            q.zamknij();
        } catch (const BladBazy&) {
            // Unreadable now: the command stays as it was.
            return;
        }
    }
    jestSystemKablowy = jest;
    ustawOdczytCentralekKablowych();
}

void TFMain::ustawOdczytCentralekKablowych() {
    QAction* a = akcjaWymagana(QStringLiteral("Odczyt rejestracji centralek kablowych"));
    a->setVisible(jestSystemKablowy && !Wspolne::TrybArchiwum);
    a->setEnabled(TypUzytkownika != 0 && TrybPracy == 1 && !Wspolne::TrybArchiwum);
}

void TFMain::actKreatorExecute() {
    int koniec = 0;
    struct Po {
        TFMain& o;
        ~Po() { o.SprawdzSystemKablowy(); }
    } po{*this};
    wKreatorze(*this, [&] { ustawienia.SaLuzneCzujniki = OknaInnychCzesci::PokazKreatorInstalacji(koniec); });
    if (koniec > 0) {
        ustawienia.PierwszyStartPoinstalacji = 0;
        UmiescNAPulpicieWszystkieCzujniki();
    }
    UstawAktywnosc();
}

void TFMain::ACTUstawieniaWydrukuExecute() {
    bezRejestracji([] { OknaInnychCzesci::PokazUstawieniaWydruku(); });
}

void TFMain::Poziomyalarmw1Click() { OknaInnychCzesci::PokazListePoziomow(); }

void TFMain::Grupypoziomwalarmowych1Click() { OknaInnychCzesci::PokazGrupyAdresow(true); }

void TFMain::Grupygodzinrejestracji1Click() { OknaInnychCzesci::PokazGrupyGodzin(true); }

void TFMain::ChronPolecenie(const std::function<void()>& f) {
    try {
        f();
    } catch (const BladBazy& e) {
        PokazInfo(e.komunikat());
    } catch (const std::exception& e) {
        PokazInfo(QString::fromUtf8(e.what()));
    }
}

void TFMain::ChronWczytanie(const std::function<void()>& f) {
    try {
        f();
    } catch (const BladBazy& e) {
        const PolaczenieBazy* baza = DMbazy ? &DMbazy->IBDatabase1 : nullptr;
        if (e.utrataPolaczenia() || (baza && (!baza->otwarte() || baza->utracone()))) return;
        PokazInfo(e.komunikat());
    } catch (const std::exception& e) {
        PokazInfo(QString::fromUtf8(e.what()));
    }
}

void TFMain::PoUmieszczeniuCzujnikow() {
    if (listaOkien.isEmpty()) return;
    if (std::none_of(listaOkien.begin(), listaOkien.end(), [](TOknoPodglad2* k) { return k->FWybrany; }))
        listaOkien.first()->setWybrany(true);
    // The grouping buttons follow the selection, whether or not the chart can be read now.
    UstawOpcjeGrupowania();
    WczytajWykresCzujnika();
    if (wykres) wykres->UstawSerieDlaHinta(0);
}

void TFMain::Przegld1Click() {
    QDateTime od = Zegar::teraz().addDays(-7);
    QDateTime do_;
    if (PokazWyborZakresu(od, do_, QStringLiteral("Log zdarzeń"))) OknaInnychCzesci::PokazPodgladZdarzen(od, do_);
}

// The HACCP book over a period; the period is not kept for the next command. Polling goes on: the book
// only reads and describes its entries.
void TFMain::DziennikZdarzenClick() {
    QDateTime od = Zegar::teraz().addDays(-7);
    QDateTime do_;
    if (PokazWyborZakresu(od, do_, u("Dziennik zdarzeń"))) OknaInnychCzesci::PokazKsiegeHACCP(od, do_);
}

void TFMain::ListaDokumentowClick() { OknaInnychCzesci::PokazListeDokumentow(); }

void TFMain::PowiadamianieoalarmachprzezEmail1Click() {
    if (modemGSM) modemGSM->PowiadamianieEmail();
}

void TFMain::KonfiguracjaGSM1Click() {
    if (!modemGSM) return;
    ModemGSMOkna& modem = *modemGSM;
    modem.ZatrzymajSprawdzanie();
    struct Po {
        ModemGSMOkna& modem;
        ~Po() { modem.WlaczSprawdzanie(); }
    } po{modem};
    UstawieniaProgramu& u = ustawienia;
    TDaneGSM d;
    d.wysylac = u.WysylacGSM;
    d.Pin = u.PINGSM;
    d.numercentrumWiadomosci = u.CentrumGSM;
    d.port = u.PortGSM;
    d.baudrate = u.BaudRateGSM;
    d.iledzien = u.IleDzienGSM;
    d.Dodac13GSM = u.Dodac13GSM;
    d.sterowanie = u.MFlowControl;
    d.wywylacalarmowa = u.wywylacalarmowa;
    d.numeralarmowej = u.numeralarmowej;
    d.tekstalarmowa = u.tekstalarmowa;
    d.czasWystawieniaAlarmu = u.czasWystawieniaAlarmu;
    d.PingujDzialanie = u.GSMPingujDzialanie;
    d.PingujOdKtorej = u.GSMPingujOdKtorej;
    d.PingujCoIle = u.GSMPingujCoIle;
    if (!modem.KonfiguracjaGSM(d)) return;
    u.WysylacGSM = d.wysylac;
    u.zapisacWysylacGSM = true;  // the user set it here: the close writes it
    u.PINGSM = d.Pin;
    u.CentrumGSM = d.numercentrumWiadomosci;
    u.PortGSM = d.port;
    u.BaudRateGSM = d.baudrate;
    u.IleDzienGSM = d.iledzien;
    u.Dodac13GSM = d.Dodac13GSM;
    u.MFlowControl = d.sterowanie;
    u.wywylacalarmowa = d.wywylacalarmowa;
    u.numeralarmowej = d.numeralarmowej;
    u.tekstalarmowa = d.tekstalarmowa;
    u.czasWystawieniaAlarmu = d.czasWystawieniaAlarmu;
    u.GSMPingujDzialanie = d.PingujDzialanie;
    u.GSMPingujOdKtorej = d.PingujOdKtorej;
    u.GSMPingujCoIle = d.PingujCoIle;
    modem.UstawWysylanie(u.WysylacGSM);
}

void TFMain::Label72Click() {
    bezRejestracji([this] {
        bezPrzepytywania([this] {
            if (modemGSM) modemGSM->PokazUstawieniaGSM();
        });
    });
}

void TFMain::imgRozmiarClick() {
    FrameWykres->setProperty("tag", 0);
    QAction* srednie = akcja(u("Średnie czujniki"));
    const auto wybierz = [](QAction* a) {
        if (!a->isChecked()) a->trigger();
    };
    switch (Wygladczujnika) {
    case 3:
        srednie->setProperty("tag", 0);
        wybierz(srednie);
        break;
    case 4:
        wybierz(srednie->property("tag").toInt() == 1 ? akcja(u("Duże czujniki")) : akcja(u("Małe tła")));
        break;
    case 5:
        srednie->setProperty("tag", 1);
        wybierz(srednie);
        break;
    default:
        break;
    }
}

void TFMain::Button3Click() { OknaInnychCzesci::WydrukTabeli(*this); }

void TFMain::ButtonxmlClick() { OknaInnychCzesci::EksportXML(*this); }

// ---- tile menu ----

void TFMain::ACTKonfigurujCzujnikExecute() {
    if (TOknoPodglad2* k = kafelPolecenia()) KonfigurujCzujnik(k->TyCzujnika(), k->nr_czujnika);
}

void TFMain::KonfigurujCzujnik(int typ, int nr) {
    bezPrzepytywania([this, typ, nr] { OknaInnychCzesci::PokazKonfiguracjeCzujnika(typ, nr, TrybPracy); });
}

void TFMain::actrecznieczujExecute() { KonfigurujCzujnik(1, -1); }

void TFMain::ACTWyszukajCzujnikiExecute() {
    QStringList nowe;
    int typ = -1;
    bezPrzepytywania([&] { OknaInnychCzesci::PokazWyszukiwanie(nowe, typ, 1, 0, 0, 0, 0); });
    UstawAktywnosc();
}

void TFMain::ACTNowyCzujnikExecute() {
    QStringList nowe;
    int typ = -1;
    bezPrzepytywania([&] {
        const int nr = OknaInnychCzesci::PokazWyszukiwanie(nowe, typ, 0, 0, 0, 0, 0);
        if (nr > 0) OknaInnychCzesci::PokazKonfiguracjeCzujnika(typ, nr, TrybPracy);
    });
    UstawAktywnosc();
}

namespace {
// A list of the command's tile over a period asked first: readings or alarms.
using OknoListy = std::function<void(const QStringList&, int, bool, const QDateTime&, const QDateTime&)>;
}  // namespace

void TFMain::ListaKafla(const QString& tytul, const OknoListy& okno) {
    TOknoPodglad2* k = kafelPolecenia();
    if (!k) return;
    const int nr = k->nr_czujnika;
    bezRejestracji([this, nr, tytul, okno] {
        QDateTime od, do_;
        if (!okres(*this, tytul, od, do_)) return;
        Memowybrane = {QString::number(nr)};
        SprawdzAktywnoscCzujnika(nr);
        okno(Memowybrane, 0, false, od, do_);
    });
}

void TFMain::ACTWykazRejestracjiExecute() {
    ListaKafla(QStringLiteral("Rejestracje"), OknaInnychCzesci::PokazRejestracje);
}

void TFMain::ActWykazAlarmowExecute() { ListaKafla(QStringLiteral("Alarmy"), OknaInnychCzesci::PokazListeAlarmow); }

void TFMain::ACTWykresExecute() {
    TOknoPodglad2* k = kafelPolecenia();
    if (!k || k->nr_czujnika <= 0) return;
    const int nr = k->nr_czujnika;
    bezRejestracji([this, nr] {
        SprawdzAktywnoscCzujnika(nr);
        PokazWykres(nr);
    });
}

void TFMain::PokazWykres(int n) {
    bezRejestracji([this, n] {
        QDateTime od, do_;
        if (!okres(*this, QStringLiteral("Wykres"), od, do_)) return;
        OknaInnychCzesci::PokazOknoWykresu(n, 1, 0, false, od, do_);
    });
}

void TFMain::Postprejestracji1Click() {
    TOknoPodglad2* k = kafelPolecenia();
    if (!k) return;
    const int nr = k->nr_czujnika;
    SprawdzAktywnoscCzujnika(nr);
    PokazPosteprejestracji(nr);
}

// The window reads the sensor's row, offers itself only for the types that keep pages and keys them.
void TFMain::PokazPosteprejestracji(int nr_czujnika) {
    if (DMbazy) ::PokazPosteprejestracji(DMbazy->IBDatabase1, nr_czujnika);
}

void TFMain::ActWykazobszarowalarmowychExecute() {
    TOknoPodglad2* k = kafelPolecenia();
    if (!k) return;
    const int nr = k->nr_czujnika;
    bezRejestracji([this, nr] {
        QDateTime od, do_;
        if (!okres(*this, QStringLiteral("Rejestracje"), od, do_)) return;
        Memowybrane = {QString::number(nr)};
        SprawdzAktywnoscCzujnika(nr);
        if (dmbazy2) dmbazy2->StworzObszary(nr, od, do_);
        OknaInnychCzesci::PokazObszaryAlarmowe(Memowybrane, 0, false, od, do_);
    });
}

void TFMain::ActionPlanowaneExecute() {
    TOknoPodglad2* k = kafelPolecenia();
    if (!k) return;
    const int nr = k->nr_czujnika;
    const QString nazwa = k->NazwaCzujnika();
    const QDateTime teraz = Zegar::teraz();
    QDateTime start = teraz, koniec = teraz.addSecs(3600);
    QString opis;
    const DaneCzujnika d = czytajCzujnik(nr);
    if (d.wylStart.isValid() && CzasDni::naDni(d.wylStart) != 0) start = d.wylStart;
    if (d.wylKoniec.isValid() && CzasDni::naDni(d.wylKoniec) != 0) koniec = d.wylKoniec;
    opis = d.opisWyl;
    if (teraz >= koniec) {
        start = teraz;
        koniec = teraz.addSecs(3600);
        opis.clear();
    }
    if (!OknaInnychCzesci::PokazPlanowaneWylaczenie(start, koniec, nazwa, opis)) return;
    bool zapisano = false;
    if (dmbazy2 && DMbazy) {
        ZapytanieBazy& q = dmbazy2->zapytanie(QStringLiteral("qUstawplanowanewylaczenie"));
        q.ustawParametr(QStringLiteral("WYLACZENIE_START"), start);
        q.ustawParametr(QStringLiteral("WYLACZENIE_KONIEC"), koniec);
        q.ustawParametr(QStringLiteral("OPIS_WYLACZENIE"), opis);
        q.ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
        zapisano = DMbazy->WykonajZapis(q);
    }
    // A switch-off that was not stored must not stand in the HACCP book as if it were.
    if (!zapisano) {
        PokazInfo(u("Nie udało się zapisać planowanego wyłączenia alarmów w bazie danych."));
        return;
    }
    TDaneKsiegaHACCP h;
    h.nr_wew = -1;
    h.data = Zegar::teraz();
    h.datastart = start;
    h.opis = opis;
    const QString format = QLocale::system().dateTimeFormat(QLocale::ShortFormat);
    h.usterka = u("Planowane wyłączenie alarmów: ") + nazwa + QStringLiteral(" : ") + start.toString(format) +
                QStringLiteral(" -> ") + koniec.toString(format);
    h.typ = nr;
    h.wprowadzil = Wspolne::NazwaUzytkownika;
    QString powod;
    if (ustawienia.zapisywacHACCP && dmbazy2 && !dmbazy2->ZapiszKsiegeHACCP(h, &powod))
        PokazInfo(u("Planowane wyłączenie alarmów zostało zapisane, ale nie udało się zapisać wpisu w księdze HACCP (%1).")
                      .arg(powod));
}

void TFMain::ACTUsunczujnikExecute() {
    if (TOknoPodglad2* k = kafelPolecenia()) UsunOknoCzujnika(k);
}

void TFMain::Pokaszczegy1Click() {
    TOknoPodglad2* k = kafelPolecenia();
    if (!k || !dmbazy2) return;
    ZapytanieBazy& q = dmbazy2->zapytanie(QStringLiteral("qDaneCentralkiZCzuj"));
    q.zamknij();
    q.ustawParametr(QStringLiteral("NR"), k->nr_czujnika);
    q.otworz();
    if (q.eof()) {
        q.zamknij();
        return;
    }
    const int centralka = q.pole(QStringLiteral("NR_CENTRALKI")).toInt();
    const int predkosc = q.pole(QStringLiteral("PREDKOSC_TRANS")).toInt();
    const int adres = q.pole(QStringLiteral("ADRESRS485")).toInt();
    const int port = q.pole(QStringLiteral("NR_PORTU")).toInt();
    q.zamknij();
    OknaInnychCzesci::PokazUstawieniaRNQ(adres, predkosc, port, true, centralka);
}

void TFMain::Raportzuyciewody1Click() {
    QDateTime od = Zegar::teraz().addDays(-7), do_ = Zegar::teraz();
    int rodzaj = 0;
    // The period and kind are asked; no report of water usage exists to make from them.
    OknaInnychCzesci::PokazWyborZakresuRaportu(od, do_, rodzaj);
}

namespace {
bool wybierzProces(int nr, QDateTime& od, QDateTime& do_) {
    bool wybrano = false;
    bezRejestracji([&] { wybrano = OknaInnychCzesci::WybierzProces({nr}, od, do_); });
    return wybrano;
}
}  // namespace

void TFMain::Wykazrejestracjiprocesy1Click() {
    TOknoPodglad2* k = kafelPolecenia();
    if (!k) return;
    const int nr = k->nr_czujnika;
    bezRejestracji([this, nr] {
        QDateTime od, do_;
        if (!OknaInnychCzesci::WybierzProces({nr}, od, do_)) return;
        Memowybrane = {QString::number(nr)};
        SprawdzAktywnoscCzujnika(nr);
        OknaInnychCzesci::PokazRejestracje(Memowybrane, 0, false, od, do_);
    });
}

void TFMain::Wykresprocesy1Click() {
    TOknoPodglad2* k = kafelPolecenia();
    const int nr = k ? k->nr_czujnika : 0;
    if (nr <= 0) return;
    bezRejestracji([this, nr] {
        SprawdzAktywnoscCzujnika(nr);
        QDateTime od, do_;
        if (wybierzProces(nr, od, do_)) OknaInnychCzesci::PokazOknoWykresu(nr, 1, 0, false, od, do_);
    });
}

void TFMain::Dostawy1Click() {
    TOknoPodglad2* k = kafelPolecenia();
    if (!k) return;
    const int nr = k->nr_czujnika;
    bezRejestracji([this, nr] {
        QDateTime od, do_;
        if (!okres(*this, QStringLiteral("Dostawy"), od, do_)) return;
        const int centralka = czytajCzujnik(nr).nrCentralki;
        SprawdzAktywnoscCzujnika(nr);
        OknaInnychCzesci::PokazListeDostaw(centralka, nr, od, do_);
    });
}

// ---- radio page re-import ----

void TFMain::UruchomImportStron() {
    // Once the close has begun no pass starts: the close has already asked the running one to stop.
    if (jestWatekStrony || TrybPracy != 1 || trybwychodzenia || wychodzenie) return;
    // The window owns the thread, so none is ever left running without an owner that waits for it.
    auto* w = new TStronyWatek(Wspolne::NazwaBazy, this);
    w->CoIleCzytacFlashRadio = UstawieniaStron().CoIleCzytacFlashRadio.load();
    // The pass itself shows nothing; the status line says that it runs and how it ended.
    const QString polecenie = QString::fromUtf8("Import rejestracji z plików stron: ");
    connect(w, &QThread::finished, this, [this, w, polecenie] {
        if (watekStr == w) jestWatekStrony = false;
        const QString koniec = w->zatrzymany() ? QStringLiteral("przerwany") : QString::fromUtf8("zakończony");
        UstawPanelStatusu(2, polecenie + koniec);
        w->deleteLater();
    });
    watekStr = w;
    jestWatekStrony = true;
    UstawPanelStatusu(2, polecenie + QStringLiteral("trwa"));
    w->start();
}

void TFMain::ZatrzymajImportStron(bool czekaj) {
    // Whatever the flag says: a thread object that still exists may still be running.
    auto* w = static_cast<TStronyWatek*>(watekStr.data());
    if (!w) return;
    w->Terminate();
    if (!czekaj) return;
    w->wait();
    jestWatekStrony = false;
}

// ---- services for other windows ----

void TFMain::AktualizujDaneCzujnika(int nr_czujnika, const QString& nazwa, int) {
    for (TOknoPodglad2* k : listaOkien)
        if (k->nr_czujnika == nr_czujnika) {
            k->setNazwaCzujnika(nazwa);
            if (!ustawienia.MoznaDublowacCzujniki) break;
        }
}

void TFMain::PolaczenieCzujnikaZCentralka(int nr) {
    if (nr <= 0 || !DMbazy) return;
    const DaneCzujnika d = czytajCzujnik(nr);
    QString o0, o1, o2, o3;
    if (!DMbazy->OdczytajBazyDaneCentr(d.nrCentralki, o0, o1, o2, o3)) {
        // A radio controller (type 1) whose routes were never read: the user learns how to read them.
        std::optional<WierszCentralkiPulpitu> c;
        try {
            c = CzytajCentralkePulpitu(*this, d.nrCentralki);
        } catch (const BladBazy&) {
        }
        if (c && c->typ == 1) PokazInfo(TekstTrasNieOdczytanych());
        return;
    }
    const int w = d.nrWCentralce;
    bezRejestracji([&] { OknaInnychCzesci::PokazPolaczenieCzujnika(o1, o2, o3, w); });
}

void TFMain::PokazListesygnalow(int nr) {
    bezRejestracji([this, nr] {
        QDateTime od, do_;
        if (!okres(*this, u("Poziom sygnału"), od, do_)) return;
        SprawdzAktywnoscCzujnika(nr);
        OknaInnychCzesci::PokazPoziomySygnalu(nr, od, do_);
    });
}

bool TFMain::eventFilter(QObject* o, QEvent* e) {
    // The frame's pictures keep to its top right corner, above the chart.
    if (o == FrameWykres && (e->type() == QEvent::Resize || e->type() == QEvent::Show)) {
        for (QToolButton* b : {imgmaks, imgmin})
            if (b) {
                b->move(FrameWykres->width() - b->width() - 2, 2);
                b->raise();
            }
    }
    if (o == ImgWykresonoff && e->type() == QEvent::MouseButtonRelease) {
        chron([this] { ImgWykresonoffClick(); });
        return true;
    }
    // The chart's title opens the controller list.
    if (wykres && o == wykres->LabelWykresCzujnik && e->type() == QEvent::MouseButtonRelease) {
        chron([this] { ACTListaCentralekExecute(); });
        return true;
    }
    // The count of the notification panel's entries switches the panel as its switch does.
    if (o == LabelErr && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        chron([this] { ImageAlarmPowClick(); });
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}
