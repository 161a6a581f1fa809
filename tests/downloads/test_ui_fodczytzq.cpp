// The recordings download window on a ZQ recorder (controller type 6), against the device simulator
// and a real database: it reads from the stored position up to the recorder's current page, over the
// top of its memory, stores each page's readings and bookkeeping row, moves its record counter only
// once a page is committed, leaves the sensors' page counters to the polling thread, hides the sensor
// counter and ends without a message.

#include "srodowiskookien.h"
#include "stanowiskoprzepytywania.h"

#include "czekanie.h"
#include "fodczytqvdl.h"
#include "komunikaty.h"
#include "modelzq.h"
#include "rekordytestowe.h"
#include "wierszebazy.h"
#include "zapisystron.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr int AdresZQ = 3;
const QDateTime rano(QDate(2024, 6, 10), QTime(6, 0));

class OknoOdczytuZQ : public StanowiskoPrzepytywania {
protected:
    void SetUp() override {
        StanowiskoPrzepytywania::SetUp();
        QDir(sciezka(".")).mkpath("data");  // the dump files' folder, as an installation has it
        zq = std::make_shared<devsim::ModelZQ>();
        devsim::StanZQ s;
        s.nrSeryjny = 1000;
        zq->dodaj(AdresZQ, s);
        sim.ustawModel(zq);
        PrzerwaProbkiStron() = 0;
        UstawHakOkien([this](RodzajOkna, const QString&, const QString& tekst) {
            komunikaty << tekst;
            return OdpowiedzTak;
        });
        centralka(1, 6, AdresZQ);
        czujnik(1, 12, 0, 1, 1);
        czujnik(2, 12, 0, 1, 2);
    }
    void TearDown() override {
        UstawHakOkien(nullptr);
        PrzerwaProbkiStron() = 10;
        StanowiskoPrzepytywania::TearDown();
    }
    QStringList wiersze(const QString& zapytanie) {
        TransakcjaBazy tr(baza, TransakcjaBazy::Rodzaj::Przegladanie);
        QStringList w = WierszeZapytania(tr, zapytanie, QStringLiteral("dd hh:mm"));
        tr.commit();
        return w;
    }

    std::shared_ptr<devsim::ModelZQ> zq;
    QStringList komunikaty;
};

TEST_F(OknoOdczytuZQ, StronyOdZapisanejPozycjiPrzezSzczytPamieciLicznikPoZatwierdzeniu) {
    // Stored position 4090, the recorder at page 3: pages 4090 to 4095 and 0 to 2, nine pages.
    sql(QStringLiteral("update CZUJNIKI set NR_STRONY = 4090, AKTUALNA_STRONA = 4090"));
    const QList<int> strony{4090, 4091, 4092, 4093, 4094, 4095, 0, 1, 2};
    zq->zmien(AdresZQ, [&](devsim::StanZQ& s) {
        s.strona = 3;
        s.probka = 1;
        for (int i = 0; i < strony.size(); ++i)
            s.strony[strony[i]] = StronaRejestratora(2, rano.addSecs(3600 * i), 10, {{1, 40 + i}, {2, 50 + i}});
    });
    TFOdczytQVDL okno({1}, false, false, polaczenie(QStringLiteral("DATAnew.gdb")));
    okno.UstawTyp(6);
    okno.show();
    EXPECT_FALSE(okno.Gauge1->isVisible());
    EXPECT_FALSE(okno.LabelCzujniki->isVisible());
    okno.ButtonStart->click();
    // Each turn: the pages the record counter shows are committed, bookkeeping row included.
    QStringList postep;
    bool wyprzedza = false;
    const bool koniec = czekajAz(
        [&] {
            const QString l = okno.Label4->text();
            if (!l.isEmpty() && (postep.isEmpty() || postep.last() != l)) {
                postep << l;
                const int z = l.section('/', 0, 0).toInt();
                if (wiersze(QStringLiteral("select count(*) from STRONY where NR_CZUJNIKA = 1"))[0].toInt() < z)
                    wyprzedza = true;
            }
            return !okno.pracuje() && okno.ButtonStart->isEnabled();
        },
        120000, 10);
    ASSERT_TRUE(koniec);
    EXPECT_FALSE(wyprzedza) << postep.join(' ').toStdString();
    EXPECT_EQ(okno.Label4->text(), QStringLiteral("9/9"));
    EXPECT_EQ(okno.Gauge2->value(), 100);
    EXPECT_GT(postep.size(), 2) << "the counter moves page by page";
    EXPECT_EQ(wiersze(QStringLiteral("select count(*) from ODCZYTY where NR_CZUJNIKA = 1"))[0], QStringLiteral("9"));
    EXPECT_EQ(wiersze(QStringLiteral("select NR_CZUJNIKA, CZAS_ODCZYTU, TEMP from ODCZYTY where CZAS_ODCZYTU = "
                                     "'2024-06-10 12:00' order by 1")),
              (QStringList{"1/10 12:00/4.6", "2/10 12:00/5.6"}));
    EXPECT_EQ(wiersze(QStringLiteral("select NR_STRONY from STRONY where NR_CZUJNIKA = 1 order by 1")),
              (QStringList{"0", "1", "2", "4090", "4091", "4092", "4093", "4094", "4095"}));
    // The sensors' counters are the polling thread's; a ZQ download ends without a message.
    EXPECT_EQ(wiersze(QStringLiteral("select NR_STRONY from CZUJNIKI order by 1")), (QStringList{"4090", "4090"}));
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join('\n').toStdString();
    // Each stored page went to the dump file once, in upper-case hexadecimal.
    QFile zrzut(sciezka(QStringLiteral("data/ZQ_%1.txt").arg(1)));
    ASSERT_TRUE(zrzut.open(QIODevice::ReadOnly));
    const QList<QByteArray> linie = zrzut.readAll().split('\n');
    EXPECT_EQ(linie.size(), 10);  // nine lines and the empty rest after the last line break
    EXPECT_EQ(linie[0], linie[0].toUpper());
}

TEST_F(OknoOdczytuZQ, MilczacyRejestratorBrakKomunikacjiINicNieZapisane) {
    zq->zmien(AdresZQ, [](devsim::StanZQ& s) { s.nrSeryjny = 999; });  // answers no request of ours
    TFOdczytQVDL okno({1}, false, false, polaczenie(QStringLiteral("DATAnew.gdb")));
    okno.UstawTyp(6);
    okno.show();
    okno.ButtonStart->click();
    ASSERT_TRUE(czekajAz([&] { return !okno.pracuje() && okno.ButtonStart->isEnabled(); }, 120000, 10));
    EXPECT_EQ(komunikaty, QStringList{"UWAGA! Brak komunkacji z centralką"});
    EXPECT_EQ(wiersze(QStringLiteral("select count(*) from STRONY"))[0], QStringLiteral("0"));
}
}  // namespace
