/*
 * Lets callers use the radio controller commands without handling repeats themselves: one blocking
 * call yields one final communication result. Data read from the controller goes into the caller's
 * QByteArray, QString, QDateTime or TSetupRadio object, which has to outlive the call. The
 * functions keep no state, so pairs such as starting and ending the test mode have to be matched
 * by the caller.
 */
#pragma once
// Retrying entry points of the radio controller commands: each runs the command of the same name
// without "Ponow" with its group's read time-out, tries and pauses, on the caller's thread. The
// process-record and data-page reads also stop at the controller's answer that a page is missing.

#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

KodWynikuKomunikacji OdczytStatusAllRadioPonow(QByteArray& c, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajNextCentralkiRadiowejPonow(QByteArray& data, uint8_t adres, TParamTrans trans);
// A result other than success can mean that the record's page is missing, not only that
// communication failed, so callers may want to tell these codes apart.
KodWynikuKomunikacji OdczytajProcsyradioPonow(QByteArray& data, int32_t nr_w_centr, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajFlashCentralkiRadiowejPonow(QByteArray& data, int32_t nr_w_centr, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajDataFlashCentralkiRadiowejPonow(QByteArray& data, int32_t nr_w_centr, int32_t nr_strony, uint8_t adres, TParamTrans trans);
// The date and time give the point in the recordings as separate uint8_t parts, so rok must be in
// a form that fits 0 to 255.
KodWynikuKomunikacji CzytajRejestracjeRadioPonow(QByteArray& wyn, uint8_t adres, int32_t nr_w_centr, uint8_t rok, uint8_t miesiac, uint8_t dzien, uint8_t godz, uint8_t min, uint8_t ilosc_pr, TParamTrans trans);
KodWynikuKomunikacji CzytajUstawieniaCentraliAlRadioPonow(QString& n1, QString& n2, int32_t& czas, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapiszUstawieniaCentraliAlRadioPonow(const QString& n1, const QString& n2, int32_t czas, uint8_t adres, TParamTrans trans);
// Takes a modifiable QDateTime, unlike the QVDL and QVSA clock writers, which accept a const one.
KodWynikuKomunikacji ZapiszCzasCentralkiRadiowejPonow(QDateTime& czas, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajCzasCentralkiRadiowejPonow(QDateTime& czas, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji CzytajSetupRadioPonow(TSetupRadio& d, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapiszSetupRadioPonow(const TSetupRadio& d, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji TrybTestowyRadioPonow(uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji KoniecTrybTestowyRadioPonow(uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ResetujCentralkeRadioPonow(uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajPamiecCentralkiRadiowejPonow(QByteArray& data, uint8_t obszar, uint8_t adres, TParamTrans trans);
// obszar selects the memory area and precedes adres; both are uint8_t, so a swapped pair compiles
// unnoticed.
KodWynikuKomunikacji ZapiszPamiecCentralkiRadiowejPonow(const QByteArray& data, uint8_t obszar, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapiszAlarmyCentralkiRadiowejPonow(const QByteArray& data, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdblokujFlashRadioPonow(uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji UsunCzujnikZCentraliRadioNewPonow(int32_t nr_w_centr, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji WyslijNazweCzujnikaRadioPonow(const QString& nazwa, int32_t adresczuj, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapiszRadioVJLicznikPonow(const QByteArray& r, uint8_t adres, int32_t nr_w_centrali, TParamTrans trans);
