#pragma once
// The charts fetch many readings straight through the Firebird client (see czytaniewierszy.h).

#include "czytaniewierszy.h"

namespace Wykresy {
using CzytanieWierszy::CzytajWiersze;
using CzytanieWierszy::WierszOdczytu;
}  // namespace Wykresy
