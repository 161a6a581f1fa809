// The sensor dialog and the new-sensor wizard on a 1366 x 768 screen, over a stored controller and
// sensors: the dialog fits, shows its captions whole and keeps its read-only fields legible in
// network-client mode; the new-sensor wizard draws "Alarm " and "Prealarm " as captions.

#include "ekrantestowy.h"
#include "stanowiskoczujnika.h"
#include "sprawdzenieokna.h"

#include "kreatorczujnikow.h"

#include <QLabel>
#include <QStackedWidget>

namespace {
class EkranKonfiguracji : public StanowiskoCzujnika {
protected:
    void SetUp() override {
        StanowiskoCzujnika::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), EkranTestowy);
        centralka(1, 14, 1, 333);
        czujnik(5, 28, 1, 3, 15);
        sql("update czujniki set nazwa = 'Komora mroźnicza nr 2 (regał przy drzwiach)' where nr_czujnika = 5");
    }
};
}  // namespace

TEST_F(EkranKonfiguracji, SensorDialogFitsInBothWorkModes) {
    for (int tryb : {1, 2}) {
        SCOPED_TRACE(tryb == 1 ? "direct" : "network client");
        TFkonfigCzujnik& o = otworz(5, tryb);
        EXPECT_EQ(SprawdzOkno(o), QStringList());
        if (tryb == 1) ZapiszZrzutOkna(o, QStringLiteral("czujnik"));
        o.hide();
    }
}

TEST_F(EkranKonfiguracji, ReadOnlyFieldsOfTheNetworkClientStayLegible) {
    TFkonfigCzujnik& o = otworz(5, 2);
    SprawdzOkno(o);
    ASSERT_FALSE(o.EditNazwa->isEnabled());
    ASSERT_FALSE(o.EditCzest->isEnabled());
    EXPECT_EQ(o.EditNazwa->text(), QStringLiteral("Komora mroźnicza nr 2 (regał przy drzwiach)"));
    EXPECT_EQ(o.EditCzest->text(), QStringLiteral("00:15"));
    // Grey fields, dark text: at least the contrast ordinary text needs.
    for (const QWidget* w : {static_cast<QWidget*>(o.EditNazwa), static_cast<QWidget*>(o.EditCzest),
                             static_cast<QWidget*>(o.Alarmy.Tmin), static_cast<QWidget*>(o.Alarmy.czas)}) {
        EXPECT_EQ(w->palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::lightGray));
        EXPECT_GE(KontrastTekstu(*w), 4.5) << w->metaObject()->className();
    }
}

TEST_F(EkranKonfiguracji, NewSensorWizardShowsTheLimitCaptionsAsCaptions) {
    TfWizardCzujnikiNEW w;
    w.otworzStrone(QStringLiteral("USTAWPARAMCZUJNIKI"));
    SprawdzOkno(w);
    QStringList podpisy;
    for (QLabel* l : w.Notebook1->currentWidget()->findChildren<QLabel*>()) {
        if (!l->isVisible() || (l->text() != QStringLiteral("Alarm ") && l->text() != QStringLiteral("Prealarm "))) continue;
        podpisy << l->text();
        // Drawn as a caption: not one of the wizard's links, no pointing hand.
        EXPECT_FALSE(qobject_cast<EtykietaKreatora*>(l)) << l->text().toStdString();
        EXPECT_NE(l->cursor().shape(), Qt::PointingHandCursor) << l->text().toStdString();
    }
    podpisy.sort();
    EXPECT_EQ(podpisy, (QStringList{"Alarm ", "Prealarm "}));
    // The page's own links stay links.
    EXPECT_TRUE(w.link(QStringLiteral("USTAWPARAMCZUJNIKI"), "dalej"));
}
