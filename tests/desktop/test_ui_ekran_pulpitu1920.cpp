// The main window on a full HD screen, 1920 x 1080: the chart under the tiles shows its legend and
// hint texts whole there as on the small laptop's screen (test_ui_ekran_pulpitu.cpp).

#include "ekrantestowy1920.h"
#include "ekranpulpitu.h"

namespace {
class EkranPulpitu1920 : public EkranPulpitu {};
}  // namespace

TEST_F(EkranPulpitu1920, MainChartsLegendAndHintShowTheirTextsWhole) {
    sprawdzLegendeIHintWykresu(QStringLiteral("pulpit-wykres-1920"));
}
