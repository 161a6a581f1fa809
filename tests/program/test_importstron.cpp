// The radio page re-import of the assembled program: the service command starts one pass over the
// radio sensors' page files and the status line says so and how it ended, a polling hold (a device
// window) stops it, and so does the close, which waits for it before the databases close. A stopped pass leaves the counters and rows as they were.

#include "stanowiskoprogramu.h"

#include "dmbazy.h"
#include "kluczstron.h"
#include "przepytywanieokna.h"
#include "rekordytestowe.h"
#include "wierszebazy.h"
#include "zapisystron.h"

namespace {
const QDateTime rano(QDate(2024, 6, 10), QTime(6, 0));

class ImportStronProgramu : public StanowiskoProgramu {
protected:
    void SetUp() override {
        StanowiskoProgramu::SetUp();
        if (HasFatalFailure()) return;
        PrzerwaProbkiStron() = 0;
        Zegar::ustaw(rano.addSecs(4 * 3600));
        ASSERT_TRUE(QDir(sciezka_).mkpath(QStringLiteral("data")));
        const int k = KluczStronCzujnika(2, 7);
        oknotest::zapisz(
            plik(QStringLiteral("data/flash%1.txt").arg(k)),
            BajtyNaHex(OdpowiedzStronyRadio(7, 521, rano.addSecs(3 * 3600), 300, 3)).toUpper().toLatin1() + "\r\n");
        QByteArray strony;
        for (int n : {1, 2})
            strony +=
                BajtyNaHex(OdpowiedzStronyRadio(10, 540, rano.addSecs(n * 3600), int16_t(100 * n), n)).toLatin1() +
                "\r\n \r\n";
        oknotest::zapisz(plik(QStringLiteral("data/%1.txt").arg(k)), strony);

        o_ = &zloz().okno();
        o_->Timer1Timer();
        ASSERT_TRUE(o_->Timerstart->isActive());
        o_->TimerstartTimer();
        // A radio controller no device answers for, with one radio sensor, stored by the program.
        sql("insert into CENTRALKI (NR_CENTRALKI, TYP_CENTRALKI, AKTYWNY) values (2, 1, 1)");
        sql("insert into CZUJNIKI (NR_CZUJNIKA, NR_CENTRALKI, NR_W_CENTRALCE, TYP_CZUJNIKA, PODLDOCENTRLI, AKTYWNY, "
            "COILEREJESTRACJA, NR_STRONY, AKTUALNA_STRONA) values (1, 2, 7, 5, 1, 1, 1, 0, 0)");
        import_ = o_->akcja(QString::fromUtf8("Import rejestracji z plików stron"));
        ASSERT_NE(import_, nullptr);
    }
    void TearDown() override {
        PrzerwaProbkiStron() = 10;
        StanowiskoProgramu::TearDown();
    }

    void sql(const char* tekst) {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(), QString::fromLatin1(tekst));
        ASSERT_TRUE(WykonajZapis(q)) << tekst;
    }
    QStringList wiersze(const QString& tekst) {
        TransakcjaBazy tr(DMbazy->IBDatabase1, TransakcjaBazy::Rodzaj::Przegladanie);
        QStringList w = WierszeZapytania(tr, tekst, QStringLiteral("hh:mm"));
        tr.commit();
        return w;
    }
    QStringList licznik() { return wiersze(QStringLiteral("select NR_STRONY, AKTUALNA_STRONA from CZUJNIKI")); }
    bool koniecPrzebiegu() {
        return czekajAz([&] { return !o_->jestWatekStrony && !o_->watekStr; }, 120000);
    }

    TFMain* o_ = nullptr;
    QAction* import_ = nullptr;
};

TEST_F(ImportStronProgramu, PolecenieSerwisoweImportujeStronyZPlikow) {
    ASSERT_TRUE(import_->isEnabled());
    import_->trigger();
    EXPECT_TRUE(o_->jestWatekStrony);
    // The status line says that the pass runs, and then that it ended.
    EXPECT_EQ(o_->panelStatusu(2), QString::fromUtf8("Import rejestracji z plików stron: trwa"));
    ASSERT_TRUE(koniecPrzebiegu());
    EXPECT_EQ(o_->panelStatusu(2), QString::fromUtf8("Import rejestracji z plików stron: zakończony"));
    // The first pass stores the page the sensor still writes and turns the counter back.
    EXPECT_EQ(licznik(), (QStringList{"-2/3"}));
    EXPECT_EQ(wiersze(QStringLiteral("select CZAS_ODCZYTU, TEMP from ODCZYTY")), (QStringList{"09:00/30"}));
}

TEST_F(ImportStronProgramu, WstrzymaniePrzepytywaniaZatrzymujeImport) {
    import_->trigger();
    ASSERT_TRUE(o_->jestWatekStrony);
    // A device window holds polling.
    program->przepytywanie().WylaczPrzepytywanie();
    ASSERT_TRUE(koniecPrzebiegu());
    EXPECT_EQ(o_->panelStatusu(2), QString::fromUtf8("Import rejestracji z plików stron: przerwany"));
    program->przepytywanie().WlaczPrzepytywanie();
    EXPECT_EQ(licznik(), (QStringList{"0/0"}));
    EXPECT_TRUE(wiersze(QStringLiteral("select * from ODCZYTY")).isEmpty());
}

TEST_F(ImportStronProgramu, ZamkniecieZatrzymujeImportIczekaNaNiego) {
    import_->trigger();
    ASSERT_TRUE(o_->jestWatekStrony);
    QPointer<QThread> watek = o_->watekStr;
    o_->ZamknijCicho();
    // The close has waited: the pass has ended before the databases closed.
    ASSERT_TRUE(watek.isNull() || watek->isFinished());
    EXPECT_FALSE(o_->jestWatekStrony);
    PolaczenieBazy baza;
    baza.otworz(QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb")));
    TransakcjaBazy tr(baza, TransakcjaBazy::Rodzaj::Przegladanie);
    EXPECT_EQ(WierszeZapytania(tr, QStringLiteral("select NR_STRONY, AKTUALNA_STRONA from CZUJNIKI")),
              (QStringList{"0/0"}));
    tr.commit();
}

TEST_F(ImportStronProgramu, KlientSieciowyNieImportuje) {
    o_->UstawTrybPracy(2);
    EXPECT_FALSE(import_->isEnabled());
    o_->UruchomImportStron();
    EXPECT_FALSE(o_->jestWatekStrony);
}
}  // namespace
