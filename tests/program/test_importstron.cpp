// The radio page re-import of the assembled program: the service command starts one pass over the
// radio sensors' page files and the status line says so and how it ended, a polling hold (a device
// window) stops it, and so does the close, which waits for it before the databases close. A stopped
// pass leaves the counters and rows as they were. A window torn down without its close joins the pass
// all the same, and once the close has begun no pass starts.

#include "stanowiskoprogramu.h"

#include "dmbazy.h"
#include "kluczstron.h"
#include "przepytywanieokna.h"
#include "rekordytestowe.h"
#include "strefaczasu.h"
#include "wierszebazy.h"
#include "zapisystron.h"

namespace {
const QDateTime rano(QDate(2024, 6, 10), QTime(6, 0));

// The program started on its shipped databases, with the service command at hand; the rows are read
// through the program's own connection while it is open.
class ProgramZImportem : public StanowiskoProgramu {
protected:
    void TearDown() override {
        PrzerwaProbkiStron() = 10;
        StanowiskoProgramu::TearDown();
    }
    void uruchomProgram() {
        o_ = &zloz().okno();
        o_->Timer1Timer();
        ASSERT_TRUE(o_->Timerstart->isActive());
        o_->TimerstartTimer();
        import_ = o_->akcja(QString::fromUtf8("Import rejestracji z plików stron"));
        ASSERT_NE(import_, nullptr);
    }
    void sql(const QString& tekst) {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(), tekst);
        ASSERT_TRUE(WykonajZapis(q)) << tekst.toStdString();
    }
    QStringList wiersze(const QString& tekst) {
        TransakcjaBazy tr(DMbazy->IBDatabase1, TransakcjaBazy::Rodzaj::Przegladanie);
        QStringList w = WierszeZapytania(tr, tekst, QStringLiteral("hh:mm"));
        tr.commit();
        return w;
    }
    bool koniecPrzebiegu() {
        return czekajAz([&] { return !o_->jestWatekStrony && !o_->watekStr; }, 120000);
    }

    TFMain* o_ = nullptr;
    QAction* import_ = nullptr;
};

class ImportStronProgramu : public ProgramZImportem {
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

        uruchomProgram();
        if (HasFatalFailure()) return;
        // A radio controller no device answers for, with one radio sensor, stored by the program.
        sql(QStringLiteral("insert into CENTRALKI (NR_CENTRALKI, TYP_CENTRALKI, AKTYWNY) values (2, 1, 1)"));
        sql(QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NR_CENTRALKI, NR_W_CENTRALCE, TYP_CZUJNIKA, "
                           "PODLDOCENTRLI, AKTYWNY, COILEREJESTRACJA, NR_STRONY, AKTUALNA_STRONA) values (1, 2, 7, 5, "
                           "1, 1, 1, 0, 0)"));
    }
    QStringList licznik() { return wiersze(QStringLiteral("select NR_STRONY, AKTUALNA_STRONA from CZUJNIKI")); }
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

namespace {
// A plant's worth of radio sensors with a day of pages each: twelve sensors on one radio controller,
// each with its flash page (page 4, the one it still writes) and three earlier pages in its page
// file, 470 samples a minute to a page. A first pass has stored the flash pages; the next pass
// imports page 3 of each sensor at the shipped pause after each sample, seconds a page, and is cut
// short by the end of the program.
class ImportStronPrzyKoncu : public ProgramZImportem {
protected:
    static constexpr int Czujniki = 12;
    static constexpr int Probki = 470;
    static inline const QDateTime Poczatek{QDate(2024, 6, 10), QTime(0, 0)};
    // Page n starts 8 h after page n - 1: no two pages share a minute.
    static QDateTime PoczatekStrony(int n) { return Poczatek.addSecs(qint64(n - 1) * 8 * 3600); }

    // A page in the older header format at `start` of a line of `dlugosc` bytes: after its header
    // sample, temperature and humidity step up and down by a tenth of a degree and a per cent.
    static QByteArray Strona(int start, int dlugosc, int n) {
        QByteArray p = OdpowiedzStronyRadio(start, dlugosc, PoczatekStrony(n), 45, n);
        for (int i = 0; i < Probki - 1; ++i) p[start + 10 + i] = char(i % 2 ? 0x59 : 0x11);
        return p;
    }

    void SetUp() override {
        StanowiskoProgramu::SetUp();
        if (HasFatalFailure()) return;
        Zegar::ustaw(PoczatekStrony(4).addSecs(8 * 3600));
        ASSERT_TRUE(QDir(sciezka_).mkpath(QStringLiteral("data")));
        for (int c = 1; c <= Czujniki; ++c) {
            const int k = KluczStronCzujnika(2, c);
            oknotest::zapisz(plik(QStringLiteral("data/flash%1.txt").arg(k)),
                             BajtyNaHex(Strona(7, 521, 4), true).toLatin1() + "\r\n");
            QByteArray strony;
            for (int n = 1; n <= 3; ++n) strony += BajtyNaHex(Strona(10, 540, n)).toLatin1() + "\r\n \r\n";
            oknotest::zapisz(plik(QStringLiteral("data/%1.txt").arg(k)), strony);
        }
        uruchomProgram();
        if (HasFatalFailure()) return;
        sql(QStringLiteral("insert into CENTRALKI (NR_CENTRALKI, TYP_CENTRALKI, AKTYWNY) values (2, 1, 1)"));
        for (int c = 1; c <= Czujniki; ++c)
            sql(QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NR_CENTRALKI, NR_W_CENTRALCE, TYP_CZUJNIKA, "
                               "PODLDOCENTRLI, AKTYWNY, COILEREJESTRACJA, NR_STRONY, AKTUALNA_STRONA) values (%1, 2, "
                               "%1, 5, 1, 1, 1, 0, 0)")
                    .arg(c));
        // The first pass: every flash page stored, every counter turned back to page 3.
        PrzerwaProbkiStron() = 0;
        import_->trigger();
        ASSERT_TRUE(koniecPrzebiegu());
        ASSERT_EQ(wiersze(QStringLiteral("select distinct NR_STRONY, AKTUALNA_STRONA from CZUJNIKI")),
                  QStringList{"-3/4"});
        PrzerwaProbkiStron() = 10;
    }

    // Page 3 of each sensor as a transaction leaves it: its readings, its row in STRONY and the counter.
    struct Strona3 {
        int odczyty = 0;
        bool wiersz = false;
        int licznik = 0;
    };
    static std::vector<Strona3> Strony3(PolaczenieBazy& baza) {
        std::vector<Strona3> wynik;
        TransakcjaBazy tr(baza, TransakcjaBazy::Rodzaj::Przegladanie);
        const QString od = PoczatekStrony(3).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        const QString do_ = PoczatekStrony(4).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        for (int c = 1; c <= Czujniki; ++c) {
            const auto liczba = [&](const QString& zapytanie) {
                const QStringList w = WierszeZapytania(tr, zapytanie);
                return w.isEmpty() ? -1 : w.first().toInt();
            };
            Strona3 s;
            s.odczyty = liczba(QStringLiteral("select count(*) from ODCZYTY where NR_CZUJNIKA = %1 and CZAS_ODCZYTU "
                                              ">= '%2' and CZAS_ODCZYTU < '%3'")
                                   .arg(c)
                                   .arg(od, do_));
            s.wiersz = liczba(QStringLiteral("select count(*) from STRONY where NR_CZUJNIKA = %1 and NR_STRONY = 3")
                                  .arg(KluczStronCzujnika(2, c))) == 1;
            s.licznik = liczba(QStringLiteral("select NR_STRONY from CZUJNIKI where NR_CZUJNIKA = %1").arg(c));
            wynik.push_back(s);
        }
        tr.commit();
        return wynik;
    }
    // Waits until the pass has committed page 3 of the first sensor: it is then well inside its
    // work, at the second sensor's page.
    bool pierwszaStronaZapisana() {
        return czekajAz([&] { return Strony3(DMbazy->IBDatabase1).front().odczyty == Probki; }, 120000);
    }
    // Every page whole or absent, and the pass ended before its last sensor: the first sensor's page is
    // in, and at least one later sensor still waits for the next pass.
    void sprawdzStrony(PolaczenieBazy& baza) {
        const std::vector<Strona3> s = Strony3(baza);
        int cale = 0;
        for (int c = 0; c < Czujniki; ++c) {
            SCOPED_TRACE(c + 1);
            EXPECT_TRUE(s[c].odczyty == 0 || s[c].odczyty == Probki) << s[c].odczyty;
            EXPECT_EQ(s[c].wiersz, s[c].odczyty == Probki);
            // The counter passes page 3 only once it is stored (a stop between the two leaves it for
            // the next pass, which stores it again).
            EXPECT_TRUE(s[c].licznik == -3 || (s[c].licznik == -2 && s[c].wiersz)) << s[c].licznik;
            if (s[c].wiersz) ++cale;
        }
        EXPECT_TRUE(s.front().wiersz);
        EXPECT_LT(cale, Czujniki);
    }

    StrefaCzasu strefa_{"Europe/Warsaw"};
};

// The operator closes the program with "Zamknij" while the pass imports: the close asks the pass to
// stop and waits for it; by the time the databases are closed the thread has ended, the page it was
// writing is rolled back whole, and no new pass starts.
TEST_F(ImportStronPrzyKoncu, ZamkniecieCzekaNaPrzerwanyImport) {
    import_->trigger();
    ASSERT_TRUE(o_->jestWatekStrony);
    QPointer<QThread> watek = o_->watekStr;
    ASSERT_TRUE(pierwszaStronaZapisana());
    bool zamkniete = false;
    bool watekSkonczony = false;
    QObject::connect(o_, &TFMain::zamkniete, o_, [&] {
        zamkniete = true;
        watekSkonczony = watek.isNull() || watek->isFinished();
    });
    odpowiedz = OdpowiedzTak;
    o_->akcja(QStringLiteral("Zamknij"))->trigger();
    ASSERT_TRUE(czekajAz([&] { return zamkniete; }, 60000));
    EXPECT_TRUE(watekSkonczony);
    EXPECT_FALSE(o_->jestWatekStrony);
    // The command reached after the close starts nothing.
    o_->UruchomImportStron();
    EXPECT_FALSE(o_->jestWatekStrony);
    EXPECT_TRUE(watek.isNull() || watek->isFinished());
    PolaczenieBazy baza;
    baza.otworz(QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb")));
    sprawdzStrony(baza);
}

// The program's objects torn down without the window's close (a start that failed, the end of a
// test): the pass is asked to stop and joined before the window goes, so no thread is left to use
// the database client while the process ends.
TEST_F(ImportStronPrzyKoncu, KoniecProgramuBezZamknieciaCzekaNaImport) {
    import_->trigger();
    ASSERT_TRUE(o_->jestWatekStrony);
    QPointer<QThread> watek = o_->watekStr;
    ASSERT_TRUE(pierwszaStronaZapisana());
    program.reset();
    EXPECT_TRUE(watek.isNull() || watek->isFinished());
    PolaczenieBazy baza;
    baza.otworz(QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb")));
    sprawdzStrony(baza);
}
}  // namespace
