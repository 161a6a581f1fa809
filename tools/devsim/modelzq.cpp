/*
 * Answers requests for two kinds of device from one StanZQ: the function letter and the
 * sub-command pick what is read from the state or stored in it, and the answer goes out under the
 * address of the request. Several writes land in the fields that later reads return, so an
 * interval or a set-up block sent by a program can be read back. A request that no branch accepts
 * yields nullopt, that is, silence.
 */
#include "modelzq.h"

namespace devsim {

std::optional<Odpowiedz> ModelZQ::odpowiedzUrzadzenia(StanZQ& s, const QByteArray& z) {
    return s.zqtv ? zqtv(s, z) : zq(s, z);
}

std::optional<Odpowiedz> ModelZQ::zq(StanZQ& s, const QByteArray& z) {
    const uint8_t a = B(z, 0), f = B(z, 1), sub = B(z, 2);
    // This must stay ahead of the serial number check: the 7 bytes are header and CRC alone, so
    // there is no number to compare, and the answer is what supplies one.
    if (f == 'F' && sub == 0x97 && z.size() == 7) {
        QByteArray d;
        DodajW(d, s.nrSeryjny);
        return Odp(Ramka(a, f, sub, d));
    }
    // Every other request carries the serial number; a recorder ignores one meant for another.
    if (z.size() < 9 || W(z, 5) != s.nrSeryjny) return std::nullopt;
    // Only a read that passed the serial number check uses up a count: with 2 stored, two reads of
    // this sub-command go unanswered and the third is answered.
    if (f == 'F')
        if (const auto m = s.bezOdpowiedzi.find(sub); m != s.bezOdpowiedzi.end() && m->second > 0) {
            --m->second;
            return std::nullopt;
        }
    // Without the two serial number bytes, the offsets and sizes below count from the first byte
    // after them.
    const QByteArray dane = DaneZadania(z).mid(2);
    QByteArray ser;
    DodajW(ser, s.nrSeryjny);
    auto odp = [&](const QByteArray& d) { return Odp(Ramka(a, f, sub, ser + d)); };
    if (f == 'F') {
        switch (sub) {
        case 0x00: {
            if (dane.size() != 1) return std::nullopt;
            const auto w = s.wejscia.find(B(dane, 0));
            if (w == s.wejscia.end()) return std::nullopt;
            // The zero byte puts the first word at byte 8 of the frame: 5 bytes of header, 2 of
            // serial number, 1 zero.
            QByteArray d(1, '\0');
            DodajW(d, uint16_t(w->second.slowo1));
            DodajW(d, uint16_t(w->second.slowo2));
            d.append(char(w->second.status)).append(char(w->second.tryb));
            return odp(Blok(d, 41));
        }
        case 0x1E: {
            QByteArray d;
            for (uint8_t b : s.zegar) d.append(char(b));
            return odp(d);
        }
        case 0x82: {
            QByteArray d;
            DodajW(d, s.interwal);
            return odp(d);
        }
        case 0xFA: {
            // The fields after the version are found by position, and left() cuts but does not
            // pad, so wersja needs at least three characters.
            QByteArray d = s.wersja.left(3);
            d.append('\0').append(char(s.jestFlash)).append(char(s.ileCzuj)).append(char(s.maksCzuj));
            d.append(char(s.temp)).append(char(s.drzwi)).append(char(s.wyjscia));
            // Byte 2 of this answer comes from the state instead of echoing the request, so it can
            // be set to differ from 0xFA.
            return Odp(Ramka(a, f, s.podkomendaSetupu, ser + Blok(d, 195)));
        }
        case 0x84: return odp(s.setup);
        case 0x86: return odp(s.naglowki);
        case 0x85: return odp(s.nazwy);
        case 0x83: return odp(s.ekran);
        default: return std::nullopt;
        }
    }
    if (f == 'D') {
        switch (sub) {
        case 0x03: {
            QByteArray d;
            DodajW(d, s.probka);
            DodajW(d, s.strona);
            return odp(d);
        }
        case 0x01: {
            if (dane.size() != 2) return std::nullopt;
            // Indexing the map adds an empty page for an unknown number, so such a read is
            // answered from empty data, not met with silence.
            return odp(Blok(s.strony[W(dane, 0)], 266));
        }
        // The request is only counted; the pages and pointers stay as they were.
        case 0x04: ++s.ileKasowan; return odp({});
        default: return std::nullopt;
        }
    }
    if (f == 'G') {
        switch (sub) {
        case 0x06:
            s.zapisanyZegar = dane;
            // Written as year, month, day, ...; kept in the order the clock read answers.
            if (dane.size() == 6) s.zegar = {B(dane, 2), B(dane, 0), B(dane, 1), B(dane, 3), B(dane, 4), B(dane, 5)};
            return odp({});
        case 0x83: if (dane.size() != 2) return std::nullopt; s.interwal = W(dane, 0); return odp({});
        // A block of another length is neither stored nor acknowledged, so a write cannot change
        // the size that the matching read returns.
        case 0x84: if (dane.size() != 195) return std::nullopt; s.setup = dane; return odp({});
        case 0x86: if (dane.size() != 195) return std::nullopt; s.naglowki = dane; return odp({});
        case 0x85: if (dane.size() != 245) return std::nullopt; s.nazwy = dane; return odp({});
        case 0x29: s.alarm = dane; return odp({});
        case 0x0B: if (dane.size() != 1) return std::nullopt; s.jednostka = B(dane, 0); return odp({});
        case 0x98: if (dane.size() != 1) return std::nullopt; s.klawisze.push_back(B(dane, 0)); return odp({});
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

// No serial number is compared or dropped here, and bezOdpowiedzi is not consulted.
std::optional<Odpowiedz> ModelZQ::zqtv(StanZQ& s, const QByteArray& z) {
    const uint8_t a = B(z, 0), f = B(z, 1), sub = B(z, 2);
    const QByteArray dane = DaneZadania(z);
    if (f == 'D' && sub == 0x06) {
        QByteArray d;
        // strona goes first and a zero word follows each value, whereas zq() sends probka first
        // with nothing between.
        DodajW(d, s.strona);
        DodajW(d, 0);
        DodajW(d, s.probka);
        DodajW(d, 0);
        return Odp(Ramka(a, f, sub, d));
    }
    if (f == 'D' && sub == 0x01 && dane.size() == 2) return Odp(Ramka(a, f, sub, Blok(s.strony[W(dane, 0)], 266)));
    if (f == 'F' && sub == 0x1E) {
        QByteArray d;
        for (uint8_t b : s.zegar) d.append(char(b));
        return Odp(Ramka(a, f, sub, d));
    }
    if (f == 'G' && sub == 0x01) {
        s.zapisanyZegar = dane;
        if (dane.size() == 6)
            for (int i = 0; i < 6; ++i) s.zegar[size_t(i)] = B(dane, i);
        return Odp(Ramka(a, f, sub, {}));
    }
    if (f == 'F' && sub == 0x00 && dane.isEmpty()) {
        QByteArray d(8, '\0');
        for (int16_t k : s.kanaly) {
            // The cast keeps the bit pattern: -5 goes out as 0xFFFB. With 8 leading bytes and 4
            // per value, index 3 starts at offset 20 of d.
            DodajW(d, uint16_t(k));
            DodajW(d, 0);
        }
        return Odp(Ramka(a, f, sub, Blok(d, 70)));
    }
    return std::nullopt;
}

}  // namespace devsim
