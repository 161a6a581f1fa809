/*
 * Runs one polling pass on its own thread: it opens a database connection, works through the
 * active sensors or one chosen sensor, and hands readings or stored states to the window side
 * through a synchronous bridge. The members describing the sensor at hand (type, address, limits,
 * units, the reading and its error code) are shared working state, filled either from the loaded
 * list or from a single database row before the type-based reading uses them. In a full cycle, a
 * current reading is followed by the recorded-page downloads, which depend on the error code and
 * page number it left. A stop request is checked between steps, and an interrupted reading is
 * dropped rather than stored. The thread object is created by its start function and schedules its
 * own deletion after the run.
 */
#include "watekodczytu.h"

#include "kluczstron.h"

#include "mostdookna.h"
#include "ponow3kanaly.h"
#include "ponowomnibloc.h"
#include "ponowpavona.h"
#include "ponowqvt.h"
#include "ponowrnq020.h"
#include "ponowztw.h"
#include "przerwaniewymiany.h"
#include "zegar.h"

#include <atomic>
#include <vector>

#include <sys/prctl.h>

// The first call creates the one instance and later calls share it, so a changed setting reaches a
// run that is already under way.
UstawieniaWatku& UstawieniaPrzepytywania() {
    static UstawieniaWatku u;
    return u;
}

// The family services are entries that may be empty. CzytajBiezacyCzujnik tests the pair it needs
// before using it, and without them those sensor types are left unread.
UslugiRodzinOdczytu& UslugiRodzin() {
    static UslugiRodzinOdczytu u;
    return u;
}

namespace {
// A null column comes out as 0 here and in D, so callers cannot tell a missing number from a
// stored zero.
int I(const ZapytanieBazy& q, const char* pole) { return q.pole(QLatin1String(pole)).toInt(); }
double D(const ZapytanieBazy& q, const char* pole) { return q.pole(QLatin1String(pole)).toDouble(); }
// A null column gives an invalid time, which the skip rules of the page downloads take as "not
// read recently".
QDateTime T(const ZapytanieBazy& q, const char* pole) {
    const QVariant v = q.pole(QLatin1String(pole));
    return v.isNull() ? QDateTime() : v.toDateTime();
}
QString S(const ZapytanieBazy& q, const char* pole) { return q.pole(QLatin1String(pole)).toString(); }

// Ends early when the thread is asked to stop.
void Pauza(int ms) {
    if (ms > 0) PrzerwanieWymiany::Czekaj(ms);
}
}  // namespace

// Only stores the parameters. The database module is created and released inside run, so it
// belongs to the polling thread. In a full cycle nr is overwritten for each sensor; otherwise it
// names the sensor to handle.
TMyThread::TMyThread(bool wszystkie_, int trybPracy, int nr_, const QString& nazwaBazy, OdbiorOdczytow& odbior,
                     MostDoOkna& most, StanWspolnyOkna& stan)
    : nr(nr_), wszystkie(wszystkie_), TrybPracy(trybPracy), nazwaBazy_(nazwaBazy), odbior_(odbior), most_(most),
      stan_(stan) {}

// Both waits come before the members are destroyed, because run works with them to its last line
// and holds this mutex for its whole body.
TMyThread::~TMyThread() {
    wait();
    std::lock_guard l(przebiegBlokada_);
}

// The results of the run are read under wynikBlokada_, so they can be asked for while the thread
// is still working.
bool TMyThread::bylyRejestracje() const {
    std::lock_guard l(wynikBlokada_);
    return FbylyRejestracje;
}

QDateTime TMyThread::dataStartRejestracji() const {
    std::lock_guard l(wynikBlokada_);
    return FDataStartRejestracji;
}

// The returned object deletes itself through poZakonczeniu, so the caller must not delete it and
// must drop the pointer once poKoncu has been called. The callback and the connection are set
// before start, since even a very short run must not finish before they are in place.
TMyThread* TMyThread::Uruchom(bool wszystkie, int trybPracy, int nr, const QString& nazwaBazy, OdbiorOdczytow& odbior,
                              MostDoOkna& most, StanWspolnyOkna& stan, std::function<void()> poKoncu) {
    auto* w = new TMyThread(wszystkie, trybPracy, nr, nazwaBazy, odbior, most, stan);
    w->poKoncu_ = std::move(poKoncu);
    // The end runs on the GUI thread, where the thread object lives. A connection by name keeps the
    // dispatch of the queued call inside Qt.
    QObject::connect(w, SIGNAL(finished()), w, SLOT(poZakonczeniu()), Qt::QueuedConnection);
    w->start();
    return w;
}

// Runs in the thread that created the object, after run has ended. The order matters: the wait and
// the mutex make sure that the run is over before the port is closed under it.
void TMyThread::poZakonczeniu() {
    wait();
    { std::lock_guard l(przebiegBlokada_); }
    // The KRD bus keeps its port open between exchanges, but not beyond the run.
    if (Fkomunikacja) Fkomunikacja->ZamknijPortKRD();
    // The callback comes before deleteLater, so it can still read the results of this object.
    if (poKoncu_) poKoncu_();
    deleteLater();
}

// A stop can come from the thread's own flag or from the communication object, which may be
// absent.
bool TMyThread::Koniec() const { return Terminated() || (Fkomunikacja && Fkomunikacja->KoniecPracy); }

// Prepares the connection, carries out the chosen mode and then releases what the run used, also
// after an error or a stop. The steps after the work depend on their order: transactions, page
// store, connection, database module.
void TMyThread::run() {
    std::lock_guard przebieg(przebiegBlokada_);
    // The thread's waits are the specified ones: the kernel may otherwise end each sleep up to 50 us
    // late to group wake-ups, three times per sensor.
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    // A stop (a window's hold, the close) cuts the exchange at hand short: the line is free at once.
    const WarunekPrzerwaniaWatku przerwanie([this] { return Koniec(); });
    dm = std::make_unique<TDMwatek>();
    bool otwarta = true;
    QString bladOtwarcia;
    try {
        dm->Otworz(nazwaBazy_);
    } catch (const BladBazy& e) {
        otwarta = false;
        bladOtwarcia = e.komunikat();
    }
    // The window says so while the runs cannot reach the database, and stops saying so at the first
    // run that can; a run that could not open its connection reads nothing.
    static std::atomic<bool> poprzedniBezBazy{false};
    // The flag is shared by successive thread objects, hence static and atomic. With runs that
    // fail, fail, succeed and succeed, the first three are reported and the fourth is silent.
    const bool poprzednioBezBazy = poprzedniBezBazy.exchange(!otwarta);
    if (!otwarta || poprzednioBezBazy) {
        try {
            // An error while reporting is swallowed, so a window that cannot take the message does
            // not keep a run with an open database from reading.
            most_.WywolajSynchronicznie(
                [this, otwarta, bladOtwarcia] { odbior_.PolaczenieWatku(otwarta, bladOtwarcia); });
        } catch (...) {
        }
    }
    // Controller answers are kept for one run; clearing them makes the first sensor of a
    // controller fetch a fresh status.
    for (auto& w : FListaOdczytowRejQVDL) w = {};
    for (auto& w : FListaOdczytowRejKRD) w = {};
    if (otwarta) {
        try {
            // A full cycle applies TrybPracy itself for each sensor. For a single sensor, mode 1
            // performs a reading, while any other mode just shows the state stored in the
            // database.
            if (wszystkie) {
                CzytajWszystkieCzujniki();
            } else if (TrybPracy == 1) {
                WczytajDaneCzujnika();
                CzytajBiezacyCzujnik();
            } else {
                WczytajStanZBazy();
                PokazStanCzujnika();
            }
        } catch (...) {
            // Any error ends the run, also one handed back by the intake; the remaining sensors are
            // not read.
        }
    }
    // An error may have left a transaction open, so both are rolled back before the connection is
    // closed.
    for (TransakcjaBazy* tr : {&dm->IBTransactionBrowse, &dm->IBTransactionEdit}) {
        tr->wycofajPoBledzie();
    }
    // The page store was built on *dm and has to go before the module it refers to.
    zapisy_.reset();
    dm->ZamknijBaze();
    ZapiszZnacznikiRodzin();
    Czysc();
    dm.reset();
}

// Hands the reading in d to the intake together with its error code. The call is synchronous, so d
// is not overwritten by the next sensor while the intake is using it.
void TMyThread::ZapiszOstatniOdczyt() {
    // A stop during the exchange leaves its failure unknown: the sensor keeps its state for the next
    // cycle rather than showing a silence it never had.
    if (Koniec()) return;
    // After a failed read, the time of the last good one replaces the time of the attempt, so the
    // stored time does not make a silent sensor look fresh.
    if (blad != 0) d.czas_odczytu = ostatniPoprawny;
    const int n = nr;
    const int kod = blad;
    most_.WywolajSynchronicznie([this, n, kod] { odbior_.ZapiszDoBazyOstatniOdczyt(n, d, kod); });
}

// Shows the state held in the members without recording a new reading; PrzejmijStan has to fill
// them first.
void TMyThread::PokazStanCzujnika() {
    const TCzasyAlarmow c = czasy;
    most_.WywolajSynchronicznie([this, c] {
        odbior_.AktualizujPoOdczycie(nr, d, alarm1, alarm2, prealarm1, prealarm2, alarm3, alarm4, c, ostatni_blad,
                                     false);
    });
}

// Asks a controller for its firmware version at most once per loaded list. The outcome is
// remembered by controller number, failures included: ten sensors behind a silent controller cost
// one failed exchange, not ten.
void TMyThread::ZapytajOWersje(TDaneCzujnikaWatku& r, int typCentralki) {
    if (!SterownikMaWersje(typCentralki)) return;
    const auto znany = wersjeWPrzebiegu_.find(r.nrCentralki);
    if (znany != wersjeWPrzebiegu_.end()) {
        // An empty entry means that the controller was asked and did not answer; the sensor then
        // keeps the version and serial number it came with.
        if (znany->second) {
            r.soft = znany->second->wersja;
            r.nr_seryjny_centralki = int(znany->second->nrSeryjny);
        }
        return;
    }
    t.port = r.port;
    t.predkosc = r.predkosc;
    uint32_t wersja = 0;
    // The stored serial number goes into the exchange and the variable is read back afterwards, so
    // it serves as both input and output.
    uint32_t nrSeryjny = uint32_t(r.nr_seryjny_centralki);
    const int wynik = OdczytajSoftOmniblocPonow(wersja, nrSeryjny, 246, t, typCentralki);
    r.nr_seryjny_centralki = int(nrSeryjny);
    if (wynik == Kod::OK) {
        r.soft = wersja;
        wersjeWPrzebiegu_[r.nrCentralki] = WersjaSterownika{wersja, nrSeryjny};
        // Storing the version spares later cycles the question, because the list load asks only
        // when the stored version is 0.
        dm->qZapisztmp2.ustawSql(QStringLiteral("update CENTRALKI set WERSJA_SOFT = :wersja where NR_CENTRALKI= :nr"));
        dm->qZapisztmp2.ustawParametr(QStringLiteral("wersja"), qlonglong(wersja));
        dm->qZapisztmp2.ustawParametr(QStringLiteral("nr"), r.nrCentralki);
        TDMwatek::WykonajZapis(dm->qZapisztmp2);
    } else {
        wersjeWPrzebiegu_[r.nrCentralki] = std::nullopt;
    }
}

// Builds the complete list before the first sensor is read. CzytajCzujnikCyklu works on references
// into it and the page downloads update its entries, so the list must not grow or shrink during
// the cycle.
void TMyThread::WczytajListeAktywnych() {
    ListaAk.clear();
    wersjeWPrzebiegu_.clear();
    const QDateTime teraz = Zegar::teraz();
    auto& q = dm->qAktywne;
    q.zamknij();
    for (q.otworz(); !q.eof(); q.nastepny()) {
        Pauza(UstawieniaPrzepytywania().przerwaWierszaListyMs);
        // A list cut short here is not polled: CzytajWszystkieCzujniki tests the same flag before
        // its first sensor.
        if (Terminated()) return;
        const int typCzujnika = I(q, "TYP_CZUJNIKA");
        const int podl = I(q, "PODLDOCENTRLI");
        auto& c = dm->qCentralka;
        bool jestCentralka = false;
        if (podl != 0) {
            c.zamknij();
            c.ustawParametr(QStringLiteral("nr"), I(q, "NR_CENTRALKI"));
            c.otworz();
            jestCentralka = !c.eof();
            // A sensor of an inactive controller is skipped, except a vehicle logger.
            if (typCzujnika != 29 && podl == 1 && jestCentralka && I(c, "AKTYWNY") == 0) {
                c.zamknij();
                continue;
            }
        }
        TDaneCzujnikaWatku r;
        bool radiowaStara = false;
        r.typ = typCzujnika;
        r.numer = I(q, "NR_CZUJNIKA");
        r.adresRsCzuj = I(q, "ADRESRS485");
        StanZWiersza(q, r);
        r.alarm1ak = I(q, "ALARM_T_AKTYWNY");
        r.alarm2ak = I(q, "ALARM_H_AKTYWNY");
        r.alarm1min = D(q, "ALARM_T_MIN");
        r.alarm2min = D(q, "ALARM_H_MIN");
        r.alarm1max = D(q, "ALARM_T_MAX");
        r.alarm2max = D(q, "ALARM_H_MAX");
        r.ostatniastrona = I(q, "NR_STRONY");
        r.dataostatniegoodczytustrony = T(q, "DATA_REJ_W_CENTR");
        // A time ahead of the clock is dropped, so the download rules treat the sensor as due
        // instead of waiting for the clock to catch up.
        if (r.dataostatniegoodczytustrony > teraz) r.dataostatniegoodczytustrony = QDateTime();
        r.aktualnaStrona = I(q, "AKTUALNA_STRONA");
        r.ofset1 = I(q, "OFSETTEMP");
        r.ofset2 = I(q, "OFSETWILG");
        if (podl != 0) {
            if (jestCentralka) {
                r.nr_seryjny_centralki = I(c, "NR_SERYJNY");
                r.adres = I(c, "ADRESRS485");
                r.port = I(c, "NR_PORTU");
                r.predkosc = I(c, "PREDKOSC_TRANS");
                r.nrCentralki = I(c, "NR_CENTRALKI");
                r.soft = uint32_t(I(c, "WERSJA_SOFT"));
                const int typCentralki = I(c, "TYP_CENTRALKI");
                c.zamknij();
                // The controller query is closed before this exchange, as its values have already
                // been copied to r.
                if (r.soft == 0) ZapytajOWersje(r, typCentralki);
                radiowaStara = podl == 1 && typCentralki == 1 && TrybPracy == 1 && stan_.StaraCentralkaRadiowa;
            }
            r.nr_w_centr = I(q, "NR_W_CENTRALCE");
        } else {
            r.adres = I(q, "ADRESRS485");
            r.port = I(q, "NR_PORTU");
            r.predkosc = I(q, "PREDKOSC_TRANS");
        }
        c.zamknij();
        // The end of the page a radio or ZigBit sensor writes, for the skip rules of its downloads.
        if (TypPlikowStronCzujnika(r.typ)) {
            auto& f = dm->qJestStronaFlash;
            f.zamknij();
            // This key must be built as the page downloads build it, since they update the date of
            // the same row. Page number -1 marks the page the sensor is still writing.
            f.ustawParametr(QStringLiteral("nr_czujnika"), KluczStronCzujnika(r.nrCentralki, r.nr_w_centr));
            f.ustawParametr(QStringLiteral("nr_strony"), -1);
            f.otworz();
            if (!f.eof()) r.koniecStronyFlash = T(f, "CZAS_DO");
            f.zamknij();
        }
        // Done last, once r carries the complete sensor data. For an old radio controller,
        // PobierzStrony then fills a gap in place of the normal flash download.
        if (radiowaStara) WybierzDziure(r, I(q, "COILEREJESTRACJA"));
        ListaAk.push_back(std::move(r));
    }
    q.zamknij();
}

// A false result from CzytajCzujnikCyklu means a stop and ends the loop, while a sensor deleted
// meanwhile costs just its own turn.
void TMyThread::CzytajWszystkieCzujniki() {
    WczytajListeAktywnych();
    const size_t ile = ListaAk.size();
    for (size_t i = 0; i < ile; ++i) {
        if (Terminated()) break;
        try {
            if (!CzytajCzujnikCyklu(ListaAk[i])) break;
        } catch (const CzujnikUsuniety&) {
            // Deleted during the cycle: nothing more of it, the cycle goes on. Any other error of the
            // intake ends the run.
        }
    }
}

// Loads one list entry into the working members and then reads it (mode 1) or shows its stored
// state (mode 2). The members are reused from sensor to sensor, so a new per-sensor member must be
// set here too, or it keeps the previous sensor's value. Returns false when the run should stop.
bool TMyThread::CzytajCzujnikCyklu(TDaneCzujnikaWatku& r) {
    typ = uint8_t(r.typ);
    adres = r.adres;
    nr = r.numer;
    alarm1ak = r.alarm1ak;
    alarm2ak = r.alarm2ak;
    alarm1min = r.alarm1min;
    alarm1max = r.alarm1max;
    alarm2min = r.alarm2min;
    alarm2max = r.alarm2max;
    OfsetTemp = r.ofset1;
    OfsetWilg = r.ofset2;
    nr_seryjny_centralki = r.nr_seryjny_centralki;
    ostatniPoprawny = r.ostatni_odczyt;
    Myjednostka1 = r.Typ_jednostki;
    Myjednostka2 = r.Typ_jednostki2;
    t.port = r.port;
    t.predkosc = r.predkosc;
    wCentr = r.nr_w_centr;
    NR_CENTRALKI = r.nrCentralki;

    // Only type 30 can have its second channel selected, by device number "2"; OdczytOmnibloc uses
    // the flag to choose the channel.
    drugik = false;
    if (r.typ == 30) {
        auto& q2 = dm->qDaneCzujnika2;
        q2.zamknij();
        q2.ustawParametr(QStringLiteral("nr"), nr);
        q2.otworz();
        drugik = !q2.eof() && S(q2, "NUMER_URZADZENIA") == QLatin1String("2");
        q2.zamknij();
    }
    auto& c = dm->qCentralka;
    c.zamknij();
    c.ustawParametr(QStringLiteral("nr"), NR_CENTRALKI);
    c.otworz();
    // A missing controller row gives an empty name and type 0, so nothing remains from the
    // previous sensor's controller.
    Nazwa_centralki = c.eof() ? QString() : S(c, "NAZWA");
    Ftyp_centralki = c.eof() ? 0 : I(c, "TYP_CENTRALKI");
    c.zamknij();
    adresRSCzuj = r.adresRsCzuj;
    d.czas_trwania_alarmu = r.czas_trwania_alarmu;
    DataKoncaFlash = r.koniecStronyFlash;

    if (TrybPracy == 1) {
        Pauza(UstawieniaPrzepytywania().przerwaPrzedCzujnikiemMs);
        // -1 stands for "no record number read" until an exchange supplies one.
        d.strona_rej = -1;
        if (r.typ == 29) {
            // Vehicle logger: the tile shows the stored state; then its recorder's current
            // record number.
            PrzejmijStan(r);
            d.typ_jednostki2 = 2;
            blad = 0;
            PokazStanCzujnika();
            // With address 0 no exchange is made and an error code is set instead. That code also
            // holds back the network download in PobierzStrony, which requires blad to be 0.
            blad = adres != 0 ? OdczytajNumerRejOmniblocPonow(d.strona_rej, uint8_t(adres), t)
                              : Kod::KrotkaOdpowiedz;
        } else {
            CzytajBiezacyCzujnik();
        }
        // Has to precede PobierzStrony, which compares this page number with the last one stored.
        // With 40 stored, a reading of 42 gives 42, while a failed one (-1) leaves 40.
        if (d.strona_rej != -1) r.aktualnaStrona = d.strona_rej;
        if (Koniec()) return false;
        PobierzStrony(r);
        if (Koniec()) return false;
        if (r.typ == 10) CzytajRejestracjeKRD();
    } else if (TrybPracy == 2) {
        PrzejmijStan(r);
        PokazStanCzujnika();
    }
    return true;
}

// Marks both channels as having no communication and sets a non-zero code. The time set here does
// not reach the database as a good reading, because ZapiszOstatniOdczyt replaces it on any error.
void TMyThread::BrakOdczytu() {
    d.temperatura = Wartosci::BrakKomunikacji;
    d.wilg = Wartosci::BrakKomunikacji;
    d.czas_odczytu = Zegar::teraz();
    blad = KodBrakOdczytuTypu;
}

// Chooses the exchange by sensor type. Types 5, 6, 18, 21, 23 to 28, 30 and 31 store their result
// at once and return; the remaining readable types are split by wCentr, where 0 means connected
// directly, and pass through DecyzjeRejestracji before being stored.
void TMyThread::CzytajBiezacyCzujnik() {
    d.ile_rej = 0;
    // A read that fails without setting the values must not hand over the previous sensor's.
    d.temperatura = Wartosci::BrakKomunikacji;
    d.wilg = Wartosci::BrakKomunikacji;
    // A remote recorder's sensor: its stored state, no exchange.
    if (wCentr > 0 && Ftyp_centralki == 13) {
        WczytajStanZBazy();
        ostatni_blad = 0;
        blad = 0;
        // Humidity counts only above 0 and up to 100; a stored 0 or 101 is shown as no humidity.
        if (d.wilg <= 0 || d.wilg > 100) d.wilg = Wartosci::BrakWilgotnosci;
        ZapiszOstatniOdczyt();
        return;
    }
    switch (typ) {
    case 5:
    case 6: {
        QByteArray odp;
        blad = OdczytajCzujnikQVTHRPonow(odp, d, uint8_t(adres), nr, wCentr, t, OfsetTemp, OfsetWilg, true);
        DrzwiRadiowe();
        ZapiszOstatniOdczyt();
        return;
    }
    case 18:
    case 21:
    case 23:
        OdczytZigBit();
        ZapiszOstatniOdczyt();
        return;
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 30:
    case 31:
        OdczytOmnibloc();
        ZapiszOstatniOdczyt();
        return;
    default:
        break;
    }
    const bool zwykly = typ == 1 || typ == 2 || typ == 3 || typ == 4 || typ == 7 || (typ >= 8 && typ <= 17) ||
                        typ == 19 || typ == 20 || typ == 22 || (typ >= 105 && typ <= 108);
    // Type 0, which WczytajDaneCzujnika sets for a missing sensor or a vehicle logger, ends here
    // too, so nothing is stored for it.
    if (!zwykly) return;  // families that have no reading here yet, and types never read

    if (wCentr == 0) {
        switch (typ) {
        case 1:
        case 2:
        case 105:
        case 106:
            blad = OdczytajCzujnikQVTPonow(d, uint8_t(adres), nr, t, true);
            break;
        case 3:
        case 4:
        case 16:
        case 17:
        case 107:
        case 108:
            blad = OdczytajCzujnikQVTHPonow(d, uint8_t(adres), nr, t, true, typ == 17, typ == 16);
            break;
        case 8:
            blad = OdczytQVADCPonow(d, uint8_t(adres), nr, t, true);
            // The unit comes from the sensor's configuration, set after the exchange so that it
            // overrides whatever the read left there.
            d.typ_jednostki = uint8_t(Myjednostka1);
            break;
        default:
            // A type that is read only through its controller, configured without one: no exchange,
            // no communication and a non-zero code, never the previous sensor's values.
            BrakOdczytu();
            break;
        }
        if (typ == 16) {
            d.typ_jednostki = uint8_t(Myjednostka1);
            d.typ_jednostki2 = 0;
            d.Drzwi = false;
        }
        if (typ == 17) d.Drzwi = false;
    } else {
        switch (typ) {
        case 15:
            OdczytRNQ020();
            break;
        case 22:
            blad = OdczytajCzujnikZTWPonow(d, uint8_t(adres), uint8_t(wCentr), t);
            break;
        case 19:
            blad = OdczytajCzujnik3KanalyPonow(d, uint8_t(adres), uint8_t(wCentr), t);
            break;
        case 12:
        case 13:
        case 14:
            OdczytZQ();
            break;
        case 7:
            OdczytKlempos();
            break;
        case 10:
            // Without the family's services the method leaves before storing, so the sensor keeps
            // its stored state instead of turning into a communication error.
            if (!UslugiRodzin().OdczytajBiezaceKRD || !UslugiRodzin().DekodujKRD) return;
            OdczytZeStatusuSterownika(false);
            break;
        case 9:
            OdczytQVSA();
            break;
        case 11:
            OdczytFEROX();
            break;
        case 20:
            OdczytFEROX70();
            break;
        case 1:
        case 2:
        case 3:
        case 4:
        case 8:
        case 16:
        case 17:
        case 105:
        case 106:
        case 107:
        case 108:
            if (!UslugiRodzin().OdczytajRejestryQVDL || !UslugiRodzin().DekodujKablowa) return;
            OdczytZeStatusuSterownika(true);
            break;
        default:
            return;  // ZQ and Klempos controllers join with their commands
        }
    }
    if (Koniec()) return;  // a stop between the exchange and the hand-over discards the reading
    DecyzjeRejestracji();
    ZapiszOstatniOdczyt();
}

// Serves several sensors from one status answer of their controller, kept by address for the run.
// The first sensor makes the exchange and the others decode their own channel from the same bytes:
// eight sensors at address 5 need one exchange.
void TMyThread::OdczytZeStatusuSterownika(bool kablowa) {
    auto& uslugi = UslugiRodzin();
    // The index keeps the low eight bits of the address, the same part that the exchange sends.
    StatusSterownika& w = (kablowa ? FListaOdczytowRejQVDL : FListaOdczytowRejKRD)[size_t(adres) & 0xFF];
    if (kablowa) {
        d.Drzwi = false;
        d.czas_odczytu = Zegar::teraz();
    }
    // A failed attempt is remembered as well, so the other sensors at this address get the error
    // at once instead of waiting for another timeout.
    if (w.odp.isEmpty() && !w.nieudany) {
        QByteArray odp;
        const int k = kablowa ? uslugi.OdczytajRejestryQVDL(odp, uint8_t(adres), t)
                              : uslugi.OdczytajBiezaceKRD(odp, uint8_t(adres), t);
        // An answer reported as good but without bytes counts as failed; otherwise the empty
        // buffer would look like a status not yet fetched.
        if (k == Kod::OK && !odp.isEmpty())
            w.odp = odp;
        else
            w.nieudany = true;
    }
    if (w.odp.isEmpty()) {
        blad = Kod::BrakOdpowiedzi;
        d.temperatura = Wartosci::BrakKomunikacji;
        d.wilg = Wartosci::BrakKomunikacji;
    } else if (kablowa) {
        blad = uslugi.DekodujKablowa(wCentr, d, w.odp, typ);
        // Set after decoding, so the configured unit wins over the decoded one.
        if (typ == 8 || typ == 16) d.typ_jednostki = uint8_t(Myjednostka1);
        // Types without a second channel.
        if (typ == 1 || typ == 2 || typ == 17 || typ == 105 || typ == 106) {
            d.wilg = Wartosci::BrakKanalu;
            d.wilgotnosc2 = false;
        }
    } else {
        blad = uslugi.DekodujKRD(wCentr, d, w.odp, typ);
    }
    if (!kablowa) {
        d.Drzwi = false;
        d.Drzwi2 = false;
        d.typ_jednostki = uint8_t(Myjednostka1);
    }
}

// Reads a recorder's sensor, then its current record number and, for newer firmware, its network
// status. The two later questions do not change blad, so a good reading stays good when they fail.
void TMyThread::OdczytOmnibloc() {
    if (typ <= 27) {
        // The recorder numbers its wired sensors from 0.
        blad = OdczytajCzujnikOmniblocPonow(d, uint8_t(adres), wCentr - 1, t);
    } else {
        QByteArray odp;
        const bool drugiKanal = typ == 30 && drugik;
        blad = odczytRadioOmniblocPonow(odp, d, uint8_t(adres), nr, wCentr, t, true, drugiKanal, dm.get());
    }
    // On failure the number goes back to -1, which tells CzytajCzujnikCyklu to keep the stored
    // page number.
    if (blad == Kod::OK && OdczytajNumerRejOmniblocPonow(d.strona_rej, uint8_t(adres), t) != Kod::OK)
        d.strona_rej = -1;
    // A recorder whose firmware knows its network status reports it after a good read.
    if (blad == Kod::OK) {
        // The version is looked up in the loaded list. For a sensor that is not in it, the version
        // stays 0 and the network status is not asked for.
        uint32_t soft = 0;
        for (const TDaneCzujnikaWatku& r : ListaAk)
            if (r.numer == nr) {
                soft = r.soft;
                break;
            }
        int32_t status = 0, typSMS = 0;
        // The version is tested first, so older firmware is spared the exchange: 46 is not asked,
        // 47 is.
        if (soft > 46 && OdczytajStatusLANPavonaPonow(status, typSMS, uint8_t(adres), t) == Kod::OK) {
            const int centrala = NR_CENTRALKI;
            most_.WywolajSynchronicznie(
                [this, centrala, status, typSMS] { odbior_.ZmienStatusLANCentrali(centrala, status, typSMS); });
        }
    }
    d.typ_jednostki = uint8_t(Myjednostka1);
    if (typ >= 28) {
        // Type 31 keeps the door state from its reading, whereas types 28 and 30 have it cleared;
        // the second door is cleared for all three.
        if (typ != 31) d.Drzwi = false;
        d.Drzwi2 = false;
    }
}

// Fetches 29 registers in one exchange and picks the values of channel wCentr from them. Channel 1
// reports whole numbers, channels 2 to 4 report tenths.
void TMyThread::OdczytRNQ020() {
    d.Diody = -1;
    d.AlarmRNQ = 0;
    d.typ_jednostki = wCentr == 1 ? 9 : 0;
    d.typ_jednostki2 = wCentr == 1 ? 9 : 0;
    QByteArray odp;
    blad = CzytajDaneRNQ020Ponow(odp, uint8_t(adres), 0, 29, t);
    const QDateTime teraz = Zegar::teraz();
    // A full answer has 3 leading bytes and 58 data bytes, 61 in all. Checking the length first
    // keeps the highest index used below, 60, inside the buffer.
    if (blad != Kod::OK || odp.size() < 3 + 2 * 29) {
        if (blad == Kod::OK) blad = Kod::KrotkaOdpowiedz;
        d.temperatura = Wartosci::BrakKomunikacji;
        d.wilg = Wartosci::BrakKomunikacji;
        d.czas_odczytu = teraz;
        return;
    }
    auto bajt = [&](int i) { return uint8_t(odp[i]); };
    // Register k lies at bytes 3+2k and 4+2k, high byte first, and is signed: register 10 is bytes
    // 23 and 24, and 0xFF9C there reads as -100, or -10.0 degrees on channel 2.
    auto rejestr = [&](int k) { return int16_t(uint16_t(bajt(3 + 2 * k)) << 8 | bajt(4 + 2 * k)); };
    const int b = bajt(55);
    d.Diody = (b << 4) | (b >> 4);
    // Must stay ahead of the table lookup below, which has entries for indexes 0 to 4.
    if (wCentr < 1 || wCentr > 4) {
        // No channel of this number: no value.
        BrakOdczytu();
        return;
    }
    // Bytes 57 to 60 form one 32-bit value, high byte first, moved up by two bits. The work is
    // done unsigned so that a set top bit cannot overflow a signed number; a value of 1 becomes 4.
    if (wCentr == 1)
        d.AlarmRNQ = int32_t((uint32_t(bajt(57)) << 24 | uint32_t(bajt(58)) << 16 | uint32_t(bajt(59)) << 8 |
                              uint32_t(bajt(60)))
                             << 2);
    // Indexed by channel number; entry 0 is a filler, as the range check has excluded channel 0.
    // Channel 3, for example, takes its temperature from register 11.
    static constexpr int rejestrPierwszej[5] = {0, 0, 10, 11, 12};
    const int v1 = rejestr(rejestrPierwszej[wCentr]);
    if (wCentr == 1)
        d.temperatura = v1;
    else
        d.temperatura = v1 >= 2000 ? Wartosci::BrakKanalu : v1 / 10.0;
    // Channels 2 to 4 share the humidity in register 13, while channel 1 takes its second value
    // from register 3.
    d.wilg = wCentr == 1 ? double(rejestr(3)) : rejestr(13) / 10.0;
    d.tryb_pracy = uint8_t(rejestr(6) & 0xFF);
    // The lamp state is kept in mode 2 only; in other modes -1 stands for none.
    if (d.tryb_pracy != 2) d.Diody = -1;
    d.czas_odczytu = teraz;
}

// Fills the working members for a single-sensor run straight from the database, in place of the
// list entry used by a full cycle. Type 0 tells CzytajBiezacyCzujnik to read nothing.
void TMyThread::WczytajDaneCzujnika() {
    auto& q = dm->qDaneCzujnika;
    q.zamknij();
    q.ustawParametr(QStringLiteral("nr"), nr);
    q.otworz();
    if (q.eof()) {
        q.zamknij();
        typ = 0;  // no such sensor: nothing is read
        return;
    }
    wCentr = I(q, "NR_W_CENTRALCE");
    typ = uint8_t(I(q, "TYP_CZUJNIKA"));
    alarm1ak = I(q, "ALARM_T_AKTYWNY");
    alarm2ak = I(q, "ALARM_H_AKTYWNY");
    alarm1min = D(q, "ALARM_T_MIN");
    alarm1max = D(q, "ALARM_T_MAX");
    alarm2min = D(q, "ALARM_H_MIN");
    alarm2max = D(q, "ALARM_H_MAX");
    adresRSCzuj = I(q, "ADRESRS485");
    Myjednostka1 = I(q, "JEDN_TEMP");
    Myjednostka2 = I(q, "JEDN_WILG");
    ostatniPoprawny = T(q, "DATA_OST_ODCZ");
    OfsetTemp = I(q, "OFSETTEMP");
    OfsetWilg = I(q, "OFSETWILG");
    const int podl = I(q, "PODLDOCENTRLI");
    const int nrCentralki = I(q, "NR_CENTRALKI");
    if (podl != 0) {
        auto& c = dm->qCentralka;
        c.zamknij();
        c.ustawParametr(QStringLiteral("nr"), nrCentralki);
        c.otworz();
        if (!c.eof()) {
            nr_seryjny_centralki = I(c, "NR_SERYJNY");
            adres = I(c, "ADRESRS485");
            t.port = I(c, "NR_PORTU");
            t.predkosc = I(c, "PREDKOSC_TRANS");
            NR_CENTRALKI = I(c, "NR_CENTRALKI");
        }
        c.zamknij();
    } else {
        adres = I(q, "ADRESRS485");
        t.port = I(q, "NR_PORTU");
        t.predkosc = I(q, "PREDKOSC_TRANS");
        // Whatever channel number the row holds, a directly connected sensor gets 0, which selects
        // the exchange without a controller.
        wCentr = 0;
    }
    q.zamknij();
    if (typ == 29) typ = 0;  // a vehicle logger is not read on its own
}

// Translates a sensor row into a list entry, for both the list load and WczytajStanZBazy, so both
// queries have to supply the columns named here.
void TMyThread::StanZWiersza(const ZapytanieBazy& q, TDaneCzujnikaWatku& r) {
    r.temp = D(q, "OSTATNIA_T");
    r.wilg = D(q, "OSTATNIA_H");
    r.alarm1 = I(q, "ALARM1");
    r.alarm2 = I(q, "ALARM2");
    r.alarm3 = I(q, "DEADALARM1");
    r.alarm4 = I(q, "DEADALARM2");
    r.prealarm1 = I(q, "PREALARM1");
    r.prealarm2 = I(q, "PREALARM2");
    // Bit 0 is the first door and bit 1 the second. A value of 2 with the door alarm off gives
    // pokazacDrzwi2 set but drzwi2 clear.
    const int drzwi = I(q, "DRZWI");
    r.pokazacDrzwi = drzwi & 1;
    r.pokazacDrzwi2 = drzwi & 2;
    // The door alarm flags count only while the door alarm is switched on.
    const bool drzwiAktywne = I(q, "ALARM_DRZWI_AKTYWNY") == 1;
    r.drzwi = drzwiAktywne && (drzwi & 1);
    r.drzwi2 = drzwiAktywne && (drzwi & 2);
    r.Typ_jednostki = I(q, "JEDN_TEMP");
    r.Typ_jednostki2 = I(q, "JEDN_WILG");
    // One column packs two bytes: 0x1234 gives sygnal 0x12 and bateria 0x34, and the whole value
    // is kept for PrzejmijStan.
    const int sb = I(q, "SYGNAL_BATERIA");
    r.sygnal_bateria_calosc = sb;
    r.sygnal_bateria = uint8_t(sb & 0xFF);
    r.sygnal = uint8_t((sb >> 8) & 0xFF);
    r.bateria = uint8_t(sb & 0xFF);
    r.ostatni_odczyt = T(q, "DATA_OST_ODCZ");
    r.czasy.pre1 = T(q, "CZAS_ZMIANY_PREALARMUA1");
    r.czasy.pre2 = T(q, "CZAS_ZMIANY_PREALARMUA2");
    r.czasy.t1 = T(q, "CZAS_ZMIANY_ALARMU");
    r.czasy.t2 = T(q, "CZAS_ZMIANY_ALARMUA2");
    r.czasy.tdrz = T(q, "CZAS_ZMIANY_ALARMUDRZ");
    r.czasy.ttr = T(q, "CZAS_ZMIANY_ALARMUTR");
    r.czasy.t3 = T(q, "CZAS_ZMIANY_DEADALARMUA1");
    r.czasy.t4 = T(q, "CZAS_ZMIANY_DEADALARMUA2");
    r.czas_trwania_alarmu = I(q, "CZAS_TRWANIA_ALARMU");
    r.czas_zwloki_prealarm = I(q, "CZAS_TRWANIA_PREALARMU");
    r.czas_zwloki_deadalarm = I(q, "CZAS_TRWANIA_DEADALARMU");
    r.ostatni_blad = I(q, "BLEDNY_ZAPIS");
}

// Copies a stored state into the members that PokazStanCzujnika hands over. Since those members
// are reused, a field left out here would show the previous sensor's value.
void TMyThread::PrzejmijStan(const TDaneCzujnikaWatku& r) {
    d.temperatura = r.temp;
    d.wilg = r.wilg;
    alarm1 = r.alarm1;
    alarm2 = r.alarm2;
    alarm3 = r.alarm3;
    alarm4 = r.alarm4;
    prealarm1 = r.prealarm1;
    prealarm2 = r.prealarm2;
    d.Drzwi = r.drzwi;
    d.Drzwi2 = r.drzwi2;
    d.PokazacDrzwi = r.pokazacDrzwi;
    d.PokazacDrzwi2 = r.pokazacDrzwi2;
    d.typ_jednostki = uint8_t(r.Typ_jednostki);
    d.typ_jednostki2 = uint8_t(r.Typ_jednostki2);
    d.czas_odczytu = r.ostatni_odczyt;
    d.sygnal_bateria = r.sygnal_bateria;
    d.sygnal = r.sygnal;
    d.bateria = r.bateria;
    // The relays and the records pending come from the whole stored value, as in the tile's fill.
    d.Diody = r.sygnal_bateria_calosc;
    // Drops the lowest four bits of the stored value: 0x1234 gives 0x123, or 291.
    d.ile_rej = r.sygnal_bateria_calosc >> 4;
    // Every delay of this sensor: the reading is reused from sensor to sensor.
    d.czas_trwania_alarmu = r.czas_trwania_alarmu;
    d.czas_zwloki_prealarm = r.czas_zwloki_prealarm;
    d.czas_zwloki_deadalarm = r.czas_zwloki_deadalarm;
    czasy = r.czasy;
    ostatni_blad = r.ostatni_blad;
}

// Goes through the same row translation as the list load, so both ways show a sensor alike. If the
// row no longer exists, the members keep what they held before the call.
void TMyThread::WczytajStanZBazy() {
    auto& q = dm->qDaneCzujnika;
    q.zamknij();
    q.ustawParametr(QStringLiteral("nr"), nr);
    q.otworz();
    if (q.eof()) {
        q.zamknij();
        return;
    }
    TDaneCzujnikaWatku r;
    StanZWiersza(q, r);
    q.zamknij();
    PrzejmijStan(r);
}
