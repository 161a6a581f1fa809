// Page store benchmark: the time the page stores take to write downloaded pages on a real embedded
// database, beside a bare loop over the Firebird client that inserts the same reading rows, the same
// alarm rows (one at each change of the sensor's state) and the page's STRONY row with one commit per
// page, through statements prepared once, and writes no log of changed readings. The stores run twice
// per page: as shipped, with the notes of the log of changed readings their commits write, and with
// those notes switched off, so that the log's own cost shows beside the whole. The three take turns
// page by page, each on sensors of its own, so all meet a growing database. The stores' pause per
// sample is set to 0. Times are taken in nanoseconds. Cases:
//   zigbit         - a ZigBit sensor's pages, alarm limits on, every sample inside them;
//   klempos        - a ZQ controller's pages, four sensors interleaved, device alarm states;
//   zigbit-alarm   - a ZigBit sensor's pages, every sample above its limit (each is checked against
//                    the planned switch-offs of its group, which cover none of them);
//   zigbit-co10    - a ZigBit sensor's pages with an excursion above the limit every 10 samples.
// The goal: each store at no less than 0.7 of the bare loop's rate.
//
// Then the archive with removal (Tdmarchiwum::TworzArchiwum) of periods of equal size, each of four
// sensors' minute readings, in rounds: one period with the log's note, one without any log, in turn
// which goes first. The goal: with the note within 1.2 times the time without it.
//
//   bench_pages [pages] [samples per page] [folder] [readings per archive]

#include "archiwum.h"
#include "kluczstron.h"
#include "klientbazowy.h"
#include "dmwatek.h"
#include "folderprogramu.h"
#include "polaczeniebazy.h"
#include "schemat.h"
#include "sprawdzeniebazy.h"
#include "zapisystron.h"
#include "zegar.h"
#include "zmianyodczytow.h"

#include <ibase.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
using klientbazowy::pozycyjnie;
using klientbazowy::sprawdz;
using klientbazowy::znacznik;

const QDateTime poczatek(QDate(2026, 3, 2), QTime(0, 0));

// The bare loop: inserts prepared once, bound by position, one transaction per page.
class GolyKlient {
public:
    // Attaches to the database file on its own.
    explicit GolyKlient(const QString& plik) {
        const QByteArray sciezka = plik.toUtf8();
        QByteArray dpb;
        dpb.append(char(isc_dpb_version1));
        dpb.append(char(isc_dpb_user_name));
        dpb.append(char(6));
        dpb.append("SYSDBA");
        ISC_STATUS_ARRAY s;
        isc_attach_database(s, static_cast<short>(sciezka.size()), sciezka.constData(), &uchwyt_, static_cast<short>(dpb.size()),
                            dpb.constData());
        sprawdz(s);
        przygotuj(odczyt_, "insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP, WILGOTNOSC) values (?, ?, ?, ?)");
        przygotuj(usun_, "delete from STRONY where NR_CZUJNIKA = ? and NR_STRONY = ?");
        przygotuj(strona_, "insert into STRONY (NR_CZUJNIKA, NR_STRONY, CZAS_OD, CZAS_DO, DATA_SCIAGNIECIA) "
                           "values (?, ?, ?, ?, ?)");
        przygotuj(alarm_, "insert into ALARMY (NR_CZUJNIKA, CZAS_ALARMU, TEMP, WILGOTNOSC, TRANSMISJA, DRZWI) "
                          "values (?, ?, ?, 0, 0, 0)");
    }
    ~GolyKlient() {
        ISC_STATUS_ARRAY s;
        for (isc_stmt_handle* h : {&odczyt_, &usun_, &strona_, &alarm_})
            if (*h) isc_dsql_free_statement(s, h, DSQL_drop);
        isc_detach_database(s, &uchwyt_);
    }
    // Above the limit from here on: the alarm rows of a sensor whose limit is gorna (none when NaN).
    double gorna = std::nan("");
    // The rows of sensor baza + the sample's address.
    void strona(int baza, int klucz, int numer, const TabelaDanych& wiersze) {
        ISC_STATUS_ARRAY s;
        isc_tr_handle tr = 0;
        isc_start_transaction(s, &tr, 1, db_, 0, nullptr);
        sprawdz(s);
        for (const WierszDanych& w : wiersze) {
            ISC_TIMESTAMP c = znacznik(w.czas);
            int nr = baza + w.adresrs.value_or(0);
            double t = w.temp, h = w.wilg == 0 ? -200000 : w.wilg;
            Parametry p(4);
            p.ustaw(0, SQL_LONG, &nr, 4);
            p.ustaw(1, SQL_TIMESTAMP, &c, 8);
            p.ustaw(2, SQL_DOUBLE, &t, 8);
            p.ustaw(3, SQL_DOUBLE, &h, 8);
            isc_dsql_execute(s, &tr, &odczyt_, 1, p.d);
            sprawdz(s);
            if (std::isnan(gorna)) continue;
            int stan = t > gorna ? 2 : 0;
            if (stan == stan_) continue;
            stan_ = stan;
            Parametry a(3);
            a.ustaw(0, SQL_LONG, &nr, 4);
            a.ustaw(1, SQL_TIMESTAMP, &c, 8);
            a.ustaw(2, SQL_LONG, &stan, 4);
            isc_dsql_execute(s, &tr, &alarm_, 1, a.d);
            sprawdz(s);
        }
        ISC_TIMESTAMP od = znacznik(wiersze.front().czas), do_ = znacznik(wiersze.back().czas),
                      teraz = znacznik(QDateTime::currentDateTime());
        {
            Parametry p(2);
            p.ustaw(0, SQL_LONG, &klucz, 4);
            p.ustaw(1, SQL_LONG, &numer, 4);
            isc_dsql_execute(s, &tr, &usun_, 1, p.d);
            sprawdz(s);
        }
        Parametry p(5);
        p.ustaw(0, SQL_LONG, &klucz, 4);
        p.ustaw(1, SQL_LONG, &numer, 4);
        p.ustaw(2, SQL_TIMESTAMP, &od, 8);
        p.ustaw(3, SQL_TIMESTAMP, &do_, 8);
        p.ustaw(4, SQL_TIMESTAMP, &teraz, 8);
        isc_dsql_execute(s, &tr, &strona_, 1, p.d);
        sprawdz(s);
        isc_commit_transaction(s, &tr);
        sprawdz(s);
    }

private:
    struct Parametry {
        explicit Parametry(int n) {
            d = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
            d->version = SQLDA_VERSION1;
            d->sqln = d->sqld = static_cast<ISC_SHORT>(n);
        }
        ~Parametry() { std::free(d); }
        void ustaw(int i, short typ, void* dane, short dl) {
            XSQLVAR& v = d->sqlvar[i];
            v.sqltype = typ;
            v.sqllen = dl;
            v.sqldata = static_cast<ISC_SCHAR*>(dane);
            v.sqlind = nullptr;
        }
        XSQLDA* d;
    };
    void przygotuj(isc_stmt_handle& h, const char* sql) {
        ISC_STATUS_ARRAY s;
        isc_tr_handle tr = 0;
        isc_start_transaction(s, &tr, 1, db_, 0, nullptr);
        sprawdz(s);
        isc_dsql_allocate_statement(s, db_, &h);
        sprawdz(s);
        const QByteArray t = pozycyjnie(sql);
        isc_dsql_prepare(s, &tr, &h, 0, t.constData(), 3, nullptr);
        sprawdz(s);
        isc_commit_transaction(s, &tr);
        sprawdz(s);
    }
    isc_db_handle uchwyt_ = 0;
    isc_db_handle* db_ = &uchwyt_;
    isc_stmt_handle odczyt_ = 0, usun_ = 0, strona_ = 0, alarm_ = 0;
    int stan_ = 0;
};

// Temperatures of the pages: inside the ZigBit sensors' limits (-30..0), all above, or above every
// 10th sample.
enum class Temperatury { Wewnatrz, Powyzej, Co10 };

TabelaDanych Strona(int numer, int probek, int czujnikow, Temperatury rodzaj = Temperatury::Wewnatrz) {
    // One sample a minute per sensor; the sensors of a controller share the minute, channel by channel.
    TabelaDanych t;
    for (int i = 0; i < probek; ++i) {
        WierszDanych w;
        w.czas = poczatek.addSecs(60LL * ((qint64(numer) * probek + i) / czujnikow));
        w.temp = -18.5 + (i % 7) * 0.1;
        if (rodzaj == Temperatury::Powyzej || (rodzaj == Temperatury::Co10 && i % 10 == 0)) w.temp = 4.5 + (i % 7) * 0.1;
        w.wilg = 0;
        w.adresrs = i % czujnikow + 1;
        w.alarm = 0;
        t.push_back(w);
    }
    return t;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int strony = argc > 1 ? std::atoi(argv[1]) : 20;
    const int probek = argc > 2 ? std::atoi(argv[2]) : 2000;
    QTemporaryDir tmp;
    const QString folder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : tmp.path();
    FolderProgramu::ustaw(folder);
    const QString plik = QDir(folder).absoluteFilePath(QStringLiteral("bench_pages.gdb"));
    QFile::remove(plik);
    const QString nazwa = QStringLiteral("embedded:") + plik;
    PolaczenieBazy baza;
    Schemat::utworzBaze(baza, nazwa, Schemat::skryptBazyGlownej());
    SprawdzPoprawnoscBazy(baza);
    // Forced writes off: the program's own work shows rather than the disk's.
    baza.zamknij();
    klientbazowy::ustawWNaglowku(plik, QByteArray(1, char(isc_dpb_force_write)) + QByteArray(1, 1) + QByteArray(1, 0));
    baza.otworz(nazwa);
    baza.wykonajBezposrednio("insert into CZUJNIKI (NR_CZUJNIKA, NR_CENTRALKI, NR_W_CENTRALCE, TYP_CZUJNIKA, "
                             "PODLDOCENTRLI, AKTYWNY, ALARM_T_AKTYWNY, ALARM_T_MIN, ALARM_T_MAX) "
                             "values (1, 1, 1, 18, 1, 1, 1, -30, 0)");
    // Two more ZigBit sensors on controllers of their own, in a group with a weekly switch-off plan
    // (Sunday night) that covers none of the samples.
    for (int nr = 2; nr <= 3; ++nr)
        baza.wykonajBezposrednio(QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NR_CENTRALKI, NR_W_CENTRALCE, "
                                                "TYP_CZUJNIKA, PODLDOCENTRLI, AKTYWNY, ALARM_T_AKTYWNY, ALARM_T_MIN, "
                                                "ALARM_T_MAX) values (%1, %2, 1, 18, 1, 1, 1, -30, 0)")
                                     .arg(nr)
                                     .arg(nr + 1));
    // The twins the stores without the log write to: the same settings on controllers of their own.
    for (int nr = 4; nr <= 6; ++nr)
        baza.wykonajBezposrednio(QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NR_CENTRALKI, NR_W_CENTRALCE, "
                                                "TYP_CZUJNIKA, PODLDOCENTRLI, AKTYWNY, ALARM_T_AKTYWNY, ALARM_T_MIN, "
                                                "ALARM_T_MAX) values (%1, %2, 1, 18, 1, 1, 1, -30, 0)")
                                     .arg(nr)
                                     .arg(nr + 2));
    for (int nr : {2, 3, 5, 6})
        baza.wykonajBezposrednio(QStringLiteral("insert into CZUJNIKIWGRUPIE (NR_GRUPY, NR_CZUJNIKA) values (5, %1)").arg(nr));
    baza.wykonajBezposrednio("insert into PLAN_WYL_AL (NR_WEW, ID_GRUPY, AKTYWNY, DZIENS, DZIENE, DATAS, DATAE) "
                             "values (1, 5, 1, 6, 6, '1899-12-30 22:00:00', '1899-12-30 23:59:00')");
    for (int k = 1; k <= 4; ++k)
        baza.wykonajBezposrednio(QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NR_CENTRALKI, NR_W_CENTRALCE, "
                                                "TYP_CZUJNIKA, PODLDOCENTRLI, AKTYWNY) values (%1, 2, %2, 12, 1, 1)")
                                     .arg(10 + k)
                                     .arg(k));
    for (int k = 1; k <= 4; ++k)
        baza.wykonajBezposrednio(QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NR_CENTRALKI, NR_W_CENTRALCE, "
                                                "TYP_CZUJNIKA, PODLDOCENTRLI, AKTYWNY) values (%1, 9, %2, 12, 1, 1)")
                                     .arg(20 + k)
                                     .arg(k));

    PrzerwaProbkiStron() = 0;
    TDMwatek dm;
    dm.Otworz(nazwa);
    ZapisyStron zs(dm);
    GolyKlient goly(PolaczenieBazy::sciezkaKlienta(nazwa));

    struct Przypadek {
        const char* nazwa;
        int czujnikow;
        int czujnik, blizniak;  // the ZigBit sensor and its twin, 0 for the ZQ controllers
        Temperatury temperatury;
        qint64 nsStore = 0, nsBezLogu = 0, nsGoly = 0;
    } przypadki[] = {{"zigbit", 1, 1, 4, Temperatury::Wewnatrz},
                     {"klempos", 4, 0, 0, Temperatury::Wewnatrz},
                     {"zigbit-alarm", 1, 2, 5, Temperatury::Powyzej},
                     {"zigbit-co10", 1, 3, 6, Temperatury::Co10}};
    std::printf("%-13s %6s %8s %13s %13s %12s %9s %9s %6s %-14s %8s\n", "case", "pages", "samples", "store_ns/row",
                "nolog_ns/row", "bare_ns/row", "store_r/s", "bare_r/s", "ratio", "", "log_cost");
    int bareNr = 1000;
    for (auto& p : przypadki) {
        goly.gorna = p.temperatury == Temperatury::Wewnatrz ? std::nan("") : 0.0;
        for (int n = 0; n < strony; ++n) {
            const TabelaDanych t = Strona(n, probek, p.czujnikow, p.temperatury);
            auto zapisz = [&](bool log) {
                ZmianyOdczytow::ZapisNotatek() = log;
                zs.memDane = t;
                QElapsedTimer z;
                z.start();
                const int czujnik = log ? p.czujnik : p.blizniak;
                const bool ok = czujnik != 0 ? zs.ZapiszDoBazyOdczytyRejestracjiZigBit(log ? 1 : 5, n, 0, czujnik)
                                             : zs.ZapiszDoBazyOdczytyRejestracjiKLEMPOS(log ? 2 : 9, n, 0);
                const qint64 ns = z.nsecsElapsed();
                ZmianyOdczytow::ZapisNotatek() = true;
                if (!ok) {
                    std::fprintf(stderr, "store failed\n");
                    std::exit(1);
                }
                return ns;
            };
            // Which of the two stores goes first changes page by page.
            if (n % 2 == 0) {
                p.nsStore += zapisz(true);
                p.nsBezLogu += zapisz(false);
            } else {
                p.nsBezLogu += zapisz(false);
                p.nsStore += zapisz(true);
            }
            QElapsedTimer z;
            z.start();
            goly.strona(bareNr, KluczStronCzujnika(9, bareNr), n, t);
            p.nsGoly += z.nsecsElapsed();
        }
        bareNr += 100;
        const double wierszy = double(strony) * probek;
        const double nsStore = double(std::max<qint64>(1, p.nsStore)) / wierszy;
        const double nsBezLogu = double(std::max<qint64>(1, p.nsBezLogu)) / wierszy;
        const double nsGoly = double(std::max<qint64>(1, p.nsGoly)) / wierszy;
        // The rate ratio: store rows/s over bare rows/s (goal >= 0.70); the log's own cost: the
        // store's time with the log over its time without it.
        std::printf("%-13s %6d %8d %13.0f %13.0f %12.0f %9.0f %9.0f %6.2f %-14s %7.3fx\n", p.nazwa, strony, probek, nsStore,
                    nsBezLogu, nsGoly, 1e9 / nsStore, 1e9 / nsGoly, nsGoly / nsStore, "(goal >= 0.70)", nsStore / nsBezLogu);
    }

    // The archive with removal: periods of four sensors' minute readings, one with the note of the
    // log of changed readings, one without any log, in turn which goes first.
    const int archiwum = argc > 4 ? std::atoi(argv[4]) : 200000;
    if (archiwum > 0) {
        const int minut = std::max(1, archiwum / 4);
        const QDateTime start(QDate(2024, 1, 1), QTime(0, 0));
        Tdmarchiwum arch(baza);
        constexpr int Rundy = 2;
        qint64 nsLog = 0, nsBez = 0;
        for (int r = 0; r < 2 * Rundy; ++r) {
            const QDateTime od = start.addSecs(60LL * minut * r);
            ZapytanieBazy q(baza.edycja(), QStringLiteral("insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP, WILGOTNOSC) "
                                                         "values (:nr, :czas, -18.5, 60)"));
            for (int m = 0; m < minut; ++m)
                for (int nr = 11; nr <= 14; ++nr) {
                    q.ustawParametr(QStringLiteral("nr"), nr);
                    q.ustawParametr(QStringLiteral("czas"), od.addSecs(60LL * m));
                    q.wykonaj();
                }
            baza.edycja().commit();
        }
        for (int r = 0; r < 2 * Rundy; ++r) {
            const QDateTime od = start.addSecs(60LL * minut * r), do_ = od.addSecs(60LL * minut - 1);
            const bool log = (r % 2 == 0) == ((r / 2) % 2 == 0);
            ZmianyOdczytow::ZapisNotatek() = log;
            QElapsedTimer z;
            z.start();
            QString blad;
            const bool ok = arch.TworzArchiwum(od, do_, true, &blad);
            (log ? nsLog : nsBez) += z.nsecsElapsed();
            ZmianyOdczytow::ZapisNotatek() = true;
            if (!ok) {
                std::fprintf(stderr, "archive failed: %s\n", blad.toLocal8Bit().constData());
                return 1;
            }
        }
        std::printf("\n%-28s %10s %14s %14s %6s\n", "archive with removal", "readings", "with_log_ms", "without_ms", "ratio");
        std::printf("%-28s %10d %14.0f %14.0f %6.3f (goal <= 1.20)\n", "", minut * 4, double(nsLog) / Rundy / 1e6,
                    double(nsBez) / Rundy / 1e6, double(nsLog) / double(std::max<qint64>(1, nsBez)));
    }
    dm.ZamknijBaze();
    baza.zamknij();
    return 0;
}
