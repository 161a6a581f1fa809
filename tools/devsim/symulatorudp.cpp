/*
 * Receives broadcast datagrams on one thread and answers each from a script rule or, when no rule
 * matches, from the list of recorders. A datagram is a four-byte serial number followed by a
 * frame: petla records it, obsluz picks the source of the answers and sends them, and
 * odpowiedziRejestratorow builds the recorders' own. The request log, the rules and the recorders
 * are shared with the calling threads under blokada_.
 */
#include "symulatorudp.h"

#include "crc16modbus.h"
#include "usterkiramki.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace devsim {

namespace {
constexpr uint16_t Port = 9966;

// Least significant byte first: 01 02 00 00 gives 0x0201 = 513. The cast to unsigned char keeps a
// byte such as 0xFF from being sign-extended over the higher bytes. Missing bytes of a short
// datagram count as zero.
uint32_t numerDatagramu(const QByteArray& d) {
    uint32_t n = 0;
    for (int i = 0; i < 4 && i < d.size(); ++i) n |= uint32_t(static_cast<unsigned char>(d[i])) << (8 * i);
    return n;
}

}  // namespace

QByteArray DatagramUDP(uint32_t numer, const QByteArray& ramka) {
    QByteArray d;
    for (int i = 0; i < 4; ++i) d.append(char((numer >> (8 * i)) & 0xFF));
    return d + ramka;
}

// The serial number travels twice in a search answer: here in the frame's data, and again in front
// of the frame once DatagramUDP has wrapped it.
QByteArray RamkaOdpowiedziSzukania(uint32_t numer) {
    QByteArray dane("Ok");
    for (int i = 0; i < 4; ++i) dane.append(char((numer >> (8 * i)) & 0xFF));
    return Ramka(0x01, 'J', 0xAB, dane);
}

SymulatorUDP::SymulatorUDP() {
    odbior_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    nadawanie_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (odbior_ < 0 || nadawanie_ < 0) throw std::runtime_error("socket");
    const int jeden = 1;
    ::setsockopt(odbior_, SOL_SOCKET, SO_REUSEADDR, &jeden, sizeof jeden);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(Port);
    a.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    // A constructor that throws gets no destructor call, so both sockets are closed here before
    // the exception leaves.
    if (::bind(odbior_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(odbior_);
        ::close(nadawanie_);
        throw std::runtime_error("bind 255.255.255.255:9966");
    }
    // Started last, because petla uses the bound socket at once.
    watek_ = std::thread([this] { petla(); });
}

SymulatorUDP::~SymulatorUDP() {
    // The loop sees the flag after its 5 ms poll at the latest, or after the answers it is still
    // sending. The sockets may be closed only once the thread has been joined.
    koniec_ = true;
    if (watek_.joinable()) watek_.join();
    ::close(odbior_);
    ::close(nadawanie_);
}

void SymulatorUDP::dodajRejestrator(RejestratorUDP r) {
    // Sector reads use pamiec without a null check, so the memory must exist before the recorder
    // enters the list.
    if (!r.pamiec) r.pamiec = std::make_shared<PamiecSektorow>();
    std::lock_guard l(blokada_);
    rejestratory_.push_back(std::move(r));
}

void SymulatorUDP::petla() {
    while (!koniec_) {
        pollfd p{odbior_, POLLIN, 0};
        if (::poll(&p, 1, 5) <= 0 || !(p.revents & POLLIN)) continue;
        char bufor[2048];
        sockaddr_in od{};
        socklen_t dl = sizeof od;
        // MSG_DONTWAIT keeps the thread from blocking, and so from missing koniec_, if poll
        // reported data that is then not delivered.
        const ssize_t n = ::recvfrom(odbior_, bufor, sizeof bufor, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&od), &dl);
        if (n < 0) continue;
        char tekst[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &od.sin_addr, tekst, sizeof tekst);
        OdebranyUDP d{QString::fromLatin1(tekst), QByteArray(bufor, static_cast<int>(n))};
        {
            // Recorded before it is answered, so whoever has received an answer already finds its
            // request in the log.
            std::lock_guard l(blokada_);
            odebrane_.push_back(d);
        }
        obsluz(d, ntohs(od.sin_port));
    }
}

std::vector<OdpowiedzUDP> SymulatorUDP::odpowiedziRejestratorow(const OdebranyUDP& d) {
    std::vector<OdpowiedzUDP> wynik;
    const uint32_t numer = numerDatagramu(d.datagram);
    const QByteArray ramka = d.datagram.mid(4);
    // A Modbus CRC taken over a frame including its own CRC bytes comes to 0 when the frame is
    // intact. The size check also protects the fixed indexes below.
    if (ramka.size() < 7 || CRC16Modbus(ramka, static_cast<uint16_t>(ramka.size())) != 0) return wynik;
    std::vector<RejestratorUDP> rej;
    {
        std::lock_guard l(blokada_);
        // The models are called on this copy with the lock released. Memories and models are
        // shared pointers, so writes still reach the recorder's own.
        rej = rejestratory_;
    }
    const bool szukanie = ramka[1] == 'J' && static_cast<unsigned char>(ramka[2]) == 0xAB;
    for (const RejestratorUDP& r : rej) {
        // The number 0xFFFFFFFF addresses all recorders, so one request can bring several answers,
        // in the order the recorders were added.
        if (numer != 0xFFFFFFFFu && numer != r.numerSeryjny) continue;
        if (!r.tylkoZAdresu.isEmpty() && r.tylkoZAdresu != d.nadawca) continue;
        OdpowiedzUDP o;
        // A recorder asked by its own serial number for its identification (the PAVONA PLUS uses
        // the search sub-command for it) answers through its model when the model knows the request.
        std::optional<Odpowiedz> identyfikacja;
        if (szukanie && numer == r.numerSeryjny && r.model) identyfikacja = r.model->odpowiedz(ramka);
        if (identyfikacja && !identyfikacja->cisza) {
            o.datagram = DatagramUDP(r.numerSeryjny, RamkaZUsterkami(*identyfikacja));
            o.opoznienieMs = identyfikacja->opoznienieMs;
        } else if (szukanie) {
            // Reached for a search sent to all, and also when the model had no identification to
            // give or was silent.
            if (!r.odpowiadaNaSzukanie) continue;
            o.datagram = DatagramUDP(r.numerSeryjny, RamkaOdpowiedziSzukania(r.numerSeryjny));
        } else if (const int64_t s = SektorZadania(ramka); s >= 0) {
            const auto n = static_cast<uint32_t>(s);
            // A sector read is served from the memory before the model is considered, so the model
            // never sees it.
            o.datagram = DatagramUDP(r.numerSeryjny, OdpowiedzSektora(static_cast<unsigned char>(ramka[0]), n,
                                                                       r.pamiec->sektor(n)));
        } else if (r.model) {
            const auto m = r.model->odpowiedz(ramka);
            if (!m || m->cisza) continue;
            o.datagram = DatagramUDP(r.numerSeryjny, RamkaZUsterkami(*m));
            o.opoznienieMs = m->opoznienieMs;
        } else {
            continue;
        }
        wynik.push_back(o);
    }
    return wynik;
}

void SymulatorUDP::obsluz(const OdebranyUDP& d, uint16_t portNadawcy) {
    std::vector<OdpowiedzUDP> odp;
    bool zReguly = false;
    {
        std::lock_guard l(blokada_);
        const uint32_t numer = numerDatagramu(d.datagram);
        const QByteArray ramka = d.datagram.mid(4);
        for (auto& r : reguly_) {
            // The first matching rule wins. A count of 2 goes to 1, then 0, and the rule is then
            // passed over; -1 is never decremented. Rules run before the CRC check, so they can
            // match damaged frames too.
            if (r.ileRazy == 0 || !r.pasuje(numer, ramka)) continue;
            odp = r.akcja(numer, ramka);
            if (r.ileRazy > 0) --r.ileRazy;
            // Set even if the action returned an empty list, which is how a rule keeps the
            // recorders silent.
            zReguly = true;
            break;
        }
    }
    if (!zReguly) odp = odpowiedziRejestratorow(d);

    sockaddr_in cel{};
    cel.sin_family = AF_INET;
    cel.sin_port = htons(portNadawcy);
    inet_pton(AF_INET, d.nadawca.toLatin1().constData(), &cel.sin_addr);
    if ((ntohl(cel.sin_addr.s_addr) >> 24) != 127) return;  // answers never leave the loopback network
    for (OdpowiedzUDP& o : odp) {
        zastosujUsterke(o);
        if (o.cisza) continue;
        // The wait holds up the receiving thread, so delays add up: answers with 100 ms and 50 ms
        // leave after 100 and 150 ms.
        if (o.opoznienieMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(o.opoznienieMs));
        ::sendto(nadawanie_, o.datagram.constData(), static_cast<size_t>(o.datagram.size()), 0,
                 reinterpret_cast<sockaddr*>(&cel), sizeof cel);
    }
}

}  // namespace devsim
