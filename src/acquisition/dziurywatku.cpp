// Gap re-reads of old radio controllers: a gap of a sensor's stored readings is asked again from
// its controller, a little further each cycle, until readings fill it.

#include "ponowradio.h"
#include "watekodczytu.h"
#include "zapisyradiowe.h"

#include <QThread>
#include <cmath>

// Walks the sensor's gaps from the oldest and takes the first whose next question time t still
// lies before the reading that ends the gap. The choice is left in r for UzupelnijDziure;
// sprawdzone_dziury stays 0 when nothing was chosen, the thread is ending or the database failed.
void TMyThread::WybierzDziure(TDaneCzujnikaWatku& r, int coIle) {
    r.sprawdzone_dziury = 0;
    try {
        TransakcjaBazy tr(dm->IBDatabase1, TransakcjaBazy::Rodzaj::Przegladanie);
        ZapytanieBazy dziury(tr, QStringLiteral("select czas_odczytu, sprawdzone from dziury where nr_czujnika = "
                                                ":nr_czujnika order by czas_odczytu"));
        ZapytanieBazy nastepny(tr, QStringLiteral("select first 1 czas_odczytu from odczyty where nr_czujnika="
                                                  ":nr_czujnika and czas_odczytu>:czas_odczytu order by czas_odczytu"));
        dziury.ustawParametr(QStringLiteral("nr_czujnika"), r.numer);
        bool wybrana = false;
        for (dziury.otworz(); !dziury.eof(); dziury.nastepny()) {
            QThread::msleep(10);
            if (Terminated()) return;
            const QDateTime G = dziury.pole(0).toDateTime();
            const int s = dziury.pole(1).toInt();
            nastepny.zamknij();
            nastepny.ustawParametr(QStringLiteral("nr_czujnika"), r.numer);
            nastepny.ustawParametr(QStringLiteral("czas_odczytu"), G);
            nastepny.otworz();
            const QDateTime N = nastepny.eof() ? QDateTime() : nastepny.pole(0).toDateTime();
            nastepny.zamknij();
            int n = 1;
            // The step grows with the gap, so a long one is crossed in few cycles. With coIle 5
            // and a gap of 300 minutes n is 10: the first question starts 50 minutes after G, the
            // next, with s at 10, at 100 minutes.
            if (N.isValid()) {
                const double m = std::nearbyint(double(G.msecsTo(N)) / 60000.0);
                n = std::max(1, int(std::nearbyint(m / 30.0)));
            }
            const QDateTime t = G.addSecs(qint64(coIle) * (s + n) * 60);
            // A gap with no later reading has no end to reach and is taken at once. Otherwise t
            // must be more than 30 seconds before N, or the search moves to the next gap.
            if (!N.isValid() || t.msecsTo(N) > 30000) {
                r.Czas_dziury = G;
                r.czas_od_ktorego = t;
                r.sprawdzone_dziury = s + n;
                wybrana = true;
                break;
            }
        }
        dziury.zamknij();
        tr.commit();
        // Each gap has been walked to its end, so the counters go back to zero and the next call
        // starts over with the oldest.
        if (!wybrana) {
            TransakcjaBazy zapis(dm->IBDatabase1, TransakcjaBazy::Rodzaj::Edycja);
            ZapytanieBazy q(zapis, QStringLiteral("update dziury set sprawdzone=0 where nr_czujnika = :nr_czujnika"));
            q.ustawParametr(QStringLiteral("nr_czujnika"), r.numer);
            q.wykonaj();
            zapis.commit();
        }
    } catch (const BladBazy&) {
        r.sprawdzone_dziury = 0;
    }
}

// Asks the controller for readings from the time WybierzDziure chose and stores the reply; only
// sensor types 5 and 6 are asked.
void TMyThread::UzupelnijDziure(TDaneCzujnikaWatku& r) {
    if (r.typ != 5 && r.typ != 6) return;
    const QDateTime& c = r.czas_od_ktorego;
    // The request carries the year in one byte: 2024 goes out as 24.
    int rok = c.date().year();
    if (rok > 2000) rok -= 2000;
    QByteArray wyn;
    const KodWynikuKomunikacji k =
        CzytajRejestracjeRadioPonow(wyn, uint8_t(adres), wCentr, uint8_t(rok), uint8_t(c.date().month()),
                                    uint8_t(c.date().day()), uint8_t(c.time().hour()), uint8_t(c.time().minute()), 50, t);
    // Leaving before the counter is written lets the same time be asked again later.
    if (Koniec()) return;
    if (k != 0 || wyn.size() < 13 || uint8_t(wyn[12]) == 0) {
        // The next cycle asks from a later time, or for the next gap.
        try {
            TransakcjaBazy zapis(dm->IBDatabase1, TransakcjaBazy::Rodzaj::Edycja);
            ZapytanieBazy q(zapis, QStringLiteral("update dziury set sprawdzone=:ile where nr_czujnika = :nr_czujnika "
                                                  "and czas_odczytu= :czas_odczytu"));
            q.ustawParametr(QStringLiteral("ile"), r.sprawdzone_dziury);
            q.ustawParametr(QStringLiteral("nr_czujnika"), r.numer);
            q.ustawParametr(QStringLiteral("czas_odczytu"), r.Czas_dziury);
            q.wykonaj();
            zapis.commit();
        } catch (const BladBazy&) {
        }
    }
    // Not tied to the branch above: a reply whose byte 12 is zero advances the counter and is
    // still handed over here.
    if (k == 0 && wyn.size() >= 13) ZapiszDoBazyOdczytyRejestracji(dm->IBDatabase1, wyn, r.numer);
}
