#pragma once
// The alarm codes one notification carries and the sensor's notification context, as the engine
// reads them at the start of every call and hands them to the senders and the texts.

#include "powiadomione.h"
#include "rekordy.h"

#include <QDateTime>
#include <QString>
#include <array>

// Eight members, 0 = not carried. alarm1 carries code 1 or 2, alarm2 code 3 or 4, drzwi 5, trans 6;
// pre1, pre2, alarm3, alarm4 carry a state 1 or 2 (codes state + 8, + 10, + 20, + 22).
struct TKodyAlarmow {
    int alarm1 = 0, alarm2 = 0, drzwi = 0, trans = 0;
    int pre1 = 0, pre2 = 0, alarm3 = 0, alarm4 = 0;

    bool cokolwiek() const { return alarm1 > 0 || alarm2 > 0 || drzwi > 0 || trans > 0 || pre1 > 0 || pre2 > 0 || alarm3 > 0 || alarm4 > 0; }
    // Only the transmission alarm is carried.
    bool tylkoTransmisja() const {
        return trans > 0 && alarm1 <= 0 && alarm2 <= 0 && drzwi <= 0 && pre1 <= 0 && pre2 <= 0 && alarm3 <= 0 && alarm4 <= 0;
    }
    // The codes of the carried members, in the order alarm1, alarm2, drzwi, trans, pre1, pre2,
    // alarm3, alarm4 (0 for a member not carried).
    std::array<int, 8> kody() const {
        return {alarm1 > 0 ? alarm1 : 0, alarm2 > 0 ? alarm2 : 0, drzwi > 0 ? drzwi : 0, trans > 0 ? trans : 0,
                pre1 > 0 ? pre1 + 8 : 0,  pre2 > 0 ? pre2 + 10 : 0, alarm3 > 0 ? alarm3 + 20 : 0,
                alarm4 > 0 ? alarm4 + 22 : 0};
    }
    bool operator==(const TKodyAlarmow&) const = default;
};

// Start, reached level and who was told of one open alarm (its WYSTAPIENIA_ALARMOW row).
struct StanWystapienia {
    QDateTime start;
    int poziom = -1;
    Powiadomione powiadomione;
};

// The sensor's notification context.
struct TDanePowiadomienia {
    int nr = 0;
    QString nazwa;           // CZUJNIKI.NAZWA
    QString nrWCentralce;    // NR_W_CENTRALCE as text
    int uzywaGrupyAdr = 0;   // UZYWA_GRUPY_ADR
    QString lokalizacja;     // the controller's NAZWA
    double alarmTMin = 0, alarmTMax = 0, alarmHMin = 0, alarmHMax = 0;
    double prealarmTMin = 0, prealarmTMax = 0, prealarmHMin = 0, prealarmHMax = 0;
    double deadTMin = 0, deadTMax = 0, deadHMin = 0, deadHMax = 0;
    TDaneQVT d;
    // Per pair, as read or created in this call: alarm1, alarm2, drzwi, trans, pre1, pre2, alarm3, alarm4.
    std::array<StanWystapienia, 8> pary;
};

// Index of each pair in TDanePowiadomienia::pary.
namespace Para {
inline constexpr int A1 = 0, A2 = 1, DRZ = 2, TR = 3, P1 = 4, P2 = 5, D1 = 6, D2 = 7;
}
