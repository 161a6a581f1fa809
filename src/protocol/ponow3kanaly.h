#pragma once
// Retrying entry points of the three-channel recorder "Fendral-03".

#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Marks the humidity as not measured before every try and stamps the reading time after the try that
// succeeds; a failed read leaves the values as they were.
KodWynikuKomunikacji OdczytajCzujnik3KanalyPonow(TDaneQVT& dane, uint8_t adres, uint8_t nr_czuj, TParamTrans trans);
KodWynikuKomunikacji AktualnaStronaIProbka3KanalyPonow(TStronaKlempos& d, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajCzas3kanalyPonow(QDateTime& czas, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapiszCzasCentralki3KanalyPonow(QDateTime& czas, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapisCzestotliwosci3KanalyPonow(int32_t c, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapiszPredkoscTrans3KanalyPonow(int32_t pred, uint8_t adres, int32_t nowyadres,
                                                     TParamTrans trans);
KodWynikuKomunikacji kasujCentralke3KanalyPonow(uint8_t adres, uint8_t nowyadres, TParamTrans trans);
KodWynikuKomunikacji SzukajCentralke3KanalyPonow(QString& soft, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji CzytajRejestracje3KAnalyPonow(QByteArray& data, int32_t strona, uint8_t adres,
                                                   TParamTrans trans);
