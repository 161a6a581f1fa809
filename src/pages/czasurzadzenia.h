#pragma once
// Date-times read from device memories. A device counts its own wall-clock time, so the steps between
// samples are added to the calendar fields as they stand (no time zone, no daylight-saving jump) and
// the result becomes a local time only when a row is written. A wall-clock time that does not exist
// locally (the hour skipped in spring) is taken forward by the skipped length, never dropped.

#include "czaslokalny.h"

#include <QDateTime>
#include <optional>

class CzasUrzadzenia {
public:
    CzasUrzadzenia() = default;  // 1970-01-01 00:00
    // The calendar fields as given; nothing when they make no valid date and time.
    static std::optional<CzasUrzadzenia> z(int rok, int miesiac, int dzien, int godzina, int minuta, int sekunda);
    // A count of seconds since 1970-01-01 00:00 read as calendar fields, without time-zone conversion.
    static CzasUrzadzenia zSekund1970(qint64 sekundy);

    CzasUrzadzenia plusMinuty(qint64 minuty) const { return CzasUrzadzenia(ms_ + minuty * 60000); }
    CzasUrzadzenia plusSekundy(qint64 sekundy) const { return CzasUrzadzenia(ms_ + sekundy * 1000); }

    QDateTime lokalny() const;

    bool operator==(const CzasUrzadzenia&) const = default;
    auto operator<=>(const CzasUrzadzenia&) const = default;

private:
    explicit CzasUrzadzenia(qint64 ms) : ms_(ms) {}
    qint64 ms_ = 0;  // the calendar fields counted as if they were UTC
};
