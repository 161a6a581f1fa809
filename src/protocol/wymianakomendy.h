#pragma once
// One command's exchange: hands the finished request to WyslijRamke once, waits for an answer of the
// command's length and, where the command asks for it, checks that the answer echoes the request's
// function code (7 otherwise).

#include "komunikacja.h"
#include "crc16modbus.h"
#include "rekordy.h"

inline KodWynikuKomunikacji WymianaKomendy(TFkomunikacja& k, const QByteArray& ramka, int dlugoscOdpowiedzi,
                                           QByteArray& odpowiedz, const TParamTrans& trans,
                                           bool echoFunkcji = false) {
    const TParamTrans kopia = trans;
    int odebrano = 0;
    KodWynikuKomunikacji wynik = k.WyslijRamke(ramka, odpowiedz, dlugoscOdpowiedzi, odebrano, kopia, false);
    if (wynik == Kod::OK && echoFunkcji && (odpowiedz.size() < 2 || odpowiedz[1] != ramka[1]))
        wynik = Kod::BrakEchaFunkcji;
    return wynik;
}

// Signed 16-bit big-endian word of an answer.
inline int16_t SlowoZeZnakiem(const QByteArray& b, int i) { return static_cast<int16_t>(Slowo(b, i)); }

// A temperature or humidity word in tenths; the raw value -3000 marks an absent channel.
inline double DziesiateLubBrakKanalu(int16_t surowa) {
    return surowa == -3000 ? Wartosci::BrakKanalu : surowa / 10.0;
}

// A request whose length field is the fixed value the command names (data + 7 for a full data part).
inline QByteArray RamkaStalejDlugosci(uint8_t adres, uint8_t funkcja, uint8_t podkomenda, int dlugosc,
                                      const QByteArray& dane) {
    QByteArray r;
    r.append(char(adres)).append(char(funkcja)).append(char(podkomenda));
    r.append(char((dlugosc >> 8) & 0xFF)).append(char(dlugosc & 0xFF));
    r.append(dane);
    DodajCRC(r);
    return r;
}
