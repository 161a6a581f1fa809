// "Konfiguracja programu": the settings dialog and what its OK changes in the running program. A
// change of work mode switches the database while polling is stopped and its thread has ended, so no
// reading of this workstation goes into the database switched to; a server that cannot be reached
// leaves the program in direct mode on its own database.

#include "fmain.h"

#include "dmbazy.h"
#include "dostepurzadzen.h"
#include "flagiodczytu.h"
#include "framepod.h"
#include "komunikaty.h"
#include "konfiguracjaprogramu.h"
#include "polaczeniebazy.h"
#include "powiadomieniaokna.h"
#include "wspolne.h"
#include "zegar.h"

#include <QTimer>

#include <functional>

namespace {
// The box the start-up shows when the database does not open.
void pokazBladOtwarcia(int wynik) {
    if (wynik == 1)
        PokazInfo(QStringLiteral("Proszę sprawdzić czy serwer Interbase jest włączony"));
    else
        PokazInfo(QStringLiteral("Nie powiodło się otwarcie bazy danych. Sprawdź czy serwer Interbase jest "
                                 "uruchomiony.\r\nJeśli problem będzie się powtarzał proszę sprawdzić czy "
                                 "komputer ma zainstalowany protokół TCPIP"));
}
}  // namespace

void TFMain::ACTKonfiguracjaprogExecute() {
    AutomatycznyOdczytRejestracji = false;
    struct Po {
        ~Po() { AutomatycznyOdczytRejestracji = true; }
    } po;
    UstawieniaProgramu& u = ustawienia;
    TFramepod* strona1 = podklady[1];
    WartosciKonfiguracji w;
    w.CoIleSekundCzytac = u.CoIleSekundCzytac;
    w.TrybPracy = uint8_t(TrybPracy.load());
    w.NazwaSerwera = u.nazwaSerwera;
    w.Tlo = strona1 ? strona1->tlo : u.Tlo;
    w.CoIleCzytacRejestracje = u.COIleCzytacRejestracjeKabel;
    w.MaxStaryOdczyt = u.MaxStaryOdczyt;
    w.kolortemp = u.kolortemp;
    w.KolortempbezTla = u.KolortempbezTla;
    w.KolorWilg = u.KolorWilg;
    w.KolorWilgBezTla = u.KolorWilgBezTla;
    w.KolorPodpisu = u.KolorPodpisu;
    w.KolorTlaPodpisu = u.KolorTlaPodpisu;
    w.PrzezroczysteNapisy = u.PrzezroczysteNapisy;
    w.JestSiatka = u.JestSiatka;
    w.zapisywacHACCP = u.zapisywacHACCP;
    w.ktorypoziomHACCP = u.ktorypoziomHACCP;
    w.SciezkaDoRaportow = u.SciezkaDoRaportow;
    w.DomyslnyUser = u.DomyslnyUser;
    w.WymagaUwierzytelnienia = u.WymagaUwierzytelnienia;
    w.BazaWUzyciu = Wspolne::NazwaBazy;
    const WartosciKonfiguracji przed = w;
    if (!PokazKonfiguracjeProgramu(w, TypUzytkownika)) return;

    // Values the program takes as they are.
    u.kolortemp = w.kolortemp;
    u.KolortempbezTla = w.KolortempbezTla;
    u.KolorWilg = w.KolorWilg;
    u.KolorWilgBezTla = w.KolorWilgBezTla;
    u.KolorPodpisu = w.KolorPodpisu;
    u.KolorTlaPodpisu = w.KolorTlaPodpisu;
    u.PrzezroczysteNapisy = w.PrzezroczysteNapisy;
    u.JestSiatka = w.JestSiatka;
    u.zapisywacHACCP = w.zapisywacHACCP;
    u.ktorypoziomHACCP = w.ktorypoziomHACCP;
    u.SciezkaDoRaportow = w.SciezkaDoRaportow;
    u.DomyslnyUser = w.DomyslnyUser;
    u.WymagaUwierzytelnienia = w.WymagaUwierzytelnienia;

    bool zmiana = false;
    if (w.MaxStaryOdczyt != przed.MaxStaryOdczyt) {
        u.MaxStaryOdczyt = w.MaxStaryOdczyt;
        UstawMaxStaryOdczyt();
    }
    u.COIleCzytacRejestracjeKabel = u.COIleCzytacRejestracjeQVSA = u.COIleCzytacRejestracjeKRD =
        w.CoIleCzytacRejestracje;
    if (w.Tlo != przed.Tlo) {
        u.Tlo = w.Tlo;
        if (strona1) strona1->tlo = w.Tlo;
        UstawPodklad();
        zmiana = true;
    }
    if (w.CoIleSekundCzytac != przed.CoIleSekundCzytac) {
        u.CoIleSekundCzytac = w.CoIleSekundCzytac;
        Zegarglowny->setInterval(1000);
        zmiana = true;
    }
    // A box about the switch waits until polling runs again in the mode settled: nobody may be there
    // to close it, and monitoring must not stand behind it.
    std::function<void()> komunikatZmiany;
    if (w.TrybPracy != przed.TrybPracy || (w.TrybPracy == 2 && w.NazwaSerwera != u.nazwaSerwera)) {
        zmiana = true;
        // The thread's exchange and its hand-overs end before the database changes under them.
        WstrzymaniePrzepytywania wstrzymanie;
        UstawTrybPracy(w.TrybPracy);
        const QString lokalna = u.Prefix + u.SciezkaDoPlikuBazy;
        if (w.TrybPracy == 2) {
            u.nazwaSerwera = w.NazwaSerwera;
            if (OtworzBaze(u.nazwaSerwera) == 0) {
                ZarejestrujKlienta();
            } else {
                UstawTrybPracy(1);
                const int wynik = OtworzBaze(lokalna);
                if (wynik == 0) DMbazy->UstawBazeProces(Wspolne::NazwaBazy);
                const QString tekst = QString::fromUtf8("Nie udało się połączyć ze zdalnym komputerem:  ") + u.nazwaSerwera;
                komunikatZmiany = [wynik, tekst] {
                    if (wynik != 0) pokazBladOtwarcia(wynik);
                    PokazInfo(tekst);
                };
            }
        } else {
            const int wynik = OtworzBaze(lokalna);
            if (wynik != 0) komunikatZmiany = [wynik] { pokazBladOtwarcia(wynik); };
            else DMbazy->UstawBazeProces(Wspolne::NazwaBazy);
        }
        // The e-mail sender follows the mode the program is in now, a failed switch to a server
        // included: watched (and started when none runs) in direct mode, left alone in client mode.
        if (powiadomienia) powiadomienia->nadawca().zmianaTrybu(TrybPracy == 1);
        AktywnyPodklad = 1;
        WczytajPanel(QStringLiteral("a"));
        zablokujPrzyciskiStron();
        ustawAkcjePowiekszenia();
        // The chart showed the former database's series.
        PokazWykresNadKaflami();
    }
    UstawWygladCzujnikow(Wygladczujnika);

    if (zmiana && DMbazy && DMbazy->IBDatabase1.otwarte()) ZapiszZdarzenie(7, QString());
    if (komunikatZmiany) {
        AutomatycznyOdczytRejestracji = true;
        komunikatZmiany();
    }
}
