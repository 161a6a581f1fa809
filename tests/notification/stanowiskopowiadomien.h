#pragma once
// The notification engine on a real embedded database: a checked database per test, one sensor
// (number 1, "Komora ł", controller "Hala A"), the recipient files, the test clock, and readers of
// what the engine left: task files, SMS orders, register and open-alarm rows.

#include "bazatestowa.h"
#include "dmbazy.h"
#include "dmbazy2.h"
#include "kodowanie.h"
#include "komunikaty.h"
#include "silnikpowiadomien.h"
#include "wierszebazy.h"
#include "zadaniafolderu.h"
#include "zadanieemail.h"
#include "zegar.h"

#include <QApplication>
#include <QLocale>
#include <algorithm>
#include <memory>

class StanowiskoPowiadomien : public BazaTestowa {
protected:
    static inline const QDateTime T0{QDate(2026, 3, 2), QTime(8, 0, 0)};

    void SetUp() override {
        BazaTestowa::SetUp();
        // Timers and sound need the application object; created once, offscreen under CTest.
        if (!QCoreApplication::instance()) {
            if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char nazwa[] = "test_powiadomien";
            static char* argv[] = {nazwa, nullptr};
            new QApplication(argc, argv);
        }
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        UstawHakOkien([](RodzajOkna, const QString&, const QString&) { return OdpowiedzNie; });
        kopiujSprawdzonaBaze();
        if (HasFatalFailure()) return;
        dm = std::make_unique<TDMbazy>();
        ASSERT_EQ(dm->UstawBaze(polaczenie("DATAnew.gdb")), 0);
        dm2 = std::make_unique<Tdmbazy2>(*dm);
        nowySilnik();
        Zegar::ustaw(T0);
        sql("insert into centralki (nr_centralki, nazwa, typ_centralki, aktywny) values (1, 'Hala A', 0, 1)");
        sql(QString::fromUtf8("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, aktywny, podldocentrli, "
                              "nr_centralki, nr_w_centralce, alarm_t_aktywny, alarm_t_min, alarm_t_max, "
                              "alarm_h_aktywny, alarm_h_min, alarm_h_max, uzywa_grupy_adr) values "
                              "(1, 'Komora ł', 1, 1, 1, 1, 3, 1, -25, -18, 1, 40, 80, 0)"));
    }
    void TearDown() override {
        silnik.reset();
        dm2.reset();
        dm.reset();
        UstawHakOkien(nullptr);
        Zegar::systemowy();
        QLocale::setDefault(QLocale::c());
        BazaTestowa::TearDown();
    }

    // A fresh engine on the same database (a restart of the program), with the test's settings.
    void nowySilnik() {
        UstawieniaPowiadomien u;
        if (silnik) u = silnik->ustawienia;
        else {
            u.WysylacPocztaAlarmy = true;
            u.WysylacGSM = true;
            u.konto.SerwerPoczty = "127.0.0.1";
            u.konto.AdresNadawcy = "alarmy@chlodnia.test";
        }
        silnik = std::make_unique<SilnikPowiadomien>(*dm, *dm2, kolejka);
        silnik->ustawienia = u;
        silnik->pauzaWierszaMs = 0;
        silnik->pauzaMailaMs = 0;
    }

    void sql(const QString& tekst) {
        ZapytanieBazy q(dm->IBTransactionEdit(), tekst);
        ASSERT_TRUE(WykonajZapis(q)) << tekst.toStdString();
    }
    QStringList wiersze(const QString& tekst) {
        dm->IBTransactionBrowse().commit();
        return WierszeZapytania(dm->IBTransactionBrowse(), tekst, "mm");
    }
    void plik(const QString& nazwa, const QStringList& linie) {
        QFile f(sciezka(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString& l : linie) f.write(Kodowanie::naCp1250(l) + "\r\n");
    }
    void adres(int nrWew, int czujnik, int poziom, const QString& mail, const QString& gsm = QString()) {
        sql(QString("insert into adresy_poziomy (nr_wew, nr_czujnika, poziom, adresmail, numergsm) values "
                    "(%1, %2, %3, '%4', '%5')").arg(nrWew).arg(czujnik).arg(poziom).arg(mail, gsm));
    }
    // A case's set-up lines: "A:poziom,mail,gsm" an address of sensor 1's level, "S:poziom,mail,gsm"
    // one of the system list's (sensor 0), anything else a statement.
    void przygotuj(const QStringList& linie) {
        int nrWew = 1;
        for (const QString& s : linie) {
            if (s.startsWith("A:") || s.startsWith("S:")) {
                const QStringList c = s.mid(2).split(',');
                adres(nrWew++, s.startsWith("A:") ? 1 : 0, c[0].toInt(), c.value(1), c.value(2));
            } else {
                sql(s);
            }
        }
    }

    // One engine call at minute m of the test clock; the reading (whose time a new alarm starts at) was
    // stamped `odczytPrzedMs` before the call: a second by default, 0 as the polling thread often does.
    void wywolaj(double minuta, int a1, int a2 = 0, bool drzwi = false, int kod = 0, double t = -10, double h = 50,
                 int p1 = 0, int p2 = 0, int d1 = 0, int d2 = 0) {
        Zegar::ustaw(T0.addMSecs(static_cast<qint64>(minuta * 60000)));
        TDaneQVT d;
        d.temperatura = t;
        d.wilg = h;
        d.czas_odczytu = Zegar::teraz().addMSecs(-odczytPrzedMs);
        silnik->SprawdzPowiadomieniaOAlarmach(1, a1, a2, drzwi, kod, d.czas_odczytu, d, p1, p2, d1, d2);
    }

    // Task files as "to | subject", sorted; `usun` takes them away.
    QStringList maile(bool usun = true) { return zadaniafolderu::Pobierz(sciezka("EMAIL_SENDER"), false, usun); }
    std::vector<ZadanieEmail> zadania() {
        std::vector<ZadanieEmail> w;
        for (const auto& z : zadaniafolderu::Zadania(sciezka("EMAIL_SENDER")))
            if (z.tresc) w.push_back(*z.tresc);
        return w;
    }
    // Orders as "telefon|etap|temat".
    QStringList rozkazy() const {
        QStringList w;
        for (const RozkazSMS& r : kolejka.rozkazy()) w << QString("%1|%2|%3").arg(r.telefon).arg(r.etap).arg(r.temat);
        return w;
    }
    // Register rows "typ/adresat/poziom/status" in key order.
    QStringList rejestr() {
        return wiersze("select typ_wpisu, adresat, poziom, status from rejestr_pow order by nr_wew");
    }
    // Open alarms "alarm/poziom".
    QStringList wystapienia() { return wiersze("select alarm, powiadomienie from wystapienia_alarmow order by alarm"); }

    std::unique_ptr<TDMbazy> dm;
    std::unique_ptr<Tdmbazy2> dm2;
    KolejkaSMS kolejka;
    std::unique_ptr<SilnikPowiadomien> silnik;
    qint64 odczytPrzedMs = 1000;
};
