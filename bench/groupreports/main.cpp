// Benchmark of the group readings table: a group of 18 sensors with temperature and humidity, one
// reading a minute for 31 days (36 channels, 803,520 rows, 1,607,040 readings). The table's fill for
// report type 0 and for type 1 with a 15-minute step (its counts, its two selects per sensor through
// the database layer, rows found and cells updated) is timed beside a bare fetch of the same rows over
// the Firebird client (per sensor the same two selects: prepare, execute, fetch every row into its
// buffers), on the same connection, alternating, medians of the runs.
//
//   bench_groupreports [runs] [folder]
//
// Goal: each fill takes no more than twice the bare fetch's time, which holds only while every reading
// finds its row without a search from the first row, and no date-time object is built per reading.
//
// Measured (machine shared with seven other builds, one run): type 0 fill 3.85 s, bare 2.90 s, 1.33;
// type 1 fill 3.64 s, bare 2.75 s, 1.33. With each reading's time read as a date-time through the
// database layer the fills took 2.8 to 4.8 times the bare fetch, and with the readings counted per
// sensor first (two more selects over the same rows) about 3.7 times.
#include "dmbazy.h"
#include "dmbazy2.h"
#include "folderprogramu.h"
#include "klientbazowy.h"
#include "korzenfirebird.h"
#include "polaczeniebazy.h"
#include "schemat.h"
#include "sprawdzeniebazy.h"
#include "tabelagrupy.h"

#include <ibase.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
using klientbazowy::sprawdz;
using klientbazowy::znacznik;

constexpr int Czujniki = 18;
constexpr int Dni = 31;
const QDateTime poczatek(QDate(2026, 1, 1), QTime(0, 0));
const QDateTime koniec = poczatek.addDays(Dni).addSecs(-60);

const char* const sqlTemp =
    "select  o.CZAS_ODCZYTU,o.TEMP from odczyty o where o.TEMP>-100000 and o.CZAS_ODCZYTU>=? and "
    "o.CZAS_ODCZYTU<= ? and o.NR_CZUJNIKA = ? order by CZAS_ODCZYTU";
const char* const sqlWilg =
    "select o.CZAS_ODCZYTU,o.WILGOTNOSC from odczyty o where o.WILGOTNOSC>0 and o.WILGOTNOSC<>200 and "
    "o.CZAS_ODCZYTU>=? and o.CZAS_ODCZYTU<= ? and o.NR_CZUJNIKA = ? order by CZAS_ODCZYTU";

// Prepare, execute and fetch every row of the select with (from, to, sensor) bound; returns the rows.
long goleWczytanie(isc_db_handle* db, isc_tr_handle* tr, const char* sql, int czujnik) {
    ISC_STATUS_ARRAY s;
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(s, db, &stmt);
    sprawdz(s);
    XSQLDA* wyj = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(2)));
    wyj->version = SQLDA_VERSION1;
    wyj->sqln = 2;
    isc_dsql_prepare(s, tr, &stmt, 0, sql, 3, wyj);
    sprawdz(s);
    std::vector<std::vector<char>> bufory(wyj->sqld);
    std::vector<short> wsk(wyj->sqld);
    for (int i = 0; i < wyj->sqld; ++i) {
        XSQLVAR& v = wyj->sqlvar[i];
        bufory[i].resize(v.sqllen + 2);
        v.sqldata = bufory[i].data();
        v.sqlind = &wsk[i];
    }
    XSQLDA* wej = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(3)));
    wej->version = SQLDA_VERSION1;
    wej->sqln = 3;
    wej->sqld = 3;
    ISC_TIMESTAMP od = znacznik(poczatek), do_ = znacznik(koniec);
    ISC_LONG nr = czujnik;
    short ind[3] = {0, 0, 0};
    const auto ustaw = [&](int i, short typ, short dl, void* dane) {
        XSQLVAR& v = wej->sqlvar[i];
        v.sqltype = typ | 1;
        v.sqllen = dl;
        v.sqlscale = 0;
        v.sqldata = static_cast<char*>(dane);
        v.sqlind = &ind[i];
    };
    ustaw(0, SQL_TIMESTAMP, sizeof od, &od);
    ustaw(1, SQL_TIMESTAMP, sizeof do_, &do_);
    ustaw(2, SQL_LONG, 4, &nr);
    isc_dsql_execute(s, tr, &stmt, 3, wej);
    sprawdz(s);
    long wiersze = 0;
    while (isc_dsql_fetch(s, &stmt, 3, wyj) == 0) ++wiersze;
    isc_dsql_free_statement(s, &stmt, DSQL_drop);
    std::free(wej);
    std::free(wyj);
    return wiersze;
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    const int przebiegi = a.size() > 1 ? a[1].toInt() : 5;
    QTemporaryDir tymczasowy;
    const QString folder = a.size() > 2 && !a[2].isEmpty() ? a[2] : tymczasowy.path();
    FolderProgramu::ustaw(folder);
    KorzenFirebird::przygotuj();
    const QString plik = QDir(folder).absoluteFilePath(QStringLiteral("bench-groupreports.gdb"));
    QFile::remove(plik);
    {
        PolaczenieBazy b;
        Schemat::utworzBaze(b, "embedded:" + plik, Schemat::skryptBazyGlownej());
        SprawdzPoprawnoscBazy(b);
        b.wykonajBezposrednio("insert into grupy_czujnikow (nr_grupy, nazwagr) values (1, 'Hala')");
        for (int s = 1; s <= Czujniki; ++s) {
            b.wykonajBezposrednio(QStringLiteral("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, aktywny, jedn_temp, "
                                                 "jedn_wilg) values (%1, 'Komora %1', 4, 1, 0, 2)")
                                      .arg(s));
            b.wykonajBezposrednio(QStringLiteral("insert into czujnikiwgrupie (nr_grupy, nr_czujnika) values (1, %1)").arg(s));
            // A month of readings generated by the server: one a minute, both channels.
            b.wykonajBezposrednio(
                QStringLiteral("execute block as declare variable m integer = 0; begin "
                               "while (m < %1) do begin "
                               "insert into odczyty (nr_czujnika, czas_odczytu, temp, wilgotnosc) values (%2, "
                               "dateadd(:m minute to timestamp '2026-01-01 00:00:00'), 2 + mod(:m, 60) / 10.0, 40 + mod(:m, 30)); "
                               "m = m + 1; end end")
                    .arg(Dni * 1440)
                    .arg(s));
        }
    }
    TDMbazy dm;
    if (dm.UstawBaze("embedded:" + plik) != 0) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(plik));
        return 1;
    }
    DMbazy = &dm;
    Tdmbazy2 dm2(dm);
    dmbazy2 = &dm2;
    auto* db = static_cast<isc_db_handle*>(dm.IBDatabase1.uchwyt());

    struct Typ {
        int tryb, krok;
        const char* opis;
        std::vector<double> wypelnienie, gole;
        long odczyty = 0;
        int wiersze = 0;
    };
    Typ typy[] = {{0, 15, "type 0 (every sample)", {}, {}}, {1, 15, "type 1, 15-minute step", {}, {}}};
    for (int i = 0; i < przebiegi + 1; ++i) {
        for (Typ& typ : typy) {
            TransakcjaBazy tr(dm.IBDatabase1, TransakcjaBazy::Rodzaj::Przegladanie);
            tr.start();
            QElapsedTimer t;
            t.start();
            TabelaGrupy tabela;
            if (!tabela.WypelnijDanymi(tr, SkladRaportu::Grupa(1), poczatek, koniec, typ.tryb, typ.krok)) return 1;
            const double w = t.nsecsElapsed() / 1e6;
            tr.commit();
            typ.wiersze = tabela.liczbaWierszy();
            long odczyty = 0;
            for (int n = 1; n <= tabela.iloscKanalow; ++n) odczyty += long(tabela.ilosci_sr[n]);

            tr.start();
            t.restart();
            long gole = 0;
            for (int s = 1; s <= Czujniki; ++s)
                for (const char* sql : {sqlTemp, sqlWilg})
                    gole += goleWczytanie(db, static_cast<isc_tr_handle*>(tr.uchwyt()), sql, s);
            const double g = t.nsecsElapsed() / 1e6;
            tr.commit();
            if (gole != odczyty) {
                std::fprintf(stderr, "the fill took %ld readings, the bare fetch %ld\n", odczyty, gole);
                return 1;
            }
            typ.odczyty = odczyty;
            if (i == 0) continue;  // warm-up
            typ.wypelnienie.push_back(w);
            typ.gole.push_back(g);
        }
    }
    std::printf("group readings table, %d sensors x 2 channels, %d days of 1-minute readings (medians of %d runs)\n", Czujniki,
                Dni, przebiegi);
    for (const Typ& typ : typy) {
        const double w = mediana(typ.wypelnienie), g = mediana(typ.gole);
        std::printf("  %s: %ld readings, %d rows\n", typ.opis, typ.odczyty, typ.wiersze);
        std::printf("    fill                 %9.1f ms\n", w);
        std::printf("    bare fetch           %9.1f ms (the same rows over the client)\n", g);
        std::printf("    fill/bare            %9.2f   (goal <= 2)\n", g > 0 ? w / g : 0.0);
    }
    DMbazy = nullptr;
    dmbazy2 = nullptr;
    return 0;
}
