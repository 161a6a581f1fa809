// The real program asked to end by SIGTERM in the situations that once kept it running (and holding
// its single-instance mark and the database engine's locks) for minutes:
//
// - the first close after installation (no configuration backup stored yet) while the database is
//   shut down: the backup fails, its error goes to the system log instead of a box nobody answers,
//   and the program ends in order; once the database is back a new start runs;
// - a network client in its modal wait for an optimisation, which the user cannot close: the program
//   ends in order;
// - the polling thread stuck on a device that began an answer and went silent (a wait of minutes): the
//   close cannot end in order, and the program is cut short at its bound after the signal.
//
// Each time the database is open to another process at once after the program's end.
#include "aplikacja_procesow.h"
#include "programwfolderze.h"

#include "awariabazy.h"
#include "czekanie.h"
#include "odbiornikpty.h"
#include "strazprogramu.h"

#include <QElapsedTimer>

namespace {
// The bound the program keeps after a stop signal (its main's setting), and room for the start of a
// loaded machine's process around it.
constexpr qint64 LimitKoncaMs = 15000;

class KoniecNaSygnal : public ProgramWFolderze {
protected:
    void SetUp() override {
        ProgramWFolderze::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        dodajCzujnikQVT();
    }

    // SIGTERM; the time until the program is gone, -1 when it is not gone within a minute past its bound.
    qint64 zatrzymaj() {
        QElapsedTimer czas;
        czas.start();
        ::kill(static_cast<pid_t>(program_.processId()), SIGTERM);
        if (!program_.waitForFinished(int(LimitKoncaMs + 60000))) return -1;
        return czas.elapsed();
    }
    int kodKonca() const { return program_.exitStatus() == QProcess::NormalExit ? program_.exitCode() : -1; }

    // Another process's attachment right after the program's end: no lock of the engine is left behind.
    void przylaczaSieOdRazu() {
        QElapsedTimer czas;
        czas.start();
        PolaczenieBazy b;
        ASSERT_NO_THROW(b.otworz(baza()));
        EXPECT_LT(czas.elapsed(), 10000 * SkalaCzasuTestow());
        ZapytanieBazy q(b.przegladanie(), QStringLiteral("select count(*) from czujniki"));
        q.otworz();
        EXPECT_EQ(q.pole(0).toInt(), 1);
    }
};
}  // namespace

TEST_F(KoniecNaSygnal, FirstCloseDuringAnOutageEndsAndTheNextStartRuns) {
    ASSERT_FALSE(QFileInfo::exists(plik("data/lastGoodConfiguration.txt")));
    uruchomProgram();
    ASSERT_TRUE(czekajAz([&] { return temperatura() == 21.5; }, 60000)) << raport().toStdString();
    QString wyjscie;
    ASSERT_TRUE(awariabazy::WylaczBaze(plik("DATAnew.gdb"), &wyjscie)) << wyjscie.toStdString();

    const qint64 czas = zatrzymaj();
    ASSERT_GE(czas, 0) << raport().toStdString();
    EXPECT_EQ(kodKonca(), 0) << raport().toStdString();
    EXPECT_LT(czas, LimitKoncaMs);
    const QString r = raport();
    // The backup's error, which a box would have waited with, is in the log; the end was in order.
    EXPECT_EQ(r.count(QString::fromUtf8("Koniec programu na sygnał, komunikat: ")), 1) << r.toStdString();
    EXPECT_FALSE(r.contains(QStringLiteral("Koniec wymuszony"))) << r.toStdString();
    EXPECT_TRUE(r.contains(QStringLiteral("End Sundrel"))) << r.toStdString();

    ASSERT_TRUE(awariabazy::WlaczBaze(plik("DATAnew.gdb"), &wyjscie)) << wyjscie.toStdString();
    przylaczaSieOdRazu();
    model_->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 305; });
    uruchomProgram();
    ASSERT_TRUE(czekajAz([&] { return temperatura() == 30.5; }, 60000)) << raport().toStdString();
    EXPECT_FALSE(raport().contains(QString::fromUtf8("działa już inna kopia"))) << raport().toStdString();
    EXPECT_EQ(zatrzymajProgram(), 0);
}

TEST_F(KoniecNaSygnal, ClientInItsOptimisationWaitEndsInOrder) {
    ASSERT_TRUE(PlikIni(plik("Kerrowin.ini"))
                    .zapiszKlucze("Parametry", {{"TrybPracy", "2"}, {"NazwaSerwera", baza()}}));
    uruchomProgram();
    // The client's row in the process registry, then the registry asks it to let go for an
    // optimisation; its answer (2) says that the wait is open.
    const QString rejestr = QStringLiteral("embedded:") + plik("datalog.gdb");
    const auto zamykanie = [&]() -> QVariant {
        try {
            PolaczenieBazy b;
            b.otworz(rejestr);
            ZapytanieBazy q(b.przegladanie(), QStringLiteral("select max(zamykanie) from procesy"));
            q.otworz();
            return q.pole(0);
        } catch (const BladBazy&) {
            return QVariant();
        }
    };
    ASSERT_TRUE(czekajAz([&] { return zamykanie().isValid() && !zamykanie().isNull(); }, 60000)) << raport().toStdString();
    {
        PolaczenieBazy b;
        b.otworz(rejestr);
        ZapytanieBazy q(b.edycja(), QStringLiteral("update procesy set zamykanie = 1"));
        q.wykonaj();
        b.edycja().commit();
    }
    ASSERT_TRUE(czekajAz([&] { return zamykanie().toInt() == 2; }, 60000)) << raport().toStdString();

    const qint64 czas = zatrzymaj();
    ASSERT_GE(czas, 0) << raport().toStdString();
    EXPECT_EQ(kodKonca(), 0) << raport().toStdString();
    EXPECT_LT(czas, LimitKoncaMs);
    EXPECT_FALSE(raport().contains(QStringLiteral("Koniec wymuszony"))) << raport().toStdString();
    przylaczaSieOdRazu();
}

TEST_F(KoniecNaSygnal, StuckDeviceThreadIsCutShortAtTheBound) {
    // COM1 is a device of the test's own: a three-channel sensor behind its controller, whose reading
    // waits as long as the line's time-out says (ten minutes here). It begins an answer and goes
    // silent, and the read waits for the rest.
    sql("update CENTRALKI set AKTYWNY = 1");
    sql("update CZUJNIKI set TYP_CZUJNIKA = 19, PODLDOCENTRLI = 1, NR_CENTRALKI = 1, NR_W_CENTRALCE = 1");
    OdbiornikPty urzadzenie;
    ASSERT_FALSE(urzadzenie.sciezka().isEmpty());
    ASSERT_TRUE(PlikIni(plik("ustawienia.ini"))
                    .zapiszKlucze("Parametry", {{"timeoutStand", "600000"}, {"ReadInterval", "600000"}, {"TotalMultipler", "0"}}));
    ASSERT_TRUE(PlikIni(plik("ustawienia.ini")).zapiszTekst("Porty", "COM1", urzadzenie.sciezka()));
    uruchomProgram();
    QByteArray zapytanie;
    ASSERT_TRUE(czekajAz([&] { return !(zapytanie += urzadzenie.odebrane()).isEmpty(); }, 60000)) << raport().toStdString();
    ASSERT_TRUE(urzadzenie.wyslij(zapytanie.left(1)));

    const qint64 czas = zatrzymaj();
    ASSERT_GE(czas, 0) << raport().toStdString();
    EXPECT_EQ(kodKonca(), StrazProgramu::kodTwardegoKonca(SIGTERM)) << raport().toStdString();
    EXPECT_GE(czas, LimitKoncaMs - 1000);
    EXPECT_LT(czas, LimitKoncaMs + 15000 * SkalaCzasuTestow());
    const QString r = raport();
    EXPECT_EQ(r.count(QString::fromUtf8("Koniec wymuszony: program nie zakończył się w ciągu 15 s od sygnału zatrzymania")), 1)
        << r.toStdString();
    // The line names what the end was waiting on.
    EXPECT_EQ(r.count(QString::fromUtf8("od sygnału zatrzymania; nie zakończono: zamknięcie czeka na koniec wątku odczytu "
                                        "czujników\r\n")),
              1)
        << r.toStdString();
    przylaczaSieOdRazu();
}
