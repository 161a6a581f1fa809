#pragma once
// Stores of radio recordings written on the GUI thread's connection, inside a transaction the caller
// owns: a re-timed radio page (samples off the interval grid marked to be skipped) and its STRONY
// row. The caller commits once for all pages it stores, so readings and the page rows that describe
// them change together.
//
// A reading or alarm row the key refuses (already stored) is passed over; any other failed statement
// throws BladBazy and the caller rolls everything back.

#include "polaczeniebazy.h"
#include "tabelestron.h"

#include <QDateTime>
#include <memory>
#include <vector>

// What the stores read of a sensor's row.
struct UstawieniaZapisuRadiowego {
    int alarmT = 0, alarmH = 0;  // evaluation on when above 0
    double tMin = 0, tMax = 0, hMin = 0, hMax = 0;
    int coIle = 0;     // recording interval in minutes
    int jednTemp = 0;  // 1: temperatures in degrees Fahrenheit
};

// Reads the settings from the sensor's CZUJNIKI row; false when there is no such row.
bool CzytajUstawieniaZapisuRadiowego(TransakcjaBazy& tr, int nr_czujnika, UstawieniaZapisuRadiowego& u);

// Alarm state of a channel (0 inside, 1 at or below the minimum, 2 at or above the maximum).
int StanAlarmuRadiowego(bool aktywny, double wartosc, double min, double max);

class ZapisStronyRadiowej {
public:
    explicit ZapisStronyRadiowej(TransakcjaBazy& tr);
    ~ZapisStronyRadiowej();
    ZapisStronyRadiowej(const ZapisStronyRadiowej&) = delete;
    ZapisStronyRadiowej& operator=(const ZapisStronyRadiowej&) = delete;

    // Stores the samples of one page for sensor nr (pominac[i] true: sample i is never stored as a
    // reading) and replaces the page's STRONY row (klucz, nr_strony) with its first and last time.
    // The transaction must be active. Throws BladBazy on any failure other than a refused duplicate.
    void Zapisz(int nr, qint64 klucz, int nr_strony, const UstawieniaZapisuRadiowego& u, const TabelaDanych& probki,
                const std::vector<bool>& pominac);

private:
    bool wstaw(ZapytanieBazy& q);
    TransakcjaBazy& tr_;
    std::unique_ptr<ZapytanieBazy> qDodajOdczyt_, qZapiszAlarm_, qPoprzedniOdczyt_, qUsunStrone_, qDodajStrone_;
};

// Gap bookkeeping of old radio controllers around one reading row of sensor nr at czas (interval
// coIle minutes): a gap starts at a reading whose next reading is more than an interval and half a
// minute later, and is closed by a reading that fills it. Inside the caller's transaction; throws
// BladBazy.
void OznaczSprawdzone(TransakcjaBazy& tr, int nr, int coIle, const QDateTime& czas);

// Stores an old radio controller's answer to a gap re-read (samples a minute apart from the time in
// bytes 7-11) for sensor nr: readings every interval, alarm changes and the gap bookkeeping, in one
// transaction of its own on the connection, committed once. An answer whose length field or time is
// wrong stores nothing. False only when the database failed (nothing of the answer is then stored).
bool ZapiszDoBazyOdczytyRejestracji(PolaczenieBazy& baza, const QByteArray& wyn, int nr);

// The same bookkeeping in a transaction of its own on the connection, committed (the live reading
// intake's row is already committed); false when the database failed.
bool OznaczSprawdzoneWBazie(PolaczenieBazy& baza, int nr, int coIle, const QDateTime& czas);
