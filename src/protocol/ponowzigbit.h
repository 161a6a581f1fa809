#pragma once
// Retrying entry points of the ZigBit controller commands: each runs the command of the same name
// without "Ponow" with its group's read time-out, tries and pauses, on the caller's thread. The
// data-page read also stops at a missing page.

#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

// Live reading of one sensor. The sensor number and the polling-thread flag are taken as the callers
// pass them and not used. The signal byte is 0 before the tries; a failed read leaves -100000 in both
// values and the reading time now; a humidity of 0 becomes "not measured".
KodWynikuKomunikacji odczytRadioZIGBEEPonow(QByteArray& r, TDaneQVT& dane, uint8_t adres, int32_t nr_czujnika, int32_t nr_w_centrali, TParamTrans trans, bool zWatku);

KodWynikuKomunikacji OdczytajFlashCentralkiZigBitPonow(QByteArray& data, int32_t nr_w_centr, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajDataFlashCentralkiZigBitPonow(QByteArray& data, int32_t nr_w_centr, int32_t nr_strony, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji SzukajCentralkeZigbitPonow(int32_t& soft, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajPamiecCentralkiZigBitPonow(QByteArray& data, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji kasujCentralkeZigBeePonow(uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji StartRejZIGBEEPonow(int32_t nr_czuj, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji STOPRejZIGBEEPonow(int32_t nr_czuj, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapiszKonfigZIGBEEPonow(int32_t nr_czujnika, const QByteArray& data, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji WyslijOfsetyZigBitPonow(int16_t tof, int16_t wof, int32_t adresczuj, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji WyslijAlarmZigPonow(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne, int32_t haktywne, int32_t opoznienie, int32_t adresczuj, uint8_t adres, TParamTrans trans);
