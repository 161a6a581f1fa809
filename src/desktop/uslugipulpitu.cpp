/*
 * Defines the hook entries the desktop calls, each registered under the table name that
 * PrzywrocDomyslne passes to reset them all.
 */
#include "uslugipulpitu.h"

namespace UslugiPulpitu {
Haczyk<int(QString&, int&, bool, int)> PokazListeCzujnikow{"UslugiPulpitu", "PokazListeCzujnikow", -1};
Haczyk<void(TOknoPodglad2&, bool)> ZmienLiczbeAlarmow{"UslugiPulpitu", "ZmienLiczbeAlarmow"};
Haczyk<void(TOknoPodglad2&)> WlaczMiganieAlarmow{"UslugiPulpitu", "WlaczMiganieAlarmow"};
Haczyk<void(TFMain&, TOknoPodglad2&)> KlikniecieWCzujnik{"UslugiPulpitu", "KlikniecieWCzujnik"};
Haczyk<void(int, int, const QString&, const QString&, int)> DodajPowiadomienie{"UslugiPulpitu", "DodajPowiadomienie"};
Haczyk<void(int, int, int)> UsunPowiadomienie{"UslugiPulpitu", "UsunPowiadomienie"};
Haczyk<void(TFMain&)> PoUmieszczeniuCzujnikow{"UslugiPulpitu", "PoUmieszczeniuCzujnikow"};

void PrzywrocDomyslne() { Haczyki::przywroc(QStringLiteral("UslugiPulpitu")); }
}  // namespace UslugiPulpitu
