#pragma once
// Model of an Omnibloc recorder (or a PAVONA PLUS controller) on an RS-485 line or, through the UDP
// simulator, on the network: live values of its wired and radio sensors, its current record number
// and identification, clock, 64-byte records, 512-byte sectors, the sensor settings, the recorder
// clear, the GSM module and the network settings image. It answers requests at its own bus address
// and the identification also at address 246. Answers are built here from the wire layouts.

#include "pamiecsektorow.h"
#include "symulator.h"

#include <QByteArray>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace devsim {

// A wired sensor (types 24 to 27) as the recorder reports it.
struct CzujnikPrzewodowyOmnibloc {
    int16_t temperatura = 0;  // tenths; -3000 absent
    int16_t wilgotnosc = 0;   // tenths; -3000 absent
    uint8_t drzwi = 0;
    std::array<uint8_t, 6> zegar{0, 0, 12, 1, 6, 24};  // second, minute, hour, day, month, year-2000
    uint8_t interwal = 1;                               // recording interval in minutes
};

// A radio sensor (types 28, 30, 31) as the recorder reports it.
struct CzujnikRadiowyOmnibloc {
    int16_t wartosc = 0;    // bytes 9-10
    uint8_t dodatkowy = 0;  // byte 11: humidity, decimal places or input state
    int16_t wartosc2 = 0;   // bytes 7-8: second channel, also the node number
    uint8_t dodatkowy2 = 0; // byte 5
    uint8_t flagaBledu = 0;
    uint16_t wiekMinut = 0;
    uint8_t sygnal = 0, bateria = 0, flagi = 0;
    uint8_t rodzaj = 0;     // byte 19: 0 temperature, 4 counter, 6 scaled value, 9 on/off input
    int32_t licznik = 0;    // bytes 23-26
    uint32_t rekord = 0;    // bytes 28-30
};

struct StanOmnibloc {
    int typ = 12;  // 12 answers identification sub-command 0x00, 14 (PAVONA PLUS) 0xAB
    uint32_t numerSeryjny = 0;
    uint32_t wersja = 0;
    uint32_t numerRejestracji = 0;  // current record number (24 bits)
    std::map<int, CzujnikPrzewodowyOmnibloc> przewodowe;  // by the number sent (position - 1)
    std::map<int, CzujnikRadiowyOmnibloc> radiowe;        // by the number sent (position)
    std::map<uint32_t, QByteArray> rekordy;               // written records; others hold a pattern
    std::array<uint8_t, 6> zegar{24, 1, 1, 0, 0, 0};      // year-2000, month, day, hour, minute, second
    bool zlyZegar = false;                                 // the set-clock answer carries no valid date
    QByteArray gsm = QByteArray(512, '\0');
    QByteArray eth = QByteArray(220, '\0');  // network settings image of a PAVONA PLUS controller
    uint8_t stanSIM = 0;
    QByteArray pin;
    QByteArray centrumSMS = "+48000000000";
    uint8_t poziomGSM = 0;
    uint8_t jednostka = 0;
    QByteArray wezly = QByteArray(256, '\0');     // radio node table (answer bytes 5-260)
    QByteArray tabelaRadio = QByteArray(160, '\0');  // radio sensor table (answer bytes 5-164)
    int ileKasowan = 0;
    // Data bytes of the last write per sub-command of "G" (settings the model does not interpret).
    std::map<uint8_t, QByteArray> zapisy;
};

// The 64 bytes of a record never written: its number and a pattern made from it.
QByteArray WzorRekorduOmnibloc(uint32_t numer);

class ModelOmnibloc : public Model {
public:
    explicit ModelOmnibloc(int adres, std::shared_ptr<PamiecSektorow> pamiec = nullptr);

    template <class F>
    void zmien(F&& f) {
        std::lock_guard l(blokada_);
        f(stan_);
    }
    StanOmnibloc stan() const;
    int adres() const { return adres_; }

    std::optional<Odpowiedz> odpowiedz(const QByteArray& zadanie) override;

private:
    std::optional<Odpowiedz> odczyt(uint8_t adres, uint8_t sub, const QByteArray& dane);
    std::optional<Odpowiedz> zapis(uint8_t adres, uint8_t sub, const QByteArray& dane);
    std::optional<Odpowiedz> funkcjaJ(uint8_t adres, uint8_t sub, const QByteArray& dane);

    const int adres_;
    std::shared_ptr<PamiecSektorow> pamiec_;
    mutable std::mutex blokada_;
    StanOmnibloc stan_;
};

// Several models on one line: the first that answers a request answers it.
class ModelZlozony : public Model {
public:
    explicit ModelZlozony(std::vector<std::shared_ptr<Model>> modele) : modele_(std::move(modele)) {}
    std::optional<Odpowiedz> odpowiedz(const QByteArray& zadanie) override;

private:
    std::vector<std::shared_ptr<Model>> modele_;
};

}  // namespace devsim
