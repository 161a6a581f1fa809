/*
 * Plays an Omnibloc controller: odpowiedz checks a request frame, strips it to its data and hands
 * it to odczyt ('F'), zapis ('G') or funkcjaJ ('J'). These share stan_ under the lock odpowiedz
 * takes, so writes show up in later reads, while sectors come from a PamiecSektorow that several
 * controllers may share. Answers are either built field by field or brought to a fixed length by
 * DlugoscN. A nullopt means silence, which lets ModelZlozony offer the request to its next model.
 */
#include "modelomnibloc.h"

#include "crc16modbus.h"

namespace devsim {

namespace {
uint8_t U8(const QByteArray& b, int i) { return static_cast<uint8_t>(b[i]); }
void Dodaj16(QByteArray& b, uint16_t w) { b.append(char(w >> 8)).append(char(w & 0xFF)); }
void Dodaj32(QByteArray& b, uint32_t w) {
    Dodaj16(b, uint16_t(w >> 16));
    Dodaj16(b, uint16_t(w & 0xFFFF));
}
// Lowest byte first, unlike Dodaj32: 0x01020304 gives 04 03 02 01. Only the identification answer
// uses this order.
void Dodaj32OdNizszego(QByteArray& b, uint32_t w) {
    for (int i = 0; i < 4; ++i) b.append(char((w >> (8 * i)) & 0xFF));
}
Odpowiedz Z(const QByteArray& bajty) {
    Odpowiedz o;
    o.bajty = bajty;
    return o;
}
// An answer of n bytes whose data part starts with the given bytes (cut or padded with 0x00).
Odpowiedz DlugoscN(uint8_t adres, uint8_t f, uint8_t sub, const QByteArray& dane, int n) {
    // n counts the whole frame; 7 of its bytes are address, function, sub-function, two of length
    // and two of CRC. So n = 8 leaves one data byte and n = 7 none.
    QByteArray d = dane.left(n - 7);
    d.append(QByteArray(n - 7 - d.size(), '\0'));
    return Z(Ramka(adres, f, sub, d));
}
// Data too short for a number gives -1, which a two-byte number (0 to 65535) can never be, so
// lookups with it do not hit a sensor numbered that way.
int Numer16(const QByteArray& d) { return d.size() >= 2 ? (U8(d, 0) << 8) | U8(d, 1) : -1; }

constexpr uint8_t AdresIdentyfikacji = 246;
}  // namespace

// Content that follows from the number alone, so a reader can be checked without storing records.
// The number fills bytes 0 to 3, highest first; for record 2, byte 4 is 14 + 4 = 18 and byte 63 is
// 77.
QByteArray WzorRekorduOmnibloc(uint32_t numer) {
    QByteArray d;
    Dodaj32(d, numer);
    for (int i = 4; i < 64; ++i) d.append(char((numer * 7u + uint32_t(i)) & 0xFF));
    return d;
}

// A null pointer gives the controller a sector memory of its own; passing the same one to several
// controllers makes them serve the same sectors.
ModelOmnibloc::ModelOmnibloc(int adres, std::shared_ptr<PamiecSektorow> pamiec)
    : adres_(adres), pamiec_(pamiec ? std::move(pamiec) : std::make_shared<PamiecSektorow>()) {}

StanOmnibloc ModelOmnibloc::stan() const {
    std::lock_guard l(blokada_);
    return stan_;
}

std::optional<Odpowiedz> ModelOmnibloc::odpowiedz(const QByteArray& z) {
    // A damaged request, or one whose length field does not match, is not answered.
    if (z.size() < 7 || CRC16Modbus(z, static_cast<uint16_t>(z.size())) != 0) return std::nullopt;
    // The length field, high byte first, covers the whole frame with its CRC, so a request without
    // data states 7.
    if (((U8(z, 3) << 8) | U8(z, 4)) != z.size()) return std::nullopt;
    const uint8_t adres = U8(z, 0);
    const uint8_t f = U8(z, 1);
    const uint8_t sub = U8(z, 2);
    const QByteArray dane = z.mid(5, z.size() - 7);
    // Taken once here for the handlers, which use stan_ without locking it themselves.
    std::lock_guard l(blokada_);
    // At address 246 a controller with another address answers identification only, and the answer
    // carries 246, not its own address. One whose own address is 246 goes on to the full set of
    // functions.
    if (adres == AdresIdentyfikacji && adres != adres_)
        return f == 'J' && (sub == 0x00 || sub == 0xAB) ? funkcjaJ(adres, sub, dane) : std::nullopt;
    if (adres != adres_) return std::nullopt;
    switch (f) {
    case 'F': return odczyt(adres, sub, dane);
    case 'G': return zapis(adres, sub, dane);
    case 'J': return funkcjaJ(adres, sub, dane);
    default: return std::nullopt;
    }
}

std::optional<Odpowiedz> ModelOmnibloc::odczyt(uint8_t adres, uint8_t sub, const QByteArray& dane) {
    StanOmnibloc& s = stan_;
    QByteArray d;
    switch (sub) {
    case 0x30: {
        const auto it = s.radiowe.find(Numer16(dane));
        // The size is checked as well as the lookup, because Numer16 ignores bytes after the
        // second.
        if (dane.size() != 2 || it == s.radiowe.end()) return std::nullopt;
        const CzujnikRadiowyOmnibloc& c = it->second;
        d.append(char(c.dodatkowy2)).append(char(c.flagaBledu));
        Dodaj16(d, uint16_t(c.wartosc2));
        Dodaj16(d, uint16_t(c.wartosc));
        d.append(char(c.dodatkowy));
        Dodaj16(d, c.wiekMinut);
        // The zero bytes here and below hold the places of fields that are not modelled; leaving
        // one out would shift what follows. The data part is 26 bytes long.
        d.append(2, '\0');
        d.append(char(c.sygnal)).append(char(c.bateria)).append(char(c.flagi)).append(char(c.rodzaj));
        d.append(3, '\0');
        Dodaj32(d, uint32_t(c.licznik));
        d.append('\0');
        d.append(char((c.rekord >> 16) & 0xFF)).append(char((c.rekord >> 8) & 0xFF)).append(char(c.rekord & 0xFF));
        return Z(Ramka(adres, 'F', sub, d));
    }
    case 0x15: {
        const auto it = s.przewodowe.find(Numer16(dane));
        if (dane.size() != 2 || it == s.przewodowe.end()) return std::nullopt;
        const CzujnikPrzewodowyOmnibloc& c = it->second;
        d.append('\0');
        Dodaj16(d, uint16_t(c.temperatura));
        Dodaj16(d, uint16_t(c.wilgotnosc));
        d.append('\0').append(char(c.drzwi));
        for (uint8_t b : c.zegar) d.append(char(b));
        return Z(Ramka(adres, 'F', sub, d));
    }
    case 0x09:
        d.append('\0');
        // Only the low 24 bits are sent, highest first, after a zero byte: 70000 goes out as 00 01
        // 11 70.
        d.append(char((s.numerRejestracji >> 16) & 0xFF)).append(char((s.numerRejestracji >> 8) & 0xFF));
        d.append(char(s.numerRejestracji & 0xFF));
        return Z(Ramka(adres, 'F', sub, d));
    case 0x0C: {
        if (dane.size() != 4) return std::nullopt;
        const uint32_t n = (uint32_t(U8(dane, 0)) << 24) | (uint32_t(U8(dane, 1)) << 16) |
                           (uint32_t(U8(dane, 2)) << 8) | U8(dane, 3);
        const auto it = s.rekordy.find(n);
        // The requested number is repeated before the content. A record that was not stored gets
        // the pattern, so no number is left unanswered.
        return Z(Ramka(adres, 'F', sub, dane + (it != s.rekordy.end() ? it->second : WzorRekorduOmnibloc(n))));
    }
    case 0x60: {
        // SektorZadania takes a whole request frame, so the frame is rebuilt from its parts; a
        // negative result means no sector and no answer.
        const int64_t n = SektorZadania(Ramka(adres, 'F', sub, dane));
        if (n < 0) return std::nullopt;
        return Z(OdpowiedzSektora(adres, uint32_t(n), pamiec_->sektor(uint32_t(n))));
    }
    case 0x05: return DlugoscN(adres, 'F', sub, s.wezly, 263);
    case 0x31: return DlugoscN(adres, 'F', sub, s.tabelaRadio, 167);
    case 0x14: {
        const auto it = s.przewodowe.find(Numer16(dane));
        if (it == s.przewodowe.end()) return std::nullopt;
        return DlugoscN(adres, 'F', sub, QByteArray(1, char(it->second.interwal)), 8);
    }
    case 0x57: return DlugoscN(adres, 'F', sub, QByteArray(1, char(s.stanSIM)), 8);
    case 0x04:
        for (uint8_t b : s.zegar) d.append(char(b));
        return Z(Ramka(adres, 'F', sub, d));
    case 0x56: return DlugoscN(adres, 'F', sub, s.centrumSMS, 19);
    case 0x58: return DlugoscN(adres, 'F', sub, QByteArray(1, char(s.poziomGSM)), 8);
    default: return std::nullopt;
    }
}

std::optional<Odpowiedz> ModelOmnibloc::zapis(uint8_t adres, uint8_t sub, const QByteArray& dane) {
    StanOmnibloc& s = stan_;
    // Answer length of each write.
    static const std::map<uint8_t, int> dlugosci = {
        {0x26, 11}, {0x29, 10}, {0x27, 13}, {0x28, 13}, {0x50, 21}, {0x0C, 10}, {0x25, 10}, {0x32, 10}, {0x20, 25},
        {0x34, 7},  {0x31, 10}, {0x21, 10}, {0x23, 8},  {0x22, 9},  {0x30, 9},  {0x0D, 7},  {0x55, 11}, {0x56, 19}};
    if (sub == 0x04) {
        if (dane.size() != 6) return std::nullopt;
        for (int i = 0; i < 6; ++i) s.zegar[size_t(i)] = U8(dane, i);
        QByteArray d;
        for (uint8_t b : s.zegar) d.append(char(b));
        // Spoils only the answer; the clock in the state keeps the month that was written.
        if (s.zlyZegar) d[1] = '\0';  // month 0
        return Z(Ramka(adres, 'G', sub, d));
    }
    const auto dl = dlugosci.find(sub);
    if (dl == dlugosci.end()) return std::nullopt;
    // Recorded before the content is looked at, so a write without further effect is kept too.
    // Only the latest data of each sub-function remains.
    s.zapisy[sub] = dane;
    const int nr = Numer16(dane);
    switch (sub) {
    case 0x21:
        // count() keeps operator[] from creating a sensor for an unknown number. The answer is the
        // same whether or not the interval was taken.
        if (s.przewodowe.count(nr) && dane.size() == 3) s.przewodowe[nr].interwal = U8(dane, 2);
        break;
    case 0x22: s.przewodowe.erase(nr); break;
    case 0x30: s.radiowe.erase(nr); break;
    case 0x23:
        if (!dane.isEmpty()) s.jednostka = U8(dane, 0);
        break;
    case 0x0D:
        s.numerRejestracji = 0;
        // With the stored records gone, reading them (0x0C of 'F') falls back to the pattern.
        s.rekordy.clear();
        ++s.ileKasowan;
        break;
    case 0x55:
        // The PIN is not compared with anything; whatever arrives is kept and the SIM state
        // becomes 4.
        s.pin = dane;
        s.stanSIM = 4;
        break;
    case 0x56: s.centrumSMS = dane; break;
    default: break;
    }
    // The answer repeats the written data, cut or padded to the listed length: 0x23, with 8,
    // returns one byte and 0x34, with 7, none.
    return DlugoscN(adres, 'G', sub, dane, dl->second);
}

std::optional<Odpowiedz> ModelOmnibloc::funkcjaJ(uint8_t adres, uint8_t sub, const QByteArray& dane) {
    StanOmnibloc& s = stan_;
    switch (sub) {
    case 0x00:
    case 0xAB: {
        // Each kind of controller answers its own identification request only.
        if ((sub == 0xAB) != (s.typ == 14)) return std::nullopt;
        QByteArray d = "Ok";
        Dodaj32OdNizszego(d, s.numerSeryjny);
        Dodaj32OdNizszego(d, s.wersja);
        return Z(Ramka(adres, 'J', sub, d));
    }
    case 0x02: return DlugoscN(adres, 'J', sub, s.eth, 227);
    case 0x03:
        // 220 data bytes and the 7 around them make the 227 of the answer, so the block comes back
        // whole; another length changes nothing. The 512-byte block below follows the same rule
        // with 519.
        if (dane.size() != 220) return std::nullopt;
        s.eth = dane;
        return DlugoscN(adres, 'J', sub, dane, 227);
    case 0x0C: return DlugoscN(adres, 'J', sub, s.gsm, 519);
    case 0x0D:
        if (dane.size() != 512) return std::nullopt;
        s.gsm = dane;
        return DlugoscN(adres, 'J', sub, dane, 519);
    default: return std::nullopt;
    }
}

std::optional<Odpowiedz> ModelZlozony::odpowiedz(const QByteArray& zadanie) {
    // The order of the models matters: the first answer wins and later models do not see the
    // request, while a silent model has still processed it.
    for (const auto& m : modele_)
        if (auto o = m->odpowiedz(zadanie)) return o;
    return std::nullopt;
}

}  // namespace devsim
