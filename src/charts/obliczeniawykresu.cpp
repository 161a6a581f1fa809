/*
 * Works out what a chart paints from values passed in, keeping no state between calls. msSciany
 * and czasSciany convert between date-times and the millisecond count used for points. A missing
 * reading travels as NaN; Przerzedz and CzasOtwarcia skip it before comparing, since comparisons
 * with NaN are false and an extreme that began as NaN would never be replaced.
 */
#include "obliczeniawykresu.h"

#include "formatwyswietlania.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <limits>

namespace Wykresy {

namespace {
// Julian day of 1970-01-01.
constexpr qint64 DzienEpoki = 2440588;
constexpr qint64 MsDoby = 86400000;
}  // namespace

// Only the date and time fields are read, never the zone: 1970-01-02 00:00:01 gives 86401000.
qint64 msSciany(const QDateTime& chwila) {
    return (chwila.date().toJulianDay() - DzienEpoki) * MsDoby + chwila.time().msecsSinceStartOfDay();
}

QDateTime czasSciany(qint64 ms) {
    qint64 dzien = ms / MsDoby;
    qint64 reszta = ms % MsDoby;
    // Division truncates toward zero, so moments before 1970 need a step back: -1 becomes day -1
    // with 86399999 ms, the last millisecond of 1969-12-31.
    if (reszta < 0) reszta += MsDoby, --dzien;
    return QDateTime(QDate::fromJulianDay(dzien + DzienEpoki), QTime::fromMSecsSinceStartOfDay(static_cast<int>(reszta)));
}

void Statystyka::dodaj(double v) {
    ++ile;
    setne += double(FormatWyswietlania::setne(v));
    maks = std::max(maks, v);
    min = std::min(min, v);
}

qint64 msOsi(double x) { return std::llround(x * 1000.0); }

QVector<Punkt> Przerzedz(const QVector<Punkt>& punkty, int r) {
    if (r < 2) return punkty;
    QVector<Punkt> wynik;
    wynik.reserve(2 * (punkty.size() / r) + 2);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (qsizetype start = 0; start < punkty.size(); start += r) {
        const Punkt* maks = nullptr;
        const Punkt* min = nullptr;
        for (qsizetype i = start; i < std::min(start + r, punkty.size()); ++i) {
            const Punkt& p = punkty[i];
            if (std::isnan(p.v)) continue;
            if (!maks || p.v > maks->v) maks = &p;
            if (!min || p.v < min->v) min = &p;
        }
        if (!maks) {
            wynik.append({punkty[start].ms, nan});
            continue;
        }
        // Values 5, 9, 2 in one bucket give 9, then 2. With a single value both pointers meet, and
        // the same point is appended twice.
        if (maks->ms < min->ms) {
            wynik.append(*maks);
            wynik.append(*min);
        } else {
            wynik.append(*min);
            wynik.append(*maks);
        }
    }
    return wynik;
}

bool CzasPusty(const QDateTime& t) { return !t.isValid() || t.date() <= QDate(1899, 12, 30); }

QVector<Przedzial> PrzedzialyPozaDostawami(const QVector<Przedzial>& dostawy, const QDateTime& od, const QDateTime& do_) {
    QVector<Przedzial> wynik;
    // s marks how far the period is already dealt with, and it only moves forward, so a delivery
    // nested in a longer one cannot pull it back. For 8:00 to 20:00 with deliveries 9:00-12:00 and
    // 11:00-15:00 the result is 8:00-9:00 and 15:00-20:00.
    QDateTime s = od;
    for (const Przedzial& d : dostawy) {
        const QDateTime koniec = CzasPusty(d.koniec) ? do_ : d.koniec;
        if (d.start > s) wynik.append({s, std::min(d.start, do_)});
        if (koniec > s) s = koniec;
        if (s >= do_) break;
    }
    if (s < do_) wynik.append({s, do_});
    return wynik;
}

PoziomyPasm Poziomy(double minimum, double maksimum) {
    // For a range of 0 to 15 the step is 1, so wartoAl is 14.5, wartosc0 13 and wartosc11 1.5.
    const double s = (maksimum - minimum) / 15.0;
    PoziomyPasm p;
    p.wartoAl = maksimum - 0.5 * s;
    p.brakAlarmu = maksimum - 1.5 * s;
    p.wartosc12 = maksimum - 1.7 * s;
    p.wartosc02 = maksimum - 2.7 * s;
    p.wartosc0 = maksimum - 2 * s;
    p.wartosc1 = maksimum - s;
    p.wartosc01 = minimum + 0.5 * s;
    p.wartosc11 = minimum + 1.5 * s;
    return p;
}

qint64 CzasOtwarcia(const Punkt* od, const Punkt* do_) {
    qint64 suma = 0;
    bool otwarte = false;
    qint64 otwarcie = 0;
    for (const Punkt* q = od; q != do_; ++q) {
        const Punkt& p = *q;
        if (std::isnan(p.v)) continue;
        const double z = std::nearbyint(p.v);  // the default rounding: halves to even
        if (otwarte && z == 0) {
            suma += p.ms - otwarcie;
            otwarte = false;
        } else if (!otwarte && z == 1) {
            otwarte = true;
            otwarcie = p.ms;
        }
    }
    // otwarte can only be set inside the loop, so there is at least one sample and do_ - 1 exists.
    // Its time counts even when its value is NaN.
    if (otwarte) suma += (do_ - 1)->ms - otwarcie;
    return suma;
}

int ProcentZaokraglony(double ulamek) { return static_cast<int>(FormatWyswietlania::zaokraglona(ulamek * 100.0)); }

QByteArray ZapiszUstawienia(const UstawieniaWidoku& u) {
    QByteArray r(12, '\0');
    r[0] = u.punkty ? 1 : 0;
    r[1] = u.drzwi ? 1 : 0;
    r[2] = u.linieAlarmowe ? 1 : 0;
    r[3] = u.temperatura ? 1 : 0;
    r[4] = u.wilgotnosc ? 1 : 0;
    // Width 2 with alarms is stored as 1026. CzytajUstawienia takes 1024 or more as the flag, so a
    // width survives the round trip only within 0 to 1023.
    qToLittleEndian<qint32>(u.grubosc + (u.alarmy ? 1024 : 0), r.data() + 8);
    return r;
}

bool CzytajUstawienia(const QByteArray& rekord, UstawieniaWidoku& u) {
    if (rekord.size() < 12) return false;
    u.punkty = rekord[0] != 0;
    u.drzwi = rekord[1] != 0;
    u.linieAlarmowe = rekord[2] != 0;
    u.temperatura = rekord[3] != 0;
    u.wilgotnosc = rekord[4] != 0;
    const qint32 w = qFromLittleEndian<qint32>(rekord.constData() + 8);
    u.alarmy = w >= 1024;
    u.grubosc = u.alarmy ? w - 1024 : w;
    return true;
}

std::optional<qint64> Najblizszy(qint64 kursor, std::optional<qint64> przed, std::optional<qint64> po) {
    if (!przed) return po;
    if (!po) return przed;
    return (kursor - *przed) <= (*po - kursor) ? przed : po;
}

int PolozeniePanelu(const QVector<QPointF>& punkty, double x0, double y0, double w, double h, double szerokosc) {
    struct Kandydat {
        double x1, x2, y1, y2;
        int ile = 0;
        bool wZakresie = false, powyzej = false;
    };
    // The order fixes the returned number, index plus one. Pixel y grows downwards, so y0 + 10
    // lies below the sample.
    Kandydat k[4] = {{x0, x0 + w, y0 + 10, y0 + 10 + h},
                     {x0, x0 + w, y0 - h - 10, y0 - 10},
                     {x0 - w, x0, y0 - h - 10, y0 - 10},
                     {x0 - w, x0, y0 + 10, y0 + 10 + h}};
    for (const QPointF& p : punkty) {
        for (Kandydat& c : k) {
            const bool wPoziomie = p.x() >= c.x1 && p.x() <= c.x2;
            // Points must come in curve order. One outside the column is still examined if its
            // predecessor was inside, because the curve may change sides on its way out; after
            // that the candidate waits until the curve returns.
            if (!wPoziomie && !c.wZakresie) continue;
            if (wPoziomie) {
                c.wZakresie = true;
                if (p.y() >= c.y1 && p.y() <= c.y2) {
                    ++c.ile;
                    continue;
                }
            } else {
                c.wZakresie = false;
                if (p.y() >= c.y1 && p.y() <= c.y2) continue;
            }
            // The curve passing from one side of the box to the other counts once per crossing.
            if (p.y() < c.y1) {
                if (!c.powyzej) ++c.ile, c.powyzej = true;
            } else if (c.powyzej) {
                ++c.ile;
                c.powyzej = false;
            }
        }
    }
    // 10000 serves as a penalty that outweighs ordinary counts. The strict comparison below keeps
    // the lowest number on a tie, so if both sides leave the chart the answer is 1.
    if (x0 + w > szerokosc) k[0].ile = k[1].ile = 10000;
    if (x0 - w < 0) k[2].ile = k[3].ile = 10000;
    int najlepszy = 0;
    for (int i = 1; i < 4; ++i)
        if (k[i].ile < k[najlepszy].ile) najlepszy = i;
    return najlepszy + 1;
}

}  // namespace Wykresy
