// Database benchmark: on a database of many readings of many sensors (10 million of 200 by default)
// it measures the insert rate with a commit per row and with one commit per page of rows, and the
// time of the previous, next and newest reading look-ups. Each figure is printed beside the same work
// done by a bare loop over the Firebird client on the same connection, with the ratio.
//
//   bench_database [readings] [sensors] [page rows] [rows committed one by one] [look-ups] [folder]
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
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstring>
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
    std::printf("%-44s layer %12.1f %-8s bare %12.1f %-8s layer/bare %.2f\n", co, warstwa, jednostka, gole, jednostka,
                gole > 0 ? warstwa / gole : 0.0);
    std::fflush(stdout);
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const qint64 odczyty = a.size() > 1 ? a[1].toLongLong() : 10'000'000;
    const int czujniki = a.size() > 2 ? a[2].toInt() : 200;
    const int strona = a.size() > 3 ? a[3].toInt() : 1000;
    const int pojedyncze = a.size() > 4 ? a[4].toInt() : 5000;
    const int wyszukiwania = a.size() > 5 ? a[5].toInt() : 10000;
    QTemporaryDir tymczasowy;
    const QString folder = a.size() > 6 ? a[6] : tymczasowy.path();
    const QString plik = QDir(folder).absoluteFilePath("bench.gdb");
    QFile::remove(plik);
    std::printf("readings %lld, sensors %d, page %d rows, %d single commits, %d look-ups, file %s\n\n",
                static_cast<long long>(odczyty), czujniki, strona, pojedyncze, wyszukiwania, qPrintable(plik));

    PolaczenieBazy baza;
    Schemat::utworzBaze(baza, "embedded:" + plik, Schemat::skryptBazyGlownej());
    SprawdzPoprawnoscBazy(baza);
    PolaczenieBazy rejestr;  // not used; the catalogue wants both connections
    auto* db = static_cast<isc_db_handle*>(baza.uchwyt());
    const QByteArray tekstWstawiania = pozycyjnie(ZnajdzZapytanie("qDodajOdczyt")->sql);

    // Readings go in minute by minute, every sensor per minute, as the intake stores them. The layer
    // and the bare loop take turns page by page, so both meet the same growing database; each commits
    // once per page.
    const qint64 minuty = std::max<qint64>(1, odczyty / czujniki);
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
        const qint64 blok = std::max<qint64>(1, strona / czujniki);  // minutes per page
        for (qint64 m0 = 0; m0 < minuty; m0 += blok) {
            const qint64 m1 = std::min(minuty, m0 + blok);
            zegar.start();
            if ((m0 / blok) % 2 == 0) {
                for (qint64 m = m0; m < m1; ++m)
                    for (int c = 1; c <= czujniki; ++c) {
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
                    for (int c = 1; c <= czujniki; ++c) {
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
        wiersz("insert, one commit per page (rows/s)", nWarstwa / (nsWarstwa / 1e9),
               nGole ? nGole / (nsGole / 1e9) : 0, "rows/s");
    }

    // A commit per row, after the fill, on minutes beyond it.
    {
        auto q = UtworzZapytanie("qDodajOdczyt", baza, rejestr);
        QElapsedTimer zegar;
        zegar.start();
        for (int i = 0; i < pojedyncze; ++i) {
            q->ustawParametr("nr_czujnika", 1 + i % czujniki);
            q->ustawParametr("czas_odczytu", poczatek.addSecs(60 * (minuty + i / czujniki)));
            q->ustawParametr("temp", 1.5);
            q->ustawParametr("wilgotnosc", QVariant());
            if (!WykonajZapis(*q)) return 1;
        }
        const double warstwa = pojedyncze / (zegar.nsecsElapsed() / 1e9);
        ISC_STATUS_ARRAY s;
        isc_tr_handle tr = 0;
        isc_start_transaction(s, &tr, 1, db, 0, nullptr);
        GoleZapytanie g(db, &tr, tekstWstawiania.constData(), 4);
        isc_commit_transaction(s, &tr);
        const qint64 dalej = minuty + pojedyncze / czujniki + 1;
        zegar.restart();
        for (int i = 0; i < pojedyncze; ++i) {
            isc_start_transaction(s, &tr, 1, db, 0, nullptr);
            sprawdz(s);
            g.nr = 1 + i % czujniki;
            g.czas = znacznik(poczatek.addSecs(60 * (dalej + i / czujniki)));
            g.t = 150;
            g.ind[3] = -1;
            g.wykonaj(&tr);
            isc_commit_transaction(s, &tr);
            sprawdz(s);
        }
        wiersz("insert, commit per row (rows/s)", warstwa, pojedyncze / (zegar.nsecsElapsed() / 1e9), "rows/s");
    }

    // Look-ups at random moments of random sensors, in the browse transaction.
    {
        std::mt19937 los(7);
        std::uniform_int_distribution<int> czujnik(1, czujniki);
        std::uniform_int_distribution<qint64> minuta(0, minuty - 1);
        std::vector<std::pair<int, QDateTime>> punkty;
        for (int i = 0; i < wyszukiwania; ++i) punkty.emplace_back(czujnik(los), poczatek.addSecs(60 * minuta(los) + 30));
        static const char tpb[] = {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait, isc_tpb_read};
        struct {
            const char* nazwa;
            const char* opis;
            bool zCzasem;
        } const rodzaje[] = {{"qPoprzedniOdczyt", "previous reading (us per look-up)", true},
                             {"qNastepnyOdczyt", "next reading (us per look-up)", true},
                             {"qOstatniOdczyt", "newest reading (us per look-up)", false}};
        for (const auto& r : rodzaje) {
            auto q = UtworzZapytanie(r.nazwa, baza, rejestr);
            QElapsedTimer zegar;
            zegar.start();
            qint64 suma = 0;
            for (const auto& [c, t] : punkty) {
                q->ustawParametr("nr_czujnika", c);
                if (r.zCzasem) q->ustawParametr("czas_odczytu", t);
                q->otworz();
                if (!q->eof()) suma += q->pole("czas_odczytu").toDateTime().toSecsSinceEpoch() & 1;
                q->zamknij();
            }
            const double warstwa = zegar.nsecsElapsed() / 1e3 / punkty.size();
            ISC_STATUS_ARRAY s;
            isc_tr_handle tr = 0;
            isc_start_transaction(s, &tr, 1, db, sizeof tpb, tpb);
            sprawdz(s);
            const QByteArray tekst = pozycyjnie(ZnajdzZapytanie(r.nazwa)->sql);
            GoleZapytanie g(db, &tr, tekst.constData(), r.zCzasem ? 2 : 1);
            zegar.restart();
            qint64 suma2 = 0;
            for (const auto& [c, t] : punkty) {
                g.nr = c;
                g.czas = znacznik(t);
                ISC_TIMESTAMP wynik;
                if (g.pierwszy(&tr, &wynik)) suma2 += wynik.timestamp_time & 1;
            }
            isc_commit_transaction(s, &tr);
            wiersz(r.opis, warstwa, zegar.nsecsElapsed() / 1e3 / punkty.size(), "us");
            (void)suma;
            (void)suma2;
        }
    }
    baza.zamknij();
    QFile::remove(plik);
    return 0;
}
