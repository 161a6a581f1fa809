/*
 * Works out a Klempo sensor's corrected EEPROM pages in memory, without talking to a device. The
 * caller passes a page buffer that is checked first and then changed in place; on a refusal it
 * keeps its old bytes and blad holds the reason. ZnajdzRekord supplies the ROM code that the
 * humidity page's check byte depends on.
 */
#include "kalibracjaklempo.h"

#include "crc16modbus.h"

#include <cmath>

namespace KalibracjaKlempo {

int ZnajdzPunktKalibracji(double w) {
    // Values in the gaps, such as -8 or 12, belong to no point and give -1; so does NaN, which
    // fails all four tests.
    if (w > -32 && w < -8) return 1;
    if (w > -5 && w < 10) return 2;
    if (w > 15 && w < 37) return 3;
    if (w > 58 && w < 82) return 4;
    return -1;
}

int TemperaturaPunktu(int punkt) {
    static const int nominalne[] = {-20, 0, 25, 70};
    return punkt >= 1 && punkt <= 4 ? nominalne[punkt - 1] : 0;
}

int Zaokraglij(double x) {
    // Tenths typed as decimals are not exact in binary: 0.05 above or below a half stays a half.
    const double r = std::round(x * 1e6) / 1e6;
    return int(std::nearbyint(r));
}

uint8_t SumaKalibracji(const QByteArray& strona, const QByteArray& rom) {
    // Only the low byte of the CRC counts: 0x1234 plus 0xF0 is 0x1324, stored as 0x24. A ROM code
    // shorter than two bytes adds 0.
    const int crc = CRC16Modbus(strona, 7);
    return uint8_t((crc + (rom.size() > 1 ? uint8_t(rom[1]) : 0)) % 256);
}

bool UstawKorekteTemperatury(QByteArray& strona, int punkt, double roznica, double temp, QString& blad) {
    if (punkt < 1 || punkt > 4 || strona.size() < 8) {
        blad = QStringLiteral("Wybrana wartość wzorcowa nie pasuje do żadnego przedziału");
        return false;
    }
    // Both values are tested before either is written. For point 3, roznica -0.4 and temp 25.6 put
    // -4 in byte 2 and 6 in byte 6.
    const int korekta = Zaokraglij(roznica * 10);
    const int odchylka = Zaokraglij((temp - TemperaturaPunktu(punkt)) * 10);
    if (korekta < -128 || korekta > 127 || odchylka < -128 || odchylka > 127) {
        blad = QStringLiteral("Odchyłka czujnika od punktu kalibracyjnego jest za duża. Nie można dokonac kalibracji");
        return false;
    }
    strona[punkt - 1] = char(int8_t(korekta));
    strona[punkt + 3] = char(int8_t(odchylka));
    return true;
}

bool UstawKorekteWilgotnosci(QByteArray& strona, double R, double W, const QByteArray& rom, QString& blad) {
    if (strona.size() < 8) {
        blad = QStringLiteral("Błąd odczytu strony EEProm");
        return false;
    }
    const auto b = [&](int i) { return int(uint8_t(strona[i])); };
    double O = b(0) << 8 | b(1);
    double S = (b(2) << 8 | b(3)) / 1000.0;
    if (b(0) == 0 && b(1) == 0 && b(2) == 0 && b(3) == 0) {
        O = 822;
        S = 31.3;
    }
    // The raw value at the end farther from R is kept, and the new line joins it to the raw value
    // of W, now placed at R; the divisor is therefore at least 50 in size. With 822 and 31.3, R 40
    // and W 42 give slope 1815.4 / 60 = 30.257 and offset 926.
    const double kotwica = R < 50 ? 100 : 0;
    const double surowaKotwicy = R < 50 ? O + 100 * S : O;
    const double noweS = (surowaKotwicy - (O + S * W)) / (kotwica - R);
    const double noweO = surowaKotwicy - noweS * kotwica;
    const double o = std::round(noweO), s = std::round(noweS * 1000);
    if (!std::isfinite(o) || !std::isfinite(s) || o < 0 || o > 0xFFFF || s < 0 || s > 0xFFFF) {
        blad = QStringLiteral("Odchyłka wilgotności jest za duża. Nie można dokonac kalibracji");
        return false;
    }
    const int oi = int(o), si = int(s);
    strona[0] = char(oi >> 8);
    strona[1] = char(oi & 0xFF);
    strona[2] = char(si >> 8);
    strona[3] = char(si & 0xFF);
    // Comes last because the CRC covers the four bytes just written.
    strona[7] = char(SumaKalibracji(strona, rom));
    return true;
}

bool ZnajdzRekord(const QByteArray& obszary, int nrSeryjny, int& adres, QByteArray& rom) {
    if (nrSeryjny <= 0) return false;
    // A record cut off by the end of obszary is ignored.
    for (int i = 0; i < IleRekordow && (i + 1) * DlugoscRekordu <= obszary.size(); ++i) {
        const int p = i * DlugoscRekordu;
        const int nr = uint8_t(obszary[p]) | uint8_t(obszary[p + 1]) << 8;
        if (nr != nrSeryjny) continue;
        rom = obszary.mid(p + 2, 8);
        adres = uint8_t(obszary[p + 10]);
        return true;
    }
    return false;
}

}  // namespace KalibracjaKlempo
