// Database benchmark: the embedded engine's page cache and the layer's cost, on databases of many
// readings of many sensors (400,000 of 200 by default). For each page cache size compared (the
// engine's default of 256 pages and the size the layer asks for, or the sizes given) it fills a new
// database minute by minute with one commit per page of rows, adds rows with a commit each, and times
// the previous, next and newest reading look-ups. Each figure is printed beside the same work done by
// a bare loop over the Firebird client on the same connection, with the ratio; at the end the sizes
// are compared with the first. The sizes run side by side, a page or a row at a time each, so that all
// meet the same load of the machine and its disk. A size other than the layer's is written into the
// database header, which the engine prefers to what a connection asks; the size each connection
// really got is read back from MON$DATABASE, with forced writes (on: a reading must survive a power
// cut), and the pages written and read per page of rows from MON$IO_STATS. A connection holds the
// cache's full size (pages x page size) at most, taken as pages are read; the growth of the resident
// memory per connection is measured on four more connections that run the look-ups too.
//
//   bench_database [readings] [sensors] [page rows] [rows committed one by one] [look-ups] [folder]
//                  [cache pages ...]
//
// (an empty folder is a temporary one). The default run takes about 3 minutes on a quiet machine.
//
// Measured (8-core machine shared with other builds, 16 KiB pages, forced writes on, layer figures):
//
//   default run, 400,000 readings of 200 sensors:
//    pages  MiB max  MiB RSS | page ins rows/s  x    pages written | prev us  x    next us  x    newest us
//      256        4      5.6 |   3294         1.00  1128 per 1000   |  36.7   1.00   38.0   1.00   24.1
//     2048       32     34.8 |  11977         3.64   278 per 1000   |  29.2   0.80   28.8   0.76   24.1
//
//   the sizes side by side (machine and disk busier, a commit per row cost about 1.4 ms):
//    pages  MiB max  MiB RSS | page ins rows/s  x    | prev us  x    next us  x    newest us
//      256        4      5.6 |   1578         1.00   |  41.4   1.00   37.6   1.00   23.5
//     1024       16     18.1 |   3692         2.34   |  38.8   0.94   32.2   0.86   23.5
//     2048       32     34.8 |   3833         2.43   |  33.8   0.81   29.4   0.78   24.4
//     4096       64     39.6 |   3813         2.42   |  29.8   0.72   27.4   0.73   23.2
//
// The fill keeps the current leaf of every sensor in both indexes of ODCZYTY in use: at 256 pages
// they are evicted and written again within a page of rows (four times the writes, and a read for
// nearly every write), from 1024 pages on they stay. How much faster that makes the fill depends on
// the disk: 3.6 times in the default run, 2.4 times while other builds kept the disk busy. A commit
// per row costs the same at every size. The
// layer asks for 2048 pages: room for the leaves of several times as many sensors, and the look-ups
// gain up to 4096; 2048 pages cost 32 MiB per connection at most (the monitoring program keeps about
// four, about 140 MiB of resident memory once their caches are full), 4096 pages would cost twice that
// for look-ups about 10% faster.
#include "korzenfirebird.h"
#include "polaczeniebazy.h"
#include "schemat.h"
#include "sprawdzeniebazy.h"
#include "zapytania.h"
#include "klientbazowy.h"

#include <ibase.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {
using klientbazowy::pozycyjnie;
using klientbazowy::sprawdz;
using klientbazowy::znacznik;
const QDateTime poczatek(QDate(2020, 1, 1), QTime(0, 0));

// A statement prepared by hand with a fixed parameter layout: sensor (integer), time (timestamp) and
// optionally two values (scaled by 100).
struct GoleZapytanie {
    isc_db_handle* db;
    isc_stmt_handle stmt = 0;
    XSQLDA* wej;
    XSQLDA* wyj;
    ISC_LONG nr = 0;
    ISC_TIMESTAMP czas{};
    ISC_INT64 t = 0, w = 0;
    short ind[4] = {0, 0, 0, 0};
    std::vector<std::vector<char>> bufory;
    std::vector<short> wsk;

    GoleZapytanie(isc_db_handle* d, isc_tr_handle* tr, const char* sql, int parametry) : db(d) {
        ISC_STATUS_ARRAY s;
        isc_dsql_allocate_statement(s, db, &stmt);
        sprawdz(s);
        wyj = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(10)));
        wyj->version = SQLDA_VERSION1;
        wyj->sqln = 10;
        isc_dsql_prepare(s, tr, &stmt, 0, sql, 3, wyj);
        sprawdz(s);
        bufory.resize(wyj->sqld);
        wsk.resize(wyj->sqld);
        for (int i = 0; i < wyj->sqld; ++i) {
            bufory[i].resize(wyj->sqlvar[i].sqllen + 2);
            wyj->sqlvar[i].sqldata = bufory[i].data();
            wyj->sqlvar[i].sqlind = &wsk[i];
        }
        wej = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(4)));
        wej->version = SQLDA_VERSION1;
        wej->sqln = 4;
        wej->sqld = static_cast<ISC_SHORT>(parametry);
        auto ustaw = [&](int i, short typ, short dl, short skala, void* dane) {
            XSQLVAR& v = wej->sqlvar[i];
            v.sqltype = typ | 1;
            v.sqllen = dl;
            v.sqlscale = skala;
            v.sqldata = static_cast<char*>(dane);
            v.sqlind = &ind[i];
        };
        ustaw(0, SQL_LONG, 4, 0, &nr);
        ustaw(1, SQL_TIMESTAMP, sizeof czas, 0, &czas);
        if (parametry > 2) {
            ustaw(2, SQL_INT64, 8, -2, &t);
            ustaw(3, SQL_INT64, 8, -2, &w);
        }
    }
    ~GoleZapytanie() {
        ISC_STATUS_ARRAY s;
        isc_dsql_free_statement(s, &stmt, DSQL_drop);
        std::free(wej);
        std::free(wyj);
    }
    void wykonaj(isc_tr_handle* tr) {
        ISC_STATUS_ARRAY s;
        isc_dsql_execute(s, tr, &stmt, 3, wej);
        sprawdz(s);
    }
    // Opens, reads the first row's first two fields and closes; false when there is no row.
    bool pierwszy(isc_tr_handle* tr, ISC_TIMESTAMP* wynik) {
        ISC_STATUS_ARRAY s;
        isc_dsql_execute(s, tr, &stmt, 3, wej);
        sprawdz(s);
        const ISC_STATUS r = isc_dsql_fetch(s, &stmt, 3, wyj);
        bool jest = false;
        if (r == 0 && !(wsk[0] < 0)) {
            std::memcpy(wynik, wyj->sqlvar[wyj->sqld > 1 ? 1 : 0].sqldata, sizeof *wynik);
            jest = true;
        }
        isc_dsql_free_statement(s, &stmt, DSQL_close);
        return jest;
    }
};

void wiersz(int strony, const char* co, double warstwa, double gole, const char* jednostka) {
    std::printf("  %6d pages  %-36s layer %10.1f %-6s bare %10.1f %-6s layer/bare %.2f\n", strony, co, warstwa,
                jednostka, gole, jednostka, gole > 0 ? warstwa / gole : 0.0);
    std::fflush(stdout);
}

// Resident memory of this process in KiB.
long pamiecRezydentna() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& linia : f.readAll().split('\n'))
        if (linia.startsWith("VmRSS:")) return linia.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Writes the page cache size into the database header; the engine then gives it to every connection,
// whatever the connection asks and firebird.conf says.
void ustawBuforyWNaglowku(const QString& plik, int strony) {
    const qint32 n = strony;
    QByteArray p;
    p.append(static_cast<char>(isc_dpb_set_page_buffers));
    p.append(static_cast<char>(4));
    p.append(reinterpret_cast<const char*>(&n), 4);
    klientbazowy::ustawWNaglowku(plik, p);
}

double mib(double bajty) { return bajty / (1024.0 * 1024.0); }

const struct {
    const char* nazwa;
    const char* opis;
    bool zCzasem;
} rodzaje[] = {{"qPoprzedniOdczyt", "previous reading (us per look-up)", true},
               {"qNastepnyOdczyt", "next reading (us per look-up)", true},
               {"qOstatniOdczyt", "newest reading (us per look-up)", false}};

// One cache size: its database, its connection and the figures measured on it.
struct Przypadek {
    int zadane = 0;          // pages asked
    int strony = 0;          // pages the connection got
    int rozmiarStrony = 0;   // bytes
    bool zapisWymuszony = false;
    QString plik;
    std::unique_ptr<PolaczenieBazy> baza = std::make_unique<PolaczenieBazy>();
    std::unique_ptr<PolaczenieBazy> rejestr = std::make_unique<PolaczenieBazy>();  // the catalogue wants both
    std::vector<std::unique_ptr<PolaczenieBazy>> dodatkowe;  // for the resident memory
    double pamiecNaPolaczenie = 0;  // MiB
    double wstawianie[2] = {0, 0};      // rows/s, one commit per page: layer, bare
    double zapisyNaStrone = 0;          // pages written per page of rows
    double pojedyncze[2] = {0, 0};      // rows/s, a commit per row
    double wyszukiwanie[3][3] = {};     // us per look-up: layer, layer with bare's reads, bare
    isc_db_handle* db() { return static_cast<isc_db_handle*>(baza->uchwyt()); }
};
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const qint64 odczyty = a.size() > 1 ? a[1].toLongLong() : 400'000;
    const int czujniki = a.size() > 2 ? a[2].toInt() : 200;
    const int strona = a.size() > 3 ? a[3].toInt() : 1000;
    const int pojedyncze = a.size() > 4 ? a[4].toInt() : 1000;
    const int wyszukiwania = a.size() > 5 ? a[5].toInt() : 10000;
    QTemporaryDir tymczasowy;
    const QString folder = a.size() > 6 && !a[6].isEmpty() ? a[6] : tymczasowy.path();
    std::vector<int> rozmiary;
    for (int i = 7; i < a.size(); ++i) rozmiary.push_back(a[i].toInt());
    if (rozmiary.empty()) rozmiary = {256, StronyPamieciPodrecznej};
    KorzenFirebird::przygotuj();
    std::printf("readings %lld, sensors %d, page %d rows, %d single commits, %d look-ups, folder %s\n"
                "the layer's page cache: %d pages per connection\n\n",
                static_cast<long long>(odczyty), czujniki, strona, pojedyncze, wyszukiwania, qPrintable(folder),
                StronyPamieciPodrecznej);
    std::fflush(stdout);
    QElapsedTimer calosc;
    calosc.start();

    std::vector<Przypadek> przypadki(rozmiary.size());
    for (size_t k = 0; k < rozmiary.size(); ++k) {
        Przypadek& p = przypadki[k];
        p.zadane = rozmiary[k];
        p.plik = QDir(folder).absoluteFilePath(QString("bench-%1-%2.gdb").arg(k).arg(p.zadane));
        QFile::remove(p.plik);
        {
            PolaczenieBazy tworzenie;
            Schemat::utworzBaze(tworzenie, "embedded:" + p.plik, Schemat::skryptBazyGlownej());
            SprawdzPoprawnoscBazy(tworzenie);
        }
        const bool warstwy = p.zadane == StronyPamieciPodrecznej;
        if (!warstwy) ustawBuforyWNaglowku(p.plik, p.zadane);
        p.baza->otworz("embedded:" + p.plik);
        ZapytanieBazy q(p.baza->przegladanie(), "select mon$page_buffers, mon$page_size, mon$forced_writes from mon$database");
        q.otworz();
        p.strony = q.pole(0).toInt();
        p.rozmiarStrony = q.pole(1).toInt();
        p.zapisWymuszony = q.pole(2).toInt() == 1;
        q.zamknij();
        p.baza->przegladanie().commit();
        std::printf("cache %6d pages x %d KiB = %5.0f MiB per connection at most (%s)%s, forced writes %s\n", p.strony,
                    p.rozmiarStrony / 1024, mib(double(p.strony) * p.rozmiarStrony),
                    warstwy ? "asked by the layer" : "database header",
                    p.strony == p.zadane ? "" : qPrintable(QString(" -- NOT the %1 pages asked").arg(p.zadane)),
                    p.zapisWymuszony ? "on" : "OFF");
    }
    std::printf("\n");
    std::fflush(stdout);
    const QByteArray tekstWstawiania = pozycyjnie(ZnajdzZapytanie("qDodajOdczyt")->sql);

    // Readings go in minute by minute, every sensor per minute, as the intake stores them. The layer
    // and the bare loop take turns page by page, so both meet the same growing database; each commits
    // once per page.
    const qint64 minuty = std::max<qint64>(1, odczyty / czujniki);
    auto wartoscT = [](qint64 m, int c) { return std::round(((m * 7 + c * 13) % 4000 - 2000) / 10.0 * 100) / 100; };
    {
        std::vector<std::unique_ptr<ZapytanieBazy>> q;
        std::vector<std::unique_ptr<GoleZapytanie>> g;
        std::vector<qint64> ns[2], n[2];
        for (Przypadek& p : przypadki) {
            q.push_back(UtworzZapytanie("qDodajOdczyt", *p.baza, *p.rejestr));
            ISC_STATUS_ARRAY s;
            isc_tr_handle tr = 0;
            isc_start_transaction(s, &tr, 1, p.db(), 0, nullptr);
            sprawdz(s);
            g.push_back(std::make_unique<GoleZapytanie>(p.db(), &tr, tekstWstawiania.constData(), 4));
            isc_commit_transaction(s, &tr);
            sprawdz(s);
            for (int i = 0; i < 2; ++i) {
                ns[i].push_back(0);
                n[i].push_back(0);
            }
        }
        QElapsedTimer zegar;
        const qint64 blok = std::max<qint64>(1, strona / czujniki);  // minutes per page
        for (qint64 m0 = 0; m0 < minuty; m0 += blok) {
            const qint64 m1 = std::min(minuty, m0 + blok);
            const int gole = (m0 / blok) % 2;
            for (size_t k = 0; k < przypadki.size(); ++k) {
                zegar.start();
                if (!gole) {
                    for (qint64 m = m0; m < m1; ++m)
                        for (int c = 1; c <= czujniki; ++c) {
                            q[k]->ustawParametr("nr_czujnika", c);
                            q[k]->ustawParametr("czas_odczytu", poczatek.addSecs(60 * m));
                            q[k]->ustawParametr("temp", wartoscT(m, c));
                            q[k]->ustawParametr("wilgotnosc", 50.5);
                            q[k]->wykonaj();
                            ++n[0][k];
                        }
                    przypadki[k].baza->edycja().commit();
                } else {
                    ISC_STATUS_ARRAY s;
                    isc_tr_handle tr = 0;
                    isc_start_transaction(s, &tr, 1, przypadki[k].db(), 0, nullptr);
                    sprawdz(s);
                    for (qint64 m = m0; m < m1; ++m)
                        for (int c = 1; c <= czujniki; ++c) {
                            g[k]->nr = c;
                            g[k]->czas = znacznik(poczatek.addSecs(60 * m));
                            g[k]->t = std::llround(wartoscT(m, c) * 100);
                            g[k]->w = 5050;
                            g[k]->wykonaj(&tr);
                            ++n[1][k];
                        }
                    isc_commit_transaction(s, &tr);
                    sprawdz(s);
                }
                ns[gole][k] += zegar.nsecsElapsed();
            }
        }
        for (size_t k = 0; k < przypadki.size(); ++k) {
            Przypadek& p = przypadki[k];
            for (int i = 0; i < 2; ++i) p.wstawianie[i] = ns[i][k] ? n[i][k] / (ns[i][k] / 1e9) : 0;
            wiersz(p.strony, "insert, one commit per page (rows/s)", p.wstawianie[0], p.wstawianie[1], "rows/s");
        }
        // What the cache changes: the pages written (each a wait for the disk with forced writes) and
        // read per page of rows, counted by the engine for the connection since it was opened.
        for (Przypadek& p : przypadki) {
            ZapytanieBazy q(p.baza->przegladanie(),
                            "select i.mon$page_reads, i.mon$page_writes from mon$attachments a join mon$io_stats i "
                            "on i.mon$stat_id = a.mon$stat_id where a.mon$attachment_id = current_connection");
            q.otworz();
            const double strony = double(minuty * czujniki) / strona;
            p.zapisyNaStrone = q.pole(1).toDouble() / strony;
            std::printf("  %6d pages  per page of %d rows: %.0f pages written, %.0f pages read\n", p.strony, strona,
                        p.zapisyNaStrone, q.pole(0).toDouble() / strony);
            q.zamknij();
            p.baza->przegladanie().commit();
        }
        std::fflush(stdout);
    }

    // A commit per row, after the fill, on minutes beyond it.
    {
        std::vector<std::unique_ptr<ZapytanieBazy>> q;
        std::vector<std::unique_ptr<GoleZapytanie>> g;
        for (Przypadek& p : przypadki) {
            q.push_back(UtworzZapytanie("qDodajOdczyt", *p.baza, *p.rejestr));
            ISC_STATUS_ARRAY s;
            isc_tr_handle tr = 0;
            isc_start_transaction(s, &tr, 1, p.db(), 0, nullptr);
            g.push_back(std::make_unique<GoleZapytanie>(p.db(), &tr, tekstWstawiania.constData(), 4));
            isc_commit_transaction(s, &tr);
        }
        std::vector<qint64> ns[2];
        ns[0].assign(przypadki.size(), 0);
        ns[1].assign(przypadki.size(), 0);
        QElapsedTimer zegar;
        const qint64 dalej = minuty + pojedyncze / czujniki + 1;
        // The layer and the bare loop take turns at going first: a commit leaves work to the next
        // transaction of the database, whichever loop starts it.
        for (int i = 0; i < pojedyncze; ++i)
            for (size_t k = 0; k < przypadki.size(); ++k)
                for (int j = 0; j < 2; ++j) {
                    const int gole = (i + j) % 2;
                    zegar.start();
                    if (!gole) {
                        q[k]->ustawParametr("nr_czujnika", 1 + i % czujniki);
                        q[k]->ustawParametr("czas_odczytu", poczatek.addSecs(60 * (minuty + i / czujniki)));
                        q[k]->ustawParametr("temp", 1.5);
                        q[k]->ustawParametr("wilgotnosc", QVariant());
                        if (!WykonajZapis(*q[k])) return 1;
                    } else {
                        ISC_STATUS_ARRAY s;
                        isc_tr_handle tr = 0;
                        isc_start_transaction(s, &tr, 1, przypadki[k].db(), 0, nullptr);
                        sprawdz(s);
                        g[k]->nr = 1 + i % czujniki;
                        g[k]->czas = znacznik(poczatek.addSecs(60 * (dalej + i / czujniki)));
                        g[k]->t = 150;
                        g[k]->ind[3] = -1;
                        g[k]->wykonaj(&tr);
                        isc_commit_transaction(s, &tr);
                        sprawdz(s);
                    }
                    ns[gole][k] += zegar.nsecsElapsed();
                }
        for (size_t k = 0; k < przypadki.size(); ++k) {
            Przypadek& p = przypadki[k];
            for (int j = 0; j < 2; ++j) p.pojedyncze[j] = pojedyncze / (ns[j][k] / 1e9);
            wiersz(p.strony, "insert, commit per row (rows/s)", p.pojedyncze[0], p.pojedyncze[1], "rows/s");
        }
    }

    // Look-ups at random moments of random sensors, in the browse transaction; the sizes take turns
    // every few hundred look-ups. Three loops look the same points up: the layer as the program's code
    // reads a row (the time by its field name, as a moment), the layer reading only what the bare loop
    // reads (the time column by its position, as the value the layer gives) and the bare loop. Whichever
    // runs second finds the points' pages in the caches (the engine's and the processor's), so the
    // loops take turns at going first.
    std::mt19937 los(7);
    std::uniform_int_distribution<int> czujnik(1, czujniki);
    std::uniform_int_distribution<qint64> minuta(0, minuty - 1);
    std::vector<std::pair<int, QDateTime>> punkty;
    for (int i = 0; i < wyszukiwania; ++i) punkty.emplace_back(czujnik(los), poczatek.addSecs(60 * minuta(los) + 30));
    // The layer's look-ups of points [od, do) on a prepared statement; `czytaj` reads the row found.
    auto szukaj = [&punkty](ZapytanieBazy& q, bool zCzasem, size_t od, size_t doo, auto czytaj) {
        qint64 suma = 0;
        for (size_t i = od; i < doo; ++i) {
            q.ustawParametr("nr_czujnika", punkty[i].first);
            if (zCzasem) q.ustawParametr("czas_odczytu", punkty[i].second);
            q.otworz();
            if (!q.eof()) suma += czytaj(q);
            q.zamknij();
        }
        return suma;
    };
    const auto jakProgram = [](const ZapytanieBazy& q) { return q.pole("czas_odczytu").toDateTime().toSecsSinceEpoch() & 1; };
    const auto jakGolo = [](const ZapytanieBazy& q) {
        return q.pole(q.liczbaPol() > 1 ? 1 : 0).toDateTime().time().msec() & 1;
    };
    {
        static const char tpb[] = {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait, isc_tpb_read};
        const size_t porcja = 500;
        for (int r = 0; r < 3; ++r) {
            const QByteArray tekst = pozycyjnie(ZnajdzZapytanie(rodzaje[r].nazwa)->sql);
            std::vector<std::unique_ptr<ZapytanieBazy>> q;
            std::vector<std::unique_ptr<GoleZapytanie>> g;
            std::vector<isc_tr_handle> tr(przypadki.size(), 0);
            std::vector<qint64> ns[3];  // the layer, the layer with the bare loop's reads, the bare loop
            for (auto& n : ns) n.assign(przypadki.size(), 0);
            for (size_t k = 0; k < przypadki.size(); ++k) {
                q.push_back(UtworzZapytanie(rodzaje[r].nazwa, *przypadki[k].baza, *przypadki[k].rejestr));
                ISC_STATUS_ARRAY s;
                isc_start_transaction(s, &tr[k], 1, przypadki[k].db(), sizeof tpb, tpb);
                sprawdz(s);
                g.push_back(std::make_unique<GoleZapytanie>(przypadki[k].db(), &tr[k], tekst.constData(),
                                                            rodzaje[r].zCzasem ? 2 : 1));
            }
            qint64 suma = 0;
            QElapsedTimer zegar;
            for (size_t od = 0, tura = 0; od < punkty.size(); od += porcja, ++tura) {
                const size_t doo = std::min(punkty.size(), od + porcja);
                for (size_t k = 0; k < przypadki.size(); ++k)
                    for (size_t j = 0; j < 3; ++j) {
                        const size_t petla = (tura + j) % 3;
                        zegar.start();
                        if (petla == 0) {
                            suma += szukaj(*q[k], rodzaje[r].zCzasem, od, doo, jakProgram);
                        } else if (petla == 1) {
                            suma += szukaj(*q[k], rodzaje[r].zCzasem, od, doo, jakGolo);
                        } else {
                            for (size_t i = od; i < doo; ++i) {
                                g[k]->nr = punkty[i].first;
                                g[k]->czas = znacznik(punkty[i].second);
                                ISC_TIMESTAMP w;
                                if (g[k]->pierwszy(&tr[k], &w)) suma += w.timestamp_time & 1;
                            }
                        }
                        ns[petla][k] += zegar.nsecsElapsed();
                    }
            }
            (void)suma;
            for (size_t k = 0; k < przypadki.size(); ++k) {
                ISC_STATUS_ARRAY s;
                isc_commit_transaction(s, &tr[k]);
                Przypadek& p = przypadki[k];
                for (int j = 0; j < 3; ++j) p.wyszukiwanie[r][j] = ns[j][k] / 1e3 / punkty.size();
                wiersz(p.strony, rodzaje[r].opis, p.wyszukiwanie[r][0], p.wyszukiwanie[r][2], "us");
                wiersz(p.strony, "  the same, reading what bare reads", p.wyszukiwanie[r][1], p.wyszukiwanie[r][2], "us");
            }
        }
    }

    // Resident memory: per size four more connections, as many as the monitoring program keeps, each
    // running the previous and next reading look-ups, which read the pages of both indexes and of the
    // table. They stay open to the end, so no size reuses the memory another one freed.
    std::printf("\n");
    for (Przypadek& p : przypadki) {
        const int ile = 4;
        const long przed = pamiecRezydentna();
        for (int i = 0; i < ile; ++i) {
            p.dodatkowe.push_back(std::make_unique<PolaczenieBazy>());
            p.dodatkowe.back()->otworz("embedded:" + p.plik);
            for (int r = 0; r < 2; ++r) {
                auto q = UtworzZapytanie(rodzaje[r].nazwa, *p.dodatkowe.back(), *p.rejestr);
                szukaj(*q, true, 0, punkty.size(), jakProgram);
            }
        }
        p.pamiecNaPolaczenie = (pamiecRezydentna() - przed) / 1024.0 / ile;
        std::printf("  %6d pages  resident memory per connection after the look-ups: %.1f MiB (file %.0f MiB)\n",
                    p.strony, p.pamiecNaPolaczenie, mib(QFileInfo(p.plik).size()));
        std::fflush(stdout);
    }

    // The layer's figures side by side; "x" columns compare with the first size (inserts: times
    // faster; look-ups: time per look-up, below 1 is faster).
    std::printf("\n%6s %8s %8s | %9s %6s %7s | %9s %6s | %8s %6s | %8s %6s | %8s %6s\n", "pages", "MiB max", "MiB RSS",
                "page ins", "x", "writes", "row ins", "x", "prev us", "x", "next us", "x", "newest", "x");
    const Przypadek& w0 = przypadki.front();
    for (const Przypadek& w : przypadki)
        std::printf("%6d %8.0f %8.1f | %9.0f %6.2f %7.0f | %9.0f %6.2f | %8.1f %6.2f | %8.1f %6.2f | %8.1f %6.2f\n",
                    w.strony, mib(double(w.strony) * w.rozmiarStrony), w.pamiecNaPolaczenie, w.wstawianie[0],
                    w.wstawianie[0] / w0.wstawianie[0], w.zapisyNaStrone, w.pojedyncze[0], w.pojedyncze[0] / w0.pojedyncze[0],
                    w.wyszukiwanie[0][0], w.wyszukiwanie[0][0] / w0.wyszukiwanie[0][0], w.wyszukiwanie[1][0],
                    w.wyszukiwanie[1][0] / w0.wyszukiwanie[1][0], w.wyszukiwanie[2][0],
                    w.wyszukiwanie[2][0] / w0.wyszukiwanie[2][0]);
    std::printf("\ntotal %.0f s\n", calosc.elapsed() / 1000.0);
    for (Przypadek& p : przypadki) {
        p.dodatkowe.clear();
        p.baza->zamknij();
        QFile::remove(p.plik);
    }
    return 0;
}
