#pragma once
// Settings of every retrying entry point of the program, by name: which group (time-out rule, tries,
// pause) it belongs to. Each entry point is written with its group; this table is the one list that
// the families' entry points are checked against.

#include "ponawianie.h"

#include <QStringView>
#include <optional>
#include <vector>

struct PozycjaTabeliPonawiania {
    const char* nazwa;
    char grupa;  // 'A' to 'L'
};

const std::vector<PozycjaTabeliPonawiania>& TabelaPonawiania();
// The settings of group 'A' to 'L'.
std::optional<GrupaPonawiania> GrupaZLitery(char litera);
// The group of the named entry point, or nothing for a name that is no entry point.
std::optional<char> GrupaPunktuWejscia(QStringView nazwa);
