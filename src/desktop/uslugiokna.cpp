/*
 * Defines the UslugiOkna hook entries, each registered under the table name by which
 * PrzywrocDomyslne resets them together.
 */
#include "uslugiokna.h"

namespace UslugiOkna {
Haczyk<void()> OdswiezListeCzujnikow{"UslugiOkna", "OdswiezListeCzujnikow"};
Haczyk<void()> OdswiezListeAlarmow{"UslugiOkna", "OdswiezListeAlarmow"};
Haczyk<void()> CzytajDanePaneluRNQ{"UslugiOkna", "CzytajDanePaneluRNQ"};

void PrzywrocDomyslne() { Haczyki::przywroc(QStringLiteral("UslugiOkna")); }
}  // namespace UslugiOkna
