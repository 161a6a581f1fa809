/*
 * Turns a recorded value and its limits into an alarm state.
 */
#include "stanyrejestracji.h"

int StanTemperatury(double v, int wlacznik, double lo, double hi, bool wylaczony) {
    // With limits 2 and 8, 2 gives 1 and 8 gives 2.
    if (wylaczony || wlacznik < 1 || (lo < v && v < hi)) return 0;
    return v > lo ? 2 : 1;
}

int StanWilgotnosci(double v, int wlacznik, double lo, double hi, bool wylaczony) {
    if (v == -100000 || v == -200000) return 0;  // no value, no channel
    return StanTemperatury(v, wlacznik, lo, hi, wylaczony);
}
