#pragma once
// One command's exchange: hands the finished request to WyslijRamke once, waits for an answer of the
// command's length and, where the command asks for it, checks that the answer echoes the request's
// function code (7 otherwise).

#include "komunikacja.h"
#include "rekordy.h"

#include <type_traits>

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

// A command whose answer is only checked: the exchange's result, the answer dropped.
inline KodWynikuKomunikacji WykonajKomende(TFkomunikacja& k, const QByteArray& ramka, int dlugoscOdpowiedzi,
                                           const TParamTrans& trans, bool echoFunkcji = false) {
    QByteArray odp;
    return WymianaKomendy(k, ramka, dlugoscOdpowiedzi, odp, trans, echoFunkcji);
}

// A read that hands out its answer on success: ile bytes of it from od (to its end when ile is -1).
inline KodWynikuKomunikacji OdczytajOdpowiedz(TFkomunikacja& k, const QByteArray& ramka, int dlugoscOdpowiedzi,
                                              QByteArray& dane, const TParamTrans& trans, int od = 0, int ile = -1,
                                              bool echoFunkcji = false) {
    QByteArray odp;
    const KodWynikuKomunikacji w = WymianaKomendy(k, ramka, dlugoscOdpowiedzi, odp, trans, echoFunkcji);
    if (w == Kod::OK) dane = odp.mid(od, ile);
    return w;
}

// A read whose answer a decoder takes: dekoduj(odpowiedz) runs only when the exchange gave 0. A decoder
// that returns a result code makes it the command's result (a clock that is no date, a missing
// sub-command echo); one that returns nothing leaves 0.
template <class Dekoder>
KodWynikuKomunikacji OdczytajIDekoduj(TFkomunikacja& k, const QByteArray& ramka, int dlugoscOdpowiedzi,
                                      const TParamTrans& trans, Dekoder&& dekoduj, bool echoFunkcji = false) {
    QByteArray odp;
    const KodWynikuKomunikacji w = WymianaKomendy(k, ramka, dlugoscOdpowiedzi, odp, trans, echoFunkcji);
    if (w != Kod::OK) return w;
    if constexpr (std::is_void_v<std::invoke_result_t<Dekoder&, const QByteArray&>>) {
        dekoduj(odp);
        return Kod::OK;
    } else {
        return dekoduj(odp);
    }
}

// A clock read: 6 when the answer's clock (as the decoder reads it) is no valid date and time.
inline KodWynikuKomunikacji KodZegara(bool poprawny) { return poprawny ? Kod::OK : Kod::ZlyZegar; }

// A set-clock command whose answer carries the clock the device now keeps (bytes 5-10, year first):
// czas := that clock, or 6 with czas as sent when it is no valid date and time.
inline KodWynikuKomunikacji UstawZegarZOdpowiedzia(TFkomunikacja& k, const QByteArray& ramka, int dlugoscOdpowiedzi,
                                                   QDateTime& czas, const TParamTrans& trans) {
    return OdczytajIDekoduj(k, ramka, dlugoscOdpowiedzi, trans,
                            [&](const QByteArray& odp) { return KodZegara(DekodujCzasUrzadzenia(odp, 5, czas)); });
}

// A page, area or memory block read: the function echo is checked, and the whole answer is handed out
// also when the echo is missing (7), for its readers to judge.
inline KodWynikuKomunikacji OdczytajBlok(TFkomunikacja& k, const QByteArray& ramka, int dlugoscOdpowiedzi,
                                         QByteArray& dane, const TParamTrans& trans) {
    QByteArray odp;
    const KodWynikuKomunikacji w = WymianaKomendy(k, ramka, dlugoscOdpowiedzi, odp, trans, true);
    if (w == Kod::OK || w == Kod::BrakEchaFunkcji) dane = odp;
    return w;
}

// Signed 16-bit big-endian word of an answer.
inline int16_t SlowoZeZnakiem(const QByteArray& b, int i) { return static_cast<int16_t>(Slowo(b, i)); }

// A temperature or humidity word in tenths; the raw value -3000 marks an absent channel.
inline double DziesiateLubBrakKanalu(int16_t surowa) {
    return surowa == -3000 ? Wartosci::BrakKanalu : surowa / 10.0;
}

