#pragma once
// The two standard message boxes of the whole program: information ("Pavona soft") and the Yes/No
// question ("PAVONA-SOFT", buttons "Tak" and "Nie"). Both stay on top and size themselves to the
// text. Tests install a hook that answers instead of a person, so no test blocks on a modal box.

#include <QString>
#include <cstdint>
#include <functional>

enum class RodzajOkna { Informacja, Pytanie };

inline constexpr int OdpowiedzTak = 6;
inline constexpr int OdpowiedzNie = 7;

// The hook gets the kind, caption and text; its result is the answer of a question (ignored for
// information boxes).
using HakOkien = std::function<int(RodzajOkna, const QString& tytul, const QString& tekst)>;
void UstawHakOkien(HakOkien hak);

void PokazInfo(const QString& tekst);
// Returns 6 for "Tak", 7 for "Nie" or when the box is closed otherwise. The three numbers are
// accepted for the callers' sake and ignored.
int16_t ZadajPytanie(const QString& tekst, uint8_t a = 0, uint16_t b = 0, uint32_t c = 0);
