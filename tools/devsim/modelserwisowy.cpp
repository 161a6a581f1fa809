/*
 * Runs two wired models side by side: linia_ holds the sensors, liczniki_ the counters of
 * addressed flow meters. Each request first lets the next queued sensor onto a free service
 * address, then goes to the model that has the address. An answered address change of a flow meter
 * rebuilds the counters.
 */
#include "modelserwisowy.h"

namespace devsim {

namespace {
constexpr uint8_t TypPrzeplywomierza = 4;
}

// Call with blokada_ held; it does not lock by itself.
void ModelSerwisowy::postaw(int adres, const CzujnikSerwisowy& c) {
    linia_.dodaj(adres, RodzajPrzewodowy::QVT);
    linia_.zmien(adres, [&](UrzadzeniePrzewodowe& u) {
        u.typ = c.typ;
        u.podtyp = c.podtyp;
        u.wersja = c.wersja;
        u.numerHi = c.numerHi;
        u.numerLo = c.numerLo;
    });
}

void ModelSerwisowy::dodajWSerwisie(const CzujnikSerwisowy& c) {
    std::lock_guard l(blokada_);
    kolejka_.push_back(c);
}

void ModelSerwisowy::dodajZajety(int adres, const CzujnikSerwisowy& c) {
    std::lock_guard l(blokada_);
    postaw(adres, c);
}

std::map<int, int> ModelSerwisowy::adresy() const {
    std::lock_guard l(blokada_);
    std::map<int, int> wynik;
    for (int a = 0; a < 256; ++a) {
        // A sensor hides a counter at the same address, as it does in odpowiedz.
        if (linia_.jest(a))
            wynik[a] = linia_.stan(a).typ;
        else if (liczniki_->jest(a))
            wynik[a] = liczniki_->stan(a).typ;
    }
    return wynik;
}

int ModelSerwisowy::ileWKolejce() const {
    std::lock_guard l(blokada_);
    return int(kolejka_.size());
}

void ModelSerwisowy::postawLiczniki() {
    // Starting from an empty model removes the counter left at a former address.
    liczniki_ = std::make_unique<ModelPrzewodowe>();
    for (int a : przeplywomierze_) {
        liczniki_->dodaj(a + 1, RodzajPrzewodowy::Licznik);
        liczniki_->zmien(a + 1, [](UrzadzeniePrzewodowe& u) { u.typ = TypPrzeplywomierza; });
    }
}

std::optional<Odpowiedz> ModelSerwisowy::odpowiedz(const QByteArray& z) {
    std::lock_guard l(blokada_);
    // This comes before the frame is looked at, so even an empty request moves the queue on.
    if (!linia_.jest(AdresSerwisowy) && !kolejka_.empty()) {
        postaw(AdresSerwisowy, kolejka_.front());
        kolejka_.pop_front();
    }
    if (z.isEmpty()) return std::nullopt;
    const int adres = uint8_t(z[0]);
    if (!linia_.jest(adres)) return liczniki_->odpowiedz(z);
    const bool zmianaAdresu = z.size() == 10 && uint8_t(z[1]) == 'G' && uint8_t(z[2]) == 0x01;
    // Read before the request is passed on, because the change may take the device away from this
    // address.
    const bool przeplyw = linia_.stan(adres).typ == TypPrzeplywomierza;
    auto o = linia_.odpowiedz(z);
    if (o && zmianaAdresu && przeplyw) {
        // The counter follows its flow meter to the next address.
        przeplywomierze_.erase(adres);
        // Byte 7 is the new address: a move from 247 to 12 puts the counter at 13.
        przeplywomierze_.insert(uint8_t(z[7]));
        postawLiczniki();
    }
    return o;
}

}  // namespace devsim
