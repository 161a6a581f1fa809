#include "serwis.h"

#include "fmain.h"
#include "przepytywanieokna.h"
#include "uslugiserwisu.h"

void PodlaczSerwis(TFMain& okno, PrzepytywanieOkna& przepytywanie) {
    TFMain* o = &okno;
    PrzepytywanieOkna* p = &przepytywanie;
    UslugiSerwisu::TrybPracy = [o] { return o->TrybPracy.load(); };
    // The scheduler counts the holds, so a window opened from a dialog that already holds polling
    // resumes nothing early.
    UslugiSerwisu::WylaczPrzepytywanie = [p] { p->WylaczPrzepytywanie(); };
    UslugiSerwisu::WlaczPrzepytywanie = [p] { p->WlaczPrzepytywanie(); };
}
