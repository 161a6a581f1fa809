#pragma once
// Model of the wired devices on one RS-485 line: QVT, QVTH, counter and QVADC sensors, a radio
// controller answering its QVTH-R sensors' current values, the three-channel recorder, the ZQTV-16
// channel read and writes, and the RNQ-020 Modbus registers. Every device also answers the
// identification and service requests. Answers are built here from the wire layouts.

#include "symulator.h"

#include <QByteArray>
#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace devsim {

enum class RodzajPrzewodowy { QVT, QVTH, Licznik, QVADC, Radiowa, Rejestrator3K, ZQTV16, RNQ020 };

// A radio sensor as its controller reports it.
struct CzujnikRadiowy {
    int16_t temperatura = 0;  // tenths
    uint8_t wilgotnosc = 0;   // whole per cent
    uint16_t wiekMinut = 0;
    uint8_t status = 0;
    uint8_t sygnalBateria = 0;
};

struct UrzadzeniePrzewodowe {
    RodzajPrzewodowy rodzaj = RodzajPrzewodowy::QVT;
    // Measured words as they travel: QVT [0]; QVTH and counter [0] bytes 5-6, [1] bytes 7-8; QVADC
    // [0] value 1, [1] value 2; three-channel recorder [0..2]; ZQTV-16 channels [0..15].
    std::array<int16_t, 16> slowa{};
    std::array<uint8_t, 3> wilgotnosci{};  // three-channel recorder
    uint8_t status = 0;
    uint8_t tryb = 0;
    uint8_t miejsca1 = 0, miejsca2 = 0;     // QVADC decimal places
    uint8_t sygnal = 0;
    uint8_t strona = 0;                      // current memory page
    // Three-channel recorder: recorded pages (the 252 bytes after the answer's header) by number;
    // a page not set answers a pattern that tells which page it is.
    std::map<int, QByteArray> stronyRejestratora;
    std::array<uint8_t, 6> zegar{24, 1, 1, 0, 0, 0};  // year-2000, month, day, hour, minute, second
    uint16_t interwal = 0;
    QByteArray licznik = QByteArray(11, '\0');  // counter data
    QByteArray stanLicznika;                    // last counter state written
    QByteArray zapisVRTS;                       // last ZQTV-16 pass-through write
    std::map<int, CzujnikRadiowy> radiowe;      // by the sensor's number in the controller
    std::vector<uint16_t> rejestry = std::vector<uint16_t>(64, 0);  // RNQ-020
    // Identity and service registers.
    uint8_t typ = 1, podtyp = 0, numerHi = 0, numerLo = 0;
    std::array<uint8_t, 3> dataProdukcji{24, 1, 1};
    QByteArray wersja = "1.00";
    uint8_t predkosc = 6, parzystosc = 0;
    QByteArray bledy = QByteArray(25, '\0');
    bool trybTestowy = false;
    int ileKasowan = 0;
};

class ModelPrzewodowe : public Model {
public:
    // Adds (or replaces) a device at the address.
    void dodaj(int adres, RodzajPrzewodowy rodzaj);
    // Changes a device under the model's lock.
    template <class F>
    void zmien(int adres, F&& f) {
        std::lock_guard l(blokada_);
        f(urzadzenia_.at(adres));
    }
    UrzadzeniePrzewodowe stan(int adres) const;
    bool jest(int adres) const;

    std::optional<Odpowiedz> odpowiedz(const QByteArray& zadanie) override;

private:
    std::optional<Odpowiedz> ramkaUrzadzenia(const QByteArray& z);
    std::optional<Odpowiedz> modbus(const QByteArray& z);

    mutable std::mutex blokada_;
    std::map<int, UrzadzeniePrzewodowe> urzadzenia_;
};

}  // namespace devsim
