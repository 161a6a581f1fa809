#include "przepytywanieokna.h"

#include "dmbazy.h"
#include "dmbazy2.h"
#include "fmain.h"
#include "komunikatniemodalny.h"
#include "uslugiokna.h"
#include "watekodczytu.h"
#include "wspolne.h"

#include <QTimer>

PrzepytywanieOkna::PrzepytywanieOkna(TFMain& okno, TDMbazy& dm, Tdmbazy2& dm2)
    : okno_(okno),
      dm_(dm),
      harmonogram_(*this, stan_),
      most_([&okno] { return okno.wychodzenie.load(); }),
      przyjecie_(dm, dm2, [&okno] {
          OtoczeniePrzyjecia o;
          o.zamykanie = [&okno] { return okno.wychodzenie.load() || okno.trybwychodzenia.load(); };
          o.zapiszSygnal = [&okno] { return okno.ustawienia.ZapiszSygnal; };
          o.staraCentralkaRadiowa = [&okno] { return okno.ustawienia.WersjaCentralkiRadiowej == 0; };
          return o;
      }()) {
    // The scheduler switches the window's own timers.
    harmonogram_.Zegarglowny.timer = okno.Zegarglowny;
    harmonogram_.TimerKoniecWatku.timer = okno.TimerKoniecWatku;
    harmonogram_.TimerAwaria.timer = okno.TimerAwaria;
    harmonogram_.TimerAwaria.Enabled = okno.TimerAwaria->isActive();

    UslugiOkna::Zegarglowny = [this](TFMain&) {
        doHarmonogramu();
        harmonogram_.ZegarglownyTimer();
        doOkna();
    };
    UslugiOkna::TimerKoniecWatku = [this](TFMain&) {
        doHarmonogramu();
        harmonogram_.TimerKoniecWatkuTimer();
        doOkna();
    };
    UslugiOkna::TimerAwaria = [this](TFMain&) {
        doHarmonogramu();
        harmonogram_.TimerAwariaTimer();
        doOkna();
    };
}

PrzepytywanieOkna::~PrzepytywanieOkna() {
    UslugiOkna::Zegarglowny = nullptr;
    UslugiOkna::TimerKoniecWatku = nullptr;
    UslugiOkna::TimerAwaria = nullptr;
}

void PrzepytywanieOkna::doHarmonogramu() {
    harmonogram_.TrybPracy = okno_.TrybPracy;
    harmonogram_.TrybArchiwum = Wspolne::TrybArchiwum;
    harmonogram_.NazwaBazy = Wspolne::NazwaBazy;
    harmonogram_.WysylacGSM = okno_.ustawienia.WysylacGSM;
    harmonogram_.JestWyszukiwanie = okno_.JestWyszukiwanie;
    stan_.trybwychodzenia = okno_.trybwychodzenia.load();
    stan_.wychodzenie = okno_.wychodzenie.load();
    stan_.StaraCentralkaRadiowa = okno_.ustawienia.WersjaCentralkiRadiowej == 0;
}

void PrzepytywanieOkna::doOkna() {
    okno_.JestWatek = harmonogram_.JestWatek;
    okno_.iloscwatkow = harmonogram_.iloscwatkow;
    okno_.mojwatek = dynamic_cast<TMyThread*>(harmonogram_.mojwatek);
    okno_.PierwszyOdczytPoUrucomieniu = stan_.PierwszyOdczytPoUrucomieniu.load();
}

WatekPrzepytywania* PrzepytywanieOkna::UtworzWatek(bool wszystkie, int trybPracy, int nr) {
    return TMyThread::Uruchom(wszystkie, trybPracy, nr, Wspolne::NazwaBazy, *this, most_, stan_, [this] {
        doHarmonogramu();
        harmonogram_.KoniecWatku();
        doOkna();
    });
}

bool PrzepytywanieOkna::BazaPolaczona() { return dm_.IBDatabase1.otwarte(); }

bool PrzepytywanieOkna::UstawBaze(const QString& nazwa) { return dm_.UstawBaze(nazwa) == 0; }

void PrzepytywanieOkna::ZakonczBezczynnyOdczyt() {
    try {
        if (dm_.IBDatabase1.otwarte() && dm_.IBTransactionBrowse().aktywna()) dm_.IBTransactionBrowse().commit();
    } catch (const BladBazy&) {
    }
}

bool PrzepytywanieOkna::CzyJestOptymalizacja() {
    int postep = 0;
    return dm_.CzyJestOptymalizacja(postep);
}

void PrzepytywanieOkna::ZamknijKomunikatStartowy() {
    if (IstniejeKomunikatNiemodalny()) ZamknijKomunikatNiemodalny();
}

void PrzepytywanieOkna::ZapiszDoBazyOstatniOdczyt(int nr, const TDaneQVT& d, int kodBledu) {
    try {
        przyjecie_.ZapiszDoBazyOstatniOdczyt(nr, d, kodBledu);
    } catch (const BladBazy& e) {
        // The sensor's row could not be read: this reading is dropped, the next one tries again.
        try {
            LogSystem(LiniaLogu(QStringLiteral("Odczyt czujnika %1 nie przyjęty: %2").arg(nr).arg(e.komunikat())));
        } catch (const std::exception&) {
        }
    }
}

void PrzepytywanieOkna::AktualizujPoOdczycie(int, const TDaneQVT&, int, int, int, int, int, int,
                                              const TCzasyAlarmow&, int, bool) {
    // The tiles refresh themselves once the desktop exists.
}
