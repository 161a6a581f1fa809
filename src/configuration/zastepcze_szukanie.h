#pragma once
// Routines of the controller services that the search calls until those services are connected here.

#include <QString>

namespace Zastepcze {
// Writes a controller's four memory areas to a memory image file; false when nothing was written.
bool ZapiszObszaryCentralki(const QString& plik, const QString& obszar0, const QString& obszar1,
                            const QString& obszar2, const QString& obszar3);
}  // namespace Zastepcze
