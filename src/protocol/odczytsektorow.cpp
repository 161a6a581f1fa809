/*
 * Reads runs of flash sectors from a recorder, over a serial port or by UDP broadcast, with one
 * request and one checked answer per sector. The retrying entry point calls the communication
 * object, whose CzytajSektory either runs the serial loop or hands over to the LAN loop when the
 * port is the network one. Both loops ask for the registered permission flag before each sector
 * and append the data in reading order. Once a sector is in, a failed answer ends the run as a
 * success with fewer sectors, so the count returned matters as much as the result.
 */
#include "odczytsektorow.h"

#include "crc16modbus.h"
#include "czekajms.h"
#include "gniazdoudp.h"
#include "komunikacja.h"
#include "komunikacjaudp.h"
#include "ponawianie.h"
#include "ustawieniaprotokolu.h"

namespace {
// Points to a flag that belongs to the side registering it, so that flag must outlive its
// registration. The pointer is atomic too, because it can be replaced while a run is reading it.
std::atomic<const std::atomic<bool>*> flagaOdczytu{nullptr};
}

void UstawFlageOdczytuRejestracji(const std::atomic<bool>* flaga) { flagaOdczytu = flaga; }

bool OdczytRejestracjiDozwolony() {
    // The pointer is loaded once, so the null test and the read use the same flag even if another
    // is registered in between.
    const std::atomic<bool>* f = flagaOdczytu.load();
    return f == nullptr || f->load();
}

QByteArray ZadanieSektora(uint32_t sektor) {
    QByteArray dane;
    // The sector number goes out high byte first: sector 0x1234 becomes 00 00 12 34.
    for (int i = 3; i >= 0; --i) dane.append(static_cast<char>((sektor >> (8 * i)) & 0xFF));
    return ZbudujRamke(0x01, 'F', 0x60, dane);
}

std::optional<QByteArray> DaneSektora(const QByteArray& ramka, uint32_t sektor) {
    if (ramka.size() < DlugoscOdpowiedziSektora) return std::nullopt;
    if (Slowo(ramka, 3) != DlugoscOdpowiedziSektora) return std::nullopt;
    // Bytes after the 523rd are cut off before the check. A CRC taken over a frame together with
    // its own CRC bytes gives 0 when the frame is intact. The 523 bytes are 9 of header, 512 of
    // data and 2 of CRC.
    const QByteArray r = ramka.left(DlugoscOdpowiedziSektora);
    if (CRC16Modbus(r, DlugoscOdpowiedziSektora) != 0) return std::nullopt;
    uint32_t numer = 0;
    for (int i = 5; i <= 8; ++i) numer = (numer << 8) | Bajt(r, i);
    // The number in the answer is compared so that a late answer to an earlier request is not
    // stored as this sector.
    if (numer != sektor) return std::nullopt;
    return r.mid(9, RozmiarSektora);
}

std::unique_ptr<PortSzeregowy> TFkomunikacja::nowyPort() {
    std::lock_guard l(fabrykaBlokada_);
    return fabryka_();
}

// The address parameter is ignored, as requests carry a fixed one. The data is collected in a
// local array, so a failed run leaves dane as it was, with odczytano at 0. A count of zero or less
// succeeds without opening a port.
KodWynikuKomunikacji TFkomunikacja::OdczytajWiecejSektorCentralkiOmnibloc(QByteArray& dane, int32_t pierwszySektor,
                                                                         int32_t ileSektorow, uint8_t,
                                                                         const TParamTrans& trans,
                                                                         int32_t& odczytano) {
    odczytano = 0;
    if (ileSektorow <= 0) {
        dane.clear();
        return Kod::OK;
    }
    QByteArray wynikDane;
    int32_t ile = 0;
    const int wynik = CzytajSektory(wynikDane, static_cast<uint32_t>(pierwszySektor), ileSektorow,
                                    DlugoscOdpowiedziSektora, trans, ile);
    if (wynik == Kod::OK) {
        dane = wynikDane;
        odczytano = ile;
    }
    return wynik;
}

KodWynikuKomunikacji TFkomunikacja::CzytajSektory(QByteArray& dane, uint32_t pierwszySektor, int32_t ileSektorow,
                                                  int oczekiwanaDlugosc, const TParamTrans& trans,
                                                  int32_t& odczytano) {
    const TParamTrans p = trans;
    if (p.port == PortSieciowy) return zapisOdczytRejestracjiLAN(dane, pierwszySektor, ileSektorow, p, odczytano);
    dane.clear();
    odczytano = 0;

    std::unique_ptr<PortSzeregowy> port = nowyPort();
    UstawieniaPortu u = ComPort1.kopia();
    u.bityStopu = 2;
    u.parzystosc = Parzystosc::Brak;
    // The KRD bus may be keeping this same line open, which would make the open below fail. Its
    // lock stays held until the open is done, so that no KRD exchange can reopen the line in
    // between.
    std::unique_lock krd = zwolnijPortKRD(UrzadzeniePortu(p.port));
    const bool otwarty = port->otworz(UrzadzeniePortu(p.port), PredkoscZIndeksu(p.predkosc), u);
    krd.unlock();
    if (!otwarty) {
        CzekajMs(100);
        return Kod::BladPortu;
    }
    // Both counters go up once per run, however many sectors are read.
    ++IloscWszystkichRamek;
    ++iloscUtraconych;

    uint32_t sektor = pierwszySektor;
    for (int32_t i = 0; i < ileSektorow; ++i) {
        // A cleared flag also throws away the sectors already read. The result is still OK, with a
        // count of 0, so the retrying entry point does not start the run again.
        if (!OdczytRejestracjiDozwolony()) {
            dane.clear();
            odczytano = 0;
            return Kod::OK;
        }
        const QByteArray zadanie = ZadanieSektora(sektor);
        port->wyczyscBufory();
        int zapisane = 0;
        try {
            zapisane = std::max(0, port->zapisz(zadanie));
        } catch (const std::exception&) {
            zapisane = 0;
        }
        if (zapisane != zadanie.size()) return Kod::NiepelnyZapis;

        int wynik;
        QByteArray odpowiedz;
        try {
            CzekajMs(1);
            odpowiedz = port->czytaj(oczekiwanaDlugosc);
            if (!odpowiedz.isEmpty()) ComPort1RxChar();
            wynik = SprawdzOdpowiedz(zadanie, odpowiedz, oczekiwanaDlugosc);
            // The expected length is the caller's choice, so this makes sure that 9 + 512 = 521
            // bytes are there and a full sector can be cut out.
            if (wynik == Kod::OK && odpowiedz.size() < 9 + RozmiarSektora) wynik = Kod::KrotkaOdpowiedz;
        } catch (const std::exception&) {
            CzekajMs(100);
            wynik = Kod::BladPortu;
        }
        // If 10 sectors are asked for and the fourth answer fails, the result is OK with odczytano
        // 3, and no retry follows.
        if (wynik != Kod::OK) return odczytano > 0 ? Kod::OK : wynik;

        dane.append(odpowiedz.mid(9, RozmiarSektora));
        ++odczytano;
        ZapiszRamki(zadanie, odpowiedz, Kod::OK, QString(), false);
        sektor = NastepnySektor(sektor);
    }
    return Kod::OK;
}

KodWynikuKomunikacji TFkomunikacja::zapisOdczytRejestracjiLAN(QByteArray& dane, uint32_t pierwszySektor,
                                                              int32_t ileSektorow, const TParamTrans& trans,
                                                              int32_t& odczytano) {
    dane.clear();
    odczytano = 0;
    // On the network port the speed field carries the serial number of the recorder to read.
    const auto numer = static_cast<uint32_t>(trans.predkosc);
    const QString interfejs = InterfejsUDP();  // no fall-back to other addresses here
    GniazdoUDP gniazdo;
    if (!gniazdo.otworz()) return Kod::BrakOdpowiedzi;
    ++IloscWszystkichRamek;
    ++iloscUtraconych;
    const int czas = std::max(0, Ustawienia().UDPTimeoutRejestracje.load()) * 10;

    uint32_t sektor = pierwszySektor;
    for (int32_t i = 0; i < ileSektorow; ++i) {
        if (!OdczytRejestracjiDozwolony()) {
            dane.clear();
            odczytano = 0;
            return Kod::OK;
        }
        const QByteArray zadanie = ZadanieSektora(sektor);
        const QByteArray datagram = ZbudujRamkeUDP(numer, zadanie);
        std::optional<QByteArray> sektorDane;
        // Each sector gets two tries, and a failed send, silence or a wrong answer each use one
        // up. Through the retrying entry point, a first sector that stays silent is asked for up
        // to 2 x 3 = 6 times.
        for (int proba = 0; proba < 2 && !sektorDane; ++proba) {
            gniazdo.odrzucOczekujace(101);
            if (!gniazdo.wyslij(datagram, Ustawienia().AdresRozgloszeniowy, PortUDP, interfejs)) continue;
            auto odebrany = gniazdo.odbierz(czas);
            // A broadcast can come back to the socket that sent it. It is recognised by being
            // identical to the request, and the wait then starts again in full, so one try can
            // last twice czas.
            if (odebrany && *odebrany == datagram) odebrany = gniazdo.odbierz(czas);  // our own broadcast
            if (!odebrany) continue;
            const auto nadawca = NumerSeryjnyUDP(*odebrany);
            if (!nadawca) continue;
            // A datagram from another recorder ends this try instead of being skipped, and is
            // logged with an empty answer.
            if (*nadawca != numer) {
                ZapiszRamki(zadanie, QByteArray(), Kod::BrakEchaFunkcji, QString(), false);
                continue;
            }
            const QByteArray ramka = RamkaZDatagramu(*odebrany, numer);
            sektorDane = DaneSektora(ramka, sektor);
            if (sektorDane) ZapiszRamki(zadanie, ramka, Kod::OK, QString(), false);
        }
        if (!sektorDane) return odczytano > 0 ? Kod::OK : Kod::BrakOdpowiedzi;
        dane.append(*sektorDane);
        ++odczytano;
        sektor = NastepnySektor(sektor);
    }
    return Kod::OK;
}

// Fkomunikacja must be set before this is called. After several tries, dane and odczytano hold
// what the last one left.
KodWynikuKomunikacji OdczytajWiecejSektorCentralkiOmniblocPonow(QByteArray& dane, int32_t pierwszySektor,
                                                                int32_t ileSektorow, uint8_t adres,
                                                                TParamTrans trans, int32_t& odczytano) {
    return Ponow(Grupa::I, [&] {
        return Fkomunikacja->OdczytajWiecejSektorCentralkiOmnibloc(dane, pierwszySektor, ileSektorow, adres, trans,
                                                                    odczytano);
    });
}
