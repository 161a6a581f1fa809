#pragma once
// The group readings table: one row per time and one channel per measured quantity of each sensor of
// a group (temperature channel, then humidity channel, sensors in name order, at most 36 channels),
// over a period and a report type. Every group printout and export is made from it.
//
// Times are held as wall-clock milliseconds (the date's day number times a day plus the time of day),
// so the step buckets of report types 1 to 4 are exact integer divisions: in day fractions a reading
// at half a step lands a hair either side of the half and in the wrong row.
//
// Each reading finds its row through two indexes kept beside the rows (exact time, and whole minute
// to the first row created in that minute), which give the same first-in-creation-order row as a
// scan from the top, without the scan.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

class TransakcjaBazy;

// One channel's thresholds, copied from the sensor row.
struct TProgiKanalu {
    int alarmAktywny = 0;
    double alarmMin = 0;
    double alarmMax = 0;
    int prealarmAktywny = 0;
    double prealarmMin = 0;
    double prealarmMax = 0;
};

// Report types: 0 every sample, 1 mean of the step's readings, 2 minimum, 3 maximum, 4 first sample
// of each step.
enum TypRaportu { WszystkieProbki = 0, WartoscSrednia = 1, WartoscMin = 2, WartoscMax = 3, ProbkiCo = 4 };

// Which sensors a table is built for: the members of a sensor group, or sensor numbers held by the
// caller (the desktop and one-sensor printouts, which then need no shared temporary group).
struct SkladRaportu {
    int grupa = 0;
    QVector<int> czujniki;
    bool zListy = false;
    static SkladRaportu Grupa(int nr) { return {nr, {}, false}; }
    static SkladRaportu Czujniki(const QVector<int>& nr) { return {0, nr, true}; }
};

class TabelaGrupy {
public:
    static constexpr int MaksKanalow = 36;

    // Cells are counted in hundredths of the unit: a stored value (two decimal places) is a whole
    // number of them, so every sum and extreme is exact, a cell of type 1 is the exact sum of its
    // step's readings divided once by their number, and a printed mean is rounded only once.
    struct Wiersz {
        qint64 czas = 0;  // wall-clock milliseconds
        std::array<double, MaksKanalow> setne;  // NaN: no reading
        Wiersz() { setne.fill(std::numeric_limits<double>::quiet_NaN()); }
        // The value of channel n (1..36) in its unit; NaN when the cell is empty.
        double k(int n) const { return setne[n - 1] / 100; }
    };

    // Fills the table on the given (read-only) transaction. False only when the user cancelled in the
    // shared progress window (the table keeps what was added); true otherwise, also when nothing was
    // found. Rows are left in creation order; sortuj() orders them by time.
    bool WypelnijDanymi(TransakcjaBazy& transakcja, const SkladRaportu& sklad, const QDateTime& dataod,
                        const QDateTime& datado, int tryb, int krok);
    // Stable sort by time, ascending.
    void sortuj();

    // A cell without a reading.
    static bool pusta(double v) { return std::isnan(v); }
    QDateTime czas(int wiersz) const { return zMs(wiersze[wiersz].czas); }
    int liczbaWierszy() const { return int(wiersze.size()); }

    // Wall-clock milliseconds of a local date-time, and back.
    static qint64 naMs(const QDateTime& chwila);
    static QDateTime zMs(qint64 ms);
    // Row time of a reading at `czas` for report types 1..4: the nearest step from `od` (halves to the
    // even step), cut to the whole minute.
    static qint64 czasKroku(qint64 czas, qint64 od, qint64 krokMs);

    // The table and its channels (index 1..36; index 0 unused).
    QVector<Wiersz> wiersze;
    int iloscKanalow = 0;
    std::array<bool, MaksKanalow + 1> widoczne{};
    std::array<QString, MaksKanalow + 1> nazwyCzuj;
    std::array<QString, MaksKanalow + 1> frmt;            // "%1.1f", "%0.0f", "%2.2f"
    std::array<QString, MaksKanalow + 1> formatKolumny;   // "0.0", "0", "0.00"
    // Per reading: its count, the sum of the cell values written (for type 1 of the readings
    // themselves) in hundredths of the unit, exact, and the extremes in the unit (for type 1 of the
    // readings, which a cell holding a part of its step's mean would not be).
    std::array<double, MaksKanalow + 1> ilosci_sr{};
    std::array<double, MaksKanalow + 1> sumy_sr{};
    std::array<double, MaksKanalow + 1> min_war{};
    std::array<double, MaksKanalow + 1> max_war{};
    // The mean of channel n in its unit (sumy_sr / ilosci_sr): for type 1 the mean of its readings.
    double srednia(int n) const { return sumy_sr[n] / ilosci_sr[n] / 100; }
    std::array<TProgiKanalu, MaksKanalow + 1> progiAlarmowe{};
    QStringList legenda;

    // Readings between two progress steps (the window stays responsive; "Anuluj" is honoured there).
    int odczytowNaKrok = 4096;

private:
    void wyczysc();
    int nowyWiersz(qint64 czas);
    void dodajOdczyt(int n, qint64 czas, double v, bool pierwszyKanal);

    // A wall-clock time inside a stretch the clock skips in spring, as a time that exists: taken
    // forward by the skipped length, as every stored time is read (czaslokalny.h). A step of the grid
    // that falls in the stretch thus shares the row of the step after it, and no row shows a time that
    // never was.
    qint64 bezLuki(qint64 ms) const;

    struct Luka {
        qint64 od = 0, dlugosc = 0;  // wall-clock milliseconds
    };
    QVector<Luka> luki_;  // the skipped stretches of the period
    int tryb_ = 0;
    qint64 od_ = 0;
    qint64 krokMs_ = 0;
    QHash<qint64, int> dokladnie_;  // exact time -> first row
    QHash<qint64, int> minuty_;     // whole minute -> first row
    // Type 1: each cell's sum of readings (hundredths) and their number, by row in creation order;
    // needed only while the table is filled.
    struct SumaKomorek {
        std::array<double, MaksKanalow> suma{};
        std::array<int, MaksKanalow> ile{};
    };
    QVector<SumaKomorek> sumyKomorek_;
};

// Decimals of a value pattern: "%0.0f" 0, "%2.2f" 2, otherwise 1.
int MiejscaWzorca(const QString& wzorzec);
// A value written with a pattern, the locale's decimal separator.
QString FormatujWzorcem(double v, const QString& wzorzec);
// A row time as text: short date and long time, the time left out at exactly midnight.
QString CzasWiersza(const QDateTime& czas);
