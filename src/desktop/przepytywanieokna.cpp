#include "przepytywanieokna.h"

#include "awariazapisu.h"
#include "dmbazy.h"
#include "dmbazy2.h"
#include "dostepurzadzen.h"
#include "fmain.h"
#include "komunikatniemodalny.h"
#include "oknopodglad2.h"
#include "oknainnychczesci.h"
#include "plikini.h"
#include "sygnalizacjaalarmow.h"
#include "stronywatku.h"
#include "uslugiokna.h"
#include "ustawieniaprotokolu.h"
#include "watekodczytu.h"
#include "wykresglowny.h"
#include "wspolne.h"
#include "zapisyradiowe.h"

#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

PrzepytywanieOkna::PrzepytywanieOkna(TFMain& okno, TDMbazy& dm, Tdmbazy2& dm2)
    : okno_(okno),
      dm_(dm),
      harmonogram_(*this, stan_),
      most_([&okno] { return okno.wychodzenie.load(); }),
      przyjecie_(dm, dm2, [this, &okno, &dm] {
          OtoczeniePrzyjecia o;
          o.zamykanie = [&okno] { return okno.wychodzenie.load() || okno.trybwychodzenia.load(); };
          o.zapiszSygnal = [&okno] { return okno.ustawienia.ZapiszSygnal; };
          o.staraCentralkaRadiowa = [&okno] { return okno.ustawienia.WersjaCentralkiRadiowej == 0; };
          o.oznaczSprawdzone = [&dm](int nr, int coIle, const QDateTime& minuta) {
              OznaczSprawdzoneWBazie(dm.IBDatabase1, nr, coIle, minuta);
          };
          o.aktualizujPoOdczycie = [&okno](const ArgumentyKafelka& a) {
              okno.AktualizujPoOdczycie(a.nr, a.d, a.stany.A1, a.stany.A2, a.stany.P1, a.stany.P2, a.stany.D1,
                                        a.stany.D2, a.czasy, a.kodBledu, false);
          };
          o.odczytPaneluRNQ = [] {
              if (UslugiOkna::CzytajDanePaneluRNQ) UslugiOkna::CzytajDanePaneluRNQ();
          };
          o.odswiezListeAlarmow = [] {
              if (UslugiOkna::OdswiezListeAlarmow) UslugiOkna::OdswiezListeAlarmow();
          };
          o.odswiezListeCzujnikow = [] {
              if (UslugiOkna::OdswiezListeCzujnikow) UslugiOkna::OdswiezListeCzujnikow();
          };
          o.sprawdzPowiadomienia = [&okno](const ArgumentyPowiadomien& a) { okno.SprawdzPowiadomieniaOAlarmach(a); };
          o.awariaZapisu = [this](bool trwa, const QString& blad) { pokazAwarieZapisu(trwa, blad); };
          return o;
      }()) {
    // The scheduler switches the window's own timers.
    harmonogram_.Zegarglowny.timer = okno.Zegarglowny;
    harmonogram_.TimerKoniecWatku.timer = okno.TimerKoniecWatku;
    harmonogram_.TimerAwaria.timer = okno.TimerAwaria;
    harmonogram_.TimerAwaria.Enabled = okno.TimerAwaria->isActive();

    sprawdzanieCzasu_ = std::make_unique<SprawdzanieCzasu>(
        harmonogram_, dm.IBDatabase1, [this](int nr, int typ, int adres, TParamTrans t, const QDateTime& czas) {
            if (pokazRozniceCzasu) pokazRozniceCzasu(nr, typ, adres, t, czas);
        });
    sprawdzanieCzasu_->poSprawdzeniu = [this] {
        doHarmonogramu();
        harmonogram_.UruchomCykl();
        doOkna();
    };
    // The main window's timers and hold go through the scheduler while it exists.
    okno.przepytywanie = this;
    if (QAction* a = okno.akcja(QStringLiteral("Wykonaj odczyt")))
        connect(a, &QAction::triggered, this, [this] {
            if (TOknoPodglad2* k = okno_.kafelPolecenia()) CzytajCzujnik(k->nr_czujnika);
        });
}

void PrzepytywanieOkna::ZegarglownyTimer() {
    doHarmonogramu();
    harmonogram_.ZegarglownyTimer();
    doOkna();
}

void PrzepytywanieOkna::TimerKoniecWatkuTimer() {
    doHarmonogramu();
    harmonogram_.TimerKoniecWatkuTimer();
    doOkna();
}

void PrzepytywanieOkna::TimerAwariaTimer() {
    doHarmonogramu();
    harmonogram_.TimerAwariaTimer();
    doOkna();
}

void PrzepytywanieOkna::CzytajCzujnik(int nr) {
    doHarmonogramu();
    harmonogram_.CzytajCzujnik(nr);
    doOkna();
}

PrzepytywanieOkna::~PrzepytywanieOkna() {
    ZakonczPrzepytywanie();
    UstawieniaRejestracji().tekstStatusu = nullptr;
    if (okno_.przepytywanie == this) okno_.przepytywanie = nullptr;
}

void PrzepytywanieOkna::doHarmonogramu() {
    harmonogram_.TrybPracy = okno_.TrybPracy;
    harmonogram_.TrybArchiwum = Wspolne::TrybArchiwum;
    harmonogram_.NazwaBazy = Wspolne::NazwaBazy;
    harmonogram_.WysylacGSM = okno_.ustawienia.WysylacGSM;
    stan_.trybwychodzenia = okno_.trybwychodzenia.load();
    stan_.wychodzenie = okno_.wychodzenie.load();
    stan_.StaraCentralkaRadiowa = okno_.ustawienia.WersjaCentralkiRadiowej == 0;
    // Settings of the record downloads of the wired controllers.
    auto& r = UstawieniaRejestracji();
    const UstawieniaProgramu& u = okno_.ustawienia;
    r.AutomatycznyOdczytKabla = u.AutomatycznyOdczytKabla;
    r.MAXREJESTRACJI = u.MAXREJESTRACJI;
    r.QVSAAutoREeset = u.QVSAAutoREeset;
    r.QVSAResetCount = u.QVSAResetCount;
    r.COIleCzytacRejestracjeKabel = u.COIleCzytacRejestracjeKabel;
    r.COIleCzytacRejestracjeQVSA = u.COIleCzytacRejestracjeQVSA;
    r.COIleCzytacRejestracjeKRD = u.COIleCzytacRejestracjeKRD;
    Ustawienia().QVSA03BARIGNORE = u.QVSA03BARIGNORE;
    // Settings of the recorded-page downloads.
    UstawieniaStron().SaProcesy = u.SaProcesy;
    UstawieniaStron().CoIleCzytacStrony = CoIleCzytacStrony.load();
    UstawieniaStron().CoIleCzytacFlashRadio = CoIleCzytacFlashRadio.load();
    if (!r.tekstStatusu) r.tekstStatusu = [this](const QString& t) { okno_.UstawPanelStatusu(2, t); };
}

void PrzepytywanieOkna::SprawdzCzasWCentralkach() {
    sprawdzanieCzasu_->dopuszczalnaRoznicaCzasu = okno_.ustawienia.dopuszczalnaRoznicaCzasu;
    sprawdzanieCzasu_->UDPInterface = PlikIni(QStringLiteral("ustawienia.ini"))
                                          .czytajTekst(QStringLiteral("Parametry"), QStringLiteral("UDPInterface"), {});
    sprawdzanieCzasu_->SprawdzCzasWCentralkach();
}

void PrzepytywanieOkna::doOkna() {
    okno_.JestWatek = harmonogram_.JestWatek;
    okno_.iloscwatkow = harmonogram_.iloscwatkow;
    okno_.mojwatek = dynamic_cast<TMyThread*>(harmonogram_.mojwatek);
    okno_.JestWyszukiwanie = harmonogram_.JestWyszukiwanie;
    okno_.PierwszyOdczytPoUrucomieniu = stan_.PierwszyOdczytPoUrucomieniu.load();
}

WatekPrzepytywania* PrzepytywanieOkna::UtworzWatek(bool wszystkie, int trybPracy, int nr) {
    return TMyThread::Uruchom(wszystkie, trybPracy, nr, Wspolne::NazwaBazy, *this, most_, stan_, [this] {
        doHarmonogramu();
        harmonogram_.KoniecWatku();
        doOkna();
    });
}

void PrzepytywanieOkna::WylaczPrzepytywanie() {
    okno_.ZatrzymajImportStron(false);
    doHarmonogramu();
    harmonogram_.WylaczPrzepytywanie();
    doOkna();
    // A clock check asked to stop ends after its exchange at hand: the devices are the window's only
    // then.
    sprawdzanieCzasu_->CzekajNaKoniec();
}

void PrzepytywanieOkna::ZakonczPrzepytywanie() {
    WatekPrzepytywania* w = harmonogram_.mojwatek;
    if (!w) return;
    // The window counts as closing: a hand-over the thread waits in gives up, so the join below
    // never waits on a thread that waits on this one.
    okno_.wychodzenie = true;
    doHarmonogramu();
    harmonogram_.ZakonczPrzepytywanie(false);
    // The thread's end was queued to this thread; it runs now, while everything it reaches exists.
    if (auto* o = dynamic_cast<QObject*>(w)) {
        QPointer<QObject> watek(o);
        QCoreApplication::sendPostedEvents(o, QEvent::MetaCall);
        if (watek) QCoreApplication::sendPostedEvents(watek, QEvent::DeferredDelete);
    }
    doOkna();
}

void PrzepytywanieOkna::WlaczPrzepytywanie() {
    doHarmonogramu();
    harmonogram_.WlaczPrzepytywanie();
    doOkna();
}

QString PrzepytywanieOkna::TekstBrakuBazy() { return QStringLiteral("Brak połączenia z bazą danych"); }
QString PrzepytywanieOkna::TekstBrakuZapisu() { return QStringLiteral("Odczyty nie są zapisywane w bazie danych"); }

QString PrzepytywanieOkna::trwalaAwaria() const {
    if (zapisWstrzymany_) return TekstBrakuZapisu();
    return awariaModemu ? awariaModemu() : QString();
}

void PrzepytywanieOkna::WyczyscStatusWatku() {
    if (okno_.panelStatusu(2) == TekstBrakuBazy()) return;
    okno_.UstawPanelStatusu(2, trwalaAwaria());
}

void PrzepytywanieOkna::pokazStanBazy(bool polaczona) {
    if (!polaczona || watekBezBazy_)
        okno_.UstawPanelStatusu(2, TekstBrakuBazy());
    else if (okno_.panelStatusu(2) == TekstBrakuBazy())
        okno_.UstawPanelStatusu(2, trwalaAwaria());
}

void PrzepytywanieOkna::pokazAwarieZapisu(bool trwa, const QString& blad) {
    zapisWstrzymany_ = trwa;
    const QString panel2 = okno_.panelStatusu(2);
    // The database out of reach says more; its end puts this text back.
    if (panel2 != TekstBrakuBazy() && (trwa || panel2 == TekstBrakuZapisu())) okno_.UstawPanelStatusu(2, trwalaAwaria());
    if (SygnalizacjaAlarmow* p = okno_.panelPowiadomien) {
        if (trwa)
            p->UstawWpisOgolny(WpisyAwarii::ZapisOdczytow, QStringLiteral("Nie zapisano odczytów w bazie danych"), blad,
                               false);
        else
            p->UsunWpisOgolny(WpisyAwarii::ZapisOdczytow);
    }
}

void PrzepytywanieOkna::PolaczenieWatku(bool otwarte, const QString& blad) {
    // A network client polls no device: it only reads what the polling workstation stores.
    PrzerwaBazy& przerwa = okno_.TrybPracy == 2 ? przerwaKlienta_ : przerwaOdczytu_;
    if (!otwarte) {
        przerwa.odmowa(blad);
        watekBezBazy_ = true;
        pokazStanBazy(false);
        return;
    }
    przerwaKlienta_.odpowiedz();
    przerwaOdczytu_.odpowiedz();
    if (!watekBezBazy_) return;
    watekBezBazy_ = false;
    pokazStanBazy(dm_.IBDatabase1.otwarte());
}

bool PrzepytywanieOkna::BazaPolaczona() {
    // A dropped attachment keeps its handle: the server is asked, and a lost connection counts as none.
    const bool polaczona = dm_.IBDatabase1.sprawdzPolaczenie();
    if (polaczona) {
        odnowProcesy();
        pokazStanBazy(true);
    }
    return polaczona;
}

bool PrzepytywanieOkna::UstawBaze(const QString& nazwa) {
    const bool otwarta = dm_.UstawBaze(nazwa) == 0;
    if (otwarta) odnowProcesy();
    pokazStanBazy(otwarta);
    return otwarta;
}

void PrzepytywanieOkna::odnowProcesy() {
    // The registry's calls (the heartbeat of a network client) mark its connection lost; a reopen
    // that fails is tried again after the next cycle.
    if (dm_.IBDatabaseprocesy.otwarte() && dm_.IBDatabaseprocesy.utracone()) procesyDoOdnowienia_ = true;
    if (!procesyDoOdnowienia_) return;
    procesyDoOdnowienia_ = dm_.UstawBazeProces(Wspolne::NazwaBazy) != 0;
}

void PrzepytywanieOkna::ZakonczBezczynnyOdczyt() {
    if (!dm_.IBDatabase1.otwarte()) return;
    TransakcjaBazy& przegladanie = dm_.IBTransactionBrowse();
    // An open query on the browse transaction (a list window) still reads through it.
    if (przegladanie.maOtwarteZapytania() || !przegladanie.aktywna()) return;
    przegladanie.wycofajPoBledzie();
}

bool PrzepytywanieOkna::CzyJestOptymalizacja() {
    int postep = 0;
    return dm_.CzyJestOptymalizacja(postep);
}

void PrzepytywanieOkna::ZamknijKomunikatStartowy() {
    // A device window opened meanwhile holds polling and shows its own wait notice: that one stays.
    if (IstniejeKomunikatNiemodalny() && DostepDoUrzadzen::Wstrzymania() == 0) ZamknijKomunikatNiemodalny();
}

void PrzepytywanieOkna::ZapiszDoBazyOstatniOdczyt(int nr, const TDaneQVT& d, int kodBledu) {
    // A reopen that failed at the last re-arm left the main connection closed. The thread got this
    // far on a connection of its own, so the database is back: reopen now rather than lose the cycle.
    if (!dm_.IBDatabase1.otwarte() && !Wspolne::NazwaBazy.isEmpty()) UstawBaze(Wspolne::NazwaBazy);
    try {
        przyjecie_.ZapiszDoBazyOstatniOdczyt(nr, d, kodBledu);
    } catch (const CzujnikUsuniety&) {
        // Deleted while the cycle read it: the thread drops it and reads the next sensor.
        LogujSystem(QStringLiteral("Odczyt czujnika %1 pominięty: czujnik usunięty").arg(nr));
        throw;
    } catch (const BladBazy& e) {
        // The sensor's row could not be read: the error ends the polling run (the remaining sensors
        // would fail the same way), and the re-arm after it reconnects a lost database.
        LogujSystem(QStringLiteral("Odczyt czujnika %1 nie przyjęty: %2").arg(nr).arg(e.komunikat()));
        throw;
    }
}

void PrzepytywanieOkna::AktualizujPoOdczycie(int nr, const TDaneQVT& d, int alarm1, int alarm2, int prealarm1,
                                              int prealarm2, int alarm3, int alarm4, const TCzasyAlarmow& czasy,
                                              int ostatni_blad, bool pierwszyodczyt) {
    // A network client's thread hands over the states stored by the polling workstation.
    okno_.AktualizujPoOdczycie(nr, d, alarm1, alarm2, prealarm1, prealarm2, alarm3, alarm4, czasy, ostatni_blad,
                               pierwszyodczyt);
}

void PrzepytywanieOkna::ZmienStatusLANCentrali(int nr_centrali, int status, int typ_alarmu) {
    okno_.ZmienStatusLANCentrali(nr_centrali, status, typ_alarmu);
}

void PrzepytywanieOkna::OdswiezPostepRejestracji(int nr, int Aktualna, int Ostatnia) {
    okno_.OdswiezPostepRejestracji(nr, Aktualna, Ostatnia);
}

void PrzepytywanieOkna::DodajDaneDoWykresu(const QDateTime& od) { okno_.DodajDaneDoWykresu(od); }

void PrzepytywanieOkna::WczytajWykresCzujnika() { okno_.WczytajWykresCzujnika(); }

QDateTime PrzepytywanieOkna::MinimumOsiWykresuCalego() {
    return okno_.wykres ? okno_.wykres->MinimumPrzegladu() : QDateTime();
}
