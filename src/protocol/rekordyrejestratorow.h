#pragma once
// Records of the controllers that keep fixed-size records (QVDL 8 bytes, 33 a page; QVSA and FEROX 11
// bytes, 24 a page) and the circular channel block of a KRD recorder, decoded in place from the page
// answers; and the alarm state of a recorded value. Pure functions over bytes.

#include "rekordy.h"

#include <QByteArray>
#include <QDateTime>
#include <array>
#include <vector>

// Alarm state of a recorded value: 0 inside the limits, while the sensor's alarms are switched off or
// with the switch off; otherwise 2 above the lower limit (so at or above the upper one), else 1.
// A humidity without meaning (-100000, -200000) is state 0; a temperature without meaning is not.
int StanTemperatury(double v, int wlacznik, double lo, double hi, bool wylaczony);
int StanWilgotnosci(double v, int wlacznik, double lo, double hi, bool wylaczony);

// A page answer is used only when its length field equals its length.
bool StronaPrzyjeta(const QByteArray& strona);

// One decoded record.
struct ProbkaRejestracji {
    QDateTime czas;
    // Channel values, sentinels where a value has no meaning. QVSA: chamber temperature and humidity,
    // evaporator temperature and pressure.
    std::array<double, 4> w{};
    bool drzwi = false;         // QVDL: the door was open
    int stan = 0;               // FEROX-70: the state byte
    bool uzyty = false;         // a record to use (valid kind and date)
};

// Record j (1-based) of a page: QVDL for sensor type typ with the analog divisors; QVSA with the
// low-pressure switch; FEROX 02/50; FEROX-70. A record outside the page gives an unused sample.
ProbkaRejestracji RekordQVDL(const QByteArray& strona, int j, int typ, int podzielnik1, int podzielnik2,
                             bool wilgotnosc);
ProbkaRejestracji RekordQVSA(const QByteArray& strona, int j, bool ignoruj03bar);
ProbkaRejestracji RekordFEROX02(const QByteArray& strona, int j);
ProbkaRejestracji RekordFEROX70(const QByteArray& strona, int j);

// One row of a KRD channel block: time and value (-300 without a value is never appended).
struct ProbkaKRD {
    QDateTime czas;
    double wartosc = 0;
};
// Input type and divisor of KRD channel index 0..7 from the parameter image.
int TypWejsciaKRD(const TFunkcjeKRD& f, int kanal);
double DzielnikKRD(const TFunkcjeKRD& f, int kanal);
// The circular block of one channel as timed samples, sorted by time.
std::vector<ProbkaKRD> DekodujBlokKRD(const QByteArray& blok, const TFunkcjeKRD& f, int kanal);

