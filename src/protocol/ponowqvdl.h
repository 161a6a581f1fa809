/*
 * Gives callers one blocking call for each QVDL or QVSA command, with the communication result as
 * the return value and the data passed by reference. Setup, register and recording blocks travel
 * as raw QByteArray contents, while the QVSA reading fills two structures. The functions hold no
 * state, so any sequence a controller needs is up to the caller.
 */
#pragma once
// Retrying entry points of the QVDL and QVSA controllers. The QVSA reading entry point leaves the
// reading in a defined state: -100000 in both values after a failed read, a humidity of 0 marked as
// not measured.

#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>
#include <QDateTime>

KodWynikuKomunikacji OdczytajRejestryQVDLPonow(QByteArray& data, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajSetupQVDLPonow(QByteArray& data, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapiszSetupQVDLPonow(const QByteArray& data, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapiszCzasCentralkiQVDLPonow(const QDateTime& czas, uint8_t adres, TParamTrans trans);
// Takes nrczujnika before ilosc, while the QVSA counterpart has only ilosc.
KodWynikuKomunikacji OdczytajRejestracjeQVDLPonow(QByteArray& data, int32_t nrczujnika, int32_t ilosc, uint8_t adres,
                                                  TParamTrans trans);
KodWynikuKomunikacji PotwierdzenieRejestryQVDLPonow(int32_t nrczujnika, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji GotowoscDoSzukaniaQVDLPonow(int32_t zalczone, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji SzukanieCzujnikowQVDLPonow(int32_t zalczone, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji TrybPrzezroczystyQVDLPonow(uint8_t adres, TParamTrans trans);

// Only dane is adjusted after the tries. SAdane stays as the command left it, so check the
// returned code before using it. typ comes last, after trans.
KodWynikuKomunikacji OdczytajQVSAPonow(TDaneQVT& dane, TDaneQVSA& SAdane, uint8_t adres, TParamTrans trans,
                                       int32_t typ);
KodWynikuKomunikacji OdczytajSetupQVSAPonow(QByteArray& data, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapiszSetupQVSAPonow(const QByteArray& data, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapiszCzasCentralkiQVSAPonow(const QDateTime& czas, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajRejestracjeQVSAPonow(QByteArray& data, int32_t ilosc, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji PotwierdzenieRejestryQVSAPonow(uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ResetujQVSAPonow(uint8_t adres, TParamTrans trans);
