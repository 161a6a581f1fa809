/*
 * Wraps a device frame in a datagram headed by the target's serial number, broadcasts it and
 * unwraps the checked answer. wyslijSiecia tries the remembered interface address first, then each
 * local one, and remembers the one that works. WyslijUDP does a single attempt with a socket of
 * its own, and JESTKOMLAN lets only one run at a time. The functions that build and check
 * datagrams keep no state.
 */
#include "komunikacjaudp.h"

#include "crc16modbus.h"
#include "gniazdoudp.h"
#include "komunikacja.h"
#include "przerwaniewymiany.h"
#include "ustawieniaprotokolu.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <mutex>

namespace {
// Guards the UDPInterface string, which one thread may replace while another copies it; both go
// through the two functions below.
std::mutex blokadaInterfejsu;

// Most significant byte first: 00 4D gives 77. The caller must make sure that byte i + 1 exists.
uint16_t dlugoscRamki(const QByteArray& d, int i) {
    return static_cast<uint16_t>((static_cast<unsigned char>(d[i]) << 8) | static_cast<unsigned char>(d[i + 1]));
}

// The answer test of the network path: expected length, at least 3 bytes, address, function and
// sub-command echoed.
bool odpowiedzPasuje(const QByteArray& zadanie, const QByteArray& odpowiedz, int oczekiwanaDlugosc) {
    return odpowiedz.size() == oczekiwanaDlugosc && odpowiedz.size() >= 3 && zadanie.size() >= 3 &&
           odpowiedz.left(3) == zadanie.left(3);
}
}  // namespace

QString InterfejsUDP() {
    std::lock_guard l(blokadaInterfejsu);
    return Ustawienia().UDPInterface.trimmed();
}

void UstawInterfejsUDP(const QString& adres) {
    std::lock_guard l(blokadaInterfejsu);
    Ustawienia().UDPInterface = adres.trimmed();
}

QString ListaAdresowLokalnych(QStringList& lista) {
    lista.clear();
    QStringList petle;
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (a.protocol() != QAbstractSocket::IPv4Protocol) continue;
        (a.isLoopback() ? petle : lista) << a.toString();
    }
    if (lista.isEmpty()) lista = petle;
    return lista.join(QStringLiteral("\r\n"));
}

QByteArray ZbudujRamkeUDP(uint32_t numerSeryjny, const QByteArray& ramka) {
    QByteArray d;
    d.reserve(ramka.size() + 4);
    // Least significant byte first: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i) d.append(static_cast<char>((numerSeryjny >> (8 * i)) & 0xFF));
    d.append(ramka);
    return d;
}

std::optional<uint32_t> NumerSeryjnyUDP(const QByteArray& datagram) {
    if (datagram.size() < 4) return std::nullopt;
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<uint32_t>(static_cast<unsigned char>(datagram[i])) << (8 * i);
    return n;
}

QByteArray RamkaZDatagramu(const QByteArray& datagram, uint32_t numerSeryjny) {
    const auto numer = NumerSeryjnyUDP(datagram);
    if (!numer) return {};
    if (numerSeryjny != WszystkieUrzadzenia && *numer != numerSeryjny) return {};
    // The length field is frame bytes 3 and 4, which after the 4-byte serial number are datagram
    // bytes 7 and 8, so 9 bytes are the least that can be examined.
    if (datagram.size() < 9) return {};
    const int dlugosc = dlugoscRamki(datagram, 7);
    // The lower limit matters for the CRC check below: a length under 2 would make dlugosc - 2
    // negative and index before the frame.
    if (dlugosc >= 2000 || dlugosc < 2 || dlugosc > MaksRamkaUDP) return {};
    if (dlugosc > datagram.size() - 4) return {};  // never read past what arrived
    // Bytes beyond the stated length are dropped, so a longer datagram still passes if the frame
    // inside it is whole.
    const QByteArray ramka = datagram.mid(4, dlugosc);
    const uint16_t crc = CRC16Modbus(ramka, static_cast<uint16_t>(dlugosc - 2));
    // The CRC covers everything before its own two bytes and is stored low byte first, so the high
    // byte is the last of the frame.
    if (static_cast<unsigned char>(ramka[dlugosc - 1]) != (crc >> 8)) return {};
    if (static_cast<unsigned char>(ramka[dlugosc - 2]) != (crc & 0xFF)) return {};
    return ramka;
}

QByteArray DatagramSzukania() {
    QByteArray ramka;
    // The last two bytes are the length field: 7 is these five bytes plus the two of the CRC.
    ramka.append('\x01').append('J').append('\xAB').append('\x00').append('\x07');
    DodajCRC(ramka);
    return ZbudujRamkeUDP(WszystkieUrzadzenia, ramka);
}

std::optional<uint32_t> NumerZOdpowiedziSzukania(const QByteArray& datagram) {
    if (datagram.indexOf("Ok") != 9 || datagram.contains("INVALID")) return std::nullopt;
    // Bytes 11-14 are frame bytes 7-10: the frame must hold them before its CRC.
    const QByteArray ramka = RamkaZDatagramu(datagram, WszystkieUrzadzenia);
    // Frame bytes 0 to 10 are 11 bytes, and with the 2 of the CRC that makes 13. A shorter frame
    // would let the number be read from CRC bytes or beyond the frame.
    if (ramka.size() < 13) return std::nullopt;
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<uint32_t>(static_cast<unsigned char>(datagram[11 + i])) << (8 * i);
    return n;
}

QByteArray TFkomunikacja::WyslijUDP(uint32_t numerSeryjny, const QByteArray& ramka, const QString& adresInterfejsu) {
    // Busy flag: a second network exchange fails at once instead of waiting.
    if (JESTKOMLAN.test_and_set()) return {};
    // Clears the busy flag on every way out, early returns included; a flag left set would block
    // all later network exchanges.
    struct Zwolnij {
        std::atomic_flag& f;
        ~Zwolnij() { f.clear(); }
    } zwolnij{JESTKOMLAN};

    GniazdoUDP gniazdo;
    if (!gniazdo.otworz()) return {};
    const QByteArray datagram = ZbudujRamkeUDP(numerSeryjny, ramka);
    gniazdo.odrzucOczekujace(101);
    if (!gniazdo.wyslij(datagram, Ustawienia().AdresRozgloszeniowy, PortUDP, adresInterfejsu)) return {};

    // A negative setting counts as 0.
    const int czas = std::max(0, Ustawienia().UDPTimeout.load()) * 1000;
    auto odebrany = gniazdo.odbierz(czas);
    // Only one copy of the request is skipped, and the second receive gets the full wait again, so
    // an attempt can last up to twice the time-out.
    if (odebrany && *odebrany == datagram) odebrany = gniazdo.odbierz(czas);  // our own broadcast
    if (!odebrany) return {};
    return RamkaZDatagramu(*odebrany, numerSeryjny);
}

KodWynikuKomunikacji TFkomunikacja::wyslijSiecia(const QByteArray& ramka, QByteArray& odpowiedz, int oczekiwanaDlugosc,
                                                 int& odebrano, const TParamTrans& param, bool) {
    odpowiedz.clear();
    odebrano = 0;
    if (KoniecPracy || PrzerwanieWymiany::Przerwano()) return Kod::Zamykanie;
    // On the network path the speed field carries the serial number of the target, not a line
    // speed.
    const auto numer = static_cast<uint32_t>(param.predkosc);

    auto sprobuj = [&](const QString& adres) {
        odpowiedz = WyslijUDP(numer, ramka, adres);
        odebrano = odpowiedz.size();
        // Every failed attempt gives the same code, whether the socket was busy, nobody answered
        // or the answer did not match; the log entry shows which address was tried.
        const int wynik = odpowiedzPasuje(ramka, odpowiedz, oczekiwanaDlugosc) ? Kod::OK : Kod::Zamykanie;
        ZapiszRamki(ramka, odpowiedz, wynik, adres, true);
        return wynik;
    };

    const QString znany = InterfejsUDP();
    if (!znany.isEmpty() && sprobuj(znany) == Kod::OK) return Kod::OK;

    // Fall back over every local address; the first that reaches the device is kept.
    int wynik = Kod::Zamykanie;
    QStringList adresy;
    ListaAdresowLokalnych(adresy);
    for (const QString& a : adresy) {
        // Tested before each address because one attempt may wait out its whole time-out; a stop
        // then costs at most the attempt in progress.
        if (PrzerwanieWymiany::Przerwano()) break;
        const QString adres = a.trimmed();
        if (adres.isEmpty()) continue;
        wynik = sprobuj(adres);
        if (wynik == Kod::OK) {
            UstawInterfejsUDP(adres);
            break;
        }
    }
    return wynik;
}
