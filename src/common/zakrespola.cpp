/*
 * Formats message texts only: nothing here compares a value with its range, so the caller must
 * already know it lies outside.
 */
#include "zakrespola.h"

#include "formatwyswietlania.h"

QString TekstPozaZakresem(const QString& pole, double wartosc, const ZakresPolaUrzadzenia& zakres,
                          const QString& skutek, int miejscaWartosci) {
    using FormatWyswietlania::liczba;
    // One arg() call fills all places in a single pass, so a "%1" inside pole or skutek stays
    // literal.
    return QStringLiteral("%1: wartość %2 poza zakresem od %3 do %4. %5")
        .arg(pole, liczba(wartosc, miejscaWartosci), liczba(zakres.od, zakres.miejsca),
             liczba(zakres.doWart, zakres.miejsca), skutek);
}

QString TekstPozaZakresem(const PolePozaZakresem& p, const QString& skutek) {
    return TekstPozaZakresem(p.pole, p.wartosc, p.zakres, skutek, p.miejscaWartosci);
}

QString TekstCzesciowegoZapisu(const QStringList& zapisane, const QStringList& niezapisane) {
    // An empty list leaves its place in the sentence blank.
    return QStringLiteral("W urządzeniu zapisano: %1. Nie zapisano: %2.")
        .arg(zapisane.join(QStringLiteral(", ")), niezapisane.join(QStringLiteral(", ")));
}
