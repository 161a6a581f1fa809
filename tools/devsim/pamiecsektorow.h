#pragma once
// Flash memory of a simulated networked recorder: 512-byte sectors 0 to 0x1FFFFF. Sectors never
// written hold a pattern made from their number, so every sector is recognisable in a test.

#include "symulator.h"

#include <QByteArray>
#include <cstdint>
#include <map>
#include <mutex>

namespace devsim {

QByteArray WzorSektora(uint32_t sektor);
// The 523-byte answer to a sector request: address, "F", 0x60, 0x020B, sector number, data, CRC.
QByteArray OdpowiedzSektora(int adres, uint32_t sektor, const QByteArray& dane);
// Sector number of a request "F" 0x60 (11 bytes), or -1 when the frame is no such request.
int64_t SektorZadania(const QByteArray& zadanie);

class PamiecSektorow {
public:
    QByteArray sektor(uint32_t n) const;
    void ustaw(uint32_t n, const QByteArray& dane);

private:
    mutable std::mutex blokada_;
    std::map<uint32_t, QByteArray> sektory_;
};

// Serial model: answers sector requests from a memory.
class ModelPamieciSektorow : public Model {
public:
    explicit ModelPamieciSektorow(std::shared_ptr<PamiecSektorow> pamiec) : pamiec_(std::move(pamiec)) {}
    std::optional<Odpowiedz> odpowiedz(const QByteArray& zadanie) override;

private:
    std::shared_ptr<PamiecSektorow> pamiec_;
};

}  // namespace devsim
