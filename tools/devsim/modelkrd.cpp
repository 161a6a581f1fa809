/*
 * Plays KRD recorders whose whole state is a byte memory, so reads and writes are plain copies
 * from and to it. A read takes one command frame. A write takes two: the command leaves its target
 * in oczekujacy_, and the next fitting data frame is stored there. The static setters put values
 * into that memory in the device's encoding, for use before a read. The mutex guards the recorders
 * and the pending write together.
 */
#include "modelkrd.h"

namespace devsim {

namespace {
uint8_t U8(const QByteArray& b, int i) { return static_cast<uint8_t>(b[i]); }
// Bit 5 is set in the result whatever the XOR gives: bytes 0x01 and 0x03 XOR to 0x02 and yield
// 0x22. Commands, data frames and read answers share this check.
uint8_t Xor(const QByteArray& b, int od, int ile) {
    uint8_t s = 0;
    for (int i = od; i < od + ile; ++i) s ^= U8(b, i);
    return s | 0x20;
}
Odpowiedz Z(const QByteArray& bajty) {
    Odpowiedz o;
    o.bajty = bajty;
    return o;
}
}  // namespace

// Adding an address again replaces its recorder with a fresh one, dropping memory and recorded
// writes.
void ModelKRD::dodaj(int adres) {
    std::lock_guard l(blokada_);
    RejestratorKRD r;
    r.pamiec[0xFEFF] = char(0x08);
    rejestratory_[adres] = r;
}

RejestratorKRD ModelKRD::stan(int adres) const {
    std::lock_guard l(blokada_);
    // Returns a copy taken under the lock; at() throws std::out_of_range for an address that was
    // not added.
    return rejestratory_.at(adres);
}

// Stored as magnitude with a sign bit, lowest byte first, not as two's complement: -1500 on
// channel 2 puts DC 05 00 80 at 0x34.
void ModelKRD::UstawBiezaca(RejestratorKRD& r, int kanal, int32_t tysiaczne, bool brakSondy) {
    const int od = 0x30 + 4 * (kanal - 1);
    const uint32_t m = uint32_t(tysiaczne < 0 ? -tysiaczne : tysiaczne) & 0x7FFFFFFF;
    r.pamiec[od] = char(m & 0xFF);
    r.pamiec[od + 1] = char((m >> 8) & 0xFF);
    r.pamiec[od + 2] = char((m >> 16) & 0xFF);
    r.pamiec[od + 3] = char(((m >> 24) & 0x7F) | (tysiaczne < 0 ? 0x80 : 0));
    // Must follow the value, because it overwrites the top byte together with the sign.
    if (brakSondy) r.pamiec[od + 3] = char(0x40);
}

void ModelKRD::UstawZegar(RejestratorKRD& r, int rok, int miesiac, int dzien, int godz, int min, int sek) {
    const int pola[6] = {sek, min, godz, dzien, miesiac, rok - 2000};
    for (int i = 0; i < 6; ++i) {
        // Units come before tens, each as an ASCII digit: minute 45 is stored as 0x35, 0x34 from
        // 0xC052.
        r.pamiec[0xC050 + 2 * i] = char(0x30 | (pola[i] % 10));
        r.pamiec[0xC050 + 2 * i + 1] = char(0x30 | (pola[i] / 10 % 10));
    }
}

std::optional<Odpowiedz> ModelKRD::odpowiedz(const QByteArray& z) {
    std::lock_guard l(blokada_);
    const int n = int(z.size());
    if (n == 15 && U8(z, 1) == (U8(z, 0) ^ 0xFF) && U8(z, 14) == Xor(z, 0, 14)) {
        const auto it = rejestratory_.find(U8(z, 0));
        if (it == rejestratory_.end()) return std::nullopt;
        RejestratorKRD& r = it->second;
        const uint8_t op = U8(z, 2);
        const uint32_t a = uint32_t(U8(z, 5)) << 24 | uint32_t(U8(z, 6)) << 16 | uint32_t(U8(z, 7)) << 8 | U8(z, 8);
        const int ile = U8(z, 12) << 8 | U8(z, 13);
        if (a + uint32_t(ile) > uint32_t(r.pamiec.size())) return std::nullopt;
        if (op == 15) {
            // Nothing is written yet. A further write command replaces this target, while a read
            // in between leaves it waiting.
            oczekujacy_ = Oczekujacy{U8(z, 0), a, ile};
            return Z(QByteArray(1, z[14]));
        }
        if (op == 10 || op == 12) {
            const QByteArray dane = r.pamiec.mid(int(a), ile);
            if (ile == 3872) ++r.odczytyBlokow;
            QByteArray o(1, z[14]);
            o.append(dane).append(char(Xor(dane, 0, int(dane.size()))));
            return Z(o);
        }
        return std::nullopt;
    }
    // A data frame carries no address, only the announced number of bytes and the check byte, so
    // the recorder comes from the pending command.
    if (oczekujacy_ && n == oczekujacy_->ile + 1 && U8(z, n - 1) == Xor(z, 0, n - 1)) {
        const Oczekujacy w = *oczekujacy_;
        // Cleared before storing, so one command admits one data frame and a repeat gets no
        // answer.
        oczekujacy_.reset();
        RejestratorKRD& r = rejestratory_.at(w.adres);
        // The range was checked with the command and both lengths are equal, so the memory keeps
        // its size.
        r.pamiec.replace(int(w.adresPamieci), w.ile, z.left(w.ile));
        r.zapisy.emplace_back(w.adresPamieci, z.left(w.ile));
        return Z(QByteArray(1, z[n - 1]));
    }
    return std::nullopt;
}

}  // namespace devsim
