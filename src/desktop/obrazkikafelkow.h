#pragma once
// The picture sets of the tiles, one per look (3 large, 4 medium "MIDI", 5 small "MINI"), drawn by
// the program itself: backgrounds and bottom bands in the normal, warning and alarm states (rows 1 to
// 3, and 4 to 6 for a selected tile), signal and battery levels (75 % and more, 50 %, 25 %, below,
// none), the error mark and the humidity drop. Made once per look on first use (GUI thread).

#include <QPixmap>
#include <array>

struct ZestawObrazkowKafelka {
    std::array<QPixmap, 6> tlo;     // FtloStatus[1..6] at [0..5]
    std::array<QPixmap, 6> dol;     // FtloStatusDol[1..6]
    std::array<QPixmap, 5> zasieg;  // FzasiegiObr[1..5]
    std::array<QPixmap, 5> bateria;  // FBateriaObr[1..5]
    QPixmap blad;
    QPixmap wilgotnosc;
};

// The set of look 3, 4 or 5; any other look gives an empty set.
const ZestawObrazkowKafelka& ObrazkiWygladu(int wyglad);
// The picture of an empty page (no background picture chosen).
const QPixmap& ObrazekPustegoTla();
