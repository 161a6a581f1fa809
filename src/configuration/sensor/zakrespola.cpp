/*
 * Composes the two texts in the user's own number format, without touching a device or a window.
 */
#include "zakrespola.h"

#include <QLocale>

QString TekstPozaZakresem(const QString& pole, double wartosc, const ZakresPolaUrzadzenia& zakres,
                          const QString& skutek, int miejscaWartosci) {
    const QLocale l;
    // All five texts go into one arg() call, so a "%1" that happens to stand in `pole` or `skutek`
    // is not replaced again.
    return QStringLiteral("%1: wartość %2 poza zakresem od %3 do %4. %5")
        .arg(pole, l.toString(wartosc, 'f', miejscaWartosci), l.toString(zakres.od, 'f', zakres.miejsca),
             l.toString(zakres.doWart, 'f', zakres.miejsca), skutek);
}

QString TekstCzesciowegoZapisu(const QStringList& zapisane, const QStringList& niezapisane) {
    return QStringLiteral("W urządzeniu zapisano: %1. Nie zapisano: %2.")
        .arg(zapisane.join(QStringLiteral(", ")), niezapisane.join(QStringLiteral(", ")));
}
