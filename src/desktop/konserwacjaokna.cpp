/*
 * Connects the maintenance logic in Konserwacja with the main window, the polling scheduler and
 * the menus. The constructor installs callbacks in both directions: the scheduler calls
 * ObslugaKopiiIArchiwum, which hands the current settings to Konserwacja and runs its check, and
 * Konserwacja calls back to close the program, show the optimisation prompt or post a notice. The
 * callbacks hold this object, so the destructor takes back those given to the scheduler.
 */
#include "konserwacjaokna.h"

#include "awariazapisu.h"
#include "dmbazy.h"
#include "dostepurzadzen.h"
#include "farchiwa.h"
#include "flagiodczytu.h"
#include "fmain.h"
#include "komunikaty.h"
#include "konserwacja.h"
#include "oknakonserwacji.h"
#include "przepytywanieokna.h"
#include "sygnalizacjaalarmow.h"
#include "ustawieniaftp.h"
#include "zegar.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <algorithm>
#include <optional>

KonserwacjaOkna::KonserwacjaOkna(TFMain& okno, TDMbazy& dm, PrzepytywanieOkna& przepytywanie)
    : okno_(okno), dm_(dm), przepytywanie_(przepytywanie), info_(std::make_unique<TFormInfo>()),
      konserwacja_(std::make_unique<Konserwacja>()) {
    info_->optymalizuj = [this] { okno_.Optymalizacjabazydanych1Click(); };
    // An invalid start time is replaced by the present moment, so Konserwacja gets a time in
    // either case.
    konserwacja_->startOkna = okno_.CzasStartProgram.isValid() ? okno_.CzasStartProgram : Zegar::teraz();
    // Nobody asked for this close: it shows no box.
    konserwacja_->zamknijDlaOptymalizacji = [this] {
        UstawKoniecProgramu(true, QStringLiteral("do optymalizacji bazy"));
        okno_.Optymalizacjabazydanych1Click();
    };
    konserwacja_->nieczytelnyPlikNaprawy = [this](bool trwa, const QString& plik, const QString& powod) {
        SygnalizacjaAlarmow* panel = okno_.panelPowiadomien;
        if (!panel) return;
        // One entry under a fixed key serves the whole fault: it is set while the fault lasts and
        // removed when trwa is false.
        if (!trwa) {
            panel->UsunWpisOgolny(WpisyAwarii::PlikNaprawy);
            return;
        }
        panel->UstawWpisOgolny(WpisyAwarii::PlikNaprawy,
                               QStringLiteral("Kopia i optymalizacja bazy bez dni z pliku %1").arg(QFileInfo(plik).fileName()),
                               QStringLiteral("%1; każda najwyżej raz dziennie").arg(powod), false);
    };
    konserwacja_->pokazPytanieOptymalizacji = [this](int rodzaj, bool pokaz) { PokazPytanieOptymalizacji(rodzaj, pokaz); };

    przepytywanie_.obslugaKopiiIArchiwum = [this] { return ObslugaKopiiIArchiwum(); };
    przepytywanie_.oczekiwanieNaSerwer = [this] { PokazOczekiwanieNaSerwer(dm_, &okno_); };

    // akcja can return null; the command is then left unconnected.
    if (QAction* a = okno_.akcja(QStringLiteral("Archiwum"))) connect(a, &QAction::triggered, this, &KonserwacjaOkna::Archiwum);
    if (QAction* a = okno_.akcja(QString::fromUtf8("Konfiguracja kont zdalnego dostępu")))
        connect(a, &QAction::triggered, &okno_, [this] { PokazUstawieniaFtp(&okno_); });
    if (QMenu* serwis = okno_.menu(QStringLiteral("Opcje serwisowe"))) {
        QAction* zapisz = serwis->addAction(QString::fromUtf8("Zapisz aktualną konfigurację"));
        connect(zapisz, &QAction::triggered, this, &KonserwacjaOkna::ZapiszKonfiguracje);
        QAction* przywroc = serwis->addAction(QString::fromUtf8("Przywróć zapisaną konfigurację"));
        connect(przywroc, &QAction::triggered, this, &KonserwacjaOkna::PrzywrocKonfiguracje);
    }
}

KonserwacjaOkna::~KonserwacjaOkna() {
    // The scheduler is only referenced here and may live longer than this object; an uncleared
    // callback would then call into freed memory.
    przepytywanie_.obslugaKopiiIArchiwum = nullptr;
    przepytywanie_.oczekiwanieNaSerwer = nullptr;
}

bool KonserwacjaOkna::ObslugaKopiiIArchiwum() {
    // Copied on every call, so a setting changed while the program runs counts at the next check.
    konserwacja_->PierwszyStartPoinstalacji = okno_.ustawienia.PierwszyStartPoinstalacji;
    konserwacja_->SkipAutomaticRepair = okno_.ustawienia.SkipAutomaticRepair;
    // The restart after an optimisation names its day among the start's arguments: no second close
    // for it that night.
    if (!argumentyStartu_) {
        // The start arguments are read once, at the first check. The max below keeps the later
        // day: with 100 recorded and 99 named in the arguments, 100 stays.
        argumentyStartu_ = true;
        konserwacja_->dzienOptymalizacji = std::max(
            konserwacja_->dzienOptymalizacji,
            Konserwacja::DzienOptymalizacjiZArgumentow(okno_.ParametryStartu, Konserwacja::NumerDnia(Zegar::teraz())));
    }
    return konserwacja_->ObslugaKopiiIArchiwum();
}

void KonserwacjaOkna::PokazPytanieOptymalizacji(int rodzaj, bool pokaz) {
    const QPoint lewyGorny = okno_.mapToGlobal(QPoint(0, 0));
    info_->Przygotuj(rodzaj, false, okno_.Panel1 ? okno_.Panel1->height() : 0, okno_.width());
    // Shifts the form from window coordinates to the screen: position (10, 40) with the window's
    // corner at (200, 100) becomes (210, 140).
    info_->move(info_->pos() + lewyGorny);
    if (pokaz) info_->show();
}

void KonserwacjaOkna::Archiwum() {
    // The flag is down for the length of the PokazArchiwa call and is set to true after it.
    AutomatycznyOdczytRejestracji = false;
    PokazArchiwa(dm_.IBDatabase1, &okno_);
    AutomatycznyOdczytRejestracji = true;
}

void KonserwacjaOkna::ZapiszKonfiguracje() { PokazTransmisjeKonfiguracji(dm_.IBDatabase1, true); }

void KonserwacjaOkna::PrzywrocKonfiguracje() {
    // The first callback creates the hold and the second ends it. If the second never comes, the
    // hold lasts until this method returns, after WczytajPanel. Both refer to this local, so
    // neither may be called later.
    std::optional<WstrzymaniePrzepytywania> wstrzymanie;
    PokazTransmisjeKonfiguracji(
        dm_.IBDatabase1, false, [&wstrzymanie] { wstrzymanie.emplace(); }, [&wstrzymanie] { wstrzymanie.reset(); });
    okno_.WczytajPanel(QStringLiteral("a"));
}
