/*
 * Answers one request to a ZigBit controller out of its StanZigBit, after ModelRodziny has checked
 * the CRC and taken the lock. 'F' requests build frames from the stored sensors, pages and clock;
 * 'G' requests store what was sent, mostly by sensor number, for a test to look at. An unknown
 * subcommand or a refused length gets nullopt and changes nothing.
 */
#include "modelzigbit.h"

namespace devsim {

std::optional<Odpowiedz> ModelZigBit::odpowiedzUrzadzenia(StanZigBit& s, const QByteArray& z) {
    const uint8_t a = B(z, 0), f = B(z, 1), sub = B(z, 2);
    // The alarm-limit frame arrives one byte shorter than its length field says.
    const QByteArray dane = DaneZadania(z);
    auto odp = [&](const QByteArray& d) { return Odp(Ramka(a, f, sub, d)); };
    if (f == 'F') {
        switch (sub) {
        case 0x02: {
            if (dane.size() != 2 || !s.czujniki.count(W(dane, 0))) return std::nullopt;
            const CzujnikZigBit& c = s.czujniki[W(dane, 0)];
            // These are answer bytes 5 and 6; they bring nadrzedny to byte 7, and the three zeros
            // further down bring the counter to byte 23.
            QByteArray d(2, '\0');
            DodajW(d, c.nadrzedny);
            DodajW(d, uint16_t(c.wartosc));
            d.append(char(c.wilgotnosc));
            DodajW(d, c.wiekMinut);
            DodajW(d, c.strona);
            d.append(char(c.sygnal)).append(char(c.bateria)).append(char(c.flagi)).append(char(c.rodzaj));
            d.append(QByteArray(3, '\0'));
            // High word first; the unsigned cast keeps the bit pattern of a negative counter, so
            // -1 gives FFFF FFFF.
            DodajW(d, uint16_t(uint32_t(c.licznik) >> 16));
            DodajW(d, uint16_t(c.licznik & 0xFFFF));
            // The fields take 22 bytes, and Blok adds four zeros.
            return odp(Blok(d, 26));
        }
        case 0x0D:
            if (dane.size() != 2 || !s.flash.count(W(dane, 0))) return std::nullopt;
            return odp(dane + Blok(s.flash[W(dane, 0)], 83));
        case 0x09: {
            if (dane.size() != 4) return std::nullopt;
            const auto k = std::make_pair(int(W(dane, 0)), int(W(dane, 2)));
            // A missing page gets no answer at all, where the radio model sends a short frame.
            if (!s.strony.count(k)) return std::nullopt;
            return odp(dane + Blok(s.strony[k], 81));
        }
        case 0xFA: return odp(QByteArray(1, char(s.soft)));
        case 0x04: {
            QByteArray d;
            for (uint8_t b : s.zegar) d.append(char(b));
            return odp(d);
        }
        // The function byte comes from the state, so a test can make the table answer carry
        // another one.
        case 0x0B: return Odp(Ramka(a, s.funkcjaTablicy, sub, Blok(s.tablica, 160)));
        default: return std::nullopt;
        }
    }
    if (f == 'G') {
        switch (sub) {
        case 0x15: ++s.ileKasowan; return odp({});
        case 0x0A:
            if (dane.size() != 6) return std::nullopt;
            for (int i = 0; i < 6; ++i) s.zegar[size_t(i)] = B(dane, i);
            return odp(dane);
        case 0x0B:
        case 0x0E:
            if (dane.size() != 2) return std::nullopt;
            // A set makes repeats harmless: starting twice or stopping an idle sensor changes
            // nothing and is still confirmed.
            if (sub == 0x0B) s.rejestruja.insert(W(dane, 0));
            else s.rejestruja.erase(W(dane, 0));
            return odp(dane + char(1));
        case 0x12:
            // Two bytes of sensor number and 27 of configuration.
            if (dane.size() != 29) return std::nullopt;
            s.konfiguracje[W(dane, 0)] = dane.mid(2);
            return odp(dane.left(2) + char(1));
        case 0x14:
            if (dane.size() != 6) return std::nullopt;
            s.ofsety[W(dane, 0)] = dane.mid(2);
            return odp(dane.left(2) + char(1));
        case 0x29:
            if (dane.size() < 2) return std::nullopt;
            // Takes what lies between the sensor number and the CRC by the size received, not by
            // the length field.
            s.alarmy[W(dane, 0)] = z.mid(7, z.size() - 9);
            return odp({});
        case 0x11:
            if (dane.size() != 1) return std::nullopt;
            // Only noted: the device stays under its old key in urzadzenia_ and goes on answering
            // there.
            s.nowyAdres = B(dane, 0);
            return odp(dane);
        case 0x47:
            if (dane.size() < 2) return std::nullopt;
            s.nazwy[W(dane, 0)] = dane.mid(2);
            return odp({});
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace devsim
