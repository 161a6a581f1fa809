#include "harmonogram.h"

#include "flagiodczytu.h"
#include "komunikacja.h"
#include "wspolne.h"
#include "zegar.h"

#include <QTimer>
#include <climits>
#include <exception>

void TimerOkna::ustaw(bool wlaczony) {
    Enabled = wlaczony;
    if (!timer) return;
    if (wlaczony) {
        timer->start(Interval);
    } else {
        timer->stop();
    }
}

Harmonogram::Harmonogram(UslugiHarmonogramu& uslugi, StanWspolnyOkna& stan, QObject* rodzic)
    : QObject(rodzic), uslugi_(uslugi), stan_(stan) {
    // The clock check waits one minute after the window was created; the other duties are due at
    // the first tick.
    NastepneSprawdzenieCzasuWCentralkach = Zegar::teraz().addSecs(60);
}

Harmonogram::~Harmonogram() = default;

void Harmonogram::PolaczZTimerami() {
    auto powiaz = [this](TimerOkna& t, void (Harmonogram::*obsluga)()) {
        t.timer = new QTimer(this);
        connect(t.timer, &QTimer::timeout, this, obsluga);
        t.ustaw(t.Enabled);
    };
    powiaz(Zegarglowny, &Harmonogram::ZegarglownyTimer);
    powiaz(TimerKoniecWatku, &Harmonogram::TimerKoniecWatkuTimer);
    powiaz(TimerPierwszyOdczyt, &Harmonogram::TimerPierwszyOdczytTimer);
    powiaz(TimerAwaria, &Harmonogram::TimerAwariaTimer);
}

bool Harmonogram::pozniej(const QDateTime& teraz, const QDateTime& termin) {
    return !termin.isValid() || teraz > termin;
}

void Harmonogram::ZegarglownyTimer() {
    if (stan_.wychodzenie) return;
    Zegarglowny.Interval = 1000;
    if (liniaZajeta() || stan_.trybwychodzenia) return;
    Zegarglowny.ustaw(false);
    if (TrybArchiwum) return;

    // Every duty has a guard of its own: an error (a database that went away) ends only that duty,
    // which is tried again at the next tick, and never the scheduler.
    if (pozniej(Zegar::teraz(), NastepneDodaniePunktowWykres)) {
        if (krokWykresu([this] { uslugi_.DodajDaneDoWykresu(QDateTime()); }))
            NastepneDodaniePunktowWykres = Zegar::teraz().addSecs(60);
    }
    try {
        if (pozniej(Zegar::teraz(), NastepneAutoCSV)) {
            if (TrybPracy == 1) uslugi_.SprawdzAutomatyczneRaportyCSV();
            NastepneAutoCSV = Zegar::teraz().addSecs(60);
        }
    } catch (...) {
    }
    try {
        if (pozniej(Zegar::teraz(), NastepneGSMIkopia)) {
            // A started optimisation closes the program: the tick ends with the scheduler off.
            if (TrybPracy == 1 && uslugi_.ObslugaKopiiIArchiwum()) return;
            if (WysylacGSM) uslugi_.SprawdzPin();
            NastepneGSMIkopia = Zegar::teraz().addSecs(3600);
        }
    } catch (...) {
    }
    try {
        if (pozniej(Zegar::teraz(), NastepneSprawdzenieCzasuWCentralkach)) uslugi_.SprawdzCzasWCentralkach();
    } catch (...) {
    }

    if (liniaZajeta() || stan_.trybwychodzenia) {
        Zegarglowny.ustaw(true);
        return;
    }
    UruchomCykl();
}

bool Harmonogram::krokWykresu(const std::function<void()>& krok) {
    try {
        krok();
        przerwaWykresu_.odpowiedz();
        return true;
    } catch (const std::exception& e) {
        przerwaWykresu_.odmowa(QString::fromUtf8(e.what()));
    } catch (...) {
        przerwaWykresu_.odmowa(QStringLiteral("nieznany błąd"));
    }
    return false;
}

void Harmonogram::UruchomCykl() {
    if (liniaZajeta() || stan_.trybwychodzenia || stan_.wychodzenie) return;
    Zegarglowny.ustaw(false);
    // No thread runs: no end handler would switch the scheduler on again.
    if (!uruchomWatek(true, 0, QStringLiteral("Cykl odczytu nie uruchomiony"))) Zegarglowny.ustaw(true);
}

void Harmonogram::CzytajCzujnik(int nr) {
    // An immediate reading of one sensor waits for no cycle but never runs beside one, nor beside the
    // clock check or a device window: they hold the line, and the port it could not open would pass
    // for a communication failure of a sensor that is fine. The cycle after the check reads it.
    if (liniaZajeta() || stan_.trybwychodzenia || stan_.wychodzenie) return;
    uruchomWatek(false, nr, QStringLiteral("Odczyt czujnika %1 nie uruchomiony").arg(nr));
}

bool Harmonogram::liniaZajeta() const { return JestWyszukiwanie || JestWatek || JestSprawdzanieCzasu; }

bool Harmonogram::uruchomWatek(bool wszystkie, int nr, const QString& coNieUruchomione) {
    JestWatek = true;
    ++iloscwatkow;
    try {
        uslugi_.WyczyscStatusWatku();
        mojwatek = uslugi_.UtworzWatek(wszystkie, TrybPracy, nr);
        return true;
    } catch (const std::exception& e) {
        // A flag left set would keep every later tick from starting its cycle.
        LogujSystem(QStringLiteral("%1: %2").arg(coNieUruchomione, QString::fromUtf8(e.what())));
    } catch (...) {
        LogujSystem(coNieUruchomione);
    }
    mojwatek = nullptr;
    JestWatek = false;
    --iloscwatkow;
    return false;
}

void Harmonogram::KoniecWatku() {
    JestWatek = false;
    bool byly = false;
    QDateTime start;
    if (mojwatek) {
        byly = mojwatek->bylyRejestracje();
        start = mojwatek->dataStartRejestracji();
    }
    mojwatek = nullptr;
    stan_.PierwszyOdczytPoUrucomieniu = false;
    --iloscwatkow;
    if (stan_.trybwychodzenia || stan_.wychodzenie) return;
    // The re-arm follows whatever the chart's step met.
    if (byly && krokWykresu([this, start] {
            const QDateTime minimum = uslugi_.MinimumOsiWykresuCalego();
            if (!minimum.isValid() || start >= minimum)
                uslugi_.DodajDaneDoWykresu(start);
            else
                uslugi_.WczytajWykresCzujnika();
        }))
        NastepneDodaniePunktowWykres = Zegar::teraz().addSecs(60);
    TimerKoniecWatku.ustaw(true);
}

void Harmonogram::TimerKoniecWatkuTimer() {
    TimerKoniecWatku.ustaw(false);
    if (stan_.wychodzenie || TrybArchiwum) return;
    try {
        if (!uslugi_.BazaPolaczona()) uslugi_.UstawBaze(NazwaBazy);
    } catch (...) {
    }
    try {
        uslugi_.ZakonczBezczynnyOdczyt();
    } catch (...) {
    }
    bool optymalizacja = false;
    try {
        optymalizacja = TrybPracy == 2 && uslugi_.CzyJestOptymalizacja();
    } catch (...) {
    }
    if (optymalizacja) {
        uslugi_.WlaczTimerCzas(false);
        TimerAwaria.ustaw(false);
        JestOptymalizacja = true;
        try {
            uslugi_.PokazOczekiwanieNaSerwer();
        } catch (...) {
        }
        JestOptymalizacja = false;
        uslugi_.WlaczTimerCzas(true);
        TimerAwaria.ustaw(true);
    }
    if (!JestWyszukiwanie) {
        OstatniKoniecWatku = Zegar::teraz();
        Zegarglowny.ustaw(true);
    }
}

void Harmonogram::TimerPierwszyOdczytTimer() {
    TimerPierwszyOdczyt.ustaw(false);
    uslugi_.ZamknijKomunikatStartowy();
    Zegarglowny.Interval = 1000;
    Zegarglowny.ustaw(true);
}

void Harmonogram::TimerAwariaTimer() {
    if (stan_.wychodzenie || TrybArchiwum) return;
    // With no cycle ended since start-up the last end counts as day 0.
    const bool dawno = !OstatniKoniecWatku.isValid() ||
                       OstatniKoniecWatku.msecsTo(Zegar::teraz()) > qint64(60) * 60 * 1000;
    if (dawno && !uslugi_.JestOknoOdczytuRejestracji() && iloscWstrzyman == 0) wznow();
}

void Harmonogram::WylaczPrzepytywanie() {
    ++iloscWstrzyman;
    Zegarglowny.ustaw(false);
    JestWyszukiwanie = true;
    AutomatycznyOdczytRejestracji = false;
    if (iloscwatkow > 0 && mojwatek) mojwatek->Terminate();
    // A running clock check ends after the controller at hand too; the window waits for it (and the
    // thread) before it opens a port.
    if (JestSprawdzanieCzasu) uslugi_.ZatrzymajSprawdzanieCzasu();
}

void Harmonogram::WlaczPrzepytywanie() {
    if (iloscWstrzyman > 0) --iloscWstrzyman;
    if (iloscWstrzyman == 0) wznow();
}

void Harmonogram::wznow() {
    Zegarglowny.ustaw(true);
    JestWyszukiwanie = false;
    AutomatycznyOdczytRejestracji = true;
}

bool Harmonogram::ZakonczPrzepytywanie(bool przekazanieWToku) {
    stan_.wychodzenie = true;
    if (Fkomunikacja) Fkomunikacja->KoniecPracy = true;
    for (TimerOkna* t : {&Zegarglowny, &TimerKoniecWatku, &TimerPierwszyOdczyt, &TimerAwaria}) t->ustaw(false);
    if (!mojwatek) return true;
    mojwatek->Terminate();
    if (przekazanieWToku) return false;
    return mojwatek->Czekaj(ULONG_MAX);
}
