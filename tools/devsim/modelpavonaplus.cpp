/*
 * Handles the requests a PAVONA PLUS answers itself and hands the others to an Omnibloc model held
 * inside. A request enters through odpowiedz, which checks frame, address and remaining silence,
 * then goes to wlasna, which acts on function and sub-command. There an empty optional means "pass
 * it down", while an answer marked cisza ends the request. Sensors are kept in czujniki;
 * dodajDoTabeli gives them a slot in the address table and copies their reading into the inner
 * model. Where both models' locks are held here, this model's is taken first.
 */
#include "modelpavonaplus.h"

#include "crc16modbus.h"

namespace devsim {

namespace {
constexpr uint8_t AdresSerwisowy = 246;

uint8_t U8(const QByteArray& b, int i) { return static_cast<uint8_t>(b[i]); }
// The number travels high byte first, so 01 2C is 300; data shorter than two bytes gives -1.
int Numer16(const QByteArray& d) { return d.size() >= 2 ? (U8(d, 0) << 8) | U8(d, 1) : -1; }

Odpowiedz Z(const QByteArray& bajty) {
    Odpowiedz o;
    o.bajty = bajty;
    return o;
}
// An answer of n bytes whose data part starts with the given bytes (cut or padded with 0x00).
Odpowiedz DlugoscN(uint8_t adres, uint8_t f, uint8_t sub, const QByteArray& dane, int n) {
    // Seven bytes of a frame are address, function, sub-command, length (two) and CRC (two), so n
    // = 24 leaves 17 for data and n = 7 leaves none.
    QByteArray d = dane.left(n - 7);
    d.append(QByteArray(n - 7 - d.size(), '\0'));
    return Z(Ramka(adres, f, sub, d));
}
// Unlike an empty optional, this is a result, so odpowiedz returns it and the Omnibloc model never
// sees the request.
Odpowiedz Cisza() {
    Odpowiedz o;
    o.cisza = true;
    return o;
}
}  // namespace

ModelPavonaPlus::ModelPavonaPlus(int adres, uint32_t numerSeryjny)
    : adres_(adres), omni_(std::make_shared<ModelOmnibloc>(adres)) {
    omni_->zmien([&](StanOmnibloc& s) {
        s.typ = 14;
        s.numerSeryjny = numerSeryjny;
    });
}

StanPavonaPlus ModelPavonaPlus::stan() const {
    std::lock_guard l(blokada_);
    return stan_;
}

void ModelPavonaPlus::zaloguj(int numer, const CzujnikPavonaPlus& c) {
    std::lock_guard l(blokada_);
    stan_.czujniki[numer] = c;
    dodajDoTabeli(numer);
}

// The caller must hold blokada_, which is not recursive. A number already in the table keeps its
// slot, so repeated table reads during a search add no duplicates.
void ModelPavonaPlus::dodajDoTabeli(int numer) {
    for (uint16_t s : stan_.sloty)
        if (s == numer) return;
    for (uint16_t& s : stan_.sloty)
        if (s == 0xFFFF || s == 0) {
            s = static_cast<uint16_t>(numer);
            break;
        }
    ustawOdczyt(numer, stan_.czujniki[numer]);
}

void ModelPavonaPlus::ustawOdczyt(int numer, const CzujnikPavonaPlus& c) {
    omni_->zmien([&](StanOmnibloc& s) {
        // A silent sensor loses its entry in radiowe, so not even an earlier reading remains in
        // the inner model.
        if (c.cichy) {
            s.radiowe.erase(numer);
            return;
        }
        CzujnikRadiowyOmnibloc r;
        r.wartosc = c.wartosc;
        r.dodatkowy = 50;
        r.wiekMinut = 1;
        r.rodzaj = c.rodzaj;
        // Humidity on channel 1 sets 0x02 and on channel 2 sets 0x04; both together give 0x06.
        r.flagi = static_cast<uint8_t>((c.wilgotnosc1 ? 0x02 : 0) | (c.wilgotnosc2 ? 0x04 : 0));
        s.radiowe[numer] = r;
    });
}

std::optional<Odpowiedz> ModelPavonaPlus::odpowiedz(const QByteArray& z) {
    // The CRC is taken over the whole frame, its own CRC bytes included, which gives 0 when
    // nothing is damaged.
    if (z.size() < 7 || CRC16Modbus(z, static_cast<uint16_t>(z.size())) != 0) return std::nullopt;
    if (((U8(z, 3) << 8) | U8(z, 4)) != z.size()) return std::nullopt;
    const uint8_t adres = U8(z, 0);
    if (adres != adres_ && adres != AdresSerwisowy) return std::nullopt;
    std::unique_lock l(blokada_);
    // Only intact requests to one of the two addresses use up the silence: with 3 left, three go
    // unanswered and the fourth is handled.
    if (stan_.pozostalaCisza > 0) {
        --stan_.pozostalaCisza;
        return std::nullopt;
    }
    if (auto o = wlasna(adres, U8(z, 1), U8(z, 2), z.mid(5, z.size() - 7))) return o;
    // wlasna needs the lock because it reads and changes stan_; the Omnibloc model guards its own
    // state, so the lock is released first.
    l.unlock();
    return omni_->odpowiedz(z);
}

std::optional<Odpowiedz> ModelPavonaPlus::wlasna(uint8_t adres, uint8_t f, uint8_t sub, const QByteArray& dane) {
    StanPavonaPlus& s = stan_;
    if (adres == AdresSerwisowy) {
        // The service address takes the clear (and, through the model underneath, identification).
        if (f == 'G' && sub == 0x0D) {
            // Only the slots are emptied. Names, limits and intervals stay in czujniki, so a
            // sensor that is switched on can rejoin at a table read during a search.
            s.sloty.fill(0xFFFF);
            omni_->zmien([](StanOmnibloc& o) {
                o.numerRejestracji = 0;
                o.rekordy.clear();
                ++o.ileKasowan;
            });
            return DlugoscN(adres, 'G', sub, {}, 7);
        }
        return std::nullopt;
    }
    const int nr = Numer16(dane);
    if (f == 'F') {
        switch (sub) {
        case 0x31: {
            if (s.bladOdczytuTabeli) return Cisza();
            // Sensors switched on join the table while the recorder searches.
            if (s.szukanieCzujnikow)
                for (auto& [numer, c] : s.czujniki)
                    if (c.wlaczony) dodajDoTabeli(numer);
            QByteArray d;
            // The 64 slots take 128 of the 160 data bytes, high byte first; the rest stays zero.
            for (uint16_t w : s.sloty) d.append(char(w >> 8)).append(char(w & 0xFF));
            return DlugoscN(adres, 'F', sub, d, 167);
        }
        case 0xF8: {
            const auto it = s.czujniki.find(nr);
            if (it == s.czujniki.end()) return Cisza();
            return DlugoscN(adres, 'F', sub, QByteArray(1, char(it->second.interwal & 0xFF)), 8);
        }
        case '2': {
            const auto it = s.czujniki.find(nr);
            if (it == s.czujniki.end() || it->second.nazwa.isEmpty()) return Cisza();
            return DlugoscN(adres, 'F', sub, it->second.nazwa.left(17), 24);
        }
        case 'a':
        case 'b':
        case 'c': {
            const auto it = s.czujniki.find(nr);
            // Limits never written are not answered (a sensor the recorder knows nothing about).
            if (it == s.czujniki.end() || !it->second.limity.count(sub)) return Cisza();
            return DlugoscN(adres, 'F', sub, it->second.limity.at(sub), 28);
        }
        case 0xFA: {
            uint8_t st = 0;
            // With ilePytanPANID = 2 the polls after a start answer 1, 1, then 2 from there on.
            // Before any start the counter is -1 and the answer 0.
            if (s.pozostaloPytanPANID > 0) {
                --s.pozostaloPytanPANID;
                st = 1;
            } else if (s.pozostaloPytanPANID == 0) {
                st = 2;
            }
            return DlugoscN(adres, 'F', sub, QByteArray(1, char(st)), 12);
        }
        default: return std::nullopt;
        }
    }
    if (f == 'G') {
        switch (sub) {
        case 0xFC:
            s.nazwa = dane;
            return DlugoscN(adres, 'G', sub, dane, 39);
        case 'a':
        case 'b':
        case 'c': {
            // Two bytes of sensor number and 18 of limits. The write creates a missing sensor
            // entry, but with wlaczony false, so it does not join the table by itself.
            if (dane.size() != 20) return Cisza();
            s.czujniki[nr].limity[sub] = dane.mid(2);
            return DlugoscN(adres, 'G', sub, dane, 27);
        }
        case 0xFA:
            s.pozostaloPytanPANID = s.ilePytanPANID;
            return DlugoscN(adres, 'G', sub, {}, 7);
        case 0xFB:
            s.szukanieCzujnikow = true;
            return DlugoscN(adres, 'G', sub, {}, 7);
        case 0xF9:
            s.szukanieCzujnikow = false;
            return DlugoscN(adres, 'G', sub, {}, 7);
        case 0xF6:
            s.trybSzukania = dane.isEmpty() ? 0 : U8(dane, 0);
            // Mode 1 also starts the sensor search; mode 0 does not stop one that is running,
            // which takes 0xF9.
            if (s.trybSzukania == 1) s.szukanieCzujnikow = true;
            return DlugoscN(adres, 'G', sub, dane, 8);
        case 0x31:
            // Radio configuration: the recording interval in bytes 8 and 9 of the data, low byte first.
            if (dane.size() >= 12 && s.czujniki.count(nr))
                s.czujniki[nr].interwal = static_cast<uint16_t>(U8(dane, 10) | (U8(dane, 11) << 8));
            // The interval is only noted here for read 0xF8; the empty result lets the Omnibloc
            // model handle the same write.
            return std::nullopt;
        case 0x34:
            if (s.czujniki.count(nr)) s.czujniki[nr].nazwa = dane.mid(2);
            return std::nullopt;
        case 0x55:
            if (!s.pinKarty.isEmpty() && dane != s.pinKarty) return Cisza();
            return std::nullopt;
        default: return std::nullopt;
        }
    }
    if (f == 'J') {
        switch (sub) {
        case 0x0A:
            ++s.ileRestartow;
            // The restart request has already passed the silence check, so it is still answered
            // and the silence begins with the next one.
            s.pozostalaCisza = s.ciszaPoRestarcie;
            if (s.statusLANPoRestarcie >= 0) s.statusLAN = static_cast<uint8_t>(s.statusLANPoRestarcie);
            return DlugoscN(adres, 'J', sub, {}, 9);
        case 'B': {
            QByteArray d;
            d.append(char(s.statusLAN)).append(char(s.typSMS));
            return DlugoscN(adres, 'J', sub, d, 13);
        }
        case 'C':
            ++s.ileSMSTestowych;
            return DlugoscN(adres, 'J', sub, {}, 9);
        case 0x0C:
            if (s.bladOdczytuGSM) return Cisza();
            return std::nullopt;
        case 0x02:
            if (s.bladOdczytuETH) return Cisza();
            return std::nullopt;
        case 0x0D:
            // The image's 512 bytes include its own CRC, so a sound image checks to 0 and goes on
            // to the Omnibloc model. A wrong length is counted as refused too.
            if (dane.size() != 512 || CRC16Modbus(dane, 512) != 0) {
                ++s.odrzuconeGSM;
                return Cisza();
            }
            return std::nullopt;
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace devsim
