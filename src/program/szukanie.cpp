/*
 * Routes the search commands to PokazWyszukiwanie; lista and typ are references, so results can
 * return through them beside the return value.
 */
#include "szukanie.h"

#include "oknainnychczesci.h"
#include "szukanieczujnika.h"

void PodlaczSzukanie() {
    OknaInnychCzesci::PokazWyszukiwanie = [](QStringList& lista, int& typ, int tryb, int port, int gora,
                                             int nrCentralki, int nowaKablowa) {
        return PokazWyszukiwanie(lista, typ, tryb, port, gora, nrCentralki, nowaKablowa);
    };
}
