#pragma once
// Owner key of recorded pages in STRONY and name of their page files. Pages that belong to a
// sensor (radio, ZigBit and networked-recorder sensors) are keyed by controller and position, so
// that sensors at the same position of two controllers never share pages; pages that hold the
// samples of a whole controller (ZQ, Klempos, ZQTV, data logger) are keyed by the controller
// number, which stays below the sensor keys. Controller numbers reach past 2147, so a sensor key
// does not fit 32 bits: keys are 64-bit here and BIGINT in the database.

#include <QString>
#include <QStringList>
#include <QtGlobal>

inline constexpr qint64 MnoznikKluczaStron = 1000000;

inline qint64 KluczStronCzujnika(int nrCentralki, int wCentr) {
    return qint64(nrCentralki) * MnoznikKluczaStron + wCentr;
}

// The keys of every sensor of a controller: from the first to the last, both included.
inline qint64 PierwszyKluczCentralki(int nrCentralki) { return qint64(nrCentralki) * MnoznikKluczaStron; }
inline qint64 OstatniKluczCentralki(int nrCentralki) { return PierwszyKluczCentralki(nrCentralki) + MnoznikKluczaStron; }

// Sensor types whose pages are the controller's.
inline bool TypStronCentralki(int typ) { return typ == 7 || (typ >= 12 && typ <= 14) || typ == 19 || typ == 22; }

// Sensor types whose pages are the sensor's own (radio, ZigBit, networked recorders).
inline bool TypStronCzujnika(int typ) {
    return typ == 5 || typ == 6 || typ == 18 || typ == 21 || typ == 23 || (typ >= 24 && typ <= 31);
}

// Radio and ZigBit sensor types: their data, header and process pages are kept in page files that
// the re-import thread and chronologisation read back.
inline bool TypPlikowStronCzujnika(int typ) { return typ == 5 || typ == 6 || typ == 18 || typ == 21 || typ == 23; }

// The key of a sensor's pages by its type: the controller's number or the sensor's own key; 0
// for a sensor that keeps no pages.
inline qint64 KluczStron(int typ, int nrCentralki, int wCentr) {
    if (TypStronCentralki(typ)) return nrCentralki;
    if (TypStronCzujnika(typ)) return KluczStronCzujnika(nrCentralki, wCentr);
    return 0;
}

// Page files of a radio or ZigBit sensor in the folder "data", by its page key (or, on databases
// before the key, by its position): the data pages appended one after another, the last header
// page and the last process table.
inline QString PlikStronDanych(qint64 klucz) { return QStringLiteral("%1.txt").arg(klucz); }
inline QString PlikStronyFlash(qint64 klucz) { return QStringLiteral("flash%1.txt").arg(klucz); }
inline QString PlikProcesow(qint64 klucz) { return QStringLiteral("proc%1.txt").arg(klucz); }

// Moves the page files that a sensor kept under its position alone to its page key, once: a file
// whose new name is free is renamed; a data page file whose new name exists already gets the old
// lines in front of its own (the pages downloaded since stay the last copies, which readers take);
// of two header or process files the one under the key is the newer and stays, the old one goes.
// Returns one line per file moved or dropped, for the log; a file that cannot be moved stays where
// it is and is named with the reason.
QStringList PrzeniesPlikiStron(int pozycja, qint64 klucz);

// Removes the page files kept under a page key (data, header and process files), once its pages
// are gone from the database, so that nothing read under the key later shows them.
void UsunPlikiStron(qint64 klucz);
