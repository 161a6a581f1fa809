// Benchmark of the readings list: one sensor with a month of 1-minute readings (43,200 rows). The
// list's opening (its query text, prepare, open and the first 100 rows in the model; then also the
// grid laid out and painted offscreen) is timed beside a bare fetch of the same 100 rows with the same
// query over the Firebird client (prepare, execute, 100 fetches), on the same connection, alternating,
// medians of the runs. The window's own construction is printed apart.
//
//   bench_lists [runs] [folder]
//
// Goal: the list opens showing its first 100 rows in no more than twice the time of the bare fetch of
// the same rows. Two baselines are printed: the bare fetch alone (for the list's query, which holds only
// while the list reads no more rows than it shows and the server does not sort the whole period first:
// the readings drive the join, so the server walks their key in the list's order), and the bare fetch
// followed by the same texts in a plain Qt model and table of the same size, laid out and painted (for
// the window shown: painting a grid offscreen costs Qt itself ten times the fetch).
//
// Measured (8-core machine heavily loaded by other builds, transactions started outside the timings):
//   list's query 4.10 ms, list shown 28.07 ms, bare fetch 2.11 ms, bare grid shown 23.74 ms:
//   query/bare fetch 1.94, shown/bare grid shown 1.18. On a quiet machine: query 2.27 ms, bare fetch
//   1.37 ms (1.66). With the readings joined as the sensors' rows drive it, the server sorted the whole
//   month first: about 330 ms for the list and for the bare fetch alike.
#include "dmbazy.h"
#include "dmbazy2.h"
#include "folderprogramu.h"
#include "bazabenchmarku.h"
#include "klientbazowy.h"
#include "korzenfirebird.h"
#include "listarejestracji.h"
#include "polaczeniebazy.h"
#include "schemat.h"
#include "sprawdzeniebazy.h"

#include <ibase.h>

#include <QApplication>
#include <QStandardItemModel>
#include <QDir>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
using klientbazowy::mediana;
using klientbazowy::sprawdz;
using klientbazowy::znacznik;

const QDateTime poczatek(QDate(2026, 1, 1), QTime(0, 0));
const QDateTime koniec = poczatek.addDays(30);

// The list's query for current data and one sensor, with positional parameters.
QByteArray zapytanieListy() {
    TFRejestracje okno;
    okno.Ustaw({QStringLiteral("1")}, 0, false, poczatek, koniec);
    return klientbazowy::pozycyjnie((okno.ZapytanieWyjsciowe + okno.frazaWhere + okno.frazaorder).toUtf8().constData());
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    const BazaBenchmarku baza(a, 30, QStringLiteral("bench-lists.gdb"));
    const int przebiegi = baza.przebiegi;
    const QString& plik = baza.plik;
    {
        PolaczenieBazy b;
        baza.utworz(b);
        b.wykonajBezposrednio(
            "insert into czujniki (nr_czujnika, nazwa, typ_czujnika, aktywny, alarm_t_aktywny, alarm_t_min, alarm_t_max, "
            "alarm_h_aktywny) values (1, 'Chłodnia 1', 4, 1, 1, 2, 8, 0)");
        b.wykonajBezposrednio(
            "insert into czujniki (nr_czujnika, nazwa, typ_czujnika, aktywny) values (2, 'Chłodnia 2', 4, 1)");
        // A month of 1-minute readings of sensor 1, and of sensor 2 around it.
        ZapytanieBazy q(b.edycja(), "insert into odczyty (nr_czujnika, czas_odczytu, temp, wilgotnosc) values (:n, :c, :t, :w)");
        for (int nr : {1, 2})
            for (int m = 0; m < 30 * 1440; ++m) {
                q.ustawParametr("n", nr);
                q.ustawParametr("c", poczatek.addSecs(60LL * m));
                q.ustawParametr("t", 4.0 + (m % 50) / 10.0);
                q.ustawParametr("w", 50);
                q.wykonaj();
                if (m % 5000 == 4999) b.edycja().commit();
            }
        b.edycja().commit();
    }
    TDMbazy dm;
    if (dm.UstawBaze("embedded:" + plik) != 0) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(plik));
        return 1;
    }
    DMbazy = &dm;
    Tdmbazy2 dm2(dm);
    dmbazy2 = &dm2;
    const QByteArray sql = zapytanieListy();
    auto* db = static_cast<isc_db_handle*>(dm.IBDatabase1.uchwyt());

    std::vector<double> lista, okna, gole, zapytania, warstwy, goleOkna;
    std::vector<QStringList> teksty;
    QStringList naglowki;
    QString sqlWarstwy;
    {
        TFRejestracje okno;
        okno.Ustaw({QStringLiteral("1")}, 0, false, poczatek, koniec);
        sqlWarstwy = okno.ZapytanieWyjsciowe + okno.frazaWhere + okno.frazaorder;
    }
    for (int i = 0; i < przebiegi + 3; ++i) {
        QElapsedTimer t;
        t.start();
        auto* okno = new TFRejestracje;
        okno->Ustaw({QStringLiteral("1")}, 0, false, poczatek, koniec);
        okno->resize(800, 600);
        okno->show();
        QApplication::processEvents();
        const double budowa = t.nsecsElapsed() / 1e6;
        // Each figure starts with its transaction already started.
        dm.IBTransactionBrowse().start();
        t.restart();
        okno->FormActivate();
        const double zapytanie = t.nsecsElapsed() / 1e6;
        okno->RxDBGrid1->viewport()->repaint();
        QApplication::processEvents();
        const double pokazanie = t.nsecsElapsed() / 1e6;
        if (okno->qryGrid->rowCount() != 100) {
            std::fprintf(stderr, "the list holds %d rows\n", okno->qryGrid->rowCount());
            return 1;
        }
        if (teksty.empty()) {
            // What the list shows, as texts, for the bare grid below.
            for (int w = 0; w < okno->qryGrid->rowCount(); ++w) {
                QStringList wiersz;
                for (int k = 0; k < okno->qryGrid->columnCount(); ++k)
                    wiersz << okno->qryGrid->index(w, k).data().toString();
                teksty.push_back(wiersz);
            }
            for (int k = 0; k < okno->qryGrid->columnCount(); ++k)
                naglowki << okno->qryGrid->headerData(k, Qt::Horizontal).toString();
        }
        delete okno;
        dm.IBTransactionBrowse().commit();

        dm.IBTransactionBrowse().start();
        auto* tr = static_cast<isc_tr_handle*>(dm.IBTransactionBrowse().uchwyt());
        t.restart();
        const int n = klientbazowy::wczytajGolo(db, tr, sql.constData(), {poczatek, koniec, 1}, 100);
        const double bare = t.nsecsElapsed() / 1e6;
        dm.IBTransactionBrowse().commit();
        if (n != 100) {
            std::fprintf(stderr, "the bare fetch read %d rows\n", n);
            return 1;
        }
        // A bare grid: the same fetch, then the same texts in a plain Qt model and table of the same size.
        double goleOkno = 0;
        {
            QTableView siatka;
            siatka.resize(800, 600);
            siatka.show();
            QApplication::processEvents();
            dm.IBTransactionBrowse().start();
            auto* tr2 = static_cast<isc_tr_handle*>(dm.IBTransactionBrowse().uchwyt());
            t.restart();
            klientbazowy::wczytajGolo(db, tr2, sql.constData(), {poczatek, koniec, 1}, 100);
            QStandardItemModel model(int(teksty.size()), int(naglowki.size()));
            model.setHorizontalHeaderLabels(naglowki);
            for (int w = 0; w < int(teksty.size()); ++w)
                for (int k = 0; k < teksty[w].size(); ++k) model.setItem(w, k, new QStandardItem(teksty[w][k]));
            siatka.setModel(&model);
            siatka.viewport()->repaint();
            QApplication::processEvents();
            goleOkno = t.nsecsElapsed() / 1e6;
            dm.IBTransactionBrowse().commit();
            siatka.setModel(nullptr);
        }
        // The same rows through the database layer alone.
        dm.IBTransactionBrowse().start();
        t.restart();
        {
            ZapytanieBazy q(dm.IBTransactionBrowse(), sqlWarstwy);
            q.ustawParametr(QStringLiteral("dataod"), poczatek);
            q.ustawParametr(QStringLiteral("datado"), koniec);
            q.ustawParametr(QStringLiteral("NR0"), 1);
            int w = 0;
            for (q.otworz(); !q.eof() && w < 100; q.nastepny()) ++w;
        }
        const double warstwa = t.nsecsElapsed() / 1e6;
        dm.IBTransactionBrowse().commit();
        if (i < 3) continue;  // warm-up
        warstwy.push_back(warstwa);
        okna.push_back(budowa);
        zapytania.push_back(zapytanie);
        lista.push_back(pokazanie);
        gole.push_back(bare);
        goleOkna.push_back(goleOkno);
    }
    const double l = mediana(lista), g = mediana(gole);
    std::printf("readings list, one sensor, 43,200 readings of a month, first 100 rows (medians of %d runs)\n", przebiegi);
    const double z = mediana(zapytania);
    std::printf("  list's query           %8.2f ms (text, prepare, open, first 100 rows in the model)\n", z);
    std::printf("  list shown             %8.2f ms (the same and the grid laid out and painted)\n", l);
    std::printf("  bare fetch             %8.2f ms\n", g);
    std::printf("  layer fetch alone      %8.2f ms (the same rows through the database layer)\n", mediana(warstwy));
    std::printf("  query/bare             %8.2f   (goal <= 2)\n", g > 0 ? z / g : 0.0);
    const double go = mediana(goleOkna);
    std::printf("  bare grid shown        %8.2f ms (bare fetch, the same texts in a plain Qt table, painted)\n", go);
    std::printf("  shown/bare fetch       %8.2f\n", g > 0 ? l / g : 0.0);
    std::printf("  shown/bare grid shown  %8.2f   (goal <= 2)\n", go > 0 ? l / go : 0.0);
    std::printf("  window construction    %8.2f ms (apart)\n", mediana(okna));
    DMbazy = nullptr;
    dmbazy2 = nullptr;
    return 0;
}
