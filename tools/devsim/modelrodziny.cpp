/*
 * Checks a request, finds the addressed device under the lock and hands both to the family's own
 * odpowiedzUrzadzenia.
 */
#include "modelrodziny.h"

#include "crc16modbus.h"
#include "modelklempos.h"
#include "modelradio.h"
#include "modelzigbit.h"
#include "modelzq.h"

namespace devsim {

template <class Stan>
std::optional<Odpowiedz> ModelRodziny<Stan>::odpowiedz(const QByteArray& z) {
    // A damaged request is not answered.
    if (z.size() < 7 || CRC16Modbus(z, static_cast<uint16_t>(z.size())) != 0) return std::nullopt;
    std::lock_guard l(blokada_);
    const auto it = urzadzenia_.find(B(z, 0));
    if (it == urzadzenia_.end()) return std::nullopt;
    return odpowiedzUrzadzenia(it->second, z);
}

// The template's body is visible only here, so a new family needs its own line or its model will
// not link.
template class ModelRodziny<StanZQ>;
template class ModelRodziny<StanKlempos>;
template class ModelRodziny<StanRadio>;
template class ModelRodziny<StanZigBit>;

}  // namespace devsim
