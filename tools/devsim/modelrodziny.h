#pragma once
// What the models of the controller families share: a set of devices keyed by bus address, each
// changed and read under the model's lock, and the requests that a model answers only when their CRC
// holds.

#include "symulator.h"

#include <QByteArray>
#include <map>
#include <mutex>
#include <optional>

namespace devsim {

template <class Stan>
class ModelRodziny : public Model {
public:
    // Adds (or replaces) a device at the address.
    void dodaj(int adres, Stan s = {}) {
        std::lock_guard l(blokada_);
        urzadzenia_[adres] = std::move(s);
    }
    template <class F>
    void zmien(int adres, F&& f) {
        std::lock_guard l(blokada_);
        f(urzadzenia_.at(adres));
    }
    Stan stan(int adres) const {
        std::lock_guard l(blokada_);
        return urzadzenia_.at(adres);
    }

    std::optional<Odpowiedz> odpowiedz(const QByteArray& z) override;

protected:
    // The answer of the device at z's address, or nothing. Called under the lock.
    virtual std::optional<Odpowiedz> odpowiedzUrzadzenia(Stan& s, const QByteArray& z) = 0;

    mutable std::mutex blokada_;
    std::map<int, Stan> urzadzenia_;
};

// Helpers of the models' answers.
inline uint8_t B(const QByteArray& b, int i) { return static_cast<uint8_t>(b[i]); }
inline uint16_t W(const QByteArray& b, int i) { return uint16_t(B(b, i) << 8 | B(b, i + 1)); }
inline void DodajW(QByteArray& b, uint16_t w) { b.append(char(w >> 8)).append(char(w & 0xFF)); }
inline std::optional<Odpowiedz> Odp(const QByteArray& bajty) {
    Odpowiedz o;
    o.bajty = bajty;
    return o;
}
// The data bytes of a request (between the length field and the CRC).
inline QByteArray DaneZadania(const QByteArray& z) { return z.size() >= 7 ? z.mid(5, z.size() - 7) : QByteArray(); }
// A block cut or padded with zero bytes to n.
inline QByteArray Blok(const QByteArray& b, int n) { return b.left(n) + QByteArray(std::max(0, n - int(b.size())), '\0'); }

}  // namespace devsim
