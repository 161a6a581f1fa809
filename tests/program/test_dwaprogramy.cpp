// Two workstations' first start on one database that was never versioned: two program folders point
// at one old database with readings, and both real programs are started at once. The test holds the
// upgrade lock itself until both programs wait for it, so that both go for the upgrade at the same
// moment when it lets go. Both pass the schema check (each says so in its start-up trace) without an
// error box, and the database ends at the current version with every table of the pass and every
// reading; the lock row the upgrade held in the process registry is gone. Which program upgrades and
// which waits is left to the two of them; the moment where the second once went ahead alone is held
// by the database tests.
#include "aplikacja_procesow.h"
#include "programwfolderze.h"

#include "czekanie.h"
#include "sprawdzeniebazy.h"

namespace {
class DwaProgramy : public ProgramWFolderze {
protected:
    void SetUp() override {
        ProgramWFolderze::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(drugi_.isValid());
        ASSERT_TRUE(tmpDrugiego_.isValid());
        // The old database beside the first program's, with a controller (no installation wizard)
        // and readings.
        {
            PolaczenieBazy b;
            Schemat::utworzBaze(b, QStringLiteral("embedded:") + plik("stara.gdb"), Schemat::skryptBazyGlownej());
            b.wykonajBezposrednio("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, AKTYWNY) "
                                  "values (1, 'C', 0, 0, 0)");
            for (int m = 0; m < 10; ++m)
                b.wykonajBezposrednio(QStringLiteral("insert into ODCZYTY values (1, '2026-03-01 10:%1', 4, 50)")
                                          .arg(m, 2, 10, QLatin1Char('0')));
            b.zamknij();
        }
        for (const QString& folder : {dom_.path(), drugi_.path()})
            ASSERT_TRUE(PlikIni(QDir(folder).filePath("ustawienia.ini"))
                            .zapiszKlucze("Parametry", {{"Prefix", "embedded:"}, {"SciezkaDoPlikuBazy", stara()}}));
    }
    void TearDown() override {
        zabij(drugiProgram_);
        ProgramWFolderze::TearDown();
    }

    QString stara() const { return plik("stara.gdb"); }
    // The start-up trace of a program folder has the end of the schema check.
    static bool poSprawdzeniu(const QString& folder) {
        QFile f(QDir(folder).filePath("LogStart.txt"));
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("bazy KONIEC");
    }
    // Both programs' reports and start-up traces, for a failure.
    std::string slady() const {
        QString s;
        for (const QString& folder : {dom_.path(), drugi_.path()})
            s += tekstPliku(QDir(folder).filePath("RaportSystem.txt")) + tekstPliku(QDir(folder).filePath("LogStart.txt"));
        return s.toStdString();
    }

    QTemporaryDir drugi_, tmpDrugiego_;
    QProcess drugiProgram_;
};
}  // namespace

TEST_F(DwaProgramy, StartedTogetherOnANeverVersionedDatabaseBothEndAtTheCurrentVersion) {
    QProcessEnvironment env = srodowisko();
    env.insert("PAVONA_HOME", drugi_.path());
    env.insert("TMPDIR", tmpDrugiego_.path());
    // The upgrade lock as a program takes it: the row of the process registry, never committed.
    PolaczenieBazy rejestr;
    rejestr.otworz(QStringLiteral("embedded:") + plik("datalog.gdb"));
    {
        ZapytanieBazy q(rejestr.edycja(), "insert into PROCESY (NR_WEW, IPPROCESU, DATAWPISU, ZAMYKANIE, POSTEP) "
                                          "values (-1, 'DB_UPGRADE', null, 0, 0)");
        q.wykonaj();
    }
    uruchomProgram({"/K"});
    uruchom(drugiProgram_, env, {"/K"});
    if (HasFatalFailure()) return;
    // Both programs' inserts of the row wait for the test's transaction.
    const QString czekajace = QStringLiteral("select count(*) from mon$statements where mon$attachment_id <> "
                                             "current_connection and mon$state = 1 and mon$sql_text containing "
                                             "'DB_UPGRADE'");
    const bool obaCzekaja = czekajAz(
        [&] {
            ZapytanieBazy q(rejestr.przegladanie(), czekajace);
            q.otworz();
            const bool oba = q.pole(0).toInt() == 2;
            q.zamknij();
            rejestr.przegladanie().commit();
            return oba;
        },
        120000, 20);
    rejestr.edycja().rollback();
    rejestr.zamknij();
    ASSERT_TRUE(obaCzekaja) << slady();

    // An error box would hold a program before the end of its check.
    ASSERT_TRUE(czekajAz([&] { return poSprawdzeniu(dom_.path()) && poSprawdzeniu(drugi_.path()); }, 120000))
        << slady();
    EXPECT_EQ(program_.state(), QProcess::Running);
    EXPECT_EQ(drugiProgram_.state(), QProcess::Running);
    {
        PolaczenieBazy b;
        b.otworz(QStringLiteral("embedded:") + stara());
        EXPECT_EQ(WersjaBazy(b), WersjaSchematu);
        EXPECT_TRUE(BrakiSchematu(b).isEmpty()) << BrakiSchematu(b).join(',').toStdString();
        ZapytanieBazy q(b.przegladanie(), "select (select count(*) from ODCZYTY), (select count(*) from MY_STRINGS), "
                                          "(select count(*) from WYSTAPIENIA_ALARMOW) from rdb$database");
        q.otworz();
        EXPECT_EQ(q.pole(0).toInt(), 10);
        EXPECT_EQ(q.pole(1).toInt(), 1);
        EXPECT_EQ(q.pole(2).toInt(), 0);
    }
    {
        PolaczenieBazy r;
        r.otworz(QStringLiteral("embedded:") + plik("datalog.gdb"));
        ZapytanieBazy q(r.przegladanie(), "select count(*) from PROCESY where NR_WEW < 0");
        q.otworz();
        EXPECT_EQ(q.pole(0).toInt(), 0);
    }
    EXPECT_EQ(zatrzymajProgram(), 0);
    EXPECT_EQ(zatrzymaj(drugiProgram_), 0) << slady();
}
