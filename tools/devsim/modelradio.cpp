/*
 * Answers one request to a radio controller out of its StanRadio. 'F' requests read the state and
 * 'G' requests mostly write to it, so a clock or memory area written here comes back in the next
 * read. ModelRodziny has already checked the CRC and the minimum length and holds the lock. Where
 * a length is checked, a mismatch returns nullopt before anything changes.
 */
#include "modelradio.h"

namespace devsim {

std::optional<Odpowiedz> ModelRadio::odpowiedzUrzadzenia(StanRadio& s, const QByteArray& z) {
    const uint8_t a = B(z, 0), f = B(z, 1), sub = B(z, 2);
    const QByteArray dane = DaneZadania(z);
    auto odp = [&](const QByteArray& d) { return Odp(Ramka(a, f, sub, d)); };
    // The controller's short answer that a page is not there: 12 bytes.
    auto brakStrony = [&] { return odp(QByteArray(5, '\0')); };
    if (f == 'F') {
        switch (sub) {
        // The subcommand comes from the state instead of the request, so a test can make the
        // answer carry a different one.
        case 0x16: return Odp(Ramka(a, f, s.podkomendaStatusu, Blok(s.status, 512)));
        case 0x13: return odp(Blok(s.nastepny, 530));
        case 0x0E:
            // The count check comes before the operator[] below, which would otherwise add an
            // empty entry for an unknown sensor.
            if (dane.size() != 2 || !s.procesy.count(W(dane, 0))) return std::nullopt;
            return odp(dane + Blok(s.procesy[W(dane, 0)], 128));
        case 0x10:
            if (dane.size() != 2) return std::nullopt;
            if (!s.flash.count(W(dane, 0))) return brakStrony();
            return odp(dane + Blok(s.flash[W(dane, 0)], 512));
        case 0x12: {
            if (dane.size() != 4) return std::nullopt;
            const auto k = std::make_pair(int(W(dane, 0)), int(W(dane, 2)));
            if (!s.strony.count(k)) return brakStrony();
            // Four echoed bytes, one zero, 512 page bytes and 16 zeros make 533 data bytes.
            return odp(dane + QByteArray(1, '\0') + Blok(s.strony[k], 512) + QByteArray(16, '\0'));
        }
        case 0x00:
            if (dane.size() != 8) return std::nullopt;
            return odp(Blok(s.dziura, 159));
        case 0x50: return odp(Blok(s.numer1, 12) + Blok(s.numer2, 12) + char(s.czasWyjscia));
        case 0x04: {
            QByteArray d;
            for (uint8_t b : s.zegar) d.append(char(b));
            return odp(d);
        }
        case 0x09: return Odp(Ramka(a, f, s.podkomendaSetupu, Blok(s.setup, 17)));
        case 0x02: {
            if (dane.size() != 1 || B(dane, 0) >= s.obszary.size()) return std::nullopt;
            const char echo = char(s.echoObszaru == 0xFF ? B(dane, 0) : s.echoObszaru);
            return odp(QByteArray(1, echo) + Blok(s.obszary[B(dane, 0)], 512));
        }
        case 0x17:
            if (dane.size() != 2) return std::nullopt;
            // An unknown sensor is still answered: operator[] creates an empty entry and Blok pads
            // it to seven zeros.
            return odp(dane + Blok(s.liczniki[W(dane, 0)], 7));
        default: return std::nullopt;
        }
    }
    if (f == 'G') {
        switch (sub) {
        case 0x51:
            // 12 + 12 + 1 bytes, the same layout that 'F' 0x50 answers.
            if (dane.size() != 25) return std::nullopt;
            s.numer1 = dane.left(12);
            s.numer2 = dane.mid(12, 12);
            s.czasWyjscia = B(dane, 24);
            return odp({});
        case 0x0A:
            if (dane.size() != 6) return std::nullopt;
            s.zapisanyZegar = dane;
            for (int i = 0; i < 6; ++i) s.zegar[size_t(i)] = B(dane, i);
            return odp(dane);
        case 0x09:
            if (dane.size() != 11) return std::nullopt;
            // Kept apart from setup, so 'F' 0x09 goes on answering the old record after this
            // write.
            s.zapisanySetup = dane;
            return Odp(Ramka(a, f, s.podkomendaSetupu, dane));
        case 0x0E: s.trybTestowy = true; return odp({});
        case 0x0F: s.trybTestowy = false; return odp({});
        case 0x14: ++s.ileResetow; return odp({});
        case 0x06:
            // One area number, below the four areas held, and 512 bytes of content.
            if (dane.size() != 513 || B(dane, 0) >= s.obszary.size()) return std::nullopt;
            s.obszary[B(dane, 0)] = dane.mid(1);
            return odp(dane);
        case 0x20:
            if (dane.size() != 512) return std::nullopt;
            s.alarmy = dane;
            return odp(dane);
        case 0x05:
            // The code is read high byte first, so the default 0x55AA matches data 55 AA; a wrong
            // code gets no answer and leaves the state as it was.
            if (dane.size() != 2 || W(dane, 0) != s.kodOdblokowania) return std::nullopt;
            s.odblokowany = true;
            return odp(dane);
        case 0x16:
            if (dane.size() != 2) return std::nullopt;
            s.usuniete.insert(W(dane, 0));
            return odp(dane);
        case 0x47:
            if (dane.size() != 32) return std::nullopt;
            // The first two bytes are the sensor number, the other 30 are stored as the name.
            s.nazwy[W(dane, 0)] = dane.mid(2);
            return odp({});
        case 0x17:
            if (dane.size() != 9) return std::nullopt;
            s.liczniki[W(dane, 0)] = dane.mid(2);
            return odp(dane.left(2));
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace devsim
