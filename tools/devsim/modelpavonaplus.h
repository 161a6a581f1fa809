#pragma once
// Model of a PAVONA PLUS recorder as the commissioning windows see it: a stateful layer over the
// Omnibloc model. It keeps the radio address table (64 slots), which fills while the recorder's
// sensor search is on and a sensor has been switched on, and which a clear sent to the service address
// 246 empties; per sensor its kind, humidity flags, limits, name and interval; the radio network
// search, which ends after a number of polls; the recorder's name; the network status, with silence
// for a while after a restart; a checked CRC on the GSM image; the SIM card's PIN; and a read fault
// switch for each image. Everything else (identification, clock, record number, the images
// themselves, the SIM state, live radio readings) is answered by the Omnibloc model underneath.

#include "modelomnibloc.h"

#include <QByteArray>
#include <array>
#include <map>
#include <memory>
#include <mutex>

namespace devsim {

struct CzujnikPavonaPlus {
    uint8_t rodzaj = 0;        // 7 refrigerator with probe socket, 9 two-state, 4 flow meter, else temperature
    bool wilgotnosc1 = false;  // measures humidity on channel 1 / channel 2
    bool wilgotnosc2 = false;
    bool cichy = false;        // never answers its state read
    bool wlaczony = false;     // switched on: joins the table while the recorder searches
    int16_t wartosc = 50;      // tenths
    // Limit blocks as they travel (18 bytes), by sub-command: 'c' alarm, 'a' pre-alarm, 'b' dead alarm.
    std::map<uint8_t, QByteArray> limity;
    QByteArray nazwa;          // as written (30 bytes), read back by its first 17
    uint16_t interwal = 15;    // recording interval, minutes
};

struct StanPavonaPlus {
    std::array<uint16_t, 64> sloty;  // 0xFFFF empty
    std::map<int, CzujnikPavonaPlus> czujniki;  // by sensor number
    bool szukanieCzujnikow = false;             // the recorder's sensor search is on
    int trybSzukania = 0;                       // 0 or 1 (VJ sensors)
    int ilePytanPANID = 2;                      // polls of the radio network search before it reports 2
    int pozostaloPytanPANID = -1;               // -1: no radio network search started
    uint16_t panid = 0;
    QByteArray nazwa;                           // the recorder's name as written (32 bytes)
    uint8_t statusLAN = 0;                      // 1: the recorder reports a working internet connection
    uint8_t typSMS = 0;
    int ileRestartow = 0;
    int ciszaPoRestarcie = 0;                   // requests left unanswered after each restart
    int pozostalaCisza = 0;
    int statusLANPoRestarcie = -1;              // status after a restart (-1 unchanged)
    QByteArray pinKarty;                        // the card's PIN; empty: any PIN is accepted
    int odrzuconeGSM = 0;                       // GSM images refused for a bad CRC
    int ileSMSTestowych = 0;
    bool bladOdczytuGSM = false;
    bool bladOdczytuETH = false;
    bool bladOdczytuTabeli = false;
    StanPavonaPlus() { sloty.fill(0xFFFF); }
};

class ModelPavonaPlus : public Model {
public:
    // The recorder answers at `adres` (1 on USB, the low byte of its serial number on the network).
    ModelPavonaPlus(int adres, uint32_t numerSeryjny);

    template <class F>
    void zmien(F&& f) {
        std::lock_guard l(blokada_);
        f(stan_);
    }
    StanPavonaPlus stan() const;
    ModelOmnibloc& omnibloc() { return *omni_; }

    // Puts a sensor into the table at once (a recorder that already holds sensors), live readings included.
    void zaloguj(int numer, const CzujnikPavonaPlus& c);

    std::optional<Odpowiedz> odpowiedz(const QByteArray& zadanie) override;

private:
    std::optional<Odpowiedz> wlasna(uint8_t adres, uint8_t f, uint8_t sub, const QByteArray& dane);
    void dodajDoTabeli(int numer);
    void ustawOdczyt(int numer, const CzujnikPavonaPlus& c);

    const int adres_;
    std::shared_ptr<ModelOmnibloc> omni_;
    mutable std::mutex blokada_;
    StanPavonaPlus stan_;
};

}  // namespace devsim
