// The lists and their small windows on a 1366 x 768 screen, opened by their show routines over a
// stored controller, sensors, readings and alarms: each fits the screen, keeps its buttons inside, and
// shows every caption and column title whole. The alarm list sizes its name and time columns to what
// they hold.

#include "ekrantestowy.h"
#include "stanowiskolist.h"
#include "sprawdzenieokna.h"

#include "grupyczest.h"
#include "grupyczujnikow.h"
#include "listaalarmow.h"
#include "listaczujnikow.h"
#include "listadostaw.h"
#include "listarejestracji.h"
#include "dziennikzdarzen.h"
#include "naglowkiwydruku.h"
#include "wyborwydruku.h"

#include <QHeaderView>
#include <QTableView>

namespace {
class EkranList : public StanowiskoList {
protected:
    void SetUp() override {
        StanowiskoList::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), EkranTestowy);
        Zegar::ustaw(od_.addDays(2));
        sql("insert into centralki (nr_centralki, nazwa, typ_centralki, nr_portu, predkosc_trans, adresrs485, aktywny) "
            "values (3, 'Rejestrator hali produkcyjnej', 14, 0, 6, 1, 1)");
        const char* nazwy[] = {"Komora mroźnicza nr 2 (regał przy drzwiach)", "Chłodnia nabiału", "Magazyn suchy"};
        for (int i = 0; i < 3; ++i) {
            Czujnik c;
            c.nr = i + 1;
            c.sort = i + 1;
            c.nazwa = QString::fromUtf8(nazwy[i]);
            c.centralka = 3;
            c.wCentralce = i + 1;
            c.podlaczony = 1;
            dodajCzujnik(c);
            for (int m = 0; m < 24 * 60; m += 30) dodajOdczyt(i + 1, od_.addSecs(m * 60), 3.5 + i + (m % 120) / 60.0, 55);
        }
        alarm(1, od_.addSecs(3600), 2, 0, 1, 0);
        alarm(1, od_.addSecs(7200), 1, 0, 0, 1);
        alarm(2, od_.addSecs(5400), 0, 2, 0, 0);
        sql("insert into drzwi_radio (nr_czujnika, czas, drzwi) values (1, :c, 1)", {{"c", od_.addSecs(4000)}});
    }
    void alarm(int nr, const QDateTime& t, int temp, int wilg, int drzwi, int trans) {
        sql("insert into alarmy (nr_czujnika, czas_alarmu, temp, wilgotnosc, drzwi, transmisja) values (:n, :c, :t, :w, :d, :tr)",
            {{"n", nr}, {"c", t}, {"t", temp}, {"w", wilg}, {"d", drzwi}, {"tr", trans}});
    }
    // Runs a show routine; every modal window it opens is shown, checked, handed to `w` and closed.
    // The class names of the windows checked.
    QStringList sprawdz(const std::function<void()>& pokaz, const std::function<void(QDialog&)>& w = {}) {
        QStringList okna;
        dialog_ = [&](QDialog& d) {
            okna << QString::fromLatin1(d.metaObject()->className());
            const QStringList u = SprawdzOkno(d);
            EXPECT_EQ(u, QStringList()) << okna.last().toStdString();
            if (w) w(d);
            return int(QDialog::Rejected);
        };
        pokaz();
        dialog_ = nullptr;
        return okna;
    }
    QStringList numery_ = {"1", "2", "3"};
    QDateTime od_ = QDateTime(QDate(2026, 3, 10), QTime(0, 0));
};
}  // namespace

TEST_F(EkranList, AlarmListSizesNameAndTimeColumnsToTheirContent) {
    const QStringList okna = sprawdz([&] { PokazListeAlarmow(numery_, 0, false, od_, od_.addDays(1)); }, [](QDialog& d) {
        auto& o = dynamic_cast<TFListaAlarmow&>(d);
        ASSERT_GE(o.qryGrid->rowCount(), 4);
        // Every column is as wide as its widest value or title: nothing wraps or is cut.
        for (int k = 0; k < o.qryGrid->columnCount(); ++k) {
            const int potrzeba = std::max(static_cast<QAbstractItemView*>(o.RxDBGrid1)->sizeHintForColumn(k), o.RxDBGrid1->horizontalHeader()->sectionSizeHint(k));
            EXPECT_GE(o.RxDBGrid1->columnWidth(k), potrzeba) << o.qryGrid->headerData(k, Qt::Horizontal).toString().toStdString();
        }
        EXPECT_GE(o.RxDBGrid1->columnWidth(0), o.RxDBGrid1->fontMetrics().horizontalAdvance(QStringLiteral("Komora mroźnicza nr 2 (regał przy drzwiach)")));
    });
    EXPECT_EQ(okna, QStringList{"TFListaAlarmow"});
}

TEST_F(EkranList, ReadingsListFitsTheScreen) {
    const QStringList okna = sprawdz([&] { PokazRejestracje(numery_, 0, false, od_, od_.addDays(1)); }, [](QDialog& d) {
        auto& o = dynamic_cast<TFRejestracje&>(d);
        EXPECT_GT(o.qryGrid->rowCount(), 0);
        o.ustawBiezacyWiersz(2);
        ZapiszZrzutOkna(d, QStringLiteral("rejestracje"));
    });
    EXPECT_EQ(okna, QStringList{"TFRejestracje"});
}

TEST_F(EkranList, OtherListsAndTheirSmallWindowsFitTheScreen) {
    QStringList okna;
    QString nazwa;
    int typ = 0;
    okna << sprawdz([&] { PokazListeCzujnikow(nazwa, typ, false, 0); });
    okna << sprawdz([&] { PokazListeCzujnikow(nazwa, typ, true, 3); });
    okna << sprawdz([] { PokazGrupyCzujnikow(false); });
    okna << sprawdz([] { PokazGrupyGodzin(false); });
    okna << sprawdz([&] { PokazListeDostaw(3, 1, od_, od_.addDays(1)); });
    okna << sprawdz([] { PokazListeDokumentow(); });
    okna << sprawdz([&] { PokazPodgladZdarzen(od_, od_.addDays(1)); });
    okna << sprawdz([&] { PokazKsiegeHACCP(od_, od_.addDays(1)); });
    okna << sprawdz([] { PokazUstawieniaWydruku(); });
    QDateTime od = od_, do_ = od_.addDays(1);
    int tryb = 0, krok = 0, rodzaj = 0;
    QString opis;
    okna << sprawdz([&] { PokazWyborWydruku(od, do_, tryb, krok, opis, true); });
    okna << sprawdz([&] { PokazWyborZakresuRaportu(od, do_, rodzaj); });
    // Each routine opened its window.
    EXPECT_EQ(okna.size(), 11) << okna.join(", ").toStdString();
}
