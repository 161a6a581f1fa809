/*
 * Offers callers the Pavona commands as free functions that report one result for the whole retry
 * series. Results come back through non-const references, and each call blocks until the last try
 * has ended, so a thread that must stay responsive should not make it directly. The alarm,
 * pre-alarm and dead-alarm settings each have a sender and a matching reader with the same order
 * of arguments. No order between the calls is enforced here.
 */
#pragma once
// Retrying entry points of the Pavona networked recorders' commands: each runs the command of the
// same name without "Ponow" with its group's read time-out, tries and pauses, on the caller's thread.

#include "ramkaurzadzenia.h"
#include "rekordy.h"

#include <QString>
#include <cstdint>

// dane is a non-const reference although this is the writing call, so a temporary or a const
// eth_config_t cannot be passed.
KodWynikuKomunikacji ZapiszETHPavonaPonow(eth_config_t& dane, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajETHPavonaPonow(eth_config_t& dane, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji UruchomPonowniePAVONAPonow(uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji WyslijSMSTestowyPavonaPonow(uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajStatusLANPavonaPonow(int32_t& status, int32_t& typSMS, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji CzytajCzestotliwoscPAVONAPonow(int32_t& czest, int32_t nr_czujnika, uint8_t adres, TParamTrans trans);
// Here adres stands before nr, whereas the frequency read above takes the sensor number first.
// Both are integers, so a swapped pair compiles.
KodWynikuKomunikacji CzytajNazwePavonaPonow(QString& nazwa, uint8_t adres, int32_t nr, TParamTrans trans);
KodWynikuKomunikacji WyslijNazweCentraliPavonaPonow(const QString& nazwa, uint8_t adres, TParamTrans trans);
// The limits are int16_t and hold -32768 to 32767. A wider integer variable converts implicitly:
// 40000 would arrive as -25536, so check the range before the call.
KodWynikuKomunikacji WyslijAlarmPavonaPonow(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne, int32_t haktywne, int32_t opoznienie, int16_t tmax2, int16_t tmin2, int16_t hmax2, int16_t hmin2, int32_t taktywne2, int32_t haktywne2, int32_t opoznienie2, int32_t adresczuj, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji WyslijPreAlarmPavonaPonow(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne, int32_t haktywne, int32_t opoznienie, int16_t tmax2, int16_t tmin2, int16_t hmax2, int16_t hmin2, int32_t taktywne2, int32_t haktywne2, int32_t opoznienie2, int32_t adresczuj, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji WyslijDeadAlarmPavonaPonow(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne, int32_t haktywne, int32_t opoznienie, int16_t tmax2, int16_t tmin2, int16_t hmax2, int16_t hmin2, int32_t taktywne2, int32_t haktywne2, int32_t opoznienie2, int32_t adresczuj, uint8_t adres, TParamTrans trans);
// The active fields need int16_t variables at the caller, because a non-const reference does not
// bind to an integer of another type, even though the senders take int32_t.
KodWynikuKomunikacji CzytajAlarmPavonaPonow(int16_t& tmax, int16_t& tmin, int16_t& hmax, int16_t& hmin, int16_t& taktywne, int16_t& haktywne, int32_t& opoznienie, int16_t& tmax2, int16_t& tmin2, int16_t& hmax2, int16_t& hmin2, int16_t& taktywne2, int16_t& haktywne2, int32_t& opoznienie2, int32_t adresczuj, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji CzytajPreAlarmPavonaPonow(int16_t& tmax, int16_t& tmin, int16_t& hmax, int16_t& hmin, int16_t& taktywne, int16_t& haktywne, int32_t& opoznienie, int16_t& tmax2, int16_t& tmin2, int16_t& hmax2, int16_t& hmin2, int16_t& taktywne2, int16_t& haktywne2, int32_t& opoznienie2, int32_t adresczuj, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji CzytajDeadAlarmPavonaPonow(int16_t& tmax, int16_t& tmin, int16_t& hmax, int16_t& hmin, int16_t& taktywne, int16_t& haktywne, int32_t& opoznienie, int16_t& tmax2, int16_t& tmin2, int16_t& hmax2, int16_t& hmin2, int16_t& taktywne2, int16_t& haktywne2, int32_t& opoznienie2, int32_t adresczuj, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji TrybSzukaniaPANIDPonow(uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji SprawdzStanSzukaniaPANIDPonow(int32_t& stat, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji UstawWyszukiwaniePavonaPonow(uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji KoniecWyszukiwaniePavonaPonow(uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji TrybSzukaniaPAVONAPonow(int32_t tryb, uint8_t adres, TParamTrans trans);
