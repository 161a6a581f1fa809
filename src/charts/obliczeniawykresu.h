#pragma once
// The arithmetic of the charts, apart from any window: wall-clock time on the time axis, thinning to
// the screen width, the spans outside deliveries, band levels, door-open share and the 12-byte view
// settings record. Times are integer milliseconds of the wall clock, so no comparison runs on doubles.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QDateTime>
#include <QPointF>
#include <QVector>
#include <cstdint>
#include <optional>

namespace Wykresy {

// A colour kept as a Windows colour number (red in the low byte), for painting.
inline QColor KolorWindows(unsigned kod) { return QColor(kod & 0xFF, (kod >> 8) & 0xFF, (kod >> 16) & 0xFF); }
// Count, sum, maximum and minimum of a series' values, for the statistics line and the legend. The sum
// is kept in whole hundredths (the stored decimal's unit), so it is exact and the mean is rounded once,
// by the display format, from the true mean of the stored values.
struct Statystyka {
    int ile = 0;
    double setne = 0;
    double maks = -10000, min = 10000;
    void dodaj(double v);
    double srednia() const { return setne / ile / 100; }
};

// Milliseconds of a stored (wall-clock) time counted as if the clock never changed for daylight
// saving: the time axis then shows every stored hour once.
qint64 msSciany(const QDateTime& chwila);
QDateTime czasSciany(qint64 ms);
// The time axis' coordinate (seconds) of a wall-clock moment and back (rounded to whole milliseconds).
inline double xOsi(qint64 ms) { return static_cast<double>(ms) / 1000.0; }
qint64 msOsi(double x);

struct Punkt {
    qint64 ms;
    double v;  // NaN: no value (a gap in the line)
    bool operator==(const Punkt&) const = default;
};

// Buckets of r consecutive points each give their lowest and highest value, the earlier of the two
// first (the highest first only when it is strictly earlier); a value replaces a kept one only when
// strictly higher or lower. A last, shorter bucket is drawn too: dropping it would hide up to r - 1 of
// the newest readings (on a month's chart the last twenty minutes, an excursion among them) from the
// operator, for at most two points more. A point without a value belongs to its bucket but is never
// an extreme; a bucket without any value leaves a gap. r below 2 keeps every point.
QVector<Punkt> Przerzedz(const QVector<Punkt>& punkty, int r);

// Rows of a period and the screen width: the bucket size of thinning, rows div width. Below twice the
// width (a ratio below 2) every row is drawn.
inline int Wspolczynnik(qint64 wiersze, int szerokosc) {
    if (szerokosc <= 0 || wiersze < 2 * qint64(szerokosc)) return 1;
    return static_cast<int>(wiersze / szerokosc);
}

struct Przedzial {
    QDateTime start, koniec;
    bool operator==(const Przedzial&) const = default;
};
// The spans of od..do outside the given deliveries (sorted by start). A delivery without an end (empty
// or the zero date) lasts to the period's end; overlapping deliveries are all taken.
QVector<Przedzial> PrzedzialyPozaDostawami(const QVector<Przedzial>& dostawy, const QDateTime& od, const QDateTime& do_);
// The zero date-time of stored values (1899-12-30), which means "none".
bool CzasPusty(const QDateTime& t);

// Band levels worked out from the left axis range.
struct PoziomyPasm {
    double wartoAl, wartosc12, wartosc02, wartosc0, wartosc1, wartosc01, wartosc11, brakAlarmu;
};
PoziomyPasm Poziomy(double minimum, double maksimum);

// Time the door stood open: samples in time order, a value rounding (halves to even) to 1 opens, to 0
// closes; a door still open at the end counts up to the last sample.
qint64 CzasOtwarcia(const Punkt* od, const Punkt* do_);
inline qint64 CzasOtwarcia(const QVector<Punkt>& probki) { return CzasOtwarcia(probki.constData(), probki.constData() + probki.size()); }
// Whole per cent, rounded as every shown number is (FormatWyswietlania).
int ProcentZaokraglony(double ulamek);

// The view settings of one sensor's chart.
struct UstawieniaWidoku {
    bool punkty = false;
    bool drzwi = false;
    bool linieAlarmowe = false;
    bool temperatura = true;
    bool wilgotnosc = false;
    bool alarmy = false;
    int grubosc = 2;
    bool operator==(const UstawieniaWidoku&) const = default;
};
// The 12-byte record: flags in bytes 0..4, bytes 5..7 zero, a little-endian int32 at 8 holding the
// width plus 1024 for the alarms flag.
QByteArray ZapiszUstawienia(const UstawieniaWidoku& u);
// False for a record shorter than 12 bytes (the caller keeps its defaults); any non-zero flag byte
// counts as ticked.
bool CzytajUstawienia(const QByteArray& rekord, UstawieniaWidoku& u);

// Of the reading before and the reading after a moment, the nearer one, the earlier on a tie; a
// missing side is not taken.
std::optional<qint64> Najblizszy(qint64 kursor, std::optional<qint64> przed, std::optional<qint64> po);

// Where the pinned read-out's panel (w x h px) covers the curve least, around the pinned sample at
// pixel (x0, y0): 1 right-below, 2 right-above, 3 left-above, 4 left-below. `punkty` are the pixel
// positions of the curve's points near the sample; a candidate counts the points inside its box and
// the crossings of the curve through its column; one that leaves the chart (0..szerokosc) loses.
int PolozeniePanelu(const QVector<QPointF>& punkty, double x0, double y0, double w, double h, double szerokosc);

}  // namespace Wykresy
