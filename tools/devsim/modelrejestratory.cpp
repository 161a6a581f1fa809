/*
 * Plays several recording controllers on one line, each a Rejestrator found by its bus address.
 * odpowiedz checks the frame, then picks the answer by function, subcommand and controller type.
 * Page reads only move the przeczytane mark; the acknowledgement that follows erases the records
 * up to that mark. Most layouts are given as positions in the whole answer, so code that fills the
 * data part subtracts the five head bytes. The public methods that touch the devices take the
 * lock, and the private helpers rely on it being held.
 */
#include "modelrejestratory.h"

#include "crc16modbus.h"

#include <algorithm>

namespace devsim {

namespace {
// Without the cast a byte of 0x80 or more could turn negative where char is signed and spoil the
// shifts and comparisons.
uint8_t U8(const QByteArray& b, int i) { return static_cast<uint8_t>(b[i]); }
// High byte first; the value goes through uint16_t, so -2 is written as FF FE.
void Dodaj16(QByteArray& b, int16_t w) { b.append(char(uint16_t(w) >> 8)).append(char(uint16_t(w) & 0xFF)); }
// Overwrites four bytes in place, high byte first; i + 3 must lie inside the array.
void Wpisz32(QByteArray& b, int i, uint32_t v) {
    b[i] = char(v >> 24);
    b[i + 1] = char(v >> 16);
    b[i + 2] = char(v >> 8);
    b[i + 3] = char(v);
}
Odpowiedz Z(const QByteArray& bajty) {
    Odpowiedz o;
    o.bajty = bajty;
    return o;
}
// An answer of a fixed total length: head, data padded with zeros, CRC.
QByteArray Stala(int adres, int f, int sub, const QByteArray& dane, int dlugosc) {
    // Seven bytes are the frame's own, five of head and two of CRC, so a length of 100 leaves 93
    // for data.
    QByteArray d = dane.left(dlugosc - 7);
    d.append(QByteArray(dlugosc - 7 - d.size(), '\0'));
    return Ramka(adres, f, sub, d);
}
}  // namespace

void ModelRejestratory::dodaj(int adres, RodzajRejestratora rodzaj) {
    std::lock_guard l(blokada_);
    Rejestrator r;
    r.rodzaj = rodzaj;
    // The sizes are those of whole answers, head and CRC included; setup reads and writes
    // therefore start at byte 5.
    r.setup = QByteArray(rodzaj == RodzajRejestratora::QVDL ? 136 : rodzaj == RodzajRejestratora::QVSA ? 135 : 266,
                         '\x11');
    urzadzenia_[adres] = r;
}

Rejestrator ModelRejestratory::stan(int adres) const {
    std::lock_guard l(blokada_);
    // Returns a copy, so the caller can inspect it without the lock; an address never added makes
    // at() throw.
    return urzadzenia_.at(adres);
}

QByteArray ModelRejestratory::RekordQVDL(int rok, int mies, int dzien, int godz, int min, int16_t w1, int16_t w2,
                                         bool drzwi, bool pominac) {
    QByteArray r;
    r.append(char(dzien & 0x3F));
    // The month is split over two bytes: its top bit sits under the year, its low three bits above
    // the hour. October 2024 at 8 h gives 0x31 and 0x48.
    r.append(char(((rok - 2000) << 1) | ((mies >> 3) & 1)));
    r.append(char(((mies & 7) << 5) | (godz & 0x1F)));
    // pominac wins over drzwi. Minute 30 gives 0x9E with neither flag, 0x1E with drzwi and 0x5E
    // with pominac.
    r.append(char((pominac ? 0x40 : (drzwi ? 0x00 : 0x80)) | (min & 0x3F)));
    Dodaj16(r, w1);
    Dodaj16(r, w2);
    return r;
}

QByteArray ModelRejestratory::RekordQVSA(int rok, int mies, int dzien, int godz, int min, int16_t t1, int16_t t2,
                                         uint8_t h1, uint8_t v2) {
    QByteArray r;
    r.append(char(dzien)).append(char(rok - 2000)).append(char(mies)).append(char(godz)).append(char(min));
    Dodaj16(r, t1);
    Dodaj16(r, t2);
    r.append(char(h1)).append(char(v2));
    return r;
}

QByteArray ModelRejestratory::RekordFEROX02(int rodzaj, int rok, int mies, int dzien, int godz, int min, int sek,
                                            int16_t k1, int16_t k2, int16_t k3) {
    QByteArray r;
    r.append(char((rodzaj << 5) | (dzien & 0x1F)));
    r.append(char(rok - 2000));
    // The seconds fill spare bits: the low four go above the month, the upper two above the hour.
    // Second 45 in June at 8 h gives 0xD6 and 0x88.
    r.append(char(((sek & 0x0F) << 4) | (mies & 0x0F)));
    r.append(char(((sek >> 4 & 0x03) << 6) | (godz & 0x3F)));
    r.append(char(min));
    Dodaj16(r, k1);
    Dodaj16(r, k2);
    Dodaj16(r, k3);
    return r;
}

QByteArray ModelRejestratory::RekordFEROX70(int rodzaj, int rok, int mies, int dzien, int godz, int min, int sek,
                                            int16_t k1, int16_t k2, uint8_t stan) {
    // Unlike the FEROX02 record, the seconds have a byte of their own; two channels and a state
    // byte again bring the record to 11 bytes.
    QByteArray r;
    r.append(char((rodzaj << 5) | (dzien & 0x1F))).append(char(rok - 2000)).append(char(mies));
    r.append(char(godz)).append(char(min)).append(char(sek));
    Dodaj16(r, k1);
    Dodaj16(r, k2);
    r.append(char(stan));
    return r;
}

QByteArray ModelRejestratory::rejestryQVDL(const Rejestrator& r) const {
    QByteArray d(412 - 7, '\0');
    // Positions below count from the answer's first byte; the data start at 5.
    auto b = [&](int i) -> char& { return d[i - 5]; };
    for (int i = 0; i < 6; ++i) b(10 + i) = char(r.zegar[i]);
    b(17) = char(r.wersjaQVDL);
    // Door bits start set, and an open door clears its own: sensor 10 clears bit 1 of byte 23.
    for (int i = 22; i <= 25; ++i) b(i) = char(0xFF);
    for (const auto& [n, c] : r.czujniki) {
        // Other numbers would write outside their tables; sensor 32 already ends at byte 409, the
        // last one before the CRC.
        if (n < 1 || n > 32) continue;
        if (c.drzwiOtwarte) b(22 + (n - 1) / 8) = char(U8(d, 22 + (n - 1) / 8 - 5) & ~(1 << ((n - 1) % 8)));
        // The waiting amount is told in bytes, not records: three records give 24.
        const uint32_t bajty = uint32_t(c.rekordy.size()) * 8;
        for (int k = 0; k < 4; ++k) b(26 + 4 * (n - 1) + k) = char(bajty >> (24 - 8 * k));
        // Slots are eight bytes apart but only seven are filled; the eighth of sensor 32 would
        // fall on the CRC.
        const int o = 155 + 8 * (n - 1);
        b(o) = char(c.status);
        b(o + 1) = char(c.jednostka1);
        b(o + 2) = char(uint16_t(c.wartosc1) >> 8);
        b(o + 3) = char(c.wartosc1 & 0xFF);
        b(o + 4) = char(c.jednostka2);
        b(o + 5) = char(uint16_t(c.wartosc2) >> 8);
        b(o + 6) = char(c.wartosc2 & 0xFF);
    }
    return d;
}

// Builds page nr, counted from 0, with the first record at answer byte glowa. Places past the last
// record are filled with FF, so a page keeps its full length.
QByteArray ModelRejestratory::strona(const std::vector<QByteArray>& rekordy, int nr, int naStronie, int glowa,
                                     int dlugoscRekordu, int& przeczytane) const {
    QByteArray d(glowa - 5, '\0');
    for (int j = 0; j < naStronie; ++j) {
        const size_t i = size_t(nr) * naStronie + j;
        d.append(i < rekordy.size() ? rekordy[i] : QByteArray(dlugoscRekordu, '\xFF'));
    }
    // The mark only grows and stops at the record count. With 40 records and 33 on a page, page 0
    // sets 33, page 1 sets 40, and reading page 0 again leaves 40.
    przeczytane = std::max(przeczytane, std::min(int(rekordy.size()), (nr + 1) * naStronie));
    return d;
}

std::optional<Odpowiedz> ModelRejestratory::odpowiedz(const QByteArray& z) {
    // The size test comes first because the rest reads fixed positions. The CRC taken over the
    // frame with its own CRC bytes must be 0, and the length field must equal the whole frame's
    // size.
    if (z.size() < 7 || CRC16Modbus(z, uint16_t(z.size())) != 0 || ((U8(z, 3) << 8) | U8(z, 4)) != z.size())
        return std::nullopt;
    std::lock_guard l(blokada_);
    const auto it = urzadzenia_.find(U8(z, 0));
    if (it == urzadzenia_.end()) return std::nullopt;
    Rejestrator& r = it->second;
    const int a = U8(z, 0), f = U8(z, 1), s = U8(z, 2);
    const QByteArray dane = z.mid(5, z.size() - 7);
    const bool qvdl = r.rodzaj == RodzajRejestratora::QVDL;
    const bool ferox = r.rodzaj == RodzajRejestratora::FEROX02 || r.rodzaj == RodzajRejestratora::FEROX70;

    if (f == 'F' && s == 0x00) {
        if (qvdl) return Z(Ramka(a, f, s, rejestryQVDL(r)));
        if (r.rodzaj == RodzajRejestratora::QVSA) {
            QByteArray st = r.stan.mid(5, 72 - 7);
            Wpisz32(st, 28 - 5, uint32_t(r.rekordy.size()) * 11);
            // Answer bytes 22 to 27: the clock that the set-clock command sets.
            for (int i = 0; i < 6; ++i) st[22 - 5 + i] = char(r.zegar[size_t(i)]);
            return Z(Ramka(a, f, s, st));
        }
        QByteArray d;
        for (int16_t k : r.kanaly) Dodaj16(d, k);
        // Data byte 5 is the low byte of the third channel, which the door bits replace on this
        // type.
        if (r.rodzaj == RodzajRejestratora::FEROX70) d[5] = char(r.drzwi70);
        return Z(Ramka(a, f, s, d));
    }
    if (f == 'F' && s == 0x05 && !ferox) return Z(Stala(a, f, s, r.setup.mid(5), qvdl ? 136 : 135));
    if (f == 'G' && s == 0x05 && !ferox) {
        // Overwrites as many bytes as were sent; the rest of the image stays.
        r.setup.replace(5, int(dane.size()), dane);
        return Z(Ramka(a, f, s, {}));
    }
    if (f == 'G' && s == 0x06 && dane.size() == 6) {
        for (int i = 0; i < 6; ++i) r.zegar[i] = U8(dane, i);
        return Z(Ramka(a, f, s, {}));
    }
    if (qvdl && f == 'G' && (s == 0x0B || s == 0x0C || s == 0x12)) return Z(Ramka(a, f, s, {}));
    if (f == 'D' && s == 0x01) {
        const int nr = U8(dane, 2) << 8 | U8(dane, 3);
        ++r.odczytyStron;
        if (qvdl) {
            const int n = U8(dane, 4);
            auto c = r.czujniki.find(n);
            static const std::vector<QByteArray> pusto;
            // Takes the read mark for a sensor that does not exist, which is answered with a page
            // of FF.
            int nic = 0;
            QByteArray d = c == r.czujniki.end() ? strona(pusto, nr, 33, 10, 8, nic)
                                                 : strona(c->second.rekordy, nr, 33, 10, 8, c->second.przeczytane);
            d[4] = char(n);  // answer byte 9: the sensor
            return Z(Ramka(a, f, s, d));
        }
        return Z(Ramka(a, f, s, strona(r.rekordy, nr, 24, 9, 11, r.przeczytane)));
    }
    if (f == 'D' && s == 0x02) {
        // Neither the records nor the read mark change here, so a repeated acknowledgement can
        // still release the same records.
        if (r.potwierdzeniaBezOdpowiedzi > 0) {
            --r.potwierdzeniaBezOdpowiedzi;
            ++r.nieodpowiedziane;
            Odpowiedz o;
            o.cisza = true;
            return o;
        }
        ++r.potwierdzenia;
        int zwolnione = 0;
        if (qvdl) {
            // -1 stands for a request without a sensor number; it matches no sensor, and the
            // answer goes out with 0 records released.
            auto c = r.czujniki.find(dane.isEmpty() ? -1 : U8(dane, 0));
            if (c != r.czujniki.end()) {
                zwolnione = c->second.przeczytane;
                // Needs przeczytane to be no larger than the record count, so a test that shortens
                // rekordy through zmien must lower the mark too.
                c->second.rekordy.erase(c->second.rekordy.begin(), c->second.rekordy.begin() + c->second.przeczytane);
                // The remaining records move to the front and page numbers start over: after 33 of
                // 40 are released, the last seven are page 0.
                c->second.przeczytane = 0;
            }
        } else {
            zwolnione = r.przeczytane;
            r.rekordy.erase(r.rekordy.begin(), r.rekordy.begin() + r.przeczytane);
            r.przeczytane = 0;
        }
        r.zwolnione.push_back(zwolnione);
        return Z(Ramka(a, f, s, {}));
    }
    if (!ferox) return std::nullopt;
    if (f == 'F' && s == 0x37) return Z(Stala(a, f, s, r.status.mid(5), 100));
    if (f == 'F' && s == 0x1E) {
        QByteArray d;
        // This answer puts the day first, then year and month; the default clock goes out as 10,
        // 24, 6, 8, 30, 0.
        d.append(char(r.zegar[2])).append(char(r.zegar[0])).append(char(r.zegar[1]));
        d.append(char(r.zegar[3])).append(char(r.zegar[4])).append(char(r.zegar[5]));
        return Z(Ramka(a, f, s, d));
    }
    if (f == 'F' && s == 0x84) return Z(Stala(a, f, s, r.setup.mid(5), 266));
    if (f == 'G' && s == 0x84) {
        r.setup.replace(5, int(dane.size()), dane);
        return Z(Ramka(a, f, s, {}));
    }
    if (f == 'F' && s == 0x0A) return Z(Ramka(a, f, s, r.zadane));
    if (f == 'G' && s == 0x0A) {
        r.zadane = dane.left(6);
        return Z(Ramka(a, f, s, r.zadane));
    }
    if (f == 'G' && s == 0x0B) {
        ++r.kasowaniaAlarmu;
        return Z(Ramka(a, f, s, QByteArray(2, '\0')));
    }
    if (f == 'D' && s == 0x03) {
        const uint32_t n = uint32_t(r.rekordy.size()) * 11;
        QByteArray d;
        // Low byte first here, unlike the other counts: 300 records are 3300 bytes, sent as E4 0C
        // 00 00.
        d.append(char(n & 0xFF)).append(char(n >> 8 & 0xFF)).append(char(n >> 16 & 0xFF)).append(char(n >> 24));
        return Z(Ramka(a, f, s, d));
    }
    return std::nullopt;
}

}  // namespace devsim
