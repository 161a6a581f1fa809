/*
 * Stores decoded recording pages, door events, process tables and page counters through one edit
 * transaction that the object owns. A caller fills memDane or tAlarmDrzwi and calls a store; the
 * store starts the transaction if needed, writes readings, alarm changes and the STRONY row, and
 * commits them together. When BladBazy reaches a store it rolls back through wycofaj, which keeps
 * the message for ZalogujBlad, and the bool results turn false. Rows the key refuses as duplicates
 * are passed over, so a page can be stored again. The prepared queries are shared between methods,
 * so each select is closed before its parameters are set again.
 */
#include "zapisystron.h"

#include "czekajms.h"
#include "dmbazy.h"
#include "kluczstron.h"
#include "zapytaniastron.h"
#include "wspolne.h"
#include "zapytania.h"
#include "zegar.h"
#include "zmianyodczytow.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// Written as the humidity of a sample that carries 0; stanH recognises it and raises no alarm.
constexpr double BrakKanaluStrony = -200000;

// A null column becomes an invalid QDateTime, which callers test with isValid.
QDateTime CzasZPola(const QVariant& v) { return v.isNull() ? QDateTime() : v.toDateTime(); }
int IntZPola(ZapytanieBazy& q, const char* n) { return q.pole(QLatin1String(n)).toInt(); }
double DoubleZPola(ZapytanieBazy& q, const char* n) { return q.pole(QLatin1String(n)).toDouble(); }

// Humidity 0 means the sensor has no humidity channel.
double WilgotnoscStrony(double w) { return w == 0 ? BrakKanaluStrony : w; }

// Rounded to the nearest whole number, halves to the even one.
qint64 ZaokraglijParzyscie(double x) { return qint64(std::nearbyint(x)); }
}  // namespace

// One value for the whole process, atomic because it can be set from another thread than the one
// storing. 0 or less turns the pause off.
std::atomic<int>& PrzerwaProbkiStron() {
    static std::atomic<int> ms{10};
    return ms;
}

ZapisyStron::ZapisyStron(TDMwatek& dm, std::function<bool()> przerwano) : dm_(dm), przerwano_(std::move(przerwano)) {
    // Has to exist before the statements below, as the lambda builds each of them on it.
    tr_ = std::make_unique<TransakcjaBazy>(dm_.IBDatabase1, TransakcjaBazy::Rodzaj::Edycja);
    auto q = [this](const char* sql) { return std::make_unique<ZapytanieBazy>(*tr_, QString::fromLatin1(sql)); };
    qDodajOdczyt_ = q(ZapytaniaStron::DodajOdczyt);
    qZapiszAlarm_ = q("insert into alarmy (NR_CZUJNIKA, CZAS_ALARMU,TEMP, WILGOTNOSC,transmisja,drzwi) "
                      "values (:NR_CZUJNIKA, :CZAS_ALARMU,:TEMP, :WILGOTNOSC,0,:drzwi)");
    qPoprzedniAlarm_ = q("select first 1 TEMP, WILGOTNOSC, DRZWI, TRANSMISJA from alarmy where nr_czujnika = "
                         ":nr_czujnika and czas_alarmu< :czas_alarmu order by czas_alarmu desc");
    qUsunStrone_ = q(ZapytaniaStron::UsunStrone);
    qDodajStrone_ = q(ZapytaniaStron::DodajStrone);
    // The page a device still fills is kept as page -1, apart from the numbered ones. The
    // nr_czujnika column of STRONY takes the page key here, which need not be a sensor number.
    qStronaBiezaca_ = q("select CZAS_OD, CZAS_DO from strony where nr_czujnika = :nr_czujnika and nr_strony = -1");
    qEdytujStrone_ = q("update strony set CZAS_OD = :czas_od, czas_do = :czas_do, data_sciagniecia = "
                       ":data_sciagniecia where NR_CZUJNIKA = :nr_czujnika and NR_STRONY = -1");
    qCzujniki_ = q("select * from czujniki where NR_CENTRALKI = :NR_CENTRALKI order by NR_CZUJNIKA");
    qOstatniOdczyt_ = q("select max(czas_odczytu) as lastprobka from odczyty where nr_czujnika= :NR and "
                        "czas_odczytu< :CZAS");
    qPozycjeCzes_ = q("select GODZINA, MINUTA from GRUPY_CZESTOTLIWOSCI_POZ where NR_GRUPY = :NR_GRUPY");
    qProbkaWCzasie_ = q("select first 1 1 from odczyty where nr_czujnika = :NR and czas_odczytu between :START "
                        "and :KONIEC");
    qDrzwi_ = q("insert into DRZWI_RADIO (NR_CZUJNIKA, DRZWI, CZAS) values ( :C, :D, :CA)");
    qProces_ = q("select DATA_END from procesy where NR_SER_CZUJNIKA = :NR and DATA_START = :DATA");
    qNajnowszyProces_ = q("select max(DATA_START) as md from procesy where NR_SER_CZUJNIKA = :NR");
    qZapisProcesu_ = q("insert into procesy ( NR_SER_CZUJNIKA ,DATA_START ) values (:NR , :DS)");
    qKoniecProcesu_ = q("update procesy set DATA_END = :DE where NR_SER_CZUJNIKA = :NR and DATA_START = :DS");
    qLicznik_ = std::make_unique<ZapytanieBazy>(*tr_, SqlLicznikaStron(false));
    qNajwyzszaStrona_ = q("select max(nr_strony) as nr_strony from strony where nr_czujnika = :nr");
    qStronyKlucza_ = q("select * from CZUJNIKI where NR_CZUJNIKA = :nr");
}

// Whatever was started and not committed is dropped with the object.
ZapisyStron::~ZapisyStron() { wycofaj(); }

// May be called when a transaction is already running; the work then joins it, which lets one
// method continue what another began.
void ZapisyStron::poczatek() {
    if (!tr_->aktywna()) tr_->start();
}

// Ends the unit of work. Readings counted in noweNaStronie_ reach zapisaneOdczyty_ only after the
// commit has succeeded, so the total never includes rows that were rolled back.
bool ZapisyStron::zatwierdz() {
    // The switch-offs were read for the time span of one page and would be wrong for the next.
    wylaczenia_.clear();
    try {
        if (tr_->aktywna()) tr_->commit();
        zapisaneOdczyty_ += noweNaStronie_;
        noweNaStronie_ = 0;
        return true;
    } catch (const BladBazy& e) {
        // A failed commit counts as a failed page: rolled back, with the page's count set to 0.
        wycofaj(&e);
        return false;
    }
}

void ZapisyStron::ZalogujBlad(const QString& co) const { LogujSystem(co + QStringLiteral(": ") + opisBledu_); }

// Called without an error for a stop or a missing sensor; opisBledu_ then keeps its earlier text.
void ZapisyStron::wycofaj(const BladBazy* blad) {
    wylaczenia_.clear();
    noweNaStronie_ = 0;
    if (blad) opisBledu_ = blad->komunikat();
    tr_->wycofajPoBledzie();
}

// Called once per sample by the page stores that use it, while their transaction is open, so the
// setting also lengthens the time that transaction lasts.
void ZapisyStron::Pauza() const {
    const int ms = PrzerwaProbkiStron().load();
    if (ms > 0) CzekajMs(ms);
}

// Reads a sensor's switch-offs at its first alarm on the page and keeps them in wylaczenia_ until
// the transaction ends, so that later samples need no query.
bool ZapisyStron::planoweWylaczenie(int nr, const QDateTime& czas) {
    auto it = wylaczenia_.find(nr);
    if (it == wylaczenia_.end()) {
        // The page's samples span its first to its last time; the switch-offs of that span are read once.
        QDateTime od = czas, do_ = czas;
        // The span covers the samples of all sensors in memDane. It may be wider than this sensor
        // needs, but it holds for each later call on the same page.
        for (const WierszDanych& w : memDane) {
            if (w.czas < od) od = w.czas;
            if (w.czas > do_) do_ = w.czas;
        }
        it = wylaczenia_.emplace(nr, dm_.WczytajWylaczenia(nr, od, do_)).first;
    }
    return dm_.SprawdzPlanowaneWylaczeniaCzuj(it->second, czas);
}

// Loads the state that the first sample is compared with. Only rows strictly before czas count, so
// a row written by an earlier store of the same sample does not hide the change.
void ZapisyStron::poprzedniAlarm(Progi& p, const QDateTime& czas) {
    // Set before the query, so a sensor without an earlier alarm row also counts as loaded, with
    // both channels clear.
    p.poprzWczytane = true;
    p.poprzT = p.poprzH = 0;
    auto& q = *qPoprzedniAlarm_;
    q.zamknij();
    q.ustawParametr(QStringLiteral("nr_czujnika"), p.nr);
    q.ustawParametr(QStringLiteral("czas_alarmu"), czas);
    q.otworz();
    if (!q.eof()) {
        p.poprzT = IntZPola(q, "TEMP");
        p.poprzH = IntZPola(q, "WILGOTNOSC");
    }
    q.zamknij();
}

// True when the latest earlier row is not clear in one of its four columns, or when there is none.
// The query runs in the page's transaction and therefore sees alarm rows added earlier on the same
// page.
bool ZapisyStron::SprawdzCzyZapisacKoniecAlarmu(const QDateTime& czas, int nr) {
    poczatek();
    auto& q = *qPoprzedniAlarm_;
    q.zamknij();
    q.ustawParametr(QStringLiteral("nr_czujnika"), nr);
    q.ustawParametr(QStringLiteral("czas_alarmu"), czas);
    q.otworz();
    bool wynik = true;
    if (!q.eof())
        wynik = !(IntZPola(q, "TEMP") == 0 && IntZPola(q, "WILGOTNOSC") == 0 && IntZPola(q, "DRZWI") == 0 &&
                  IntZPola(q, "TRANSMISJA") == 0);
    q.zamknij();
    return wynik;
}

void ZapisyStron::dodajOdczyt(int nr, const QDateTime& czas, double t, double h) {
    try {
        auto& q = *qDodajOdczyt_;
        q.ustawParametr(QStringLiteral("nr_czujnika"), nr);
        q.ustawParametr(QStringLiteral("czas_odczytu"), czas);
        q.ustawParametr(QStringLiteral("temp"), t);
        q.ustawParametr(QStringLiteral("wilgotnosc"), h);
        q.wykonaj();
        // Reached only when the insert went through, so a refused duplicate is neither noted as a
        // change nor counted.
        ZmianyOdczytow::Zanotuj(*tr_, nr, czas);
        ++noweNaStronie_;
    } catch (const BladBazy& e) {
        // Stored before, the key refuses it: the next sample goes on. Any other refusal fails the page.
        if (!JestBledemDuplikatu(e)) throw;
    }
}

// Takes t and h as alarm states, not as measured values.
void ZapisyStron::dodajAlarm(int nr, const QDateTime& czas, int t, int h, int drzwi) {
    try {
        auto& q = *qZapiszAlarm_;
        q.ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
        q.ustawParametr(QStringLiteral("CZAS_ALARMU"), czas);
        q.ustawParametr(QStringLiteral("TEMP"), t);
        q.ustawParametr(QStringLiteral("WILGOTNOSC"), h);
        q.ustawParametr(QStringLiteral("drzwi"), drzwi);
        q.wykonaj();
    } catch (const BladBazy& e) {
        if (!JestBledemDuplikatu(e)) throw;
    }
}

// od and do_ keep their values when there is no row, so they may be used only after a true result.
bool ZapisyStron::wierszBiezacy(qint64 klucz, QDateTime& od, QDateTime& do_) {
    auto& q = *qStronaBiezaca_;
    q.zamknij();
    q.ustawParametr(QStringLiteral("nr_czujnika"), klucz);
    q.otworz();
    const bool jest = !q.eof();
    if (jest) {
        od = CzasZPola(q.pole(QStringLiteral("CZAS_OD")));
        do_ = CzasZPola(q.pole(QStringLiteral("CZAS_DO")));
    }
    q.zamknij();
    return jest;
}

// jest must come from wierszBiezacy in the same transaction; it chooses between updating the row
// and creating it.
void ZapisyStron::zapiszWierszBiezacy(qint64 klucz, bool jest, const QDateTime& od, const QDateTime& do_) {
    const QDateTime teraz = Zegar::teraz();
    if (jest) {
        auto& q = *qEdytujStrone_;
        q.ustawParametr(QStringLiteral("czas_od"), od);
        q.ustawParametr(QStringLiteral("czas_do"), do_);
        q.ustawParametr(QStringLiteral("data_sciagniecia"), teraz);
        q.ustawParametr(QStringLiteral("nr_czujnika"), klucz);
        q.wykonaj();
    } else {
        zastapStrone(klucz, -1, od, do_);
    }
}

void ZapisyStron::zastapStrone(qint64 klucz, int nr_strony, const QDateTime& od, const QDateTime& do_) {
    ZapytaniaStron::ZastapStrone(*qUsunStrone_, *qDodajStrone_, klucz, nr_strony, od, do_);
}

// Index of the first sample to process on a page still being filled. memDane must not be empty and
// must be in time order. jest reports only that a current row exists, which is also true when that
// row describes an older page.
size_t ZapisyStron::poczatekNowych(qint64 klucz, bool& jest) {
    QDateTime od, do_;
    jest = wierszBiezacy(klucz, od, do_);
    size_t start = 0;
    // Equal start times mean the same page has grown. With samples each minute from 10:00 and a
    // stored end of 10:05 the result is 5. The 10:05 sample is taken again and refused by the key,
    // and a different start time gives 0.
    if (jest && od == memDane.front().czas) {
        // The device still fills the page stored before: from its last stored sample on.
        while (start < memDane.size() && memDane[start].czas < do_) ++start;
    }
    return start;
}

// Uses the first and last sample of the whole page, also when poczatekNowych skipped the
// beginning, so the row describes the page and not just the new part.
void ZapisyStron::zapiszWierszStrony(qint64 klucz, int nr_strony, bool biezaca, bool jest) {
    const QDateTime pierwszy = memDane.front().czas;
    const QDateTime ostatni = memDane.back().czas;
    if (biezaca)
        zapiszWierszBiezacy(klucz, jest, pierwszy, ostatni);
    else
        zastapStrone(klucz, nr_strony, pierwszy, ostatni);
}

bool ZapisyStron::ZapiszLicznik(int nr, int nr_strony, int aktualna_strona) {
    try {
        poczatek();
        // Only sets the statement's parameters; the update is run by the next line.
        LicznikStron(*qLicznik_, nr, nr_strony, aktualna_strona, Zegar::teraz());
        qLicznik_->wykonaj();
        return zatwierdz();
    } catch (const BladBazy& e) {
        wycofaj(&e);
        return false;
    }
}

// Settles the page number before ZapiszLicznik writes it. NastepnaPoNajwyzszej asks for the page
// after the highest one stored under klucz.
bool ZapisyStron::ZapiszNumerStrony(int nr, qint64 klucz, int nr_strony, int aktualna_strona) {
    if (nr_strony == NastepnaPoNajwyzszej) {
        try {
            poczatek();
            auto& q = *qNajwyzszaStrona_;
            q.zamknij();
            q.ustawParametr(QStringLiteral("nr"), klucz);
            q.otworz();
            const int najwyzsza = q.eof() ? -1 : q.pole(QStringLiteral("nr_strony")).toInt();
            q.zamknij();
            // The transaction stays open here; ZapiszLicznik joins it and commits.
            nr_strony = najwyzsza + 1;
        } catch (const BladBazy& e) {
            wycofaj(&e);
            return false;
        }
        // Happens when the current page's row, number -1, is the only one: -1 + 1 is 0, and the
        // counter takes the current page instead.
        if (nr_strony == 0) nr_strony = aktualna_strona;
    }
    // The counter never points past the current page. A highest page of 7 gives 8 when the current
    // page is 12, but 7 when the current page is 7.
    if (aktualna_strona < nr_strony) nr_strony = aktualna_strona;
    return ZapiszLicznik(nr, nr_strony, aktualna_strona);
}

// An empty result means the database failed, which a caller must not take for "no row".
std::optional<bool> ZapisyStron::JestStronaBiezaca(qint64 klucz) {
    try {
        poczatek();
        QDateTime od, do_;
        const bool jest = wierszBiezacy(klucz, od, do_);
        zatwierdz();
        return jest;
    } catch (const BladBazy& e) {
        wycofaj(&e);
        return std::nullopt;
    }
}

bool ZapisyStron::ZapiszStroneWadliwa(int strona_wadliwa, qint64 klucz) {
    try {
        poczatek();
        // The same zero time at both ends marks a page without usable samples. Its number still
        // counts in max(nr_strony), so the walk through the pages can go past it.
        const QDateTime zero = CzasDni::zDni(0);
        zastapStrone(klucz, strona_wadliwa, zero, zero);
        return zatwierdz();
    } catch (const BladBazy& e) {
        wycofaj(&e);
        return false;
    }
}

// The switch-offs are consulted only when a channel is in alarm, which spares ordinary samples the
// look-up. A planned switch-off clears both channels.
std::pair<int, int> ZapisyStron::stanyProbki(const Progi& p, const QDateTime& czas, double t, double h) {
    int ts = stanT(p, t, false);
    int hs = stanH(p, h, false);
    if ((ts != 0 || hs != 0) && planoweWylaczenie(p.nr, czas)) ts = hs = 0;
    return {ts, hs};
}

// Limits are exclusive. With 2 and 8, a value of 5 gives 0, exactly 2 gives 1 and exactly 8 gives
// 2.
int ZapisyStron::stanT(const Progi& p, double t, bool wylaczony) const {
    if (wylaczony || p.alarmT < 1 || (p.tMin < t && t < p.tMax)) return 0;
    return t > p.tMin ? 2 : 1;
}

int ZapisyStron::stanH(const Progi& p, double h, bool wylaczony) const {
    // Rounded so that the two "no value" markers can be compared as whole numbers; without that
    // test they would count as below the minimum.
    const qint64 r = qint64(std::llround(h));
    if (wylaczony || p.alarmH < 1 || r == -100000 || r == -200000 || (p.hMin < h && h < p.hMax)) return 0;
    return h > p.hMin ? 2 : 1;
}

// klucz may be null when the caller already knows the page key. On false neither p nor klucz has
// changed.
bool ZapisyStron::wierszCzujnika(int nr, Progi& p, qint64* klucz) {
    auto& q = *qStronyKlucza_;
    q.zamknij();
    q.ustawParametr(QStringLiteral("nr"), nr);
    q.otworz();
    const bool jest = !q.eof();
    if (jest) {
        p = progiZWiersza(q);
        if (klucz) *klucz = KluczStronCzujnika(IntZPola(q, "NR_CENTRALKI"), IntZPola(q, "NR_W_CENTRALCE"));
    }
    q.zamknij();
    return jest;
}

// q must stand on a row of CZUJNIKI. The address and the previous alarm states are not in it and
// are left to the caller.
ZapisyStron::Progi ZapisyStron::progiZWiersza(ZapytanieBazy& q) const {
    Progi p;
    p.nr = IntZPola(q, "NR_CZUJNIKA");
    p.alarmT = IntZPola(q, "ALARM_T_AKTYWNY");
    p.alarmH = IntZPola(q, "ALARM_H_AKTYWNY");
    p.tMin = DoubleZPola(q, "ALARM_T_MIN");
    p.tMax = DoubleZPola(q, "ALARM_T_MAX");
    p.hMin = DoubleZPola(q, "ALARM_H_MIN");
    p.hMax = DoubleZPola(q, "ALARM_H_MAX");
    p.coIle = IntZPola(q, "COILEREJESTRACJA");
    p.grupa = IntZPola(q, "UZYWA_GRUPY_CZEST");
    p.jednTemp = IntZPola(q, "JEDN_TEMP");
    return p;
}

bool ZapisyStron::ZapiszDoBazyOdczytyRejestracjiKLEMPOS(int nr_centralki, int nr_strony, int aktualna_probka) {
    return ZapiszStroneCentralki(nr_centralki, nr_strony, aktualna_probka, false);
}

bool ZapisyStron::ZapiszDoBazyOdczytyRejestracji3Kanaly(int nr_centralki, int nr_strony, int aktualna_probka) {
    return ZapiszStroneCentralki(nr_centralki, nr_strony, aktualna_probka, true);
}

// Stores one page that mixes samples of several sensors. Each sample is matched to its sensor by
// address, and each sensor carries its own previous alarm state in its Progi entry. The page row
// belongs to the controller, so its key is nr_centralki.
bool ZapisyStron::ZapiszStroneCentralki(int nr_centralki, int nr_strony, int aktualna_probka, bool trzyKanaly) {
    if (memDane.empty()) return true;
    try {
        poczatek();
        // The controller's sensors with the address its pages use for each.
        std::vector<Progi> czujniki;
        bool limity = false;
        auto& q = *qCzujniki_;
        q.zamknij();
        q.ustawParametr(QStringLiteral("NR_CENTRALKI"), nr_centralki);
        for (q.otworz(); !q.eof(); q.nastepny()) {
            Progi p = progiZWiersza(q);
            const int adresRS = IntZPola(q, "ADRESRS485");
            const int wCentr = IntZPola(q, "NR_W_CENTRALCE");
            // With ADRESRS485 = 5 and NR_W_CENTRALCE = 2 the address is 5, or 2 on a three-channel
            // page; an ADRESRS485 of 0 also gives 2.
            p.adres = trzyKanaly || adresRS == 0 ? wCentr : adresRS;
            limity = trzyKanaly || IntZPola(q, "TYP_CZUJNIKA") == 7;
            czujniki.push_back(p);
        }
        q.zamknij();

        bool jestBiezacy = false;
        // A positive aktualna_probka marks the page still being filled, the only kind that can be
        // partly stored already.
        const size_t start = aktualna_probka > 0 ? poczatekNowych(nr_centralki, jestBiezacy) : 0;

        for (size_t i = start; i < memDane.size(); ++i) {
            Pauza();
            const WierszDanych& w = memDane[i];
            auto it = std::find_if(czujniki.begin(), czujniki.end(),
                                   [&](const Progi& p) { return w.adresrs && p.adres == *w.adresrs; });
            // A sample without an address, or with one no sensor uses, is passed over but still
            // counts in the page's time span.
            if (it == czujniki.end()) continue;
            // A reference, because the previous alarm state has to stay with the sensor for its
            // later samples.
            Progi& p = *it;
            const double t = w.temp;
            const double h = WilgotnoscStrony(w.wilg);
            dodajOdczyt(p.nr, w.czas, t, h);
            int ts = 0, hs = 0;
            // Either the sensor's limits are applied here, or the sample's own alarm value is
            // taken as the temperature state and humidity stays at 0.
            if (limity)
                std::tie(ts, hs) = stanyProbki(p, w.czas, t, h);
            else
                ts = w.alarm.value_or(0);
            // Read once for each sensor, at its first sample handled here; from then on the state
            // is carried in memory.
            if (!p.poprzWczytane) poprzedniAlarm(p, w.czas);
            if (ts != p.poprzT || hs != p.poprzH) {
                dodajAlarm(p.nr, w.czas, ts, hs, 0);
                p.poprzT = ts;
                p.poprzH = hs;
            }
        }
        zapiszWierszStrony(nr_centralki, nr_strony, aktualna_probka > 0, jestBiezacy);
        return zatwierdz();
    } catch (const BladBazy& e) {
        wycofaj(&e);
        return false;
    }
}

// Stores a page whose samples all belong to one sensor, so no address is matched and the page key
// comes from that sensor's row. The order of steps is otherwise that of ZapiszStroneCentralki.
bool ZapisyStron::ZapiszDoBazyOdczytyRejestracjiZigBit(int, int nr_strony, int aktualna_probka, int nr_czujnika) {
    if (memDane.empty()) return true;
    try {
        poczatek();
        Progi p;
        qint64 klucz = 0;
        // An unknown sensor is no database failure: nothing is stored and the result is true.
        if (!wierszCzujnika(nr_czujnika, p, &klucz)) {
            wycofaj();
            return true;
        }

        bool jestBiezacy = false;
        const size_t start = aktualna_probka > 0 ? poczatekNowych(klucz, jestBiezacy) : 0;

        for (size_t i = start; i < memDane.size(); ++i) {
            Pauza();
            const WierszDanych& w = memDane[i];
            const double t = w.temp;
            const double h = WilgotnoscStrony(w.wilg);
            dodajOdczyt(p.nr, w.czas, t, h);
            const auto [ts, hs] = stanyProbki(p, w.czas, t, h);
            if (!p.poprzWczytane) poprzedniAlarm(p, w.czas);
            if (ts != p.poprzT || hs != p.poprzH) {
                // An alarm is stored on any change, an all-clear only while the latest earlier row
                // is not clear. The remembered state moves in both cases, so the question is not
                // repeated for each sample that follows.
                if (ts != 0 || hs != 0 || SprawdzCzyZapisacKoniecAlarmu(w.czas, p.nr)) dodajAlarm(p.nr, w.czas, ts, hs, 0);
                p.poprzT = ts;
                p.poprzH = hs;
            }
        }
        zapiszWierszStrony(klucz, nr_strony, aktualna_probka > 0, jestBiezacy);
        return zatwierdz();
    } catch (const BladBazy& e) {
        wycofaj(&e);
        return false;
    }
}

// Stores the door events in time order. They are sorted in a copy, so tAlarmDrzwi keeps its order,
// and events with equal times stay in the order they came.
bool ZapisyStron::ZapiszDoBazyAlarmyZigBit(int nr_czujnika) {
    if (tAlarmDrzwi.empty()) return true;
    std::vector<WierszDrzwi> zdarzenia = tAlarmDrzwi;
    std::stable_sort(zdarzenia.begin(), zdarzenia.end(),
                     [](const WierszDrzwi& a, const WierszDrzwi& b) { return a.data < b.data; });
    try {
        poczatek();
        for (const WierszDrzwi& z : zdarzenia) {
            // Caught for each event, so that one already stored does not keep the later ones from
            // being written.
            try {
                qDrzwi_->ustawParametr(QStringLiteral("C"), nr_czujnika);
                qDrzwi_->ustawParametr(QStringLiteral("D"), z.drzwi);
                qDrzwi_->ustawParametr(QStringLiteral("CA"), z.data);
                qDrzwi_->wykonaj();
            } catch (const BladBazy& e) {
                // Stored before, the key refuses it; any other refusal fails the record.
                if (!JestBledemDuplikatu(e)) throw;
            }
        }
        return zatwierdz();
    } catch (const BladBazy& e) {
        wycofaj(&e);
        return false;
    }
}

// Reads up to 16 records of 8 bytes and turns them into rows of PROCESY: kind 1 starts a process,
// kind 2 ends one. Nothing is returned; after a failure the message stays in opisBledu_.
void ZapisyStron::AnalizujProcesy(int nrwb, const QByteArray& d) {
    try {
        poczatek();
        QDateTime ostatni;
        // Goes from the last record to the first, so an end is paired with the nearest start that
        // lies after it in the table.
        for (int k = 16; k >= 1; --k) {
            const int o = 8 * (k - 1);
            // Six bytes of a record are used. Record 16 starts at byte 120 and needs at least 126
            // bytes; a shorter table just loses its last records.
            if (o + 5 >= d.size()) continue;
            const auto b = [&](int i) { return int(uint8_t(d[o + i])); };
            const int rodzaj = b(0);
            if (rodzaj != 1 && rodzaj != 2) continue;
            // Day and month stand in the order day, month: bytes 1, 24, 5, 3, 14, 30 are a start
            // on 5 March 2024 at 14:30.
            const QDate data(2000 + b(1), b(3), b(2));
            const QTime czas(b(4), b(5));
            // Skips records whose bytes form no real date or time, such as month 0 or hour 255.
            if (!data.isValid() || !czas.isValid()) continue;
            const QDateTime m(data, czas);
            if (rodzaj == 1) {
                qProces_->zamknij();
                qProces_->ustawParametr(QStringLiteral("NR"), nrwb);
                qProces_->ustawParametr(QStringLiteral("DATA"), m);
                qProces_->otworz();
                const bool jest = !qProces_->eof();
                qProces_->zamknij();
                // The table is read again and again with the same records, so a start already
                // known is not inserted twice.
                if (!jest) {
                    qZapisProcesu_->ustawParametr(QStringLiteral("NR"), nrwb);
                    qZapisProcesu_->ustawParametr(QStringLiteral("DS"), m);
                    qZapisProcesu_->wykonaj();
                }
                // Set for a known start too, as its end may be new.
                ostatni = m;
            } else {
                // The start may no longer be in the table; the sensor's newest stored process is
                // then the one that can end.
                if (!ostatni.isValid()) {
                    qNajnowszyProces_->zamknij();
                    qNajnowszyProces_->ustawParametr(QStringLiteral("NR"), nrwb);
                    qNajnowszyProces_->otworz();
                    if (!qNajnowszyProces_->eof()) ostatni = CzasZPola(qNajnowszyProces_->pole(QStringLiteral("md")));
                    qNajnowszyProces_->zamknij();
                }
                // An end older than its start belongs to no process of this table.
                if (!ostatni.isValid() || m < ostatni) continue;
                qProces_->zamknij();
                qProces_->ustawParametr(QStringLiteral("NR"), nrwb);
                qProces_->ustawParametr(QStringLiteral("DATA"), ostatni);
                qProces_->otworz();
                // Only a process without an end is closed. The first end found stays, and reading
                // the table again does not move it.
                const bool otwarty = !qProces_->eof() && qProces_->pole(QStringLiteral("DATA_END")).isNull();
                qProces_->zamknij();
                if (otwarty) {
                    qKoniecProcesu_->ustawParametr(QStringLiteral("DE"), m);
                    qKoniecProcesu_->ustawParametr(QStringLiteral("NR"), nrwb);
                    qKoniecProcesu_->ustawParametr(QStringLiteral("DS"), ostatni);
                    qKoniecProcesu_->wykonaj();
                }
            }
        }
        zatwierdz();
    } catch (const BladBazy& e) {
        wycofaj(&e);
    }
}

// max() gives a row even when nothing matches, with a null that becomes an invalid time. Callers
// take that as "no reading yet".
QDateTime ZapisyStron::ostatniOdczytPrzed(int nr, const QDateTime& czas) {
    auto& q = *qOstatniOdczyt_;
    q.zamknij();
    q.ustawParametr(QStringLiteral("NR"), nr);
    q.ustawParametr(QStringLiteral("CZAS"), czas);
    q.otworz();
    QDateTime c;
    if (!q.eof()) c = CzasZPola(q.pole(QStringLiteral("lastprobka")));
    q.zamknij();
    return c;
}

// Tells whether a sample falls on one of the group's times of day. For a slot at 08:00, a sample
// at 08:00 passes, one at 08:03 passes if the sensor has no reading from 08:00 to 08:05, and one
// at 08:06 does not. A group without positions lets nothing through.
bool ZapisyStron::wgGodzin(int nr, const QDateTime& czas, int grupa) {
    const int godz = czas.time().hour();
    const int min = czas.time().minute();
    bool wynik = false;
    auto& q = *qPozycjeCzes_;
    q.zamknij();
    q.ustawParametr(QStringLiteral("NR_GRUPY"), grupa);
    std::vector<std::pair<int, int>> pozycje;
    // All positions are read first, so the query is closed before the slot look-ups run.
    for (q.otworz(); !q.eof(); q.nastepny()) pozycje.emplace_back(IntZPola(q, "GODZINA"), IntZPola(q, "MINUTA"));
    q.zamknij();
    for (const auto& [g, m] : pozycje) {
        if (g == godz && m == min) return true;
        // m + 5 must stay within the hour to form a valid end time, so slots from minute 55 on
        // accept only the exact minute.
        if (g == godz && m < min && min - m <= 5 && m + 5 <= 59) {
            // A late sample passes while its slot holds no reading of the sensor (this page's
            // uncommitted ones included: the look-up runs in the page's transaction).
            const QDateTime od(czas.date(), QTime(g, m));
            const QDateTime do_(czas.date(), QTime(g, m + 5));
            auto& p = *qProbkaWCzasie_;
            p.zamknij();
            p.ustawParametr(QStringLiteral("NR"), nr);
            p.ustawParametr(QStringLiteral("START"), od);
            p.ustawParametr(QStringLiteral("KONIEC"), do_);
            p.otworz();
            if (p.eof()) wynik = true;
            p.zamknij();
        }
    }
    return wynik;
}

// For one sensor, the one at wcentr, with the sensor list read from the database and no alarm
// rows.
bool ZapisyStron::ZapiszDoBazyOdczytyRejestracjiOmnibloc(int nr_centralki, int nr_strony, int, int wcentr) {
    return ZapiszStroneSieciowa(nr_centralki, nr_strony, false, wcentr, false);
}

// For a batch with samples of several sensors, which are told apart by the address and index in
// each sample.
bool ZapisyStron::ZapiszDoBazyOdczytyRejestracjiOmniblocPavona(int nr_centralki, int nr_strony, int) {
    return ZapiszStroneSieciowa(nr_centralki, nr_strony, true, 0, false);
}

// Also writes alarm rows and takes the sensors from memCzujniki, so WczytajCzujnikiCentralki has
// to run first for the same controller.
bool ZapisyStron::ZapiszDoBazyOdczytyRejestracjiOmnibloc2(int nr_centralki, int nr_strony, int, int wcentr) {
    return ZapiszStroneSieciowa(nr_centralki, nr_strony, false, wcentr, true);
}

// Needs a running transaction. The rows come in order of NR_CZUJNIKA, which decides the match when
// two sensors fit in ZnajdzCzujnikRejestratora.
std::vector<ZapisyStron::CzujnikRejestratora> ZapisyStron::czujnikiCentralki(int nr_centralki) {
    std::vector<CzujnikRejestratora> czujniki;
    auto& q = *qCzujniki_;
    q.zamknij();
    q.ustawParametr(QStringLiteral("NR_CENTRALKI"), nr_centralki);
    for (q.otworz(); !q.eof(); q.nastepny()) {
        const Progi p = progiZWiersza(q);
        CzujnikRejestratora c;
        c.nr = p.nr;
        c.alarmT = p.alarmT;
        c.alarmH = p.alarmH;
        c.tMin = p.tMin;
        c.tMax = p.tMax;
        c.hMin = p.hMin;
        c.hMax = p.hMax;
        c.coIle = p.coIle;
        c.grupa = p.grupa;
        c.wCentr = IntZPola(q, "NR_W_CENTRALCE");
        // Trimmed because both numbers are compared as whole strings, where padding would spoil
        // the match.
        c.numerSeryjny = q.pole(QStringLiteral("NUMER_SERYJNY")).toString().trimmed();
        c.numerUrzadzenia = q.pole(QStringLiteral("NUMER_URZADZENIA")).toString().trimmed();
        czujniki.push_back(c);
    }
    q.zamknij();
    return czujniki;
}

bool ZapisyStron::WczytajCzujnikiCentralki(int nr_centralki) {
    try {
        poczatek();
        memCzujniki = czujnikiCentralki(nr_centralki);
        zatwierdz();
        return true;
    } catch (const BladBazy& e) {
        wycofaj(&e);
        // Emptied so that a later store does not match its samples against the sensors of another
        // controller.
        memCzujniki.clear();
        return false;
    }
}

// The index selects the rule: -1 to -3 compare the position in the controller, 0 to 62 compare the
// serial number and use the index to choose positions up to 32 or 33 to 64. Address 1234 with
// index 40 finds NUMER_SERYJNY "1234" at a position from 33 to 64. Other indexes find nothing. The
// pointer leads into the given vector and lasts only as long as that vector is unchanged.
const ZapisyStron::CzujnikRejestratora* ZapisyStron::ZnajdzCzujnikRejestratora(
    const std::vector<CzujnikRejestratora>& czujniki, int adresrs, int indeks) {
    for (const CzujnikRejestratora& c : czujniki) {
        bool pasuje = false;
        if (indeks == -1)
            pasuje = c.wCentr == adresrs;
        else if (indeks == -2)
            pasuje = c.wCentr == adresrs && c.numerUrzadzenia != QLatin1String("2");
        else if (indeks == -3)
            pasuje = c.wCentr == adresrs && c.numerUrzadzenia == QLatin1String("2");
        else if (indeks >= 0 && indeks <= 32)
            pasuje = c.numerSeryjny == QString::number(adresrs) && c.wCentr <= 32;
        else if (indeks >= 33 && indeks <= 62)
            pasuje = c.numerSeryjny == QString::number(adresrs) && c.wCentr >= 33 && c.wCentr <= 64;
        if (pasuje) return &c;
    }
    return nullptr;
}

// Shared by the three Omnibloc stores. pakiet groups the samples of several sensors into runs, and
// alarmy adds the alarm rows and the preloaded sensor list. Each run finds its sensor once, after
// which its samples are filtered by interval or by time of day.
bool ZapisyStron::ZapiszStroneSieciowa(int nr_centralki, int nr_strony, bool pakiet, int wcentr, bool alarmy) {
    if (memDane.empty()) return true;
    // Taken before the sort below, which would put another sensor's samples first and last.
    const QDateTime pierwszy = memDane.front().czas;
    const QDateTime ostatni = memDane.back().czas;
    // A copy, because the batch is sorted and a single sensor's first sample gets wcentr as its
    // address; memDane stays as the caller filled it.
    std::vector<WierszDanych> wiersze = memDane;
    if (pakiet)
        std::stable_sort(wiersze.begin(), wiersze.end(), [](const WierszDanych& a, const WierszDanych& b) {
            const auto ka = std::make_tuple(a.adresrs.value_or(0), a.indeks.value_or(0), a.czas);
            const auto kb = std::make_tuple(b.adresrs.value_or(0), b.indeks.value_or(0), b.czas);
            return ka < kb;
        });
    else if (!wiersze.empty())
        wiersze.front().adresrs = wcentr;
    try {
        poczatek();
        // The thread's stores read the controller's sensors once per call; the window preloads them.
        const std::vector<CzujnikRejestratora> czytane = alarmy ? std::vector<CzujnikRejestratora>{}
                                                                : czujnikiCentralki(nr_centralki);
        // Bound to one of two vectors that both outlive the loop, so biezacy may point into it.
        const std::vector<CzujnikRejestratora>& czujniki = alarmy ? memCzujniki : czytane;

        const CzujnikRejestratora* biezacy = nullptr;
        bool szukano = false;
        int kluczAdres = 0, kluczIndeks = 0;
        QDateTime ostatnioZapisany;
        // Previous alarm states per sensor (the window's store only), from the sensor's latest alarm
        // row before its first sample here.
        std::map<int, Progi> stany;
        for (const WierszDanych& w : wiersze) {
            const int a = w.adresrs.value_or(0);
            const int ix = w.indeks.value_or(0);
            // A sensor is looked up at the first sample and again when the address or index
            // changes. Outside a batch only indexes -2 and -3 can cause a second look-up.
            if (!szukano || (pakiet && (a != kluczAdres || ix != kluczIndeks)) ||
                (!pakiet && (ix == -2 || ix == -3) && (a != kluczAdres || ix != kluczIndeks))) {
                biezacy = ZnajdzCzujnikRejestratora(czujniki, a, ix);
                szukano = true;
                kluczAdres = a;
                kluczIndeks = ix;
                // The last stored time belongs to the previous run and must not hold back the
                // first sample of this one.
                ostatnioZapisany = QDateTime();
                if (biezacy && biezacy->coIle > 240) ostatnioZapisany = ostatniOdczytPrzed(biezacy->nr, w.czas);
                // Outside a batch an unknown sensor ends the loop; in a batch the next pair may
                // still be known.
                if (!biezacy && !pakiet) break;
            }
            if (!biezacy) continue;
            const CzujnikRejestratora& c = *biezacy;
            bool zapisac = true;
            // Above 240 minutes samples are thinned by the time since the last one stored, with 5
            // minutes of tolerance: at 1440 the next may come 1435 minutes later. The group is
            // then not considered. Up to 240 minutes without a group, each sample is stored.
            if (c.coIle > 240)
                zapisac = !ostatnioZapisany.isValid() ||
                          ostatnioZapisany.msecsTo(w.czas) >= qint64(c.coIle - 5) * 60000;
            else if (c.grupa > 0)
                zapisac = wgGodzin(c.nr, w.czas, c.grupa);
            if (!zapisac) continue;
            const double h = WilgotnoscStrony(w.wilg);
            // A sample the key refuses was stored before: it is passed over.
            dodajOdczyt(c.nr, w.czas, w.temp, h);
            // Moves for a refused duplicate as well, since that reading is in the database and the
            // spacing counts from it.
            ostatnioZapisany = w.czas;
            if (!alarmy) continue;
            // Kept by sensor number, so the state survives a change of run. Only samples that
            // passed the filter above are evaluated for alarms.
            Progi& p = stany[c.nr];
            if (!p.poprzWczytane) {
                p.nr = c.nr;
                p.alarmT = c.alarmT;
                p.alarmH = c.alarmH;
                p.tMin = c.tMin;
                p.tMax = c.tMax;
                p.hMin = c.hMin;
                p.hMax = c.hMax;
                poprzedniAlarm(p, w.czas);
            }
            const auto [ts, hs] = stanyProbki(p, w.czas, w.temp, h);
            if (ts == p.poprzT && hs == p.poprzH) continue;
            if (ts != 0 || hs != 0 || SprawdzCzyZapisacKoniecAlarmu(w.czas, p.nr)) dodajAlarm(p.nr, w.czas, ts, hs, 0);
            p.poprzT = ts;
            p.poprzH = hs;
        }
        if (!biezacy) {
            // No sensor for the record (or for the batch's last pair): no page row.
            return zatwierdz();
        }
        // In a batch, biezacy is the sensor of the last pair, and the page row goes under its key
        // alone.
        zastapStrone(KluczStronCzujnika(nr_centralki, biezacy->wCentr), nr_strony, pierwszy, ostatni);
        return zatwierdz();
    } catch (const BladBazy& e) {
        wycofaj(&e);
        return false;
    }
}

// Stores a radio page for one sensor. danych is true for an earlier, finished page and false for
// the one still being written; only the latter uses the -1 row and can set pierwsza. False means a
// failure or a stop, and either way nothing of the page remains.
bool ZapisyStron::ZapiszStroneRadio(int nr, qint64 klucz, int nr_strony, bool danych, bool& pierwsza) {
    if (memDane.empty()) return true;
    try {
        poczatek();
        Progi p;
        if (!wierszCzujnika(nr, p, nullptr)) {
            wycofaj();
            return true;
        }

        size_t start = 0;
        bool jestBiezacy = false;
        if (!danych) {
            start = poczatekNowych(klucz, jestBiezacy);
            // No current row yet: this is the sensor's first page, which also sets the counter
            // after the loop.
            if (!jestBiezacy) pierwsza = true;
        }

        const int B = p.coIle;
        int licznik = B;
        bool zapisany = false;
        QDateTime h0;
        int poprzA = 0;
        for (size_t i = start; i < memDane.size(); ++i) {
            // Asked before each sample, so a stop waits for one sample at most and not for the
            // whole page.
            if (przerwano_ && przerwano_()) {
                wycofaj();
                return false;
            }
            const WierszDanych& w = memDane[i];
            const int A = w.alarm.value_or(0);
            double T = w.temp;
            // Converted before both storing and evaluation, so the limits are compared in the
            // sensor's own unit. Values at or below -1000 are markers and stay as they are.
            if (p.jednTemp == 1 && T > -1000) T = T * 9 / 5 + 32;
            const double H = WilgotnoscStrony(w.wilg);
            if (B > 0) {
                // Looked up before this page adds readings, so the recording grid continues from
                // the last reading stored earlier.
                if (i == start) h0 = ostatniOdczytPrzed(nr, w.czas);
                bool zapisac;
                if (!zapisany) {
                    if (!h0.isValid()) {
                        zapisac = true;
                    } else {
                        // Rounded to whole minutes, as the times may carry odd seconds. With an
                        // interval of 15 and a last reading at 10:00:00, a sample at 10:14:40 is
                        // 14.67 minutes later, counts as 15 and is stored.
                        const qint64 k = ZaokraglijParzyscie(double(h0.msecsTo(w.czas)) / 60000.0);
                        zapisac = k >= 1 && k % B == 0;
                    }
                } else {
                    // From the first stored sample on, the grid is counted in samples; the counter
                    // is 0 at a store and grows by one with each sample.
                    zapisac = licznik == B;
                }
                if (zapisac) {
                    dodajOdczyt(nr, w.czas, T, H);
                    zapisany = true;
                    licznik = 0;
                }
            }
            const auto [ts, hs] = stanyProbki(p, w.czas, T, H);
            if (!p.poprzWczytane) {
                poprzedniAlarm(p, w.czas);
                poprzA = 0;
                // poprzedniAlarm loads only the two channels, so the door value of the same row is
                // read here in addition.
                auto& pa = *qPoprzedniAlarm_;
                pa.zamknij();
                pa.ustawParametr(QStringLiteral("nr_czujnika"), nr);
                pa.ustawParametr(QStringLiteral("czas_alarmu"), w.czas);
                pa.otworz();
                if (!pa.eof()) poprzA = IntZPola(pa, "DRZWI");
                pa.zamknij();
            }
            // The doors share the row with the channels, so a change of any of the three writes
            // all of them.
            if (ts != p.poprzT || hs != p.poprzH || A != poprzA) dodajAlarm(nr, w.czas, ts, hs, A);
            p.poprzT = ts;
            p.poprzH = hs;
            poprzA = A;
            ++licznik;
            Pauza();
        }
        zapiszWierszStrony(klucz, nr_strony, !danych, jestBiezacy);
        if (!danych && !jestBiezacy) {
            // A page number of 5 sets the counter to -4, the negative sign standing for the walk
            // back; pages 1 and 0 both give 0. It is written in the page's own transaction, so the
            // counter cannot move without the page.
            LicznikStron(*qLicznik_, nr, nr_strony == 0 ? 0 : 1 - nr_strony, nr_strony, Zegar::teraz());
            qLicznik_->wykonaj();
        }
        return zatwierdz();
    } catch (const BladBazy& e) {
        wycofaj(&e);
        return false;
    }
}
