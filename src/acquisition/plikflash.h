#pragma once
// The cached flash header page of a radio sensor: "data\flash<n>.txt" in the program folder, one
// line of hexadecimal bytes (two digits and a blank a byte) holding the whole answer of the page
// read, written by the page download. The polling thread reads it back after each live reading of
// a radio sensor of type 5 or 6: its door lamps are shown only under a header of the newer format.

#include <QByteArray>

// The header values of a cached page: the page number and the format (1 newer bit-packed, 0 older).
struct NaglowekStronyFlash {
    int nr_strony = 0;
    int format = 0;
};

// Reads "data\flash" + nr + ".txt". 0 with the page bytes in tekst and the header in naglowek when
// the line gave exactly 521 bytes; 1 otherwise (missing or unreadable file, fewer bytes, any error),
// tekst and naglowek then unchanged. The file is only read. tylkoStaryFormat is the switch that
// takes every page as of the older format.
int CzytajPlikFlash(qint64 nr, QByteArray& tekst, NaglowekStronyFlash& naglowek, bool tylkoStaryFormat);
// The same with the switch "OnlyOLdCompressionRadio" of section "Parametry" in "ustawienia.ini".
int CzytajPlikFlash(qint64 nr, QByteArray& tekst, NaglowekStronyFlash& naglowek);
