#include "kreatory.h"

#include "fmain.h"
#include "kreatorczujnikow.h"
#include "kreatorinstalacji.h"
#include "oknainnychczesci.h"
#include "przepytywanieokna.h"

void PodlaczKreatory(TFMain& okno, PrzepytywanieOkna&) {
    // The main window's commands hold polling and hide the desktop around the wizards. The start-up
    // hook keeps its stand-in: a modal wizard at start-up would keep a stop signal from ending the program.
    TFMain* o = &okno;
    OknaInnychCzesci::PokazKreatorCzujnikow = [o] { return PokazKreatorCzujnikow([o] { o->UstawAktywnosc(); }); };
    OknaInnychCzesci::PokazKreatorInstalacji = [](int& koniec) { return PokazKreatorInstalacji(koniec) ? 1 : 0; };
}
