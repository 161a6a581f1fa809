#pragma once
// The memory block of one KRD recorder channel: a circular run of 6-byte date records (time and
// sample interval) and 2-byte samples. The channel's input type in the recorder's parameter image
// gives the samples' offset and divisor.

#include "rekordy.h"
#include "tabelestron.h"

#include <QByteArray>
#include <cstdint>
#include <functional>

uint8_t TypWejsciaKRD(const TFunkcjeKRD& f, int kanal);
double DzielnikKRD(const TFunkcjeKRD& f, int kanal);

// Fills czas and kan1 of the table, sorted by time. postep, when given, is called with the position
// at every step of the walk (the window repaints there). A record cut by the block's end stops the
// walk; the rows already read stay.
void DekodujStroneKRD(const QByteArray& tekst, TabelaKanalow& tab, const TFunkcjeKRD& f,
                      const std::function<void(int)>& postep, int kanal);
