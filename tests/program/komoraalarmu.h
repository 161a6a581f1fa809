#pragma once
// The plant of the program benches that follow an alarm's notices: controller 1 "Hala A", sensor 1
// "Komora 3" in alarm above -15 degrees at once with a reading row every minute, and level 0 (no
// delay) alone, whose shift has an e-mail address and a phone; written to a checked database.

#include "polaczeniebazy.h"
#include "sprawdzeniebazy.h"

#include <gtest/gtest.h>
#include <memory>

inline void PrzygotujKomoreAlarmu(const QString& baza, const QString& telefonZmiany) {
    PolaczenieBazy b;
    b.otworz(QStringLiteral("embedded:") + baza);
    SprawdzPoprawnoscBazy(b);
    const auto sql = [&](const QString& t) {
        ZapytanieBazy q(b.edycja(), t);
        std::unique_ptr<BladBazy> blad;
        ASSERT_TRUE(WykonajZapisZBledem(q, blad)) << t.toStdString() << ": " << (blad ? blad->what() : "");
    };
    sql("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, AKTYWNY) values (1, 'Hala A', 0, 0, 0)");
    sql("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, ADRESRS485, PODLDOCENTRLI, "
        "AKTYWNY, ALARM_T_AKTYWNY, ALARM_T_MIN, ALARM_T_MAX, CZAS_TRWANIA_ALARMU, COILEREJESTRACJA) values "
        "(1, 'Komora 3', 1, 0, 6, 1, 0, 1, 1, -30, -15, 0, 1)");
    sql("delete from ADRESY_POZIOMY");
    sql("delete from POZIOMY_ALARMOW");
    sql("insert into POZIOMY_ALARMOW (NR_POZIOMU, NAZWAPOZ, OPOZNIENIE) values (0, 'Zmiana', 0)");
    sql(QStringLiteral("insert into ADRESY_POZIOMY (NR_WEW, NR_CZUJNIKA, POZIOM, ADRESMAIL, NUMERGSM) values "
                       "(1, 1, 0, 'zmiana@chlodnia.test', '%1')")
            .arg(telefonZmiany));
    b.zamknij();
}
