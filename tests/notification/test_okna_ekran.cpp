// The notification settings windows on a 1366 x 768 screen, opened by their show routines over a
// stored sensor: each fits the screen, keeps its buttons inside, and shows every caption and column
// title whole.

#include "ekrantestowy.h"
#include "sprawdzenieokna.h"
#include "stanowiskookien.h"

#include "adresypowiadomien.h"
#include "obszaryalarmowe.h"
#include "planwylaczen.h"
#include "poziomypowiadomien.h"

namespace {
class EkranOkienPowiadomien : public StanowiskoOkien {};
}  // namespace

TEST_F(EkranOkienPowiadomien, SettingsWindowsFitTheScreen) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), EkranTestowy);
    QStringList okna;
    dialog_ = [&](QDialog& d) {
        okna << QString::fromLatin1(d.metaObject()->className());
        EXPECT_EQ(SprawdzOkno(d), QStringList()) << okna.last().toStdString();
        return int(QDialog::Rejected);
    };
    PokazAdresyCzujnika(1);
    PokazGrupyAdresow(false);
    PokazListePoziomow();
    PokazPlanowanieWylaczen(0);
    PokazObszaryAlarmowe({QStringLiteral("1")}, 0, false, T0.addDays(-1), T0);
    dialog_ = nullptr;
    EXPECT_GE(okna.size(), 5) << okna.join(", ").toStdString();
}
