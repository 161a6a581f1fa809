#pragma once
// Device simulator: plays devices on the master side of a pseudo-terminal. The program under test
// opens the slave side as its serial port. Requests are cut into frames, answered by a model of the
// devices or by script rules, and recorded. Answers are built here from the wire layouts; only the
// CRC routine is shared with the program.

#include "scenariusz.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace devsim {

// One answer, with the faults a real line or device can show.
struct Odpowiedz {
    QByteArray bajty;           // the answer frame as a correct device would send it
    int opoznienieMs = 0;       // delay before the first byte
    int obetnijDo = -1;         // send only the first n bytes (truncated answer)
    bool zlyCRC = false;        // damage the CRC (the last byte)
    bool zamienCRC = false;     // swap the two CRC bytes
    int innyAdres = -1;         // replace the address byte and recompute the CRC
    bool cisza = false;         // answer nothing
    bool zeroNaPoczatku = false;  // a converter's leading 0x00
    int przerwaPoBajcie = -1;   // pause after this many bytes ...
    int przerwaMs = 0;          // ... for this long (to strike the interval time-out)
    QByteArray dodatkowe;       // extra bytes sent after the answer
};

// A device model answers a request frame, or returns nothing when no device there answers.
class Model {
public:
    virtual ~Model() = default;
    virtual std::optional<Odpowiedz> odpowiedz(const QByteArray& zadanie) = 0;
};

// Rule of a script: when the predicate matches a request, the action gives the answer.
struct Regula {
    std::function<bool(const QByteArray&)> pasuje;
    std::function<Odpowiedz(const QByteArray&)> akcja;
    int ileRazy = -1;  // -1 without limit
};

// Matches a request that starts with the given bytes.
std::function<bool(const QByteArray&)> ZaczynaSieOd(const QByteArray& poczatek);
// Builds a frame of the device layout: address, function, sub-command, total length, data, CRC.
QByteArray Ramka(int adres, int funkcja, int podkomenda, const QByteArray& dane);
QByteArray ZHex(const char* hex);
// Recomputes the CRC of a frame (last two bytes).
void PoprawCRC(QByteArray& ramka);

class Symulator : public Scenariusz<QByteArray, Regula, Odpowiedz> {
public:
    Symulator();
    ~Symulator();
    Symulator(const Symulator&) = delete;
    Symulator& operator=(const Symulator&) = delete;

    // Path of the slave side, to be opened as the serial port.
    QString sciezkaPortu() const { return sciezka_; }

    void ustawModel(std::shared_ptr<Model> model);

    // Writes bytes into the line from the program's end, behind everything written there so far: once
    // they show among the requests, whatever the program wrote before this call has been recorded,
    // and every request recorded after them was written after it.
    void wpiszOdProgramu(const QByteArray& bajty);

    // The simulator's own time so far (ns): from the first byte of each request read to its answer
    // written, so that a benchmark can tell the program's share of an exchange from the device's.
    long long nsOdpowiedzi() const { return nsOdpowiedzi_.load(); }
    // Answers written to the line whole so far.
    size_t wyslaneOdpowiedzi() const { return wyslane_.load(); }

private:
    void petla();
    void obsluz(const QByteArray& zadanie);
    void wyslij(const Odpowiedz& o);
    // Length of the whole frame at the start of b; 0 while there is none yet.
    static int dlugoscRamki(const QByteArray& b);

    int master_ = -1;
    int slave_ = -1;
    QString sciezka_;
    std::atomic<bool> koniec_{false};
    std::atomic<long long> nsOdpowiedzi_{0};
    std::atomic<size_t> wyslane_{0};
    std::thread watek_;
    std::shared_ptr<Model> model_;
};

}  // namespace devsim
