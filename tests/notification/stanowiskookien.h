#pragma once
// The notification settings windows on a real embedded database, driven offscreen through the modal
// hook, beside the real notification engine: sensor 1 ("Komora") with temperature limits, the
// engine's task files read back as "to | kind", and the test clock.

#include "stanowiskolist.h"

#include "kolejkasms.h"
#include "silnikpowiadomien.h"
#include "zadaniafolderu.h"
#include "zadanieemail.h"

#include <QDir>
#include <QLocale>
#include <memory>

class StanowiskoOkien : public StanowiskoList {
protected:
    static inline const QDateTime T0{QDate(2026, 3, 2), QTime(8, 0, 0)};  // a Monday

    void SetUp() override {
        StanowiskoList::SetUp();
        if (HasFatalFailure()) return;
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        Zegar::ustaw(T0);
        sql("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, aktywny, podldocentrli, nr_centralki, "
            "alarm_t_aktywny, alarm_t_min, alarm_t_max, alarm_h_aktywny, uzywa_grupy_adr) values "
            "(1, 'Komora', 1, 1, 0, 0, 1, -25, -18, 0, 0)");
        silnik = std::make_unique<SilnikPowiadomien>(*dm_, *dm2_, kolejka);
        silnik->ustawienia.WysylacPocztaAlarmy = true;
        silnik->ustawienia.konto.SerwerPoczty = "127.0.0.1";
        silnik->ustawienia.konto.AdresNadawcy = "alarmy@chlodnia.test";
        silnik->pauzaWierszaMs = 0;
        silnik->pauzaMailaMs = 0;
    }
    void TearDown() override {
        silnik.reset();
        QLocale::setDefault(QLocale::c());
        StanowiskoList::TearDown();
    }

    // One engine call at minute m after T0 with channel 1 in alarm (a1 > 0) since T0.
    void wywolaj(int minuta, int a1 = 2) {
        Zegar::ustaw(T0.addSecs(minuta * 60));
        TDaneQVT d;
        d.temperatura = -10;
        d.czas_odczytu = Zegar::teraz();
        silnik->SprawdzPowiadomieniaOAlarmach(1, a1, 0, false, 0, T0, d, 0, 0, 0, 0);
    }

    // Task files as "to | kind" (kind: list, level, end), sorted, and taken away.
    QStringList maile() {
        return zadaniafolderu::Pobierz(sciezka("EMAIL_SENDER"), true);
    }

    // The modal hook: each window that opens goes to the first handler that takes its type.
    template <typename Okno>
    static bool jako(QDialog& d, const std::function<void(Okno&)>& f) {
        if (auto* o = dynamic_cast<Okno*>(&d)) {
            f(*o);
            return true;
        }
        return false;
    }

    KolejkaSMS kolejka;
    std::unique_ptr<SilnikPowiadomien> silnik;
};
