// The engine's first call for a sensor after the start: the alarm notices of its open alarms that a
// stop of the program lost, found in the register and offered again (silnikpowiadomien.h).
//
// A notice handed over leaves a register row of status 0 with its address; its confirmation (an
// e-mail written, an SMS sent or dropped) a row without one, of the same channel and level (an SMS
// order merged with another level's confirms at the higher level). The register tells no alarm
// code, so a row counts for each open alarm of the sensor that had begun by its time.

#include "silnikpowiadomien.h"

#include "czaslokalny.h"
#include "dmbazy.h"
#include "wspolne.h"

#include <algorithm>
#include <tuple>

namespace {
int calk(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

// The pair of TDanePowiadomienia::pary a code belongs to (-1: no alarm code).
int paraKodu(int kod) {
    switch (kod) {
    case 1: case 2: return Para::A1;
    case 3: case 4: return Para::A2;
    case 5: return Para::DRZ;
    case 6: return Para::TR;
    case 9: case 10: return Para::P1;
    case 11: case 12: return Para::P2;
    case 21: case 22: return Para::D1;
    case 23: case 24: return Para::D2;
    default: return -1;
    }
}

// The member of TKodyAlarmow that carries the code.
void dodajKod(TKodyAlarmow& k, int kod) {
    switch (paraKodu(kod)) {
    case Para::A1: k.alarm1 = kod; break;
    case Para::A2: k.alarm2 = kod; break;
    case Para::DRZ: k.drzwi = 5; break;
    case Para::TR: k.trans = 6; break;
    case Para::P1: k.pre1 = kod - 8; break;
    case Para::P2: k.pre2 = kod - 10; break;
    case Para::D1: k.alarm3 = kod - 20; break;
    case Para::D2: k.alarm4 = kod - 22; break;
    default: break;
    }
}

// Stored times compare by their wall-clock fields, as the database compares them.
bool przed(const QDateTime& a, const QDateTime& b) {
    return a.date() < b.date() || (a.date() == b.date() && a.time() < b.time());
}

// The register rows of an alarm begun at `start`: from its start's fields, or, for a start inside the
// hour the clock repeats in autumn, from an hour before, since rows of the hour's second pass have
// fields before it.
QDateTime poczatekRejestru(const QDateTime& start) {
    const QDate d = start.date();
    const QTime t = start.time();
    return PozniejszeWystapieniePol(d, t) != CzasLokalnyZPol(d, t) ? PrzesunNaZegarze(d, t, -3600) : start;
}

struct WierszRejestru {
    QDateTime data;
    int typ = 0;  // 0 e-mail, 1 SMS
    QString adresat;
    int poziom = 0;
    int status = 0;
};

// At level 0 the register does not say whose notice it was: the address tells (a level-0 address of
// the sensor, the system list 0 for the transmission alarm, the alarm panel's number, else the
// general list).
enum class Rodzaj { Poziom, Systemowa, Centrala, Lista };

struct Ponowienie {
    int poziom = 0;
    QDateTime czas;  // when it was first handed over
    // Per carried code: the level and the recipients it tells of that alarm.
    std::map<int, std::pair<int, Powiadomione>> kody;
};
}  // namespace

void SilnikPowiadomien::ponowUtracone(int nr, const TDanePowiadomienia& p, const std::set<int>& aktywne) {
    struct Otwarty {
        int kod;
        StanWystapienia stan;
    };
    std::vector<Otwarty> otwarte;
    if (!qWystapieniaCzujnika_)
        qWystapieniaCzujnika_ = std::make_unique<ZapytanieBazy>(
            dm_.IBTransactionBrowse(), QStringLiteral("select ALARM, DATA_WYSTAPIENIA, POWIADOMIENIE, POWIADOMIONE "
                                                      "from WYSTAPIENIA_ALARMOW where NR_CZUJNIKA = :NR"));
    ZapytanieBazy& w = *qWystapieniaCzujnika_;
    w.zamknij();
    w.ustawParametr(QStringLiteral("NR"), nr);
    for (w.otworz(); !w.eof(); w.nastepny()) {
        const int kod = calk(w.pole(QStringLiteral("ALARM")));
        const QVariant pole = w.pole(QStringLiteral("POWIADOMIENIE"));
        const int poziom = pole.isNull() ? -1 : pole.toInt();
        Otwarty o{kod, {ChwilaStartu(nr, kod, w.pole(QStringLiteral("DATA_WYSTAPIENIA")).toDateTime()), poziom,
                        Powiadomione::zPola(w.pole(QStringLiteral("POWIADOMIONE")), poziom)}};
        dodajPamiec(nr, kod, o.stan, false);
        if (paraKodu(kod) >= 0) otwarte.push_back(o);
    }
    w.zamknij();
    for (const Otwarty& o : otwarte) otwarte_[{nr, o.kod}] = o.stan.start;
    if (otwarte.empty()) {
        przejrzane_.insert(nr);
        return;
    }

    QDateTime od;
    for (const Otwarty& o : otwarte)
        if (const QDateTime t = poczatekRejestru(o.stan.start); !od.isValid() || przed(t, od)) od = t;
    if (!qRejestrCzujnika_)
        qRejestrCzujnika_ = std::make_unique<ZapytanieBazy>(
            dm_.IBTransactionBrowse(), QStringLiteral("select DATA, TYP_WPISU, ADRESAT, POZIOM, STATUS from REJESTR_POW "
                                                      "where NR_CZUJNIKA = :NR and DATA >= :OD order by NR_WEW"));
    ZapytanieBazy& r = *qRejestrCzujnika_;
    r.zamknij();
    r.ustawParametr(QStringLiteral("NR"), nr);
    r.ustawParametr(QStringLiteral("OD"), od);
    std::vector<WierszRejestru> rejestr;
    for (r.otworz(); !r.eof(); r.nastepny())
        rejestr.push_back({r.pole(QStringLiteral("DATA")).toDateTime(), calk(r.pole(QStringLiteral("TYP_WPISU"))),
                           r.pole(QStringLiteral("ADRESAT")).toString(), calk(r.pole(QStringLiteral("POZIOM"))),
                           calk(r.pole(QStringLiteral("STATUS")))});
    r.zamknij();

    // Who the addresses of level 0 are, read when a lost notice of that level needs it.
    const bool grupy = p.uzywaGrupyAdr >= 1;
    std::optional<std::vector<WierszAdresu>> poziomu0, systemowej;
    std::optional<QString> centrala;
    std::optional<ListaOdbiorcow> listaMail, listaSMS;
    const auto naLiscie = [](const std::vector<WierszAdresu>& l, int typ, const QString& adresat) -> std::optional<QString> {
        for (const WierszAdresu& a : l)
            if (a.poziom == 0) {
                const QString& adres = typ == 0 ? a.adresmail : a.numergsm;
                if (!adres.trimmed().isEmpty() && adres.left(50) == adresat) return adres;
            }
        return std::nullopt;
    };
    // The register keeps an address's first 50 characters: the whole one from where it stands.
    const auto rozpoznaj = [&](const WierszRejestru& u, int kod) -> std::optional<std::pair<Rodzaj, QString>> {
        if (u.poziom > 0) return std::pair{Rodzaj::Poziom, u.adresat};
        if (u.typ == 1) {
            if (!centrala) centrala = numerCentrali(nr);
            if (!centrala->isEmpty() && centrala->left(50) == u.adresat) return std::pair{Rodzaj::Centrala, *centrala};
        }
        if (!poziomu0) poziomu0 = adresy(grupy, grupy ? p.uzywaGrupyAdr : nr, 0);
        if (const auto a = naLiscie(*poziomu0, u.typ, u.adresat)) return std::pair{Rodzaj::Poziom, *a};
        if (kod == 6) {
            if (!systemowej) systemowej = adresy(grupy, 0, 0);
            if (const auto a = naLiscie(*systemowej, u.typ, u.adresat)) return std::pair{Rodzaj::Systemowa, *a};
        }
        std::optional<ListaOdbiorcow>& lista = u.typ == 0 ? listaMail : listaSMS;
        if (!lista) lista = CzytajListeOdbiorcow(u.typ == 0 ? ListyOdbiorcow::Email : ListyOdbiorcow::SMS);
        for (const QString& linia : lista->linie)
            if (linia.left(50) == u.adresat) return std::pair{Rodzaj::Lista, linia};
        // An address cut in the register and no longer on the list cannot be told again.
        if (u.adresat.size() >= 50) return std::nullopt;
        return std::pair{Rodzaj::Lista, u.adresat};
    };
    // An order still waiting in the queue is not lost.
    const auto czeka = [&](int kod, const QDateTime& start, const QString& numer) {
        return std::any_of(kolejka_.rozkazy().begin(), kolejka_.rozkazy().end(), [&](const RozkazSMS& o) {
            if (o.nr_czuj != nr || o.telefon != numer.left(30)) return false;
            const auto s = o.starty.find(kod);
            return s != o.starty.end() && TeSameAlarmy({*s}, {{kod, start}});
        });
    };

    // Per channel, recipient kind and address: one notice.
    std::map<std::tuple<int, Rodzaj, QString>, Ponowienie> ponowienia;
    for (const Otwarty& o : otwarte) {
        const QDateTime prog = poczatekRejestru(o.stan.start);
        const bool trwa = aktywne.count(o.kod) > 0;
        std::set<int> potwierdzoneMaile;
        int potwierdzoneSMS = -1;  // the highest level of an SMS confirmed, sent or dropped
        for (const WierszRejestru& u : rejestr) {
            if (przed(u.data, prog)) continue;
            if (u.typ == 0 && u.status == 2) potwierdzoneMaile.insert(u.poziom);
            if (u.typ == 1 && (u.status == 1 || u.status == 2 || u.status == 5))
                potwierdzoneSMS = std::max(potwierdzoneSMS, u.poziom);
        }
        for (const WierszRejestru& u : rejestr) {
            if (przed(u.data, prog) || u.status != 0 || (u.typ != 0 && u.typ != 1)) continue;
            if (u.typ == 0 ? potwierdzoneMaile.count(u.poziom) > 0 : potwierdzoneSMS >= u.poziom) continue;
            if (u.typ == 1 && czeka(o.kod, o.stan.start, u.adresat)) continue;
            const auto kto = rozpoznaj(u, o.kod);
            if (!kto) continue;
            const auto& [rodzaj, adres] = *kto;
            Powiadomione znak;
            if (rodzaj == Rodzaj::Poziom) znak.dodajPoziom(u.poziom);
            if (rodzaj == Rodzaj::Lista) (u.typ == 0 ? znak.listaMail : znak.listaSMS) = true;
            if (rodzaj == Rodzaj::Systemowa) (u.typ == 0 ? znak.systemowaMail : znak.systemowaSMS) = true;
            // The panel's command switches its output on for a while: not for an alarm that is over.
            // While an alarm lasts, the first notification and the escalation offer again what its
            // row does not store as told (the panel while nobody is told).
            if (rodzaj == Rodzaj::Centrala ? !trwa || o.stan.poziom < 0 : trwa && !o.stan.powiadomione.zawiera(znak))
                continue;
            Ponowienie& n = ponowienia[{u.typ, rodzaj, adres}];
            if (!n.czas.isValid() || przed(u.data, n.czas)) n.czas = u.data;
            n.poziom = std::max(n.poziom, u.poziom);
            auto& [poziom, powiadamia] = n.kody.try_emplace(o.kod, -1, Powiadomione()).first->second;
            poziom = std::max(poziom, u.poziom);
            powiadamia.dodaj(znak);
        }
    }
    przejrzane_.insert(nr);
    if (ponowienia.empty()) return;

    QStringList wyslane;
    for (const auto& [klucz, n] : ponowienia) {
        const auto& [typ, rodzaj, adres] = klucz;
        if (typ == 0 ? !ustawienia.WysylacPocztaAlarmy
                     : !ustawienia.WysylacGSM || (rodzaj == Rodzaj::Centrala && !ustawienia.wywylacalarmowa))
            continue;
        TDanePowiadomienia q = p;
        TKodyAlarmow k;
        Powiadomione powiadamia;
        for (const auto& [kod, znak] : n.kody) {
            for (const Otwarty& o : otwarte)
                if (o.kod == kod) q.pary[paraKodu(kod)] = o.stan;
            dodajKod(k, kod);
            powiadamia.dodaj(znak.second);
        }
        if (typ == 0 && rodzaj == Rodzaj::Lista)
            przekazMail(adres, UsunPolskieZnaki(teksty.tematMailaListy(q, n.czas)),
                        UsunPolskieZnaki(teksty.trescMailaListy(k, q, n.czas)).split(QStringLiteral("\r\n")), k, 0, q,
                        powiadamia);
        else if (typ == 0)
            przekazMailPoziomu(k, adres, n.poziom, q, powiadamia, n.czas);
        else if (rodzaj == Rodzaj::Centrala)
            zlecCentrali(k, q, adres);
        else
            zlecSMS(k, adres, n.poziom, q, powiadamia,
                    rodzaj == Rodzaj::Lista ? teksty.trescSMSListy(k, q, n.czas) : teksty.trescSMSPoziomu(k, q, n.czas));
        // An alarm that has ended counts them told for its end notice, which follows in this call.
        for (const auto& [kod, znak] : n.kody)
            for (const Otwarty& o : otwarte)
                if (o.kod == kod && !aktywne.count(kod)) wstrzymaj(nr, {{kod, o.stan.start}}, znak.first, znak.second);
        wyslane << (typ == 0 ? QStringLiteral("e-mail do ") : QStringLiteral("SMS do ")) + adres;
    }
    if (!wyslane.isEmpty())
        LogujSystem(QString::fromUtf8("Powiadomienia, czujnik %1: po starcie programu ponowione powiadomienia o "
                                      "alarmie utracone przy jego zatrzymaniu: %2")
                        .arg(nr)
                        .arg(wyslane.join(QStringLiteral(", "))));
}
