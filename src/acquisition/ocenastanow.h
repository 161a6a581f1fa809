#pragma once
// The reading intake's evaluation of alarm states, worked out without the database: the preparation
// of a reading, the alarm, pre-alarm and second-threshold states of both channels, the states that
// have outlasted their delays, and the quiet-sensor test. The intake reads the sensor row into
// WierszCzujnikaOdczytu, calls these, and writes what they decided.

#include "rekordy.h"

#include <QDateTime>
#include <QString>

// The columns of a sensor's CZUJNIKI row that the intake reads (and the controller's type).
struct WierszCzujnikaOdczytu {
    int typ = 0;               // TYP_CZUJNIKA
    int podlDoCentrli = 0;     // PODLDOCENTRLI: 1 when attached to a controller
    int nrCentralki = 0;
    int typCentralki = 0;      // TYP_CENTRALKI of that controller, for attached sensors
    QString numerUrzadzenia;   // NUMER_URZADZENIA
    int jednTemp = 0;          // JEDN_TEMP
    double ostatniaT = 0;      // OSTATNIA_T
    QDateTime dataOstOdcz;     // DATA_OST_ODCZ

    int alarmTAktywny = 0, alarmHAktywny = 0;
    double alarmTMin = 0, alarmTMax = 0, alarmHMin = 0, alarmHMax = 0;
    int prealarmTAktywny = 0, prealarmHAktywny = 0;
    double prealarmTMin = 0, prealarmTMax = 0, prealarmHMin = 0, prealarmHMax = 0;
    int deadTAktywny = 0, deadHAktywny = 0;
    double deadTMin = 0, deadTMax = 0, deadHMin = 0, deadHMax = 0;

    // States and result code stored by the previous reading.
    int alarm1 = 0, alarm2 = 0, prealarm1 = 0, prealarm2 = 0, deadalarm1 = 0, deadalarm2 = 0;
    int blednyZapis = 0;
    TCzasyAlarmow czasy;  // stored change times

    int czasTrwaniaAlarmu = 0;      // minutes
    int czasTrwaniaPrealarmu = 0;
    int czasTrwaniaDeadalarmu = 0;
    int alarmDrzwiAktywny = 0;
    QDateTime wylaczenieStart, wylaczenieKoniec;  // the sensor's own planned switch-off window

    int coIleRejestracja = 0;        // COILEREJESTRACJA, minutes
    QDateTime nastepnaRejestracja;   // NASTEPNA_REJESTRACJA
};

// Immediate states of one reading: 0 inside, 1 low, 2 high.
struct StanyKanalow {
    int A1 = 0, A2 = 0, D1 = 0, D2 = 0, P1 = 0, P2 = 0;
};

// States that have lasted their delays, as the notification engine gets them.
struct StanyTrwale {
    int A1n = 0, A2n = 0, D1n = 0, D2n = 0, P1n = 0, P2n = 0;
    int TRn = 0;
    bool DRZn = false;
};

// Rounding that recognises sentinels: to the nearest whole number, halves to even.
double Zaokraglij(double v);

// A failed read: doors closed, T absent, and H absent when it was above 0.
void PrzygotujNieudanyOdczyt(TDaneQVT& d);

// The sensor's own window (both ends included) or a weekly plan / logged switch-off (planowane).
bool CzujnikWylaczony(const WierszCzujnikaOdczytu& w, const QDateTime& czasOdczytu, bool planowane);

// Type preparation, door 2 rule, reading time, doors to show and door-alarm flags.
void PrzygotujOdczytWedlugTypu(TDaneQVT& d, const WierszCzujnikaOdczytu& w, bool wylaczony);

// Alarm (limits included) and second-threshold state of a value: 1 at or below min, 2 at or above
// max, 0 otherwise, absent values (-100000, -200000) and switched-off kinds 0.
int StanProgu(double v, int aktywny, double min, double max);
// Channel 1 alarm: as StanProgu, plus 1 for a channel absent in this and the previous reading.
int StanAlarmuT(double t, int aktywny, double min, double max, double ostatniaT);
// Pre-alarms: limits excluded; T only above -100, H only for rounded values 1..99.
int StanPrealarmuT(double t, int aktywny, double min, double max);
int StanPrealarmuH(double h, int aktywny, double min, double max);

// All six states of a good read (the switches count as off while the sensor is switched off).
StanyKanalow OcenStany(const TDaneQVT& d, const WierszCzujnikaOdczytu& w, bool wylaczony);

// Outlasted states; czasy holds the change times after this reading's updates.
StanyTrwale StanyPoZwloce(const StanyKanalow& s, const TCzasyAlarmow& czasy, const WierszCzujnikaOdczytu& w,
                          const QDateTime& czasOdczytu, const QDateTime& teraz, int kodBledu, bool drzwiAlarm);

// True when nothing is to be notified and nothing changed since the previous reading; for a failed
// read the stored states count as 0 and the previous door as closed.
bool CzujnikCichy(const StanyTrwale& n, const WierszCzujnikaOdczytu& w, bool poprzednieDrzwi1, bool udanyOdczyt);

// The value stored in CZUJNIKI.SYGNAL_BATERIA for a sensor type.
int SygnalBateriaDoZapisu(int typ, const TDaneQVT& d);

// Signal level in per cent of a radio sensor's combined signal and battery byte.
int PoziomSygnaluRadio(uint8_t sygnalBateria);
