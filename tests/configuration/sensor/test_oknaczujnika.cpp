// The small windows of the sensor dialog: the start date of a recordings refresh (never in the
// future, cut to the minute, an archive's start in an archive installation), the list of pages read
// under one key or one PAVONA PLUS controller, and the wait box that closes by itself.

#include "stanowiskokreatora.h"

#include "oczekiwanie.h"
#include "wspolne.h"
#include "wybordatyrejestracji.h"
#include "wykazstron.h"

#include <QDateEdit>
#include <QEventLoop>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QTimerEvent>

namespace {

class OknaCzujnika : public StanowiskoKreatora {
protected:
    void TearDown() override {
        UstawHakDialogow(nullptr);
        Wspolne::TrybArchiwum = false;
        StanowiskoKreatora::TearDown();
    }
    void strona(int klucz, int nr, const QDateTime& od) {
        sql("insert into strony (nr_czujnika, nr_strony, czas_od, czas_do, data_sciagniecia) values (:k, :n, :o, :d, :s)",
            {{"k", klucz}, {"n", nr}, {"o", od}, {"d", od.addSecs(3600)}, {"s", od.addSecs(7200)}});
    }
    // The page list's first two columns, as shown.
    QStringList pokazaneStrony(const std::function<void()>& pokaz) {
        QStringList wynik;
        UstawHakDialogow([&](QDialog& d) {
            auto* w = qobject_cast<TFWykazstron*>(&d);
            if (!w) return int(QDialog::Rejected);
            for (int r = 0; r < w->DBGrid1->rowCount(); ++r)
                wynik << w->DBGrid1->item(r, 0)->text() + "/" + w->DBGrid1->item(r, 1)->text();
            w->ButtonZamknij->click();
            return w->result();
        });
        pokaz();
        return wynik;
    }
};

TEST_F(OknaCzujnika, DataWPrzyszlosciJestOdrzucanaIProponujeWczoraj) {
    QDateTime data(QDate(2024, 6, 9), QTime(7, 15, 42));
    QDateTime pokazana;
    int proby = 0;
    UstawHakDialogow([&](QDialog& d) {
        auto* w = qobject_cast<TFWybor2*>(&d);
        if (!w) return int(QDialog::Rejected);
        EXPECT_TRUE(w->DateEdit2->isHidden());
        pokazana = QDateTime(w->DateEdit1->date(), w->DateTimePicker1->time());
        // Tomorrow is refused and the window stays open with the same time yesterday.
        w->DateEdit1->setDate(teraz.date().addDays(1));
        w->Button3->click();
        ++proby;
        EXPECT_EQ(w->result(), 0);
        EXPECT_EQ(QDateTime(w->DateEdit1->date(), w->DateTimePicker1->time()), teraz.addDays(-1));
        w->Button3->click();
        return w->result();
    });
    ASSERT_TRUE(PokazWyborDatyRejestracji(data));
    EXPECT_EQ(pokazana, QDateTime(QDate(2024, 6, 9), QTime(7, 15)));
    EXPECT_EQ(komunikaty_, QStringList{"Data nie może byc późniejsza niż aktualna"});
    EXPECT_EQ(data, teraz.addDays(-1));
    EXPECT_EQ(proby, 1);
}

TEST_F(OknaCzujnika, AnulowanieZostawiaDateAArchiwumProponujeSwojPoczatek) {
    QDateTime data(QDate(2024, 6, 9), QTime(7, 15));
    Wspolne::TrybArchiwum = true;
    Wspolne::ArchiwumOd = QDate(2023, 1, 2);
    QDateTime pokazana;
    UstawHakDialogow([&](QDialog& d) {
        auto* w = qobject_cast<TFWybor2*>(&d);
        pokazana = QDateTime(w->DateEdit1->date(), w->DateTimePicker1->time());
        d.reject();
        return d.result();
    });
    EXPECT_FALSE(PokazWyborDatyRejestracji(data));
    EXPECT_EQ(pokazana, QDateTime(QDate(2023, 1, 2), QTime(0, 0)));
    EXPECT_EQ(data, QDateTime(QDate(2024, 6, 9), QTime(7, 15)));
}

TEST_F(OknaCzujnika, WykazStronKluczaIZakresuCentralki) {
    const QDateTime t(QDate(2024, 6, 1), QTime(0, 0));
    strona(5, 2, t);
    strona(5, 1, t);
    strona(6, 1, t);
    strona(3000000, 4, t);
    strona(3000007, 3, t);
    strona(4000000, 1, t);
    strona(2999999, 9, t);
    EXPECT_EQ(pokazaneStrony([] { PokazWykazStron(5); }), (QStringList{"5/1", "5/2"}));
    EXPECT_TRUE(pokazaneStrony([] { PokazWykazStron(77); }).isEmpty());
    // Both ends of a controller's key range are included, its neighbours are not.
    EXPECT_EQ(pokazaneStrony([] { PokazWykazStronZakresu(3); }), (QStringList{"4000000/1", "3000007/3", "3000000/4"}));
}

// The box's one timer, armed for 15 seconds when the box is made, is what closes it: the test fires it
// as the end of its interval would, instead of waiting the 15 seconds out.
TEST_F(OknaCzujnika, OczekiwanieZamykaSieSamoPo15Sekundach) {
    bool zamkniete = false;
    UstawHakDialogow([&](QDialog& d) {
        QEventLoop petla;
        bool skonczone = false;
        QObject::connect(&d, &QDialog::finished, &petla, [&] {
            skonczone = true;
            petla.quit();
        });
        const QList<QTimer*> zegary = d.findChildren<QTimer*>();
        EXPECT_EQ(zegary.size(), 1);
        if (zegary.size() != 1) return int(QDialog::Rejected);
        QTimer* t = zegary.front();
        EXPECT_TRUE(t->isActive());
        EXPECT_TRUE(t->isSingleShot());
        EXPECT_EQ(t->interval(), 15000);
        EXPECT_GE(t->remainingTime(), 14000);
        // Nothing else closes it meanwhile.
        czekajAz([] { return false; }, 100);
        EXPECT_FALSE(skonczone);
        EXPECT_TRUE(t->isActive());
        QTimer::singleShot(0, t, [t] {
            QTimerEvent koniec(t->timerId());
            QCoreApplication::sendEvent(t, &koniec);
        });
        QTimer::singleShot(120000, &petla, &QEventLoop::quit);  // a guard against a hang only
        petla.exec();
        zamkniete = d.result() == QDialog::Accepted;
        return d.result();
    });
    PokazOczekiwanie();
    EXPECT_TRUE(zamkniete);
}

}  // namespace
