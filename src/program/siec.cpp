#include "siec.h"

#include "fmain.h"
#include "oknainnychczesci.h"
#include "polaczenie.h"
#include "uslugisieci.h"

void PodlaczSiec(TFMain& okno) {
    TFMain* o = &okno;
    OknaInnychCzesci::PokazPolaczenieCzujnika = [](const QString& o1, const QString& o2, const QString& o3, int nr) {
        PokazPolaczenieCzujnika(o1, o2, o3, nr);
    };
    UslugiSieci::TrybPracy = [o] { return o->TrybPracy.load(); };
    UslugiSieci::WylaczPrzepytywanie = [o] { o->WylaczPrzepytywanie(); };
    UslugiSieci::WlaczPrzepytywanie = [o] { o->WlaczPrzepytywanie(); };
    UslugiSieci::JestCzujnikRadiowyNAPulp = [o](int nr) { return o->JestCzujnikRadiowyNAPulp(nr); };
}
