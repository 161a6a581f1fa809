/*
 * Serves a sector read in three steps: the number is parsed from the request, the data is looked
 * up in the shared memory, and the answer is framed around both. The memory stores only the
 * sectors that were set and makes the others on demand.
 */
#include "pamiecsektorow.h"

namespace devsim {

QByteArray WzorSektora(uint32_t sektor) {
    QByteArray d(512, '\0');
    for (int i = 0; i < 4; ++i) d[i] = char((sektor >> (24 - 8 * i)) & 0xFF);
    // Only the low byte is kept: sector 1 holds 31 + 4 = 35 at byte 4.
    for (int i = 4; i < 512; ++i) d[i] = char((sektor * 31u + static_cast<uint32_t>(i)) & 0xFF);
    return d;
}

QByteArray OdpowiedzSektora(int adres, uint32_t sektor, const QByteArray& dane) {
    QByteArray d;
    for (int i = 3; i >= 0; --i) d.append(char((sektor >> (8 * i)) & 0xFF));
    d.append(dane.left(512));
    // Longer data was cut above and shorter data is filled with zeros here, so the answer keeps
    // one length.
    d.append(QByteArray(512 - std::min<qsizetype>(512, dane.size()), '\0'));
    return Ramka(adres, 'F', 0x60, d);
}

int64_t SektorZadania(const QByteArray& z) {
    // The 11 bytes are 5 of header, 4 of sector number, high byte first, and 2 of CRC.
    if (z.size() != 11 || z[1] != 'F' || static_cast<unsigned char>(z[2]) != 0x60) return -1;
    uint32_t n = 0;
    for (int i = 5; i <= 8; ++i) n = (n << 8) | static_cast<unsigned char>(z[i]);
    return n;
}

QByteArray PamiecSektorow::sektor(uint32_t n) const {
    std::lock_guard l(blokada_);
    const auto it = sektory_.find(n);
    return it != sektory_.end() ? it->second : WzorSektora(n);
}

void PamiecSektorow::ustaw(uint32_t n, const QByteArray& dane) {
    std::lock_guard l(blokada_);
    sektory_[n] = dane;
}

std::optional<Odpowiedz> ModelPamieciSektorow::odpowiedz(const QByteArray& z) {
    const int64_t s = SektorZadania(z);
    if (s < 0) return std::nullopt;
    Odpowiedz o;
    o.bajty = OdpowiedzSektora(static_cast<unsigned char>(z[0]), static_cast<uint32_t>(s),
                               pamiec_->sektor(static_cast<uint32_t>(s)));
    return o;
}

}  // namespace devsim
