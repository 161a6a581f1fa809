#pragma once
// Retrying entry points of the wired QV sensors and of the radio-sensor read through its controller.
// The reading entry points leave the reading in a defined state whatever the outcome: -100000 in the
// values after a failed read, humidity marked as not measured, the reading time.

#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>

// nr_czujnika and zWatku (called from the polling thread) are accepted for the callers' sake and not
// used by these entry points.
KodWynikuKomunikacji OdczytajCzujnikQVTPonow(TDaneQVT& dane, uint8_t adres, int32_t nr_czujnika, TParamTrans trans,
                                             bool zWatku);
KodWynikuKomunikacji OdczytajCzujnikQVTHPonow(TDaneQVT& dane, uint8_t adres, int32_t nr_czujnika, TParamTrans trans,
                                              bool zWatku, bool licznik, bool zamienkan);
KodWynikuKomunikacji OdczytQVADCPonow(TDaneQVT& dane, uint8_t adres, int32_t nr_czujnika, TParamTrans trans,
                                      bool zWatku);
KodWynikuKomunikacji OdczytajCzujnikQVTHRPonow(QByteArray& r, TDaneQVT& dane, uint8_t adres, int32_t nr_czujnika,
                                               int32_t nr_w_centrali, TParamTrans trans, int32_t of1, int32_t of2,
                                               bool zWatku);
KodWynikuKomunikacji CzytajDaneLicznikQVTPonow(QByteArray& data, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapiszStnLicznikQVTPonow(const QByteArray& data, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapiszDaneLicznikQVTPonow(const QByteArray& data, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZmienJednoskeQVTPonow(uint8_t adres, uint8_t jedn, TParamTrans trans);
KodWynikuKomunikacji ZapiszAdresQVTPonow(uint8_t adres, uint8_t nowyadres, TParamTrans trans);
