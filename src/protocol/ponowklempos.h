#pragma once
// Retrying entry points of the Klempos commands: each runs the command of the same name without
// "Ponow" with its group's read time-out, tries and pauses, on the caller's thread.

#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

// Current values of one sensor (corrected, or uncorrected in hundredths). A failed read leaves
// -100000 in both values; whatever the outcome a humidity of 0 becomes "not measured", the reading
// time is now, the second unit is per cent, the signal byte 0 and the door flags are cleared.
KodWynikuKomunikacji OdczytajCzujnikKLEMPOSPonow(TDaneQVT& dane, uint8_t adres, uint8_t adresczuj, uint8_t nrwcentr, TParamTrans trans);
KodWynikuKomunikacji OdczytajCzujnikKLEMPOSBezKorektyPonow(TDaneQVT& dane, uint8_t adres, uint8_t adresczuj, uint8_t nrwcentr, TParamTrans trans);

KodWynikuKomunikacji CzytajOfsetKlemposPonow(QByteArray& dane, uint8_t adres, uint8_t adresczuj, TParamTrans trans);
KodWynikuKomunikacji WyslijOfsetyKlemposPonow(int16_t tof, int16_t wof, uint8_t adresczuj, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytEEpromKlemposPonow(QByteArray& c, uint8_t adres, uint8_t adresCzujnika, uint8_t nr_strony, TParamTrans trans);
KodWynikuKomunikacji ZapiszEEpromKlemposPonow(const QByteArray& c, uint8_t adres, uint8_t adresCzujnika, uint8_t nr_strony, TParamTrans trans);
KodWynikuKomunikacji SzukajCzujnikaKlemposPonow(QByteArray& data, uint8_t nrczujnika, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji WyslijAlarmKlemposPonow(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne, int32_t haktywne, int32_t opoznienie, uint8_t adresczuj, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji AktualnaStronaIProbkaKlemposPonow(TStronaKlempos& d, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji CzytajRejestracjeKlemposPonow(QByteArray& data, int32_t strona, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji KasujRejestracjeKlemposPonow(uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji UstawTrybPracyKlemposPonow(uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji CzytajKonfiguracjeKlemposPonow(QByteArray& data, uint8_t obszar, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapiszKonfiguracjeKlemposPonow(const QByteArray& data, uint8_t obszar, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji CzytajSetupKlemposPonow(TKonfigKLEMPOS& d, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytCzestotliwosciKlemposPonow(int32_t& c, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapisCzestotliwosciKlemposPonow(int32_t c, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajCzasKlemposPonow(QDateTime& czas, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapiszCzasKlemposPonow(const QDateTime& czas, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapiszPredkoscTransKLEMPOPonow(uint8_t pred, uint8_t adres, uint8_t nowyadres, TParamTrans trans);
KodWynikuKomunikacji KlemposSprawdzPINPonow(int32_t& status, uint8_t adresRS, TParamTrans trans);
KodWynikuKomunikacji KlemposWprowadzPINPonow(int32_t& status, const QString& PIN, uint8_t adresRS, TParamTrans trans);
KodWynikuKomunikacji KlemposOdczytajCentrumSMSPonow(int32_t& status, QString& centrum, uint8_t adresRS, TParamTrans trans);
KodWynikuKomunikacji KlemposZapiszCentrumSMSPonow(int32_t& status, const QString& centrum, uint8_t adresRS, TParamTrans trans);
KodWynikuKomunikacji KlemposPoziomsygnaluGSMPonow(int32_t& status, int32_t& poziom, uint8_t adresRS, TParamTrans trans);
KodWynikuKomunikacji KlemposOdczytajtekstySMSPonow(QByteArray& opisy, uint8_t adresRS, TParamTrans trans);
KodWynikuKomunikacji KlemposWyslijtekstySMSPonow(const QByteArray& opisy, uint8_t adresRS, TParamTrans trans);
KodWynikuKomunikacji CzytajGSMKlemposPonow(QByteArray& ramka, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapiszGSMKlemposPonow(const QByteArray& ramka, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji CzytajAlarmyKlemposPonow(QByteArray& ramka, uint8_t strona, uint8_t adres, TParamTrans trans);
