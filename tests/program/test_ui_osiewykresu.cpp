// The main chart's axes in the assembled program on a 1366 x 768 screen (osiewykresuprogramu.h): the
// range bar's views from a week to six months, in summer and in winter, tick days and months at their
// midnight, a day's view on the days the clock changes zoomed in to the night ticks whole hours, 02:00
// too; each draws at least one whole label and none over the next, on the chart and its overview; the
// value axis's labels stand apart. The same under a zone half an hour off the whole hours: the ticks
// follow the stored wall-clock times, not the machine's zone. The sensor, common and signal charts
// tick the same views the same way under five zones.

#include "ekrantestowy.h"
#include "osiewykresuprogramu.h"

#include "oknopodglad2.h"

namespace {
class OsieWykresu1366 : public OsieWykresuProgramu {};

TEST_F(OsieWykresu1366, DniIMiesiaceOPolnocyWKazdymWidoku) {
    odczytyCodzienne(1, QDate(2025, 7, 1), QDate(2026, 11, 21));
    pokazWykres();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().width(), 1366);
    for (TOknoPodglad2* k : o_->listaOkien) k->setWybrany(k->nr_czujnika == 1);
    sprawdzWidoki();
    sprawdzWidoki("Asia/Kolkata");
    EXPECT_LT(o_->wykres->Chart1->yAxis->range().lower, -20) << "the readings are charted";
}

TEST_F(OsieWykresu1366, DniIMiesiaceOPolnocyNaWykresachOkien) {
    sprawdzOknaWykresow();
}
}  // namespace
