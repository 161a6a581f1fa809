#pragma once
// The flash page of a radio sensor: a 10-byte header (time of the first sample, humidity,
// temperature, page number) in the old or the new format, and a data area of delta codes, one sample
// a minute. Temperature and humidity run in whole tenths, so the deltas add up exactly.

#include "czasurzadzenia.h"
#include "tabelestron.h"

#include <QByteArray>
#include <atomic>
#include <cstdint>

inline constexpr int DlugoscStronyRadio = 512;
// Where the page starts in a device answer and in a line of a page file.
inline constexpr int PoczatekStronyWOdpowiedzi = 7;
inline constexpr int PoczatekStronyWPliku = 10;

// "OnlyOLdCompressionRadio" of the settings: every page is read in the old format.
extern std::atomic<bool> OnlyOLdCompressionRadio;

struct InfoStronyRadio {
    int nr_strony = 0;
    int format = 0;  // 0 old, 1 new
};

// The page bytes and the decoded header; the data decoders start from it.
struct TBuforStronyRadio {
    uint8_t bajty[DlugoscStronyRadio] = {};
    uint16_t godzina = 0, dzien = 0, miesiac = 0, rok = 0, minuta = 0;
    int wilg = 0;  // tenths of a per cent, after the offset
    int temp = 0;  // tenths of a degree, after the offset; BrakTempRadio when out of range
    CzasUrzadzenia czas;
    int alarm = 0;
};
inline constexpr int BrakTempRadio = -2000000;  // -200000 in tenths

// Result: 0 decoded; 1 text too short for a page at start; 2 the header holds no valid date or a
// time later than now. A given table is emptied first and again on any failure, so a failed page
// leaves it empty.
int DekodujStroneRadio(const QByteArray& tekst, TabelaDanych* tabela, int start, InfoStronyRadio& info, int ofsetT,
                       int ofsetW, bool tylkoNaglowek);

int DekodujNaglowekStary(InfoStronyRadio& info, TabelaDanych* tabela, TBuforStronyRadio& bufor, int ofsetT, int ofsetW);
int DekodujNaglowekNowy(InfoStronyRadio& info, TabelaDanych* tabela, TBuforStronyRadio& bufor, int ofsetT, int ofsetW);
// Always 0. A two-byte code that begins at the page's last byte has no second byte on the page: it
// ends the data, and the samples decoded before it are kept.
int DekodujDaneStare(TabelaDanych& tabela, TBuforStronyRadio bufor);
int DekodujDaneNowe(TabelaDanych& tabela, TBuforStronyRadio bufor);
