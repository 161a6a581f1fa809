// The download progress window offscreen on a real database: empty values without a header row, the
// dates of pages that another connection commits shown at the window's next tick, and the caption.

#include "bazatestowa.h"
#include "czekanie.h"
#include "dmwatek.h"
#include "fposteprejestracji.h"
#include "kluczstron.h"
#include "komunikaty.h"
#include "zapisystron.h"
#include "zegar.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>

namespace {

// Checks the labels of TFPostepRejestracje and the opener PokazPosteprejestracji against a
// database prepared anew before each test. A global environment supplies the one application
// object and the default locale, which Tekst relies on when it builds the expected dates. The
// fixture's connection baza serves the window, while the first test writes through TDMwatek and
// ZapisyStron on a second connection. The other tests insert their rows directly, and the last one
// catches dialogs through a hook.
class SrodowiskoOknaPostepu : public ::testing::Environment {
public:
    void SetUp() override {
        // Must precede the construction of QApplication, which picks its platform plugin then.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps references to argc and argv, so they are static to outlive SetUp.
        static int argc = 1;
        static char nazwa[] = "test";
        static char* argv[] = {nazwa, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    }
};
// The initializer registers the environment before the tests run; googletest owns and deletes the
// object.
const auto* srodowisko = ::testing::AddGlobalTestEnvironment(new SrodowiskoOknaPostepu);

const QDateTime t0(QDate(2024, 6, 10), QTime(8, 0));

QString Tekst(const QDateTime& c) {
    return QLocale().toString(c.date(), QLocale::ShortFormat) + QLatin1Char(' ') + c.time().toString("hh:mm:ss");
}

class OknoPostepu : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        kopiujSprawdzonaBaze();
        baza.otworz(polaczenie(QStringLiteral("DATAnew.gdb")));
        // NR_STRONY 4 is behind AKTUALNA_STRONA 5, so one page counts as still to be downloaded.
        baza.wykonajBezposrednio("insert into CZUJNIKI (NR_CZUJNIKA, NR_CENTRALKI, NR_W_CENTRALCE, TYP_CZUJNIKA, "
                                 "PODLDOCENTRLI, AKTYWNY, NR_STRONY, AKTUALNA_STRONA) values (1, 3, 1, 12, 1, 1, 4, 5)");
        PrzerwaProbkiStron() = 0;
    }
    void TearDown() override {
        // The setting is reached by reference and outlives the fixture, so it is put back for
        // later tests.
        PrzerwaProbkiStron() = 10;
        baza.zamknij();
        BazaTestowa::TearDown();
    }
    PolaczenieBazy baza;
};

TEST_F(OknoPostepu, ShowsPagesCommittedByAnotherConnectionAtItsNextTick) {
    TFPostepRejestracje okno(baza, 1, 3, 12);
    okno.show();
    EXPECT_EQ(okno.Label2->text(), QStringLiteral("Brak danych"));
    EXPECT_EQ(okno.Label4->text(), QStringLiteral("Brak danych"));
    EXPECT_EQ(okno.Label6->text(), QStringLiteral("Brak danych"));

    // The polling thread's store, on a connection of its own: a completed page 4 and the current page.
    TDMwatek dm;
    dm.Otworz(polaczenie(QStringLiteral("DATAnew.gdb")));
    {
        // The inner scope destroys zs before the connection it was built on is closed.
        ZapisyStron zs(dm);
        // Readings at 08:00, 08:01 and 08:02, so page 4 ends at t0 + 120 s.
        for (int m = 0; m < 3; ++m) {
            WierszDanych w;
            w.czas = t0.addSecs(60 * m);
            w.temp = 4;
            w.adresrs = 1;
            zs.memDane.push_back(w);
        }
        ASSERT_TRUE(zs.ZapiszDoBazyOdczytyRejestracjiKLEMPOS(3, 4, 0));
        // Without this the second store would also carry the three readings of page 4.
        zs.memDane.clear();
        WierszDanych w;
        w.czas = t0.addSecs(3600);
        w.temp = 5;
        w.adresrs = 1;
        zs.memDane.push_back(w);
        ASSERT_TRUE(zs.ZapiszDoBazyOdczytyRejestracjiKLEMPOS(3, 0, 2));
    }
    dm.ZamknijBaze();

    // Nothing calls UzupelnijDane here, so the change has to come from the window itself. Only
    // Label2 is awaited, so the same refresh must fill the other two labels.
    czekajAz([&] { return okno.Label2->text() != QStringLiteral("Brak danych"); }, 30000, 50);
    EXPECT_EQ(okno.Label2->text(), Tekst(t0.addSecs(3600)));  // the controller's header row
    EXPECT_EQ(okno.Label4->text(), Tekst(t0));                 // the first stored reading
    EXPECT_EQ(okno.Label6->text(), Tekst(t0.addSecs(120)))      // counters say pages are left: the last page
        << "the last downloaded page's end while pages are left";

    // Nothing left to download and the header row ends later: its end.
    baza.wykonajBezposrednio("update CZUJNIKI set NR_STRONY = 5");
    // Both counters are now 5, so Label6 moves from the page's 08:02 to the header's 09:00.
    okno.UzupelnijDane();
    EXPECT_EQ(okno.Label6->text(), Tekst(t0.addSecs(3600)));
}

TEST_F(OknoPostepu, RadioSensorShowsTheEndOfItsFlash) {
    const int klucz = KluczStronCzujnika(2, 17);
    baza.wykonajBezposrednio(QStringLiteral("insert into STRONY (NR_CZUJNIKA, NR_STRONY, CZAS_OD, CZAS_DO, "
                                            "DATA_KONCA_FLASH) values (%1, -1, '2024-06-10 08:00', "
                                            "'2024-06-10 09:00', '2024-06-10 09:30')").arg(klucz));
    TFPostepRejestracje okno(baza, 1, klucz, 5);
    okno.UzupelnijDane();
    // 5400 s after 08:00 is 09:30, which is DATA_KONCA_FLASH; CZAS_DO would give 09:00.
    EXPECT_EQ(okno.Label2->text(), Tekst(t0.addSecs(5400)));
    EXPECT_EQ(okno.Label4->text(), QStringLiteral("Brak danych"));
}

TEST_F(OknoPostepu, TheOpenerOffersTheWindowForTypesWithPagesKeyedByTheirOwner) {
    baza.wykonajBezposrednio(
        "insert into CZUJNIKI (NR_CZUJNIKA, NR_CENTRALKI, NR_W_CENTRALCE, TYP_CZUJNIKA, "
        "PODLDOCENTRLI, AKTYWNY) values (8, 4, 2, 8, 1, 1)");
    baza.wykonajBezposrednio(
        "insert into CZUJNIKI (NR_CZUJNIKA, NR_CENTRALKI, NR_W_CENTRALCE, TYP_CZUJNIKA, "
        "PODLDOCENTRLI, AKTYWNY) values (28, 4, 3, 28, 1, 1)");
    struct Okno {
        QString tytul;
        int nr;
        qint64 klucz;
        int typ;
    };
    QList<Okno> otwarte;
    // The hook copies what it needs from each dialog, since only the copies are examined after the
    // opener returns.
    UstawHakDialogow([&](QDialog& d) {
        if (auto* o = qobject_cast<TFPostepRejestracje*>(&d))
            otwarte.push_back({o->windowTitle(), o->nr_czujnika, o->nrWCentr, o->typ});
        return int(QDialog::Rejected);
    });
    for (int nr : {8, 28, 1, 99}) PokazPosteprejestracji(baza, nr);
    // The hook captures otwarte by reference, so it is removed before the ASSERT, which can leave
    // the test early.
    UstawHakDialogow(nullptr);
    ASSERT_EQ(otwarte.size(), 2);  // not for a sensor without pages, nor for a missing row
    // The 3 is the sensor's place in controller 4, not its number 28.
    EXPECT_EQ(otwarte[0].tytul, QStringLiteral("Postęp ściągania rejestracji Czujnik 3"));
    EXPECT_EQ(otwarte[0].klucz, KluczStronCzujnika(4, 3));
    EXPECT_EQ(otwarte[0].nr, 28);
    // A ZQ sensor's pages are its controller's.
    EXPECT_EQ(otwarte[1].tytul, QStringLiteral("Postęp ściągania rejestracji Czujnik 3"));
    // Here 3 is the controller's number; the sensor's place in it is 1.
    EXPECT_EQ(otwarte[1].klucz, 3);
    EXPECT_EQ(otwarte[1].typ, 12);
}

}  // namespace
