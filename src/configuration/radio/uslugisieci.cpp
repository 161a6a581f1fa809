/*
 * Reads one controller's row from the database into a plain struct, and opens links through a hook
 * whose default hands them to ProcesyPotomne.
 */
#include "uslugisieci.h"

#include "dmbazy.h"
#include "polaczeniebazy.h"
#include "procesypotomne.h"

#include <QUrl>

namespace UslugiSieci {
Haczyk<bool(const QUrl&)> OtworzAdres{"UslugiSieci", "OtworzAdres", Domyslnie{},
                                      [](const QUrl& a) { return ProcesyPotomne::OtworzAdres(a); }};

CentralkaSieci CzytajCentralke(int nrCentralki) {
    CentralkaSieci c;
    if (!DMbazy) return c;
    try {
        ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qDaneCentralki"));
        // The query is fetched by name and may still be open from an earlier use, so it is closed
        // before the new parameter is set.
        q.zamknij();
        q.ustawParametr(QStringLiteral("nr"), nrCentralki);
        q.otworz();
        if (!q.eof()) {
            c.jest = true;
            c.nazwa = q.pole(QStringLiteral("NAZWA")).toString();
            c.typ = q.pole(QStringLiteral("TYP_CENTRALKI")).toInt();
            c.adres = q.pole(QStringLiteral("ADRESRS485")).toInt();
            c.t.port = q.pole(QStringLiteral("NR_PORTU")).toInt();
            c.t.predkosc = q.pole(QStringLiteral("PREDKOSC_TRANS")).toInt();
        }
        q.zamknij();
    } catch (const BladBazy&) {
        // Some fields may already be filled when the error comes, so callers must test jest first.
        c.jest = false;
    }
    return c;
}
}  // namespace UslugiSieci
