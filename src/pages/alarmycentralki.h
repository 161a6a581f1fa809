#pragma once
// The alarm table kept in a Klempos or VIVO - VJ controller: two 260-byte pages read one after the
// other give 40 entries of 13 bytes. Controllers of type 8 keep humidity limits as whole per cent in
// one byte each and the sensor number in a word; the others keep every limit in tenths.

#include <QByteArray>
#include <array>

struct WpisAlarmuCentralki {
    int nr_czujnika = 0;
    int opoznienie = 0;
    int alarmT = 0;  // temperature alarm on (the byte as stored)
    int alarmH = 0;  // humidity alarm on
    double tMax = 0, tMin = 0;
    double hMax = 0, hMin = 0;
};

inline constexpr int IloscAlarmowCentralki = 40;
inline constexpr int DlugoscWpisuAlarmuCentralki = 13;
inline constexpr int DlugoscTabeliAlarmowCentralki = IloscAlarmowCentralki * DlugoscWpisuAlarmuCentralki;  // 520

// Entries 1..40 at index 0..39.
using TUstawieniaAlarmowCentralki = std::array<WpisAlarmuCentralki, IloscAlarmowCentralki>;

// Both fill all 40 entries; a text shorter than 520 bytes leaves every entry zero.
void DekodujUstawieniaAlarmow(const QByteArray& tekst, TUstawieniaAlarmowCentralki& tabela);
void DekodujUstawieniaAlarmowInt(const QByteArray& tekst, TUstawieniaAlarmowCentralki& tabela);
