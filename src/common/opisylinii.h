#pragma once
// Texts of the serial line's speeds and stop bits, as the settings, the database's lookup table and the
// settings windows show them. They live below both the device protocol and the database layer, which
// each need them.

#include <QString>

// Speed number 1..13 ("110" .. "115200"); any other number gives "9600".
QString OpisPredkosciLinii(int n);
// The number of a speed text; an unknown text gives 7 ("9600").
int NumerPredkosciLinii(const QString& tekst);
// Stop bits 0 "1", 1 "1.5", anything else "2".
QString OpisBitowStopu(int n);
int NumerBitowStopu(const QString& tekst);
