// Benchmark of the main chart: 8 sensors with 31 days of 1-minute readings (temperature and humidity,
// 357,120 rows). The chart's full load is timed beside a bare fetch of the same rows over the Firebird
// client (prepare, execute, fetch every row, one query per sensor); the append of one new minute to
// the 16 series is timed beside the bare fetch of the appended rows plus a bare replot of the chart.
// Medians of the runs, on the same connection, transactions started outside the timings.
//
//   bench_chart [runs] [folder]
//
// Goals: load <= 2 x bare fetch; append <= 2 x (bare fetch of the new rows + bare replot).
#include "dmbazy.h"
#include "dmbazy2.h"
#include "fmain.h"
#include "folderprogramu.h"
#include "bazabenchmarku.h"
#include "klientbazowy.h"
#include "korzenfirebird.h"
#include "oknopodglad2.h"
#include "polaczeniebazy.h"
#include "schemat.h"
#include "sprawdzeniebazy.h"
#include "wykresglowny.h"
#include "zegar.h"

#include <ibase.h>
#include <qcustomplot.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
using klientbazowy::mediana;
using klientbazowy::sprawdz;
using klientbazowy::znacznik;

// 8 sensors x 31 days x 1,440 minutes gives the 357,120 rows that the checks below compute from
// these constants. The printed heading holds the same figures as plain text, so it has to be
// changed with them.
constexpr int Czujnikow = 8;
constexpr int Dni = 31;
// The end is 2026-02-01 00:00, one minute after the last generated reading (2026-01-31 23:59), so
// no reading carries it.
const QDateTime poczatek(QDate(2026, 1, 1), QTime(0, 0));
const QDateTime koniec = poczatek.addDays(Dni);

// The parameters are positional: from, to, sensor, the order of the list given to wczytajGolo.
// BETWEEN takes in both ends, which matters for the one-minute range of the appends.
const char* const ZapytanieGole =
    "select CZAS_ODCZYTU, TEMP, WILGOTNOSC from ODCZYTY where CZAS_ODCZYTU between ? and ? and NR_CZUJNIKA = ? "
    "order by CZAS_ODCZYTU";

}  // namespace

int main(int argc, char** argv) {
    // QApplication picks its platform when it is constructed, so this has to come first. A
    // platform set by the caller is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    const BazaBenchmarku baza(a, 10, QStringLiteral("bench-chart.gdb"));
    const int przebiegi = baza.przebiegi;
    const QString& plik = baza.plik;
    {
        // This connection and its statements live only in this block: the statements go first,
        // then the connection, before the data module opens the same file.
        PolaczenieBazy b;
        baza.utworz(b);
        ZapytanieBazy c(b.edycja(), "insert into czujniki (nr_czujnika, nazwa, typ_czujnika, aktywny, alarm_t_aktywny, "
                                    "alarm_t_min, alarm_t_max) values (:n, :nazwa, 4, 1, 1, 2, 8)");
        for (int nr = 1; nr <= Czujnikow; ++nr) {
            c.ustawParametr("n", nr);
            c.ustawParametr("nazwa", QStringLiteral("Chłodnia %1").arg(nr));
            c.wykonaj();
        }
        ZapytanieBazy q(b.edycja(), "insert into odczyty (nr_czujnika, czas_odczytu, temp, wilgotnosc) values (:n, :c, :t, :w)");
        for (int nr = 1; nr <= Czujnikow; ++nr)
            for (int m = 0; m < Dni * 1440; ++m) {
                q.ustawParametr("n", nr);
                q.ustawParametr("c", poczatek.addSecs(60LL * m));
                // The temperature runs from 4.0 to 8.9 in steps of 0.1 every 50 minutes, so the
                // last nine of them (8.1 to 8.9) lie above the alarm limit of 8. The humidity runs
                // from 40 to 59.
                q.ustawParametr("t", 4.0 + (m % 50) / 10.0);
                q.ustawParametr("w", 40 + (m % 20));
                q.wykonaj();
                // A sensor's 44,640 rows give eight commits here; the 4,640 left go with the next
                // sensor's first commit, or with the one after the loops for the last sensor.
                if (m % 5000 == 4999) b.edycja().commit();
            }
        b.edycja().commit();
    }
    TDMbazy dm;
    if (dm.UstawBaze("embedded:" + plik) != 0) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(plik));
        return 1;
    }
    // The globals point at objects on main's stack and are set before the main window is built;
    // they are cleared again at the end.
    DMbazy = &dm;
    Tdmbazy2 dm2(dm);
    dmbazy2 = &dm2;
    auto* db = static_cast<isc_db_handle*>(dm.IBDatabase1.uchwyt());

    Zegar::ustaw(koniec);
    TFMain okno;
    okno.resize(1400, 900);
    for (int nr = 1; nr <= Czujnikow; ++nr) {
        // Created without a parent, so main deletes these windows itself at the end.
        auto* k = new TOknoPodglad2(nullptr);
        k->nr_czujnika = nr;
        k->setWybrany(true);
        okno.listaOkien.append(k);
    }
    WykresGlowny& w = *okno.wykres;
    w.resize(1200, 500);
    // The custom range of the range bar: the whole month.
    for (int i = 1; i <= 4; ++i) w.FZakresyDat[i].Wybrany = i == 4;
    w.FZakresyDat[4].DataOd = poczatek;
    w.FZakresyDat[4].DataDo = koniec;

    std::vector<double> wczytania, gole;
    // One pass more than the runs asked for: 10 runs make 11 passes, and the first only warms the
    // caches.
    for (int i = 0; i < przebiegi + 1; ++i) {
        dm.IBTransactionBrowse().start();
        QElapsedTimer t;
        t.start();
        w.WczytajWykresCzujnika();
        const double wczytanie = t.nsecsElapsed() / 1e6;
        dm.IBTransactionBrowse().commit();
        // A load that silently read too little would look fast, so one series is checked for its
        // 44,640 points before the time counts.
        if (w.seria(Czujnikow - 1)->data()->size() != Dni * 1440) {
            std::fprintf(stderr, "the chart holds %d points\n", w.seria(Czujnikow - 1)->data()->size());
            return 1;
        }
        dm.IBTransactionBrowse().start();
        // Taken anew in each pass, after the start and before the commit, because the handle
        // belongs to the transaction now running.
        auto* tr = static_cast<isc_tr_handle*>(dm.IBTransactionBrowse().uchwyt());
        t.restart();
        int n = 0;
        for (int nr = 1; nr <= Czujnikow; ++nr) n += klientbazowy::wczytajGolo(db, tr, ZapytanieGole, {poczatek, koniec, nr});
        const double bare = t.nsecsElapsed() / 1e6;
        dm.IBTransactionBrowse().commit();
        if (n != Czujnikow * Dni * 1440) {
            std::fprintf(stderr, "the bare fetch read %d rows\n", n);
            return 1;
        }
        if (i == 0) continue;  // warm-up
        wczytania.push_back(wczytanie);
        gole.push_back(bare);
    }

    // Appends: each run one new minute of every sensor.
    std::vector<double> dopisania, goleNowe, przerysowania;
    QDateTime teraz = koniec;
    ZapytanieBazy wstaw(dm.IBTransactionEdit(),
                        "insert into odczyty (nr_czujnika, czas_odczytu, temp, wilgotnosc) values (:n, :c, :t, :w)");
    for (int i = 0; i < przebiegi + 1; ++i) {
        // Kept as the lower bound of the bare fetch: the first pass moves from 00:00 to 00:01 on 1
        // February.
        const QDateTime poprzedni = teraz;
        teraz = teraz.addSecs(60);
        for (int nr = 1; nr <= Czujnikow; ++nr) {
            wstaw.ustawParametr("n", nr);
            wstaw.ustawParametr("c", teraz);
            wstaw.ustawParametr("t", 5.0);
            wstaw.ustawParametr("w", 45);
            wstaw.wykonaj();
        }
        // Committed before the browse transaction starts, so that both the chart and the bare
        // fetch can see the new rows.
        dm.IBTransactionEdit().commit();
        Zegar::ustaw(teraz);
        dm.IBTransactionBrowse().start();
        QElapsedTimer t;
        t.start();
        w.DodajDaneDoWykresu(QDateTime());
        const double dopisanie = t.nsecsElapsed() / 1e6;
        dm.IBTransactionBrowse().commit();
        dm.IBTransactionBrowse().start();
        auto* tr = static_cast<isc_tr_handle*>(dm.IBTransactionBrowse().uchwyt());
        t.restart();
        int n = 0;
        // The bare client fetches just the new minute.
        for (int nr = 1; nr <= Czujnikow; ++nr) n += klientbazowy::wczytajGolo(db, tr, ZapytanieGole, {poprzedni.addMSecs(1), teraz, nr});
        const double bare = t.nsecsElapsed() / 1e6;
        dm.IBTransactionBrowse().commit();
        t.restart();
        w.Chart1->replot();
        w.ChartCaly->replot();
        const double replot = t.nsecsElapsed() / 1e6;
        // Exactly eight rows show that the new minute was visible and that no older one was
        // counted.
        if (n != Czujnikow) {
            std::fprintf(stderr, "the bare fetch read %d new rows\n", n);
            return 1;
        }
        if (i == 0) continue;
        dopisania.push_back(dopisanie);
        goleNowe.push_back(bare);
        przerysowania.push_back(replot);
    }

    const double l = mediana(wczytania), g = mediana(gole);
    const double d = mediana(dopisania), gn = mediana(goleNowe), r = mediana(przerysowania);
    std::printf("main chart, 8 sensors, 31 days of 1-minute readings (357,120 rows), medians of %d runs\n", przebiegi);
    std::printf("  full load              %9.2f ms\n", l);
    std::printf("  bare fetch             %9.2f ms\n", g);
    // A load of 300 ms against a bare 200 ms prints 1.50. The goals are only printed: missing one
    // does not change the exit status.
    std::printf("  load/bare              %9.2f   (goal <= 2)\n", g > 0 ? l / g : 0.0);
    std::printf("  append, 1 minute x 16  %9.2f ms\n", d);
    std::printf("  bare fetch of new rows %9.2f ms\n", gn);
    std::printf("  bare replot            %9.2f ms\n", r);
    std::printf("  append/(bare+replot)   %9.2f   (goal <= 2)\n", gn + r > 0 ? d / (gn + r) : 0.0);
    // The list is cleared after the deletes so that the main window, destroyed later, holds no
    // pointers to deleted windows.
    for (TOknoPodglad2* k : okno.listaOkien) delete k;
    okno.listaOkien.clear();
    DMbazy = nullptr;
    dmbazy2 = nullptr;
    return 0;
}
