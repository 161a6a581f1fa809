// Desktop benchmark, on a real embedded database with 300 sensors and the main window offscreen:
//   load    - the user's desktop of 300 tiles read from its row and its file, every tile placed, laid out,
//             filled from the sensor's stored last state and painted; beside it, the bare work: the
//             same 300 sensor rows fetched through the Firebird client (a statement prepared once) and
//             300 plain labels created, placed and painted with the same texts;
//   refresh - one reading pushed into its tile with 300 tiles on the page, and the page painted;
//             beside it, one label's text and colour changed and painted, plus the bare fetch of the
//             row the refresh reads.
// Each figure is the best of several rounds; the ratio is printed with the goal (at most 3).
//
//   bench_desktop [rounds] [folder]

#include "dmbazy.h"
#include "dmbazy2.h"
#include "fmain.h"
#include "folderprogramu.h"
#include "framepod.h"
#include "kodowanie.h"
#include "komunikacja.h"
#include "komunikaty.h"
#include "oknopodglad2.h"
#include "plikpulpitu.h"
#include "polaczeniebazy.h"
#include "rekordy.h"
#include "schemat.h"
#include "sprawdzeniebazy.h"
#include "uslugiokna.h"
#include "wspolne.h"
#include "zegar.h"
#include "klientbazowy.h"

#include <ibase.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {
using klientbazowy::sprawdz;
// Sensor numbers run from 1 to this count, and the inserts, the tile checks and the choice of
// sensors in both measurements rely on that range having no gaps.
constexpr int IleCzujnikow = 300;
// One fixed instant serves as the program clock and the reading time, and the stored states are
// dated 30 seconds before it, so runs do not depend on the real date.
const QDateTime Teraz(QDate(2026, 3, 2), QTime(12, 0, 0));

// Allocates a descriptor with room for n columns, used for input as well as output. Zeroed memory
// leaves every data and indicator pointer null until it is bound. It comes from calloc, so the
// owner must release it with std::free.
XSQLDA* opisWyjscia(int n) {
    auto* d = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
    d->version = SQLDA_VERSION1;
    d->sqln = static_cast<ISC_SHORT>(n);
    return d;
}

// The sensor row fetched bare: "select * from CZUJNIKI where nr_czujnika = ?" prepared once, on the
// window's own connection in a read-only read-committed transaction of its own.
class GolyWiersz {
public:
    explicit GolyWiersz(isc_db_handle* db) {
        ISC_STATUS_ARRAY s;
        // Read committed with record versions lets this transaction see rows committed elsewhere
        // without waiting on locks.
        static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                   isc_tpb_nowait};
        isc_start_transaction(s, &tr_, 1, db, short(sizeof tpb), tpb);
        sprawdz(s);
        isc_dsql_allocate_statement(s, db, &stmt_);
        sprawdz(s);
        // One slot is enough for the first pass: prepare reports the real column count in sqld
        // even when it exceeds sqln. The descriptor is then reallocated to that size and described
        // again.
        wyj_ = opisWyjscia(1);
        const char* sql = "select * from CZUJNIKI where nr_czujnika = ?";
        isc_dsql_prepare(s, &tr_, &stmt_, 0, sql, 3, wyj_);
        sprawdz(s);
        const int n = wyj_->sqld;
        std::free(wyj_);
        wyj_ = opisWyjscia(n);
        isc_dsql_describe(s, &stmt_, 3, wyj_);
        sprawdz(s);
        // Both vectors get their final size before the loop, because the descriptor keeps raw
        // pointers into them; a later resize would leave those pointers dangling.
        dane_.resize(n);
        wsk_.resize(n);
        for (int i = 0; i < n; ++i) {
            XSQLVAR& v = wyj_->sqlvar[i];
            // A VARCHAR is preceded by a two-byte length that sqllen does not count. With sqllen
            // 50 the value can take 52 bytes, and the buffer has 58.
            dane_[i].resize(v.sqllen + 8);
            v.sqldata = dane_[i].data();
            v.sqlind = &wsk_[i];
            // The alias is not guaranteed to end with a zero byte, so its stored length has to be
            // used.
            const QByteArray nazwa(v.aliasname, v.aliasname_length);
            if (nazwa == "NAZWA") kolNazwa_ = i;
            if (nazwa == "OSTATNIA_T") kolT_ = i;
        }
        wej_ = opisWyjscia(1);
        wej_->sqld = 1;
        // The low bit marks the parameter as nullable, which makes the client read the indicator;
        // wskNr_ stays 0, meaning a value is present. The data pointer is bound to nr_ once, so
        // each later execute only needs a new number there.
        wej_->sqlvar[0].sqltype = SQL_LONG | 1;
        wej_->sqlvar[0].sqllen = 4;
        wej_->sqlvar[0].sqldata = reinterpret_cast<char*>(&nr_);
        wej_->sqlvar[0].sqlind = &wskNr_;
    }
    ~GolyWiersz() {
        ISC_STATUS_ARRAY s;
        // The statement goes before the transaction it was prepared in. The connection stays open
        // because it belongs to the caller, and the column buffers are freed by dane_.
        isc_dsql_free_statement(s, &stmt_, DSQL_drop);
        isc_commit_transaction(s, &tr_);
        std::free(wej_);
        std::free(wyj_);
    }
    // Fetches the row; the name and the last value as the label shows them.
    void pobierz(int nr, QString& nazwa, double& t) {
        ISC_STATUS_ARRAY s;
        // The number must belong to an existing row, since the column buffers are read right after
        // the fetch.
        nr_ = nr;
        isc_dsql_execute(s, &tr_, &stmt_, 3, wej_);
        sprawdz(s);
        const ISC_STATUS r = isc_dsql_fetch(s, &stmt_, 3, wyj_);
        if (r != 0) sprawdz(s);
        const XSQLVAR& n = wyj_->sqlvar[kolNazwa_];
        // The length prefix counts bytes, not characters, and is copied with memcpy because the
        // char buffer promises no alignment for a short.
        short dl = 0;
        std::memcpy(&dl, n.sqldata, 2);
        nazwa = QString::fromUtf8(n.sqldata + 2, dl);
        const XSQLVAR& v = wyj_->sqlvar[kolT_];
        qint64 x = 0;
        // The nullable bit is masked off before the type is compared. The column is a scaled
        // integer: a stored -185 with sqlscale -1 becomes -18.5. A column of another type leaves
        // x, and so the result, at zero.
        if ((v.sqltype & ~1) == SQL_INT64) std::memcpy(&x, v.sqldata, 8);
        else if ((v.sqltype & ~1) == SQL_LONG) { int32_t y; std::memcpy(&y, v.sqldata, 4); x = y; }
        t = double(x) * std::pow(10.0, v.sqlscale);
        // Closes only the cursor and keeps the prepared statement. With the cursor left open, the
        // next execute would fail.
        isc_dsql_free_statement(s, &stmt_, DSQL_close);
    }

private:
    isc_tr_handle tr_ = 0;
    isc_stmt_handle stmt_ = 0;
    XSQLDA* wyj_ = nullptr;
    XSQLDA* wej_ = nullptr;
    std::vector<std::vector<char>> dane_;
    std::vector<short> wsk_;
    int kolNazwa_ = 0, kolT_ = 0;
    int32_t nr_ = 0;
    short wskNr_ = 0;
};

double ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

void maluj(QWidget& w) {
    // repaint paints at once, and processEvents then delivers what is still queued, such as layout
    // requests and child updates, so that work falls inside the measured time.
    w.repaint();
    QCoreApplication::processEvents();
}

// The window after its start-up stages, with the desktop page.
class OknoBenchmarku : public TFMain {
protected:
    // Goes through the global DMbazy, so main has to set that pointer before the window exists.
    int OtworzBaze(const QString& nazwa) override { return DMbazy->UstawBaze(nazwa); }
};
}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin in the QApplication constructor, so this must come first. A
    // value already set by the user is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is not a number gives 0 from atoi and is raised to 1, so at least one round always
    // fills in the minima.
    const int rundy = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir tymczasowy;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : tymczasowy.path();
    QDir().mkpath(folder);
    FolderProgramu::ustaw(folder);
    // Databases of these names in a folder given on the command line are deleted, so rows from an
    // earlier run cannot collide with the inserts below.
    QFile::remove(QDir(folder).filePath("DATAnew.gdb"));
    QFile::remove(QDir(folder).filePath("datalog.gdb"));
    Schemat::utworzBrakujaceBazy(folder);
    {
        QFile f(QDir(folder).filePath("ustawienia.ini"));
        f.open(QIODevice::WriteOnly);
        f.write("[Parametry]\r\nPrefix=embedded:\r\n");
    }
    // Questions are answered with no and dialogs with rejection, so nothing waits for a user who
    // is not there.
    UstawHakOkien([](RodzajOkna, const QString&, const QString&) { return OdpowiedzNie; });
    UstawHakDialogow([](QDialog&) { return int(QDialog::Rejected); });
    Zegar::ustaw(Teraz);

    TFkomunikacja komunikacja;
    TDMbazy dm;
    DMbazy = &dm;
    Tdmbazy2 dm2(dm);
    dmbazy2 = &dm2;
    if (dm.UstawBaze(QStringLiteral("embedded:") + QDir(folder).filePath("DATAnew.gdb")) != 0) {
        std::fprintf(stderr, "database not opened\n");
        return 1;
    }
    SprawdzPoprawnoscBazy(dm.IBDatabase1);
    // 300 sensors with a stored last state, one controller (no installation wizard).
    {
        ZapytanieBazy q(dm.IBTransactionEdit(),
                        QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, "
                                       "ADRESRS485, PODLDOCENTRLI, NR_CENTRALKI, AKTYWNY, JEDN_TEMP, JEDN_WILG, OSTATNIA_T, "
                                       "OSTATNIA_H, DATA_OST_ODCZ, CZAS_TRWANIA_ALARMU) values (:NR, :NAZWA, 1, 0, 6, :NR, "
                                       "0, 0, 1, 0, 2, :T, 0, :CZAS, 5)"));
        for (int nr = 1; nr <= IleCzujnikow; ++nr) {
            q.ustawParametr(QStringLiteral("NR"), nr);
            q.ustawParametr(QStringLiteral("NAZWA"), QString::fromUtf8("Komora chłodnicza %1").arg(nr));
            // Temperatures cycle through 40 values: sensor 1 gets -17.9, sensor 39 gets -14.1 and
            // sensor 40 is back at -18.0.
            q.ustawParametr(QStringLiteral("T"), -18.0 + (nr % 40) / 10.0);
            q.ustawParametr(QStringLiteral("CZAS"), Teraz.addSecs(-30));
            q.wykonaj();
        }
        ZapytanieBazy c(dm.IBTransactionEdit(),
                        QStringLiteral("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, AKTYWNY) values "
                                       "(1, 'C', 0, 1)"));
        c.wykonaj();
        // The bare fetch reads in its own read-committed transaction, so it sees these rows only
        // once they are committed.
        dm.IBTransactionEdit().commit();
    }
    // The user's desktop: 300 tiles in order.
    NaglowekPulpitu n;
    n.kolory = {0xFFFF, 0xFFFF, 0xFF00, 0xFF00, 0xFFFFFF, 0xFF0000};
    n.szerokosc = 1600;
    n.wysokosc = 1000;
    QList<BlokPulpitu> bloki;
    for (int nr = 1; nr <= IleCzujnikow; ++nr) bloki << BlokPulpitu{nr, 0, 0, nr == 1};
    const QString tekst = PlikPulpitu::Tekst(n, bloki);
    {
        ZapytanieBazy q(dm.IBTransactionEdit(), QStringLiteral("update UZYTKOWNICY set PULPIT = :P where NR_UZYTKOWNIKA = 1"));
        q.ustawParametr(QStringLiteral("P"), tekst);
        q.wykonaj();
        dm.IBTransactionEdit().commit();
    }

    OknoBenchmarku okno;
    okno.setWindowState(Qt::WindowNoState);
    okno.resize(1600, 1000);
    okno.show();
    // The start-up handlers are called directly and in this order, instead of waiting for their
    // timers to fire.
    okno.Timer1Timer();
    okno.TimerstartTimer();
    QCoreApplication::processEvents();
    // With fewer tiles the figures would describe less work than the printed text claims, so the
    // run stops here.
    if (okno.listaOkien.size() != IleCzujnikow) {
        std::fprintf(stderr, "desktop not loaded: %d tiles\n", int(okno.listaOkien.size()));
        return 1;
    }
    const QString pulpit = FolderProgramu::plik(QStringLiteral("default.qvp"));
    auto* db = static_cast<isc_db_handle*>(dm.IBDatabase1.uchwyt());

    // ---- load ----
    double najWczytanie = std::numeric_limits<double>::max(), najGoleWczytanie = najWczytanie;
    for (int r = 0; r < rundy; ++r) {
        // Clearing the previous tiles happens before the timer starts, so their removal is not
        // counted as loading.
        okno.CzyscPamiec();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        okno.WczytajPanel(pulpit);
        maluj(okno);
        najWczytanie = std::min(najWczytanie, ms(t));
        if (okno.listaOkien.size() != IleCzujnikow) return 1;

        QWidget plansza;
        plansza.resize(okno.size());
        plansza.show();
        QCoreApplication::processEvents();
        QElapsedTimer g;
        g.start();
        {
            // Built inside the timed part, so preparing the statement once is included in the bare
            // figure.
            GolyWiersz wiersz(db);
            for (int nr = 1; nr <= IleCzujnikow; ++nr) {
                QString nazwa;
                double wartosc = 0;
                wiersz.pobierz(nr, nazwa, wartosc);
                // The labels belong to plansza and are destroyed with it at the end of the round,
                // after the time has been taken.
                auto* l = new QLabel(nazwa + QLatin1Char('\n') + QString::number(wartosc, 'f', 1), &plansza);
                // Seven labels per row: number 8 starts the second row at (10, 240), and number
                // 300 lands at (1000, 9670).
                l->move(10 + ((nr - 1) % 7) * 198, 10 + ((nr - 1) / 7) * 230);
                l->show();
            }
        }
        maluj(plansza);
        najGoleWczytanie = std::min(najGoleWczytanie, ms(g));
    }

    // ---- refresh ----
    const int odczyty = 300;
    double najOdswiezenie = std::numeric_limits<double>::max(), najGoleOdswiezenie = najOdswiezenie;
    // Placed on the same page as the tiles, so the bare label is painted in the same surroundings.
    QLabel etykieta(QStringLiteral("-18,0"), okno.AktywnaStrona()->PanelPod);
    etykieta.move(5, 5);
    etykieta.show();
    for (int r = 0; r < rundy; ++r) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < odczyty; ++i) {
            TDaneQVT d;
            d.temperatura = -18.0 + (i % 50) / 10.0;
            d.wilg = -400000;
            d.czas_odczytu = Teraz;
            d.czas_trwania_alarmu = 5;
            TCzasyAlarmow c;
            c.t1 = c.t2 = c.tdrz = c.ttr = c.pre1 = c.pre2 = c.t3 = c.t4 = Teraz;
            // 37 and 300 share no divisor, so the 300 readings reach each tile exactly once per
            // round, in scattered order: 1, 38, 75 and so on, with the tenth reading at 34.
            okno.AktualizujPoOdczycie(1 + (i * 37) % IleCzujnikow, d, i % 2 ? 2 : 0, 0, 0, 0, 0, 0, c, 0, false);
            QCoreApplication::processEvents();
        }
        najOdswiezenie = std::min(najOdswiezenie, ms(t) / odczyty);

        QElapsedTimer g;
        g.start();
        {
            GolyWiersz wiersz(db);
            for (int i = 0; i < odczyty; ++i) {
                QString nazwa;
                double wartosc = 0;
                wiersz.pobierz(1 + (i * 37) % IleCzujnikow, nazwa, wartosc);
                etykieta.setText(QString::number(-18.0 + (i % 50) / 10.0, 'f', 1));
                QPalette p = etykieta.palette();
                // Colour alternates on each step and the text differs from the previous one, so
                // the label has something new to paint each time.
                p.setColor(QPalette::WindowText, i % 2 ? Qt::red : Qt::white);
                etykieta.setPalette(p);
                // setText and setPalette only schedule a repaint; processing events here makes the
                // label paint once per step instead of once at the end.
                QCoreApplication::processEvents();
            }
        }
        najGoleOdswiezenie = std::min(najGoleOdswiezenie, ms(g) / odczyty);
    }

    std::printf("desktop of %d tiles loaded and filled: %.1f ms; bare fetch and %d labels: %.1f ms; ratio %.2f "
                "(goal <= 3)\n",
                IleCzujnikow, najWczytanie, IleCzujnikow, najGoleWczytanie, najWczytanie / najGoleWczytanie);
    std::printf("one reading's tile refresh among %d tiles: %.3f ms; bare label update and row fetch: %.3f ms; "
                "ratio %.2f (goal <= 3)\n",
                IleCzujnikow, najOdswiezenie, najGoleOdswiezenie, najOdswiezenie / najGoleOdswiezenie);
    okno.wychodzenie = true;
    // The tiles are cleared while the databases are still open, and the hooks stay in place until
    // the closing calls are done.
    okno.CzyscPamiec();
    dm.ZamknijBaze();
    dm.ZamknijBazeProcesy();
    UstawHakOkien(nullptr);
    UstawHakDialogow(nullptr);
    // A ratio above the goal still returns 0; only a database that fails to open or a wrong tile
    // count returns 1.
    return 0;
}
