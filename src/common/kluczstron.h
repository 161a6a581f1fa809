#pragma once
// Owner key of recorded pages in STRONY and name of their page files. Pages that belong to a
// sensor (radio, ZigBit and networked-recorder sensors) are keyed by controller and position, so
// that sensors at the same position of two controllers never share pages; pages that hold the
// samples of a whole controller (ZQ, Klempos, ZQTV, data logger) are keyed by the controller
// number, which stays below the sensor keys.

inline constexpr int MnoznikKluczaStron = 1000000;

inline int KluczStronCzujnika(int nrCentralki, int wCentr) { return nrCentralki * MnoznikKluczaStron + wCentr; }

// Sensor types whose pages are the controller's.
inline bool TypStronCentralki(int typ) { return typ == 7 || (typ >= 12 && typ <= 14) || typ == 19 || typ == 22; }

// Sensor types whose pages are the sensor's own (radio, ZigBit, networked recorders).
inline bool TypStronCzujnika(int typ) {
    return typ == 5 || typ == 6 || typ == 18 || typ == 21 || typ == 23 || (typ >= 24 && typ <= 31);
}

// The key of a sensor's pages by its type: the controller's number or the sensor's own key; 0
// for a sensor that keeps no pages.
inline int KluczStron(int typ, int nrCentralki, int wCentr) {
    if (TypStronCentralki(typ)) return nrCentralki;
    if (TypStronCzujnika(typ)) return KluczStronCzujnika(nrCentralki, wCentr);
    return 0;
}
