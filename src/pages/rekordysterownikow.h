#pragma once
// Record pages of the cable-bus (QVDL), QVSA and FEROX controllers. Their downloads walk the records
// of a page in place; these read one record of a page answer into its fields, so that the polling
// thread and the download window share one reading of the layouts.

#include <QByteArray>
#include <QDateTime>

inline constexpr int RekordowQVDLNaStronie = 33;
inline constexpr int RekordowQVSANaStronie = 24;
inline constexpr int RekordowFEROXNaStronie = 24;

// A page answer counts only when its length field (bytes 3-4, high byte first) equals its length.
bool StronaRekordowPrzyjeta(const QByteArray& odp);
// Pages holding `rekordow` records, rounded up.
int StronRekordow(int rekordow, int naStronie);

// The reads below return false, leaving the record untouched, when record j (1-based) does not lie
// inside the answer. A date that does not exist gives an invalid czas.

struct RekordQVDL {
    bool pominiety = false;  // kind 01
    bool drzwi = false;      // bit 7 of byte 3 clear
    QDateTime czas;          // seconds 0
    double temp = 0;
    double wilg = 0;
};
// typCzujnika decides the scaling (8: the analog module, divided by 10 podzielnik1/podzielnik2
// times, a divisor of 0 read as 1), the order of the values (3, 4, 107, 108: humidity first) and the absence of humidity
// (1, 2, 105, 106: -200000). No value: -100000.
bool DekodujRekordQVDL(const QByteArray& odp, int j, int typCzujnika, int podzielnik1, int podzielnik2, RekordQVDL& r);

struct RekordQVSA {
    QDateTime czas;  // seconds 0
    double temp1 = 0, wilg1 = 0;  // channel 1: temperature, humidity in whole per cent
    double temp2 = 0, wartosc2 = 0;  // channel 2: temperature, second value
};
// No value: -200000. bezNiskichWartosci ("QVSA03BARIGNORE"): a channel-2 second value of raw 4 or
// less is none too.
bool DekodujRekordQVSA(const QByteArray& odp, int j, bool bezNiskichWartosci, RekordQVSA& r);

struct RekordFEROX {
    bool pominiety = false;  // FEROX 02/50: kind 101; FEROX-70: any kind but 100
    QDateTime czas;
    double kanal[3] = {0, 0, 0};  // FEROX-70: channels 1 and 2 only
    int stan = 0;                 // FEROX-70: the state byte
    bool alarmDrzwi() const { return stan > 63; }
    int drzwi() const { return stan & 3; }
};
// No value: -200000.
bool DekodujRekordFEROX(const QByteArray& odp, int j, RekordFEROX& r);
bool DekodujRekordFEROX70(const QByteArray& odp, int j, RekordFEROX& r);
