/*
 * Builds request frames and field encodings, and checks and decodes answers, purely on byte arrays
 * without touching a port. A request is address, function, subcommand, length, data and CRC. An
 * answer should pass SprawdzOdpowiedz first, since the time decoders check only size and date
 * ranges.
 */
#include "ramkaurzadzenia.h"

#include "crc16modbus.h"

#include <array>

// The position in the table is the index, so its order must stay: 6 gives 9600, 12 gives 115200,
// and anything outside 0 to 12 gives 9600.
int32_t PredkoscZIndeksu(int32_t indeks) {
    static constexpr std::array<int32_t, 13> predkosci = {110,   300,   600,   1200,  2400,  4800,  9600,
                                                          14400, 19200, 38400, 56000, 57600, 115200};
    if (indeks < 0 || indeks >= static_cast<int32_t>(predkosci.size())) return 9600;
    return predkosci[indeks];
}

QByteArray ZbudujRamke(int adres, int funkcja, int podkomenda, const QByteArray& dane) {
    // The 7 is three leading bytes, two length bytes and two CRC bytes: 4 data bytes give a length
    // of 11.
    return RamkaStalejDlugosci(uint8_t(adres), uint8_t(funkcja), uint8_t(podkomenda), int(dane.size()) + 7, dane);
}

// Writes dlugosc as given, high byte first, without comparing it with the size of dane.
QByteArray RamkaStalejDlugosci(uint8_t adres, uint8_t funkcja, uint8_t podkomenda, int dlugosc,
                               const QByteArray& dane) {
    QByteArray r;
    r.reserve(dane.size() + 7);
    r.append(char(adres)).append(char(funkcja)).append(char(podkomenda));
    r.append(char((dlugosc >> 8) & 0xFF)).append(char(dlugosc & 0xFF));
    r.append(dane);
    DodajCRC(r);
    return r;
}

std::optional<QByteArray> PoleStalejDlugosci(const QByteArray& dane, int dlugosc, KrotkieDane regula,
                                             char wypelnienie) {
    if (dane.size() >= dlugosc) return dane.left(dlugosc);
    if (regula == KrotkieDane::Odmow) return std::nullopt;
    return dane + QByteArray(dlugosc - dane.size(), wypelnienie);
}

// Only the low 16 bits are sent, high byte first: 0x1234 gives 12 34 and -1 gives FF FF.
void DodajSlowo(QByteArray& b, int32_t v) { b.append(char((v >> 8) & 0xFF)).append(char(v & 0xFF)); }

QByteArray BajtySlowa(int32_t v) {
    QByteArray b;
    DodajSlowo(b, v);
    return b;
}

QByteArray BajtySlowa32(int32_t v) { return BajtySlowa(v >> 16) + BajtySlowa(v); }

// One byte per UTF-16 unit, so the result is as long as s; characters up to U+00FF keep their
// code.
QByteArray BajtyTekstu(const QString& s) {
    QByteArray b;
    b.reserve(s.size());
    for (const QChar c : s) b.append(char(c.unicode() & 0xFF));
    return b;
}

QByteArray KodujProgiAlarmu(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne,
                            int32_t haktywne) {
    QByteArray b(1, char(taktywne & 0xFF));
    DodajSlowo(b, tmax);
    DodajSlowo(b, tmin);
    b.append(char(haktywne & 0xFF));
    DodajSlowo(b, hmax);
    DodajSlowo(b, hmin);
    return b;
}

QByteArray KodujCzasUrzadzenia(const QDateTime& czas) {
    const QDate d = czas.date();
    const QTime t = czas.time();
    QByteArray b;
    b.append(char(d.year() % 100)).append(char(d.month())).append(char(d.day()));
    b.append(char(t.hour())).append(char(t.minute())).append(char(t.second()));
    return b;
}

// Length is judged before CRC and CRC before address, so BrakEchaAdresu means an intact frame from
// another address.
KodWynikuKomunikacji SprawdzOdpowiedz(const QByteArray& zadanie, const QByteArray& odpowiedz,
                                      int oczekiwanaDlugosc) {
    if (odpowiedz.size() != oczekiwanaDlugosc) return odpowiedz.isEmpty() ? Kod::BrakOdpowiedzi : Kod::KrotkaOdpowiedz;
    const int n = odpowiedz.size();
    if (n < 2) return Kod::BladCRC;
    const uint16_t crc = CRC16Modbus(odpowiedz, static_cast<uint16_t>(n - 2));
    // The CRC arrives low byte first: 0x1234 ends the frame as 34 12.
    if (Bajt(odpowiedz, n - 1) != (crc >> 8)) return Kod::BladCRC;
    if (Bajt(odpowiedz, n - 2) != (crc & 0xFF)) return Kod::BladCRC;
    if (zadanie.isEmpty() || odpowiedz[0] != zadanie[0]) return Kod::BrakEchaAdresu;
    return Kod::OK;
}

// Years count from 2000, so 24 means 2024. An impossible date or time, such as month 13, returns
// false and leaves czas unchanged.
bool ZlozCzas(int rok, int miesiac, int dzien, int godzina, int minuta, int sekunda, QDateTime& czas) {
    const QDate d(2000 + rok, miesiac, dzien);
    const QTime t(godzina, minuta, sekunda);
    if (!d.isValid() || !t.isValid()) return false;
    czas = QDateTime(d, t);
    return true;
}

bool DekodujCzasUrzadzenia(const QByteArray& odp, int od, QDateTime& czas) {
    if (od < 0 || odp.size() < od + 6) return false;
    return ZlozCzas(Bajt(odp, od), Bajt(odp, od + 1), Bajt(odp, od + 2), Bajt(odp, od + 3), Bajt(odp, od + 4),
                    Bajt(odp, od + 5), czas);
}

// The date bytes here run day, year, month: 15, 24, 3 is 15 March 2024.
bool DekodujCzasOdDnia(const QByteArray& odp, int od, QDateTime& czas) {
    if (od < 0 || odp.size() < od + 6) return false;
    return ZlozCzas(Bajt(odp, od + 1), Bajt(odp, od + 2), Bajt(odp, od), Bajt(odp, od + 3), Bajt(odp, od + 4),
                    Bajt(odp, od + 5), czas);
}

// The time starts at byte 10, so the answer needs at least 16 bytes.
bool DekodujDateUrzadzenia(QDateTime& data, const QByteArray& odpowiedz) {
    return DekodujCzasUrzadzenia(odpowiedz, 10, data);
}
