#include "czujnik.h"

#include "adresypowiadomien.h"
#include "fmain.h"
#include "konfigczujnik.h"
#include "oknainnychczesci.h"
#include "oknoopcjipoczty.h"
#include "uslugilist.h"

void PodlaczKonfiguracjeCzujnika(TFMain& okno) {
    TFMain* o = &okno;
    // Both callers hold polling around the dialog.
    OknaInnychCzesci::PokazKonfiguracjeCzujnika = [](int typ, int nr, int tryb) {
        PokazKonfiguracjeCzujnika(uint8_t(typ), nr, uint8_t(tryb));
    };
    UslugiList::PokazKonfiguracjeCzujnika = [](int typ, int nr, int tryb) {
        PokazKonfiguracjeCzujnika(uint8_t(typ), nr, uint8_t(tryb));
    };
    UslugiKonfiguracjiCzujnika::AktualizujDaneCzujnika = [o](int nr, const QString& nazwa, int typ) {
        o->AktualizujDaneCzujnika(nr, nazwa, typ);
    };
    UslugiKonfiguracjiCzujnika::UstawAktywnosc = [o] { o->UstawAktywnosc(); };
    UslugiKonfiguracjiCzujnika::PokazAdresyCzujnika = [](int nr) { PokazAdresyCzujnika(nr); };
    UslugiKonfiguracjiCzujnika::PokazGrupyAdresow = [](bool tylkoPrzegladanie) {
        OknaInnychCzesci::PokazGrupyAdresow(tylkoPrzegladanie);
    };
}
