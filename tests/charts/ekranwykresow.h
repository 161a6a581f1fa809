#pragma once
// The chart windows on the test program's screen, opened by their show routines over stored sensors and
// readings: a file includes ekrantestowy.h (1366 x 768) or ekrantestowy1920.h (1920 x 1080) before
// this header, and the checks here hold on either.

#include "czekanie.h"
#include "sprawdzenieokna.h"
#include "stanowiskolist.h"

#include "form5.h"
#include "wykres.h"
#include "wykressyg.h"
#include "wykreswspolny.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <cmath>

class EkranWykresow : public StanowiskoList {
protected:
    void SetUp() override {
        StanowiskoList::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), EkranTestowy);
    }
    // A day of readings every 20 minutes, temperature and humidity swinging round the limits.
    void dzien(int nr) {
        for (int m = 0; m < 24 * 60; m += 20)
            dodajOdczyt(nr, od_.addSecs(m * 60), -18.5 + 12.0 * std::sin(m / 97.0) + nr * 0.3, 55 + 30 * std::cos(m / 130.0));
    }
    // Opens a modal window through `pokaz` and runs `w` on it, shown and laid out.
    template <class Okno>
    void otworz(const std::function<void()>& pokaz, const std::function<void(Okno&)>& w) {
        int otwarte = 0;
        dialog_ = [&](QDialog& d) {
            if (auto* o = qobject_cast<Okno*>(&d)) {
                ++otwarte;
                o->show();
                SprawdzOkno(*o);
                w(*o);
            }
            return int(QDialog::Rejected);
        };
        pokaz();
        dialog_ = nullptr;
        EXPECT_EQ(otwarte, 1) << komunikaty_.join(" | ").toStdString();
    }

    // The sensor chart of a day's temperature and humidity under a long sensor name: the window fits
    // the screen, both series boxes of " Typ wykresu " and the statistics of both channels show whole.
    // The window's picture is saved as `zrzut`.
    void sprawdzWykresCzujnika(const QString& zrzut) {
        Czujnik c;
        c.nazwa = QStringLiteral("Komora mroźnicza nr 2 (regał przy drzwiach)");
        c.alarmH = 1;
        c.tMin = -25;
        c.tMax = -15;
        dodajCzujnik(c);
        sql("update czujniki set jest_wilgotnosc = 1 where nr_czujnika = 1");
        dzien(1);
        otworz<TFWykres>([&] { PokazOknoWykresu(1, 0, 0, od_, od_.addDays(1).addSecs(-60), false); },
                         [&](TFWykres& o) {
                             EXPECT_EQ(UsterkiOkna(o), QStringList());
                             // Maximised: laid out at the screen's size.
                             EXPECT_EQ(o.frameGeometry(), o.screen()->availableGeometry());
                             EXPECT_TRUE(o.Label11->isVisible() && o.Label12->isVisible());
                             // The bottom panel keeps its 80 px: the boxes fit in it by their layout.
                             EXPECT_EQ(o.Label11->parentWidget()->parentWidget()->parentWidget()->height(), 80);
                             EXPECT_TRUE(o.LabelMaxsrednie->text().contains(QStringLiteral("Średnia wilg")));
                             ZapiszZrzutOkna(o, zrzut);
                         });
    }

    QDateTime od_ = QDateTime(QDate(2026, 3, 10), QTime(0, 0));
};
