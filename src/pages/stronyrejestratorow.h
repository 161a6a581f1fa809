#pragma once
// Recorded pages of the wired recorders, each the whole answer of its page command: the ZQ and
// Klempos controllers (64 four-byte channel entries in sets that share a time), the ZQTV recorder
// (five blocks of 16 three-byte entries) and the data logger (81 entries, three channels a time).
//
// Result: 0 decoded; 2 the header holds no valid date, or the text ends before an entry of its
// layout (the page is then dropped whole). The table is emptied first and keeps no row of a page
// that gives 2. The recording interval of the header is returned through interwal as soon as it is
// read.

#include "tabelestron.h"

#include <QByteArray>

int DekodujStroneZQ(const QByteArray& tekst, TabelaDanych& tabela, int& interwal);
int DekodujStroneKlempo(const QByteArray& tekst, TabelaDanych& tabela, int& interwal);
int DekodujStroneZQTV(const QByteArray& tekst, TabelaDanych& tabela, int& interwal);
// interwal in seconds.
int DekodujStroneDW(const QByteArray& tekst, TabelaDanych& tabela, int& interwal);
