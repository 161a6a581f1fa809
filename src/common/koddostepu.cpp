#include "koddostepu.h"

#include "plikini.h"

QString KodDostepuAdministracji() {
    const PlikIni ini(QStringLiteral("ustawienia.ini"));
    const QString kod = ini.czytajTekst(QStringLiteral("Parametry"), QStringLiteral("KodAdministracji"), QString());
    // An empty code would let any start in.
    return kod.isEmpty() ? QStringLiteral("zolm") : kod;
}
