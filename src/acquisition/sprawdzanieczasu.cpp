/*
 * Reads the clocks of the active controllers, compares them with local time and sets those that
 * are too far off. SprawdzCzasWCentralkach loads the rows and starts pracuj on its own thread,
 * which does the device exchanges and fills wyniki_ but writes nothing to the database. It then
 * queues zakoncz, which joins the thread and stores the results. The join must come before wyniki_
 * or przerwany_ is read, since neither has a lock. koniecPrzebiegu moves the due time only when no
 * clock was found wrong, and dalej lets the scheduler carry on.
 */
#include "sprawdzanieczasu.h"

#include "czaslokalny.h"
#include "komendyqvdl.h"
#include "ramkaurzadzenia.h"
#include "polaczeniebazy.h"
#include "ponowferox.h"
#include "ponowklempos.h"
#include "ponowkrd.h"
#include "ponowomnibloc.h"
#include "ponowqvdl.h"
#include "ponowradio.h"
#include "ponowztw.h"
#include "ponowzq.h"
#include "przerwaniewymiany.h"
#include "rekordy.h"
#include "wspolne.h"
#include "zegar.h"
#include "wywolaniewtoku.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <cstdlib>
#include <memory>

namespace {
int IntKolumny(ZapytanieBazy& q, const char* n) { return q.pole(QLatin1String(n)).toInt(); }
}  // namespace

// A type not listed here gets two empty functions, and calling an empty std::function throws, so
// pracuj tests each one before use.
OperacjeCzasu OperacjeCzasuCentralki(int typ) {
    OperacjeCzasu o;
    switch (typ) {
    case 0:
        o.odczytaj = [](QDateTime& c, uint8_t a, TParamTrans t) {
            QByteArray rejestry;
            const KodWynikuKomunikacji k = OdczytajRejestryQVDLPonow(rejestry, a, t);
            if (k != 0) return k;
            // A register block without a valid date counts as a failed read.
            return DekodujDateUrzadzenia(c, rejestry) ? KodWynikuKomunikacji(0) : KodWynikuKomunikacji(1);
        };
        o.ustaw = [](const QDateTime& c, uint8_t a, TParamTrans t) { return ZapiszCzasCentralkiQVDLPonow(c, a, t); };
        break;
    case 1:
        o.odczytaj = [](QDateTime& c, uint8_t a, TParamTrans t) { return OdczytajCzasCentralkiRadiowejPonow(c, a, t); };
        o.ustaw = [](const QDateTime& c, uint8_t a, TParamTrans t) {
            // The clock of a radio controller is set only after its flash is unlocked.
            const KodWynikuKomunikacji k = OdblokujFlashRadioPonow(a, t);
            if (k != 0) return k;
            QDateTime cz = c;
            return ZapiszCzasCentralkiRadiowejPonow(cz, a, t);
        };
        break;
    case 2:
        o.odczytaj = [](QDateTime& c, uint8_t a, TParamTrans t) { return OdczytajCzasKlemposPonow(c, a, t); };
        o.ustaw = [](const QDateTime& c, uint8_t a, TParamTrans t) { return ZapiszCzasKlemposPonow(c, a, t); };
        break;
    case 3:
        o.odczytaj = [](QDateTime& c, uint8_t a, TParamTrans t) {
            TDaneQVT d;
            TDaneQVSA sa;
            // This type has no separate clock read here: the time comes with a full reading, whose
            // other values are dropped.
            const KodWynikuKomunikacji k = OdczytajQVSAPonow(d, sa, a, t, 1);
            if (k == 0) c = sa.DataCzas;
            return k;
        };
        o.ustaw = [](const QDateTime& c, uint8_t a, TParamTrans t) { return ZapiszCzasCentralkiQVSAPonow(c, a, t); };
        break;
    case 4:
        o.odczytaj = [](QDateTime& c, uint8_t a, TParamTrans t) { return OdczytajCzasKRDPonow(c, a, t, true); };
        o.ustaw = [](const QDateTime& c, uint8_t a, TParamTrans t) { return ZapiszCzasKRDPonow(c, a, t, true); };
        break;
    case 5:
        o.odczytaj = [](QDateTime& c, uint8_t a, TParamTrans t) { return OdczytajCzasFEROX02Ponow(c, a, t); };
        o.ustaw = [](const QDateTime& c, uint8_t a, TParamTrans t) { return ZapiszCzasFEROX02Ponow(c, a, t); };
        break;
    case 8:
        // Same calls as type 1, but without the flash unlock before the write.
        o.odczytaj = [](QDateTime& c, uint8_t a, TParamTrans t) { return OdczytajCzasCentralkiRadiowejPonow(c, a, t); };
        o.ustaw = [](const QDateTime& c, uint8_t a, TParamTrans t) {
            QDateTime cz = c;
            return ZapiszCzasCentralkiRadiowejPonow(cz, a, t);
        };
        break;
    case 11:
        o.odczytaj = [](QDateTime& c, uint8_t a, TParamTrans t) { return OdczytajCzasZQTVPonow(c, a, t); };
        o.ustaw = [](const QDateTime& c, uint8_t a, TParamTrans t) { return ZapiszCzasZQTVPonow(c, a, t); };
        break;
    case 12:
    case 14:
        // These types read the clock through the radio call but set it through the Omnibloc one.
        o.odczytaj = [](QDateTime& c, uint8_t a, TParamTrans t) { return OdczytajCzasCentralkiRadiowejPonow(c, a, t); };
        o.ustaw = [](const QDateTime& c, uint8_t a, TParamTrans t) {
            QDateTime cz = c;
            return ZapiszCzasCentralkiOmniblocPonow(cz, a, t);
        };
        break;
    default:
        break;
    }
    return o;
}

SprawdzanieCzasu::SprawdzanieCzasu(Harmonogram& harmonogram, PolaczenieBazy& baza,
                                   std::function<void(int, int, int, TParamTrans, const QDateTime&)> pokazRoznice,
                                   QObject* rodzic)
    : QObject(rodzic), h_(harmonogram), baza_(baza), pokazRoznice_(std::move(pokazRoznice)) {}

SprawdzanieCzasu::~SprawdzanieCzasu() {
    // The run ends after the controller at hand, not after all of them.
    zatrzymaj_ = true;
    // The worker uses this object, so it must end first; destroying a joinable std::thread would
    // also terminate the program. A zakoncz still queued is dropped with the object, so its
    // results are not stored.
    if (watek_.joinable()) watek_.join();
}

// The order by controller number is also the order of checking. Database errors pass to the caller
// as BladBazy.
std::vector<SprawdzanieCzasu::Centralka> SprawdzanieCzasu::aktywne() {
    std::vector<Centralka> lista;
    ZapytanieBazy q(baza_.przegladanie(),
                    QStringLiteral("select * from CENTRALKI where AKTYWNY = 1 order by NR_CENTRALKI"));
    for (q.otworz(); !q.eof(); q.nastepny()) {
        Centralka c;
        c.nr = IntKolumny(q, "NR_CENTRALKI");
        c.typ = IntKolumny(q, "TYP_CENTRALKI");
        c.adres = IntKolumny(q, "ADRESRS485");
        c.t.port = IntKolumny(q, "NR_PORTU");
        c.t.predkosc = IntKolumny(q, "PREDKOSC_TRANS");
        c.nrSeryjny = uint32_t(IntKolumny(q, "NR_SERYJNY"));
        c.wersja = uint32_t(IntKolumny(q, "WERSJA_SOFT"));
        c.flaga = IntKolumny(q, "ROZNICA_CZASU");
        lista.push_back(c);
    }
    q.zamknij();
    return lista;
}

void SprawdzanieCzasu::SprawdzCzasWCentralkach() {
    if (trwa_) return;
    std::vector<Centralka> lista;
    try {
        lista = aktywne();
    } catch (const BladBazy&) {
        return;  // the due time stays: the next pass tries again
    }
    if (h_.TrybPracy == 2) {
        // A network client only reads what the direct-mode workstation stored.
        bool zly = false;
        // One stored flag of 1 is enough to keep the check due.
        for (const Centralka& c : lista) zly = zly || c.flaga == 1;
        koniecPrzebiegu(zly);
        return;
    }
    // Modes other than 1 and 2 exchange nothing and count as a run without a wrong clock, so the
    // next check is an hour away.
    if (h_.TrybPracy != 1) {
        koniecPrzebiegu(false);
        return;
    }
    // One user of the lines at a time: a polling thread or a device window has them now, and the
    // check stays due for a later pass.
    if (h_.JestWatek || h_.JestWyszukiwanie) return;
    if (watek_.joinable()) watek_.join();
    trwa_ = true;
    h_.JestSprawdzanieCzasu = true;
    wyniki_.clear();
    // Cleared before the thread starts: a stop request left from earlier would end the new run
    // before its first controller.
    zatrzymaj_ = false;
    przerwany_ = false;
    // The list, the memo and the settings are copied into the thread, so changes on the GUI side
    // during the run do not reach it.
    watek_ = std::thread(&SprawdzanieCzasu::pracuj, this, std::move(lista), memosprawdzoneCentralki,
                         dopuszczalnaRoznicaCzasu.load(), UDPInterface.isEmpty());
}

void SprawdzanieCzasu::pracuj(std::vector<Centralka> lista, QStringList memo, int roznica, bool bezUdp) {
    // A hold cuts the exchange at hand short; what that controller gave by then is dropped below.
    const WarunekPrzerwaniaWatku przerwanie(
        [this] { return zatrzymaj_.load() || (Fkomunikacja && Fkomunikacja->KoniecPracy); });
    for (const Centralka& c : lista) {
        if (Fkomunikacja && Fkomunikacja->KoniecPracy) break;
        if (zatrzymaj_) {
            przerwany_ = true;
            break;
        }
        Wynik w;
        w.nr = c.nr;
        w.c = c;
        const uint8_t a = uint8_t(c.adres);
        if (c.typ == 12 || c.typ == 14) {
            // Skipped without a Wynik, so the stored flag and version of this controller stay as
            // they are.
            if (c.t.port == -100 && bezUdp) continue;
            uint32_t wersja = 0, nrSeryjny = c.nrSeryjny;
            // A failed firmware read leaves w.wersja empty and does not prevent the clock check
            // below.
            if (OdczytajSoftOmniblocPonow(wersja, nrSeryjny, a, c.t, c.typ) == 0 && wersja != c.wersja) w.wersja = wersja;
        }
        const OperacjeCzasu o = OperacjeCzasuCentralki(c.typ);
        QDateTime czas;
        // When the clock cannot be read, w.zly stays empty, which is not the same as false: the
        // stored flag is then left alone.
        if (o.odczytaj && o.odczytaj(czas, a, c.t) == 0 && czas.date().isValid() && czas.time().isValid()) {
            // A clock showing a time the local clock skipped is wrong however close that time taken
            // forward would lie (an hour slow, 02:30 taken forward reads as 03:30).
            const bool wLuce = PolaWLuce(czas.date(), czas.time());
            // wLuce has to be worked out before this, because the conversion moves a skipped time
            // forward and hides it.
            czas = CzasLokalnyZPol(czas);
            w.czasCentralki = czas;
            const QDateTime teraz = Zegar::teraz();
            const qint64 roznicaMs = std::llabs(teraz.msecsTo(czas));
            bool zly = false;
            // With a limit of 5 minutes, a difference of 300000 ms is accepted and 300001 ms leads
            // to a set. A clock that was set successfully counts as right; it is wrong only if the
            // set failed or the type has none. The cast comes before the multiplication so that a
            // large limit cannot overflow int.
            if (wLuce || roznicaMs > qint64(roznica) * 60000) zly = !o.ustaw || o.ustaw(Zegar::teraz(), a, c.t) != 0;
            w.zly = zly;
            // A controller already in the memo is still recorded as wrong, but opens no second
            // window and does not end the run.
            if (zly && !memo.contains(QString::number(c.nr))) w.okno = true;
        }
        if (zatrzymaj_) {
            przerwany_ = true;
            break;
        }
        wyniki_.push_back(w);
        // Later controllers wait for the next pass, where the memo lets the run go past this one.
        if (w.okno) break;
    }
    // trwa_ stays true until the object's own thread handles this call, so no second run can start
    // in between.
    QMetaObject::invokeMethod(this, "zakoncz", Qt::QueuedConnection);
}

void SprawdzanieCzasu::zakoncz() {
    if (watek_.joinable()) watek_.join();
    bool zly = false;
    for (const Wynik& w : wyniki_) {
        // Tests whether a version is present, not whether it is nonzero.
        if (w.wersja)
            zapiszCentralke(w.nr, QStringLiteral("wersji oprogramowania"),
                            QStringLiteral("update CENTRALKI set WERSJA_SOFT = :W where NR_CENTRALKI = :N"),
                            qint64(*w.wersja));
        // Also a test for presence: a clock found right holds false and goes on, so that its flag
        // is written as 0.
        if (!w.zly) continue;
        RoznicaCzasuWCentralce(w.nr, *w.zly, true);
        zly = zly || *w.zly;
        if (w.okno) {
            // This entry is the last in wyniki_, because pracuj stops after it, so the return
            // below skips no result.
            memosprawdzoneCentralki << QString::number(w.nr);
            // Both run flags go down before the window callback, so code called from it sees no
            // run under way.
            trwa_ = false;
            h_.JestSprawdzanieCzasu = false;
            if (pokazRoznice_) pokazRoznice_(w.nr, w.c.typ, w.c.adres, w.c.t, w.czasCentralki);
            // The due time stays: the next pass checks again.
            dalej();
            return;
        }
    }
    trwa_ = false;
    h_.JestSprawdzanieCzasu = false;
    // A run stopped by a hold has not seen every controller: the check stays due.
    if (!przerwany_) koniecPrzebiegu(zly);
    // The pass that started the check goes on with its polling cycle.
    dalej();
}

// Only raises the flag and returns at once; the worker may still be busy, so a caller that needs
// the line must also call CzekajNaKoniec.
void SprawdzanieCzasu::Zatrzymaj() { zatrzymaj_ = true; }

// Blocking here without an event loop would never end, since trwa_ is cleared by zakoncz on this
// same thread. zakoncz also calls dalej, so the follow-up work can run inside this wait.
void SprawdzanieCzasu::CzekajNaKoniec() {
    if (!trwa_) return;
    // The worker's end reaches this thread as a queued call: the loop lets it in.
    QEventLoop petla;
    // Declared after petla, so it is destroyed first and its handler cannot use a loop that is
    // gone.
    QTimer sprawdz;
    connect(&sprawdz, &QTimer::timeout, &petla, [this, &petla] {
        if (!trwa_) petla.quit();
    });
    sprawdz.start(20);
    petla.exec(ZdarzeniaPetli());
}

// A poSprawdzeniu that is set replaces UruchomCykl, so it has to start the polling cycle itself if
// one is wanted.
void SprawdzanieCzasu::dalej() {
    if (poSprawdzeniu)
        poSprawdzeniu();
    else
        h_.UruchomCykl();
}

// After a wrong clock both the due time and the memo stay: the next pass checks again without
// reopening the same window. A good run clears the memo, so a later fault opens a window again.
void SprawdzanieCzasu::koniecPrzebiegu(bool bylZly) {
    if (bylZly) return;
    h_.NastepneSprawdzenieCzasuWCentralkach = Zegar::teraz().addSecs(3600);
    memosprawdzoneCentralki.clear();
}

bool SprawdzanieCzasu::RoznicaCzasuWCentralce(int nr_centralki, bool jest, bool zapisz) {
    if (!zapisz) return true;
    return zapiszCentralke(nr_centralki, QStringLiteral("stanu zegara"),
                           QStringLiteral("update CENTRALKI set ROZNICA_CZASU = :W where NR_CENTRALKI = :N"), jest ? 1 : 0);
}

// The statement passed in must use the parameters :W for the value and :N for the controller. A
// refused write and a thrown BladBazy end in the same log line and false.
bool SprawdzanieCzasu::zapiszCentralke(int nr, const QString& co, const QString& sql, const QVariant& wartosc) {
    std::unique_ptr<BladBazy> blad;
    try {
        ZapytanieBazy q(baza_.edycja(), sql);
        q.ustawParametr(QStringLiteral("W"), wartosc);
        q.ustawParametr(QStringLiteral("N"), nr);
        if (WykonajZapisZBledem(q, blad)) {
            // The set holds controllers, not kinds of write: if the flag of controller 7 was
            // refused, an accepted version write for 7 also ends the refusal.
            if (nieZapisane_.erase(nr) > 0)
                LogujSystem(QStringLiteral("Sprawdzanie czasu, centralka %1: zapis w bazie danych przywrócony").arg(nr));
            return true;
        }
    } catch (const BladBazy& e) {
        // Copied because the caught error ends with this handler, while the log line below still
        // needs its text.
        blad = std::make_unique<BladBazy>(e);
    }
    // insert reports true only for a number not yet in the set, so repeated refusals stay silent
    // until a write succeeds.
    if (nieZapisane_.insert(nr).second)
        LogujSystem(QStringLiteral("Sprawdzanie czasu, centralka %1: nie zapisano %2 w bazie danych (%3)")
                        .arg(nr)
                        .arg(co, blad ? blad->komunikat().simplified() : QString()));
    return false;
}
