// The assembled program's daily CSV report whose file cannot be written: a folder standing where the
// day's file goes, and a read-only program folder (for an ordinary user; root writes anywhere). Its
// scheduler checks once a minute on a driven clock: the failure is said once for the day's report and
// its reason, in the system log and by one panel entry that stays while it lasts, every check tries
// again, and the first check after it is mended makes the report, its task, and takes the entry away.
#include "stanowiskoprogramu.h"

#include "autoraportcsv.h"
#include "awariazapisu.h"
#include "innyuzytkownikbazy.h"
#include "kodowanie.h"
#include "harmonogram.h"
#include "powiadomieniaokna.h"
#include "przepytywanieokna.h"
#include "sprawdzeniebazy.h"
#include "sygnalizacjaalarmow.h"

#include <sys/stat.h>

namespace {
const QDateTime Start(QDate(2026, 3, 20), QTime(5, 50));

enum class Przeszkoda { FolderWMiejscuPliku, FolderProgramuTylkoDoOdczytu };

class RaportCSVNieZapisany : public StanowiskoProgramu, public ::testing::WithParamInterface<Przeszkoda> {
protected:
    void SetUp() override {
        StanowiskoProgramu::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(PlikIni(plik("Kerrowin.ini"))
                        .zapiszKlucze("Parametry", {{"TrybPracy", "1"}, {"PierwszyStartPoinstalacji", "0"}}));
        PolaczenieBazy b;
        b.otworz("embedded:" + plik("DATAnew.gdb"));
        // The shipped database brought to the current schema, as the start-up does.
        SprawdzPoprawnoscBazy(b);
        for (const char* sql : {
                 // An installed system: the start opens no installation wizard.
                 "insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, AKTYWNY) values (1, 'C', 0, 0, 0)",
                 "insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, AKTYWNY) values (1, 'S01', 1, 0)",
                 "insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP) values (1, '2026-03-20 03:00:00', 4.5)",
                 "insert into GRUPY_CZUJNIKOW (NR_GRUPY, NAZWAGR, ROBIC_RAP, OD_KTOREJ, ILE_GODZIN, EMAIL) "
                 "values (7, 'Mroźnie', 1, 6, 6, 'a@example.com')",
                 "insert into CZUJNIKIWGRUPIE (NR_GRUPY, NR_CZUJNIKA) values (7, 1)"}) {
            ZapytanieBazy q(b.edycja(), QString::fromUtf8(sql));
            q.wykonaj();
        }
        b.edycja().commit();
        b.zamknij();
    }
    void TearDown() override {
        ::chmod(QFile::encodeName(sciezka_).constData(), 0700);
        StanowiskoProgramu::TearDown();
    }

    // One tick of the scheduler at the given moment; then the work it started on the line (the
    // polling cycle, the controllers' clock check) ends, so that the next tick does its duties.
    void tik(TFMain& o, const QDateTime& chwila) {
        Zegar::ustaw(chwila);
        o.ZegarglownyTimer();
        const Harmonogram& h = program->przepytywanie().harmonogram();
        ASSERT_TRUE(czekajAz([&] { return o.iloscwatkow == 0 && !h.liniaZajeta(); }, CzasOdpowiedzi(30000)));
    }
    QStringList log() const {
        QFile f(plik("RaportSystem.txt"));
        return f.open(QIODevice::ReadOnly) ? Kodowanie::zPliku(f.readAll()).split("\r\n", Qt::SkipEmptyParts)
                                           : QStringList();
    }
    // The panel's entries of the report.
    QVector<WpisPowiadomienia> wpisy() const {
        QVector<WpisPowiadomienia> w;
        for (const WpisPowiadomienia& e : program->powiadomienia().sygnalizacja().wpisy())
            if (e.typ_alarmu == WpisyAwarii::RaportCSV) w << e;
        return w;
    }
    QStringList zadania() const {
        return QDir(plik("EMAIL_SENDER")).entryList({"*.emt"}, QDir::Files);
    }
};

TEST_P(RaportCSVNieZapisany, PowiedzianyRazPonawianyCoMinuteIZnikaPoZapisie) {
    const bool tylkoDoOdczytu = GetParam() == Przeszkoda::FolderProgramuTylkoDoOdczytu;
    if (tylkoDoOdczytu && InnyUzytkownik::jestRoot()) {
        POWTORZ_JAKO_INNY_UZYTKOWNIK_Z_BAZAMI();
    }
    if (tylkoDoOdczytu) ASSERT_FALSE(InnyUzytkownik::jestRoot());
    const QString raport = PlikRaportuCSV(7, Start.date());
    Zegar::ustaw(Start);
    TFMain& o = zloz().okno();
    o.Timer1Timer();
    o.TimerstartTimer();
    ASSERT_FALSE(o.BazaNieOtwarta) << informacje.join('\n').toStdString();
    tik(o, Start.addSecs(60));  // before the report's hour
    ASSERT_TRUE(wpisy().isEmpty());

    // The log goes on in its file; nothing new can be made in the folder.
    ASSERT_TRUE(QFile::exists(plik("RaportSystem.txt")));
    if (tylkoDoOdczytu)
        ASSERT_EQ(::chmod(QFile::encodeName(sciezka_).constData(), 0555), 0);
    else
        ASSERT_TRUE(QDir().mkdir(raport));
    // The scheduler checks again once more than a minute has passed.
    for (int minuta = 0; minuta < 3; ++minuta) tik(o, QDateTime(Start.date(), QTime(6, minuta, 30 + minuta)));

    const QStringList linie = log().filter(QString::fromUtf8("Raport CSV grupy Mroźnie: nie zapisano pliku %1 (").arg(raport));
    ASSERT_EQ(linie.size(), 1) << log().join('\n').toStdString();
    const QString powod = linie[0].section(QString(raport + " ("), 1).section(QStringLiteral("); raport"), 0, 0);
    EXPECT_FALSE(powod.isEmpty()) << linie[0].toStdString();
    const QVector<WpisPowiadomienia> w = wpisy();
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0].komunikat1, QString::fromUtf8("Nie zapisano raportu CSV grupy Mroźnie"));
    EXPECT_EQ(w[0].komunikat2, QFileInfo(raport).fileName() + ": " + powod);
    EXPECT_TRUE(zadania().isEmpty());
    EXPECT_EQ(PlikIni(plik("naprawa.ini")).czytajInt("Opcje", "LastCSV7", 0), 0);

    // Mended: the next check makes the report and its task; the entry goes.
    if (tylkoDoOdczytu)
        ASSERT_EQ(::chmod(QFile::encodeName(sciezka_).constData(), 0700), 0);
    else
        ASSERT_TRUE(QDir().rmdir(raport));
    tik(o, QDateTime(Start.date(), QTime(6, 3, 33)));
    EXPECT_TRUE(QFileInfo(raport).isFile()) << log().join(QLatin1Char(10)).toStdString();
    EXPECT_EQ(zadania().size(), 1);
    EXPECT_TRUE(wpisy().isEmpty());
    EXPECT_EQ(log().filter(QString::fromUtf8("Raport CSV grupy Mroźnie: plik %1 zapisany").arg(raport)).size(), 1)
        << log().join('\n').toStdString();
    EXPECT_EQ(log().filter(QString::fromUtf8("Raport CSV grupy Mroźnie: nie zapisano")).size(), 1);
    EXPECT_TRUE(informacje.isEmpty()) << informacje.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Przeszkody, RaportCSVNieZapisany,
                         ::testing::Values(Przeszkoda::FolderWMiejscuPliku, Przeszkoda::FolderProgramuTylkoDoOdczytu),
                         [](const auto& i) {
                             return std::string(i.param == Przeszkoda::FolderWMiejscuPliku ? "FolderWMiejscuPliku"
                                                                                           : "FolderTylkoDoOdczytu");
                         });
}  // namespace
