#include "panele.h"

#include "dostepurzadzen.h"
#include "fmain.h"
#include "oknainnychczesci.h"
#include "uslugiokna.h"
#include "ustawieniarnq.h"

void PodlaczPanele(TFMain& okno) {
    TFMain* o = &okno;
    DostepDoUrzadzen::TrybKlienta = [o] { return o->TrybPracy == 2; };
    DostepDoUrzadzen::WylaczPrzepytywanie = [o] { o->WylaczPrzepytywanie(); };
    DostepDoUrzadzen::WlaczPrzepytywanie = [o] { o->WlaczPrzepytywanie(); };
    OknaInnychCzesci::PokazUstawieniaRNQ = [](int adres, int predkosc, int port, bool bezOdczytu, int nrCentralki) {
        PokazUstawieniaRNQ(adres, predkosc, port, bezOdczytu, nrCentralki);
    };
    UslugiOkna::CzytajDanePaneluRNQ = [] { CzytajDaneOtwartegoPaneluRNQ(); };
}
