#pragma once
// Retrying entry points of the identification and error-status reads.

#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>

// After a successful read with nr_czujnika other than -1, stores the identity in that sensor's row
// through ZapiszDoBazyInfo; the result is the read's in any case.
KodWynikuKomunikacji OdczytInfoCzujnikPonow(TInfo& dane, uint8_t adres, int32_t nr_czujnika, TParamTrans trans);
KodWynikuKomunikacji RejestryErrorStatusPonow(QByteArray& data, uint8_t adres, TParamTrans trans);
