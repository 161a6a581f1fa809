#pragma once
// The main chart under the tiles: the temperature (left axis) and humidity (right axis) of at most
// eight selected tiles, an overview of the first sensor's temperature, the alarm limit lines, and the
// printout to PDF with the print header.
//
// Times are wall-clock values laid out as if the clock never changed, so a daylight-saving change
// neither folds an hour onto itself nor opens a gap. Each series keeps the time of its newest reading:
// an append fetches, per sensor, only what came after it, and a sensor without new readings does not
// hold the others back.

#include <QDateTime>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QCustomPlot;
class QCPGraph;
class QCPItemStraightLine;
class QLabel;
class TFMain;

struct TProgAlarmowy {
    bool AlarmAktywny = false;
    double ProgGorny = 0;
    double ProgDolny = 0;
};

class WykresGlowny : public QWidget {
    Q_OBJECT
public:
    static constexpr int Czujnikow = 8;
    static constexpr int Serii = 16;

    WykresGlowny(TFMain& okno, QWidget* rodzic);

    // Full reload from the selected tiles over the range given by `zakres`.
    void WczytajWykresCzujnika();
    // Readings newer than each series' newest; `oddatty`, when valid and earlier, moves every series'
    // start back to it (recordings downloaded from that time).
    void DodajDaneDoWykresu(const QDateTime& oddatty);
    void UstawOsWykresu(bool tylkoDol, double mint, double maxt, QDateTime d1, const QDateTime& d2);
    // Label step of the time axis in seconds for the span.
    static double KrokOsiCzasu(const QDateTime& od, const QDateTime& do_);
    // The chart's key of a wall-clock time (seconds), and back.
    static double klucz(const QDateTime& czas);
    static QDateTime czasKlucza(double k);
    // Writes the printout (header, chart, series keys) to a PDF file; false when it cannot be written.
    bool ZapiszPdf(const QString& plik, const QString& naglowek);
    void UstawSerieDlaHinta(int nr);
    // The start of the overview's time axis.
    QDateTime MinimumPrzegladu() const;

    // The active range of the range bar; by default the last day.
    std::function<void(QDateTime& od, QDateTime& do_)> PodajZakresDatWykresu;

    QLabel* LabelWykresCzujnik;
    QCustomPlot* Chart1;
    QCustomPlot* ChartCaly;
    std::array<QLabel*, Czujnikow> legenda{};

    // State of the chart as its fields.
    std::array<int, Czujnikow> nrSerii{};              // sensor of series 0..7, 0 for none
    std::array<QDateTime, Czujnikow> ostatniaProbka{};  // newest reading charted per sensor
    std::array<TProgAlarmowy, Czujnikow> FProgiAlarmowe{};
    double minY = 0, maxY = 20;
    bool JestAutomatycznaSkala = false;
    bool BylyWczytanedane = false;
    int SeriaDlaHinta = 0;

    QCPGraph* seria(int i) const;

private:
    // Adds the sensor's readings after `od` (or from it, when `wlacznie`) up to `do_` to series j and
    // its humidity series; returns the number of rows and widens mint/maxt.
    int dodajOdczyty(int j, const QDateTime& od, bool wlacznie, const QDateTime& do_, double& mint, double& maxt,
                     bool& wilgotnosc);
    void rysujProgi();

    TFMain& okno_;
    std::array<QCPItemStraightLine*, 2 * Czujnikow> progi_{};
};
