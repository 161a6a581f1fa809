// The sensor chart window on a full HD screen, 1920 x 1080: it fits the screen and shows its series
// boxes and statistics whole there as on the small laptop's screen (test_ui_ekran_wykresow.cpp).

#include "ekrantestowy1920.h"
#include "ekranwykresow.h"

namespace {
class EkranWykresow1920 : public EkranWykresow {};
}  // namespace

TEST_F(EkranWykresow1920, SensorChartFitsWithItsSeriesBoxesAndStatisticsWhole) {
    sprawdzWykresCzujnika(QStringLiteral("wykres-1920"));
}
