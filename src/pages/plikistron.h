#pragma once
// Page files in the folder "data" beside the program: one page or record block a line as
// hexadecimal text. The polling thread appends what it downloads; the radio pages are read back from
// them (the last flash header page of a sensor, a data page by its number).

#include "stronaradio.h"

#include <QByteArray>
#include <QString>

// The cached flash header page of a radio sensor, "data/flash<klucz>.txt": the first 521 bytes of
// its first line (digits of either case) as the flash answer into tekst, with the page header at 7
// decoded into info (page number, and format 1 for the newer header, 0 for the older one or under
// the switch OnlyOLdCompressionRadio); 0. Fewer than 521 bytes (no file, a line cut short or broken
// by a bad digit, any error): 1, tekst and info unchanged. The file is only read. The polling thread
// reads it after each live reading of a radio sensor (its doors are shown only under the newer
// header), the re-import thread as the page the sensor writes.
int CzytajPlikFlash(qint64 klucz, QByteArray& tekst, InfoStronyRadio& info);

// "data/<nr>.txt" in pairs of lines (page, separator): the last page line whose header (at 10)
// carries page number nr_strony, as 540 bytes into tekst; 0. No file, no such page or any error: 1,
// tekst unchanged.
int CzytajStroneZPliku(qint64 nr, int nr_strony, QByteArray& tekst);

// Appends the bytes as one line of hexadecimal text to "data/<nazwa>", creating the file when it is
// missing; false when the line was not written whole. A download that keeps the file only as a copy
// reports a failure and goes on; one that stores from the file itself must not go on.
bool DopiszDoPlikuDanych(const QByteArray& dane, const QString& nazwa);
