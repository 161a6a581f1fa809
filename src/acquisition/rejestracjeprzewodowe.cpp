/*
 * Downloads the readings that wired devices have recorded and stores them with the alarm rows they
 * imply. The paged readers share one course: read a page, copy it to a file, start the page with
 * poczatekStrony, decode its records, add rows, and commit in koniecStrony; Potwierdz then tells
 * the device, if nothing was lost. Readings and alarm rows go through one transaction, and the
 * flags and counters of the current page are members reset at its start. KRD differs: it reads a
 * single block, acknowledges nothing and keeps refused rows in a process-wide list for the next
 * download.
 */
#include "rejestracjeprzewodowe.h"

#include "czekajms.h"
#include "dmbazy.h"
#include "komendykrd.h"
#include "blokkrd.h"
#include "plikistron.h"
#include "ponowferox.h"
#include "ponowkrd.h"
#include "ponowqvdl.h"
#include "rekordysterownikow.h"
#include "stanyrejestracji.h"
#include "ustawieniaprotokolu.h"
#include "zmianyodczytow.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {

// Limits inside the number range instead of a separate flag: BrakKanalu marks a channel without a
// value, and a test for greater than BrakWartosci turns it away as well.
constexpr double BrakWartosci = -100000;
constexpr double BrakKanalu = -200000;

// Zero or less means no wait. The value is read anew at each call, so a changed setting works from
// the next pause of a running download.
void PauzaRejestracji(const std::atomic<int>& ms) {
    if (ms > 0) CzekajMs(ms);
}

// A row of a KRD block the database refused: a reading, or an alarm row with its states.
struct WierszZalegly {
    // Tells which field counts: t for a reading, stan for an alarm row. The other one stays 0.
    bool alarm = false;
    QDateTime czas;
    double t = 0;
    int stan = 0;
};

// The rows of each KRD sensor's last committed download that the database refused, kept for the
// next download of that sensor by either reader. A recorder is never told what was taken, and its
// block is read whole every time, but the alarm rows of a block are written only after the sensor's
// newest alarm row: a refused row before a stored later one would never be written again.
class ZaleglosciKRD {
public:
    // Gives a copy and leaves the list in place. It is replaced by ustaw after a commit, so a
    // download that is rolled back loses none of the waiting rows.
    std::vector<WierszZalegly> wez(int nr) {
        std::lock_guard<std::mutex> l(m_);
        const auto it = wiersze_.find(nr);
        return it == wiersze_.end() ? std::vector<WierszZalegly>{} : it->second;
    }
    // Replaces the sensor's whole list; an empty one removes the entry, so the map holds only
    // sensors with rows waiting.
    void ustaw(int nr, std::vector<WierszZalegly> w) {
        std::lock_guard<std::mutex> l(m_);
        if (w.empty()) wiersze_.erase(nr);
        else wiersze_[nr] = std::move(w);
    }

private:
    std::mutex m_;
    std::map<int, std::vector<WierszZalegly>> wiersze_;
};

// One list for the process, so rows refused in one PobieranieRejestracji object are found by the
// next one.
ZaleglosciKRD& Zaleglosci() {
    static ZaleglosciKRD z;
    return z;
}


}  // namespace

// One set of pauses shared by the downloads in the process.
PrzerwyRejestracji& PrzerwyPobierania() {
    static PrzerwyRejestracji p;
    return p;
}

PobieranieRejestracji::PobieranieRejestracji(PolaczenieBazy& baza, std::function<bool(int, const QDateTime&)> wylaczony,
                                             std::function<bool()> przerwano)
    : baza_(baza), wylaczony_(std::move(wylaczony)), przerwano_(std::move(przerwano)) {
    // The transaction comes first because each query below is bound to it. That is what lets a
    // page's readings and alarm rows be committed or rolled back as one.
    tr_ = std::make_unique<TransakcjaBazy>(baza_, TransakcjaBazy::Rodzaj::Edycja);
    qDodajOdczyt_ = std::make_unique<ZapytanieBazy>(
        *tr_, QStringLiteral("insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP, WILGOTNOSC) "
                             "values (:NR_CZUJNIKA, :CZAS_ODCZYTU, :TEMP, :WILGOTNOSC)"));
    qUsunOdczyt_ = std::make_unique<ZapytanieBazy>(
        *tr_, QStringLiteral("delete from ODCZYTY where NR_CZUJNIKA = :NR_CZUJNIKA and CZAS_ODCZYTU = :CZAS_ODCZYTU"));
    qZapiszAlarm_ = std::make_unique<ZapytanieBazy>(
        *tr_, QStringLiteral("insert into ALARMY (NR_CZUJNIKA, CZAS_ALARMU, TEMP, WILGOTNOSC, TRANSMISJA, DRZWI) "
                             "values (:NR_CZUJNIKA, :CZAS_ALARMU, :TEMP, :WILGOTNOSC, 0, :DRZWI)"));
    // Strictly before the given time, so a row stored for this same record by an earlier download
    // is not taken for its own predecessor.
    qPoprzedniAlarm_ = std::make_unique<ZapytanieBazy>(
        *tr_, QStringLiteral("select first 1 TEMP, WILGOTNOSC, DRZWI from ALARMY where NR_CZUJNIKA = :NR_CZUJNIKA "
                             "and CZAS_ALARMU < :CZAS order by CZAS_ALARMU desc"));
    qNajnowszyAlarm_ = std::make_unique<ZapytanieBazy>(
        *tr_, QStringLiteral("select max(CZAS_ALARMU) as CZAS from ALARMY where NR_CZUJNIKA = :NR_CZUJNIKA"));
    qAlarmWChwili_ = std::make_unique<ZapytanieBazy>(
        *tr_, QStringLiteral("select TEMP, WILGOTNOSC, DRZWI, TRANSMISJA from ALARMY where NR_CZUJNIKA = :NR_CZUJNIKA "
                             "and CZAS_ALARMU = :CZAS"));
}

PobieranieRejestracji::~PobieranieRejestracji() {
    // Drops what an unfinished page has written; pages already committed stay.
    tr_->wycofajPoBledzie();
}

// Must run before a page's rows are added. Without the reset, a refused row or the count of one
// page would be carried over to the next.
void PobieranieRejestracji::poczatekStrony() {
    if (!tr_->aktywna()) tr_->start();
    wstawioneNaStronie_ = 0;
    bladWierszaNaStronie_ = false;
    bladStanuNaStronie_ = false;
    opisBleduNaStronie_.clear();
    najwczesniejszaNaStronie_ = QDateTime();
}

// A failed commit loses the whole page, so it is rolled back and the next poczatekStrony starts a
// new transaction. The words of an earlier error on the page are kept, as they are closer to the
// cause.
bool PobieranieRejestracji::zatwierdz() {
    try {
        if (tr_->aktywna()) tr_->commit();
        return true;
    } catch (const BladBazy& e) {
        if (opisBleduNaStronie_.isEmpty()) opisBleduNaStronie_ = e.komunikat();
        tr_->wycofajPoBledzie();
        return false;
    }
}

void PobieranieRejestracji::bladWiersza(const BladBazy& e) {
    // The first refused row gives the description, even over an earlier failed state lookup; later
    // ones only keep the flag set.
    if (!bladWierszaNaStronie_) opisBleduNaStronie_ = e.komunikat();
    bladWierszaNaStronie_ = true;
}

// Without the previous state, a change cannot be told from a state that simply goes on, so the
// page's rows are given up. The description of an earlier page's error is kept.
WynikPobierania& PobieranieRejestracji::bladOdczytuStanu(WynikPobierania& w) {
    tr_->wycofajPoBledzie();
    w.bladBazy = true;
    if (w.opisBledu.isEmpty()) w.opisBledu = opisBleduNaStronie_;
    return w;
}

void PobieranieRejestracji::dopiszDoPliku(const QByteArray& strona, const QString& nazwa, WynikPobierania& w) {
    w.plikDanych = nazwa;
    if (!DopiszDoPlikuDanych(strona, nazwa)) w.bladPliku = true;
}

void PobieranieRejestracji::bladStanu(const BladBazy& e) {
    if (!bladStanuNaStronie_ && !bladWierszaNaStronie_) opisBleduNaStronie_ = e.komunikat();
    bladStanuNaStronie_ = true;
}

// Finds the states to compare the first record with. In ALARMY the columns TEMP and WILGOTNOSC
// hold alarm states, not measured values, hence the integers. Without drzwi the door column is
// left unread.
PobieranieRejestracji::Poprzednie PobieranieRejestracji::poprzedniAlarm(int nr, const QDateTime& czas, bool drzwi) {
    Poprzednie p;
    // Set before the query, so the lookup is made once per sensor and download even if it finds no
    // row. If it fails, bladStanu marks the page and its rows are rolled back, so the default
    // states are not committed.
    p.wczytane = true;
    try {
        qPoprzedniAlarm_->zamknij();
        qPoprzedniAlarm_->ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
        qPoprzedniAlarm_->ustawParametr(QStringLiteral("CZAS"), czas);
        qPoprzedniAlarm_->otworz();
        if (!qPoprzedniAlarm_->eof()) {
            p.t = qPoprzedniAlarm_->pole(QStringLiteral("TEMP")).toInt();
            p.h = qPoprzedniAlarm_->pole(QStringLiteral("WILGOTNOSC")).toInt();
            if (drzwi) p.drzwi = qPoprzedniAlarm_->pole(QStringLiteral("DRZWI")).toInt();
        }
        qPoprzedniAlarm_->zamknij();
    } catch (const BladBazy& e) {
        bladStanu(e);
    }
    return p;
}

QDateTime PobieranieRejestracji::najnowszyAlarm(int nr) {
    QDateTime c;
    try {
        qNajnowszyAlarm_->zamknij();
        qNajnowszyAlarm_->ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
        qNajnowszyAlarm_->otworz();
        if (!qNajnowszyAlarm_->eof()) {
            // max over no rows still returns one row, holding null. The result is then invalid, as
            // it is after an error; bladStanuNaStronie_ tells the two apart.
            const QVariant v = qNajnowszyAlarm_->pole(QStringLiteral("CZAS"));
            if (!v.isNull()) c = v.toDateTime();
        }
        qNajnowszyAlarm_->zamknij();
    } catch (const BladBazy& e) {
        bladStanu(e);
    }
    return c;
}

// True means that the reading is in the database, stored now or before. nowy is false when it
// replaces one just deleted, which then does not count as added.
bool PobieranieRejestracji::dodajOdczyt(int nr, const QDateTime& czas, double t, double h, bool nowy) {
    try {
        qDodajOdczyt_->ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
        qDodajOdczyt_->ustawParametr(QStringLiteral("CZAS_ODCZYTU"), czas);
        qDodajOdczyt_->ustawParametr(QStringLiteral("TEMP"), t);
        qDodajOdczyt_->ustawParametr(QStringLiteral("WILGOTNOSC"), h);
        qDodajOdczyt_->wykonaj();
        ZmianyOdczytow::Zanotuj(*tr_, nr, czas);
    } catch (const BladBazy& e) {
        // The sensor's reading at that time is stored already: this one, by an earlier download.
        if (JestBledemDuplikatu(e)) return true;
        bladWiersza(e);
        return false;
    }
    if (!nowy) return true;
    // These are figures of the page; koniecStrony and KRD add them to the outcome after the
    // commit, so rolled-back rows are not counted.
    ++wstawioneNaStronie_;
    if (!najwczesniejszaNaStronie_.isValid() || czas < najwczesniejszaNaStronie_) najwczesniejszaNaStronie_ = czas;
    return true;
}

// Deletes before inserting, because a plain insert would meet the old row as a duplicate and leave
// its value. If a record of 10:00 is downloaded twice, the second time one row is deleted,
// usuniete is 1 and the new row is not counted as an added reading.
void PobieranieRejestracji::zastapOdczyt(int nr, const QDateTime& czas, double t) {
    int usuniete = 0;
    try {
        qUsunOdczyt_->ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
        qUsunOdczyt_->ustawParametr(QStringLiteral("CZAS_ODCZYTU"), czas);
        qUsunOdczyt_->wykonaj();
        usuniete = qUsunOdczyt_->zmienioneWiersze();
        if (usuniete > 0) ZmianyOdczytow::Zanotuj(*tr_, nr, czas);
    } catch (const BladBazy& e) {
        // The old reading stays: the new one is not written over it.
        bladWiersza(e);
        return;
    }
    dodajOdczyt(nr, czas, t, Wartosci::BrakWilgotnosci, usuniete == 0);
}

// Stores an alarm row at the first free millisecond and returns the time where the fact stands, or
// an invalid time when it was refused. Running a download again is harmless to the count of rows,
// as a fact already stored is recognised and its time returned.
QDateTime PobieranieRejestracji::dodajAlarm(int nr, const QDateTime& czas, int t, int h, int drzwi,
                                            std::initializer_list<int> formyDrzwi, QDateTime od) {
    // The few milliseconds after a second that may hold other facts of the same sensor.
    constexpr int NajwiecejPrzesuniec = 50;
    if (!od.isValid()) od = czas;
    try {
        qZapiszAlarm_->ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
        qZapiszAlarm_->ustawParametr(QStringLiteral("TEMP"), t);
        qZapiszAlarm_->ustawParametr(QStringLiteral("WILGOTNOSC"), h);
        qZapiszAlarm_->ustawParametr(QStringLiteral("DRZWI"), drzwi);
        QDateTime chwila = od;
        // The limit is measured from czas, not from od. For a record of 10:00:00.000 the search
        // may start at .001 after a door row and still ends at .050.
        for (; czas.msecsTo(chwila) <= NajwiecejPrzesuniec; chwila = chwila.addMSecs(1)) {
            qZapiszAlarm_->ustawParametr(QStringLiteral("CZAS_ALARMU"), chwila);
            try {
                qZapiszAlarm_->wykonaj();
                return chwila;
            } catch (const BladBazy& e) {
                // Only a taken key leads to the comparison below; other errors go to the outer
                // handler and mark the row as refused.
                if (!JestBledemDuplikatu(e)) throw;
            }
            // The key is taken: by this very fact from an earlier download, or by another one.
            qAlarmWChwili_->zamknij();
            qAlarmWChwili_->ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
            qAlarmWChwili_->ustawParametr(QStringLiteral("CZAS"), chwila);
            qAlarmWChwili_->otworz();
            bool tenSam = false;
            if (!qAlarmWChwili_->eof() && qAlarmWChwili_->pole(QStringLiteral("WILGOTNOSC")).toInt() == h &&
                qAlarmWChwili_->pole(QStringLiteral("DRZWI")).toInt() == drzwi &&
                qAlarmWChwili_->pole(QStringLiteral("TRANSMISJA")).toInt() == 0) {
                const int jest = qAlarmWChwili_->pole(QStringLiteral("TEMP")).toInt();
                // The stored state may also equal one of the forms the caller lists. With t = 1
                // and forms {0, 1}, a stored 0 with the same door value is accepted as this fact,
                // and no second row is written a millisecond later.
                tenSam = jest == t || std::find(formyDrzwi.begin(), formyDrzwi.end(), jest) != formyDrzwi.end();
            }
            qAlarmWChwili_->zamknij();
            if (tenSam) return chwila;
        }
        // Thrown to reach the handler below, so running out of free milliseconds is recorded like
        // a row the database refused.
        throw BladBazy(QStringLiteral("Brak wolnej chwili dla wiersza alarmu czujnika %1").arg(nr));
    } catch (const BladBazy& e) {
        bladWiersza(e);
    }
    return {};
}

namespace {
// The outcome of a download whose page (or block) could not be read.
WynikPobierania& BladOdczytu(WynikPobierania& w) {
    // Pages committed before this one stay in the database, but the device gets no confirmation.
    w.bladUrzadzenia = true;
    return w;
}

// The end of a download whose pages were all read: the device told when every page is in the database.
template <class Potwierdzenie>
WynikPobierania& Potwierdz(WynikPobierania& w, bool bezBledu, Potwierdzenie&& potwierdzenie) {
    // kompletne says that the rows are in the database, potwierdzone that the device accepted the
    // confirmation. When only the confirmation fails, the first is true, the second false, and the
    // failure is the device's, not the database's.
    if (!bezBledu) return w;
    w.kompletne = true;
    w.potwierdzone = potwierdzenie() == Kod::OK;
    w.bladUrzadzenia = !w.potwierdzone;
    return w;
}

// Adds a committed page's readings to the outcome.
void Zlicz(WynikPobierania& w, int wstawione, const QDateTime& najwczesniejsza) {
    w.zapisanychOdczytow += wstawione;
    // A page that added nothing new has an invalid earliest time, which must not replace a valid
    // one.
    if (najwczesniejsza.isValid() && (!w.najwczesniejsza.isValid() || najwczesniejsza < w.najwczesniejsza))
        w.najwczesniejsza = najwczesniejsza;
}

}  // namespace

// The end of a page: its rows committed and counted (a refused row or a failed commit withholds the
// acknowledgement), and false when a stop ends the download here, with nothing acknowledged. A page
// whose states could not be read is rolled back and ends the download.
bool PobieranieRejestracji::koniecStrony(WynikPobierania& w, bool& bezBledu, int rekordy) {
    if (bladStanuNaStronie_) {
        bezBledu = false;
        bladOdczytuStanu(w);
        return false;
    }
    // A page that lost a row is not acknowledged: the next download stores it again.
    if (bladWierszaNaStronie_) bezBledu = false;
    // The other rows of a page with a refused one are still committed; only the confirmation is
    // withheld.
    if (zatwierdz()) {
        Zlicz(w, wstawioneNaStronie_, najwczesniejszaNaStronie_);
        if (postep) postep(rekordy);
    } else {
        bezBledu = false;
    }
    // The first error of the whole download gives its description. bezBledu does not return to
    // true, so bladBazy stays set through the pages that follow.
    if (w.opisBledu.isEmpty()) w.opisBledu = opisBleduNaStronie_;
    w.bladBazy = !bezBledu;
    // The stop is looked at after the commit, so the page just read is kept. The callers return at
    // once on false and so pass by the confirmation.
    return !(przerwano_ && przerwano_());
}

// Type 8 carries two channels, the second belonging to the partner sensor; other types store
// temperature and humidity for one sensor. Changes of state are found by comparing each record
// with the one before it.
WynikPobierania PobieranieRejestracji::QVDL(const LaczeSterownika& l, int wCentr, int bajty, int typ,
                                            const ProgiCzujnika& c, int partner, int podzielnik1, int podzielnik2,
                                            bool wilgotnosc) {
    WynikPobierania w;
    // Eight bytes a record, with an incomplete one at the end dropped. For 330 bytes R is 41: the
    // first page gives 33 records and the second stops after 8.
    const int R = bajty / 8;
    const int stron = StronRekordow(R, RekordowQVDLNaStronie);
    bool bezBledu = true;
    int przejrzane = 0;
    // An analog module's partner has previous states of its own: its rows carry the second channel.
    const bool zPartnerem = typ == 8 && partner > 0;
    Poprzednie poprz, poprzPartnera;
    for (int p = 0; p < stron && przejrzane < R; ++p) {
        PauzaRejestracji(PrzerwyPobierania().przedStrona);
        QByteArray strona;
        if (OdczytajRejestracjeQVDLPonow(strona, wCentr, p, l.adres, l.t) != Kod::OK) return BladOdczytu(w);
        ++w.stronPrzeczytanych;
        PauzaRejestracji(PrzerwyPobierania().poStronieQVDL);
        dopiszDoPliku(strona, QStringLiteral("QVDL_%1.txt").arg(l.nrCentralki), w);
        poczatekStrony();
        if (StronaRekordowPrzyjeta(strona)) {
            // przejrzane also counts records that are skipped below, because R is the number of
            // places in the device's memory, not of usable records.
            for (int j = 1; j <= 33 && przejrzane < R; ++j, ++przejrzane) {
                PauzaRejestracji(PrzerwyPobierania().rekordQVDL);
                RekordQVDL r;
                if (!DekodujRekordQVDL(strona, j, typ, podzielnik1, podzielnik2, r) || r.pominiety || !r.czas.isValid())
                    continue;
                // The database is asked at the first usable record only; from then on the previous
                // state is carried in memory from record to record and page to page.
                if (!poprz.wczytane) poprz = poprzedniAlarm(c.nr, r.czas, true);
                if (zPartnerem && !poprzPartnera.wczytane) poprzPartnera = poprzedniAlarm(partner, r.czas, true);
                // The polling thread counts more types without humidity than the record layout does.
                const double t = r.temp, h = wilgotnosc ? r.wilg : BrakKanalu;
                if (typ == 8) {
                    if (t > BrakWartosci) dodajOdczyt(c.nr, r.czas, t, BrakKanalu);
                    // The partner's value arrives in the humidity field and is stored as that
                    // sensor's temperature.
                    if (h > BrakWartosci && partner > 0) dodajOdczyt(partner, r.czas, h, BrakKanalu);
                } else if (h > 0 || t > BrakWartosci) {
                    dodajOdczyt(c.nr, r.czas, t, h);
                }
                const bool wyl = wylaczony_ && wylaczony_(c.nr, r.czas);
                const int a1 = StanTemperatury(t, c.alarmT, c.tMin, c.tMax, wyl);
                const int a2 = StanWilgotnosci(h, c.alarmH, c.hMin, c.hMax, wyl);
                const int drzwi = r.drzwi ? 1 : 0;
                if (typ == 8) {
                    // The first channel's state is the module's, the second channel's its partner's.
                    const bool zmiana = a1 != poprz.t || drzwi != poprz.drzwi ||
                                        (zPartnerem && (a2 != poprzPartnera.t || drzwi != poprzPartnera.drzwi));
                    if (zmiana) {
                        dodajAlarm(c.nr, r.czas, a1, 0, drzwi);
                        if (zPartnerem) dodajAlarm(partner, r.czas, a2, 0, drzwi);
                    }
                    poprzPartnera.t = a2;
                    poprzPartnera.drzwi = drzwi;
                } else if (a1 != poprz.t || a2 != poprz.h || drzwi != poprz.drzwi) {
                    dodajAlarm(c.nr, r.czas, a1, a2, drzwi);
                }
                // Updated for each usable record, whether or not a row was written, so a lasting
                // alarm gives one row at its start and one at its end.
                poprz.t = a1;
                // Rows of type 8 store 0 for humidity, so the remembered state has to be 0 as
                // well.
                poprz.h = typ == 8 ? 0 : a2;
                poprz.drzwi = drzwi;
            }
        }
        if (!koniecStrony(w, bezBledu, przejrzane)) return w;
    }
    return Potwierdz(w, bezBledu, [&] { return PotwierdzenieRejestryQVDLPonow(wCentr, l.adres, l.t); });
}

// Each record holds values of two sensors, which go through the same steps one after the other.
WynikPobierania PobieranieRejestracji::QVSA(const LaczeSterownika& l, int bajty, const ProgiCzujnika& c1,
                                            const ProgiCzujnika& c2) {
    WynikPobierania w;
    // Eleven bytes a record here and in both FEROX readers; a remainder is ignored.
    const int R = bajty / 11;
    const int stron = StronRekordow(R, RekordowFEROXNaStronie);
    bool bezBledu = true;
    int przejrzane = 0;
    Poprzednie p1, p2;
    const bool ignoruj = Ustawienia().QVSA03BARIGNORE;
    for (int p = 0; p < stron && przejrzane < R; ++p) {
        PauzaRejestracji(PrzerwyPobierania().przedStrona);
        QByteArray strona;
        if (OdczytajRejestracjeQVSAPonow(strona, p, l.adres, l.t) != Kod::OK) return BladOdczytu(w);
        ++w.stronPrzeczytanych;
        dopiszDoPliku(strona, QStringLiteral("QVSA_%1.txt").arg(l.nrCentralki), w);
        poczatekStrony();
        if (StronaRekordowPrzyjeta(strona)) {
            for (int j = 1; j <= 24 && przejrzane < R; ++j, ++przejrzane) {
                PauzaRejestracji(PrzerwyPobierania().rekord);
                RekordQVSA r;
                if (!DekodujRekordQVSA(strona, j, ignoruj, r) || !r.czas.isValid()) continue;
                // The references make the updates below reach p1 and p2, which have to last beyond
                // this record.
                struct {
                    const ProgiCzujnika& c;
                    Poprzednie& poprz;
                    double t, h;
                } czujniki[2] = {{c1, p1, r.temp1, r.wilg1}, {c2, p2, r.temp2, r.wartosc2}};
                for (auto& k : czujniki) {
                    // A channel with no sensor number has no sensor to store for.
                    if (k.c.nr <= 0) continue;
                    if (!k.poprz.wczytane) k.poprz = poprzedniAlarm(k.c.nr, r.czas, false);
                    // The reading is left out only when both values are missing. With one present
                    // the row is stored and the other column gets BrakKanalu.
                    if (!(k.t == BrakKanalu && k.h == BrakKanalu)) dodajOdczyt(k.c.nr, r.czas, k.t, k.h);
                    const bool wyl = wylaczony_ && wylaczony_(k.c.nr, r.czas);
                    const int a1 = StanTemperatury(k.t, k.c.alarmT, k.c.tMin, k.c.tMax, wyl);
                    const int a2 = StanWilgotnosci(k.h, k.c.alarmH, k.c.hMin, k.c.hMax, wyl);
                    if (a1 != k.poprz.t || a2 != k.poprz.h) dodajAlarm(k.c.nr, r.czas, a1, a2, 0);
                    k.poprz.t = a1;
                    k.poprz.h = a2;
                }
            }
        }
        if (!koniecStrony(w, bezBledu, przejrzane)) return w;
    }
    return Potwierdz(w, bezBledu, [&] { return PotwierdzenieRejestryQVSAPonow(l.adres, l.t); });
}

// Three channels, each a sensor of its own with temperature only. Readings replace those stored
// for the same time, while alarm rows found already stored are left as they are.
WynikPobierania PobieranieRejestracji::FEROX02(const LaczeSterownika& l, int bajty,
                                               const std::array<ProgiCzujnika, 3>& kanaly) {
    WynikPobierania w;
    const int R = bajty / 11;
    const int stron = StronRekordow(R, RekordowFEROXNaStronie);
    bool bezBledu = true;
    std::array<Poprzednie, 3> poprz{};
    for (int p = 0; p < stron; ++p) {
        PauzaRejestracji(PrzerwyPobierania().przedStrona);
        QByteArray strona;
        if (OdczytajRejestracjeFEROXPonow(strona, p, l.adres, l.t) != Kod::OK) return BladOdczytu(w);
        ++w.stronPrzeczytanych;
        dopiszDoPliku(strona, QStringLiteral("FEROX_%1.txt").arg(l.nrCentralki), w);
        poczatekStrony();
        if (StronaRekordowPrzyjeta(strona)) {
            // Every record of every page, the last page's included.
            for (int j = 1; j <= 24; ++j) {
                PauzaRejestracji(PrzerwyPobierania().rekord);
                RekordFEROX r;
                if (!DekodujRekordFEROX(strona, j, r) || r.pominiety || !r.czas.isValid()) continue;
                for (size_t k = 0; k < 3; ++k) {
                    const ProgiCzujnika& c = kanaly[k];
                    if (c.nr <= 0) continue;
                    // Each channel looks up its own previous state, at the first usable record for
                    // that channel.
                    if (!poprz[k].wczytane) poprz[k] = poprzedniAlarm(c.nr, r.czas, false);
                    if (r.kanal[k] != BrakKanalu) zastapOdczyt(c.nr, r.czas, r.kanal[k]);
                    const bool wyl = wylaczony_ && wylaczony_(c.nr, r.czas);
                    const int a = StanTemperatury(r.kanal[k], c.alarmT, c.tMin, c.tMax, wyl);
                    if (a != poprz[k].t) dodajAlarm(c.nr, r.czas, a, 0, 0);
                    poprz[k].t = a;
                }
            }
        }
        // The progress is worked out from the page number, as records are not counted here, and
        // cut at R. With R = 30 and 24 records on a page it goes from 24 to 30 instead of 48.
        if (!koniecStrony(w, bezBledu, std::min(R, (p + 1) * RekordowFEROXNaStronie))) return w;
    }
    return Potwierdz(w, bezBledu, [&] { return PotwierdzenieRejestryFEROX02Ponow(l.adres, l.t); });
}

// Two temperature channels and door events. One record may give a sensor two alarm rows, for the
// door and for a change of state, and these have to stand in that order.
WynikPobierania PobieranieRejestracji::FEROX70(const LaczeSterownika& l, int bajty,
                                               const std::array<ProgiCzujnika, 2>& kanaly) {
    WynikPobierania w;
    const int R = bajty / 11;
    const int stron = StronRekordow(R, RekordowFEROXNaStronie);
    bool bezBledu = true;
    int przejrzane = 0;
    std::array<Poprzednie, 2> poprz{};
    for (int p = 0; p < stron && przejrzane < R; ++p) {
        PauzaRejestracji(PrzerwyPobierania().przedStrona);
        QByteArray strona;
        if (OdczytajRejestracjeFEROXPonow(strona, p, l.adres, l.t) != Kod::OK) return BladOdczytu(w);
        ++w.stronPrzeczytanych;
        dopiszDoPliku(strona, QStringLiteral("FEROX70_%1.txt").arg(l.nrCentralki), w);
        poczatekStrony();
        if (StronaRekordowPrzyjeta(strona)) {
            for (int j = 1; j <= 24 && przejrzane < R; ++j, ++przejrzane) {
                PauzaRejestracji(PrzerwyPobierania().rekord);
                RekordFEROX r;
                if (!DekodujRekordFEROX70(strona, j, r) || r.pominiety || !r.czas.isValid()) continue;
                // Done for both sensors before the door rows, since those write poprz[k].t and
                // also use the first channel's state as an accepted form.
                for (size_t k = 0; k < 2; ++k)
                    if (kanaly[k].nr > 0 && !poprz[k].wczytane) poprz[k] = poprzedniAlarm(kanaly[k].nr, r.czas, false);
                // Where a sensor's change of state in this record may go: after its door row.
                std::array<QDateTime, 2> poDrzwiach{};
                if (r.alarmDrzwi()) {
                    // A door event: each sensor's row carries its own state of the record before, so
                    // that it neither starts nor ends an alarm. Earlier versions wrote 0 or channel 1's
                    // state there; such a row is this fact stored before.
                    for (size_t k = 0; k < 2; ++k) {
                        if (kanaly[k].nr <= 0) continue;
                        const QDateTime d = dodajAlarm(kanaly[k].nr, r.czas, poprz[k].t, 0, r.drzwi(), {0, poprz[0].t});
                        // The change of state in this record starts its search one millisecond
                        // after the door row: door at 10:00:00.000, state at 10:00:00.001. If the
                        // door row was refused, the time stays invalid and dodajAlarm begins at
                        // the record's own time.
                        if (d.isValid()) poDrzwiach[k] = d.addMSecs(1);
                    }
                }
                for (size_t k = 0; k < 2; ++k) {
                    const ProgiCzujnika& c = kanaly[k];
                    if (c.nr <= 0) continue;
                    if (r.kanal[k] != BrakKanalu) zastapOdczyt(c.nr, r.czas, r.kanal[k]);
                    const bool wyl = wylaczony_ && wylaczony_(c.nr, r.czas);
                    const int a = StanTemperatury(r.kanal[k], c.alarmT, c.tMin, c.tMax, wyl);
                    // No door forms are listed here, so a stored row passes for this one only with
                    // exactly the same state.
                    if (a != poprz[k].t) dodajAlarm(c.nr, r.czas, a, 0, 0, {}, poDrzwiach[k]);
                    poprz[k].t = a;
                }
            }
        }
        if (!koniecStrony(w, bezBledu, przejrzane)) return w;
    }
    return Potwierdz(w, bezBledu, [&] { return PotwierdzenieRejestryFEROX02Ponow(l.adres, l.t); });
}

// Reads one channel's block whole and stores it in one transaction. obraz is the recorder's
// decoded setup, if the caller has it; otherwise the setup is read from the device first. The
// recorder is not told what was stored, so what was refused is remembered on this side.
WynikPobierania PobieranieRejestracji::KRD(const LaczeSterownika& l, int wCentr, const ProgiCzujnika& c,
                                           const TFunkcjeKRD* obraz) {
    WynikPobierania w;
    try {
        TFunkcjeKRD f;
        if (obraz) {
            f = *obraz;
        } else {
            QByteArray setup;
            if (OdczytajSetupKRDPonow(setup, l.adres, l.t, true) != Kod::OK) return BladOdczytu(w);
            DekodujFunkcjeKRD(setup, f);
        }
        PauzaRejestracji(PrzerwyPobierania().krd);
        QByteArray blok;
        if (RejestryRejestracjeKRDPonow(blok, l.adres, AdresBlokuKRD(wCentr), true, l.t) != Kod::OK)
            return BladOdczytu(w);
        ++w.stronPrzeczytanych;
        dopiszDoPliku(blok, QStringLiteral("KRD_%1.txt").arg(l.nrCentralki), w);
        TabelaKanalow wiersze;
        DekodujStroneKRD(blok, wiersze, f, nullptr, wCentr - 1);

        poczatekStrony();
        // Read before the waiting rows go in, so that those rows do not move the limit used for
        // the block's own alarm rows.
        const QDateTime ostatniAlarm = najnowszyAlarm(c.nr);
        // What the last download left out goes in first (a row stored since is the same fact, passed
        // over); what is refused again waits for the next one.
        std::vector<WierszZalegly> odrzucone;
        for (const WierszZalegly& z : Zaleglosci().wez(c.nr)) {
            // For both kinds a row found already stored counts as success, so it leaves the
            // waiting list.
            const bool zapisany = z.alarm ? dodajAlarm(c.nr, z.czas, z.stan, 0, 0).isValid()
                                          : dodajOdczyt(c.nr, z.czas, z.t, BrakKanalu);
            if (!zapisany) odrzucone.push_back(z);
        }
        Poprzednie poprz;
        for (const WierszKanalow& r : wiersze) {
            const double v = r.kan[0].value_or(BrakKanalu);
            if (v != BrakKanalu && !dodajOdczyt(c.nr, r.czas, v, BrakKanalu))
                odrzucone.push_back({false, r.czas, v, 0});
            // With the newest alarm row at 08:00 and block rows at 07:50, 08:00 and 08:10, only
            // the last is judged, and its predecessor from the database is the row of 08:00.
            // Without a stored alarm row the whole block is judged.
            if (!ostatniAlarm.isValid() || r.czas > ostatniAlarm) {
                if (!poprz.wczytane) poprz = poprzedniAlarm(c.nr, r.czas, false);
                const bool wyl = wylaczony_ && wylaczony_(c.nr, r.czas);
                const int a = StanTemperatury(v, c.alarmT, c.tMin, c.tMax, wyl);
                // A previous row with a humidity state also counts as a change, because the rows
                // written here carry 0 in that column.
                if ((a != poprz.t || poprz.h != 0) && !dodajAlarm(c.nr, r.czas, a, 0, 0).isValid())
                    odrzucone.push_back({true, r.czas, 0, a});
                poprz.t = a;
                poprz.h = 0;
            }
            // A stop in the middle gives up the whole block. The waiting list has not been
            // replaced yet, so the next download starts from the same position.
            if (przerwano_ && przerwano_()) {
                tr_->wycofajPoBledzie();
                return w;
            }
        }
        if (bladStanuNaStronie_) return bladOdczytuStanu(w);
        const bool zatwierdzony = zatwierdz();
        w.opisBledu = opisBleduNaStronie_;
        if (!zatwierdzony) {
            w.bladBazy = true;
            return w;
        }
        // Only after the commit: replacing the list earlier would drop rows whose insertion was
        // then rolled back.
        Zaleglosci().ustaw(c.nr, std::move(odrzucone));
        Zlicz(w, wstawioneNaStronie_, najwczesniejszaNaStronie_);
        // A refused row makes the download incomplete even though the rest is committed; it is now
        // on the waiting list.
        w.kompletne = !bladWierszaNaStronie_;
        w.bladBazy = bladWierszaNaStronie_;
    } catch (...) {
        // Any failure inside leaves the block to the next download.
        w.bladBazy = true;
        tr_->wycofajPoBledzie();
    }
    return w;
}
