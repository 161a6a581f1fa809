/*
 * Lets callers run a KRD command with retries and get one result code for the whole series; data
 * read comes back through the reference parameters.
 */
#pragma once
// Retrying entry points of the KRD recorders. tolverybus true: the recorders' own bus (what every
// caller passes); false: their Modbus framing.

#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>
#include <QDateTime>

KodWynikuKomunikacji ResetujKRDPonow(uint8_t adres, TParamTrans trans, bool tolverybus);
KodWynikuKomunikacji ZapiszCzasKRDPonow(const QDateTime& czas, uint8_t adres, TParamTrans trans, bool tolverybus);
KodWynikuKomunikacji OdczytajCzasKRDPonow(QDateTime& czas, uint8_t adres, TParamTrans trans, bool tolverybus);
KodWynikuKomunikacji OdczytajBiezaceKRDPonow(QByteArray& odp, uint8_t adres, TParamTrans trans, bool tolverybus);
KodWynikuKomunikacji CzytajFunkcjeKRDPonow(int32_t& wartosc, int nr, uint8_t adres, TParamTrans trans,
                                           bool tolverybus);
KodWynikuKomunikacji OdczytajSetupKRDPonow(QByteArray& odp, uint8_t adres, TParamTrans trans, bool tolverybus);
// obraz is taken by const reference, so a failed write leaves the caller's copy unchanged.
KodWynikuKomunikacji ZapiszSetupKRDPonow(const QByteArray& obraz, uint8_t adres, TParamTrans trans, bool tolverybus);
// The last two parameters stand in the opposite order to the declarations above, so a call can't
// be copied from them unchanged.
KodWynikuKomunikacji RejestryRejestracjeKRDPonow(QByteArray& blok, uint8_t adres, uint32_t adresPamieci,
                                                 bool tolverybus, TParamTrans trans);
