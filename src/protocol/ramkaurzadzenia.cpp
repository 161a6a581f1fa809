#include "ramkaurzadzenia.h"

#include "crc16modbus.h"

#include <array>

int32_t PredkoscZIndeksu(int32_t indeks) {
    static constexpr std::array<int32_t, 13> predkosci = {110,   300,   600,   1200,  2400,  4800,  9600,
                                                          14400, 19200, 38400, 56000, 57600, 115200};
    if (indeks < 0 || indeks >= static_cast<int32_t>(predkosci.size())) return 9600;
    return predkosci[indeks];
}

QByteArray ZbudujRamke(int adres, int funkcja, int podkomenda, const QByteArray& dane) {
    const int n = dane.size() + 7;
    QByteArray r;
    r.reserve(n);
    r.append(static_cast<char>(adres & 0xFF));
    r.append(static_cast<char>(funkcja & 0xFF));
    r.append(static_cast<char>(podkomenda & 0xFF));
    r.append(static_cast<char>((n >> 8) & 0xFF));
    r.append(static_cast<char>(n & 0xFF));
    r.append(dane);
    DodajCRC(r);
    return r;
}

KodWynikuKomunikacji SprawdzOdpowiedz(const QByteArray& zadanie, const QByteArray& odpowiedz,
                                      int oczekiwanaDlugosc) {
    if (odpowiedz.size() != oczekiwanaDlugosc) return odpowiedz.isEmpty() ? Kod::BrakOdpowiedzi : Kod::KrotkaOdpowiedz;
    const int n = odpowiedz.size();
    if (n < 2) return Kod::BladCRC;
    const uint16_t crc = CRC16Modbus(odpowiedz, static_cast<uint16_t>(n - 2));
    if (Bajt(odpowiedz, n - 1) != (crc >> 8)) return Kod::BladCRC;
    if (Bajt(odpowiedz, n - 2) != (crc & 0xFF)) return Kod::BladCRC;
    if (zadanie.isEmpty() || odpowiedz[0] != zadanie[0]) return Kod::BrakEchaAdresu;
    return Kod::OK;
}

bool DekodujDateUrzadzenia(QDateTime& data, const QByteArray& odpowiedz) {
    if (odpowiedz.size() < 16) return false;
    const QDate d(Bajt(odpowiedz, 10) + 2000, Bajt(odpowiedz, 11), Bajt(odpowiedz, 12));
    const QTime t(Bajt(odpowiedz, 13), Bajt(odpowiedz, 14), Bajt(odpowiedz, 15));
    if (!d.isValid() || !t.isValid()) return false;
    data = QDateTime(d, t);
    return true;
}
