// Database benchmark: the embedded engine's page cache and the layer's cost, on databases of many
// readings of many sensors (400,000 of 200 by default). For each page cache size compared (the
// engine's default of 256 pages and the size the system's Firebird root sets, or the sizes given) it
// fills a new database minute by minute with one commit per page of rows, adds rows with a commit
// each, and times the previous, next and newest reading look-ups. Each figure is printed beside the
// same work done by a bare loop over the Firebird client on the same connection, with the ratio; at
// the end the sizes are compared with the first. A size other than the root's is written into the
// database header, which the engine prefers to firebird.conf; the size each connection really got is
// read back from MON$DATABASE, with forced writes (on: a reading must survive a power cut). The memory
// a connection holds is the cache's full size (pages x page size) at most; the growth of the resident
// memory per connection is measured on four more connections that run the look-ups too.
//
//   bench_database [readings] [sensors] [page rows] [rows committed one by one] [look-ups] [folder]
//                  [cache pages ...]
//
// (an empty folder is a temporary one)
#include "korzenfirebird.h"
#include "polaczeniebazy.h"
#include "schemat.h"
#include "sprawdzeniebazy.h"
#include "zapytania.h"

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
const QDateTime poczatek(QDate(2020, 1, 1), QTime(0, 0));

void sprawdz(const ISC_STATUS* s) {
    if (s[0] == 1 && s[1]) {
        char buf[512];
        const ISC_STATUS* p = s;
        while (fb_interpret(buf, sizeof buf, &p)) std::fprintf(stderr, "%s\n", buf);
        std::exit(1);
    }
}

ISC_TIMESTAMP znacznik(const QDateTime& t) {
    ISC_TIMESTAMP ts;
    ts.timestamp_date = static_cast<ISC_DATE>(QDate(1858, 11, 17).daysTo(t.date()));
    ts.timestamp_time = static_cast<ISC_TIME>(t.time().msecsSinceStartOfDay()) * 10;
    return ts;
}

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

// The catalogue's text with "?" in place of the named parameters, for the bare client.
QByteArray pozycyjnie(const char* sql) {
    return QString::fromUtf8(sql).replace(QRegularExpression(":[A-Za-z_][A-Za-z0-9_]*"), "?").toUtf8();
}

void wiersz(const char* co, double warstwa, double gole, const char* jednostka) {
    std::printf("  %-42s layer %12.1f %-8s bare %12.1f %-8s layer/bare %.2f\n", co, warstwa, jednostka, gole, jednostka,
                gole > 0 ? warstwa / gole : 0.0);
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
// whatever firebird.conf says.
void ustawBuforyWNaglowku(const QString& plik, int strony) {
    QByteArray dpb;
    auto dodaj = [&dpb](char znacznik, const QByteArray& wartosc) {
        dpb.append(znacznik);
        dpb.append(static_cast<char>(wartosc.size()));
        dpb.append(wartosc);
    };
    dpb.append(static_cast<char>(isc_dpb_version1));
    dodaj(isc_dpb_user_name, QByteArrayLiteral("SYSDBA"));
    dodaj(isc_dpb_password, PolaczenieBazy::hasloAdministratora().toUtf8());
    const qint32 n = strony;
    dodaj(isc_dpb_set_page_buffers, QByteArray(reinterpret_cast<const char*>(&n), 4));
    const QByteArray sciezka = plik.toUtf8();
    ISC_STATUS_ARRAY s;
    isc_db_handle db = 0;
    isc_attach_database(s, static_cast<short>(sciezka.size()), sciezka.constData(), &db, static_cast<short>(dpb.size()),
                        dpb.constData());
    sprawdz(s);
    isc_detach_database(s, &db);
    sprawdz(s);
}

struct Ustawienia {
    qint64 odczyty;
    int czujniki, strona, pojedyncze, wyszukiwania;
};

// The layer's figures of one cache size (and the bare client's beside them).
struct Wynik {
    int strony = 0;          // the cache the connection got
    int rozmiarStrony = 0;   // bytes
    double pamiecNaPolaczenie = 0;  // measured growth of resident memory, MiB
    double wstawianie = 0, wstawianieGole = 0;                 // rows/s, one commit per page
    double pojedyncze = 0, pojedynczeGole = 0;                 // rows/s, a commit per row
    double wyszukiwanie[3] = {0, 0, 0}, wyszukiwanieGole[3] = {0, 0, 0};  // us per look-up
};

const struct {
    const char* nazwa;
    const char* opis;
    bool zCzasem;
} rodzaje[] = {{"qPoprzedniOdczyt", "previous reading (us per look-up)", true},
               {"qNastepnyOdczyt", "next reading (us per look-up)", true},
               {"qOstatniOdczyt", "newest reading (us per look-up)", false}};

double mib(double bajty) { return bajty / (1024.0 * 1024.0); }

Wynik przebieg(const QString& plik, int strony, const Ustawienia& u) {
    Wynik wynik;
    QFile::remove(plik);
    {
        PolaczenieBazy tworzenie;
        Schemat::utworzBaze(tworzenie, "embedded:" + plik, Schemat::skryptBazyGlownej());
        SprawdzPoprawnoscBazy(tworzenie);
    }
    const bool zKorzenia = strony == KorzenFirebird::StronyPamieciPodrecznej;
    if (!zKorzenia) ustawBuforyWNaglowku(plik, strony);
    PolaczenieBazy baza;
    baza.otworz("embedded:" + plik);
    bool zapisWymuszony = false;
    {
        ZapytanieBazy q(baza.przegladanie(), "select mon$page_buffers, mon$page_size, mon$forced_writes from mon$database");
        q.otworz();
        wynik.strony = q.pole(0).toInt();
        wynik.rozmiarStrony = q.pole(1).toInt();
        zapisWymuszony = q.pole(2).toInt() == 1;
        q.zamknij();
        baza.przegladanie().commit();
    }
    std::printf("cache %d pages x %d KiB = %.0f MiB per connection at most (%s)%s, forced writes %s\n", wynik.strony,
                wynik.rozmiarStrony / 1024, mib(double(wynik.strony) * wynik.rozmiarStrony),
                zKorzenia ? "the root's firebird.conf" : "database header",
                wynik.strony == strony ? "" : qPrintable(QString(" -- NOT the %1 pages asked").arg(strony)),
                zapisWymuszony ? "on" : "OFF");
    std::fflush(stdout);

    PolaczenieBazy rejestr;  // not used; the catalogue wants both connections
    auto* db = static_cast<isc_db_handle*>(baza.uchwyt());
    const QByteArray tekstWstawiania = pozycyjnie(ZnajdzZapytanie("qDodajOdczyt")->sql);

    // Readings go in minute by minute, every sensor per minute, as the intake stores them. The layer
    // and the bare loop take turns page by page, so both meet the same growing database; each commits
    // once per page.
    const qint64 minuty = std::max<qint64>(1, u.odczyty / u.czujniki);
    auto wartoscT = [](qint64 m, int c) { return std::round(((m * 7 + c * 13) % 4000 - 2000) / 10.0 * 100) / 100; };
    {
        auto q = UtworzZapytanie("qDodajOdczyt", baza, rejestr);
        ISC_STATUS_ARRAY s;
        isc_tr_handle tr = 0;
        isc_start_transaction(s, &tr, 1, db, 0, nullptr);
        sprawdz(s);
        GoleZapytanie g(db, &tr, tekstWstawiania.constData(), 4);
        isc_commit_transaction(s, &tr);
        sprawdz(s);
        QElapsedTimer zegar;
        qint64 nsWarstwa = 0, nsGole = 0, nWarstwa = 0, nGole = 0;
        const qint64 blok = std::max<qint64>(1, u.strona / u.czujniki);  // minutes per page
        for (qint64 m0 = 0; m0 < minuty; m0 += blok) {
            const qint64 m1 = std::min(minuty, m0 + blok);
            zegar.start();
            if ((m0 / blok) % 2 == 0) {
                for (qint64 m = m0; m < m1; ++m)
                    for (int c = 1; c <= u.czujniki; ++c) {
                        q->ustawParametr("nr_czujnika", c);
                        q->ustawParametr("czas_odczytu", poczatek.addSecs(60 * m));
                        q->ustawParametr("temp", wartoscT(m, c));
                        q->ustawParametr("wilgotnosc", 50.5);
                        q->wykonaj();
                        ++nWarstwa;
                    }
                baza.edycja().commit();
                nsWarstwa += zegar.nsecsElapsed();
            } else {
                isc_start_transaction(s, &tr, 1, db, 0, nullptr);
                sprawdz(s);
                for (qint64 m = m0; m < m1; ++m)
                    for (int c = 1; c <= u.czujniki; ++c) {
                        g.nr = c;
                        g.czas = znacznik(poczatek.addSecs(60 * m));
                        g.t = std::llround(wartoscT(m, c) * 100);
                        g.w = 5050;
                        g.wykonaj(&tr);
                        ++nGole;
                    }
                isc_commit_transaction(s, &tr);
                sprawdz(s);
                nsGole += zegar.nsecsElapsed();
            }
        }
        wynik.wstawianie = nWarstwa / (nsWarstwa / 1e9);
        wynik.wstawianieGole = nGole ? nGole / (nsGole / 1e9) : 0;
        wiersz("insert, one commit per page (rows/s)", wynik.wstawianie, wynik.wstawianieGole, "rows/s");
    }

    // A commit per row, after the fill, on minutes beyond it.
    {
        auto q = UtworzZapytanie("qDodajOdczyt", baza, rejestr);
        QElapsedTimer zegar;
        zegar.start();
        for (int i = 0; i < u.pojedyncze; ++i) {
            q->ustawParametr("nr_czujnika", 1 + i % u.czujniki);
            q->ustawParametr("czas_odczytu", poczatek.addSecs(60 * (minuty + i / u.czujniki)));
            q->ustawParametr("temp", 1.5);
            q->ustawParametr("wilgotnosc", QVariant());
            if (!WykonajZapis(*q)) std::exit(1);
        }
        wynik.pojedyncze = u.pojedyncze / (zegar.nsecsElapsed() / 1e9);
        ISC_STATUS_ARRAY s;
        isc_tr_handle tr = 0;
        isc_start_transaction(s, &tr, 1, db, 0, nullptr);
        GoleZapytanie g(db, &tr, tekstWstawiania.constData(), 4);
        isc_commit_transaction(s, &tr);
        const qint64 dalej = minuty + u.pojedyncze / u.czujniki + 1;
        zegar.restart();
        for (int i = 0; i < u.pojedyncze; ++i) {
            isc_start_transaction(s, &tr, 1, db, 0, nullptr);
            sprawdz(s);
            g.nr = 1 + i % u.czujniki;
            g.czas = znacznik(poczatek.addSecs(60 * (dalej + i / u.czujniki)));
            g.t = 150;
            g.ind[3] = -1;
            g.wykonaj(&tr);
            isc_commit_transaction(s, &tr);
            sprawdz(s);
        }
        wynik.pojedynczeGole = u.pojedyncze / (zegar.nsecsElapsed() / 1e9);
        wiersz("insert, commit per row (rows/s)", wynik.pojedyncze, wynik.pojedynczeGole, "rows/s");
    }

    // Look-ups at random moments of random sensors, in the browse transaction.
    std::mt19937 los(7);
    std::uniform_int_distribution<int> czujnik(1, u.czujniki);
    std::uniform_int_distribution<qint64> minuta(0, minuty - 1);
    std::vector<std::pair<int, QDateTime>> punkty;
    for (int i = 0; i < u.wyszukiwania; ++i) punkty.emplace_back(czujnik(los), poczatek.addSecs(60 * minuta(los) + 30));
    // The layer's look-ups of one kind on a connection; the time per look-up in us.
    auto szukaj = [&punkty](PolaczenieBazy& p, PolaczenieBazy& r, const char* nazwa, bool zCzasem) {
        auto q = UtworzZapytanie(nazwa, p, r);
        QElapsedTimer zegar;
        zegar.start();
        qint64 suma = 0;
        for (const auto& [c, t] : punkty) {
            q->ustawParametr("nr_czujnika", c);
            if (zCzasem) q->ustawParametr("czas_odczytu", t);
            q->otworz();
            if (!q->eof()) suma += q->pole("czas_odczytu").toDateTime().toSecsSinceEpoch() & 1;
            q->zamknij();
        }
        (void)suma;
        return zegar.nsecsElapsed() / 1e3 / punkty.size();
    };
    {
        static const char tpb[] = {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait, isc_tpb_read};
        for (int k = 0; k < 3; ++k) {
            const auto& r = rodzaje[k];
            wynik.wyszukiwanie[k] = szukaj(baza, rejestr, r.nazwa, r.zCzasem);
            ISC_STATUS_ARRAY s;
            isc_tr_handle tr = 0;
            isc_start_transaction(s, &tr, 1, db, sizeof tpb, tpb);
            sprawdz(s);
            const QByteArray tekst = pozycyjnie(ZnajdzZapytanie(r.nazwa)->sql);
            GoleZapytanie g(db, &tr, tekst.constData(), r.zCzasem ? 2 : 1);
            QElapsedTimer zegar;
            zegar.start();
            qint64 suma2 = 0;
            for (const auto& [c, t] : punkty) {
                g.nr = c;
                g.czas = znacznik(t);
                ISC_TIMESTAMP w;
                if (g.pierwszy(&tr, &w)) suma2 += w.timestamp_time & 1;
            }
            wynik.wyszukiwanieGole[k] = zegar.nsecsElapsed() / 1e3 / punkty.size();
            isc_commit_transaction(s, &tr);
            wiersz(r.opis, wynik.wyszukiwanie[k], wynik.wyszukiwanieGole[k], "us");
            (void)suma2;
        }
    }

    // Resident memory: four more connections, as many as the monitoring program keeps, each running
    // the previous and next reading look-ups, which read the pages of both indexes and of the table.
    {
        const int ile = 4;
        const long przed = pamiecRezydentna();
        std::vector<std::unique_ptr<PolaczenieBazy>> polaczenia;
        for (int i = 0; i < ile; ++i) {
            polaczenia.push_back(std::make_unique<PolaczenieBazy>());
            polaczenia.back()->otworz("embedded:" + plik);
            szukaj(*polaczenia.back(), rejestr, rodzaje[0].nazwa, true);
            szukaj(*polaczenia.back(), rejestr, rodzaje[1].nazwa, true);
        }
        wynik.pamiecNaPolaczenie = (pamiecRezydentna() - przed) / 1024.0 / ile;
        std::printf("  resident memory per connection after the look-ups: %.1f MiB (file %.0f MiB)\n\n",
                    wynik.pamiecNaPolaczenie, mib(QFileInfo(plik).size()));
        std::fflush(stdout);
    }
    baza.zamknij();
    QFile::remove(plik);
    return wynik;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    Ustawienia u;
    u.odczyty = a.size() > 1 ? a[1].toLongLong() : 400'000;
    u.czujniki = a.size() > 2 ? a[2].toInt() : 200;
    u.strona = a.size() > 3 ? a[3].toInt() : 1000;
    u.pojedyncze = a.size() > 4 ? a[4].toInt() : 2000;
    u.wyszukiwania = a.size() > 5 ? a[5].toInt() : 10000;
    QTemporaryDir tymczasowy;
    const QString folder = a.size() > 6 && !a[6].isEmpty() ? a[6] : tymczasowy.path();
    std::vector<int> rozmiary;
    for (int i = 7; i < a.size(); ++i) rozmiary.push_back(a[i].toInt());
    if (rozmiary.empty()) rozmiary = {256, KorzenFirebird::StronyPamieciPodrecznej};
    KorzenFirebird::przygotuj();
    std::printf("readings %lld, sensors %d, page %d rows, %d single commits, %d look-ups, folder %s\n"
                "the root's page cache: %d pages per connection\n\n",
                static_cast<long long>(u.odczyty), u.czujniki, u.strona, u.pojedyncze, u.wyszukiwania,
                qPrintable(folder), KorzenFirebird::StronyPamieciPodrecznej);
    std::fflush(stdout);

    QElapsedTimer calosc;
    calosc.start();
    std::vector<Wynik> wyniki;
    for (int strony : rozmiary)
        wyniki.push_back(przebieg(QDir(folder).absoluteFilePath(QString("bench-%1.gdb").arg(strony)), strony, u));

    // The layer's figures side by side; "x" columns compare with the first size (inserts: times
    // faster; look-ups: time per look-up, below 1 is faster).
    std::printf("%6s %8s %8s | %9s %6s | %9s %6s | %8s %6s | %8s %6s | %8s %6s\n", "pages", "MiB max", "MiB RSS",
                "page ins", "x", "row ins", "x", "prev us", "x", "next us", "x", "newest", "x");
    const Wynik& w0 = wyniki.front();
    for (const Wynik& w : wyniki)
        std::printf("%6d %8.0f %8.1f | %9.0f %6.2f | %9.0f %6.2f | %8.1f %6.2f | %8.1f %6.2f | %8.1f %6.2f\n", w.strony,
                    mib(double(w.strony) * w.rozmiarStrony), w.pamiecNaPolaczenie, w.wstawianie,
                    w.wstawianie / w0.wstawianie, w.pojedyncze, w.pojedyncze / w0.pojedyncze, w.wyszukiwanie[0],
                    w.wyszukiwanie[0] / w0.wyszukiwanie[0], w.wyszukiwanie[1], w.wyszukiwanie[1] / w0.wyszukiwanie[1],
                    w.wyszukiwanie[2], w.wyszukiwanie[2] / w0.wyszukiwanie[2]);
    std::printf("\ntotal %.0f s\n", calosc.elapsed() / 1000.0);
    return 0;
}
