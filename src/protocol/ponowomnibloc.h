#pragma once
// Retrying entry points of the Omnibloc (and PAVONA PLUS) commands: each runs the command of the same
// name without "Ponow" with its group's read time-out, tries and pauses, on the caller's thread. The
// two reading entry points leave the reading in a defined state whatever the outcome; the radio one
// puts the sensor's stored values in place of a reading that carries no fresh value.

#include "komunikacja.h"
#include "rekordy.h"
#include "uslugiakwizycji.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

// nr_czujnika (the sensor's number, -1 when the caller knows none), zWatku (called from the polling
// thread) and magazyn (the polling thread's reading store, or none) choose where the stored values
// come from when the reading has no fresh value.
KodWynikuKomunikacji odczytRadioOmniblocPonow(QByteArray& r, TDaneQVT& dane, uint8_t adres, int32_t nr_czujnika,
                                              int32_t nr_w_centrali, TParamTrans trans, bool zWatku, bool drugikanal,
                                              ZrodloOstatnichWartosci* magazyn);
KodWynikuKomunikacji OdczytajCzujnikOmniblocPonow(TDaneQVT& dane, uint8_t adres, int32_t nr_w_centrali,
                                                  TParamTrans trans);
KodWynikuKomunikacji OdczytajNumerRejOmniblocPonow(int32_t& dane, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajSoftOmniblocPonow(uint32_t& data, uint32_t& nrseryjny, uint8_t adres, TParamTrans trans, int32_t typ);
KodWynikuKomunikacji ZapiszCzasCentralkiOmniblocPonow(QDateTime& czas, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajRejestracjeCentralkiOmniblocPonow(QByteArray& data, int32_t nr_strony, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajSektorCentralkiOmniblocPonow(QByteArray& data, int32_t nr_strony, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajAllNodesOmniblocPonow(QByteArray& data, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajPamiecRadioOmniblocPonow(QByteArray& data, uint8_t adres, TParamTrans trans);
// The two writes of several frames say, in przyjete (when given), how many frames the device holds:
// those the try that got furthest had confirmed.
KodWynikuKomunikacji ZapiszAlarmyOmniblocPonow(int32_t nr, bool at, bool ah, int32_t czas, int32_t tg, int32_t td, int32_t hg, int32_t hd, uint8_t adres, TParamTrans trans, int* przyjete = nullptr);
KodWynikuKomunikacji WyslijAlarmOmniblocRadioPonow(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne, int32_t haktywne, int32_t opoznienie, int32_t adresczuj, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji WyslijOfsetyOmniblocPonow(int16_t tof, int16_t wof, int32_t adresczuj, uint8_t adres, TParamTrans trans, int* przyjete = nullptr);
KodWynikuKomunikacji WyslijOfsetyRadioOmniblocPonow(int16_t tof, int16_t wof, int32_t adresczuj, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji WyslijNazweCzujnikaOmniblocPonow(const QString& nazwa, int32_t adresczuj, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji WyslijNazweCzujnikaRadioOmniblocPonow(const QString& nazwa, int32_t adresczuj, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapiszKonfigRadioOmniblocPonow(int32_t nr_czujnika, const QByteArray& data, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapiszFreqOmniblocPonow(int32_t data, int32_t nr_czuj, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajFreqOmniblocPonow(int32_t& data, int32_t nr_czuj, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZmienJednoskeOmniblocPonow(uint8_t adres, uint8_t jedn, TParamTrans trans);
KodWynikuKomunikacji UsunCzujnikZCentraliOmniblocPonow(int32_t nr_w_centr, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji UsunCzujnikZCentraliRadioOmniblocPonow(int32_t nr_w_centr, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji kasujCentralkeOmniblocPonow(uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajGSMOmniblocPonow(QByteArray& data, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji WyslijGSMOmniblocPonow(const QByteArray& data, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OmniblocSprawdzPINPonow(int32_t& status, uint8_t adresRS, TParamTrans trans);
KodWynikuKomunikacji OmniblocWprowadzPINPonow(int32_t& status, const QString& PIN, uint8_t adresRS, TParamTrans trans);
KodWynikuKomunikacji OmniblocOdczytajCentrumSMSPonow(int32_t& status, QString& centrum, uint8_t adresRS, TParamTrans trans);
KodWynikuKomunikacji OmniblocZapiszCentrumSMSPonow(int32_t& status, const QString& centrum, uint8_t adresRS, TParamTrans trans);
KodWynikuKomunikacji OmniblocPoziomsygnaluGSMPonow(int32_t& status, int32_t& poziom, uint8_t adresRS, TParamTrans trans);
