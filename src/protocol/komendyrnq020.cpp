/*
 * Reads and writes registers with Modbus frames, function 0x03 for reading and 0x06 for writing.
 * CzytajDaneRNQ020 returns raw bytes, which DekodujRejestryRNQ020 then checks and splits into
 * registers.
 */
#include "komendyrnq020.h"

#include "crc16modbus.h"
#include "wymianakomendy.h"

QByteArray RamkaCzytajRNQ020(uint8_t adres, uint16_t start, uint16_t ilosc) {
    QByteArray r;
    r.append(char(adres)).append(char(0x03));
    r.append(char(start >> 8)).append(char(start & 0xFF));
    r.append(char(ilosc >> 8)).append(char(ilosc & 0xFF));
    // The CRC covers the bytes before it, so it goes last.
    DodajCRC(r);
    return r;
}

QByteArray RamkaZapiszRNQ020(uint8_t adres, uint16_t start, const QByteArray& data) {
    QByteArray r;
    r.append(char(adres)).append(char(0x06));
    r.append(char(start >> 8)).append(char(start & 0xFF));
    r.append(data);
    DodajCRC(r);
    return r;
}

bool DekodujRejestryRNQ020(const QByteArray& odp, uint16_t ilosc, std::vector<uint16_t>& rejestry) {
    // All checks precede clear(), so a rejected answer leaves rejestry intact. For ilosc = 10 the
    // count byte must be 20, and register i = 2 starts at byte 7.
    if (odp.size() != DlugoscOdpowiedziCzytajRNQ020(ilosc)) return false;
    if (Bajt(odp, 1) != 0x03 || Bajt(odp, 2) != ((2 * ilosc) & 0xFF)) return false;
    rejestry.clear();
    for (int i = 0; i < ilosc; ++i) rejestry.push_back(Slowo(odp, 3 + 2 * i));
    return true;
}

KodWynikuKomunikacji CzytajDaneRNQ020(TFkomunikacja& k, QByteArray& data, uint8_t adres, uint16_t start,
                                      uint16_t ilosc, const TParamTrans& trans) {
    return OdczytajOdpowiedz(k, RamkaCzytajRNQ020(adres, start, ilosc), DlugoscOdpowiedziCzytajRNQ020(ilosc), data,
                             trans);
}

KodWynikuKomunikacji ZapiszDaneRNQ020(TFkomunikacja& k, const QByteArray& data, uint8_t adres, uint16_t start,
                                      uint16_t ilosc, const TParamTrans& trans) {
    // Here ilosc only sets the expected answer length; it is not sent.
    return WykonajKomende(k, RamkaZapiszRNQ020(adres, start, data), DlugoscOdpowiedziZapiszRNQ020(ilosc), trans);
}
