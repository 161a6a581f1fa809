#pragma once
// Records a simulated networked recorder holds, put where both of its memory views find them: the
// record request ("F" 0x0C) answers from the model's records, the sector requests from the sector
// memory (the UDP simulator's and the model's, when they share it). A sector written here keeps, in
// its other slots, the pattern of the records never written, so both views agree record by record.

#include "modelomnibloc.h"
#include "pamiecsektorow.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace devsim {

// Writes rekordy (64 bytes each) as records pierwszy, pierwszy + 1, ...
void ZapiszRekordySieciowe(ModelOmnibloc& model, PamiecSektorow& pamiec, uint32_t pierwszy,
                           const std::vector<QByteArray>& rekordy);

}  // namespace devsim
