#pragma once
// UDP side of the device simulator: networked recorders with serial numbers and sector memories,
// answering the program's broadcasts on port 9966. Meant to run inside a private network namespace
// (tests create one), where the limited broadcast stays on the loopback interface.
//
// The receiving socket is bound to the broadcast address, so it sees the program's broadcasts but
// not the unicast answers, which go to the requester's address and port from a second socket.

#include "scenariusz.h"
#include "pamiecsektorow.h"
#include "symulator.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace devsim {

// One datagram sent back, with its delay.
struct OdpowiedzUDP {
    QByteArray datagram;  // serial number (least significant byte first) and the answer frame
    int opoznienieMs = 0;
    bool cisza = false;
};

struct RejestratorUDP {
    uint32_t numerSeryjny = 0;
    std::shared_ptr<PamiecSektorow> pamiec;  // sector memory (created when missing)
    std::shared_ptr<Model> model;            // answers to frames other than search and sector reads
    QString tylkoZAdresu;  // answers only requests sent from this local address (empty: from any)
    bool odpowiadaNaSzukanie = true;
};

// Script rule: tried before the recorders; its answers are sent instead of theirs.
struct RegulaUDP {
    std::function<bool(uint32_t numer, const QByteArray& ramka)> pasuje;
    std::function<std::vector<OdpowiedzUDP>(uint32_t numer, const QByteArray& ramka)> akcja;
    int ileRazy = -1;  // -1 without limit
};

struct OdebranyUDP {
    QString nadawca;  // source address of the request
    QByteArray datagram;
};

// Datagram helpers for answers built by hand.
QByteArray DatagramUDP(uint32_t numer, const QByteArray& ramka);
// The search answer frame: address, "J", 0xAB, length, "Ok", the serial number least significant
// byte first, CRC.
QByteArray RamkaOdpowiedziSzukania(uint32_t numer);

class SymulatorUDP : public Scenariusz<OdebranyUDP, RegulaUDP, OdpowiedzUDP> {
public:
    // Binds the receiving socket; throws std::runtime_error when that fails.
    SymulatorUDP();
    ~SymulatorUDP();
    SymulatorUDP(const SymulatorUDP&) = delete;
    SymulatorUDP& operator=(const SymulatorUDP&) = delete;

    void dodajRejestrator(RejestratorUDP r);

private:
    void petla();
    void obsluz(const OdebranyUDP& d, uint16_t portNadawcy);
    std::vector<OdpowiedzUDP> odpowiedziRejestratorow(const OdebranyUDP& d);

    int odbior_ = -1;
    int nadawanie_ = -1;
    std::atomic<bool> koniec_{false};
    std::thread watek_;
    std::vector<RejestratorUDP> rejestratory_;
};

}  // namespace devsim
