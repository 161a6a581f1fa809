#include "uslugiokna.h"

namespace UslugiOkna {
Haczyk<int(int&)> PokazKreatorInstalacji{"UslugiOkna", "PokazKreatorInstalacji"};
Haczyk<void(bool)> PokazTransmisjeKonfiguracji{"UslugiOkna", "PokazTransmisjeKonfiguracji"};
Haczyk<void(TFMain&)> Zegarglowny{"UslugiOkna", "Zegarglowny"};
Haczyk<void(TFMain&)> TimerKoniecWatku{"UslugiOkna", "TimerKoniecWatku"};
Haczyk<void(TFMain&)> TimerAwaria{"UslugiOkna", "TimerAwaria"};
Haczyk<void(TFMain&)> TimerCzas{"UslugiOkna", "TimerCzas"};
Haczyk<void(TFMain&)> TimerAlarm{"UslugiOkna", "TimerAlarm"};
Haczyk<void(TFMain&)> TimerAlarmWiz{"UslugiOkna", "TimerAlarmWiz"};
Haczyk<void(TFMain&)> TimerBuczek{"UslugiOkna", "TimerBuczek"};
Haczyk<void(const ArgumentyPowiadomien&)> SprawdzPowiadomieniaOAlarmach{"UslugiOkna", "SprawdzPowiadomieniaOAlarmach"};
Haczyk<void(bool)> UstawWysylanieGSM{"UslugiOkna", "UstawWysylanieGSM"};
Haczyk<void()> WlaczSprawdzanieGSM{"UslugiOkna", "WlaczSprawdzanieGSM"};
Haczyk<void()> OdswiezListeCzujnikow{"UslugiOkna", "OdswiezListeCzujnikow"};
Haczyk<void()> OdswiezListeAlarmow{"UslugiOkna", "OdswiezListeAlarmow"};
Haczyk<void()> CzytajDanePaneluRNQ{"UslugiOkna", "CzytajDanePaneluRNQ"};

void PrzywrocDomyslne() { Haczyki::przywroc(QStringLiteral("UslugiOkna")); }
}  // namespace UslugiOkna
