#pragma once
// A simulator's end of its line as ports of the same process see it (portsymulatora.h). The bytes on
// the line are counted both ways: ports count what they are about to write (their place on the line),
// the simulator what it read, the frames it took with its verdict on each (answered or not), and what
// it wrote back, with the moment of each write. The verdict on a frame comes before any byte of its
// answer. A simulator that read more than the ports counted has met bytes from elsewhere: the line is
// then no longer known to such ports, and every read on it is the real port's.

#include <QByteArray>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace devsim {

class LiniaSymulatora {
public:
    using Chwila = std::chrono::steady_clock::time_point;

    // The simulator's verdict on one frame: the frame's place on the line [od, do), its bytes, whether
    // it stays unanswered, and how many bytes the simulator had written back before it.
    struct Werdykt {
        unsigned long long od = 0;
        unsigned long long doo = 0;
        QByteArray ramka;
        bool cisza = false;
        unsigned long long wyslanePrzed = 0;
    };
    // What a port waiting for a verdict found.
    struct Stan {
        bool nieznana = false;            // bytes from elsewhere met the line
        std::optional<Werdykt> werdykt;  // the verdict on the frame holding the awaited byte
        unsigned long long wyslane = 0;  // bytes the simulator has written back so far
    };

    // The line of the simulator alive whose port is this device (links followed), or none.
    static std::shared_ptr<LiniaSymulatora> dla(const QString& urzadzenie);

    // Bytes about to be written into the line: their place on it (of the first).
    unsigned long long doZapisu(qsizetype n);
    // Counted bytes that did not reach the line: places are no longer known.
    void nieznana();
    // The simulator read n bytes from the line.
    void przeczytane(qsizetype n);
    // The simulator took the next frame and answers it or not (its place follows the frames before).
    void werdykt(const QByteArray& ramka, bool cisza);
    // The simulator wrote n bytes of an answer into the line with a write that began at `kiedy`.
    void wyslane(qsizetype n, Chwila kiedy);
    // Bytes the simulator has written back so far.
    unsigned long long wyslaneDotad() const;
    // Bytes the simulator had written back by moment t, as far as its record goes back, once it has
    // recorded at least `przeczytane` of them (a port may read bytes before their write is recorded);
    // none when that record does not come.
    std::optional<unsigned long long> wyslaneDo(Chwila t, unsigned long long przeczytane) const;
    // Waits until the frame holding the byte before place `koniecZadania` has a verdict, the
    // simulator writes past `wyslane`, the line becomes unknown, or `koniec`.
    Stan czekaj(unsigned long long koniecZadania, unsigned long long wyslane, Chwila koniec) const;

private:
    static constexpr size_t Pamietane = 256;
    mutable std::mutex blokada_;
    mutable std::condition_variable zmiana_;
    unsigned long long doZapisu_ = 0;
    unsigned long long przeczytane_ = 0;
    unsigned long long ramki_ = 0;  // the place after the last frame taken
    bool nieznana_ = false;
    std::deque<Werdykt> werdykty_;  // the latest, in the order of the line
    unsigned long long wyslane_ = 0;
    std::deque<std::pair<unsigned long long, Chwila>> zapisy_;  // bytes written back after each write
    unsigned long long przedZapisami_ = 0;                      // ... before the oldest one kept
};

}  // namespace devsim
