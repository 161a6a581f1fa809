#pragma once
// Retrying entry points of the ZQ recorder and ZQTV-16 controller commands: each runs the command of
// the same name without "Ponow" with its group's read time-out, tries and pauses, on the caller's
// thread.

#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

// Current values of one ZQ input. A failed read leaves -100000 in both values; whatever the outcome
// the reading time is now and the signal byte 0; an input above 10 (a two-state input or output)
// shows its door flag when its value rounds (halves to even) to 1, and unit 20.
KodWynikuKomunikacji OdczytajCzujnikZQPonow(TDaneQVT& dane, uint8_t adres, uint8_t nrwcentr, int32_t nr_seryjny, TParamTrans trans);

KodWynikuKomunikacji AktualnaStronaIProbkaZQPonow(TStronaKlempos& d, uint8_t adres, int32_t nr_seryjny, TParamTrans trans);
KodWynikuKomunikacji CzytajRejestracjeZQPonow(QByteArray& data, int32_t strona, uint8_t adres, int32_t nr_seryjny, TParamTrans trans);
KodWynikuKomunikacji KasujRejestracjeZQPonow(uint8_t adres, int32_t nr_seryjny, TParamTrans trans);
KodWynikuKomunikacji OdczytajCzasZQPonow(QDateTime& czas, uint8_t adres, int32_t nr_seryjny, TParamTrans trans);
KodWynikuKomunikacji ZapiszCzasZQPonow(const QDateTime& czas, uint8_t adres, int32_t nr_seryjny, TParamTrans trans);
KodWynikuKomunikacji ZapisCzestotliwosciZQPonow(int32_t c, uint8_t adres, int32_t nr_seryjny, TParamTrans trans);
KodWynikuKomunikacji CzytajSetupZQPonow(TKonfigZQ& d, uint8_t adres, int32_t nr_seryjny, TParamTrans trans);
KodWynikuKomunikacji OdczytajSetupZQPonow(QByteArray& data, uint8_t adres, int32_t nr_seryjny, TParamTrans trans);
KodWynikuKomunikacji ZapiszSetupZQPonow(const QByteArray& data, uint8_t adres, int32_t nr_seryjny, TParamTrans trans);
KodWynikuKomunikacji CzytajNaglowkiZQPonow(TOpisyZQ& op, uint8_t adres, int32_t nr_seryjny, TParamTrans trans);
KodWynikuKomunikacji ZapiszNaglowkiZQPonow(const QByteArray& s, uint8_t adres, int32_t nr_seryjny, TParamTrans trans);
KodWynikuKomunikacji CzytajNazwyZQPonow(TOpisyZQ& op, uint8_t adres, int32_t nr_seryjny, TParamTrans trans);
KodWynikuKomunikacji ZapiszNazwyZQPonow(const QByteArray& s, uint8_t adres, int32_t nr_seryjny, TParamTrans trans);
KodWynikuKomunikacji WyslijAlarmZQPonow(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne, int32_t haktywne, int32_t opoznienie, uint8_t adresczuj, uint8_t adres, int32_t nr_seryjny, TParamTrans trans);
KodWynikuKomunikacji ZmienJednoskeZQPonow(uint8_t adres, uint8_t jedn, int32_t nr_seryjny, TParamTrans trans);
KodWynikuKomunikacji NacisnijPrzyciskZQPonow(uint8_t data, uint8_t adres, int32_t nr_seryjny, TParamTrans trans);
KodWynikuKomunikacji ZrzutEkranuZQPonow(QString& data, uint8_t adres, int32_t nr_seryjny, TParamTrans trans);
KodWynikuKomunikacji AktualnaStronaIProbkaZQTVPonow(TStronaKlempos& d, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji CzytajRejestracjeZQTVPonow(QByteArray& data, int32_t strona, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji OdczytajCzasZQTVPonow(QDateTime& czas, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji ZapiszCzasZQTVPonow(const QDateTime& czas, uint8_t adres, TParamTrans trans);
KodWynikuKomunikacji CzytajBiezaceZQTV16Ponow(QByteArray& c, uint8_t adres, TParamTrans trans);
