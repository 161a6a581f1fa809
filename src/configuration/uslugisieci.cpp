/*
 * Gives the network windows their replaceable hooks, the connection data of one controller and the
 * check that devices may be reached from this workstation. The hooks get working defaults before
 * use, so callers run them without testing for empty ones.
 */
#include "uslugisieci.h"

#include "dmbazy.h"
#include "komunikaty.h"
#include "polaczeniebazy.h"

#include <QDesktopServices>

namespace UslugiSieci {
std::function<int()> TrybPracy;
std::function<void()> WylaczPrzepytywanie;
std::function<void()> WlaczPrzepytywanie;
std::function<bool(int)> JestCzujnikRadiowyNAPulp;
std::function<bool(const QUrl&)> OtworzAdres;

void PrzywrocDomyslne() {
    TrybPracy = [] { return 1; };
    WylaczPrzepytywanie = [] {};
    WlaczPrzepytywanie = [] {};
    JestCzujnikRadiowyNAPulp = [](int) { return false; };
    OtworzAdres = [](const QUrl& a) { return QDesktopServices::openUrl(a); };
}

namespace {
// Runs the defaults during static initialisation. It stands below the hooks because objects of one
// source file are initialised in order, and a hook constructed later would lose its default.
const bool domyslne = (PrzywrocDomyslne(), true);
}

CentralkaSieci CzytajCentralke(int nrCentralki) {
    CentralkaSieci c;
    if (!DMbazy) return c;
    try {
        ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qDaneCentralki"));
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
        // Fields read before the error may already be filled; `jest` is what tells the caller
        // whether to use them.
        c.jest = false;
    }
    return c;
}

bool UrzadzeniaDostepne() {
    if (TrybPracy() == 1) return true;
    PokazInfo(QStringLiteral("Urządzenia są dostępne tylko na stanowisku pracującym w trybie bezpośrednim."));
    return false;
}
}  // namespace UslugiSieci
