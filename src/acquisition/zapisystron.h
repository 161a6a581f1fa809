#pragma once
// Page stores: one decoded memory page (samples in memDane, door events in tAlarmDrzwi) written as
// reading rows, alarm rows on each change of a sensor's alarm states, and the page's row in STRONY.
// Used by the polling thread and the radio page re-import thread, each on its own reading store.
//
// A page is written in one transaction of the store's own and committed once: readings, alarm rows
// and the page's STRONY row (also the row -1 of a current page) go in together, so the bookkeeping
// never runs ahead of the samples. Each store answers whether the page is in the database; callers
// move page counters and acknowledge only then. A reading or alarm row that the key refuses (already
// stored) is passed over; one refused for any other reason, or a read of a state that fails, leaves
// the whole page out (rolled back, false), so that it is stored again later. The store counts the
// readings it newly committed (ZapisaneOdczyty), those passed over not.
//
// The planned switch-off check runs only for a sample that would raise an alarm (a switch-off only
// ever clears states), so a quiet page costs no look-ups per sample; a sensor's switch-offs over the
// page's span are read at its first such sample and its later samples are checked in memory. It logs
// a switch-off
// through the reading store's edit transaction, which
// is never the one a page is written in, so that log commit cannot commit or roll back half a page.
// The previous alarm states of a sensor start from its latest alarm row before the page and are
// kept per sensor, so interleaved sensors do not hide each other's changes.

#include "dmwatek.h"
#include "tabelestron.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <atomic>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Pause after each sample of a page (ms): the stores leave the devices' line and the database
// some room while a long page is written. The benchmark sets it to 0.
std::atomic<int>& PrzerwaProbkiStron();

class ZapisyStron {
public:
    // dm: the worker's own reading store, open. przerwano (may be empty) is asked before each row
    // of the radio page store; a stop leaves the page uncommitted.
    explicit ZapisyStron(TDMwatek& dm, std::function<bool()> przerwano = nullptr);
    ~ZapisyStron();
    ZapisyStron(const ZapisyStron&) = delete;
    ZapisyStron& operator=(const ZapisyStron&) = delete;

    TabelaDanych memDane;
    TabelaDrzwi tAlarmDrzwi;

    // Pages of the ZQ, ZQTV and Klempos controllers (all sensors of the controller on one page).
    // aktualna_probka > 0: the page the controller still fills (row -1); 0: completed page nr_strony.
    bool ZapiszDoBazyOdczytyRejestracjiKLEMPOS(int nr_centralki, int nr_strony, int aktualna_probka);
    // The three-channel data logger: channels by position, limits always evaluated.
    bool ZapiszDoBazyOdczytyRejestracji3Kanaly(int nr_centralki, int nr_strony, int aktualna_probka);
    // A ZigBit sensor's page; its pages are keyed by its controller and position.
    bool ZapiszDoBazyOdczytyRejestracjiZigBit(int nr_centralki, int nr_strony, int aktualna_probka, int nr_czujnika);
    // The door events of tAlarmDrzwi, oldest first; an event already stored counts as stored.
    bool ZapiszDoBazyAlarmyZigBit(int nr_czujnika);
    // The 16 records of a ZigBit sensor's process table (the answer's bytes from offset 7 on).
    void AnalizujProcesy(int nrwb, const QByteArray& d);
    // One networked-recorder record of one sensor (wcentr: adresrs of its first row). False when
    // the commit failed; a record whose sensor is not found stores nothing and counts as stored.
    bool ZapiszDoBazyOdczytyRejestracjiOmnibloc(int nr_centralki, int nr_strony, int aktualna_probka, int wcentr);
    // A batch of records of many sensors, sorted by sensor and time, one look-up per sensor.
    bool ZapiszDoBazyOdczytyRejestracjiOmniblocPavona(int nr_centralki, int nr_strony, int aktualna_probka);

    // A sensor of a networked recorder as the stores find the sensor of a sample.
    struct CzujnikRejestratora {
        int nr = 0;
        int wCentr = 0;
        QString numerSeryjny, numerUrzadzenia;
        int alarmT = 0, alarmH = 0;
        double tMin = 0, tMax = 0, hMin = 0, hMax = 0;
        int coIle = 0;
        int grupa = 0;
    };
    // The sensors of one recorder for the download window's store, filled by WczytajCzujnikiCentralki.
    std::vector<CzujnikRejestratora> memCzujniki;
    // False when they cannot be read (the reason in OpisBledu): none of the recorder's samples would find
    // its sensor.
    bool WczytajCzujnikiCentralki(int nr_centralki);
    // The sensor of a sample by its address and look-up kind (indeks), by the position rule; nullptr
    // when none fits.
    static const CzujnikRejestratora* ZnajdzCzujnikRejestratora(const std::vector<CzujnikRejestratora>& czujniki,
                                                                int adresrs, int indeks);
    // One networked-recorder record read by the download window from the recorder's dump (wcentr:
    // adresrs of its first row), with the sensors of memCzujniki: readings, an alarm row at each
    // change of the sensor's alarm states, and the record's page row, committed together. False
    // when the commit failed; a record whose sensor is not found stores nothing and counts as stored.
    bool ZapiszDoBazyOdczytyRejestracjiOmnibloc2(int nr_centralki, int nr_strony, int aktualna_probka, int wcentr);
    // A radio sensor's page: the flash page (danych false: row -1 of klucz) or data page nr_strony.
    // pierwsza is set when the sensor had no row -1 yet (its counters are then set here). False
    // when the page was not committed (also after a stop request).
    bool ZapiszStroneRadio(int nr, qint64 klucz, int nr_strony, bool danych, bool& pierwsza);

    // Page counters of sensor nr (NR_STRONY, AKTUALNA_STRONA, the time of the update), committed;
    // false when the write failed.
    bool ZapiszLicznik(int nr, int nr_strony, int aktualna_strona);
    // As nr_strony of ZapiszNumerStrony: the page after the highest one stored.
    static constexpr int NastepnaPoNajwyzszej = INT_MAX;
    // The counters of a radio or ZigBit sensor after a page: NastepnaPoNajwyzszej becomes the page
    // after the highest one stored under klucz (with only the row -1 there, the current page), and
    // the counter never passes the current page.
    bool ZapiszNumerStrony(int nr, qint64 klucz, int nr_strony, int aktualna_strona);
    // Whether owner klucz has its row -1 (the page the device still fills) yet; nothing when the rows
    // cannot be read (the reason in OpisBledu).
    std::optional<bool> JestStronaBiezaca(qint64 klucz);
    // Registers page strona_wadliwa of owner klucz as faulty (times 0).
    bool ZapiszStroneWadliwa(int strona_wadliwa, qint64 klucz);
    // Whether an all-clear row for sensor nr at czas is still to be written: the sensor's latest
    // earlier alarm row, as the page's open transaction sees it, is missing or not all clear. Throws
    // BladBazy.
    bool SprawdzCzyZapisacKoniecAlarmu(const QDateTime& czas, int nr);
    // Readings this store newly inserted in the pages it committed so far.
    int ZapisaneOdczyty() const { return zapisaneOdczyty_; }
    // The database's words for the last failure that left a page out, and that failure written to the
    // system log after co (what was left out; a log that cannot be written is passed over).
    QString OpisBledu() const { return opisBledu_; }
    void ZalogujBlad(const QString& co) const;

private:
    struct Progi {
        int nr = 0;
        int adres = 0;
        int alarmT = 0, alarmH = 0;
        double tMin = 0, tMax = 0, hMin = 0, hMax = 0;
        int coIle = 0;
        int grupa = 0;
        int jednTemp = 0;
        int poprzT = 0, poprzH = 0;
        bool poprzWczytane = false;
    };
    bool ZapiszStroneCentralki(int nr_centralki, int nr_strony, int aktualna_probka, bool trzyKanaly);
    bool ZapiszStroneSieciowa(int nr_centralki, int nr_strony, bool pakiet, int wcentr, bool alarmy);
    std::vector<CzujnikRejestratora> czujnikiCentralki(int nr_centralki);
    void poczatek();
    bool zatwierdz();
    void wycofaj(const BladBazy* blad = nullptr);
    void Pauza() const;
    void poprzedniAlarm(Progi& p, const QDateTime& czas);
    // A row the key refuses is passed over; any other refusal throws BladBazy.
    void dodajOdczyt(int nr, const QDateTime& czas, double t, double h);
    void dodajAlarm(int nr, const QDateTime& czas, int t, int h, int drzwi);
    // Row -1 of klucz: found, its times.
    bool wierszBiezacy(qint64 klucz, QDateTime& od, QDateTime& do_);
    void zapiszWierszBiezacy(qint64 klucz, bool jest, const QDateTime& od, const QDateTime& do_);
    void zastapStrone(qint64 klucz, int nr_strony, const QDateTime& od, const QDateTime& do_);
    // The first sample of memDane not stored yet: the page continues row -1 of klucz (the same first
    // sample) from its last stored sample on, else all of them. jest: whether klucz has its row -1.
    size_t poczatekNowych(qint64 klucz, bool& jest);
    // The row of memDane's page: row -1 of klucz while the device still fills the page (biezaca; jest:
    // whether it exists), else page nr_strony, replaced.
    void zapiszWierszStrony(qint64 klucz, int nr_strony, bool biezaca, bool jest);
    // A sample's temperature and humidity alarm states; none while a planned switch-off covers it.
    std::pair<int, int> stanyProbki(const Progi& p, const QDateTime& czas, double t, double h);
    int stanT(const Progi& p, double t, bool wylaczony) const;
    int stanH(const Progi& p, double h, bool wylaczony) const;
    Progi progiZWiersza(ZapytanieBazy& q) const;
    // The sensor's row (its limits and, when asked, its page key); false when there is none.
    bool wierszCzujnika(int nr, Progi& p, qint64* klucz);
    QDateTime ostatniOdczytPrzed(int nr, const QDateTime& czas);
    bool wgGodzin(int nr, const QDateTime& czas, int grupa);
    // Whether a planned switch-off covers sensor nr at czas (a sample of memDane).
    bool planoweWylaczenie(int nr, const QDateTime& czas);

    TDMwatek& dm_;
    std::function<bool()> przerwano_;
    int noweNaStronie_ = 0, zapisaneOdczyty_ = 0;
    QString opisBledu_;
    // The switch-offs of the sensors of the page being written; emptied when the page ends.
    std::map<int, TDMwatek::WylaczeniaCzujnika> wylaczenia_;
    std::unique_ptr<TransakcjaBazy> tr_;
    std::unique_ptr<ZapytanieBazy> qDodajOdczyt_, qZapiszAlarm_, qPoprzedniAlarm_, qUsunStrone_, qDodajStrone_,
        qStronaBiezaca_, qEdytujStrone_, qCzujniki_, qOstatniOdczyt_, qPozycjeCzes_, qProbkaWCzasie_, qDrzwi_,
        qProces_, qNajnowszyProces_, qZapisProcesu_, qKoniecProcesu_, qLicznik_, qStronyKlucza_, qNajwyzszaStrona_;
};
