#pragma once
// Wired sensors that a technician puts into service mode one after another: each waits at the service
// address 247 until it is given a bus address, then the next one appears there. A flow meter, once it
// has an address, also answers as a counter at the next address, and that counter moves with it.
// Further devices at fixed addresses stand for sensors already in use. Everything else is the wired
// model's.

#include "modelprzewodowe.h"

#include <deque>
#include <memory>
#include <set>

namespace devsim {

struct CzujnikSerwisowy {
    uint8_t typ = 2, podtyp = 1;  // identity as read: 4 is a flow meter
    QByteArray wersja = "1.07";
    uint8_t numerHi = 0, numerLo = 1;
};

class ModelSerwisowy : public Model {
public:
    static constexpr int AdresSerwisowy = 247;

    // Queues a sensor; it appears at 247 once the ones before it have left.
    void dodajWSerwisie(const CzujnikSerwisowy& c);
    // A device that answers at a fixed address (already addressed, or someone else's).
    void dodajZajety(int adres, const CzujnikSerwisowy& c = {});
    // Addresses that answer now, with the identity type answered there.
    std::map<int, int> adresy() const;
    int ileWKolejce() const;

    std::optional<Odpowiedz> odpowiedz(const QByteArray& zadanie) override;

private:
    void postaw(int adres, const CzujnikSerwisowy& c);

    void postawLiczniki();

    mutable std::mutex blokada_;
    ModelPrzewodowe linia_;
    std::unique_ptr<ModelPrzewodowe> liczniki_ = std::make_unique<ModelPrzewodowe>();
    std::deque<CzujnikSerwisowy> kolejka_;
    std::set<int> przeplywomierze_;  // addresses of flow meters (their counter answers at +1)
};

}  // namespace devsim
