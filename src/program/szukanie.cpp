#include "szukanie.h"

#include "fmain.h"
#include "konfiguracjaprogramu.h"
#include "oknainnychczesci.h"
#include "szukanieczujnika.h"

void PodlaczSzukanie(TFMain& okno) {
    TFMain* o = &okno;
    OknaInnychCzesci::PokazWyszukiwanie = [](QStringList& lista, int& typ, int tryb, int port, int gora,
                                             int nrCentralki, int nowaKablowa) {
        return PokazWyszukiwanie(lista, typ, tryb, port, gora, nrCentralki, nowaKablowa);
    };
    UslugiWyszukiwania::WybierzPort = [](const QStringList& porty) { return WybierzPort(porty); };
    // A network-client workstation sends nothing to devices.
    UslugiWyszukiwania::TrybKlienta = [o] { return o->TrybPracy == 2; };
}
