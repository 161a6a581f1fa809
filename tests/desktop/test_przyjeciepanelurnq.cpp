// The reading intake of the running program refreshes the open pump-station panel: its hook is
// called for every reading it takes, also for a failed one, and not before it is connected.

#include "stanowiskopulpitu.h"

#include "przepytywanieokna.h"
#include "uslugiokna.h"
#include "zegar.h"

namespace {
class PrzyjeciePaneluRNQ : public StanowiskoPulpitu {
protected:
    void TearDown() override {
        UslugiOkna::PrzywrocDomyslne();
        StanowiskoPulpitu::TearDown();
    }
};
}  // namespace

TEST_F(PrzyjeciePaneluRNQ, KazdyPrzyjetyOdczytCzytaOtwartyPanel) {
    czujnik(1, QStringLiteral("Pompownia"), 1);
    TFMain& w = uruchom();
    PrzepytywanieOkna p(w, *DMbazy, *dmbazy2);
    TDaneQVT d;
    d.temperatura = 4.5;
    d.czas_odczytu = Zegar::teraz();
    p.przyjecie().ZapiszDoBazyOstatniOdczyt(1, d, 0);  // the default entry reads nothing
    int odczyty = 0;
    UslugiOkna::CzytajDanePaneluRNQ = [&] { ++odczyty; };
    p.przyjecie().ZapiszDoBazyOstatniOdczyt(1, d, 0);
    p.przyjecie().ZapiszDoBazyOstatniOdczyt(1, d, 8);
    EXPECT_EQ(odczyty, 2);
}
