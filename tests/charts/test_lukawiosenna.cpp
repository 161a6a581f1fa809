// Readings and signal levels stamped every 10 minutes across the hour the clock skips in spring (as a
// recorder page read before the clock check set the device right stores them), in zones whose change
// falls at different hours and by different lengths: the readings list, the signal list and the signal
// chart show each row at its stored wall-clock time, once, in the stored order. The repeated autumn
// hour is shown as it was.

#include "stanowiskolist.h"
#include "listarejestracji.h"
#include "obliczeniawykresu.h"
#include "strefaczasu.h"
#include "wykressyg.h"

#include <qcustomplot.h>

using namespace Wykresy;

namespace {
struct Zmiana {
    const char* strefa;
    QDate dzien;
    QTime poczatek;  // the first wall-clock time the clock skips (or repeats)
    int minuty;      // how long
    friend void PrintTo(const Zmiana& z, std::ostream* o) {
        *o << z.strefa << " " << z.dzien.toString(Qt::ISODate).toStdString() << " " << z.poczatek.toString().toStdString();
    }
};

// 10-minute stamps from an hour before the change to an hour after the times it skips or repeats.
QVector<QDateTime> Stemple(const Zmiana& z) {
    QVector<QDateTime> s;
    const QDateTime start = QDateTime(z.dzien, z.poczatek, Qt::UTC).addSecs(-3600);
    const QDateTime koniec = QDateTime(z.dzien, z.poczatek, Qt::UTC).addSecs(60LL * (z.minuty + 60));
    for (QDateTime t = start; t < koniec; t = t.addSecs(600)) s << t;
    return s;
}

class LukaWiosenna : public StanowiskoList, public ::testing::WithParamInterface<Zmiana> {
protected:
    void SetUp() override {
        strefa_ = std::make_unique<StrefaCzasu>(GetParam().strefa);
        StanowiskoList::SetUp();
        if (HasFatalFailure()) return;
        Czujnik c;
        c.nazwa = QStringLiteral("Komora");
        dodajCzujnik(c);
        // Stored by their fields, as a page decoder or another program writes them.
        int i = 0;
        for (const QDateTime& t : Stemple(GetParam())) {
            const QString pola = t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            sql(QStringLiteral("insert into odczyty (nr_czujnika, czas_odczytu, temp, wilgotnosc) values (1, '%1', %2, 50)")
                    .arg(pola)
                    .arg(i));
            sql(QStringLiteral("insert into sygnaly (nr_czujnika, czas_odczytu, sygnal) values (1, '%1', %2)").arg(pola).arg(i));
            ++i;
        }
    }
    void TearDown() override {
        StanowiskoList::TearDown();
        strefa_.reset();
    }

    // The period the user picks: noon the day before to noon the day after, local times that exist.
    QDateTime od() const { return QDateTime(GetParam().dzien.addDays(-1), QTime(12, 0)); }
    QDateTime do_() const { return QDateTime(GetParam().dzien.addDays(1), QTime(12, 0)); }

    // The texts of a list's column whose field is `pole`, every row read.
    static QStringList kolumna(TFCustomForm1& l, const QString& pole) {
        l.qryGrid->pobierzWszystko();
        int k = 0;
        while (k < l.qryGrid->kolumny().size() && l.qryGrid->kolumny()[k].pole != pole) ++k;
        EXPECT_LT(k, l.qryGrid->kolumny().size()) << pole.toStdString();
        QStringList t;
        for (int i = 0; i < l.qryGrid->rowCount(); ++i) t << l.qryGrid->tekstKomorki(i, k);
        return t;
    }

    std::unique_ptr<StrefaCzasu> strefa_;
};

const Zmiana Zmiany[] = {
    {"Europe/Warsaw", QDate(2026, 3, 29), QTime(2, 0), 60},
    {"America/New_York", QDate(2026, 3, 8), QTime(2, 0), 60},
    // Brazil's last change: midnight skipped, the day begins at 01:00.
    {"America/Sao_Paulo", QDate(2018, 11, 4), QTime(0, 0), 60},
    // Half an hour.
    {"Australia/Lord_Howe", QDate(2026, 10, 4), QTime(2, 0), 30},
    // A quarter past the hour: 02:45 to 03:44 are skipped.
    {"Pacific/Chatham", QDate(2026, 9, 27), QTime(2, 45), 60},
    // The repeated hour: each stored time once, as before.
    {"Europe/Warsaw", QDate(2026, 10, 25), QTime(2, 0), 60},
};

std::string NazwaZmiany(const ::testing::TestParamInfo<Zmiana>& p) {
    std::string n = p.param.strefa;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n + "_" + p.param.dzien.toString(QStringLiteral("yyyyMMdd")).toStdString();
}
}  // namespace

TEST_P(LukaWiosenna, ListsAndSignalChartShowEachRowAtItsStoredTimeOnceInOrder) {
    const QVector<QDateTime> stemple = Stemple(GetParam());
    QStringList teksty;
    QVector<double> klucze;
    for (const QDateTime& t : stemple) {
        teksty << FormatWyswietlania::dataCzas(t);
        klucze << xOsi(msSciany(t));
    }

    QStringList odczyty, sygnaly;
    QVector<double> wykres;
    dialog_ = [&](QDialog& d) {
        if (auto* l = qobject_cast<TFRejestracje*>(&d)) {
            l->FormShow();
            l->FormActivate();
            odczyty = kolumna(*l, QStringLiteral("CZAS_ODCZYTU"));
        } else if (auto* l = qobject_cast<TFlistapoziomow*>(&d)) {
            l->FormShow();
            l->FormActivate();
            sygnaly = kolumna(*l, QStringLiteral("CZAS_ODCZYTU"));
            // The list's chart button, on its first row.
            l->ustawBiezacyWiersz(0);
            l->WykresClick();
        } else if (auto* w = qobject_cast<TFWykressyg*>(&d)) {
            for (auto it = w->Series1->data()->constBegin(); it != w->Series1->data()->constEnd(); ++it) wykres << it->key;
        }
        return int(QDialog::Rejected);
    };
    PokazRejestracje({QStringLiteral("1")}, 0, false, od(), do_());
    PokazPoziomySygnalu(1, od(), do_());

    EXPECT_EQ(odczyty, teksty);
    EXPECT_EQ(sygnaly, teksty);
    EXPECT_EQ(wykres, klucze);
}

INSTANTIATE_TEST_SUITE_P(Strefy, LukaWiosenna, ::testing::ValuesIn(Zmiany), NazwaZmiany);
