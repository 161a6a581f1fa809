// The real program on a full program folder (a small tmpfs in a namespace of its own): once it is up
// and polling the folder is filled to the last byte and the program is stopped by the system. The
// close cannot write its settings, its repair settings or its desktop: each file keeps the bytes it
// held, every other file holds its old bytes or them with lines appended (the logs), no temporary is
// left, and each failure is said in the system log, as a close on a signal says it.
#include "aplikacja_procesow.h"
#include "programwfolderze.h"

#include "czekanie.h"
#include "pelnydysk.h"

#include <QMap>

namespace {

class PelnyDyskProgramu : public ProgramWFolderze {
protected:
    void SetUp() override {
        ProgramWFolderze::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const QString brak = PelnyDysk::niedostepny();
        if (!brak.isEmpty()) GTEST_SKIP() << brak.toStdString();
        dodajCzujnikQVT();
        // The settings of a plant that sends its alarms, and the repair program's settings.
        ASSERT_TRUE(PlikIni(plik("Kerrowin.ini"))
                        .zapiszKlucze("Parametry", {{"WysylacPocztaAlarmy", "1"}, {"WysylacGSM", "1"}, {"MaxStaryOdczyt", "37"}}));
        ASSERT_TRUE(PlikIni(plik("naprawa.ini")).zapiszKlucze("Opcje", {{"sound", "1"}, {"CopiesToKeep", "7"}}));
    }
    // The files whose bytes a close must not change: the database files are the engine's own and are
    // written in place.
    static bool pomijany(const QString& nazwa) { return nazwa.endsWith(".gdb", Qt::CaseInsensitive); }
};

TEST_F(PelnyDyskProgramu, ZamkniecieNaSygnalZostawiaPlikiCaleIMowiOBledach) {
    qint64 zajete = 0;
    for (const QByteArray& b : PelnyDysk::pliki(dom_.path())) zajete += b.size();
    const PelnyDysk::Polecenie p =
        PelnyDysk::polecenie(dom_.path(), zajete + 4 * 1024 * 1024, PAVONA_PROGRAM, {});
    program_.setProcessEnvironment(srodowisko());
    program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program_.start(p.program, p.argumenty);
    ASSERT_TRUE(program_.waitForStarted(10000));
    const QString widok = PelnyDysk::widok(program_.processId(), dom_.path());
    // Up and polling: the start has written what it writes and the close will save the settings.
    ASSERT_TRUE(czekajAz([&] { return sim_.wyslaneOdpowiedzi() > 0; }, 60000))
        << tekstPliku(widok + "/RaportSystem.txt").toStdString() << tekstPliku(widok + "/Errorlog.txt").toStdString();

    // The system log gets room for the close's lines within the page it already holds (a tmpfs counts
    // whole pages), so what the full disk refuses is still said.
    {
        QFile log(widok + "/RaportSystem.txt");
        ASSERT_TRUE(log.open(QIODevice::Append));
        const qint64 doStrony = 4096 - log.size() % 4096;
        ASSERT_EQ(log.write(QByteArray(doStrony, ' ') + "\r\n"), doStrony + 2);
    }
    PelnyDysk::zapelnij(widok);
    QMap<QString, QByteArray> przed = PelnyDysk::pliki(widok);
    for (const QString& n : przed.keys())
        if (pomijany(n)) przed.remove(n);
    for (const char* n : {"Kerrowin.ini", "naprawa.ini"}) ASSERT_TRUE(przed.contains(n)) << n;

    ::kill(static_cast<pid_t>(program_.processId()), SIGTERM);
    ASSERT_TRUE(program_.waitForFinished(90000));
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);

    const QMap<QString, QByteArray> po = PelnyDysk::pliki(dom_.path());
    for (auto it = przed.begin(); it != przed.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QByteArray teraz = po.value(it.key(), "<usunięty>");
        EXPECT_TRUE(teraz.startsWith(it.value())) << "przed " << it.value().size() << " B, po " << teraz.size() << " B";
    }
    // The files the close rewrites: as they were, or still missing (a desktop never saved before).
    for (const char* n : {"Kerrowin.ini", "naprawa.ini", "default.qvp"}) {
        EXPECT_EQ(po.contains(n), przed.contains(n)) << n;
        EXPECT_EQ(po.value(n), przed.value(n)) << n;
    }
    EXPECT_EQ(PlikIni(plik("Kerrowin.ini")).czytajInt("Parametry", "WysylacPocztaAlarmy", 0), 1);
    for (const QString& n : po.keys()) EXPECT_FALSE(n.endsWith(".tmp")) << n.toStdString();

    const QString r = raport();
    EXPECT_TRUE(r.contains("Nie udało się zapisać ustawień programu do pliku " + plik("Kerrowin.ini") + ": "))
        << r.toStdString();
    EXPECT_TRUE(r.contains("Nie udało się zapisać pliku " + plik("default.qvp") + ": ")) << r.toStdString();
    EXPECT_TRUE(r.contains("Nie udało się zapisać pliku " + plik("naprawa.ini") + ": ")) << r.toStdString();
    EXPECT_TRUE(r.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << r.toStdString();
}

}  // namespace
