/*
 * Takes one reading of one sensor, works out its states, stores what is due and passes the result
 * to the callbacks. ZapiszDoBazyOstatniOdczyt drives the rest: czytajWiersz loads the sensor's
 * row, poprzednieDrzwi and koniecAlarmuDoZapisu look back at earlier alarm rows, zapiszOdczyt adds
 * the interval reading and zapiszStan commits the alarm row with the new states. The maps of
 * moments are updated by the outcome of each write, and czytajWiersz and poprzedniWiersz lay them
 * over what the database returns. Refused writes gather in nieZapisane_, which nieZapisano fills
 * and zapisano empties.
 */
#include "przyjecieodczytu.h"

#include "czaslokalny.h"
#include "dmbazy.h"
#include "dmbazy2.h"
#include "formatwyswietlania.h"
#include "przerwabazy.h"
#include "stanokna.h"
#include "wspolne.h"
#include "zegar.h"
#include "zmianyodczytow.h"

namespace {
// A null column becomes 0 here, 0.0 in licz and an invalid QDateTime in czas, so callers cannot
// tell a null number from a stored zero.
int calk(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }
double licz(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }
QDateTime czas(const QVariant& v) { return v.isNull() ? QDateTime() : v.toDateTime(); }
// The reverse of czas: an invalid time is bound as null, so a time that was never set survives
// being read and written back.
QVariant czasDoBazy(const QDateTime& t) { return t.isValid() ? QVariant(t) : QVariant(); }

void loguj(const QString& tekst) { LogujSystem(tekst); }

void logujBlad(const QString& co, int nr, const BladBazy* blad) {
    // One line: the engine's words may run over several.
    loguj(QStringLiteral("%1, czujnik %2: %3").arg(co).arg(nr).arg(blad ? blad->komunikat().simplified() : QString()));
}

// A change time read back: the moment this process wrote when the row still holds its wall time.
bool przywroc(QDateTime& odczytany, const QDateTime& zapisany) {
    // Date and time are compared as fields because == on QDateTime compares moments: 02:30 of the
    // first pass and 02:30 of the second are an hour apart, yet they are the same wall time in the
    // row. The fields must agree to the millisecond.
    if (odczytany.isValid() && zapisany.isValid() && odczytany.date() == zapisany.date() &&
        odczytany.time() == zapisany.time()) {
        odczytany = zapisany;
        return true;
    }
    return false;
}

// A sensor without an entry gives an invalid time, which przywroc refuses, so the value read from
// the database then stands.
template <class K>
QDateTime zapamietany(const std::map<K, QDateTime>& m, const K& k) {
    const auto it = m.find(k);
    return it == m.end() ? QDateTime() : it->second;
}
}  // namespace

// Both data modules are kept by reference and must outlive this object.
PrzyjecieOdczytu::PrzyjecieOdczytu(TDMbazy& dm, Tdmbazy2& dm2, OtoczeniePrzyjecia otoczenie)
    : dm_(dm), dm2_(dm2), o_(std::move(otoczenie)) {}

// Reports the readings still waiting to be told. The loop ends because zglosPominiete removes the
// entry it is called for.
PrzyjecieOdczytu::~PrzyjecieOdczytu() {
    while (!pominiete_.empty()) zglosPominiete(pominiete_.begin()->first);
}

// Loads the sensor's row, then replaces stored wall times with remembered moments. The callers
// measure delays and due times from the result, so they should not read these columns by
// themselves.
WierszCzujnikaOdczytu PrzyjecieOdczytu::czytajWiersz(int nr) {
    ZapytanieBazy& q = dm_.zapytanie(QStringLiteral("qDaneCzujnika"));
    // The named query is shared between calls, and an exception from a field read skips the
    // closing call further down, so it may still be open here.
    q.zamknij();
    q.ustawParametr(QStringLiteral("nr"), nr);
    q.otworz();
    WierszCzujnikaOdczytu w;
    if (q.eof()) {
        q.zamknij();
        throw CzujnikUsuniety(nr);
    }
    auto p = [&q](const char* n) { return q.pole(QLatin1String(n)); };
    w.typ = calk(p("TYP_CZUJNIKA"));
    w.podlDoCentrli = calk(p("PODLDOCENTRLI"));
    w.nrCentralki = calk(p("NR_CENTRALKI"));
    w.numerUrzadzenia = p("NUMER_URZADZENIA").toString();
    w.jednTemp = calk(p("JEDN_TEMP"));
    w.ostatniaT = licz(p("OSTATNIA_T"));
    w.dataOstOdcz = czas(p("DATA_OST_ODCZ"));
    w.alarmTAktywny = calk(p("ALARM_T_AKTYWNY"));
    w.alarmTMin = licz(p("ALARM_T_MIN"));
    w.alarmTMax = licz(p("ALARM_T_MAX"));
    w.alarmHAktywny = calk(p("ALARM_H_AKTYWNY"));
    w.alarmHMin = licz(p("ALARM_H_MIN"));
    w.alarmHMax = licz(p("ALARM_H_MAX"));
    w.prealarmTAktywny = calk(p("PREALARM_T_AKTYWNY"));
    w.prealarmTMin = licz(p("PREALARM_T_MIN"));
    w.prealarmTMax = licz(p("PREALARM_T_MAX"));
    w.prealarmHAktywny = calk(p("PREALARM_H_AKTYWNY"));
    w.prealarmHMin = licz(p("PREALARM_H_MIN"));
    w.prealarmHMax = licz(p("PREALARM_H_MAX"));
    w.deadTAktywny = calk(p("DEAD_ALARM_T_AKTYWNY"));
    w.deadTMin = licz(p("DEAD_ALARM_T_MIN"));
    w.deadTMax = licz(p("DEAD_ALARM_T_MAX"));
    w.deadHAktywny = calk(p("DEAD_ALARM_H_AKTYWNY"));
    w.deadHMin = licz(p("DEAD_ALARM_H_MIN"));
    w.deadHMax = licz(p("DEAD_ALARM_H_MAX"));
    w.alarm1 = calk(p("ALARM1"));
    w.alarm2 = calk(p("ALARM2"));
    w.prealarm1 = calk(p("PREALARM1"));
    w.prealarm2 = calk(p("PREALARM2"));
    w.deadalarm1 = calk(p("DEADALARM1"));
    w.deadalarm2 = calk(p("DEADALARM2"));
    w.blednyZapis = calk(p("BLEDNY_ZAPIS"));
    w.czasy.t1 = czas(p("CZAS_ZMIANY_ALARMU"));
    w.czasy.t2 = czas(p("CZAS_ZMIANY_ALARMUA2"));
    w.czasy.tdrz = czas(p("CZAS_ZMIANY_ALARMUDRZ"));
    w.czasy.ttr = czas(p("CZAS_ZMIANY_ALARMUTR"));
    w.czasy.pre1 = czas(p("CZAS_ZMIANY_PREALARMUA1"));
    w.czasy.pre2 = czas(p("CZAS_ZMIANY_PREALARMUA2"));
    w.czasy.t3 = czas(p("CZAS_ZMIANY_DEADALARMUA1"));
    w.czasy.t4 = czas(p("CZAS_ZMIANY_DEADALARMUA2"));
    w.czasTrwaniaAlarmu = calk(p("CZAS_TRWANIA_ALARMU"));
    w.czasTrwaniaPrealarmu = calk(p("CZAS_TRWANIA_PREALARMU"));
    w.czasTrwaniaDeadalarmu = calk(p("CZAS_TRWANIA_DEADALARMU"));
    w.alarmDrzwiAktywny = calk(p("ALARM_DRZWI_AKTYWNY"));
    w.wylaczenieStart = czas(p("WYLACZENIE_START"));
    w.wylaczenieKoniec = czas(p("WYLACZENIE_KONIEC"));
    w.coIleRejestracja = calk(p("COILEREJESTRACJA"));
    w.nastepnaRejestracja = czas(p("NASTEPNA_REJESTRACJA"));
    q.zamknij();
    przywrocChwileZmian(nr, w.czasy);
    przywroc(w.dataOstOdcz, zapamietany(ostatnieOdczyty_, nr));
    // A due time this process did not write (after a restart) is the first of its fields' moments not
    // yet past, so that a time of the repeated hour written in its second pass is not taken as due an
    // hour early.
    if (!przywroc(w.nastepnaRejestracja, zapamietany(nastepneRejestracje_, nr)))
        w.nastepnaRejestracja = TerminZPol(w.nastepnaRejestracja, Zegar::teraz());

    // The controller's type is looked up only for a sensor attached to one. If the controller has
    // no row, typCentralki keeps its default and the reading goes on.
    if (w.podlDoCentrli == 1) {
        ZapytanieBazy& c = dm_.zapytanie(QStringLiteral("qDaneCentralki"));
        c.zamknij();
        c.ustawParametr(QStringLiteral("nr"), w.nrCentralki);
        c.otworz();
        if (!c.eof()) w.typCentralki = calk(c.pole(QStringLiteral("TYP_CENTRALKI")));
        c.zamknij();
    }
    return w;
}

// Each of the eight times is matched by itself: one that was changed in the database by something
// else keeps the value read, while the others still get their moments back. After a restart there
// is no entry and nothing changes.
void PrzyjecieOdczytu::przywrocChwileZmian(int nr, TCzasyAlarmow& c) const {
    const auto it = chwileZmian_.find(nr);
    if (it == chwileZmian_.end()) return;
    const TCzasyAlarmow& z = it->second;
    przywroc(c.t1, z.t1);
    przywroc(c.t2, z.t2);
    przywroc(c.tdrz, z.tdrz);
    przywroc(c.ttr, z.ttr);
    przywroc(c.pre1, z.pre1);
    przywroc(c.pre2, z.pre2);
    przywroc(c.t3, z.t3);
    przywroc(c.t4, z.t4);
}

std::optional<PrzyjecieOdczytu::PoprzedniWiersz> PrzyjecieOdczytu::poprzedniWiersz(int nr, const QDateTime& czasOdczytu) {
    std::optional<PoprzedniWiersz> r;
    ZapytanieBazy& q = dm_.zapytanie(QStringLiteral("qPoprzedniAlarm"));
    q.zamknij();
    q.ustawParametr(QStringLiteral("nr_czujnika"), nr);
    q.ustawParametr(QStringLiteral("czas_alarmu"), czasOdczytu);
    q.otworz();
    if (!q.eof()) {
        r.emplace();
        r->czas = czas(q.pole(QStringLiteral("CZAS_ALARMU")));
        r->drzwi = calk(q.pole(QStringLiteral("DRZWI")));
        // Clean means that all four state columns are zero. koniecAlarmuDoZapisu relies on this to
        // see that the end of an alarm is already recorded.
        r->czysty = licz(q.pole(QStringLiteral("TEMP"))) == 0 && licz(q.pole(QStringLiteral("WILGOTNOSC"))) == 0 &&
                    r->drzwi == 0 && calk(q.pole(QStringLiteral("TRANSMISJA"))) == 0;
    }
    q.zamknij();
    // Rows are found by wall time, which in and after the repeated hour is not the order they were
    // written in.
    const auto it = ostatniWiersz_.find(nr);
    // These comparisons are between moments. Say the last row was written at 02:50 in the first
    // pass and a reading comes at 02:10 in the second, 20 minutes later: a search by wall time
    // before 02:10 gives perhaps a row of 01:40, and the remembered 02:50 replaces it.
    if (it != ostatniWiersz_.end() && it->second.czas < czasOdczytu && (!r || r->czas < it->second.czas)) r = it->second;
    return r;
}

// The door column holds bit 1 for the first door and bit 2 for the second, so 3 means both and 2
// the second alone. Types accepted by TypZDrzwiamiZPamieci use a query of their own and fill in
// only the first door. With no earlier row both doors keep their defaults.
PoprzednieDrzwi PrzyjecieOdczytu::poprzednieDrzwi(int nr, int typ, const QDateTime& czasOdczytu) {
    PoprzednieDrzwi p;
    if (!TypZDrzwiamiZPamieci(typ)) {
        if (const auto r = poprzedniWiersz(nr, czasOdczytu)) {
            p.drzwi1 = (r->drzwi & 1) != 0;
            p.drzwi2 = (r->drzwi & 2) != 0;
        }
        return p;
    }
    ZapytanieBazy& q = dm_.zapytanie(QStringLiteral("qpoprzedniAlDrzwi"));
    q.zamknij();
    q.ustawParametr(QStringLiteral("nr_czujnika"), nr);
    q.ustawParametr(QStringLiteral("czas_alarmu"), czasOdczytu);
    q.otworz();
    if (!q.eof()) p.drzwi1 = (calk(q.pole(QStringLiteral("DRZWI"))) & 1) != 0;
    q.zamknij();
    return p;
}

// A failed read is not "no earlier row": it fails the reading and is logged by the caller.
bool PrzyjecieOdczytu::koniecAlarmuDoZapisu(int nr, const QDateTime& czasOdczytu) {
    const auto r = poprzedniWiersz(nr, czasOdczytu);
    // With no earlier row the end is written as well; it is left out only when the latest row is
    // already clean.
    return !r || !r->czysty;
}

// The range includes the minute itself and excludes the end of the hour. With first-pass rows up
// to 02:50, a second-pass reading at 02:20 finds one and is left out; with rows only up to 02:10
// it finds none and is stored. Rows stored earlier in the second pass lie before the minute, so
// they do not block the ones that follow.
bool PrzyjecieOdczytu::powtorzonaMinuta(int nr, const QDateTime& minuta) {
    if (!DrugiePrzejscie(minuta)) return false;
    if (!zapisyGodziny_)
        zapisyGodziny_ = std::make_unique<ZapytanieBazy>(dm_.IBTransactionBrowse(), QStringLiteral(
            "select first 1 CZAS_ODCZYTU from ODCZYTY where NR_CZUJNIKA = :nr and CZAS_ODCZYTU >= :od and CZAS_ODCZYTU < :do"));
    ZapytanieBazy& q = *zapisyGodziny_;
    q.zamknij();
    q.ustawParametr(QStringLiteral("nr"), nr);
    q.ustawParametr(QStringLiteral("od"), minuta);
    q.ustawParametr(QStringLiteral("do"), KoniecPowtorzonejGodziny(minuta));
    q.otworz();
    const bool jest = !q.eof();
    q.zamknij();
    return jest;
}

// The first call after a report sets the start of the period; later calls move only its end and
// the count.
void PrzyjecieOdczytu::pomin(int nr, const QDateTime& minuta) {
    Pominiete& p = pominiete_[nr];
    if (p.ile == 0) p.od = minuta;
    p.do_ = minuta;
    ++p.ile;
}

void PrzyjecieOdczytu::zglosPominiete(int nr) {
    const auto it = pominiete_.find(nr);
    if (it == pominiete_.end()) return;
    // Copied and erased before logging, so each period is reported once and the next skipped
    // reading starts a new one.
    const Pominiete p = it->second;
    pominiete_.erase(it);
    loguj(QStringLiteral("Czujnik %1: nie zapisano %2 odczytów z %3 - %4: godzina powtórzona po zmianie czasu ma już "
                         "zapisy sprzed zmiany")
              .arg(nr)
              .arg(p.ile)
              .arg(FormatWyswietlania::dataCzas(p.od), FormatWyswietlania::dataCzas(p.do_)));
}

// Stores the interval reading and then moves the due time. An early return leaves the due time
// where it was, so the next reading gets another try.
void PrzyjecieOdczytu::zapiszOdczyt(int nr, const WierszCzujnikaOdczytu& w, const TDaneQVT& d) {
    const bool stara = o_.staraCentralkaRadiowa && o_.staraCentralkaRadiowa();
    if (!MoznaZapisacOdczyt(w, stara)) return;
    const auto minuta = MinutaOdczytuDoZapisu(w, d.czas_odczytu, Zegar::teraz());
    if (!minuta) return;
    std::unique_ptr<BladBazy> blad;
    bool pominiety = false;
    try {
        // If this lookup fails it is not known whether the first pass holds rows, so neither the
        // row nor the due time is written.
        pominiety = powtorzonaMinuta(nr, *minuta);
    } catch (const BladBazy& e) {
        nieZapisano(Zapis::Odczyt, nr, &e);
        return;
    }
    if (!pominiety) {
        ZapytanieBazy& q = dm_.zapytanie(QStringLiteral("qDodajOdczyt"));
        q.ustawParametr(QStringLiteral("nr_czujnika"), nr);
        q.ustawParametr(QStringLiteral("czas_odczytu"), *minuta);
        q.ustawParametr(QStringLiteral("temp"), d.temperatura);
        q.ustawParametr(QStringLiteral("wilgotnosc"), d.wilg);
        ZmianyOdczytow::Zanotuj(q.transakcja(), nr, *minuta);
        // The due time moves on only when the row is stored, or was stored already (a duplicate);
        // any other failure is logged and the row is tried again at the next reading.
        if (!WykonajZapisZBledem(q, blad)) {
            // A failure that comes without an error object is treated as a real one, not as a
            // duplicate.
            if (!(blad && JestBledemDuplikatu(*blad))) {
                nieZapisano(Zapis::Odczyt, nr, blad.get());
                return;
            }
            // The first pass through the repeated hour holds this wall minute.
            pominiety = DrugiePrzejscie(*minuta);
        }
    }
    // A duplicate or a left-out reading also gets here: nothing more has to be stored for this
    // minute, so the sensor no longer counts as refused.
    zapisano(Zapis::Odczyt, nr);
    if (pominiety)
        pomin(nr, *minuta);
    else
        zglosPominiete(nr);
    ZapytanieBazy& n = dm_.zapytanie(QStringLiteral("qZapiszNastepnaRejestracje"));
    // Counted from the recorded minute, not from now, so late polling does not shift the series:
    // minute 12:00 with an interval of 15 gives 12:15. addSecs adds real time, also across a clock
    // change. The cast keeps the multiplication from overflowing int.
    const QDateTime nastepna = minuta->addSecs(static_cast<qint64>(w.coIleRejestracja) * 60);
    n.ustawParametr(QStringLiteral("nastepna_rejestracja"), nastepna);
    n.ustawParametr(QStringLiteral("nr"), nr);
    // The moment is remembered only when it was written. After a failure the old entry is dropped
    // too, and czytajWiersz works out the due time from the stored fields.
    if (dm_.WykonajZapis(n))
        nastepneRejestracje_[nr] = nastepna;
    else
        nastepneRejestracje_.erase(nr);
    if (stara && o_.oznaczSprawdzone) o_.oznaczSprawdzone(nr, w.coIleRejestracja, *minuta);
}

// Writes the optional alarm row, the last reading with its states and the threshold states, then
// commits them together. Returns true only after the commit, which the caller uses to decide
// whether the alarm list has to be refreshed.
bool PrzyjecieOdczytu::zapiszStan(int nr, const WierszCzujnikaOdczytu& w, const TDaneQVT& d, int kodBledu,
                                  const StanyKanalow& s, const TCzasyAlarmow& c, const std::optional<WierszAlarmu>& wiersz) {
    TransakcjaBazy& t = dm_.IBTransactionEdit();
    QDateTime czasWiersza;
    try {
        // Joins a transaction that is already active; its earlier work is then committed or rolled
        // back together with this state.
        if (!t.aktywna()) t.start();
        if (wiersz) {
            ZapytanieBazy& a = dm_.zapytanie(QStringLiteral("qZapiszAlarm"));
            a.ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
            a.ustawParametr(QStringLiteral("TEMP"), wiersz->temp);
            a.ustawParametr(QStringLiteral("WILGOTNOSC"), wiersz->wilgotnosc);
            a.ustawParametr(QStringLiteral("transmisja"), wiersz->transmisja);
            a.ustawParametr(QStringLiteral("drzwi"), wiersz->drzwi);
            // Rows are keyed by sensor and time. A transmission row carries the last good reading's
            // time, so a change of failure code can meet an earlier row at the same moment: the later
            // row is then stamped a millisecond after it instead of being lost.
            czasWiersza = wiersz->czas;
            // Tries the row's own time and then up to 50 later milliseconds. With rows at
            // 10:00:00.000 and 10:00:00.001 already there, this one is stored at 10:00:00.002.
            // Errors other than a duplicate leave the loop at once.
            for (int proba = 0;; ++proba) {
                a.ustawParametr(QStringLiteral("CZAS_ALARMU"), czasWiersza);
                try {
                    a.wykonaj();
                    break;
                } catch (const BladBazy& e) {
                    if (!JestBledemDuplikatu(e) || proba >= 50) throw;
                    czasWiersza = czasWiersza.addMSecs(1);
                }
            }
        }
        ZapytanieBazy& q = dm_.zapytanie(QStringLiteral("qZapiszOstOdczyt"));
        q.ustawParametr(QStringLiteral("OSTATNIA_T"), d.temperatura);
        q.ustawParametr(QStringLiteral("OSTATNIA_H"), d.wilg);
        q.ustawParametr(QStringLiteral("DATA_OST_ODCZ"), czasDoBazy(d.czas_odczytu));
        q.ustawParametr(QStringLiteral("bledny_zapis"), kodBledu);
        q.ustawParametr(QStringLiteral("alarm1"), s.A1);
        q.ustawParametr(QStringLiteral("alarm2"), s.A2);
        // Packed in the layout poprzednieDrzwi unpacks from alarm rows: first door 1, second door
        // 2, both 3.
        q.ustawParametr(QStringLiteral("drzwi"), (d.PokazacDrzwi ? 1 : 0) + (d.PokazacDrzwi2 ? 2 : 0));
        q.ustawParametr(QStringLiteral("jedn_temp"), d.typ_jednostki);
        q.ustawParametr(QStringLiteral("jedn_wilg"), d.typ_jednostki2);
        q.ustawParametr(QStringLiteral("sygnal_bateria"), SygnalBateriaDoZapisu(w.typ, d));
        q.ustawParametr(QStringLiteral("Czas_zmiany_alarmu"), czasDoBazy(c.t1));
        q.ustawParametr(QStringLiteral("Czas_zmiany_alarmuA2"), czasDoBazy(c.t2));
        q.ustawParametr(QStringLiteral("Czas_zmiany_alarmuDRZ"), czasDoBazy(c.tdrz));
        q.ustawParametr(QStringLiteral("Czas_zmiany_alarmuTR"), czasDoBazy(c.ttr));
        q.ustawParametr(QStringLiteral("nr_czujnika"), nr);
        q.wykonaj();

        // Prepared once and kept: preparing it again for every reading cost more than its execution.
        if (!stanyProgow_)
            stanyProgow_ = std::make_unique<ZapytanieBazy>(t, QStringLiteral(
                "update CZUJNIKI set PREALARM1 = :PREALARM1, PREALARM2= :PREALARM2,  CZAS_ZMIANY_PREALARMUA1= :CZAS_ZMIANY_PREALARMUA1,"
                "CZAS_ZMIANY_PREALARMUA2= :CZAS_ZMIANY_PREALARMUA2,  DEADALARM1 = :DEADALARM1, DEADALARM2= :DEADALARM2,  "
                "CZAS_ZMIANY_DEADALARMUA1= :CZAS_ZMIANY_DEADALARMUA1,CZAS_ZMIANY_DEADALARMUA2= :CZAS_ZMIANY_DEADALARMUA2  "
                "where NR_CZUJNIKA= :NR_CZUJNIKA"));
        ZapytanieBazy& p = *stanyProgow_;
        p.ustawParametr(QStringLiteral("PREALARM1"), s.P1);
        p.ustawParametr(QStringLiteral("PREALARM2"), s.P2);
        p.ustawParametr(QStringLiteral("CZAS_ZMIANY_PREALARMUA1"), czasDoBazy(c.pre1));
        p.ustawParametr(QStringLiteral("CZAS_ZMIANY_PREALARMUA2"), czasDoBazy(c.pre2));
        p.ustawParametr(QStringLiteral("DEADALARM1"), s.D1);
        p.ustawParametr(QStringLiteral("DEADALARM2"), s.D2);
        p.ustawParametr(QStringLiteral("CZAS_ZMIANY_DEADALARMUA1"), czasDoBazy(c.t3));
        p.ustawParametr(QStringLiteral("CZAS_ZMIANY_DEADALARMUA2"), czasDoBazy(c.t4));
        p.ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
        p.wykonaj();
        t.commit();
        // The memory changes only after the commit. Updated earlier, it would hold times and a row
        // that a rollback had removed from the database.
        chwileZmian_[nr] = c;
        ostatnieOdczyty_[nr] = d.czas_odczytu;
        // czasWiersza is remembered rather than wiersz->czas, because a duplicate key may have
        // moved the row by some milliseconds.
        if (wiersz)
            ostatniWiersz_[nr] = {czasWiersza, wiersz->drzwi,
                                  wiersz->temp == 0 && wiersz->wilgotnosc == 0 && wiersz->drzwi == 0 && wiersz->transmisja == 0};
        zapisano(Zapis::Stan, nr);
        return true;
    } catch (const BladBazy& e) {
        // The rollback leaves the remembered moments as they were, so they still agree with the
        // row in the database.
        t.wycofajPoBledzie();
        nieZapisano(Zapis::Stan, nr, &e);
        return false;
    }
}

void PrzyjecieOdczytu::nieZapisano(Zapis z, int nr, const BladBazy* blad) {
    // Taken before the insert: only the refusal that finds the set empty starts an outage. A pair
    // that is refused again is already in the set and adds nothing.
    const bool pierwsza = nieZapisane_.empty();
    nieZapisane_.insert({z, nr});
    if (!pierwsza) return;
    poczatekAwarii_ = Zegar::teraz();
    logujBlad(z == Zapis::Odczyt  ? QStringLiteral("Nie zapisano odczytu")
              : z == Zapis::Stan ? QStringLiteral("Nie zapisano stanu")
                                 : QStringLiteral("Nie zapisano poziomu sygnału"),
              nr, blad);
    if (o_.awariaZapisu) o_.awariaZapisu(true, blad ? blad->komunikat().simplified() : QString());
}

void PrzyjecieOdczytu::zapisano(Zapis z, int nr) {
    // Erasing nothing means this store had not been refused, which is the ordinary case. If
    // sensors 3 and 7 were refused, storing 3 stays silent because 7 remains, and storing 7 then
    // reports the end.
    if (nieZapisane_.erase({z, nr}) == 0 || !nieZapisane_.empty()) return;
    loguj(QStringLiteral("Zapis odczytów w bazie danych przywrócony po %1")
              .arg(DlugoscPrzerwy(poczatekAwarii_.secsTo(Zegar::teraz()))));
    if (o_.awariaZapisu) o_.awariaZapisu(false, QString());
}

// Loads the row, judges the states, stores the interval reading, calls the tile and the
// notifications, and commits the state last. The callbacks therefore hear of a change even when
// zapiszStan then fails.
void PrzyjecieOdczytu::ZapiszDoBazyOstatniOdczyt(int nr, TDaneQVT d, int kodBledu) {
    if (o_.odczytPaneluRNQ) o_.odczytPaneluRNQ();
    const bool udany = kodBledu == 0;
    if (!udany) {
        PrzygotujNieudanyOdczyt(d);
        // The last good reading's time, which the polling thread read back from its fields.
        przywroc(d.czas_odczytu, zapamietany(ostatnieOdczyty_, nr));
    }
    // On shutdown the call ends before the database is touched; the panel callback above has
    // already run.
    if (o_.zamykanie && o_.zamykanie()) return;

    WierszCzujnikaOdczytu w = czytajWiersz(nr);
    const QDateTime teraz = Zegar::teraz();
    // Readings left out in the repeated hour are told once it is over.
    if (!DrugiePrzejscie(teraz)) zglosPominiete(nr);
    // A failed read may carry no time, so the exclusion is then judged at the sensor's last stored
    // reading.
    const QDateTime czasDoWylaczenia = d.czas_odczytu.isValid() ? d.czas_odczytu : w.dataOstOdcz;
    const bool wylaczony = CzujnikWylaczony(w, czasDoWylaczenia, dm_.SprawdzPlanowaneWylaczeniaCzuj(nr, teraz));
    PrzygotujOdczytWedlugTypu(d, w, wylaczony);
    const QDateTime czasOdczytu = d.czas_odczytu;

    // A working copy: a time that nothing below changes goes back to the row as it was read.
    TCzasyAlarmow c = w.czasy;
    StanyKanalow s;
    PoprzednieDrzwi poprz;
    std::optional<WierszAlarmu> wiersz;
    if (udany) {
        // This is the moment of intake, not the reading's own time, which may be older.
        c.ttr = teraz;
        if (w.podlDoCentrli == 1) {
            std::optional<int> sygnal;
            // Controller type 1 stores its level only while the option is on, type 8 regardless of
            // it. Other types leave sygnal empty, which counts neither as a refusal nor as a
            // success.
            if (w.typCentralki == 1 && o_.zapiszSygnal && o_.zapiszSygnal())
                sygnal = PoziomSygnaluRadio(d.sygnal_bateria);
            else if (w.typCentralki == 8)
                sygnal = d.sygnal;
            QString blad;
            if (sygnal && !dm2_.DodajSygnal(nr, *sygnal, teraz, &blad)) {
                // DodajSygnal reports failure by a result and a text, so the text is wrapped to go
                // the same way as a thrown error.
                const BladBazy b(blad);
                nieZapisano(Zapis::Sygnal, nr, &b);
            } else if (sygnal) {
                zapisano(Zapis::Sygnal, nr);
            }
        }
        poprz = poprzednieDrzwi(nr, w.typ, czasOdczytu);
        s = OcenStany(d, w, wylaczony);
        if (w.typ == 15) s.A2 = d.AlarmRNQ;
        // Type 18 shows the first door's earlier state. This must follow poprzednieDrzwi and come
        // before the row, the tile and zapiszStan use d.
        if (w.typ == 18) d.PokazacDrzwi = poprz.drzwi1;
        // The pre-alarm time moves only when the state differs from the stored one, so a lasting
        // pre-alarm keeps its start and its delay can run out.
        if (s.P1 != w.prealarm1) c.pre1 = czasOdczytu;
        if (s.P2 != w.prealarm2) c.pre2 = czasOdczytu;
        // The look back is passed as a function, so the database is asked only if the row decision
        // needs it. If it throws, the whole call ends before anything of this reading's rows is
        // written.
        wiersz = WierszAlarmuUdanegoOdczytu(s, w, d, poprz, [&] { return koniecAlarmuDoZapisu(nr, czasOdczytu); }, c);
        zapiszOdczyt(nr, w, d);
    } else {
        // A sensor never read has no last good reading: its row is stamped with the failed read.
        wiersz = WierszTransmisji(w, kodBledu, wylaczony, czasOdczytu.isValid() ? czasOdczytu : teraz, c);
    }

    if (o_.aktualizujPoOdczycie) o_.aktualizujPoOdczycie({nr, d, s, c, kodBledu});

    // The tile above got the immediate states; the notifications get the ones left after the
    // delays.
    const StanyTrwale n = StanyPoZwloce(s, c, w, czasOdczytu, teraz, kodBledu, d.Drzwi);
    // For a failed read the stored states count as 0 and the previous door as closed.
    if (!CzujnikCichy(n, w, poprz.drzwi1, udany) && o_.sprawdzPowiadomienia)
        o_.sprawdzPowiadomienia({nr, n, czasOdczytu, d});

    // zapiszStan has to stay first in this condition, as it must run for readings without an alarm
    // row too. The sensor list below is refreshed even when the write failed.
    if (zapiszStan(nr, w, d, kodBledu, s, c, wiersz) && wiersz && o_.odswiezListeAlarmow) o_.odswiezListeAlarmow();
    if (o_.odswiezListeCzujnikow) o_.odswiezListeCzujnikow();
}
