/*
 * Exchanges settings, clock, current values, recordings and type with KRD recorders, using one of
 * two framings that the caller picks with tolverybus. When it is false, a single frame with
 * address, function and CRC goes through WymianaModbus. When it is true, a 15-byte command frame
 * names a memory address, and a write then sends its bytes in a second frame after a pause.
 * Current values and settings read the second way get a three-byte lead, so the same decoders fit
 * both framings. The decoders and encoders work on byte arrays alone and need no connection.
 */
#include "komendykrd.h"

#include "crc16modbus.h"
#include "czekajms.h"
#include "wymianakomendy.h"
#include "zegar.h"

namespace {

// One command frame and its answer: the check byte, and for a read the data and their check.
KodWynikuKomunikacji Komenda(TFkomunikacja& k, uint8_t adres, uint32_t adresPamieci, uint16_t ile, uint8_t operacja,
                             const TParamTrans& trans, QByteArray& odp) {
    // A write command is answered by the check byte alone. Any other operation returns a check
    // byte, the data and a closing check byte, so a 32-byte read waits for 34 bytes.
    const int dlugosc = operacja == KRD::Zapis ? 1 : ile + 2;
    int odebrano = 0;
    return k.WyslijRamkeKRD(ZbudujRamkeKRD(adres, adresPamieci, ile, operacja), odp, dlugosc, odebrano, trans, false);
}

// Second half of a write: it makes sense only after Komenda has announced the address and the same
// byte count. The answer is one byte.
KodWynikuKomunikacji Dane(TFkomunikacja& k, const QByteArray& dane, const TParamTrans& trans) {
    QByteArray odp;
    int odebrano = 0;
    return k.WyslijRamkeKRD(RamkaDanychKRD(dane), odp, 1, odebrano, trans, true);
}

// A write of a few bytes: the command frame, the pause, the data frame.
KodWynikuKomunikacji Zapisz(TFkomunikacja& k, uint8_t adres, uint32_t adresPamieci, const QByteArray& dane,
                            const TParamTrans& trans, bool pauzaPoBledzie = false) {
    QByteArray odp;
    const KodWynikuKomunikacji w = Komenda(k, adres, adresPamieci, uint16_t(dane.size()), KRD::Zapis, trans, odp);
    // With pauzaPoBledzie the pause is kept even after a failed command frame, so whatever the
    // caller sends next is still spaced from it. The data frame is never sent after a failure.
    if (w != Kod::OK && !pauzaPoBledzie) return w;
    CzekajMs(KRD::PauzaMiedzyRamkamiMs);
    if (w != Kod::OK) return w;
    return Dane(k, dane, trans);
}

// dane is replaced only on success. The leading and closing check bytes are cut off: for ile = 16
// the answer has 18 bytes and bytes 1 to 16 are kept.
KodWynikuKomunikacji Czytaj(TFkomunikacja& k, uint8_t adres, uint32_t adresPamieci, uint16_t ile,
                            const TParamTrans& trans, QByteArray& dane) {
    QByteArray odp;
    const KodWynikuKomunikacji w = Komenda(k, adres, adresPamieci, ile, KRD::Odczyt, trans, odp);
    if (w == Kod::OK) dane = odp.mid(1, ile);
    return w;
}

// The recorders' Modbus framing: address, function, fields, CRC; no length field.
QByteArray RamkaModbus(uint8_t adres, uint8_t funkcja, const QByteArray& pola) {
    QByteArray r;
    r.append(char(adres)).append(char(funkcja)).append(pola);
    DodajCRC(r);
    return r;
}

// Register and count go high byte first: register 0x0030 with count 16 becomes 00 30 00 10. Each
// register brings two bytes, so the answer is 2 * ile + 5 bytes long with its three-byte header
// and CRC.
QByteArray OdczytRejestrow(uint8_t adres, uint16_t rejestr, uint16_t ile) {
    QByteArray p;
    p.append(char(rejestr >> 8)).append(char(rejestr & 0xFF)).append(char(ile >> 8)).append(char(ile & 0xFF));
    return RamkaModbus(adres, 0x04, p);
}

// A dlugosc of 0 marks commands with no fixed answer length to wait for (reset, clock and settings
// writes) and also turns on the last argument of WyslijRamke.
KodWynikuKomunikacji WymianaModbus(TFkomunikacja& k, const QByteArray& ramka, int dlugosc, QByteArray& odp,
                                   const TParamTrans& trans) {
    int odebrano = 0;
    return k.WyslijRamke(ramka, odp, dlugosc, odebrano, trans, dlugosc == 0);
}

}  // namespace

// XOR of at most n bytes, stopping early if tekst is shorter. Bit 5 is then forced on, so the
// result is never 0: bytes 01 and 02 give 03, sent as 23 hex, and no bytes at all give 20 hex.
uint8_t SumaXor(int n, const QByteArray& tekst) {
    uint8_t s = 0;
    for (int i = 0; i < n && i < tekst.size(); ++i) s ^= Bajt(tekst, i);
    return s | 0x20;
}

// The address is followed by its complement (01 by FE), and the memory address and count go high
// byte first. Bytes 3, 4 and 9 to 11 stay zero but still lie under the check byte, which must be
// computed last because it covers the 14 bytes before it.
QByteArray ZbudujRamkeKRD(uint8_t adres, uint32_t adresPamieci, uint16_t ile, uint8_t operacja) {
    QByteArray r(15, '\0');
    r[0] = char(adres);
    r[1] = char(adres ^ 0xFF);
    r[2] = char(operacja);
    r[5] = char(adresPamieci >> 24);
    r[6] = char(adresPamieci >> 16);
    r[7] = char(adresPamieci >> 8);
    r[8] = char(adresPamieci);
    r[12] = char(ile >> 8);
    r[13] = char(ile);
    r[14] = char(SumaXor(14, r));
    return r;
}

// The check covers the data only; the recorder's address is not repeated in this frame.
QByteArray RamkaDanychKRD(const QByteArray& dane) {
    QByteArray r = dane;
    r.append(char(SumaXor(int(dane.size()), dane)));
    return r;
}

// Parameters 0 to 29 take two bytes each, those from 30 on one byte each. Parameter 30 lands at
// 0x023C, the address where ZapiszSetupKRD starts its second part.
uint32_t AdresParametruKRD(int nr) {
    return nr < 30 ? KRD::AdresSetupu + 2 * uint32_t(nr) : 0x021E + uint32_t(nr);
}

// Channels are numbered from 1 and take four bytes each after a three-byte lead, so channel 2
// starts at byte 7. A channel outside 1 to 8 or a short answer sets both values to BrakKomunikacji
// and leaves the door flags and reading time alone.
KodWynikuKomunikacji DekodujOdczytKRD(int kanal, TDaneQVT& d, const QByteArray& odp, int) {
    const int od = 3 + 4 * (kanal - 1);
    if (kanal < 1 || kanal > 8 || odp.size() < od + 4) {
        d.temperatura = Wartosci::BrakKomunikacji;
        d.wilg = Wartosci::BrakKomunikacji;
        return Kod::KrotkaOdpowiedz;
    }
    d.Drzwi = false;
    d.Drzwi2 = false;
    d.zmianaDrzwi = false;
    d.PokazacDrzwi = false;
    const uint8_t czwarty = Bajt(odp, od + 3);
    // 0x40 in the top byte marks an absent channel and must be tested before the number is built;
    // otherwise it would count as magnitude and, with the other bytes zero, give 1073741.824.
    if (czwarty == 0x40) {
        d.temperatura = Wartosci::BrakKanalu;
    } else {
        // The value is sign and magnitude in thousandths, low byte first, not two's complement: 39
        // 30 00 80 is 12345 with the sign bit set, giving -12.345.
        const uint32_t modul =
            uint32_t(Bajt(odp, od)) | uint32_t(Bajt(odp, od + 1)) << 8 | uint32_t(Bajt(odp, od + 2)) << 16 |
            uint32_t(czwarty & 0x7F) << 24;
        d.temperatura = (czwarty & 0x80 ? -1.0 : 1.0) * modul / 1000.0;
    }
    d.wilg = Wartosci::BrakKanalu;
    d.czas_odczytu = Zegar::teraz();
    return Kod::OK;
}

// Each field is two digits, units first, from seconds up to the year: bytes 5, 3 mean 35. Only the
// low four bits count, so ASCII digits decode the same as plain ones. Fewer than 12 bytes from od
// gives false with czas untouched.
bool DekodujCzasKRD(const QByteArray& b, int od, QDateTime& czas) {
    if (od < 0 || b.size() < od + 12) return false;
    auto para = [&](int i) { return (Bajt(b, od + i) & 0x0F) + 10 * (Bajt(b, od + i + 1) & 0x0F); };
    return ZlozCzas(para(10), para(8), para(6), para(4), para(2), para(0), czas);
}

// Inverse of DekodujCzasKRD: 12 plain digit values, not ASCII, units before tens. The year keeps
// two digits, so 2024 is sent as 4, 2.
QByteArray CyfryCzasuKRD(const QDateTime& czas) {
    const QDate d = czas.date();
    const QTime t = czas.time();
    const int pola[6] = {t.second(), t.minute(), t.hour(), d.day(), d.month(), d.year() - 2000};
    QByteArray c;
    for (int p : pola) c.append(char(p % 10)).append(char((p / 10) % 10));
    return c;
}

// Thirty words, low byte first, start at byte 3; single-byte parameters follow from byte 63, right
// after the last word. Entries beyond the end of a short answer keep their old values, and a word
// cut in half gets a zero high byte.
void DekodujFunkcjeKRD(const QByteArray& odp, TFunkcjeKRD& f) {
    for (int i = 0; i < 30; ++i) {
        const int j = 3 + 2 * i;
        if (j >= odp.size()) continue;
        const int hi = j + 1 < odp.size() ? Bajt(odp, j + 1) : 0;
        f.F[i] = int16_t(Bajt(odp, j) + 256 * hi);
    }
    for (int i = 30; i < 100; ++i) {
        const int j = 33 + i;
        if (j < odp.size()) f.F[i] = int16_t(Bajt(odp, j));
    }
}

// Builds the 130-byte image without the three-byte lead that DekodujFunkcjeKRD skips. From
// parameter 30 on only the low byte survives: 300 is stored as 44.
QByteArray KodujFunkcjeKRD(const TFunkcjeKRD& f) {
    QByteArray r;
    for (int i = 0; i < 30; ++i) r.append(char(uint16_t(f.F[i]) & 0xFF)).append(char(uint16_t(f.F[i]) >> 8));
    for (int i = 30; i < 100; ++i) r.append(char(f.F[i] & 0xFF));
    return r;
}

KodWynikuKomunikacji ResetujKRD(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans, bool tolverybus) {
    if (!tolverybus) {
        QByteArray odp;
        return WymianaModbus(k, RamkaModbus(adres, 'D', {}), 0, odp, trans);
    }
    return Zapisz(k, adres, KRD::AdresSterowania, QByteArray(1, char(3)), trans);
}

// The two framings differ in form and order: function 'A' takes binary values from the year down
// to the second, while the memory write takes decimal digits from the second up.
KodWynikuKomunikacji ZapiszCzasKRD(TFkomunikacja& k, const QDateTime& czas, uint8_t adres, const TParamTrans& trans,
                                   bool tolverybus) {
    if (!tolverybus) {
        const QDate d = czas.date();
        const QTime t = czas.time();
        QByteArray p;
        p.append(char(d.year() - 2000)).append(char(d.month())).append(char(d.day()));
        p.append(char(t.hour())).append(char(t.minute())).append(char(t.second()));
        QByteArray odp;
        return WymianaModbus(k, RamkaModbus(adres, 'A', p), 0, odp, trans);
    }
    return Zapisz(k, adres, KRD::AdresZegara, CyfryCzasuKRD(czas), trans, true);
}

KodWynikuKomunikacji OdczytajCzasKRD(TFkomunikacja& k, QDateTime& czas, uint8_t adres, const TParamTrans& trans,
                                     bool tolverybus) {
    if (!tolverybus) {
        QByteArray odp;
        const KodWynikuKomunikacji w = WymianaModbus(k, OdczytRejestrow(adres, 0x0000, 3), 11, odp, trans);
        if (w != Kod::OK) return w;
        // Second, minute, hour, day, month, year - 2000 from byte 3.
        const bool dobry =
            ZlozCzas(Bajt(odp, 8), Bajt(odp, 7), Bajt(odp, 6), Bajt(odp, 5), Bajt(odp, 4), Bajt(odp, 3), czas);
        return dobry ? Kod::OK : Kod::ZlyZegar;
    }
    QByteArray dane;
    // Sixteen bytes are read, but the decoder uses only the first 12.
    const KodWynikuKomunikacji w = Czytaj(k, adres, KRD::AdresZegara, 16, trans, dane);
    if (w != Kod::OK) return w;
    return DekodujCzasKRD(dane, 0, czas) ? Kod::OK : Kod::ZlyZegar;
}

KodWynikuKomunikacji OdczytajBiezaceKRD(TFkomunikacja& k, QByteArray& odp, uint8_t adres, const TParamTrans& trans,
                                        bool tolverybus) {
    if (!tolverybus) return WymianaModbus(k, OdczytRejestrow(adres, 0x0030, 16), 37, odp, trans);
    QByteArray dane;
    const KodWynikuKomunikacji w = Czytaj(k, adres, KRD::AdresBiezacych, 32, trans, dane);
    // The three bytes stand in for the header so that DekodujOdczytKRD finds channel 1 at byte 3;
    // their values are not checked there. No CRC is added: the 35 bytes end exactly with channel
    // 8. The explicit length is needed because the literal contains a zero byte.
    if (w == Kod::OK) odp = QByteArray("\x01\x04\x00", 3) + dane;
    return w;
}

// Two bytes are fetched whatever the parameter, but from 30 on only the first is used. Words come
// out unsigned: FF FF gives 65535, where DekodujFunkcjeKRD casts the same bytes to -1. wartosc
// changes only on success.
KodWynikuKomunikacji CzytajFunkcjeKRD(TFkomunikacja& k, int32_t& wartosc, int nr, uint8_t adres,
                                      const TParamTrans& trans, bool tolverybus) {
    QByteArray dane;
    if (!tolverybus) {
        QByteArray odp;
        const KodWynikuKomunikacji w =
            WymianaModbus(k, OdczytRejestrow(adres, uint16_t(AdresParametruKRD(nr)), 1), 7, odp, trans);
        if (w == Kod::OK) wartosc = nr < 30 ? Bajt(odp, 3) + 256 * Bajt(odp, 4) : Bajt(odp, 3);
        return w;
    }
    const KodWynikuKomunikacji w = Czytaj(k, adres, AdresParametruKRD(nr), 2, trans, dane);
    if (w == Kod::OK) wartosc = nr < 30 ? Bajt(dane, 0) + 256 * Bajt(dane, 1) : Bajt(dane, 0);
    return w;
}

KodWynikuKomunikacji OdczytajSetupKRD(TFkomunikacja& k, QByteArray& odp, uint8_t adres, const TParamTrans& trans,
                                      bool tolverybus) {
    if (!tolverybus) return WymianaModbus(k, OdczytRejestrow(adres, 0x0200, 64), 133, odp, trans);
    QByteArray a;
    // Komenda is called directly because Czytaj would strip the leading check byte. Here that byte
    // fills the third header place after the address and 0x04, so the data start at byte 3 as
    // DekodujFunkcjeKRD expects.
    const KodWynikuKomunikacji w =
        Komenda(k, adres, KRD::AdresSetupu, KRD::DlugoscSetupu, KRD::Odczyt, trans, a);
    if (w == Kod::OK) odp = QByteArray(1, char(adres)) + char(0x04) + a;
    return w;
}

KodWynikuKomunikacji ZapiszSetupKRD(TFkomunikacja& k, const QByteArray& obraz, uint8_t adres,
                                    const TParamTrans& trans, bool tolverybus) {
    const QByteArray o = PoleStalejDlugosci(obraz, KRD::DlugoscSetupu, KrotkieDane::Dopelnij).value();
    if (!tolverybus) {
        QByteArray odp;
        return WymianaModbus(k, RamkaModbus(adres, 'C', o), 0, odp, trans);
    }
    // The image is split where the parameter size changes: 60 bytes hold the thirty words, the
    // next 70 the single-byte parameters. Zapisz pauses only between its own two frames, so
    // successive writes need a pause here too. The control byte goes last, only after both parts
    // succeed; a failure in the second leaves the first already sent.
    KodWynikuKomunikacji w = Zapisz(k, adres, KRD::AdresSetupu, o.left(60), trans);
    if (w != Kod::OK) return w;
    CzekajMs(KRD::PauzaMiedzyRamkamiMs);
    w = Zapisz(k, adres, 0x023C, o.mid(60, 70), trans);
    if (w != Kod::OK) return w;
    CzekajMs(KRD::PauzaMiedzyRamkamiMs);
    return Zapisz(k, adres, KRD::AdresSterowania, QByteArray(1, char(1)), trans);
}

// Works only with tolverybus; otherwise it returns BrakOdpowiedzi without sending anything. blok
// is filled only if both the switch to recordings access and the read succeed.
KodWynikuKomunikacji RejestryRejestracjeKRD(TFkomunikacja& k, QByteArray& blok, uint8_t adres,
                                            uint32_t adresPamieci, bool tolverybus, const TParamTrans& trans) {
    if (!tolverybus) return Kod::BrakOdpowiedzi;
    KodWynikuKomunikacji w = Zapisz(k, adres, KRD::AdresDostepuRejestracji, QByteArray(1, char(1)), trans);
    if (w == Kod::OK) {
        CzekajMs(KRD::PauzaMiedzyRamkamiMs);
        w = Czytaj(k, adres, adresPamieci, KRD::DlugoscBloku, trans, blok);
    }
    // The recorder must leave its recordings mode whatever happened, or it stops recording.
    CzekajMs(KRD::PauzaMiedzyRamkamiMs);
    // The result of this write is not passed on: w still tells the caller how the opening write or
    // the read went.
    Zapisz(k, adres, KRD::AdresDostepuRejestracji, QByteArray(1, char(0)), trans);
    return w;
}

// Uses its own operation code, answered like a read: four bytes for a count of 2. Byte 0 is the
// check byte, so the type is the first data byte; the second is ignored.
KodWynikuKomunikacji CzytajTYPKRD(TFkomunikacja& k, int32_t& typ, uint8_t adres, const TParamTrans& trans,
                                  bool tolverybus) {
    if (!tolverybus) return Kod::BrakOdpowiedzi;
    QByteArray odp;
    const KodWynikuKomunikacji w = Komenda(k, adres, KRD::AdresTypu, 2, KRD::TypUrzadzenia, trans, odp);
    if (w == Kod::OK) typ = Bajt(odp, 1);
    return w;
}
