#pragma once
// Retrying entry points of the ZQTV-16 channel read and pass-through writes.

#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>

// Marks the humidity as not measured before every try and stamps the reading time after the try that
// succeeds; a failed read leaves the values as they were.
KodWynikuKomunikacji OdczytajCzujnikZTWPonow(TDaneQVT& dane, uint8_t adres, uint8_t nr_czuj, TParamTrans trans);
KodWynikuKomunikacji ZapiszCzestVRTSPonow(const QByteArray& data, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapiszPAramTransVRTSPonow(const QByteArray& data, uint8_t adres, TParamTrans trans);
