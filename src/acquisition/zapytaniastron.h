#pragma once
// What the page stores (zapisystron.h on the polling side, zapisyradiowe.h on the window's
// connection) write alike: a reading row, an alarm row without a door state, and the page's row in
// STRONY, replaced as a whole (deleted, then inserted with its first and last time and the time of
// the download).

#include "polaczeniebazy.h"
#include "zegar.h"

#include <QDateTime>

namespace ZapytaniaStron {
inline constexpr char DodajOdczyt[] = "insert into odczyty (nr_czujnika,czas_odczytu,temp,wilgotnosc) "
                                      "values (:nr_czujnika,:czas_odczytu,:temp,:wilgotnosc)";
inline constexpr char DodajAlarmBezDrzwi[] = "insert into alarmy (NR_CZUJNIKA, CZAS_ALARMU,TEMP, WILGOTNOSC,transmisja,drzwi) "
                                             "values (:NR_CZUJNIKA, :CZAS_ALARMU,:TEMP, :WILGOTNOSC,0,0)";
inline constexpr char UsunStrone[] = "delete from strony where NR_CZUJNIKA = :NR_CZUJNIKA and NR_STRONY = :NR_STRONY";
inline constexpr char DodajStrone[] = "insert into strony (NR_CZUJNIKA,NR_STRONY,CZAS_OD,CZAS_DO,DATA_SCIAGNIECIA) "
                                      "values (:NR_CZUJNIKA,:NR_STRONY,:CZAS_OD,:CZAS_DO,:DATA_SCIAGNIECIA)";

// Page nr_strony of owner klucz replaced by one spanning od to do_, with the statements above.
inline void ZastapStrone(ZapytanieBazy& usun, ZapytanieBazy& dodaj, qint64 klucz, int nr_strony, const QDateTime& od,
                         const QDateTime& do_) {
    usun.ustawParametr(QStringLiteral("NR_CZUJNIKA"), klucz);
    usun.ustawParametr(QStringLiteral("NR_STRONY"), nr_strony);
    usun.wykonaj();
    dodaj.ustawParametr(QStringLiteral("NR_CZUJNIKA"), klucz);
    dodaj.ustawParametr(QStringLiteral("NR_STRONY"), nr_strony);
    dodaj.ustawParametr(QStringLiteral("CZAS_OD"), od);
    dodaj.ustawParametr(QStringLiteral("CZAS_DO"), do_);
    dodaj.ustawParametr(QStringLiteral("DATA_SCIAGNIECIA"), Zegar::teraz());
    dodaj.wykonaj();
}
}  // namespace ZapytaniaStron
