// Record downloads of the wired controllers by the polling thread: when each is due, the status
// texts when too many records wait, the automatic QVSA reset, and the per-family stamps.

#include "flagiodczytu.h"
#include "komendyqvdl.h"
#include "mostdookna.h"
#include "odczytyrejestratorow.h"
#include "ponowferox.h"
#include "ponowqvdl.h"
#include "rejestracjeprzewodowe.h"
#include "watekodczytu.h"
#include "wspolne.h"
#include "zegar.h"

// Decides, each time the polling thread visits a sensor, whether the records waiting in its
// controller are downloaded now. DecyzjeRejestracji routes a good status read to the cable or QVSA
// decision, while the FEROX and KRD methods are entered on their own. Past its checks of record
// count, range or elapsed time, each path runs PobieranieRejestracji on the thread's own
// connection, hands the result to PoPobraniu and sets its family's flag if the download was
// complete. ZapiszZnacznikiRodzin later turns the flags into stamps; until it runs, further
// controllers of the family are still judged by the old stamp.
UstawieniaRejestracjiWatku& UstawieniaRejestracji() {
    static UstawieniaRejestracjiWatku u;
    return u;
}

// The limit itself counts as elapsed: for 10 minutes, 599999 ms gives false and 600000 ms true.
// Widening to qint64 before multiplying keeps large settings from overflowing int. A stamp ahead
// of the clock gives a negative difference, so nothing is due until the clock catches up.
bool MinelyMinuty(qint64 znacznik, int minuty, const QDateTime& teraz) {
    return teraz.toMSecsSinceEpoch() - znacznik >= qint64(minuty) * 60000;
}

namespace {
// Type 9 is left out because DecyzjeRejestracji sends it to the QVSA path.
bool TypKablowej(int typ) {
    return (typ >= 1 && typ <= 4) || typ == 8 || typ == 16 || typ == 17 || (typ >= 105 && typ <= 108);
}

// Switches and limits of the sensor at a position of a controller; nr 0 when there is none.
ProgiCzujnika CzujnikWCentralce(TDMwatek& dm, int nrCentralki, int wCentr) {
    ProgiCzujnika p;
    // This is the data module's shared query, closed on entry and on exit, so a caller must not be
    // in the middle of reading its own result from it. If several rows match, the first one is
    // taken.
    auto& q = dm.IBQuery1;
    q.zamknij();
    q.ustawSql(QStringLiteral("select NR_CZUJNIKA, ALARM_T_AKTYWNY, ALARM_H_AKTYWNY, ALARM_T_MIN, ALARM_T_MAX, "
                              "ALARM_H_MIN, ALARM_H_MAX from CZUJNIKI where NR_CENTRALKI = :NR_CENTRALKI "
                              "and PODLDOCENTRLI = 1 and NR_W_CENTRALCE = :NR_W_CENTRALCE"));
    q.ustawParametr(QStringLiteral("NR_CENTRALKI"), nrCentralki);
    q.ustawParametr(QStringLiteral("NR_W_CENTRALCE"), wCentr);
    q.otworz();
    if (!q.eof()) {
        p.nr = q.pole(QStringLiteral("NR_CZUJNIKA")).toInt();
        p.alarmT = q.pole(QStringLiteral("ALARM_T_AKTYWNY")).toInt();
        p.alarmH = q.pole(QStringLiteral("ALARM_H_AKTYWNY")).toInt();
        p.tMin = q.pole(QStringLiteral("ALARM_T_MIN")).toDouble();
        p.tMax = q.pole(QStringLiteral("ALARM_T_MAX")).toDouble();
        p.hMin = q.pole(QStringLiteral("ALARM_H_MIN")).toDouble();
        p.hMax = q.pole(QStringLiteral("ALARM_H_MAX")).toDouble();
    }
    q.zamknij();
    return p;
}
}  // namespace

// Asked by the cable and QVSA decisions; CzytajRejestracjeKRD tests the first and last of these
// conditions itself.
bool TMyThread::PobieranieRejestracjiDozwolone() const {
    return !stan_.PierwszyOdczytPoUrucomieniu && AutomatycznyOdczytRejestracji &&
           UstawieniaRejestracji().AutomatycznyOdczytKabla;
}

// Copies the limits of the sensor the thread is on now, so it must be called before the thread
// moves on. Set 1 of the thread's alarm fields is temperature, set 2 humidity.
ProgiCzujnika TMyThread::ProgiWatku() const {
    ProgiCzujnika p;
    p.nr = nr;
    p.alarmT = alarm1ak;
    p.alarmH = alarm2ak;
    p.tMin = alarm1min;
    p.tMax = alarm1max;
    p.hMin = alarm2min;
    p.hMax = alarm2max;
    return p;
}

// Does nothing while no hook is set. The hook is captured by reference, which holds because it
// lives in the static settings; the text is captured by copy.
void TMyThread::KomunikatStatusu(const QString& tekst) {
    const auto& hak = UstawieniaRejestracji().tekstStatusu;
    if (!hak) return;
    const QString t = Nazwa_centralki + QLatin1Char(' ') + tekst;
    most_.WywolajSynchronicznie([&hak, t] { hak(t); });
}

void TMyThread::PoPobraniu(const WynikPobierania& w) {
    // Nothing the window would name passes unseen here: the system log keeps it (a log that cannot be
    // written is passed over).
    if (w.bladBazy)
        LogujSystem(QStringLiteral("Rejestracje centralki %1 nie zapisane w bazie, zostały w centralce: %2")
                        .arg(Nazwa_centralki, w.opisBledu));
    if (w.bladPliku)
        LogujSystem(QStringLiteral("Rejestracje centralki %1 nie dopisane do pliku data/%2").arg(Nazwa_centralki, w.plikDanych));
    // An incomplete download still passes here when some of its pages were committed. With no new
    // reading there is no earliest time to merge.
    if (w.zapisanychOdczytow <= 0) return;
    std::lock_guard l(wynikBlokada_);
    FbylyRejestracje = true;
    // Keeps the earliest time over several downloads: after 10:00, a result of 09:30 moves the
    // start back, and a later 09:45 leaves it there.
    if (!FDataStartRejestracji.isValid() || w.najwczesniejsza < FDataStartRejestracji)
        FDataStartRejestracji = w.najwczesniejsza;
}

// One clock reading serves all families. A family whose flag is unset keeps its old stamp and so
// stays due.
void TMyThread::ZapiszZnacznikiRodzin() {
    const qint64 teraz = Zegar::teraz().toMSecsSinceEpoch();
    auto& u = UstawieniaRejestracji();
    if (BylopytanieKabla) u.OstatniePytanieKabla = teraz;
    if (bylopytanieQVSA) u.OstatniePytanieQVSA = teraz;
    if (bylopytanieKRD) u.OstatniePytanieKRD = teraz;
    if (bylopytanieFEROX) u.OstatniePytanieFEROX = teraz;
}

void TMyThread::DecyzjeRejestracji() {
    // After a failed read the status answer cannot be relied on for a byte count.
    if (blad != Kod::OK) return;
    // One QVSA download covers both sensors, so it is started from position 1 alone; DecyzjaQVSA
    // looks up the second.
    if (typ == 9 && wCentr == 1) {
        DecyzjaQVSA(regAdresQVSA_);
    } else if (TypKablowej(typ) && wCentr != 0) {
        const StatusSterownika& s = FListaOdczytowRejQVDL[size_t(adres) & 0xFF];
        const int bajty = int(BajtyRejestracjiQVDL(s.odp, wCentr));
        if (bajty > 0) DecyzjaKablowa(bajty);
    }
}

void TMyThread::DecyzjaKablowa(int bajty) {
    auto& u = UstawieniaRejestracji();
    if (!u.AutomatycznyOdczytKabla || bajty <= 0) return;
    // The count is kept before the limit and time checks, so it is up to date even when no
    // download follows. A cable record takes 8 bytes: 80 bytes give 10 records.
    d.ile_rej = bajty / 8;
    // Tested before the elapsed time, so the text appears at each visit while too many records
    // wait. A count equal to the limit is still downloaded.
    if (bajty / 8 > u.MAXREJESTRACJI) {
        KomunikatStatusu(QStringLiteral("QVDL - odczyt automatyczny wstrzymany - za dużo rejestracji w centralce. "
                                        "Wykonaj odczyt ręczny"));
        return;
    }
    if (!PobieranieRejestracjiDozwolone()) return;
    if (!MinelyMinuty(u.OstatniePytanieKabla, u.COIleCzytacRejestracjeKabel, Zegar::teraz())) return;

    // An analog module's first device is downloaded through its partner, which stores both channels.
    int partner = 0;
    auto& q = dm->IBQuery1;
    q.zamknij();
    q.ustawSql(QStringLiteral("select NR_CZUJNIKA, NUMER_URZADZENIA from CZUJNIKI where NR_CZUJNIKA = :NR"));
    q.ustawParametr(QStringLiteral("NR"), nr);
    q.otworz();
    const QString numerUrzadzenia = q.eof() ? QString() : q.pole(QStringLiteral("NUMER_URZADZENIA")).toString();
    q.zamknij();
    if (typ == 8) {
        // Leaves without setting the family's flag; the records wait for the visit to the other
        // device at this position.
        if (numerUrzadzenia == QLatin1String("1")) return;
        // Finds the other sensor of the same module by its shared position. If there is none,
        // partner stays 0 and the second channel has nowhere to be stored.
        q.ustawSql(QStringLiteral("select NR_CZUJNIKA from CZUJNIKI where NR_CENTRALKI = :NR_CENTRALKI and "
                                  "TYP_CZUJNIKA = :TYP and PODLDOCENTRLI = 1 and NR_W_CENTRALCE = :W and "
                                  "NR_CZUJNIKA <> :NR"));
        q.ustawParametr(QStringLiteral("NR_CENTRALKI"), NR_CENTRALKI);
        q.ustawParametr(QStringLiteral("TYP"), int(typ));
        q.ustawParametr(QStringLiteral("W"), wCentr);
        q.ustawParametr(QStringLiteral("NR"), nr);
        q.otworz();
        if (!q.eof()) partner = q.pole(QStringLiteral("NR_CZUJNIKA")).toInt();
        q.zamknij();
    }
    // Of the types TypKablowej accepts, this leaves 3, 4, 8, 16, 107 and 108 with humidity.
    const bool wilgotnosc = !(typ == 1 || typ == 2 || typ == 17 || typ == 105 || typ == 106);
    // The empty stop check means that this download, once started, runs to its end or to a
    // failure.
    PobieranieRejestracji p(dm->IBDatabase1, [this](int n, const QDateTime& c) {
        return dm->SprawdzPlanowaneWylaczeniaCzuj(n, c);
    }, nullptr);
    const WynikPobierania w = p.QVDL({uint8_t(adres), t, NR_CENTRALKI}, wCentr, bajty, typ, ProgiWatku(), partner,
                                     d.podzielnik1, d.podzielnik2, wilgotnosc);
    PoPobraniu(w);
    if (w.kompletne) BylopytanieKabla = true;
}

void TMyThread::DecyzjaQVSA(int bajty) {
    auto& u = UstawieniaRejestracji();
    d.ile_rej = bajty / 11;
    if (!u.AutomatycznyOdczytKabla || bajty <= 0) return;
    // The reset comes before the limit, permission and time checks, so it does not wait for a
    // download to be due, and this visit then downloads nothing. With a reset count of 500 and a
    // limit of 300, 400 records bring the pause text and 501 the reset.
    if (u.QVSAAutoREeset && bajty / 11 > u.QVSAResetCount) {
        ResetujQVSAPonow(uint8_t(adres), t);
        KomunikatStatusu(QStringLiteral("Centralka została zresetowana"));
        return;
    }
    if (bajty / 11 > u.MAXREJESTRACJI) {
        KomunikatStatusu(QStringLiteral("QVSA - odczyt automatyczny wstrzymany - za dużo rejestracji w centralce. "
                                        "Wykonaj odczyt ręczny"));
        return;
    }
    if (!PobieranieRejestracjiDozwolone()) return;
    if (!MinelyMinuty(u.OstatniePytanieQVSA, u.COIleCzytacRejestracjeQVSA, Zegar::teraz())) return;
    const ProgiCzujnika drugi = CzujnikWCentralce(*dm, NR_CENTRALKI, 2);
    PobieranieRejestracji p(dm->IBDatabase1, [this](int n, const QDateTime& c) {
        return dm->SprawdzPlanowaneWylaczeniaCzuj(n, c);
    }, nullptr);
    const WynikPobierania w = p.QVSA({uint8_t(adres), t, NR_CENTRALKI}, bajty, ProgiWatku(), drugi);
    PoPobraniu(w);
    if (w.kompletne) bylopytanieQVSA = true;
}

void TMyThread::SprawdzRejestracjeFEROX() {
    auto& u = UstawieniaRejestracji();
    int32_t bajty = 0;
    // The count is asked of the regulator itself here, not taken from a status answer; if that
    // fails, the previous ile_rej stands.
    if (OdczytajIloscProbekFEROXPonow(bajty, uint8_t(adres), t) != Kod::OK) return;
    d.ile_rej = bajty / 11;
    if (d.ile_rej <= u.COIleCzytacRejestracjeKabel) return;
    if (bajty / 11 > u.MAXREJESTRACJI) {
        KomunikatStatusu(QStringLiteral("FEROX - odczyt automatyczny wstrzymany - za dużo rejestracji w centralce. "
                                        "Wykonaj odczyt ręczny"));
        return;
    }
    if (bajty <= 0) return;
    std::array<ProgiCzujnika, 3> kanaly;
    // Index k holds position k + 1. A position without a sensor keeps nr 0, which FEROX02 accepts
    // as no channel.
    for (int k = 0; k < 3; ++k) kanaly[size_t(k)] = CzujnikWCentralce(*dm, NR_CENTRALKI, k + 1);
    PobieranieRejestracji p(dm->IBDatabase1, [this](int n, const QDateTime& c) {
        return dm->SprawdzPlanowaneWylaczeniaCzuj(n, c);
    }, nullptr);
    const WynikPobierania w = p.FEROX02({uint8_t(adres), t, NR_CENTRALKI}, bajty, kanaly);
    PoPobraniu(w);
    if (w.kompletne) bylopytanieFEROX = true;
}

void TMyThread::SprawdzRejestracjeFEROX70() {
    auto& u = UstawieniaRejestracji();
    // Tested before the regulator is asked for its count, which spares the link between downloads.
    if (!MinelyMinuty(u.OstatniePytanieFEROX, u.COIleCzytacRejestracjeKabel, Zegar::teraz())) return;
    int32_t bajty = 0;
    if (OdczytajIloscProbekFEROXPonow(bajty, uint8_t(adres), t) != Kod::OK) return;
    d.ile_rej = bajty / 11;
    if (bajty / 11 > u.MAXREJESTRACJI) {
        KomunikatStatusu(QStringLiteral("FEROX - odczyt automatyczny wstrzymany - za dużo rejestracji w centralce. "
                                        "Wykonaj odczyt ręczny"));
        return;
    }
    // An empty regulator does not set the flag, so it does not postpone the next query.
    if (bajty <= 0) return;
    std::array<ProgiCzujnika, 2> kanaly;
    for (int k = 0; k < 2; ++k) kanaly[size_t(k)] = CzujnikWCentralce(*dm, NR_CENTRALKI, k + 1);
    PobieranieRejestracji p(dm->IBDatabase1, [this](int n, const QDateTime& c) {
        return dm->SprawdzPlanowaneWylaczeniaCzuj(n, c);
    }, nullptr);
    const WynikPobierania w = p.FEROX70({uint8_t(adres), t, NR_CENTRALKI}, bajty, kanaly);
    PoPobraniu(w);
    if (w.kompletne) bylopytanieFEROX = true;
}

void TMyThread::CzytajRejestracjeKRD() {
    auto& u = UstawieniaRejestracji();
    if (stan_.PierwszyOdczytPoUrucomieniu || !u.AutomatycznyOdczytKabla) return;
    if (!MinelyMinuty(u.OstatniePytanieKRD, u.COIleCzytacRejestracjeKRD, Zegar::teraz())) return;
    // KRD takes channels 1 to 8.
    if (wCentr < 1 || wCentr > 8) return;
    // This download gets a stop check, so ending the thread can cut it short between rows.
    PobieranieRejestracji p(dm->IBDatabase1, [this](int n, const QDateTime& c) {
        return dm->SprawdzPlanowaneWylaczeniaCzuj(n, c);
    }, [this] { return Terminated(); });
    // No parameter image is passed, so the download reads it from the recorder first.
    const WynikPobierania w = p.KRD({uint8_t(adres), t, NR_CENTRALKI}, wCentr, ProgiWatku());
    PoPobraniu(w);
    if (w.kompletne) bylopytanieKRD = true;
}
