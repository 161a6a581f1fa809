// Texts of the assembled program's windows where a user meets them: the left panel's headings (and
// what a click on them does), the sensor list's alarm page with the delay after which an alarm is
// signalled, and the e-mail settings' "Pobierz domyślne z OE", which says that this system has no mail
// client account to take the settings from and changes nothing.

#include "uzytkownikprogramu.h"

#include "listaczujnikow.h"
#include "oknoopcjipoczty.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {
class TekstyOkien : public UzytkownikProgramu {
protected:
    void pokaz() {
        o_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(o_, 5000 * SkalaCzasuTestow()));
        QCoreApplication::processEvents();
    }
    void sql(const QString& t) {
        ZapytanieBazy q(DMbazy->IBDatabase1.edycja(), t);
        ASSERT_TRUE(WykonajZapis(q)) << t.toStdString();
    }
};

// "Akcje" heads the sensor buttons and "Rejestratory" the controller buttons; a click on either
// places a sensor as "Umieść czujnik" does: the sensor chooser opens.
TEST_F(TekstyOkien, NaglowkiLewegoPaneluStojaNadSwoimiPrzyciskami) {
    pokaz();
    ASSERT_FALSE(HasFatalFailure());
    const auto gora = [this](const char* nazwa) {
        QWidget* w = o_->PanelPrzyciski->findChild<QWidget*>(QString::fromUtf8(nazwa));
        EXPECT_NE(w, nullptr) << nazwa;
        return w ? w->mapTo(o_->PanelPrzyciski, QPoint(0, 0)).y() : -1;
    };
    for (QLabel* n : {o_->NaglowekAkcje, o_->NaglowekRejestratory}) {
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(n->isVisible()) << n->text().toStdString();
        EXPECT_GE(n->width(), n->sizeHint().width()) << "the heading shows whole";
    }
    EXPECT_EQ(o_->NaglowekAkcje->text(), QStringLiteral("Akcje"));
    EXPECT_EQ(o_->NaglowekRejestratory->text(), QStringLiteral("Rejestratory"));
    EXPECT_LT(gora("PanelLogowanie"), gora("Akcje"));
    EXPECT_LT(gora("Akcje"), gora("UMIEŚĆ CZUJNIK"));
    EXPECT_LT(gora("DODAJ CZUJNIK"), gora("Rejestratory"));
    EXPECT_LT(gora("Rejestratory"), gora("LISTA REJESTRATORÓW"));

    for (QLabel* n : {o_->NaglowekAkcje, o_->NaglowekRejestratory}) {
        dialogi.clear();
        QTest::mouseClick(n, Qt::LeftButton);
        EXPECT_EQ(dialogi, QStringList{QStringLiteral("TFListaCzujnikow")}) << n->text().toStdString();
    }
}

// The list's "Alarmy" page: the two alarm lines and "Sygnalizuj alarm po" the sensor's delay "minutach",
// for the sensor the cursor is on.
TEST_F(TekstyOkien, StronaAlarmyListyCzujnikowPodajeCzasPoKtorymSygnalizujeAlarm) {
    sql(QStringLiteral("update CZUJNIKI set CZAS_TRWANIA_ALARMU = 5 where NR_CZUJNIKA = 1"));
    sql(QStringLiteral("update CZUJNIKI set CZAS_TRWANIA_ALARMU = 30 where NR_CZUJNIKA = 11"));
    QStringList linie;
    odpowiedzDialogu = [&](QDialog& d) {
        auto* l = qobject_cast<TFListaCzujnikow*>(&d);
        if (!l) return int(QDialog::Rejected);
        l->show();
        QCoreApplication::processEvents();
        QWidget* strona = nullptr;
        for (int i = 0; i < l->Szczegoly->count(); ++i)
            if (l->Szczegoly->tabText(i) == QStringLiteral("Alarmy")) strona = l->Szczegoly->widget(i);
        EXPECT_NE(strona, nullptr);
        if (strona) l->Szczegoly->setCurrentWidget(strona);
        for (int nr : {1, 11}) {
            l->ustawBiezacyWiersz(l->qryGrid->znajdz("NR_CZUJNIKA", nr));
            EXPECT_TRUE(l->lAlarmCzas->isVisible());
            EXPECT_TRUE(strona && strona->isAncestorOf(l->lAlarmCzas));
            linie << l->lAlarmCzas->text();
        }
        return int(QDialog::Rejected);
    };
    auto* b = o_->PanelPrzyciski->findChild<QToolButton*>(QStringLiteral("LISTA CZUJNIKÓW"));
    ASSERT_NE(b, nullptr);
    b->click();
    EXPECT_EQ(linie, (QStringList{QStringLiteral("Sygnalizuj alarm po 5 minutach"),
                                  QStringLiteral("Sygnalizuj alarm po 30 minutach")}));
}

// "Pobierz domyślne z OE": a box says there is no such account here, and the fields keep what they show.
TEST_F(TekstyOkien, PobierzDomyslneZOEMowiZeNieMaKontaINicNieZmienia) {
    QStringList przed, po;
    odpowiedzDialogu = [&](QDialog& d) {
        auto* o = qobject_cast<TFOpcje*>(&d);
        if (!o) return int(QDialog::Rejected);
        o->EditSerwer->setText(QStringLiteral("smtp.chlodnia.example"));
        o->EditAdres->setText(QStringLiteral("alarmy@chlodnia.example"));
        const auto pola = [o] {
            return QStringList{o->EditSerwer->text(), o->EditPort->text(), o->EditAdres->text(), o->EditUzytkownik->text()};
        };
        przed = pola();
        QTest::mouseClick(o->ButtonDomyslne, Qt::LeftButton);
        po = pola();
        return int(QDialog::Rejected);
    };
    QAction* a = o_->akcja(QStringLiteral("Powiadamianie o alarmach przez E-mail"));
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    EXPECT_EQ(dialogi, QStringList{QStringLiteral("TFOpcje")});
    EXPECT_EQ(informacje, QStringList{TekstBrakuKontaPoczty()});
    EXPECT_TRUE(TekstBrakuKontaPoczty().contains(QStringLiteral("nie zostały zmienione")));
    EXPECT_EQ(po, przed);
}
}  // namespace
