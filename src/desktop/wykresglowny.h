#pragma once
// The main chart under the tiles: the temperature (left axis) and humidity (right axis) of at most
// eight selected tiles, an overview of the first sensor's temperature with a band over the window that
// the chart shows, the range bar that chooses the loaded period, zoom and panning, the cursor hint,
// the legend, the alarm limit lines, and the printout with the print header.
//
// Times are wall-clock values laid out as if the clock never changed, so a daylight-saving change
// neither folds an hour onto itself nor opens a gap. Each series keeps the time of its newest reading:
// an append fetches, per sensor, only what came after it, and a sensor without new readings does not
// hold the others back.

#include <QDateTime>
#include <QString>
#include <QVector>
#include <QWidget>
#include <array>

class QBoxLayout;
class QCustomPlot;
class QCPGraph;
class QCPItemStraightLine;
class QDateEdit;
class QFrame;
class QLabel;
class QPainter;
class QRubberBand;
class QScrollBar;
class QTimer;
class QToolButton;
class TFMain;

struct TProgAlarmowy {
    bool AlarmAktywny = false;
    double ProgGorny = 0;
    double ProgDolny = 0;
};

// One choice of the range bar: days, weeks, months (1 to 3) or the custom dates (4).
struct TZakresDat {
    bool Wybrany = false;
    QToolButton* Obrazek = nullptr;  // check mark
    int Ilosc = 1;
    QLabel* Etykieta = nullptr;
    QToolButton* Gora = nullptr;
    QToolButton* Dol = nullptr;
    int MaxIlosc = 1;
    QDateTime DataOd, DataDo;
};

// The chart's state beside the series. Times are the chart's keys (see WykresGlowny::klucz).
struct TDaneWykresu {
    bool jestPunkt = false;  // the cursor hint is shown
    double ostatniaPozycjaKursora = 0;
    double ostatniaTemperaturaKursor = 0;
    double ostatniaWilgotnoscKursor = -100;
    int KursorX = -1, KursorY = -1;
    Qt::KeyboardModifiers KursorShift;
    double WybranyMin = 0, WybranyMAX = 0;  // the window shown in Chart1
    bool FbyloWybrane = false;              // the user narrowed the window
};

class WykresGlowny : public QWidget {
    Q_OBJECT
public:
    static constexpr int Czujnikow = 8;
    static constexpr int Serii = 16;
    static constexpr int SzerokoscUchwytu = 14;  // the band's edges

    WykresGlowny(TFMain& okno, QWidget* rodzic);

    // Full reload from the selected tiles over the active range of the range bar. An error leaves the
    // chart on that range, marked as not loaded, and goes on to the caller.
    void WczytajWykresCzujnika();
    // Readings newer than each series' newest; `oddatty`, when valid and earlier, moves every series'
    // start back to it (recordings downloaded from that time). After a failed load, the full reload.
    void DodajDaneDoWykresu(const QDateTime& oddatty);
    // Readings from the key d1 up to (not including) the key d2, older than the loaded ones; the
    // overview starts at d1.
    void DoladujDane(double d1, double d2);
    void UstawOsWykresu(bool tylkoDol, double mint, double maxt, QDateTime d1, const QDateTime& d2);
    // Label step of the time axis in seconds for the span (TickerCzasu's, which every chart shares).
    static double KrokOsiCzasu(const QDateTime& od, const QDateTime& do_);
    // The chart's key of a wall-clock time (seconds, TickerCzasu::Klucz), and back as a local time, one
    // definite moment: a key in the hour the clock skips is the first moment after it, one in the
    // repeated hour its first pass. The reads of a range take the keys' own fields instead (NaZegarze).
    static double klucz(const QDateTime& czas);
    static QDateTime czasKlucza(double k);
    // The wall-clock date and time of a key as a UTC time, so that no zone moves it (a key inside a
    // daylight-saving gap stays the time it names).
    static QDateTime NaZegarze(double k);
    // Writes the printout (header, chart, series keys) as a whole PDF file; false (with the system's
    // reason in powod) when it was not written whole.
    bool ZapiszPdf(const QString& plik, const QString& naglowek, QString* powod = nullptr);
    // Paints the printout on a page of the given size.
    void RysujWydruk(QPainter& p, const QRect& strona, const QString& naglowek);
    void UstawSerieDlaHinta(int nr);
    void UstawLegendeSerii(const QString& nazwa, int ix, bool jestWilgotnosc);
    QFrame* PanelLegendy(int ix) const;
    // The start of the overview's time axis.
    QDateTime MinimumPrzegladu() const;

    // Range bar.
    void PodajZakresDatWykresu(QDateTime& od, QDateTime& do_) const;
    void UstawNowyZakresDatWykresu(int indeks, int wartosc);
    void ZmienIloscZakresu(int indeks, int zmiana);
    void OdswiezWygladZakresow();
    void dateeditOdChange();
    void dateeditDoChange();

    // Overview band and its scroll bar.
    void UstawSzerokoscPodswietleniaDol(double d1, double d2);
    void UstawZakresWybranyNaDole(bool bezScrola);
    void UstawRozmiarScrola();
    void DostosujScrola();
    void ObslugaScorlowaniaDolu();
    void TimerUstawWyborZakresuTimer();
    void JvSplitter1Moved();
    // Moves an edge of the band by dx pixels (0 the left edge, 1 the right), as a drag does.
    void PrzesunKrawedzPasma(int krawedz, int dx);
    // The band picture's left and right pixel columns on the overview.
    int LewaKrawedzPasma() const;
    int PrawaKrawedzPasma() const;

    // Zoom, panning and the cursor hint.
    void Chart1Zoom();
    void Chart1UndoZoom();
    void Chart1MouseDown(Qt::MouseButton przycisk, const QPoint& p);
    void Chart1MouseUp(Qt::MouseButton przycisk, const QPoint& p);
    void Chart1MouseMove(int X, int Y, Qt::KeyboardModifiers Shift);
    void TimerRysujHintaTimer();
    void WyliczPunktWykresu(int X, int Y, Qt::KeyboardModifiers Shift);
    void OdswiezPozycjePodpowiedzi();
    void UstawKursor();
    // Among the points lo to hi of the series: the index of time t, or of the later of the two around
    // it; -1 when there is no second point.
    static int SzukajIndeksuPunktu(const QCPGraph* s, int lo, int hi, double t);

    QLabel* LabelWykresCzujnik;
    QCustomPlot* Chart1;
    QCustomPlot* ChartCaly;
    std::array<QFrame*, Czujnikow> legenda{};
    std::array<QLabel*, Czujnikow> nazwaLegendy{};

    std::array<TZakresDat, 5> FZakresyDat{};  // 1 to 4
    QDateEdit* dateeditOd;
    QDateEdit* dateeditDo;

    QWidget* PanelWykresCaly;  // the band over the overview
    QWidget* Panel32;          // left spacer
    QWidget* JvSplitter1;
    QWidget* ImageZakres;
    QWidget* JvSplitter2;
    QWidget* Panel31;  // right spacer
    QWidget* PanelScrol;
    QScrollBar* ScrollBar1;
    QFrame* panelmemo;
    QLabel* Memo4;
    QWidget* ImageKursor;
    QTimer* TimerRysujHinta;
    QTimer* TimerUstawWyborZakresu;

    // State of the chart as its fields.
    TDaneWykresu FDaneWykresu;
    std::array<int, Czujnikow> nrSerii{};              // sensor of series 0..7, 0 for none
    std::array<double, Czujnikow> ostatniaProbka{};  // key of the newest reading charted per sensor
    std::array<TProgAlarmowy, Czujnikow> FProgiAlarmowe{};
    double minY = 0, maxY = 20;
    bool JestAutomatycznaSkala = false;
    bool BylyWczytanedane = false;
    // The last load failed part-way (the database out of reach): the chart shows the chosen range
    // without what it could not read until its next step reads the range again.
    bool Niewczytany() const { return niewczytany_; }
    int SeriaDlaHinta = 0;
    bool FObslugaSpinacza = false;
    bool FjestObslugaSrola = false;
    int FlastScrollPos = 0;
    int FlastWidth = 0;
    int tagTimeraZakresu = 0;  // 1 once the band was first laid out after a load

    QCPGraph* seria(int i) const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Adds the sensor's readings from the key `od` (strictly after it unless `wlacznie`) up to the key
    // `do_` (strictly before it unless `doWlacznie`) to series j and its humidity series; returns the
    // number of rows, widens mint/maxt and moves the series' newest key when `nowsze`. The keys are
    // compared with the stored wall-clock times as they stand, so a reading stamped inside the hour the
    // clock skips is read like any other.
    int dodajOdczyty(int j, double od, bool wlacznie, double do_, bool doWlacznie, double& mint, double& maxt,
                     bool& wilgotnosc, bool nowsze);
    // UstawOsWykresu over the keys d1 to d2.
    void ustawOsie(bool tylkoDol, double mint, double maxt, double d1, double d2);
    void rysujProgi();
    // The overview's value axis over its curve, a degree to spare on each side.
    void skalujPrzeglad();
    void zbudujPasekZakresow(QBoxLayout* uklad);
    // The custom range's panel in the range bar's row, or in a row of its own when the row is too
    // narrow for it.
    void ulozPasekZakresow();
    void zbudujPasmo();
    void zbudujPodpowiedz();
    QFrame* zbudujPanelLegendy(int ix);
    void ulozPasmo();
    void ukryjPodpowiedz();
    void odswiez();
    // The main window's reload, which shows the hourglass while it runs.
    void przeladuj();
    void rysujPunktPodpowiedzi(int mysX);
    void umiescPodpowiedz(double px);
    int plotLewy() const;
    int plotPrawy() const;

    TFMain& okno_;
    std::array<QWidget*, 5> panelZakresu_{};  // 1 to 4
    QBoxLayout* wierszZakresow_ = nullptr;
    QBoxLayout* wierszDat_ = nullptr;
    std::array<QCPItemStraightLine*, 2 * Czujnikow> progi_{};
    int lewy_ = 0, prawy_ = 0;  // widths of the band's spacers
    int lewyMin_ = 0, prawyMin_ = 0;
    bool ustawianieScrola_ = false;
    bool niewczytany_ = false;
    // Rectangle zoom and panning.
    QRubberBand* prostokat_ = nullptr;
    QPoint poczatekMyszy_;
    int ostatnieXPrzesuwania_ = 0;
    Qt::MouseButton wcisniety_ = Qt::NoButton;
    bool przyblizony_ = false;
    double zoomX1_ = 0, zoomX2_ = 0, zoomY1_ = 0, zoomY2_ = 0;  // axes before the first zoom
};
