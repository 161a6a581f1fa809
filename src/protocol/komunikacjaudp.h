#pragma once
// The network side of the device exchange: the datagram RamkaUDP (the target's serial number, least
// significant byte first, then one device frame), the interface address kept for the run, the list of
// local addresses, and the pure checks of received datagrams.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

inline constexpr uint32_t WszystkieUrzadzenia = 0xFFFFFFFFu;
// Largest frame that fits after the serial in the 1000-byte receive buffer.
inline constexpr int MaksRamkaUDP = 996;

// The local interface address used for network exchanges: loaded from the setting "UDPInterface",
// replaced for the rest of the run by the first address through which a device answers or is found.
QString InterfejsUDP();
void UstawInterfejsUDP(const QString& adres);

// Local IPv4 addresses, one a line, in the order the platform reports them. Loopback addresses are
// listed only when the machine has no other, because recorders are never reached through them.
QString ListaAdresowLokalnych(QStringList& lista);

// The serial number followed by the frame.
QByteArray ZbudujRamkeUDP(uint32_t numerSeryjny, const QByteArray& ramka);
// Serial number of a datagram (bytes 0-3, least significant first); nothing when it is shorter.
std::optional<uint32_t> NumerSeryjnyUDP(const QByteArray& datagram);

// The answer frame carried by a received datagram, or an empty frame when the datagram comes from
// another device (unless numerSeryjny addresses every device), when the frame's length field is
// below 2, 2000 or more, above MaksRamkaUDP or beyond the bytes received, or when its CRC is wrong.
QByteArray RamkaZDatagramu(const QByteArray& datagram, uint32_t numerSeryjny);

// The request of the broadcast search: FF FF FF FF, then 01 "J" AB 00 07 and the CRC.
QByteArray DatagramSzukania();
// Serial number announced by a search answer: "Ok" first found at byte 9, no "INVALID" anywhere,
// a complete frame with a correct CRC that reaches byte 14; the number is bytes 11-14, least
// significant first.
std::optional<uint32_t> NumerZOdpowiedziSzukania(const QByteArray& datagram);
