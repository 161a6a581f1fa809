/*
 * Answers requests of the Klempos protocol from a StanKlempos, either as the master or as a lone
 * sensor. The function byte picks a group ('F', 'D' or 'G') and the sub-function byte the item
 * within it. Handlers work directly on the state passed in, so what a 'G' request stores is what a
 * later 'F' request reads. Returning nullopt leaves the request unanswered, which is how unknown
 * functions and failed length checks end.
 */
#include "modelklempos.h"

namespace devsim {

namespace {
// The order is humidity, temperature, status, mode. Only the temperature has an uncorrected
// variant; humidity is the same in both readings.
QByteArray wartosci(const CzujnikKlempos& c, bool bezKorekty) {
    QByteArray d;
    DodajW(d, uint16_t(c.wilgotnosc));
    DodajW(d, uint16_t(bezKorekty ? c.bezKorekty : c.temperatura));
    d.append(char(c.status)).append(char(c.tryb));
    return d;
}
}  // namespace

std::optional<Odpowiedz> ModelKlempos::odpowiedzUrzadzenia(StanKlempos& s, const QByteArray& z) {
    const uint8_t a = B(z, 0), f = B(z, 1), sub = B(z, 2);
    const QByteArray dane = DaneZadania(z);
    // The answer repeats the address, function and sub-function of the request, so handlers supply
    // only the data part.
    auto odp = [&](const QByteArray& d) { return Odp(Ramka(a, f, sub, d)); };
    if (s.samCzujnik) {
        // The count(0) check comes before operator[] below, which would otherwise add an empty
        // sensor. A lone sensor takes no data, and its answer has no sensor number in front,
        // unlike the master's.
        if (f != 'F' || (sub != 0x00 && sub != 0x0A) || !dane.isEmpty() || !s.czujniki.count(0)) return std::nullopt;
        return odp(wartosci(s.czujniki[0], sub == 0x0A));
    }
    if (f == 'F') {
        switch (sub) {
        case 0x00:
        case 0x0A: {
            // An unknown number gets silence; checking first also keeps operator[] from creating
            // that sensor.
            if (dane.size() != 1 || !s.czujniki.count(B(dane, 0))) return std::nullopt;
            return odp(QByteArray(1, char(B(dane, 0))) + wartosci(s.czujniki[B(dane, 0)], sub == 0x0A));
        }
        case 0x2A: {
            if (dane.size() != 1 || !s.czujniki.count(B(dane, 0))) return std::nullopt;
            const CzujnikKlempos& c = s.czujniki[B(dane, 0)];
            QByteArray d = dane;
            DodajW(d, uint16_t(c.ofsetT));
            DodajW(d, uint16_t(c.ofsetH));
            return odp(d);
        }
        case 0x64: {
            if (dane.size() != 2) return std::nullopt;
            return odp(dane + Blok(s.czujniki[B(dane, 0)].eeprom[B(dane, 1)], 8));
        }
        case 0x78: {
            if (dane.size() != 1 || B(dane, 0) >= s.obszary.size()) return std::nullopt;
            return odp(dane + Blok(s.obszary[B(dane, 0)], 88));
        }
        case 0xFA: {
            QByteArray d = s.wersja.left(3);
            d.append(char(s.testRTC)).append(char(s.flash)).append(char(s.ileKlempos));
            return odp(d);
        }
        case 0x82: {
            QByteArray d;
            DodajW(d, s.interwal);
            return odp(d);
        }
        case 0x1E: {
            QByteArray d;
            for (uint8_t b : s.zegar) d.append(char(b));
            return odp(d);
        }
        case 0x97: {
            // The first data byte selects a GSM operation, so the lengths checked below include
            // it: 5 is the selector and a four-byte PIN, 13 the selector and a twelve-byte SMS
            // centre.
            if (dane.isEmpty()) return std::nullopt;
            switch (B(dane, 0)) {
            case 1: return odp(QByteArray(1, char(s.statusPIN)));
            case 2:
                if (dane.size() != 5) return std::nullopt;
                // A matching PIN sets the status to 0 for good, and selector 1 then reports 0. A
                // wrong one is answered with 2 and leaves the status as it was.
                if (dane.mid(1) == s.pin) s.statusPIN = 0;
                return odp(QByteArray(1, char(dane.mid(1) == s.pin ? 0 : 2)));
            case 3: return odp(QByteArray(1, '\0') + Blok(s.centrum, 12));
            case 4:
                if (dane.size() != 13) return std::nullopt;
                s.centrum = dane.mid(1);
                return odp(QByteArray(1, '\0'));
            case 5: return odp(QByteArray(1, '\0') + char(s.sygnal));
            default: return std::nullopt;
            }
        }
        case 0x3C: return odp(s.teksty);
        case 0x32: return odp(Blok(s.gsm, 141));
        case 0x28: {
            if (dane.size() != 1) return std::nullopt;
            return odp(Blok(s.alarmy[B(dane, 0)], 260));
        }
        case 0xC8: return odp({});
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
        case 0x01:
            if (dane.size() != 2) return std::nullopt;
            return odp(Blok(s.strony[W(dane, 0)], 266));
        // Erasing is only counted; the pages in `strony` stay readable.
        case 0x04: ++s.ileKasowan; return odp({});
        case 0x02:
        case 0x06: return odp({});
        default: return std::nullopt;
        }
    }
    if (f == 'G') {
        switch (sub) {
        case 0x2A: {
            if (dane.size() != 5) return std::nullopt;
            // A number not yet in the map is added here with default values, and the search (0x79)
            // then reports it as present.
            CzujnikKlempos& c = s.czujniki[B(dane, 0)];
            // The cast brings back the sign of the offset: the word 0xFFF6 is stored as -10.
            c.ofsetT = int16_t(W(dane, 1));
            c.ofsetH = int16_t(W(dane, 3));
            return odp({});
        }
        case 0x65:
            // Ten bytes are the sensor number, the page number and the eight bytes of the page.
            if (dane.size() != 10) return std::nullopt;
            s.czujniki[B(dane, 0)].eeprom[B(dane, 1)] = dane.mid(2);
            return odp({});
        case 0x79: {
            if (dane.size() != 1) return std::nullopt;
            QByteArray d = dane;
            // The flag is 1 for a known sensor and 0 otherwise; count() looks the number up
            // without adding it.
            d.append(char(s.czujniki.count(B(dane, 0)) ? 1 : 0));
            return odp(Blok(d, 15));
        }
        case 0x29: s.alarm = dane; return odp({});
        case 0x9B: s.trybPracy = true; return odp({});
        case 0xFB:
            // 89 bytes are the area number and its 88 bytes; with eight areas the number runs from
            // 0 to 7.
            if (dane.size() != 89 || B(dane, 0) >= s.obszary.size()) return std::nullopt;
            s.obszary[B(dane, 0)] = dane.mid(1);
            return odp({});
        case 0x83: if (dane.size() != 2) return std::nullopt; s.interwal = W(dane, 0); return odp({});
        case 0x06:
            // The block is kept as received and acknowledged whatever its length, but only six
            // bytes move the clock: 24, 6, 10, 8, 30, 0 becomes 10, 24, 6, 8, 30, 0.
            s.zapisanyZegar = dane;
            // Written as year, month, day, ...; kept in the order the clock read answers.
            if (dane.size() == 6) s.zegar = {B(dane, 2), B(dane, 0), B(dane, 1), B(dane, 3), B(dane, 4), B(dane, 5)};
            return odp({});
        case 0x8D: s.predkosc = dane; return odp({});
        case 0x3D: if (dane.size() != 245) return std::nullopt; s.teksty = dane; return odp({});
        case 0x33: if (dane.size() != 141) return std::nullopt; s.gsm = dane; return odp({});
        case 0xC8: s.serwis = true; return odp({});
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace devsim
