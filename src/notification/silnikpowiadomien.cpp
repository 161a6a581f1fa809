/*
 * Decides, for one sensor's reading, whom to tell of its alarms. SprawdzPowiadomieniaOAlarmach
 * runs one call at a time and queues those that arrive during its pauses. A call reads the
 * sensor's data, brings the alarm rows in line with the current states, offers new alarms to the
 * general lists, writes the HACCP entries, then goes through the address levels and last the
 * transmission list. The rows read at the start serve all later steps of the call, and maps in
 * memory add raises that the database does not hold.
 */
#include "silnikpowiadomien.h"

#include "czaslokalny.h"
#include "dmbazy.h"
#include "dmbazy2.h"
#include "folderprogramu.h"
#include "kodowanie.h"
#include "wspolne.h"
#include "wywolaniewtoku.h"
#include "zegar.h"

#include <QFile>
#include <QThread>
#include <algorithm>

namespace {
// Callers log from inside catch blocks, where a second exception would escape to the intake, so a
// failed log line is dropped.
void logSystem(const QString& tekst) {
    try {
        LogSystem(LiniaLogu(tekst));
    } catch (const std::exception&) {
    }
}

int calk(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }
double licz(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// The join with poziomy_alarmow drops addresses whose level is not defined there and supplies the
// delay; the variants ending in Do also stop at level :POZ.
const char* const sqlAdresowCzujnika =
    "select * from adresy_poziomy ap,poziomy_alarmow pa where ap.poziom=pa.nr_poziomu and ap.nr_czujnika = :NR "
    "order by poziom";
const char* const sqlAdresowGrupy =
    "select * from adresy_w_gr ap,poziomy_alarmow pa where ap.poziom=pa.nr_poziomu and ap.nr_grupy = :NR "
    "order by poziom";
const char* const sqlAdresowCzujnikaDo =
    "select * from adresy_poziomy ap,poziomy_alarmow pa where ap.poziom=pa.nr_poziomu and ap.nr_czujnika = :NR "
    "and pa.nr_poziomu<=:POZ order by poziom";
const char* const sqlAdresowGrupyDo =
    "select * from adresy_w_gr ap,poziomy_alarmow pa where ap.poziom=pa.nr_poziomu and ap.nr_grupy = :NR "
    "and pa.nr_poziomu<=:POZ order by poziom";
}  // namespace

SilnikPowiadomien::SilnikPowiadomien(TDMbazy& dm, Tdmbazy2& dm2, KolejkaSMS& kolejka)
    : dm_(dm), dm2_(dm2), kolejka_(kolejka) {
    // An alarm notice written once the database is closed could not be stored as told.
    maile.potwierdzeniaMozliwe = [this] { return dm_.IBDatabase1.otwarte(); };
}

SilnikPowiadomien::~SilnikPowiadomien() = default;

void SilnikPowiadomien::czekaj(int ms) {
    // Painting and timers go on; a click waits until the call has returned.
    const WywolanieWToku wToku;
    // Events are handled on both sides of the sleep, and also when ms is 0, so any call of this
    // function may let a new reading in.
    PrzetworzZdarzenia();
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
    PrzetworzZdarzenia();
}

// An unknown sensor throws, which abandons the whole call with a log line; an unknown central unit
// just leaves the location empty. Null limits read as 0.
TDanePowiadomienia SilnikPowiadomien::czytajKontekst(int nr, const TDaneQVT& d) {
    TDanePowiadomienia p;
    p.nr = nr;
    p.d = d;
    ZapytanieBazy& q = dm_.zapytanie(QStringLiteral("qDaneCzujnika"));
    q.zamknij();
    q.ustawParametr(QStringLiteral("nr"), nr);
    q.otworz();
    if (q.eof()) {
        q.zamknij();
        throw BladBazy(QStringLiteral("Brak czujnika %1").arg(nr));
    }
    auto pole = [&q](const char* n) { return q.pole(QLatin1String(n)); };
    p.nazwa = pole("NAZWA").toString();
    p.nrWCentralce = pole("NR_W_CENTRALCE").toString();
    p.uzywaGrupyAdr = calk(pole("UZYWA_GRUPY_ADR"));
    const int nrCentralki = calk(pole("NR_CENTRALKI"));
    p.alarmTMin = licz(pole("ALARM_T_MIN"));
    p.alarmTMax = licz(pole("ALARM_T_MAX"));
    p.alarmHMin = licz(pole("ALARM_H_MIN"));
    p.alarmHMax = licz(pole("ALARM_H_MAX"));
    p.prealarmTMin = licz(pole("PREALARM_T_MIN"));
    p.prealarmTMax = licz(pole("PREALARM_T_MAX"));
    p.prealarmHMin = licz(pole("PREALARM_H_MIN"));
    p.prealarmHMax = licz(pole("PREALARM_H_MAX"));
    p.deadTMin = licz(pole("DEAD_ALARM_T_MIN"));
    p.deadTMax = licz(pole("DEAD_ALARM_T_MAX"));
    p.deadHMin = licz(pole("DEAD_ALARM_H_MIN"));
    p.deadHMax = licz(pole("DEAD_ALARM_H_MAX"));
    q.zamknij();
    ZapytanieBazy& c = dm_.zapytanie(QStringLiteral("qDaneCentralki"));
    c.zamknij();
    c.ustawParametr(QStringLiteral("nr"), nrCentralki);
    c.otworz();
    if (!c.eof()) p.lokalizacja = c.pole(QStringLiteral("NAZWA")).toString();
    c.zamknij();
    return p;
}

// Gives the open alarm's start, reached level and record, or nothing when there is no row. A null
// level reads as -1, nobody told. With `zapisany` set, the raises kept in wstrzymane_ are left out
// of the answer.
std::optional<StanWystapienia> SilnikPowiadomien::wystapienie(int nr, int kod, bool zapisany) {
    ZapytanieBazy& q = dm2_.zapytanie(QStringLiteral("qDaneWystapienia"));
    q.zamknij();
    q.ustawParametr(QStringLiteral("NR"), nr);
    q.ustawParametr(QStringLiteral("ALARM"), kod);
    q.otworz();
    std::optional<StanWystapienia> w;
    if (!q.eof()) {
        const int poziom =
            q.pole(QStringLiteral("POWIADOMIENIE")).isNull() ? -1 : q.pole(QStringLiteral("POWIADOMIENIE")).toInt();
        w = StanWystapienia{ChwilaStartu(nr, kod, q.pole(QStringLiteral("DATA_WYSTAPIENIA")).toDateTime()), poziom,
                            Powiadomione::zPola(q.pole(QStringLiteral("POWIADOMIONE")), poziom)};
    }
    q.zamknij();
    if (w) dodajPamiec(nr, kod, *w, zapisany);
    return w;
}

// The level becomes the higher of the two and the records are joined, so memory can add to what
// the row says but never take away: a row at level 0 with an unwritten raise to 2 reads as level
// 2.
void SilnikPowiadomien::dodajPamiec(int nr, int kod, StanWystapienia& w, bool zapisany) const {
    // A raise of this alarm that could not be written counts as the row's own.
    if (const auto it = niezapisane_.find({nr, kod}); it != niezapisane_.end()) {
        const Niezapisane& n = it->second;
        // The starts are compared so that a raise left from an earlier alarm with the same code
        // does not mark a new one as told. A raise without a start applies to whatever row is
        // there.
        if (!n.start || TeSameAlarmy({{kod, *n.start}}, {{kod, w.start}})) {
            w.poziom = std::max(w.poziom, n.poziom);
            w.powiadomione.dodaj(n.powiadamia);
        }
    }
    if (const auto it = wstrzymane_.find({nr, kod}); !zapisany && it != wstrzymane_.end()) {
        if (TeSameAlarmy({{kod, it->second.start}}, {{kod, w.start}})) {
            w.poziom = std::max(w.poziom, it->second.poziom);
            w.powiadomione.dodaj(it->second.powiadamia);
        }
    }
}

// With no start remembered for this sensor and code, the stored time is returned as it is.
QDateTime SilnikPowiadomien::ChwilaStartu(int nr, int kod, const QDateTime& zapisany) const {
    const auto it = starty_.find({nr, kod});
    return it == starty_.end() ? zapisany : OdczytanyJakoZapisany(zapisany, it->second);
}

// One alarm still open is enough. The code alone does not do: its start must match too, since the
// same code may have closed and opened again.
bool SilnikPowiadomien::AlarmOtwarty(int nr, const std::map<int, QDateTime>& starty) const {
    return std::any_of(starty.begin(), starty.end(), [&](const auto& s) {
        const auto it = otwarte_.find({nr, s.first});
        return it != otwarte_.end() && TeSameAlarmy({s}, {{s.first, it->second}});
    });
}

void SilnikPowiadomien::usunWystapienie(int nr, int kod) {
    ZapytanieBazy& q = dm2_.zapytanie(QStringLiteral("qUsunWystapienia"));
    q.ustawParametr(QStringLiteral("NR"), nr);
    q.ustawParametr(QStringLiteral("ALARM"), kod);
    // Memory is cleared only once the row is gone. After a failed delete everything stays, and the
    // next call that finds the state inactive tries again.
    if (dm_.WykonajZapis(q)) {
        starty_.erase({nr, kod});
        otwarte_.erase({nr, kod});
        niezapisane_.erase({nr, kod});
        wstrzymane_.erase({nr, kod});
    }
}

// One query each for sensor or group, with or without an upper level, created at first use and
// kept. For a group, `nr` is the group's number.
std::vector<WierszAdresu> SilnikPowiadomien::adresy(bool grupy, int nr, std::optional<int> doPoziomu) {
    std::unique_ptr<ZapytanieBazy>& q = doPoziomu ? (grupy ? qAdresyGrupyDo_ : qAdresyCzujnikaDo_)
                                                  : (grupy ? qAdresyGrupy_ : qAdresyCzujnika_);
    if (!q)
        q = std::make_unique<ZapytanieBazy>(
            dm_.IBTransactionBrowse(),
            QLatin1String(doPoziomu ? (grupy ? sqlAdresowGrupyDo : sqlAdresowCzujnikaDo)
                                    : (grupy ? sqlAdresowGrupy : sqlAdresowCzujnika)));
    q->zamknij();
    q->ustawParametr(QStringLiteral("NR"), nr);
    if (doPoziomu) q->ustawParametr(QStringLiteral("POZ"), *doPoziomu);
    // The rows are copied and the query closed before anything is sent, because the callers pause
    // between rows and events handled there may run this same query again.
    std::vector<WierszAdresu> w;
    for (q->otworz(); !q->eof(); q->nastepny())
        w.push_back({calk(q->pole(QStringLiteral("POZIOM"))), calk(q->pole(QStringLiteral("OPOZNIENIE"))),
                     q->pole(QStringLiteral("ADRESMAIL")).toString(), q->pole(QStringLiteral("NUMERGSM")).toString()});
    q->zamknij();
    return w;
}

// Nothing means that the level does not exist; a level whose delay is null gives 0.
std::optional<int> SilnikPowiadomien::opoznieniePoziomu(int poziom) {
    ZapytanieBazy& q = dm2_.zapytanie(QStringLiteral("qDanePoziomuAl"));
    q.zamknij();
    q.ustawParametr(QStringLiteral("NR"), poziom);
    q.otworz();
    std::optional<int> w;
    if (!q.eof()) w = calk(q.pole(QStringLiteral("OPOZNIENIE")));
    q.zamknij();
    return w;
}

void SilnikPowiadomien::SprawdzPowiadomieniaOAlarmach(int nr, int alarm1, int alarm2, bool Drzwi, int kodbledu,
                                                      const QDateTime& Czas_zmiany_alarmu, const TDaneQVT& d,
                                                      int prealarm1, int prealarm2, int alarm3, int alarm4) {
    if (zamykanie && zamykanie()) return;
    // The intake waits for the whole call: what its pauses put off runs after it.
    const WywolanieWToku wToku;
    // Everything is captured by value, since a deferred call runs after its caller's arguments are
    // gone.
    auto jedno = [this, nr, alarm1, alarm2, Drzwi, kodbledu, Czas_zmiany_alarmu, d, prealarm1, prealarm2, alarm3,
                  alarm4] {
        if (zamykanie && zamykanie()) return;
        // Whatever fails here must not cost the intake its alarm row or the sensor's last state.
        try {
            wywolanie(nr, alarm1, alarm2, Drzwi, kodbledu, Czas_zmiany_alarmu, d, prealarm1, prealarm2, alarm3, alarm4);
        } catch (const BladBazy& e) {
            logSystem(QStringLiteral("Powiadomienia, czujnik %1: %2").arg(nr).arg(e.komunikat()));
        } catch (const std::exception& e) {
            logSystem(QStringLiteral("Powiadomienia, czujnik %1: %2").arg(nr).arg(QString::fromLocal8Bit(e.what())));
        }
    };
    // We are inside a pause of a running call. Starting a second one here would reuse the shared
    // queries and alarm rows under the first, so it is put off and runs later in order of arrival.
    if (wywolanieTrwa_) {
        odlozoneWywolania_.push_back(std::move(jedno));
        return;
    }
    wywolanieTrwa_ = true;
    jedno();
    // The size is read again each round because a deferred call pauses too and may append more.
    // For the same reason the call is moved out of the vector before it runs: an append can
    // reallocate the storage under it.
    for (std::size_t i = 0; i < odlozoneWywolania_.size(); ++i) {
        auto nastepne = std::move(odlozoneWywolania_[i]);
        nastepne();
    }
    odlozoneWywolania_.clear();
    wywolanieTrwa_ = false;
}

// The steps depend on their order: the first loop fills p.pary and `aktywne`, and the list, HACCP
// and level steps below all judge by that snapshot, not by what they send meanwhile.
void SilnikPowiadomien::wywolanie(int nr, int alarm1, int alarm2, bool Drzwi, int kodbledu, const QDateTime& czas,
                                  const TDaneQVT& d, int prealarm1, int prealarm2, int alarm3, int alarm4) {
    TDanePowiadomienia p = czytajKontekst(nr, d);
    const QDateTime teraz = Zegar::teraz();
    const UstawieniaPowiadomien& u = ustawienia;

    // The pairs in the engine's order; `kod` is the code of the active state (0 when inactive).
    struct Stan {
        int para;
        int kod;       // 0: ended
        int nizszy;    // the pair's codes
        int wyzszy;
    };
    // A state is 1 or 2 within its pair and the offset makes the code unique: alarm2 = 1 gives 3,
    // prealarm1 = 2 gives 10, alarm4 = 1 gives 23. Door and transmission have one code, so both
    // columns hold the same number.
    const Stan stany[8] = {
        {Para::A1, alarm1 > 0 ? alarm1 : 0, 1, 2},
        {Para::A2, alarm2 > 0 ? alarm2 + 2 : 0, 3, 4},
        {Para::DRZ, Drzwi ? 5 : 0, 5, 5},
        {Para::TR, kodbledu != 0 ? 6 : 0, 6, 6},
        {Para::P1, prealarm1 > 0 ? prealarm1 + 8 : 0, 9, 10},
        {Para::P2, prealarm2 > 0 ? prealarm2 + 10 : 0, 11, 12},
        {Para::D1, alarm3 > 0 ? alarm3 + 20 : 0, 21, 22},
        {Para::D2, alarm4 > 0 ? alarm4 + 22 : 0, 23, 24},
    };
    bool aktywne[8] = {};
    bool wPierwszym[8] = {};
    bool cokolwiek = false;
    // For a sensor not yet in przejrzane_, ponowUtracone runs before any row is read and gets just
    // the codes active now.
    if (!przejrzane_.count(nr)) {
        std::set<int> kody;
        for (const Stan& s : stany)
            if (s.kod != 0) kody.insert(s.kod);
        ponowUtracone(nr, p, kody);
    }
    for (const Stan& s : stany) {
        if (s.kod != 0) {
            // This comes before the row is read, so a write that succeeds now is already in it; if
            // it fails, dodajPamiec still adds the raise to what is read.
            if (const auto it = niezapisane_.find({nr, s.kod}); it != niezapisane_.end()) {
                // A raise whose write failed is written now, or kept for the next call; said once.
                const Niezapisane n = it->second;
                try {
                    podniesWiersz(n.zapytanie, nr, s.kod, n.start, n.poziom, n.powiadamia);
                } catch (const BladBazy&) {
                }
            }
            std::optional<StanWystapienia> w = wystapienie(nr, s.kod);
            if (!w) {
                // A transmission failure starts now, any other alarm at the change time passed in.
                w = StanWystapienia{s.kod == 6 ? teraz : czas, -1, Powiadomione()};  // nobody told
                ZapytanieBazy& q = dm2_.zapytanie(QStringLiteral("qDodajWystapienie"));
                q.ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
                q.ustawParametr(QStringLiteral("ALARM"), s.kod);
                q.ustawParametr(QStringLiteral("DATA_WYSTAPIENIA"), w->start);
                q.ustawParametr(QStringLiteral("POWIADOMIENIE"), -1);
                q.ustawParametr(QStringLiteral("POWIADOMGSM"), -1);
                // An empty record is stored as "L". An empty text would later read as both general
                // lists told, as soon as the row rose above -1.
                q.ustawParametr(QStringLiteral("POWIADOMIONE"), Powiadomione().tekstWiersza());
                // The start is remembered only if the row was written. After a failed insert this
                // call goes on with the state in hand, and the next one finds no row and inserts
                // again.
                if (dm_.WykonajZapis(q)) starty_[{nr, s.kod}] = otwarte_[{nr, s.kod}] = w->start;
            } else {
                otwarte_[{nr, s.kod}] = w->start;
            }
            p.pary[s.para] = *w;
            aktywne[s.para] = true;
            cokolwiek = true;
            // Other alarms join the first notice at once, a transmission failure only after more
            // than five minutes: started at 10:00:00, it is not yet in at 10:05:00. Inactive pairs
            // keep false.
            wPierwszym[s.para] = s.kod != 6 || teraz > w->start.addSecs(5 * 60);
        } else {
            // Both codes of the pair are ended, since a change from 1 to 2 opens a second row and
            // leaves the first. The end messages go out while the rows still exist; deleting first
            // would lose what was told.
            WyslijKoniecAlarmu(nr, s.nizszy, d);
            if (s.wyzszy != s.nizszy) WyslijKoniecAlarmu(nr, s.wyzszy, d);
            usunWystapienie(nr, s.nizszy);
            if (s.wyzszy != s.nizszy) usunWystapienie(nr, s.wyzszy);
        }
    }

    // First notification: each general list gets the pairs taking part that it has not told yet (a
    // list it could not read is offered again at every call); `pierwsze`, the pairs nobody has been
    // told of, goes to the alarm panel and lends its transmission code to the levels.
    TKodyAlarmow pierwsze, listaMail, listaSMS;
    if (cokolwiek) {
        // Collects the pairs that take part and pass the given test. wPierwszym is checked first,
        // so a pair without a row is never judged. The fields differ in numbering: alarm2 carries
        // its code (3 or 4), the pre-alarms and alarm3 and alarm4 the bare 1 or 2.
        auto kody = [&](const std::function<bool(const StanWystapienia&)>& bierze) {
            TKodyAlarmow k;
            auto b = [&](int para) { return wPierwszym[para] && bierze(p.pary[para]); };
            if (b(Para::A1)) k.alarm1 = alarm1;
            if (b(Para::A2)) k.alarm2 = alarm2 + 2;
            if (b(Para::DRZ)) k.drzwi = 5;
            if (b(Para::TR)) k.trans = 6;
            if (b(Para::P1)) k.pre1 = prealarm1;
            if (b(Para::P2)) k.pre2 = prealarm2;
            if (b(Para::D1)) k.alarm3 = alarm3;
            if (b(Para::D2)) k.alarm4 = alarm4;
            return k;
        };
        pierwsze = kody([](const StanWystapienia& s) { return s.poziom == -1; });
        // A transmission failure reaches the general lists only when nobody (list 0 meanwhile) was told
        // of it by then; once a general list has told it, the other is owed it too.
        const auto wlaczona = [&](const StanWystapienia& s) {
            // The transmission pair is recognised by its address inside p.pary, so the test must
            // get the element itself; a copy would pass as any other alarm.
            return s.poziom == -1 || &s != &p.pary[Para::TR] || s.powiadomione.listaMail || s.powiadomione.listaSMS;
        };
        listaMail = kody([&](const StanWystapienia& s) { return !s.powiadomione.listaMail && wlaczona(s); });
        listaSMS = kody([&](const StanWystapienia& s) {
            return (s.poziom == -1 || !s.powiadomione.listaSMS) && wlaczona(s);
        });
        // The transmission switch holds back a notice only when the failure is all it contains;
        // together with another alarm it goes out whatever the switch says.
        if (listaMail.cokolwiek() && !(listaMail.tylkoTransmisja() && !u.WysylacMAILBledyTrans))
            WyslijMailDoListy(listaMail, p);
        if (listaSMS.cokolwiek() && !(listaSMS.tylkoTransmisja() && !u.WysylacSMSBledyTrans))
            WyslijSMSAlarmu(listaSMS, p);
    }

    // The value is the group's number as well as the switch: 3 means the addresses of group 3, 0
    // the sensor's own.
    const bool grupy = p.uzywaGrupyAdr >= 1;
    const std::vector<WierszAdresu> lista = adresy(grupy, grupy ? p.uzywaGrupyAdr : nr, std::nullopt);

    // HACCP entries: one per alarm, rewritten at every call with the current value.
    const int opoznienieHACCP = opoznieniePoziomu(u.ktorypoziomHACCP).value_or(0);
    struct Ksiega {
        int para;
        bool aktywny;
        QString tekst;
    };
    const QString t = d.temperatura <= -100 ? QStringLiteral("Brak") : FormatPowiadomien::liczba(d.temperatura);
    const QString h = FormatPowiadomien::liczba(d.wilg);
    const Ksiega ksiega[] = {
        {Para::D1, alarm3 > 0, QStringLiteral("Temperatura [2] ") + t},
        {Para::D2, alarm4 > 0, QString::fromUtf8("Wilgotność [2] ") + h},
        {Para::A1, alarm1 > 0, QStringLiteral("Temperatura ") + t},
        {Para::A2, alarm2 > 0, QString::fromUtf8("Wilgotność ") + h},
        {Para::DRZ, Drzwi, QStringLiteral("Drzwi")},
    };
    for (const Ksiega& k : ksiega) {
        // With a delay of 10 minutes and a start at 12:00:00 the entry is still held at 12:10:00
        // and written after it. The product is taken in qint64 so that a large delay cannot
        // overflow int.
        if (!k.aktywny || !(teraz > p.pary[k.para].start.addSecs(static_cast<qint64>(opoznienieHACCP) * 60))) continue;
        TDaneKsiegaHACCP w;
        w.wprowadzil = Wspolne::NazwaUzytkownika;
        w.data = teraz;
        w.datastart = p.pary[k.para].start;
        w.usterka = p.nazwa + QStringLiteral("  ") + k.tekst;
        w.nr_wew = -1;
        // The entry carries the sensor's number in `typ`; together with the alarm's start and not
        // the current time in `datastart`, it stays the same from call to call while the alarm
        // lasts.
        w.typ = nr;
        if (!u.zapisywacHACCP) continue;
        // Rewritten at every call: a refusal is said once, and once more when the entry is stored again.
        QString powod;
        const bool zapisana = dm2_.ZapiszKsiegeHACCP(w, &powod);
        // Remembered per sensor and pair, so a refusal for the door does not silence one for the
        // temperature.
        const bool byla = ksiegaNiezapisana_.count({nr, k.para}) > 0;
        if (!zapisana && !byla) {
            ksiegaNiezapisana_.insert({nr, k.para});
            logSystem(QStringLiteral("Nie zapisano wpisu księgi HACCP, czujnik %1: %2").arg(nr).arg(powod.simplified()));
        } else if (zapisana && byla) {
            ksiegaNiezapisana_.erase({nr, k.para});
            logSystem(QStringLiteral("Wpis księgi HACCP zapisany, czujnik %1").arg(nr));
        }
    }

    // Level escalation over the sensor's (or group's) list. Each level is told once, when its own
    // delay has passed, whatever level the alarm reached meanwhile through the general lists or other
    // levels (delays need not rise with the level). Who was told stays as read above, so every address
    // of a due level is told in this call. A level without delay is due at once: the alarm's start is
    // the reading's time, which may be this very millisecond.
    for (const WierszAdresu& w : lista) {
        // Gives the value when this level is owed the alarm, otherwise 0. Level 1 with a delay of
        // 15 and a start at 08:00:00 is due just after 08:15:00 and stays due at later calls until
        // the record holds level 1. An address row with a negative level is never due.
        auto due = [&](int para, bool aktywny, int wartosc) {
            const StanWystapienia& s = p.pary[para];
            return aktywny && w.poziom >= 0 && !s.powiadomione.poziom(w.poziom) &&
                           (w.opoznienie <= 0 || teraz > s.start.addSecs(static_cast<qint64>(w.opoznienie) * 60))
                       ? wartosc
                       : 0;
        };
        TKodyAlarmow k;
        k.alarm1 = due(Para::A1, alarm1 > 0, alarm1);
        k.alarm2 = due(Para::A2, alarm2 > 0, alarm2 + 2);
        k.alarm3 = due(Para::D1, alarm3 > 0, alarm3);
        k.alarm4 = due(Para::D2, alarm4 > 0, alarm4);
        k.pre1 = due(Para::P1, prealarm1 > 0, prealarm1);
        k.pre2 = due(Para::P2, prealarm2 > 0, prealarm2);
        k.drzwi = due(Para::DRZ, Drzwi, 5);
        // Taken before the transmission code is filled in: a failure may ride along with a due
        // alarm, but must not by itself send anything to these levels, which the track below is
        // for.
        const bool nalezne = k.cokolwiek();
        k.trans = pierwsze.trans;
        if (nalezne) {
            if (!w.adresmail.trimmed().isEmpty()) WyslijMailDoPoziomu(k, w.adresmail, w.poziom, p);
            if (!w.numergsm.trimmed().isEmpty()) WyslijSMSDoPoziomu(k, w.numergsm, w.poziom, p);
        }
        // The pause follows every row, sent or not, so a long list keeps the window alive;
        // readings that arrive here are queued.
        czekaj(pauzaWierszaMs);
    }

    // Transmission track over the system list 0 of the same kind.
    for (const WierszAdresu& w : adresy(grupy, 0, std::nullopt)) {
        const StanWystapienia& s = p.pary[Para::TR];
        TKodyAlarmow k;
        // Only level 0 rows count, and with them the comparison holds just while the alarm is at
        // -1, so list 0 is told once. The state is the one read at the start, so several addresses
        // at level 0 are all told in this call.
        if (kodbledu > 0 && aktywne[Para::TR] && s.poziom < w.poziom && w.poziom == 0) {
            k.trans = 6;
            // Two minutes are added to the level's own delay: with a delay of 0 the list is due
            // just after two minutes, ahead of the five that the general lists wait.
            if (teraz > s.start.addSecs(static_cast<qint64>(w.opoznienie + 2) * 60)) {
                if (!w.adresmail.trimmed().isEmpty() && u.WysylacMAILBledyTrans)
                    WyslijMailDoPoziomu(k, w.adresmail, w.poziom, p, true);
                if (!w.numergsm.trimmed().isEmpty() && u.WysylacSMSBledyTrans)
                    WyslijSMSDoPoziomu(k, w.numergsm, w.poziom, p, true);
            }
        }
        czekaj(pauzaWierszaMs);
    }
}
