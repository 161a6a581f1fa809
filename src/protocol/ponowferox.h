#pragma once
// Retrying entry points of the FEROX regulators. The live reads leave -100000 in both values after
// every try failed; the page read also retries a page whose first record byte is 0x00 or 0xFF (a page
// the regulator had not yet filled) and hands the last such page over with result 0.

#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>
#include <QDateTime>

KodWynikuKomunikacji OdczytajBiezaceFEROXPonow(QByteArray& r, TDaneQVT& c, int32_t wcentr, uint8_t adres,
                                               TParamTrans trans);
KodWynikuKomunikacji OdczytajBiezaceFEROX70Ponow(QByteArray& r, TDaneQVT& c, int32_t wcentr, uint8_t adres,
                                                 TParamTrans trans);
KodWynikuKomunikacji CzytajDaneFEROXPonow(QByteArray& ramka, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajCzasFEROX02Ponow(QDateTime& czas, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapiszCzasFEROX02Ponow(const QDateTime& czas, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajSetupFEROXPonow(QByteArray& data, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapiszSetupFEROXPonow(const QByteArray& data, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajZadaneFEROXPonow(QByteArray& data, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji zapiszZadaneFEROXPonow(const QByteArray& data, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji KasujAlarmFEROXPonow(uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajIloscProbekFEROXPonow(int32_t& ile, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajRejestracjeFEROXPonow(QByteArray& data, int32_t ilosc, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji PotwierdzenieRejestryFEROX02Ponow(uint8_t adres, TParamTrans trans);
