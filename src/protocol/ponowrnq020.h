#pragma once
// Retrying entry points of the RNQ-020 register read and write.

#include "komunikacja.h"

#include <QByteArray>
#include <cstdint>

KodWynikuKomunikacji CzytajDaneRNQ020Ponow(QByteArray& data, uint8_t adres, uint16_t start, uint16_t ilosc,
                                           TParamTrans trans);
KodWynikuKomunikacji ZapiszDaneRNQ020Ponow(const QByteArray& data, uint8_t adres, uint16_t start, uint16_t ilosc,
                                           TParamTrans trans);
