#pragma once
// TFWykres: the chart of one sensor over a period. Temperature (left axis) and humidity (right axis)
// as time lines, near the top the alarm and planned switch-off bands, and painted over the chart the
// alarm limits, the notifications sent, the band captions and the time outside deliveries. Reads the
// live tables or one archive kept in the database, in a read-only transaction of its own.
//
// Both lines come from one fetch of the period's rows: a humidity value belongs to the reading it was
// stored with, an empty value leaves a gap. The counts and extremes come from the same rows. The
// loaded period is thinned to about two points per screen pixel column: the temperature line keeps
// each bucket's extremes, the humidity line the humidity of those same rows. The read-out under the
// mouse takes the reading, its temperature and its own humidity from the readings held, as drawn.
//
// The readings read stay in memory (PamiecOdczytow) with a summary of them: a zoom, an undo zoom or a
// page step takes its statistics and thinned points from the summary, and reads from the database only
// the time the window has not read yet, the readings stored since the newest one it has and the held
// time in which readings were stored, changed or deleted since (the log of changed readings tells,
// whoever wrote them), so its points and statistics are those of a fresh load of the period. Each load
// draws the chart once, with what is painted over it.

#include "czytaniewierszy.h"
#include "obliczeniawykresu.h"
#include "pamiecodczytow.h"
#include "polaczeniebazy.h"

#include <QDateTime>
#include <QDialog>
#include <QTimer>
#include <QVector>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QCheckBox;
class QCustomPlot;
class QCPGraph;
class QLabel;
class QMenu;
class QSpinBox;
class QToolButton;
class QPlainTextEdit;
class QFrame;
class WarstwaDodatkow;
namespace ZmianyOdczytow {
class Obserwator;
}

class TFWykres : public QDialog {
    Q_OBJECT
public:
    explicit TFWykres(QWidget* rodzic = nullptr);
    ~TFWykres() override;

    // ---- window fields ----
    int nr_czujnika = 0;
    int FNrArch = 0;
    bool FArch = false;
    QDateTime CzasStart, CzasKoniec, C1, C2;
    int typ_czujnika = 0;
    int jedn1 = 0, jedn2 = 0;
    int opoznienieAlarmu = 0;
    int nrCentralki = 0;
    QString nazwaCzujnika;
    Wykresy::PoziomyPasm pasma{};
    QDateTime WybranaProbka;
    double wybranaTemp = 0, wybranaWilg = 0;
    bool jestSpinacz = false;
    QDateTime spinaczData;
    double spinaczTemp = 0, spinaczWilg = 0;
    bool jestWObsludze = false;
    bool JestDodawaniePKT = false;
    // The sensor's limits and the value ranges worked out at opening.
    double ALARM_T_MAX = 0, ALARM_T_MIN = 0, ALARM_H_MAX = 0, ALARM_H_MIN = 0;
    bool alarmTAktywny = false, alarmHAktywny = false;
    double tmin = 0, tmax = 0, hmin = 0, hmax = 0;

    struct Wyslane {
        QDateTime data;
        int poziom;
        int status;
    };
    // The notices sent and the spans outside deliveries of the period, their times as stored wall-clock
    // fields (Qt::UTC, ZapytanieBazy::polaCzasu): drawn where their fields say.
    QVector<Wyslane> memwyslane;
    QVector<Wykresy::Przedzial> memDostawy;

    // Statistics of the last load (also shown in LabelMaxsrednie).
    Wykresy::Statystyka statTemp, statWilg;
    qint64 czasOtwarciaMs = 0;

    // ---- controls ----
    QCustomPlot* DBChart1;
    QLabel* LabelMaxsrednie;
    QCheckBox* CheckBox1;  // point markers
    QCheckBox* CheckBox7;  // bands and notifications
    QLabel* Label17;
    QCheckBox* CheckBox3;  // alarm lines
    QCheckBox* CheckBox4;  // temperature
    QCheckBox* CheckBox5;  // humidity
    QLabel* Label11;
    QLabel* Label12;
    QSpinBox* intedit1;  // line width
    QLabel* Label6;      // read-out time
    QLabel* Label8;
    QLabel* Label5;  // temperature read-out
    QLabel* Label9;
    QLabel* Label10;  // humidity read-out
    QToolButton* SpeedButton2;  // "Wstecz"
    QToolButton* SpeedButton1;  // "Dalej"
    QToolButton* SpeedButton4;  // "Góra"
    QToolButton* SpeedButton3;  // "Dół"
    QFrame* panelmemo;
    QPlainTextEdit* Memo1;
    QMenu* menuObszaru;
    QTimer TimerZmianaPol;

    // Series 0..5: temperature, humidity, door band, second-input band, switch-off band, alarm band.
    QCPGraph* seria(int i) const { return serie_[i]; }

    // ---- opening and loading ----
    // Everything the show routine does before showing; false with "Brak danych" already shown.
    bool Przygotuj(int nr, int nrArch, const QDateTime& od, const QDateTime& do_, bool arch);
    // (Re)loads CzasStart..CzasKoniec; false when the period holds no reading or the load was cancelled.
    bool WczytajDane();
    bool AlarmTrwalDlugo(const QString& pole, int opoz, int nr_czuj, const QDateTime& czas);
    // Whether the sensor's alarms were switched off at a moment (read only in archive mode).
    bool WylaczenieAlarmow(const QDateTime& czas);

    // ---- interaction ----
    void UstawWidocznoscSerii();
    void UstawSzerokosc(int w);
    // Read-out for a pixel column of the chart.
    void Wyliczlinie(double xPiksel);
    void Przypnij(double xPiksel);
    // The mouse stopped over the chart (what the 300 ms timer runs).
    void TimerZmianaPolTimer();
    void UstawSpinacz();
    void UlozPanelSpinacza();
    void Odepnij();
    void Przybliz(double x1, double x2, double yl1, double yl2, double yr1, double yr2);
    void CofnijPrzyblizenie();
    // Paging by a third of the period: +1 forward, -1 back.
    void Przewin(int kierunek);
    // Vertical shift by a quarter of each axis: +1 up, -1 down.
    void Przesun(int kierunek);
    void OpiszPrzedzial();
    QString PlikUstawien() const;
    void ZapiszParametryDoPliku();
    void UstawParametryZPliku();

    QString tekstCzasu() const;
    TransakcjaBazy& transakcja() { return *IBTransactionlocal; }
    // Bytes of the readings held in memory.
    qsizetype bajtyPamieci() const { return pamiec_.bajty(); }

protected:
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    friend class WarstwaDodatkow;
    QString tabela(const char* zywa, const char* archiwum) const;
    void ustawParametryOkresu(ZapytanieBazy& q);
    // Reads into memory what it lacks of CzasStart..CzasKoniec; false when cancelled (memory as it was).
    bool uzupelnijPamiec();
    // Marks in memory the held readings changed in the database since they were read.
    void sprawdzZmiany();
    // Places the pinned read-out's panel over the chart as last drawn; hidden when its sample is not
    // on it.
    void polozSpinacz();
    void wczytajPasma(qint64 F, qint64 L);
    void wczytajPowiadomienia(const QDateTime& F, const QDateTime& L);
    void ustawTekstStatystyki(qint64 F, qint64 L);
    // Of the readings held for the period, the temperature (or humidity) reading nearest to kursor, the
    // earlier on a tie; wartosc gets its value.
    std::optional<qint64> najblizszy(bool wilgotnosc, qint64 kursor, double& wartosc) const;
    // The humidity stored with the held reading of that time; NaN when it has none.
    double wilgotnoscOdczytu(qint64 ms) const;
    void ustawOs(bool lewa, double min, double max);
    void ustawCzasOsi();
    void przyciskiAktywne(bool wlaczone);
    void polaczInterakcje();

    std::unique_ptr<TransakcjaBazy> IBTransactionlocal;
    // The statements of the loads and read-outs, prepared once per window (a zoom or a page step
    // runs them again); declared after the transaction, so they go first.
    ZapytanieBazy& zapytanie(const QString& sql);
    std::map<QString, std::unique_ptr<ZapytanieBazy>> zapytania_;
    // The reads of readings, one per kind of bounds (the start of a span included or not, its end
    // included or not), each prepared once per window.
    CzytanieWierszy::Czytnik& czytnik(bool odWlacznie, bool doWlacznie);
    std::unique_ptr<CzytanieWierszy::Czytnik> czytniki_[4];
    QCPGraph* serie_[6] = {};
    WarstwaDodatkow* dodatki_ = nullptr;
    bool zamknijPoWczytaniu_ = false;
    PamiecOdczytow pamiec_;
    std::unique_ptr<ZmianyOdczytow::Obserwator> zmiany_;
    bool zakresyPrzyOtwarciu_ = false;
    qint64 pierwszy_ = 0, ostatni_ = 0;
    bool wilgotnoscDostepna_ = false;
    QPoint pozycjaMyszy_;
};

// Opens the chart of a sensor for od..do (both inclusive), from archive nrArch when arch is set. The
// second argument is ignored. True when the window was shown; false when the period held no reading
// (the user has seen "Brak danych").
bool PokazOknoWykresu(int nr_czujnika, int ignorowany, int nrArch, const QDateTime& od, const QDateTime& do_, bool arch);
