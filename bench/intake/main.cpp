// Reading intake benchmark: the cost per reading of the main window's intake (PrzyjecieOdczytu, on the
// main data module's connection) on a real embedded database, for two sensors:
//   quiet    - every reading inside the limits; a reading row only at the recording interval, so most
//              readings write the sensor's last state alone (one transaction);
//   changing - the temperature goes above the upper alarm limit and back at every reading, so each
//              reading also writes an alarm row in that transaction (and the all-clear ones look up
//              the previous row first).
// Beside each, the bare commits of the same work on the same connection in the same run: the same
// inserts and updates, in the same transactions with the same commits, through statements prepared once
// over the Firebird client; and the same again with the selects the intake makes per reading (the
// sensor row, the three switch-off checks, the previous alarm row). The three take turns block by
// block, each on a sensor of its own, so all meet the same growing database; at the end their rows and
// stored states must agree. The tile refresh and the notification engine are left out; the intake
// itself has no waits, and its clock is driven, a reading every step.
//
// Two passes, each on a copy of a new database: forced writes on, as installed (every commit waits for
// the disk, which then makes most of the time), and forced writes off, where the program's own work
// shows.
//
//   bench_intake [readings, writes cached] [readings, forced writes] [seconds between readings]
//                [recording interval, minutes] [folder]

#include "dmbazy.h"
#include "dmbazy2.h"
#include "folderprogramu.h"
#include "komunikaty.h"
#include "polaczeniebazy.h"
#include "przyjecieodczytu.h"
#include "schemat.h"
#include "sprawdzeniebazy.h"
#include "zapytania.h"
#include "zegar.h"
#include "klientbazowy.h"

#include <ibase.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {
using klientbazowy::pozycyjnie;
using klientbazowy::sprawdz;
using klientbazowy::znacznik;
const QDateTime poczatek(QDate(2026, 3, 2), QTime(8, 0, 12));  // a Monday
constexpr double progGorny = -18;                               // ALARM_T_MAX of the sensors

// Stored times in ten-thousandths of a second since the client's day 0, for the bare loops' own
// arithmetic (no time-zone work, which the bare client does not do).
constexpr qint64 tykiDoby = 864'000'000;
qint64 tyki(const ISC_TIMESTAMP& ts) { return qint64(ts.timestamp_date) * tykiDoby + ts.timestamp_time; }
ISC_TIMESTAMP zTykow(qint64 t) {
    return {static_cast<ISC_DATE>(t / tykiDoby), static_cast<ISC_TIME>(t % tykiDoby)};
}

// One reading's moment, worked out before the timing: the intake's date-time, the bare loops' stored
// forms and the weekday the switch-off plan looks up.
struct Chwila {
    QDateTime czas;
    ISC_TIMESTAMP znacznik;
    ISC_TIMESTAMP minuta;
    int dzien;
};

XSQLDA* opis(int n) {
    auto* d = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
    d->version = SQLDA_VERSION1;
    d->sqln = static_cast<ISC_SHORT>(n);
    return d;
}

// A statement prepared once through the client; parameters are set by position (the order of the
// names in the text) in the types the server described, numbers scaled as the columns are.
struct Gole {
    isc_stmt_handle stmt = 0;
    XSQLDA* wej = nullptr;
    XSQLDA* wyj = nullptr;
    std::vector<std::array<char, 16>> wejDane;
    std::vector<short> wejWsk, skale;
    std::vector<std::vector<char>> wyjDane;
    std::vector<short> wyjWsk;

    Gole(isc_db_handle* db, isc_tr_handle* tr, const QByteArray& sql) {
        ISC_STATUS_ARRAY s;
        isc_dsql_allocate_statement(s, db, &stmt);
        sprawdz(s);
        wyj = opis(1);
        isc_dsql_prepare(s, tr, &stmt, 0, sql.constData(), 3, wyj);
        sprawdz(s);
        if (wyj->sqld > wyj->sqln) {
            const int n = wyj->sqld;
            std::free(wyj);
            wyj = opis(n);
            isc_dsql_describe(s, &stmt, 3, wyj);
            sprawdz(s);
        }
        wyjDane.resize(wyj->sqld);
        wyjWsk.resize(wyj->sqld);
        for (int i = 0; i < wyj->sqld; ++i) {
            wyjDane[i].resize(wyj->sqlvar[i].sqllen + 8);
            wyj->sqlvar[i].sqldata = wyjDane[i].data();
            wyj->sqlvar[i].sqlind = &wyjWsk[i];
        }
        wej = opis(1);
        isc_dsql_describe_bind(s, &stmt, 3, wej);
        sprawdz(s);
        if (wej->sqld > wej->sqln) {
            const int n = wej->sqld;
            std::free(wej);
            wej = opis(n);
            isc_dsql_describe_bind(s, &stmt, 3, wej);
            sprawdz(s);
        }
        wejDane.resize(wej->sqld);
        wejWsk.resize(wej->sqld);
        for (int i = 0; i < wej->sqld; ++i) {
            XSQLVAR& v = wej->sqlvar[i];
            skale.push_back(v.sqlscale);
            v.sqltype |= 1;
            v.sqldata = wejDane[i].data();
            v.sqlind = &wejWsk[i];
        }
    }
    ~Gole() {
        ISC_STATUS_ARRAY s;
        isc_dsql_free_statement(s, &stmt, DSQL_drop);
        std::free(wej);
        std::free(wyj);
    }
    Gole(const Gole&) = delete;
    Gole& operator=(const Gole&) = delete;

    void calk(int i, qint64 x) {
        for (int k = 0; k < -skale[i]; ++k) x *= 10;
        int64(i, x);
    }
    void liczba(int i, double x) { int64(i, std::llround(x * std::pow(10.0, -skale[i]))); }
    void czas(int i, const ISC_TIMESTAMP& ts) {
        XSQLVAR& v = wej->sqlvar[i];
        v.sqltype = SQL_TIMESTAMP | 1;
        v.sqllen = sizeof ts;
        v.sqlscale = 0;
        std::memcpy(v.sqldata, &ts, sizeof ts);
        wejWsk[i] = 0;
    }
    void pusty(int i) { wejWsk[i] = -1; }
    void czasLubPusty(int i, const std::optional<ISC_TIMESTAMP>& t) { t ? czas(i, *t) : pusty(i); }

    void wykonaj(isc_tr_handle* tr) {
        ISC_STATUS_ARRAY s;
        isc_dsql_execute(s, tr, &stmt, 3, wej->sqld ? wej : nullptr);
        sprawdz(s);
    }
    // Opens, fetches the first row and closes; false when there is none.
    bool pierwszy(isc_tr_handle* tr) {
        ISC_STATUS_ARRAY s;
        isc_dsql_execute(s, tr, &stmt, 3, wej->sqld ? wej : nullptr);
        sprawdz(s);
        const ISC_STATUS r = isc_dsql_fetch(s, &stmt, 3, wyj);
        if (r != 0 && r != 100) sprawdz(s);
        isc_dsql_free_statement(s, &stmt, DSQL_close);
        return r == 0;
    }

private:
    void int64(int i, qint64 x) {
        XSQLVAR& v = wej->sqlvar[i];
        v.sqltype = SQL_INT64 | 1;
        v.sqllen = 8;
        v.sqlscale = skale[i];
        std::memcpy(v.sqldata, &x, 8);
        wejWsk[i] = 0;
    }
};

// The intake's statement of the pre-alarm and second-threshold states.
const char* const tekstPrealarmow =
    "update CZUJNIKI set PREALARM1 = :PREALARM1, PREALARM2= :PREALARM2,  CZAS_ZMIANY_PREALARMUA1= :CZAS_ZMIANY_PREALARMUA1,"
    "CZAS_ZMIANY_PREALARMUA2= :CZAS_ZMIANY_PREALARMUA2,  DEADALARM1 = :DEADALARM1, DEADALARM2= :DEADALARM2,  "
    "CZAS_ZMIANY_DEADALARMUA1= :CZAS_ZMIANY_DEADALARMUA1,CZAS_ZMIANY_DEADALARMUA2= :CZAS_ZMIANY_DEADALARMUA2  "
    "where NR_CZUJNIKA= :NR_CZUJNIKA";

// The same writes as the intake makes for the benchmark's sensors, done bare; with `odczyty` also
// the intake's selects (the sensor row, the three switch-off checks, the previous alarm row and, for
// an all-clear, the previous row again).
class GolaPetla {
public:
    GolaPetla(isc_db_handle* db, int nr, int coIle, bool odczyty) : db_(db), nr_(nr), coIle_(coIle), odczyty_(odczyty) {
        ISC_STATUS_ARRAY s;
        isc_tr_handle tr = 0;
        isc_start_transaction(s, &tr, 1, db_, 0, nullptr);
        sprawdz(s);
        auto z = [&](const char* nazwa) { return std::make_unique<Gole>(db_, &tr, pozycyjnie(ZnajdzZapytanie(nazwa)->sql)); };
        odczyt_ = z("qDodajOdczyt");
        nastepna_ = z("qZapiszNastepnaRejestracje");
        alarm_ = z("qZapiszAlarm");
        stan_ = z("qZapiszOstOdczyt");
        prealarmy_ = std::make_unique<Gole>(db_, &tr, pozycyjnie(tekstPrealarmow));
        czujnik_ = z("qDaneCzujnika");
        wylaczenia_ = z("qWylaczeniaCzuj");
        log_ = z("qBylLogWyl");
        plan_ = z("qWylDlaCzuj");
        poprzedni_ = z("qPoprzedniAlarm");
        isc_commit_transaction(s, &tr);
        sprawdz(s);
        if (odczyty_) {
            static const char tpb[] = {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait,
                                       isc_tpb_read};
            isc_start_transaction(s, &przegladanie_, 1, db_, sizeof tpb, tpb);
            sprawdz(s);
        }
    }
    ~GolaPetla() {
        ISC_STATUS_ARRAY s;
        if (przegladanie_) isc_commit_transaction(s, &przegladanie_);
    }

    void odczyt(const Chwila& c, double t, double h) {
        ISC_STATUS_ARRAY s;
        const int a1 = t >= progGorny ? 2 : 0;
        const bool zmiana = a1 != alarm1_;
        if (odczyty_) {
            czujnik_->calk(0, nr_);
            czujnik_->pierwszy(&przegladanie_);
            wylaczenia_->calk(0, nr_);
            wylaczenia_->pierwszy(&przegladanie_);
            log_->calk(0, nr_);
            log_->czas(1, c.znacznik);
            log_->czas(2, c.znacznik);
            log_->pierwszy(&przegladanie_);
            plan_->calk(0, nr_);
            plan_->calk(1, c.dzien);
            plan_->calk(2, c.dzien);
            plan_->pierwszy(&przegladanie_);
            poprzedni_->calk(0, nr_);
            poprzedni_->czas(1, c.znacznik);
            poprzedni_->pierwszy(&przegladanie_);
            if (zmiana && a1 == 0) poprzedni_->pierwszy(&przegladanie_);
        }
        if (coIle_ > 0 && (!nastepnaRejestracja_ || tyki(c.minuta) >= *nastepnaRejestracja_)) {
            isc_tr_handle tr = 0;
            isc_start_transaction(s, &tr, 1, db_, 0, nullptr);
            sprawdz(s);
            odczyt_->calk(0, nr_);
            odczyt_->czas(1, c.minuta);
            odczyt_->liczba(2, t);
            odczyt_->liczba(3, h);
            odczyt_->wykonaj(&tr);
            isc_commit_transaction(s, &tr);
            sprawdz(s);
            ++commity;
            nastepnaRejestracja_ = tyki(c.minuta) + 600'000LL * coIle_;
            isc_start_transaction(s, &tr, 1, db_, 0, nullptr);
            sprawdz(s);
            nastepna_->czas(0, zTykow(*nastepnaRejestracja_));
            nastepna_->calk(1, nr_);
            nastepna_->wykonaj(&tr);
            isc_commit_transaction(s, &tr);
            sprawdz(s);
            ++commity;
        }
        isc_tr_handle tr = 0;
        isc_start_transaction(s, &tr, 1, db_, 0, nullptr);
        sprawdz(s);
        if (zmiana) {
            t1_ = c.znacznik;
            alarm_->calk(0, nr_);
            alarm_->czas(1, c.znacznik);
            alarm_->calk(2, a1);
            alarm_->calk(3, 0);
            alarm_->calk(4, 0);
            alarm_->calk(5, 0);
            alarm_->wykonaj(&tr);
            alarm1_ = a1;
        }
        stan_->liczba(0, t);
        stan_->liczba(1, h);
        stan_->czas(2, c.znacznik);
        stan_->calk(3, 0);
        stan_->calk(4, a1);
        stan_->calk(5, 0);
        stan_->calk(6, 0);
        stan_->calk(7, 0);
        stan_->calk(8, 0);
        stan_->calk(9, 0);
        stan_->czasLubPusty(10, t1_);
        stan_->pusty(11);
        stan_->pusty(12);
        stan_->czas(13, c.znacznik);
        stan_->calk(14, nr_);
        stan_->wykonaj(&tr);
        for (int i : {0, 1, 4, 5}) prealarmy_->calk(i, 0);
        for (int i : {2, 3, 6, 7}) prealarmy_->pusty(i);
        prealarmy_->calk(8, nr_);
        prealarmy_->wykonaj(&tr);
        isc_commit_transaction(s, &tr);
        sprawdz(s);
        ++commity;
    }

    qint64 commity = 0;  // commits made, to print beside the figures

private:
    isc_db_handle* db_;
    int nr_;
    int coIle_;
    bool odczyty_;
    isc_tr_handle przegladanie_ = 0;
    std::unique_ptr<Gole> odczyt_, nastepna_, alarm_, stan_, prealarmy_, czujnik_, wylaczenia_, log_, plan_, poprzedni_;
    std::optional<qint64> nastepnaRejestracja_;
    std::optional<ISC_TIMESTAMP> t1_;
    int alarm1_ = 0;
};

QString wartosc(TDMbazy& dm, const QString& sql) {
    dm.IBTransactionBrowse().commit();
    ZapytanieBazy q(dm.IBTransactionBrowse(), sql);
    q.otworz();
    QStringList w;
    for (int i = 0; i < q.liczbaPol(); ++i) w << q.pole(i).toString();
    return w.join('/');
}

// The rows and the stored state of one sensor, to compare the intake's work with the bare loops'.
QString slad(TDMbazy& dm, int nr) {
    return wartosc(dm, QString("select count(*), min(czas_odczytu), max(czas_odczytu), sum(temp) from odczyty where "
                               "nr_czujnika = %1").arg(nr)) +
           " | " +
           wartosc(dm, QString("select count(*), sum(temp), max(czas_alarmu) from alarmy where nr_czujnika = %1").arg(nr)) +
           " | " +
           wartosc(dm, QString("select ostatnia_t, ostatnia_h, data_ost_odcz, bledny_zapis, alarm1, alarm2, drzwi, "
                               "czas_zmiany_alarmu, czas_zmiany_alarmua2, czas_zmiany_alarmudrz, czas_zmiany_alarmutr, "
                               "nastepna_rejestracja, prealarm1, deadalarm1, czas_zmiany_prealarmua1 from czujniki "
                               "where nr_czujnika = %1").arg(nr));
}

// Forced writes of a database file (on: every page write waits for the disk, as installed).
void ustawZapisWymuszony(const QString& plik, bool wlaczony) {
    QByteArray p;
    p.append(static_cast<char>(isc_dpb_force_write));
    p.append(static_cast<char>(1));
    p.append(static_cast<char>(wlaczony ? 1 : 0));
    klientbazowy::ustawWNaglowku(plik, p);
}

// One pass over both cases on a new database; false when the intake's rows and the bare loops' differ.
// The database is a copy of `wzorzec`, a new database as the installation makes it.
bool przebieg(const QString& wzorzec, bool zapisWymuszony, int odczyty, int krok, int coIle) {
    const QString plik = QFileInfo(wzorzec).absoluteDir().absoluteFilePath("DATAnew.gdb");
    QFile::remove(plik);
    if (!QFile::copy(wzorzec, plik)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(wzorzec));
        return false;
    }
    ustawZapisWymuszony(plik, zapisWymuszony);
    std::printf("\nforced writes %s, %d readings per case\n", zapisWymuszony ? "on (as installed)" : "off", odczyty);
    std::printf("%-44s %12s %12s %8s %16s %8s   %s\n", "case (us per reading)", "intake", "bare", "ratio",
                "bare with reads", "ratio", "commits per reading");
    bool zgodne = true;
    {
        TDMbazy dm;
        if (dm.UstawBaze("embedded:" + plik) != 0) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(plik));
            return false;
        }
        Tdmbazy2 dm2(dm);
        OtoczeniePrzyjecia o;
        o.zamykanie = [] { return false; };
        o.aktualizujPoOdczycie = [](const ArgumentyKafelka&) {};
        o.sprawdzPowiadomienia = [](const ArgumentyPowiadomien&) {};
        o.zapiszSygnal = [] { return false; };
        o.staraCentralkaRadiowa = [] { return false; };
        PrzyjecieOdczytu przyjecie(dm, dm2, o);
        auto* db = static_cast<isc_db_handle*>(dm.IBDatabase1.uchwyt());

        struct Przypadek {
            const char* opis;
            bool zmiany;
        } const przypadki[] = {{"quiet sensor, reading row at its interval", false},
                               {"alarm state changing at every reading", true}};
        for (int p = 0; p < 2; ++p) {
            const Przypadek& przypadek = przypadki[p];
            // Three sensors alike: the intake's, the bare loop's and the bare loop with reads'.
            const int nr = 10 * (p + 1);
            for (int k = 0; k < 3; ++k)
                dm.IBDatabase1.wykonajBezposrednio(
                    QString("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, aktywny, podldocentrli, nr_centralki, "
                            "alarm_t_aktywny, alarm_t_min, alarm_t_max, alarm_h_aktywny, alarm_h_min, alarm_h_max, "
                            "czas_trwania_alarmu, czas_trwania_prealarmu, czas_trwania_deadalarmu, alarm_drzwi_aktywny, "
                            "coilerejestracja, ostatnia_t, alarm1, alarm2, bledny_zapis) values "
                            "(%1, 'K%1', 1, 1, 0, 0, 1, -25, %2, 0, 0, 100, 0, 0, 0, 0, %3, -20, 0, 0, 0)")
                        .arg(nr + k)
                        .arg(progGorny)
                        .arg(coIle));
            GolaPetla gola(db, nr + 1, coIle, false);
            GolaPetla zOdczytami(db, nr + 2, coIle, true);
            auto temperatura = [&](int i) { return przypadek.zmiany ? (i % 2 ? -20.0 : -10.0) : -20.0 + 0.1 * (i % 5); };
            std::vector<Chwila> chwile;
            for (int i = 0; i < odczyty; ++i) {
                Chwila c;
                c.czas = poczatek.addSecs(static_cast<qint64>(krok) * i);
                c.znacznik = znacznik(c.czas);
                c.minuta = zTykow(tyki(c.znacznik) - tyki(c.znacznik) % 600'000);
                c.dzien = c.czas.date().dayOfWeek() - 1;
                chwile.push_back(c);
            }
            qint64 ns[3] = {0, 0, 0};
            constexpr int blok = 50;
            QElapsedTimer zegar;
            for (int b0 = 0; b0 < odczyty; b0 += blok) {
                const int b1 = std::min(odczyty, b0 + blok);
                // The order turns from block to block, so none of the three always follows another.
                for (int j = 0; j < 3; ++j) {
                    const int kto = (b0 / blok + j) % 3;
                    zegar.start();
                    for (int i = b0; i < b1; ++i) {
                        if (kto == 0) {
                            Zegar::ustaw(chwile[i].czas);
                            TDaneQVT d;
                            d.temperatura = temperatura(i);
                            d.wilg = 0;
                            d.czas_odczytu = chwile[i].czas;
                            przyjecie.ZapiszDoBazyOstatniOdczyt(nr, d, 0);
                        } else {
                            (kto == 1 ? gola : zOdczytami).odczyt(chwile[i], temperatura(i), 0);
                        }
                    }
                    ns[kto] += zegar.nsecsElapsed();
                }
            }
            const double us[3] = {ns[0] / 1e3 / odczyty, ns[1] / 1e3 / odczyty, ns[2] / 1e3 / odczyty};
            std::printf("%-44s %12.1f %12.1f %8.2f %16.1f %8.2f   %.2f\n", przypadek.opis, us[0], us[1], us[0] / us[1],
                        us[2], us[0] / us[2], double(gola.commity) / odczyty);
            std::fflush(stdout);
            // The three must have written the same rows and left the same state.
            const QString s0 = slad(dm, nr), s1 = slad(dm, nr + 1), s2 = slad(dm, nr + 2);
            if (s0 != s1 || s0 != s2) {
                std::fprintf(stderr, "the intake and the bare loops differ:\n  %s\n  %s\n  %s\n", qPrintable(s0),
                             qPrintable(s1), qPrintable(s2));
                zgodne = false;
            }
        }
        dm.ZamknijBaze();
    }
    Zegar::systemowy();
    QFile::remove(plik);
    return zgodne;
}
}  // namespace

int main(int argc, char** argv) {
    // The database layer's failure box needs a GUI application; no window is ever shown here.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    const int odczyty = a.size() > 1 ? a[1].toInt() : 20000;
    const int odczytyWymuszone = a.size() > 2 ? a[2].toInt() : 300;
    const int krok = a.size() > 3 ? a[3].toInt() : 30;
    const int coIle = a.size() > 4 ? a[4].toInt() : 15;
    QTemporaryDir tymczasowy;
    const QString folder = a.size() > 5 ? a[5] : tymczasowy.path();
    FolderProgramu::ustaw(folder);
    UstawHakOkien([](RodzajOkna, const QString&, const QString&) { return OdpowiedzNie; });
    std::printf("a reading every %d s, a reading row every %d min, folder %s\n", krok, coIle, qPrintable(folder));
    const QString wzorzec = QDir(folder).absoluteFilePath("wzorzec.gdb");
    QFile::remove(wzorzec);
    {
        PolaczenieBazy b;
        Schemat::utworzBaze(b, "embedded:" + wzorzec, Schemat::skryptBazyGlownej());
        SprawdzPoprawnoscBazy(b);
        b.zamknij();
    }
    bool zgodne = true;
    if (odczytyWymuszone > 0) zgodne = przebieg(wzorzec, true, odczytyWymuszone, krok, coIle) && zgodne;
    if (odczyty > 0) zgodne = przebieg(wzorzec, false, odczyty, krok, coIle) && zgodne;
    QFile::remove(wzorzec);
    FolderProgramu::ustaw(QString());
    return zgodne ? 0 : 1;
}
