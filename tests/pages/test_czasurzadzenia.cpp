// Device wall-clock times: validation of the calendar fields, steps that never jump at a
// daylight-saving change, the skipped spring hour taken forward, seconds since 1970 read as fields.

#include "czasurzadzenia.h"
#include "strefaczasu.h"

#include <gtest/gtest.h>

TEST(CzasUrzadzenia, InvalidFieldsGiveNothing) {
    const struct {
        int r, mi, d, g, m, s;
        bool poprawny;
    } przypadki[] = {
        {2024, 2, 29, 0, 0, 0, true},  {2023, 2, 29, 0, 0, 0, false}, {2024, 4, 31, 0, 0, 0, false},
        {2024, 0, 1, 0, 0, 0, false},  {2024, 13, 1, 0, 0, 0, false}, {2024, 1, 0, 0, 0, 0, false},
        {2024, 1, 1, 24, 0, 0, false}, {2024, 1, 1, 23, 60, 0, false}, {2024, 1, 1, 23, 59, 60, false},
        {2024, 12, 31, 23, 59, 59, true},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(CzasUrzadzenia::z(p.r, p.mi, p.d, p.g, p.m, p.s).has_value(), p.poprawny)
            << p.r << "-" << p.mi << "-" << p.d << " " << p.g << ":" << p.m << ":" << p.s;
}

TEST(CzasUrzadzenia, StepsFollowTheWallClockAcrossDaylightSavingChanges) {
    StrefaCzasu strefa("Europe/Warsaw");
    // 27 October 2024: 03:00 CEST becomes 02:00 CET. A device stepping 30 minutes from 01:45 reads
    // 02:15 and 02:45 on its own clock, whichever offset is in force.
    const auto t = *CzasUrzadzenia::z(2024, 10, 27, 1, 45, 0);
    EXPECT_EQ(t.plusMinuty(30).lokalny().time(), QTime(2, 15));
    EXPECT_EQ(t.plusMinuty(60).lokalny().time(), QTime(2, 45));
    EXPECT_EQ(t.plusSekundy(3 * 3600).lokalny(), QDateTime(QDate(2024, 10, 27), QTime(4, 45)));
}

TEST(CzasUrzadzenia, TheSkippedSpringHourIsTakenForward) {
    StrefaCzasu strefa("Europe/Warsaw");
    // 31 March 2024: 02:00 CET becomes 03:00 CEST; 02:00 to 02:59 do not exist.
    const struct {
        QTime pola, lokalny;
    } przypadki[] = {
        {QTime(1, 59), QTime(1, 59)},
        {QTime(2, 0), QTime(3, 0)},
        {QTime(2, 30), QTime(3, 30)},
        {QTime(2, 59, 59), QTime(3, 59, 59)},
        {QTime(3, 0), QTime(3, 0)},
    };
    for (const auto& p : przypadki) {
        const QDateTime t = CzasUrzadzenia::z(2024, 3, 31, p.pola.hour(), p.pola.minute(), p.pola.second())->lokalny();
        EXPECT_TRUE(t.isValid()) << p.pola.toString().toStdString();
        EXPECT_EQ(t, QDateTime(QDate(2024, 3, 31), p.lokalny)) << p.pola.toString().toStdString();
    }
}

TEST(CzasUrzadzenia, SecondsSince1970AreReadAsCalendarFieldsWithoutZoneConversion) {
    StrefaCzasu strefa("Europe/Warsaw");
    // 1718008200 is 2024-06-10 08:30:00 in UTC fields; the local reading keeps 08:30.
    EXPECT_EQ(CzasUrzadzenia::zSekund1970(1718008200).lokalny(), QDateTime(QDate(2024, 6, 10), QTime(8, 30)));
    // 1711852200 is 2024-03-31 02:30:00 in UTC fields: a local time that does not exist here.
    EXPECT_EQ(CzasUrzadzenia::zSekund1970(1711852200).lokalny(), QDateTime(QDate(2024, 3, 31), QTime(3, 30)));
    EXPECT_EQ(CzasUrzadzenia::zSekund1970(0).lokalny(), QDateTime(QDate(1970, 1, 1), QTime(0, 0)));
}
