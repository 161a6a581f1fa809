#pragma once
// The faults an answer description asks for, applied to its frame, for the serial and the UDP
// simulator alike (another address with its CRC mended, a bad or swapped CRC, a cut, extra bytes).

#include "symulator.h"

namespace devsim {
QByteArray RamkaZUsterkami(const Odpowiedz& o);
}
