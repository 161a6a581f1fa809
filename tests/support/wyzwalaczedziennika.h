#pragma once
// A main database put back to schema version 36, as that version left it: the log of changed readings
// filled by two row triggers on ODCZYTY and a database-wide trigger on transaction commit. For the
// tests of the upgrade that drops them, with connections attached before it.

#include "polaczeniebazy.h"

#include <QString>

namespace WyzwalaczeDziennika {
inline constexpr int CzujnikiTransakcji = 900;
inline constexpr long long ZachowaneZmiany = 200000;

// The row trigger's body for the reading of `wiersz` (NEW or OLD). The transaction's context holds,
// per sensor, "ZO<sensor>" = first time, last time (24 characters each, which compare as the times
// do) and the sensor noted before it; "ZO" = the count of sensors noted and the last one; "ZO*" = the
// span of the sensors past the count.
QString CialoWiersza(const char* wiersz, const char* pominiecie);

// The commit's rows: one per sensor noted (walking from the last one noted back), one for the rest.
QString CialoZatwierdzenia();
// Makes the three triggers again and sets the version to 36.
void CofnijDoWersji36(PolaczenieBazy& baza);
}  // namespace WyzwalaczeDziennika
