#pragma once
// Page files in the folder "data" beside the program: one page or record block a line as
// hexadecimal text. The polling thread appends what it downloads; the radio pages are read back from
// them (the last flash header page of a sensor, a data page by its number).

#include "stronaradio.h"

#include <QByteArray>
#include <QString>

// "data/flash<nr>.txt": its first line as bytes into tekst when it holds exactly 521 of them (a
// flash answer), with the page header at 7 decoded into info; 0. Otherwise (no file, another
// length, any error) 1, tekst and info unchanged.
int CzytajPlikFlash(qint64 nr, QByteArray& tekst, InfoStronyRadio& info);

// "data/<nr>.txt" in pairs of lines (page, separator): the last page line whose header (at 10)
// carries page number nr_strony, as 540 bytes into tekst; 0. No file, no such page or any error: 1,
// tekst unchanged.
int CzytajStroneZPliku(qint64 nr, int nr_strony, QByteArray& tekst);

// Appends the bytes as one line of hexadecimal text to "data/<nazwa>", creating the file when it is
// missing. Errors are passed over: a page file never stops a download.
void DopiszDoPlikuDanych(const QByteArray& dane, const QString& nazwa);
