#pragma once
// The UDP socket of the network exchanges: blocking use from the caller's thread, no event loop.
// It is bound to local port 9966 on every address (so that answers broadcast by a recorder are
// received as well as unicast ones) and sends each datagram from a chosen local interface address,
// which makes a broadcast leave through that interface.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

inline constexpr uint16_t PortUDP = 9966;

class GniazdoUDP {
public:
    GniazdoUDP() = default;
    ~GniazdoUDP();
    GniazdoUDP(const GniazdoUDP&) = delete;
    GniazdoUDP& operator=(const GniazdoUDP&) = delete;

    // Creates the socket with broadcast permission and binds it to the local port; false when that
    // fails (the port held exclusively by another program, no network).
    bool otworz(uint16_t portLokalny = PortUDP);
    void zamknij();
    bool otwarty() const { return fd_ >= 0; }

    // Sends one datagram to adres:port from the local address zrodlo (empty: the system's choice).
    bool wyslij(const QByteArray& datagram, const QString& adres, uint16_t port, const QString& zrodlo);
    // One datagram, waiting at most ms milliseconds (0: only one already pending). At most maks bytes
    // are kept; a longer datagram is cut.
    std::optional<QByteArray> odbierz(int ms, int maks = 1000);
    // Drops pending datagrams: receives with a zero time-out until nothing is pending, at most ile times.
    void odrzucOczekujace(int ile = 101);

private:
    int fd_ = -1;
};
