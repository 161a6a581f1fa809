/*
 * Plays several wired devices on one line, each kept in a map under its bus address. A request
 * enters through odpowiedz, which checks the CRC, finds the addressed device and picks one of two
 * protocols: modbus for the RNQ-020, ramkaUrzadzenia for the rest. The second sorts requests by
 * function letter: 'F' reads, 'G' writes settings and 'D' stores ZQTV-16 writes. An unknown
 * address, a sub-command that does not suit the device or data of the wrong size gives an empty
 * result. Both handlers run under the lock taken in odpowiedz and must not take it again.
 */
#include "modelprzewodowe.h"

#include "crc16modbus.h"

namespace devsim {

namespace {
void Dodaj16(QByteArray& b, uint16_t w) { b.append(char(w >> 8)).append(char(w & 0xFF)); }
uint8_t U8(const QByteArray& b, int i) { return static_cast<uint8_t>(b[i]); }
Odpowiedz Z(const QByteArray& bajty) {
    Odpowiedz o;
    o.bajty = bajty;
    return o;
}
}  // namespace

// The device starts from the default values, so adding one at an address in use discards all the
// state of the old one.
void ModelPrzewodowe::dodaj(int adres, RodzajPrzewodowy rodzaj) {
    std::lock_guard l(blokada_);
    UrzadzeniePrzewodowe u;
    u.rodzaj = rodzaj;
    if (rodzaj == RodzajPrzewodowy::Rejestrator3K) u.typ = 0x0A;
    urzadzenia_[adres] = u;
}

UrzadzeniePrzewodowe ModelPrzewodowe::stan(int adres) const {
    std::lock_guard l(blokada_);
    // Throws std::out_of_range when no device has this address; jest tells beforehand.
    return urzadzenia_.at(adres);
}

bool ModelPrzewodowe::jest(int adres) const {
    std::lock_guard l(blokada_);
    return urzadzenia_.count(adres) > 0;
}

std::optional<Odpowiedz> ModelPrzewodowe::odpowiedz(const QByteArray& z) {
    // A damaged request is not answered.
    if (z.size() < 4 || CRC16Modbus(z, static_cast<uint16_t>(z.size())) != 0) return std::nullopt;
    // Held until the answer is built, because the handlers work on references into urzadzenia_
    // that another thread could otherwise change or erase.
    std::lock_guard l(blokada_);
    const auto it = urzadzenia_.find(U8(z, 0));
    if (it == urzadzenia_.end()) return std::nullopt;
    // This choice comes before any check of the length field, since Modbus requests have none in
    // bytes 3-4.
    if (it->second.rodzaj == RodzajPrzewodowy::RNQ020) return modbus(z);
    return ramkaUrzadzenia(z);
}

std::optional<Odpowiedz> ModelPrzewodowe::modbus(const QByteArray& z) {
    UrzadzeniePrzewodowe& u = urzadzenia_.at(U8(z, 0));
    const uint8_t adres = U8(z, 0);
    const uint8_t f = U8(z, 1);
    if (z.size() < 8) return std::nullopt;
    const int start = (U8(z, 2) << 8) | U8(z, 3);
    if (f == 0x03) {
        const int ile = (U8(z, 4) << 8) | U8(z, 5);
        // Reading must end within the registers: of 64, start 60 with count 4 is answered, count 5
        // is not.
        if (start + ile > int(u.rejestry.size())) return std::nullopt;
        QByteArray o;
        // The third byte counts the value bytes, two per register, and leaves out the header and
        // the CRC.
        o.append(char(adres)).append(char(0x03)).append(char(2 * ile));
        for (int i = 0; i < ile; ++i) Dodaj16(o, u.rejestry[start + i]);
        DodajCRC(o);
        return Z(o);
    }
    if (f == 0x06) {
        // The RNQ-020 takes the values of consecutive registers after the first register number
        // and echoes the request.
        const QByteArray wartosci = z.mid(4, z.size() - 6);
        // Address, function, register number and CRC take six bytes, so an 8-byte request writes
        // one register and a 12-byte one writes three.
        const int ile = int(wartosci.size()) / 2;
        if (start + ile > int(u.rejestry.size())) return std::nullopt;
        for (int i = 0; i < ile; ++i) u.rejestry[start + i] = uint16_t((U8(wartosci, 2 * i) << 8) | U8(wartosci, 2 * i + 1));
        // The request goes back unchanged, so its CRC still fits and need not be computed again.
        return Z(z);
    }
    return std::nullopt;
}

std::optional<Odpowiedz> ModelPrzewodowe::ramkaUrzadzenia(const QByteArray& z) {
    // Bytes 3-4 hold the length of the whole frame, high byte first; the shortest frame has 7
    // bytes and no data.
    if (z.size() < 7 || ((U8(z, 3) << 8) | U8(z, 4)) != z.size()) return std::nullopt;
    const uint8_t adres = U8(z, 0);
    const uint8_t f = U8(z, 1);
    const uint8_t sub = U8(z, 2);
    const QByteArray dane = z.mid(5, z.size() - 7);
    // This refers to the map element itself, so writes below change the device, and the reference
    // dies when the element is erased.
    UrzadzeniePrzewodowe& u = urzadzenia_.at(adres);
    const RodzajPrzewodowy r = u.rodzaj;
    QByteArray d;

    if (f == 'F') {
        switch (sub) {
        case 0x15:  // identity
            d.append(char(u.typ)).append(char(u.podtyp)).append(char(u.numerHi)).append(char(u.numerLo));
            for (uint8_t b : u.dataProdukcji) d.append(char(b));
            d.append(u.wersja.leftJustified(4, ' ', true));
            // Type, number, date and version fill 11 bytes; zeros bring the data to 17 and the
            // whole frame to 24. The version must stay at exactly four characters for this to
            // hold.
            d.append(QByteArray(24 - 7 - d.size(), '\0'));
            return Z(Ramka(adres, f, sub, d));
        case 0x16:
            d.append(char(u.predkosc)).append(char(u.parzystosc)).append(char(adres));
            return Z(Ramka(adres, f, sub, d));
        case 'd':
            return Z(Ramka(adres, f, sub, u.bledy.leftJustified(25, '\0', true)));
        case 0x17:
            if (r != RodzajPrzewodowy::Licznik) return std::nullopt;
            return Z(Ramka(adres, f, sub, u.licznik.leftJustified(11, '\0', true)));
        case 0x0A:
            // Only a QVTH accepts this sub-command, and it then gets the same data as for 0x00,
            // though the answer carries 0x0A.
            if (r != RodzajPrzewodowy::QVTH) return std::nullopt;
            [[fallthrough]];
        case 0x00:
            switch (r) {
            case RodzajPrzewodowy::QVT:
                Dodaj16(d, u.slowa[0]);
                d.append(char(u.status)).append(char(u.tryb));
                return Z(Ramka(adres, f, sub, d));
            case RodzajPrzewodowy::QVTH:
            case RodzajPrzewodowy::Licznik:
                Dodaj16(d, u.slowa[0]);
                Dodaj16(d, u.slowa[1]);
                d.append(char(u.status)).append(char(u.tryb));
                return Z(Ramka(adres, f, sub, d));
            case RodzajPrzewodowy::QVADC:
                Dodaj16(d, u.slowa[0]);
                Dodaj16(d, u.slowa[1]);
                // The decimal places go out in reverse order, those of value 2 before those of
                // value 1.
                d.append(char(u.status)).append(char(u.tryb)).append(char(u.miejsca2)).append(char(u.miejsca1));
                return Z(Ramka(adres, f, sub, d));
            case RodzajPrzewodowy::ZQTV16: {
                // Channel n sits at bytes 8 + 4n and 9 + 4n, so channel 15 ends at byte 69, the
                // last of the 70.
                d = QByteArray(70, '\0');
                for (int n = 0; n < 16; ++n) {
                    d[8 + 4 * n] = char(uint16_t(u.slowa[n]) >> 8);
                    d[9 + 4 * n] = char(u.slowa[n] & 0xFF);
                }
                // Byte 23 falls in the gap between channel 3 (bytes 20-21) and channel 4 (24-25),
                // so it overwrites no measured word.
                d[23] = char(u.strona);
                return Z(Ramka(adres, f, sub, d));
            }
            case RodzajPrzewodowy::Rejestrator3K: {
                if (dane.size() != 1) return std::nullopt;
                // A recorded page: 252 bytes that tell which page they are.
                const auto s = u.stronyRejestratora.find(U8(dane, 0));
                if (s != u.stronyRejestratora.end())
                    return Z(Ramka(adres, f, sub, s->second.leftJustified(252, '\0', true)));
                // Byte i is the page number plus i, modulo 256: page 5 starts 5, 6, 7, and page
                // 250 runs to 255 and goes on from 0.
                for (int i = 0; i < 252; ++i) d.append(char((U8(dane, 0) + i) & 0xFF));
                return Z(Ramka(adres, f, sub, d));
            }
            default: return std::nullopt;
            }
        case 0x01:
            if (r == RodzajPrzewodowy::Rejestrator3K) {
                // Three words take bytes 0-5, the humidities 6-8 and the clock 9-14; bytes not set
                // below stay zero.
                d = QByteArray(24, '\0');
                for (int i = 0; i < 3; ++i) {
                    d[2 * i] = char(uint16_t(u.slowa[i]) >> 8);
                    d[2 * i + 1] = char(u.slowa[i] & 0xFF);
                    d[6 + i] = char(u.wilgotnosci[i]);
                }
                for (int i = 0; i < 6; ++i) d[9 + i] = char(u.zegar[i]);
                d[16] = char(u.sygnal);
                d[23] = char(u.strona);
                return Z(Ramka(adres, f, sub, d));
            }
            if (r == RodzajPrzewodowy::Radiowa && dane.size() == 2) {
                // The sensor number comes high byte first, so 01 02 asks for sensor 258. It is
                // repeated at the start of the answer.
                const auto c = u.radiowe.find((U8(dane, 0) << 8) | U8(dane, 1));
                if (c == u.radiowe.end()) return std::nullopt;
                d.append(dane);
                Dodaj16(d, uint16_t(c->second.temperatura));
                d.append(char(c->second.wilgotnosc));
                Dodaj16(d, c->second.wiekMinut);
                d.append(char(c->second.status)).append(char(c->second.sygnalBateria));
                return Z(Ramka(adres, f, sub, d));
            }
            return std::nullopt;
        default: return std::nullopt;
        }
    }
    if (f == 'G') {
        // Built before any change, so the address-change command below still confirms with the
        // address the request came to.
        const QByteArray potwierdzenie = Ramka(adres, f, sub, {});
        switch (sub) {
        case 'e': u.trybTestowy = true; return Z(potwierdzenie);
        case 'f': u.trybTestowy = false; return Z(potwierdzenie);
        case 0x0B:  // unit of a QV sensor
            if (dane.size() != 1) return std::nullopt;
            // Only bit 0x10 of the status changes: value 1 sets it, any other clears it. Status
            // 0x03 becomes 0x13 and back.
            u.status = uint8_t((u.status & ~0x10) | (U8(dane, 0) == 1 ? 0x10 : 0));
            return Z(potwierdzenie);
        case 0x01: {  // new bus address of a QV sensor: answered from the old one
            if (dane.size() != 3) return std::nullopt;
            // The copy has to come before the erase, which destroys the element u refers to. A
            // device already at the new address is replaced.
            const UrzadzeniePrzewodowe kopia = u;
            urzadzenia_.erase(adres);
            urzadzenia_[U8(dane, 2)] = kopia;
            return Z(potwierdzenie);
        }
        case 0x15:
            if (r != RodzajPrzewodowy::Licznik || dane.size() != 11) return std::nullopt;
            u.licznik = dane;
            return Z(potwierdzenie);
        case 0x16:
            // The written state is kept apart from licznik, so it does not change what read 0x17
            // returns.
            if (r != RodzajPrzewodowy::Licznik || dane.size() != 4) return std::nullopt;
            u.stanLicznika = dane;
            return Z(potwierdzenie);
        case 0x02:  // clock of the three-channel recorder, answered back
            if (r != RodzajPrzewodowy::Rejestrator3K || dane.size() != 6) return std::nullopt;
            for (int i = 0; i < 6; ++i) u.zegar[i] = U8(dane, i);
            return Z(Ramka(adres, f, sub, dane));
        case 0x03:
            if (r != RodzajPrzewodowy::Rejestrator3K || dane.size() != 2) return std::nullopt;
            u.interwal = uint16_t((U8(dane, 0) << 8) | U8(dane, 1));
            return Z(Ramka(adres, f, sub, dane));
        case 0x06:
            if (r != RodzajPrzewodowy::Rejestrator3K || dane.size() != 1) return std::nullopt;
            // Only the current page number and the clear counter change; pages set in
            // stronyRejestratora can still be read.
            u.strona = 0;
            ++u.ileKasowan;
            return Z(Ramka(adres, f, sub, dane));
        case 0x08: {
            if (r != RodzajPrzewodowy::Rejestrator3K || dane.size() != 1) return std::nullopt;
            // The recorder's change of address repeats the data instead of sending an empty
            // confirmation. The new address is the only data byte, and the answer again carries
            // the old one.
            const QByteArray o = Ramka(adres, f, sub, dane);
            const UrzadzeniePrzewodowe kopia = u;
            urzadzenia_.erase(adres);
            urzadzenia_[U8(dane, 0)] = kopia;
            return Z(o);
        }
        default: return std::nullopt;
        }
    }
    if (f == 'D' && r == RodzajPrzewodowy::ZQTV16) {
        // Each sub-command has its own data size, 4 or 6 bytes. The bytes are stored as they came
        // and repeated in the answer; the channel words in slowa stay as they are.
        if ((sub == 0x04 && dane.size() == 4) || (sub == 0x0C && dane.size() == 6)) {
            u.zapisVRTS = dane;
            return Z(Ramka(adres, f, sub, dane));
        }
    }
    return std::nullopt;
}

}  // namespace devsim
